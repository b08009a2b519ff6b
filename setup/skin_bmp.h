#pragma once
// The installer's skin bitmap: an opaque image from the program's resources
// that draws itself unscaled, stretched or 9-sliced, and turns its pixels
// into a window region.

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include "setup/colorref.h"

class QPainter;

// A rectangle as the platform gives it: right and bottom exclusive, and
// free to be inverted (top below bottom), which the region builder honours.
struct SkinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

// The path of skin bitmap `id`: "<root>/<id>.bmp", with the root ":/setup"
// unless a test moved it.
QString SkinResourcePath(int id);
// Moves the root the bitmaps are read from (tests save their own images
// there); returns the previous root.
QString SetSkinResourceRoot(const QString& root);

class CSkinBmp {
public:
    CSkinBmp() = default;
    // Loads bitmap `id`; a missing one leaves the object empty, unreported.
    explicit CSkinBmp(int id);

    // Drops the image held and loads bitmap `id`; false when it is missing.
    bool LoadBitmap(int id);
    // Drops the image held and keeps `image` instead, as the platform keeps
    // a bitmap: opaque, without an alpha channel.
    void Attach(const QImage& image);
    void DeleteObject();

    bool IsEmpty() const { return m_image.isNull(); }
    const QImage& Image() const { return m_image; }
    // (0, 0) when empty.
    QSize GetSize() const;

    // The whole image unscaled at (x, y); false when there is nothing to draw.
    bool Draw(QPainter& target, int x, int y) const;
    // The whole image stretched into `rect`, without smoothing.
    bool DrawStretched(QPainter& target, const QRect& rect) const;
    // 9-slice drawing into `rect`: corners of `borders` size kept, edges
    // stretched along, centre both ways. Refused (false, nothing drawn) when
    // the target or the image leaves no middle part.
    bool DrawFramed(QPainter& target, const QRect& rect, const QSize& borders) const;

    // The region of the image's pixels that are not `crTransparent`. With a
    // null inner rectangle: the union of one-pixel-high runs of other
    // colours. Otherwise: the whole rectangle, out of which each transparent
    // pixel outside the protected inner area is toggled, once per time the
    // scan meets it. 0xFFFFFFFF matches no pixel.
    QRegion BuildRegion(COLORREF crTransparent, const SkinRect& inner = SkinRect());
    // The region last built.
    const QRegion& Region() const { return m_rgn; }

private:
    QImage m_image;
    QRegion m_rgn;
};
