#pragma once
// The skinned window that shows one reported controller event.

#include <QPixmap>
#include <QString>

#include "shell/skin_popup.h"

class QLabel;
class QTextEdit;
class SkinButton;

class MessageWindow : public SkinPopup {
    Q_OBJECT

public:
    enum Kind { Information = 0, Warning = 1, Error = 2 };
    enum Image {
        Background, Mask, ButtonNormal, ButtonClick, ButtonRollover, TitleInfo, TitleWarning, TitleError,
        BannerInfo, BannerWarning, BannerError, ImageCount
    };
    static const char* const kImageFiles[ImageCount];

    // Fields only; no pictures and no child widgets.
    explicit MessageWindow(QWidget* parent = nullptr);
    // The complete window. keep: closing only hides it; the window lives on.
    MessageWindow(const QString& text, int kind, QWidget* parent, bool keep);

    QString text() const { return m_text; }
    int kind() const { return m_kind; }
    const QPixmap& image(Image i) const { return skinImage(i); }
    QLabel* titleLabel() const { return m_title; }
    QLabel* bannerLabel() const { return m_banner; }
    QTextEdit* textBox() const { return m_textBox; }
    SkinButton* okButton() const { return m_ok; }

private:
    QString m_text;
    int m_kind = Information;
    QLabel* m_title = nullptr;
    QLabel* m_banner = nullptr;
    QTextEdit* m_textBox = nullptr;
    SkinButton* m_ok = nullptr;
};
