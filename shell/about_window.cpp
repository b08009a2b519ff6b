#include "shell/about_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>

#include "shell/skin_button.h"
#include "shell/skin_popup.h"

const char* const AboutWindow::kImageFiles[ImageCount] = {
    "aboutGUI.bmp", "aboutGUI_mask.bmp", "ok_normal.bmp", "ok_click.bmp", "ok_rollover.bmp", "aboutTitle.bmp",
};

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent)
{
    MakePopupWindow(this);
}

AboutWindow::AboutWindow(const QString& text, QWidget* parent, bool keep) : QWidget(parent), m_keep(keep)
{
    MakePopupWindow(this);
    if (!text.isEmpty())
        m_text = text;

    for (int i = 0; i < ImageCount; ++i)
        m_images[i] = LoadSkinPixmap(kImageFiles[i]);
    ApplySkin(this, m_images[Background], m_images[Mask]);

    m_titlePicture = LoadSkinPixmap(kImageFiles[Title]);
    m_title = new QLabel(this);
    m_title->setPixmap(m_titlePicture);
    m_title->setGeometry(QRect(QPoint(24, 26), m_images[Title].size()));
    m_title->show();

    QFont font(QStringLiteral("Verdana"), 9);
    font.setBold(true);
    m_textLabel = new QLabel(this);
    m_textLabel->setTextFormat(Qt::RichText);
    m_textLabel->setText(m_text);
    m_textLabel->setFont(font);
    m_textLabel->setWordWrap(true);
    m_textLabel->setGeometry(80, 125, 250, 110);
    m_textLabel->show();

    m_ok = new SkinButton(&m_images[OkNormal], &m_images[OkClick], &m_images[OkRollover], QString(), -1, false, this);
    m_ok->setGeometry(QRect(QPoint(m_images[Background].width() / 2 - 15, m_images[Background].height() - 34),
                            m_images[OkNormal].size()));
    m_ok->setToolTip(tr("OK button"));
    connect(m_ok, &QAbstractButton::clicked, this, &QWidget::close);
    m_ok->show();
}

void AboutWindow::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(event);
}

void AboutWindow::mouseReleaseEvent(QMouseEvent*)
{
    m_drag.release();
}

void AboutWindow::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
}

void AboutWindow::closeEvent(QCloseEvent* event)
{
    m_shown = false;
    // A kept window is only hidden and lives on for the next request. The
    // close is still accepted: a refused close would hold up the
    // application's quit while the window is open, and closing a pop-up
    // never counts as the last window going (see MakePopupWindow).
    if (m_keep)
        hide();
    event->accept();
}
