#pragma once
// The skinned About window: product name, version, maker and rights line.

#include <QPixmap>
#include <QString>

#include "shell/skin_popup.h"

class QLabel;
class SkinButton;

class AboutWindow : public SkinPopup {
    Q_OBJECT

public:
    enum Image { Background, Mask, OkNormal, OkClick, OkRollover, Title, ImageCount };
    static const char* const kImageFiles[ImageCount];

    // Fields only; no pictures and no child widgets.
    explicit AboutWindow(QWidget* parent = nullptr);
    // The complete window. text is rich text, composed (and escaped) by the
    // caller. keep: closing only hides it; the window lives on.
    AboutWindow(const QString& text, QWidget* parent, bool keep);

    QString text() const { return m_text; }
    const QPixmap& image(Image i) const { return skinImage(i); }
    QLabel* titleLabel() const { return m_title; }
    QLabel* textLabel() const { return m_textLabel; }
    SkinButton* okButton() const { return m_ok; }

private:
    QString m_text;
    QLabel* m_title = nullptr;
    QLabel* m_textLabel = nullptr;
    SkinButton* m_ok = nullptr;
};
