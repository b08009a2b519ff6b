/*
 * Builds a skinned window for one event: a title picture, a banner picture, read-only text and a
 * close button, laid out at fixed pixel positions. The kind picks both pictures by an offset into
 * the image list, and also the text colour. The skin is loaded before any child is made, since the
 * children take their pictures and sizes from it.
 */
#include "shell/message_window.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "shell/skin_button.h"
#include "texts/shared_texts.h"

// Indexed by the Image enum, so the order here must match it entry for entry.
const char* const MessageWindow::kImageFiles[ImageCount] = {
    "messageGUI.bmp",         "messageGUI_mask.bmp",  "button_normal.bmp", "button_click.bmp",
    "button_rollover.bmp",    "msgTitle_info.bmp",    "msgTitle_warning.bmp", "msgTitle_error.bmp",
    "message_info.bmp",       "message_warning.bmp",  "message_error.bmp",
};

MessageWindow::MessageWindow(QWidget* parent) : SkinPopup(parent)
{
}

MessageWindow::MessageWindow(const QString& text, int kind, QWidget* parent, bool keep) : SkinPopup(parent, keep)
{
    if (!text.isEmpty())
        m_text = text;
    // Only the three kinds exist; anything else is shown as an error, so that
    // pictures and colour agree.
    m_kind = (kind >= Information && kind <= Error) ? kind : Error;

    loadSkin(kImageFiles, ImageCount, Background, Mask);

    m_title = new QLabel(this);
    m_title->setGeometry(QRect(QPoint(106, 5), skinImage(TitleInfo).size()));
    // The pictures follow the order of Kind: Warning (1) gives TitleInfo + 1, which is
    // TitleWarning. The banner works the same way.
    m_title->setPixmap(skinImage(TitleInfo + m_kind));
    m_title->show();

    m_banner = new QLabel(this);
    m_banner->setGeometry(QRect(QPoint(52, 60), skinImage(BannerInfo).size()));
    m_banner->setPixmap(skinImage(BannerInfo + m_kind));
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
    // The calls above set the format at the cursor; merging over a selection of the whole document
    // covers all the text already in it.
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(colour);
    QTextCursor all(m_textBox->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    m_textBox->setGeometry(60, 113, skinImage(BannerInfo).width() - 16, 85);
    m_textBox->show();

    m_ok = addCloseButton(ButtonNormal, QStringLiteral("%1").arg(SharedText(g_szButtonText[2])));
    m_ok->setToolTip(QStringLiteral("%1").arg(SharedText(g_szButtonText[3])));
    // Centred across the background: a width of 300 and a button of 80 give x = 150 - 40 = 110.
    m_ok->setGeometry(QRect(QPoint(skinImage(Background).width() / 2 - skinImage(ButtonNormal).width() / 2,
                                   skinImage(Background).height() - 55),
                            skinImage(ButtonNormal).size()));
    m_ok->show();
}
