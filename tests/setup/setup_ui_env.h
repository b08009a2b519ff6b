#pragma once
// What the installer's control tests share: one application object, skin
// images saved by the test under a temporary resource root, and reading
// pixels back from grabs.

#include <map>

#include <QImage>
#include <QRegion>
#include <QTemporaryDir>

#include <ostream>

class QWidget;

// Saves images as skin bitmaps by id into a temporary folder and points the
// controls there for the fixture's life.
class SkinImageFolder {
public:
    SkinImageFolder();
    ~SkinImageFolder();
    void Save(int id, const QImage& image);
    void SaveBytes(int id, const QByteArray& bytes);

private:
    QTemporaryDir m_dir;
    QString m_previousRoot;
};

QImage SolidImage(QRgb colour, QSize size);
// What the widget paints, as an image.
QImage Grab(QWidget* widget);
// The bounding box of the pixels that differ from `background`.
QRect InkBox(const QImage& image, QRgb background);
// The bounding box of the pixels of exactly `colour`.
QRect ColourBox(const QImage& image, QRgb colour);

void PrintTo(const QRegion& region, std::ostream* os);
