#pragma once
// SkinPopup: the base of the skinned pop-up windows (the message, About and
// progress windows and those still to come). A frameless top-level window
// that loads its pictures from the images folder, takes the shape of its
// mask picture and the size and look of its background picture, is dragged
// by any point with any mouse button, and whose close never ends the
// program: closing a pop-up while the main window sits in the tray must not
// look like the last window going.

#include <vector>

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

class QCloseEvent;
class QMouseEvent;
class SkinButton;

class SkinPopup : public QWidget {
    Q_OBJECT

public:
    // keep: closing only hides the window, which lives on for its owner's
    // next request; otherwise its owner decides what a close does (for
    // example by deleting the window on close).
    explicit SkinPopup(QWidget* parent = nullptr, bool keep = false);

    // Whether the window counts as shown, so that it comes back with the
    // main window; a close clears it.
    void setShown(bool shown) { m_shown = shown; }
    bool isShown() const { return m_shown; }
    bool keepsOnClose() const { return m_keep; }

protected:
    // Loads the pictures named by files, in order (a missing file gives an
    // empty picture); the ones at background and mask give the window its
    // look, shape and size.
    void loadSkin(const char* const* files, int count, int background, int mask);
    // A picture loadSkin loaded; an empty one for any other index.
    const QPixmap& skinImage(int index) const;
    // An image button from three pictures loadSkin loaded (normal, click,
    // rollover at normal + 1 and + 2) that closes the window. The caller
    // places and shows it.
    SkinButton* addCloseButton(int normal, const QString& caption = QString());

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::vector<QPixmap> m_images;
    bool m_keep = false;
    bool m_shown = true;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_windowOrigin;
};
