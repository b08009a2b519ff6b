#include "shell/message_window.h"

#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "shell/skin_button.h"
#include "shell/skin_popup.h"
#include "texts/shared_texts.h"

const char* const MessageWindow::kImageFiles[ImageCount] = {
    "messageGUI.bmp",         "messageGUI_mask.bmp",  "button_normal.bmp", "button_click.bmp",
    "button_rollover.bmp",    "msgTitle_info.bmp",    "msgTitle_warning.bmp", "msgTitle_error.bmp",
    "message_info.bmp",       "message_warning.bmp",  "message_error.bmp",
};

MessageWindow::MessageWindow(QWidget* parent) : QWidget(parent)
{
    MakePopupWindow(this);
}

MessageWindow::MessageWindow(const QString& text, int kind, QWidget* parent, bool keep)
    : QWidget(parent), m_keep(keep)
{
    MakePopupWindow(this);
    if (!text.isEmpty())
        m_text = text;
    // Only the three kinds exist; anything else is shown as an error, so that
    // pictures and colour agree.
    m_kind = (kind >= Information && kind <= Error) ? kind : Error;

    for (int i = 0; i < ImageCount; ++i)
        m_images[i] = LoadSkinPixmap(kImageFiles[i]);
    ApplySkin(this, m_images[Background], m_images[Mask]);

    m_title = new QLabel(this);
    m_title->setGeometry(QRect(QPoint(106, 5), m_images[TitleInfo].size()));
    m_title->setPixmap(m_images[TitleInfo + m_kind]);
    m_title->show();

    m_banner = new QLabel(this);
    m_banner->setGeometry(QRect(QPoint(52, 60), m_images[BannerInfo].size()));
    m_banner->setPixmap(m_images[BannerInfo + m_kind]);
    m_banner->show();

    QColor colour = Qt::blue;
    if (m_kind == Error)
        colour = Qt::red;
    else if (m_kind == Warning)
        colour = QColor(255, 127, 0);
    QFont font(QStringLiteral("Verdana"), 8);
    font.setBold(true);

    m_textBox = new QTextEdit(this);
    m_textBox->setReadOnly(true);
    m_textBox->setStyleSheet(QStringLiteral("background-color: transparent"));
    m_textBox->setAlignment(Qt::AlignLeft);
    m_textBox->setCurrentFont(font);
    m_textBox->setTextColor(colour);
    // Plain text: event texts carry names from the controller and the disks,
    // which must never be taken for markup.
    m_textBox->setPlainText(m_text);
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(colour);
    QTextCursor all(m_textBox->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    m_textBox->setGeometry(60, 113, m_images[BannerInfo].width() - 16, 85);
    m_textBox->show();

    m_ok = new SkinButton(&m_images[ButtonNormal], &m_images[ButtonClick], &m_images[ButtonRollover],
                          QStringLiteral("%1").arg(SharedText(g_szButtonText[2])), -1, false, this);
    m_ok->setToolTip(QStringLiteral("%1").arg(SharedText(g_szButtonText[3])));
    connect(m_ok, &QAbstractButton::clicked, this, &QWidget::close);
    m_ok->setGeometry(QRect(QPoint(m_images[Background].width() / 2 - m_images[ButtonNormal].width() / 2,
                                   m_images[Background].height() - 55),
                            m_images[ButtonNormal].size()));
    m_ok->show();
}

void MessageWindow::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(event);
}

void MessageWindow::mouseReleaseEvent(QMouseEvent*)
{
    m_drag.release();
}

void MessageWindow::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
}

void MessageWindow::closeEvent(QCloseEvent* event)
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
