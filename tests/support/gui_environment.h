#pragma once
// The GUI tests share one application object, made before the first test.

#include <QImage>
#include <QPoint>

class QWidget;

// The colour of one pixel of a grab of the widget.
QRgb PixelOf(QWidget* widget, QPoint at);
