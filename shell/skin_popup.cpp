#include "shell/skin_popup.h"

#include <QBitmap>
#include <QPalette>
#include <QWidget>

#include "shell/process_objects.h"

QPixmap LoadSkinPixmap(const char* fileName)
{
    return QPixmap(SkinImagePath(QString::fromLatin1(fileName)));
}

void MakePopupWindow(QWidget* window)
{
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The pop-ups belong to the main window; closing one while the main
    // window is hidden in the tray must not look like the last window going.
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

void ApplySkin(QWidget* window, const QPixmap& background, const QPixmap& mask)
{
    if (!mask.isNull())
        window->setMask(QBitmap::fromPixmap(mask));
    QPalette pal = window->palette();
    pal.setBrush(QPalette::All, window->backgroundRole(), QBrush(background));
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    window->resize(background.size());
}
