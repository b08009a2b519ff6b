// The skin bitmap: loading, the three ways of drawing, and the window region
// built from its pixels.

#include <gtest/gtest.h>

#include <QPainter>

#include <string>
#include <vector>

#include "setup/skin_bmp.h"
#include "tests/setup/setup_ui_env.h"

namespace {

// Alpha is 0xFF because reading a pixel of an RGB32 image gives opaque values. The colour equals
// the RGB(255, 0, 255) that the region tests pass as transparent.
constexpr QRgb kMagenta = 0xFFFF00FF;
constexpr QRgb kInk = 0xFF204060;

// An image from rows of text: '.' magenta, anything else opaque.
QImage Picture(const std::vector<std::string>& rows)
{
    // The width comes from the first row, so there must be at least one row and the others must be
    // no shorter.
    QImage image(int(rows.front().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[std::size_t(y)][std::size_t(x)] == '.' ? kMagenta : kInk);
    return image;
}

// Every pixel its own colour, so a copied pixel tells where it came from.
QImage Numbered(int w, int h)
{
    // Red is nine times the column and green nine times the row, so dividing by 9 gives the source
    // position back: red 63 means column 7. Coordinates above 28 would overflow the byte and stop
    // being unique.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 9, y * 9, 200));
    return image;
}

// Opaque black cannot be mistaken for a pixel from Numbered(), whose blue is 200 throughout, so
// untouched canvas is told from drawn.
QImage Canvas(int w, int h)
{
    return SolidImage(0xFF000000, QSize(w, h));
}

// One call of BuildRegion and its result. The inner rectangle is given as left, top, right,
// bottom, and left empty it means that the whole image is scanned.
struct RegionCase {
    const char* name;
    std::vector<std::string> rows;
    // kNoColor turns the scan off, so the region is the full image whatever its pixels are.
    COLORREF transparent;
    SkinRect inner;
    // Rectangles whose union is the region; no entries means an empty region.
    std::vector<QRect> expected;
};

}  // namespace

TEST(SkinBmpTest, RegionOfEachModeIsExactlyTheKeptPixels)
{
    const COLORREF magenta = RGB(255, 0, 255);
    // Four columns by six rows with nothing opaque, so whatever remains in the region was kept by
    // the inner rectangle and not by a pixel's colour.
    const std::vector<std::string> allTransparent = {"....", "....", "....", "....", "....", "...."};
    const std::vector<RegionCase> cases = {
        {"all opaque", {"###", "###"}, magenta, {}, {QRect(0, 0, 3, 2)}},
        {"all transparent", {"...", "..."}, magenta, {}, {}},
        {"runs with a gap", {"#.#", "##."}, magenta, {}, {QRect(0, 0, 1, 1), QRect(2, 0, 1, 1), QRect(0, 1, 2, 1)}},
        {"no transparent colour", {"...", "..."}, kNoColor, {}, {QRect(0, 0, 3, 2)}},
        // Mode B: only the protected area, columns 1..2 and row 2, escapes
        // the scan; the row `top`, the row `bottom` and the column `right`
        // are scanned with the frame.
        {"inner rectangle", allTransparent, magenta, {1, 1, 3, 3}, {QRect(1, 2, 2, 1)}},
        {"inner rectangle keeps opaque pixels", {"#...", "....", "...#", "...."}, magenta, {1, 1, 3, 3},
         {QRect(0, 0, 1, 1), QRect(1, 2, 3, 1)}},
        {"empty inner rectangle", {"#..#", "...."}, magenta, {2, 1, 2, 1}, {QRect(0, 0, 1, 1), QRect(3, 0, 1, 1)}},
        // Inverted: rows 2..4 of columns 1..2 are scanned twice and stay.
        {"inverted inner rectangle", allTransparent, magenta, {1, 4, 3, 2}, {QRect(1, 2, 2, 3)}},
        {"inner rectangle without transparent colour", allTransparent, kNoColor, {1, 1, 3, 3},
         {QRect(0, 0, 4, 6)}},
        {"inner rectangle past the image", {"..", ".."}, magenta, {-5, -5, 50, 50}, {QRect(0, 0, 2, 2)}},
    };
    for (const RegionCase& c : cases) {
        CSkinBmp bmp;
        bmp.Attach(Picture(c.rows));
        QRegion expected;
        // Regions are compared as areas, so how the expected area is cut into rectangles does not
        // matter.
        for (const QRect& r : c.expected)
            expected += r;
        const QRegion region = bmp.BuildRegion(c.transparent, c.inner);
        EXPECT_EQ(region, expected) << c.name;
        // The bitmap also keeps the region it built last, and must hand out the same one.
        EXPECT_EQ(bmp.Region(), region) << c.name;
    }
}

TEST(SkinBmpTest, EmptyBitmapHasNoSizeDrawsNothingAndHasNoRegion)
{
    // Points the resource root at an empty temporary folder, so the id below finds no image.
    SkinImageFolder folder;
    CSkinBmp missing(4711);
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_EQ(missing.GetSize(), QSize(0, 0));
    QImage canvas = Canvas(8, 8);
    QPainter p(&canvas);
    EXPECT_FALSE(missing.Draw(p, 0, 0));
    // Unlike the other two, DrawStretched reports success for an empty bitmap, so its result does
    // not tell a caller whether anything was painted.
    EXPECT_TRUE(missing.DrawStretched(p, QRect(0, 0, 8, 8)));
    EXPECT_FALSE(missing.DrawFramed(p, QRect(0, 0, 8, 8), QSize(1, 1)));
    p.end();
    EXPECT_EQ(canvas, Canvas(8, 8));
    EXPECT_TRUE(missing.BuildRegion(RGB(255, 0, 255)).isEmpty());
}

// The bitmap is compared pixel by pixel with what was saved. A failed load of another id must then
// leave the object empty, not showing the earlier picture.
TEST(SkinBmpTest, LoadsFromResourceIdAndDropsTheOldImageOnReload)
{
    SkinImageFolder folder;
    folder.Save(131, Numbered(7, 5));
    CSkinBmp bmp(131);
    ASSERT_EQ(bmp.GetSize(), QSize(7, 5));
    EXPECT_EQ(bmp.Image(), Numbered(7, 5));
    // Nothing was saved under 132.
    EXPECT_FALSE(bmp.LoadBitmap(132));
    EXPECT_TRUE(bmp.IsEmpty());
}

TEST(SkinBmpTest, DrawCopiesUnscaledAndStretchKeepsPixelsSharp)
{
    CSkinBmp bmp;
    bmp.Attach(Numbered(2, 2));
    QImage canvas = Canvas(6, 6);
    {
        // The inner block ends the painter before the canvas is read and replaced.
        QPainter p(&canvas);
        EXPECT_TRUE(bmp.Draw(p, 3, 1));
    }
    EXPECT_EQ(canvas.copy(3, 1, 2, 2), Numbered(2, 2));
    // The pixel just left of the target; it catches a draw that is off by one or spills over.
    EXPECT_EQ(canvas.pixel(2, 1), 0xFF000000u);

    canvas = Canvas(6, 6);
    {
        QPainter p(&canvas);
        EXPECT_TRUE(bmp.DrawStretched(p, QRect(1, 1, 4, 4)));
    }
    // Doubled without smoothing: each source pixel becomes a 2 x 2 block.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.pixel(1 + x, 1 + y), bmp.Image().pixel(x / 2, y / 2)) << x << "," << y;
}

// With 5 x 5 corners two of them take 10 pixels, so 11 is the smallest width or height that leaves
// a middle. The limit holds for image and target alike, and each of the four sizes is tried at 10.
TEST(SkinBmpTest, FramedDrawingNeedsAMiddlePartInTargetAndImage)
{
    struct Case {
        QSize image;
        QSize target;
        bool drawn;
    };
    const Case cases[] = {
        {{11, 11}, {10, 30}, false}, {{11, 11}, {30, 10}, false}, {{10, 11}, {30, 30}, false},
        {{11, 10}, {30, 30}, false}, {{11, 11}, {11, 11}, true},  {{11, 11}, {30, 25}, true},
    };
    for (const Case& c : cases) {
        CSkinBmp bmp;
        bmp.Attach(Numbered(c.image.width(), c.image.height()));
        QImage canvas = Canvas(40, 40);
        {
            QPainter p(&canvas);
            EXPECT_EQ(bmp.DrawFramed(p, QRect(QPoint(2, 3), c.target), QSize(5, 5)), c.drawn)
                << c.image.width() << "x" << c.image.height() << " into " << c.target.width() << "x"
                << c.target.height();
        }
        if (!c.drawn) {
            // A refusal must come before any painting: no corners may have been drawn already.
            EXPECT_EQ(canvas, Canvas(40, 40));
        }
    }
}

TEST(SkinBmpTest, FramedDrawingCopiesAtOwnSizeAndKeepsCornersWhenStretched)
{
    CSkinBmp bmp;
    // With corners of 5 this leaves a middle of three columns, 5 to 7, and two rows, 5 and 6. The
    // differing counts reveal swapped axes.
    bmp.Attach(Numbered(13, 12));
    const QImage& src = bmp.Image();

    QImage same = Canvas(13, 12);
    {
        QPainter p(&same);
        ASSERT_TRUE(bmp.DrawFramed(p, QRect(0, 0, 13, 12), QSize(5, 5)));
    }
    EXPECT_EQ(same, src);

    // Leaves 21 x 13 pixels between the corners, no whole multiple of the 3 x 2 source middle in
    // either direction.
    const int W = 31;
    const int H = 23;
    // Just large enough for the target at (2, 3); the offset shows that the drawing follows the
    // target's origin.
    QImage canvas = Canvas(W + 2, H + 3);
    {
        QPainter p(&canvas);
        ASSERT_TRUE(bmp.DrawFramed(p, QRect(2, 3, W, H), QSize(5, 5)));
    }
    const QImage drawn = canvas.copy(2, 3, W, H);
    // Corners unscaled.
    EXPECT_EQ(drawn.copy(0, 0, 5, 5), src.copy(0, 0, 5, 5));
    // The right corners start at source column 13 - 5 = 8 and the lower ones at row 12 - 5 = 7.
    EXPECT_EQ(drawn.copy(W - 5, 0, 5, 5), src.copy(8, 0, 5, 5));
    EXPECT_EQ(drawn.copy(0, H - 5, 5, 5), src.copy(0, 7, 5, 5));
    EXPECT_EQ(drawn.copy(W - 5, H - 5, 5, 5), src.copy(8, 7, 5, 5));
    // The edges only take pixels from the image's own edges, the centre only
    // from its middle.
    for (int x = 5; x < W - 5; ++x) {
        // Recovers the source column; a value outside 5 to 7 would mean that a corner was
        // stretched into the edge.
        const int from = qRed(drawn.pixel(x, 0)) / 9;
        EXPECT_TRUE(from >= 5 && from <= 7) << x;
        EXPECT_EQ(qGreen(drawn.pixel(x, 0)), 0);
        // Row 11 is the last source row, so the bottom edge must carry green 99 along its whole
        // length.
        EXPECT_EQ(qGreen(drawn.pixel(x, H - 1)), 11 * 9);
    }
    for (int y = 5; y < H - 5; ++y) {
        const int from = qGreen(drawn.pixel(0, y)) / 9;
        EXPECT_TRUE(from >= 5 && from <= 6) << y;
        // Likewise the right edge must come from column 12, which is red 108.
        EXPECT_EQ(qRed(drawn.pixel(W - 1, y)), 12 * 9);
    }
}
