// The disk chart widget, checked on grabs of what it paints.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include "shell/disk_chart.h"

namespace {

// This is the colour each chart here is built with, so a pixel that matches it counts as one where
// nothing was painted.
const QColor kBackground(206, 222, 220);

// Compares the three colour channels one by one and ignores alpha; the limit is inclusive. With
// the default of 12, a red of 218 still matches a red of 206, while 219 does not.
bool Near(QRgb a, const QColor& b, int tolerance = 12)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// A pixel on the circle of radius r around the middle of a 100 x 100 pie, at
// an angle counted counter-clockwise from three o'clock.
QPoint OnPie(double degrees, double r = 25)
{
    // std::cos and std::sin take radians, so the angle in degrees is converted first.
    const double a = degrees * M_PI / 180.0;
    // Image rows grow downwards, so the sine is subtracted to make angles run counter-clockwise.
    // int() then cuts off the fraction: 45 degrees at radius 25 gives 50 + 17.68 and 50 - 17.68,
    // hence pixel (67, 32).
    return QPoint(int(50 + r * std::cos(a)), int(50 - r * std::sin(a)));
}

class DiskChartTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no brush, shape or text carries
    // over from one test to the next.
    DiskChart chart{kBackground};
    QImage grab() { return chart.grab().toImage(); }
};

}  // namespace

TEST_F(DiskChartTest, NewChartIsAnOutlinedPatternedRectangleOverTheBackground)
{
    // The widget is made larger than the 100 x 40 shape it starts with, which leaves a strip to
    // the right and below where only the background can show, such as (120, 50).
    chart.resize(130, 60);
    EXPECT_EQ(chart.shapeRect(), QRect(0, 0, 100, 40));
    EXPECT_EQ(chart.penWidth(), 2);
    EXPECT_EQ(chart.penStyle(), int(Qt::SolidLine));
    EXPECT_EQ(chart.color(), QColor("darkslateblue"));
    EXPECT_EQ(chart.brush().style(), Qt::Dense5Pattern);
    EXPECT_EQ(chart.id(), -1);
    EXPECT_EQ(chart.displayRow(), -1);
    chart.setDisplayRow(3);
    EXPECT_EQ(chart.displayRow(), 3);

    const QImage img = grab();
    EXPECT_TRUE(Near(img.pixel(120, 50), kBackground));  // outside the shape
    EXPECT_TRUE(Near(img.pixel(0, 20), QColor("darkslateblue"), 40));  // the outline
    EXPECT_TRUE(Near(img.pixel(50, 0), QColor("darkslateblue"), 40));
    // The dense pattern: both blue dots and background inside.
    int blue = 0, background = 0;
    // The sampled window of 60 x 20 pixels keeps 10 pixels or more away from the shape's edges, so
    // the outline cannot be counted as part of the pattern.
    for (int y = 10; y < 30; ++y)
        for (int x = 20; x < 80; ++x) {
            // Near() gives a bool, which adds 0 or 1. No pixel can count for both totals, as the
            // red channels of blue and the background are 206 apart.
            blue += Near(img.pixel(x, y), Qt::blue, 30);
            background += Near(img.pixel(x, y), kBackground);
        }
    EXPECT_GT(blue, 0);
    EXPECT_GT(background, blue);
}

TEST_F(DiskChartTest, PieKeepsAtMostThreeSlices)
{
    chart.resize(100, 100);
    // Five slices go in, though three are kept. The fourth covers 270 to 360 degrees and the fifth
    // 300 to 360, so the probe at 315 degrees lies in both and would show either one being
    // painted.
    const int starts[5] = {0, 90, 180, 270, 300};
    const int spans[5] = {90, 90, 90, 90, 60};
    const QBrush brushes[5] = {QBrush(Qt::red), QBrush(Qt::green), QBrush(Qt::blue), QBrush(Qt::yellow),
                               QBrush(Qt::magenta)};
    chart.setShape(DiskChart::Pie, QRect(0, 0, 100, 100), false);
    chart.setPieSlices(starts, spans, brushes, 5, true);
    EXPECT_EQ(chart.sliceCount(), 3);
    EXPECT_EQ(chart.sliceStart(2), 180);
    EXPECT_EQ(chart.sliceSpan(2), 90);

    QImage img = grab();
    EXPECT_TRUE(Near(img.pixel(OnPie(45)), Qt::red));
    EXPECT_TRUE(Near(img.pixel(OnPie(135)), Qt::green));
    EXPECT_TRUE(Near(img.pixel(OnPie(225)), Qt::blue));
    EXPECT_TRUE(Near(img.pixel(OnPie(315)), kBackground));  // the fourth slice is dropped

    // A single full turn is a disc; no slices draw nothing.
    const int full[1] = {360};
    // The count must be 1 here because the span array holds a single entry; the slice pairs it
    // with the first start, 0, and the first brush, red.
    chart.setPieSlices(starts, full, brushes, 1, true);
    img = grab();
    for (double a : {10.0, 100.0, 200.0, 300.0})
        EXPECT_TRUE(Near(img.pixel(OnPie(a)), Qt::red)) << a;
    // With a count of 0 the arrays still hold usable slices, so the empty pie shows that the count
    // decides, and that the red disc from before is gone.
    chart.setPieSlices(starts, spans, brushes, 0, true);
    EXPECT_EQ(chart.sliceCount(), 0);
    img = grab();
    for (double a : {45.0, 135.0, 225.0, 315.0})
        EXPECT_TRUE(Near(img.pixel(OnPie(a)), kBackground)) << a;
}

TEST_F(DiskChartTest, IconSitsAtThreeThreeWheneverThereIsText)
{
    chart.resize(120, 50);
    // A QRect made from two points includes both corners, so this one is 71 x 31. It starts at x =
    // 40, which keeps the white fill clear of the icon's place at the left.
    chart.setShape(DiskChart::Rectangle, QRect(QPoint(40, 10), QPoint(110, 40)), false);
    chart.setBrush(QBrush(Qt::white), false);
    QPixmap icon(8, 8);
    icon.fill(Qt::green);

    chart.setPixmapText(icon, QString(), true);
    EXPECT_TRUE(Near(grab().pixel(6, 6), kBackground));  // no text: no icon either

    chart.setPixmapText(icon, QStringLiteral("Disk 1"), true);
    EXPECT_EQ(chart.textMode(), int(DiskChart::IconAndText));
    QImage img = grab();
    // An 8 x 8 icon placed at (3, 3) covers pixels 3 to 10 both ways: (10, 10) is its last pixel
    // and (12, 12) is already outside.
    EXPECT_TRUE(Near(img.pixel(3, 3), Qt::green));
    EXPECT_TRUE(Near(img.pixel(10, 10), Qt::green));
    EXPECT_TRUE(Near(img.pixel(12, 12), kBackground));

    // Text only keeps the icon but no longer draws it.
    chart.setText(QStringLiteral("Disk 1"), true);
    EXPECT_EQ(chart.textMode(), int(DiskChart::TextOnly));
    EXPECT_FALSE(chart.icon().isNull());
    EXPECT_TRUE(Near(grab().pixel(6, 6), kBackground));
}

TEST_F(DiskChartTest, ShapesFillTheirRectangleAndUnknownKindsDrawNone)
{
    chart.resize(100, 60);
    chart.setBrush(QBrush(Qt::red), false);
    // Without a pen there is no outline, so the probes near the corners see either the fill or the
    // background.
    chart.setPenStyle(0, int(Qt::NoPen), false);
    const QRect rect(QPoint(10, 10), QPoint(89, 49));
    for (int kind : {DiskChart::Rectangle, DiskChart::RoundedRectangle, DiskChart::Ellipse}) {
        chart.setShape(kind, rect, true);
        const QImage img = grab();
        EXPECT_TRUE(Near(img.pixel(50, 30), Qt::red)) << kind;
        EXPECT_TRUE(Near(img.pixel(5, 5), kBackground)) << kind;
        // Corners belong to the rectangle only.
        EXPECT_EQ(Near(img.pixel(11, 11), Qt::red), kind == DiskChart::Rectangle) << kind;
    }
    // The triangle has its tip at (50, 10) and its base along y = 50. In row 15 it spans only x =
    // 45 to 55, so (15, 15) is inside the rectangle but outside the path.
    QPainterPath triangle;
    triangle.moveTo(10, 50);
    triangle.lineTo(50, 10);
    triangle.lineTo(90, 50);
    triangle.closeSubpath();
    chart.setPath(triangle, false);
    chart.setShape(DiskChart::Path, rect, true);
    EXPECT_TRUE(Near(grab().pixel(50, 40), Qt::red));
    EXPECT_TRUE(Near(grab().pixel(15, 15), kBackground));

    // The red brush and the triangle are still set at this point, so a background pixel in the
    // middle means the kind alone stopped the painting.
    chart.setShape(9, rect, true);
    EXPECT_TRUE(Near(grab().pixel(50, 30), kBackground));
}

TEST_F(DiskChartTest, SettersRepaintOnlyWhenAsked)
{
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            // Returning false lets the event travel on, so the chart still paints while it is
            // being counted.
            return false;
        }
    } counter;
    chart.resize(120, 50);
    chart.installEventFilter(&counter);
    chart.show();
    QApplication::processEvents();
    // Showing the chart causes paints of its own. They are processed first and then dropped from
    // the count.
    counter.paints = 0;

    chart.setBrush(QBrush(Qt::red), false);
    chart.setShape(DiskChart::Ellipse, QRect(0, 0, 50, 20), false);
    chart.setText(QStringLiteral("x"), false);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    chart.setColor(Qt::red, true);
    QApplication::processEvents();
    // At least one is asked for, not exactly one, because the window system may add paints of its
    // own.
    EXPECT_GE(counter.paints, 1);
    // The chart belongs to the fixture and outlives the local counter, so the filter is taken off
    // before the counter goes.
    chart.removeEventFilter(&counter);
}

TEST(DiskChart, PressSignalsOnlyWhenClickable)
{
    QWidget page;
    // A child without a cursor of its own shows its parent's. The unusual wait cursor makes it
    // visible later that the chart has fallen back to the page.
    page.setCursor(Qt::WaitCursor);
    auto* chart = new DiskChart(kBackground, &page);
    chart->resize(100, 40);
    QSignalSpy spy(chart, &DiskChart::MouseDoubleClicked);
    // A single press is sent, not a double click: that is what the signal answers to, whatever its
    // name says.
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(spy.count(), 0);

    chart->setClickable(true, 3);
    EXPECT_EQ(chart->cursor().shape(), Qt::PointingHandCursor);
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mousePress(chart, Qt::RightButton, {}, QPoint(10, 10));
    // This has to be an ASSERT, since reading the second entry below needs two recorded signals.
    // The argument they carry is the id given to setClickable().
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 3);

    // Back to the page's cursor, and presses are ignored again.
    chart->setClickable(false, 4);
    EXPECT_EQ(chart->cursor().shape(), Qt::WaitCursor);
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(spy.count(), 2);
    // The id is taken over even when the call turns clicking off.
    EXPECT_EQ(chart->id(), 4);

    // A cursor someone else chose stays.
    chart->setCursor(Qt::CrossCursor);
    chart->setClickable(false, 4);
    EXPECT_EQ(chart->cursor().shape(), Qt::CrossCursor);
}

// A press on a chart stays with the chart: on a page of the main window it
// would otherwise reach the window and start dragging it.
TEST(DiskChart, APressStaysWithTheChartClickableOrNot)
{
    // Qt passes a mouse press that a child ignores on to its parent, so the page's count rises
    // when the chart lets one through.
    class PressCounter : public QWidget {
    public:
        int presses = 0;

    protected:
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    };
    PressCounter page;
    auto* chart = new DiskChart(kBackground, &page);
    chart->resize(100, 40);
    for (bool clickable : {false, true}) {
        chart->setClickable(clickable, 1);
        QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mousePress(chart, Qt::RightButton, {}, QPoint(10, 10));
        EXPECT_EQ(page.presses, 0) << (clickable ? "clickable" : "not clickable");
    }
    // Without this check the zeros above would prove little: it shows that the counter does react
    // to a press.
    QTest::mousePress(&page, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(page.presses, 1);   // the page itself still takes its own presses
}
