/*
 * Builds a window of fixed layout from skin pictures: the second constructor loads them, then
 * places title, text and close button at pixel positions over the background.
 */
#include "shell/about_window.h"

#include <QFont>
#include <QLabel>

#include "shell/skin_button.h"

// The order must follow the Image enum, whose values index this table.
const char* const AboutWindow::kImageFiles[ImageCount] = {
    "aboutGUI.bmp", "aboutGUI_mask.bmp", "ok_normal.bmp", "ok_click.bmp", "ok_rollover.bmp", "aboutTitle.bmp",
};

AboutWindow::AboutWindow(QWidget* parent) : SkinPopup(parent)
{
}

AboutWindow::AboutWindow(const QString& text, QWidget* parent, bool keep) : SkinPopup(parent, keep)
{
    if (!text.isEmpty())
        m_text = text;

    // Must precede the skinImage calls below, which supply pictures and sizes.
    loadSkin(kImageFiles, ImageCount, Background, Mask);

    m_title = new QLabel(this);
    m_title->setPixmap(skinImage(Title));
    m_title->setGeometry(QRect(QPoint(24, 26), skinImage(Title).size()));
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

    m_ok = addCloseButton(OkNormal);
    // The position follows the background's size: 300 by 250 puts the top left corner at (135,
    // 216).
    m_ok->setGeometry(QRect(QPoint(skinImage(Background).width() / 2 - 15, skinImage(Background).height() - 34),
                            skinImage(OkNormal).size()));
    m_ok->setToolTip(tr("OK button"));
    m_ok->show();
}
