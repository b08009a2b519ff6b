/*
 * Moves a window by the mouse's distance from the press point, measured in global coordinates so
 * that the window's own motion doesn't disturb it.
 */
#include "shell/popup_drag.h"

#include <QMouseEvent>
#include <QWidget>

void PopupDrag::press(const QMouseEvent* event)
{
    m_dragging = true;
    m_pressGlobal = event->globalPosition().toPoint();
    // A press at global (500, 300) and local (20, 10) gives (480, 290).
    m_windowOrigin = m_pressGlobal - event->position().toPoint();
}

void PopupDrag::move(QWidget* window, const QMouseEvent* event)
{
    if (!m_dragging)
        return;
    window->move(m_windowOrigin + (event->globalPosition().toPoint() - m_pressGlobal));
}
