#include "shell/skin_popup.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPalette>

#include "shell/process_objects.h"
#include "shell/skin_button.h"

SkinPopup::SkinPopup(QWidget* parent, bool keep) : QWidget(parent), m_keep(keep)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The pop-ups belong to the main window; closing one while the main
    // window is hidden in the tray must not look like the last window going.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void SkinPopup::loadSkin(const char* const* files, int count, int background, int mask)
{
    m_images.clear();
    for (int i = 0; i < count; ++i)
        m_images.push_back(LoadSkinPixmap(files[i]));
    const QPixmap& back = skinImage(background);
    const QPixmap& shape = skinImage(mask);
    if (!shape.isNull())
        setMask(QBitmap::fromPixmap(shape));
    QPalette pal = palette();
    pal.setBrush(QPalette::All, backgroundRole(), QBrush(back));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(back.size());
}

const QPixmap& SkinPopup::skinImage(int index) const
{
    static const QPixmap none;
    return index >= 0 && size_t(index) < m_images.size() ? m_images[size_t(index)] : none;
}

SkinButton* SkinPopup::addCloseButton(int normal, const QString& caption)
{
    // The button keeps pointers to the pictures: m_images is not touched
    // again while the window lives.
    auto* button = new SkinButton(&skinImage(normal), &skinImage(normal + 1), &skinImage(normal + 2), caption, -1,
                                  false, this);
    connect(button, &QAbstractButton::clicked, this, &QWidget::close);
    return button;
}

void SkinPopup::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    m_pressGlobal = event->globalPosition().toPoint();
    m_windowOrigin = m_pressGlobal - event->position().toPoint();
}

void SkinPopup::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

void SkinPopup::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        move(m_windowOrigin + (event->globalPosition().toPoint() - m_pressGlobal));
}

void SkinPopup::closeEvent(QCloseEvent* event)
{
    m_shown = false;
    // A kept window is only hidden and lives on for the next request. The
    // close is still accepted: a refused close would hold up the
    // application's quit while the window is open.
    if (m_keep)
        hide();
    event->accept();
}
