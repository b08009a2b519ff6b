#include "setup/skin_bmp.h"

#include <algorithm>
#include <vector>

#include <QPainter>

namespace {

QString g_resourceRoot = QStringLiteral(":/setup");

// Stretches without smoothing: the nearest pixel, as a plain blit does.
void Blit(QPainter& target, const QRect& to, const QImage& from, const QRect& source)
{
    if (to.isEmpty() || source.isEmpty())
        return;
    target.drawImage(to, from, source);
}

// Builds a region from the rows of a pixel mask, one-pixel-high run by run.
QRegion RegionFromMask(const std::vector<char>& inside, int w, int h)
{
    QRegion region;
    for (int y = 0; y < h; ++y) {
        const char* row = inside.data() + std::size_t(y) * std::size_t(w);
        int x = 0;
        while (x < w) {
            while (x < w && !row[x])
                ++x;
            const int x0 = x;
            while (x < w && row[x])
                ++x;
            if (x > x0)
                region += QRect(x0, y, x - x0, 1);
        }
    }
    return region;
}

}  // namespace

QString SkinResourcePath(int id)
{
    return g_resourceRoot + QLatin1Char('/') + QString::number(id) + QStringLiteral(".bmp");
}

QString SetSkinResourceRoot(const QString& root)
{
    QString previous = g_resourceRoot;
    g_resourceRoot = root;
    return previous;
}

CSkinBmp::CSkinBmp(int id)
{
    LoadBitmap(id);
}

bool CSkinBmp::LoadBitmap(int id)
{
    DeleteObject();
    QImage image;
    if (!image.load(SkinResourcePath(id)))
        return false;
    Attach(image);
    return !IsEmpty();
}

void CSkinBmp::Attach(const QImage& image)
{
    m_image = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

void CSkinBmp::DeleteObject()
{
    m_image = QImage();
}

QSize CSkinBmp::GetSize() const
{
    return IsEmpty() ? QSize(0, 0) : m_image.size();
}

bool CSkinBmp::Draw(QPainter& target, int x, int y) const
{
    if (IsEmpty())
        return false;
    target.drawImage(QPoint(x, y), m_image);
    return true;
}

bool CSkinBmp::DrawStretched(QPainter& target, const QRect& rect) const
{
    if (!IsEmpty())
        Blit(target, rect, m_image, m_image.rect());
    return true;
}

bool CSkinBmp::DrawFramed(QPainter& target, const QRect& rect, const QSize& borders) const
{
    const int cx = borders.width();
    const int cy = borders.height();
    const int W = rect.width();
    const int H = rect.height();
    const int w = m_image.width();
    const int h = m_image.height();
    if (IsEmpty() || cx < 0 || cy < 0 || W <= 2 * cx || H <= 2 * cy || w <= 2 * cx || h <= 2 * cy)
        return false;

    // First widen the image to the target's width, then heighten the result,
    // so each corner is copied once and unscaled.
    QImage wide(W, h, QImage::Format_RGB32);
    QImage full(W, H, QImage::Format_RGB32);
    if (wide.isNull() || full.isNull())
        return false;
    {
        QPainter p(&wide);
        Blit(p, QRect(0, 0, cx, h), m_image, QRect(0, 0, cx, h));
        Blit(p, QRect(cx, 0, W - 2 * cx, h), m_image, QRect(cx, 0, w - 2 * cx, h));
        Blit(p, QRect(W - cx, 0, cx, h), m_image, QRect(w - cx, 0, cx, h));
    }
    {
        QPainter p(&full);
        Blit(p, QRect(0, 0, W, cy), wide, QRect(0, 0, W, cy));
        Blit(p, QRect(0, cy, W, H - 2 * cy), wide, QRect(0, cy, W, h - 2 * cy));
        Blit(p, QRect(0, H - cy, W, cy), wide, QRect(0, h - cy, W, cy));
    }
    target.drawImage(rect.topLeft(), full);
    return true;
}

QRegion CSkinBmp::BuildRegion(COLORREF crTransparent, const SkinRect& inner)
{
    const int w = m_image.width();
    const int h = m_image.height();
    auto transparent = [&](int x, int y) {
        return RefFromRgb(m_image.pixel(x, y)) == crTransparent;
    };

    // Both modes come down to a mask of the pixels that stay in the region.
    std::vector<char> inside(std::size_t(w) * std::size_t(h), 1);
    auto at = [&](int x, int y) -> char& { return inside[std::size_t(y) * std::size_t(w) + std::size_t(x)]; };

    if (inner.IsNull()) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                at(x, y) = transparent(x, y) ? 0 : 1;
    } else {
        // Each transparent pixel the scan meets is toggled (an XOR of its
        // square), so a pixel met twice stays in. The frame takes the row
        // `top`, the row `bottom` and the column `right`, not the column
        // `left`; an inverted rectangle scans its overlap twice.
        auto toggle = [&](int x, int y) {
            if (transparent(x, y))
                at(x, y) ^= 1;
        };
        // Bounds in 64 bits: the rectangle may lie anywhere, even partly
        // outside the image, whose pixels alone are read.
        auto scanColumns = [&](qint64 from, qint64 to, qint64 rowFrom, qint64 rowTo) {
            const qint64 x0 = std::max<qint64>(from, 0);
            const qint64 x1 = std::min<qint64>(to, w - 1);
            const qint64 y0 = std::max<qint64>(rowFrom, 0);
            const qint64 y1 = std::min<qint64>(rowTo, h - 1);
            for (qint64 x = x0; x <= x1; ++x)
                for (qint64 y = y0; y <= y1; ++y)
                    toggle(int(x), int(y));
        };
        const qint64 left = inner.left;
        const qint64 right = inner.right;
        scanColumns(0, left - 1, 0, h - 1);
        scanColumns(left, right - 1, 0, inner.top);
        scanColumns(left, right - 1, inner.bottom, h - 1);
        scanColumns(right, w - 1, 0, h - 1);
    }

    m_rgn = RegionFromMask(inside, w, h);
    return m_rgn;
}
