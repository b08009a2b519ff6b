/*
 * Sets the picture as a palette brush; a null or empty picture leaves the page untouched.
 */
#include "shell/page_background.h"

#include <QPalette>
#include <QPixmap>
#include <QWidget>

void ApplyPageBackground(QWidget* page, const QPixmap* background)
{
    if (!background || background->isNull())
        return;
    QPalette pal = page->palette();
    pal.setBrush(QPalette::All, page->backgroundRole(), QBrush(*background));
    page->setPalette(pal);
    // Without this, Qt would not paint the brush for a child widget.
    page->setAutoFillBackground(true);
    page->setFixedSize(background->size());
}
