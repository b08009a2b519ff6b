#pragma once
// The skinned About window: product name, version, maker and rights line.

#include <QPixmap>
#include <QString>
#include <QWidget>

#include "shell/popup_drag.h"

class QCloseEvent;
class QLabel;
class SkinButton;

class AboutWindow : public QWidget {
    Q_OBJECT

public:
    enum Image { Background, Mask, OkNormal, OkClick, OkRollover, Title, ImageCount };
    static const char* const kImageFiles[ImageCount];

    // Fields only; no pictures and no child widgets.
    explicit AboutWindow(QWidget* parent = nullptr);
    // The complete window. text is rich text, composed (and escaped) by the
    // caller. keep: closing only hides it; the window lives on.
    AboutWindow(const QString& text, QWidget* parent, bool keep);

    void setShown(bool shown) { m_shown = shown; }
    bool isShown() const { return m_shown; }

    QString text() const { return m_text; }
    bool keepsOnClose() const { return m_keep; }
    const QPixmap& image(Image i) const { return m_images[i]; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* textLabel() const { return m_textLabel; }
    SkinButton* okButton() const { return m_ok; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_text;
    QPixmap m_images[ImageCount];
    QPixmap m_titlePicture;
    QLabel* m_title = nullptr;
    QLabel* m_textLabel = nullptr;
    SkinButton* m_ok = nullptr;
    PopupDrag m_drag;
    bool m_keep = false;
    bool m_shown = true;
};
