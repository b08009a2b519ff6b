#pragma once
// The common ground of the main window's pages: the page background picture,
// owned by the main window, fills the page and gives it its size.

class QPixmap;
class QWidget;

void ApplyPageBackground(QWidget* page, const QPixmap* background);
