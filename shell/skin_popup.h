#pragma once
// Set-up shared by the skinned pop-up windows.

#include <QPixmap>
#include <QString>

class QWidget;

// Loads a skin picture from the images folder; a missing file gives an empty
// picture.
QPixmap LoadSkinPixmap(const char* fileName);

// Frameless top-level window whose close never ends the program.
void MakePopupWindow(QWidget* window);

// Cuts the window to the mask picture, paints the background picture behind
// it and gives the window the background's size.
void ApplySkin(QWidget* window, const QPixmap& background, const QPixmap& mask);
