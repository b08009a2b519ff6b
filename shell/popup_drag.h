#pragma once
// Moving a frameless window by dragging any point of its surface with any
// mouse button.

#include <QPoint>

class QMouseEvent;
class QWidget;

class PopupDrag {
public:
    void press(const QMouseEvent* event);
    void move(QWidget* window, const QMouseEvent* event);
    void release() { m_dragging = false; }
    bool isDragging() const { return m_dragging; }

private:
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_windowOrigin;
};
