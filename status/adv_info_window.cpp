/*
 * Lays out a skinned pop-up around its background picture and OK button, and places it when it is
 * shown. The constructor loads the pictures first, because the window's size and the button's
 * position derive from them, with fixed sizes in place of a missing one. showOverOwner works out a
 * place only while the window has no explicit position.
 */
#include "status/adv_info_window.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

#include "shell/skin_button.h"
#include "texts/shared_texts.h"

// Listed in the order of the Image enumerators, by which the pictures are asked for.
const char* const AdvInfoWindow::kImageFiles[ImageCount] = {
    "AdvInfoGUI.bmp", "AdvInfoGUI_mask.bmp", "AdvInfoButton_normal.bmp", "AdvInfoButton_click.bmp",
    "AdvInfoButton_rollover.bmp",
};

namespace {
// The shipped skin, for the layout when a picture is missing.
constexpr int kSkinWidth = 541;
constexpr int kSkinHeight = 392;
constexpr int kButtonWidth = 59;
constexpr int kButtonHeight = 20;
}  // namespace

AdvInfoWindow::AdvInfoWindow(QWidget* parent) : SkinPopup(parent, true)
{
    loadSkin(kImageFiles, ImageCount, Background, Mask);
    if (skinImage(Background).isNull())
        resize(kSkinWidth, kSkinHeight);

    // "OK" and its tool tip "OK button".
    m_ok = addCloseButton(ButtonNormal, SharedText(g_szButtonText[2]));
    m_ok->setToolTip(SharedText(g_szButtonText[3]));
    const QPixmap& button = skinImage(ButtonNormal);
    const QSize size = button.isNull() ? QSize(kButtonWidth, kButtonHeight) : button.size();
    // With the fallback sizes the button starts at (541 - 59) / 2 = 241 across and 392 - 85 = 307
    // down.
    m_ok->setGeometry((skinWidth() - size.width()) / 2, skinHeight() - 85, size.width(), size.height());
    m_ok->show();
}

int AdvInfoWindow::skinWidth() const
{
    return skinImage(Background).isNull() ? kSkinWidth : skinImage(Background).width();
}

int AdvInfoWindow::skinHeight() const
{
    return skinImage(Background).isNull() ? kSkinHeight : skinImage(Background).height();
}

void AdvInfoWindow::showOverOwner()
{
    // Qt sets WA_Moved on any move(), including the one below, so later calls leave the window
    // where it is.
    if (!testAttribute(Qt::WA_Moved)) {
        QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        QScreen* screen = owner && owner->isVisible() && owner->screen() ? owner->screen()
                                                                          : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        const QRect around = owner && owner->isVisible() ? owner->frameGeometry() : area;
        QRect place(QPoint(0, 0), size());
        place.moveCenter(around.center());
        if (area.isValid()) {
            // QRect::right() is left + width - 1, hence the + 1: on an area from 0 to 1919 a
            // window 541 wide can start at 1379 at most. The std::max keeps the upper bound from
            // falling below the lower one, which std::clamp requires; a window wider than the area
            // starts at its left edge.
            place.moveLeft(std::clamp(place.left(), area.left(), std::max(area.left(), area.right() - width() + 1)));
            place.moveTop(std::clamp(place.top(), area.top(), std::max(area.top(), area.bottom() - height() + 1)));
        }
        move(place.topLeft());
    }
    // A window already open may lie behind the main window.
    if (isVisible())
        raise();
    else
        show();
}
