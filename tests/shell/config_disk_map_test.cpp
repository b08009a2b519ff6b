// The disk-map rules the configuration pages share: labels and tooltips of
// every kind of chart, and lines drawn with another page's geometry.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QWidget>

#include "shell/config_disk_map.h"
#include "shell/disk_chart.h"
#include "shell/process_objects.h"
#include "shell/raid_colours.h"

namespace {

// Builds a RAID part with fixed member 2, number 7 and name, so the cases differ just in the three
// flags. The size keeps its default; tests that need one set it afterwards.
DiskMapPart Raid(bool spare, bool present, bool bad)
{
    DiskMapPart part;
    part.kind = DiskMapPart::Raid;
    part.spare = spare;
    part.raidPresent = present;
    part.bad = bad;
    part.memberIndex = 2;
    part.pNumber = 7;
    part.raidName = QStringLiteral("Vault");
    return part;
}

// Each label has a short text for the chart and a longer tooltip. Sizes are given in units of
// which 32 make one GB, so 32 prints as 1.00 GB and 16000 as 500.00 GB.
TEST(ConfigDiskMap, LabelsAndTooltipsOfEveryChart)
{
    // The first argument is the member number printed as M1. The part's size of 0 does not show,
    // because AreaLabel prints the size handed to it.
    const DiskMapPart newVolume = NewVolumePart(1, 0);
    const struct {
        const char* name;
        DiskMapPart part;
        const char* text;
        const char* tip;
    } cases[] = {
        {"member", Raid(false, true, false), "M2(P7)\n1.00 GB", "Vault(P7)\n(M2) 1.00 GB"},
        {"member, bad", Raid(false, true, true), "M2(P7)(B)\n1.00 GB", "Vault(P7)\n(M2) 1.00 GB\nBad"},
        {"spare", Raid(true, true, false), "Spare(P7)\n1.00 GB", "Vault(P7)\n(Spare) 1.00 GB"},
        {"spare, bad", Raid(true, true, true), "Spare(P7)(B)\n1.00 GB", "Vault(P7)\n(Spare) 1.00 GB\nBad"},
        {"spare of a gone RAID", Raid(true, false, false), "Spare\n1.00 GB", "Vault\n(Spare) 1.00 GB"},
        {"spare of a gone RAID, bad", Raid(true, false, true), "Spare(B)\n1.00 GB", "Vault\n(Spare) 1.00 GB\nBad"},
        {"free", FreePart(0, false), "Unreleased\n1.00 GB", "Unreleased\n1.00 GB"},
        {"free, bad", FreePart(0, true), "Unreleased(B)\n1.00 GB", "Unreleased\n1.00 GB\nBad"},
        {"new volume", newVolume, "New Volume\n(M1) 1.00 GB", "New Volume\n(M1) 1.00 GB"},
    };
    for (const auto& c : cases) {
        const ChartLabel label = AreaLabel(c.part, 32);
        EXPECT_EQ(label.text, QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(label.toolTip, QString::fromLatin1(c.tip)) << c.name;
    }
    // Disk indexes count from zero and labels from one, so index 2 is Disk3. The model appears in
    // the tooltip alone.
    const ChartLabel disk = DiskChartLabel(2, QStringLiteral("Model"), 16000, false);
    EXPECT_EQ(disk.text, QStringLiteral("Disk3\n500.00 GB"));
    EXPECT_EQ(disk.toolTip, QStringLiteral("Disk3\nModel\n500.00 GB"));
    EXPECT_EQ(DiskChartLabel(2, QStringLiteral("Model"), 16000, true).toolTip,
              QStringLiteral("Disk3 (Bad)\nModel\n500.00 GB"));
    // Texts from the controller are taken literally, in one pass.
    DiskMapPart odd = Raid(false, true, false);
    // Filling placeholders one after another would take the %3 inside this name for a placeholder
    // and replace it with a later value. The name must come out unchanged, markup included.
    odd.raidName = QStringLiteral("%3 <b>x</b>");
    EXPECT_EQ(AreaLabel(odd, 32).toolTip, QStringLiteral("%3 <b>x</b>(P7)\n(M2) 1.00 GB"));
}

TEST(ConfigDiskMap, FillsOfEveryChart)
{
    EXPECT_EQ(RaidAreaBrush(3, true), QBrush(RaidColour(3), Qt::DiagCrossPattern));
    const QBrush gradient = RaidAreaBrush(1, false);
    // An ASSERT, because the cast below is valid only when the brush really holds a linear
    // gradient.
    ASSERT_EQ(gradient.style(), Qt::LinearGradientPattern);
    const auto* linear = static_cast<const QLinearGradient*>(gradient.gradient());
    EXPECT_EQ(linear->start(), QPointF(0, 0));
    // The gradient runs straight down over 100 pixels, from the RAID's colour to cornsilk.
    EXPECT_EQ(linear->finalStop(), QPointF(0, 100));
    EXPECT_EQ(linear->stops(), QGradientStops({{0, RaidColour(1)}, {1, QColor(QStringLiteral("cornsilk"))}}));
    EXPECT_EQ(DiskChartBrush().gradient()->stops().size(), 4);
    EXPECT_EQ(FreeAreaBrush(), QBrush(QColor(160, 160, 160), Qt::Dense3Pattern));
    // The flag is the selected state: a selected new volume is dark red, an unselected one red, in
    // the same pattern.
    EXPECT_EQ(NewVolumeBrush(false), QBrush(Qt::red, Qt::Dense5Pattern));
    EXPECT_EQ(NewVolumeBrush(true), QBrush(QColor(QStringLiteral("darkred")), Qt::Dense5Pattern));
}

// The charts of a map on a page of its own.
class MapOnAPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the charts are created, so the global image folder is in place for whatever
        // the test paints.
        g_imagesDir = QStringLiteral(KV_BUILD_IMAGES_DIR "/");
        // The page is the parent and deletes the charts, so the fixture frees nothing itself.
        for (int i = 0; i < kDiskMapCharts; ++i)
            charts[i] = new DiskChart(Qt::white, &page);
    }

    // Charts lie port by port. Column 0 is the disk itself, the following columns its areas, and
    // column 4 the free area, wherever that part stands in the line's list.
    DiskChart* chart(int port, int column) { return charts[port * kDiskMapColumns + column]; }

    QWidget page;
    DiskChart* charts[kDiskMapCharts] = {};
};

// The advanced page's geometry: areas from x 295, 284 wide in all, at
// least 57.
const DiskMapGeometry kAdvanced = {190, 295, 118, 43, 284, 57};

// Widths are shares of 284 pixels. For 600 of 1000 that is 170.4, cut to 170, and the other area
// gets the remaining 114. For 50 of 1000 the share is 14, which is raised to the minimum of 57,
// leaving 227, so the two always fill the full width.
TEST_F(MapOnAPage, AnotherPagesGeometryAndMinimum)
{
    const struct {
        int64_t a;
        int64_t b;
        int widthA;
        int widthB;
    } cases[] = {{600, 400, 170, 114}, {50, 950, 57, 227}};
    for (const auto& c : cases) {
        DiskMapLine line;
        line.port = 1;
        line.total = 1000;
        line.parts[0] = Raid(false, true, false);
        line.parts[0].size = c.a;
        line.parts[1] = FreePart(c.b, false);
        // The row is 2 while the port is 1: the row sets the height on the page, 118 + 2 * 43 =
        // 204, and the port picks the charts.
        PaintDiskLine(charts, kAdvanced, 2, line);
        EXPECT_EQ(chart(1, 0)->geometry(), QRect(190, 204, 100, 40));
        EXPECT_EQ(chart(1, 1)->geometry(), QRect(295, 204, c.widthA, 40)) << c.a;
        EXPECT_EQ(chart(1, 4)->geometry(), QRect(295 + c.widthA, 204, c.widthB, 40)) << c.a;
        EXPECT_EQ(chart(1, 1)->shapeRect(), QRect(0, 0, c.widthA, 40)) << c.a;
        // The page is never shown, so isVisible would be false for every chart; isHidden tells the
        // chart's own state.
        EXPECT_TRUE(chart(1, 2)->isHidden());
    }
}

// One unit is held back on a line painted without its reserve: the disk counts 999 units, printed
// as 31.22 GB instead of 31.25, and the free part 499, printed as 15.59 GB. The widths still
// follow the full sizes.
TEST_F(MapOnAPage, ANewVolumeHoldsOneUnitBackAndRepaintsOnlyItsLine)
{
    // A second line on another port, painted first, to show that painting port 3 twice leaves it
    // alone.
    DiskMapLine other;
    other.port = 0;
    other.total = 1000;
    other.wholeFree = true;
    PaintDiskLine(charts, kAdvanced, 0, other);

    // A whole free disk of 1000 units receiving a 500-unit member: both
    // parts 142 pixels, the free one and the disk one unit short.
    DiskMapLine line;
    line.port = 3;
    line.total = 1000;
    line.reserve = false;
    line.picture = QStringLiteral(":/Images/NormalDisk.png");
    line.parts[0] = NewVolumePart(0, 500, true);
    line.parts[1] = FreePart(500, false);
    PaintDiskLine(charts, kAdvanced, 1, line);
    EXPECT_EQ(chart(3, 0)->text(), QStringLiteral("Disk4\n31.22 GB"));
    EXPECT_FALSE(chart(3, 0)->icon().isNull());
    EXPECT_EQ(chart(3, 1)->geometry(), QRect(295, 161, 142, 40));
    EXPECT_EQ(chart(3, 1)->brush(), NewVolumeBrush(true));
    // A selected new volume stands out by a wider dash-dot pen; the free area beside it keeps
    // width 2.
    EXPECT_EQ(chart(3, 1)->penWidth(), 3);
    EXPECT_EQ(chart(3, 1)->penStyle(), int(Qt::DashDotLine));
    EXPECT_EQ(chart(3, 4)->geometry(), QRect(437, 161, 142, 40));
    EXPECT_EQ(chart(3, 4)->text(), QStringLiteral("Unreleased\n15.59 GB"));
    EXPECT_EQ(chart(3, 4)->penWidth(), 2);

    // Unselected and taking the whole room: the free chart of the line goes,
    // the other line stays.
    line.parts[0].selected = false;
    line.parts[0].size = 999;
    // The single free unit is the one held back, so nothing is left to show and the new volume
    // takes the full 284 pixels.
    line.parts[1] = FreePart(1, false);
    PaintDiskLine(charts, kAdvanced, 1, line);
    EXPECT_EQ(chart(3, 1)->penWidth(), 2);
    EXPECT_EQ(chart(3, 1)->width(), 284);
    EXPECT_TRUE(chart(3, 4)->isHidden());
    EXPECT_FALSE(chart(0, 1)->isHidden());
    EXPECT_EQ(chart(0, 1)->width(), 284);
}

// Qt shows a tooltip as rich text when it finds a tag before the first line break, so names from
// outside must be escaped in that case and left alone otherwise.
TEST_F(MapOnAPage, TooltipsShowMarkupLiterally)
{
    DiskMapLine line;
    line.port = 0;
    line.model = QStringLiteral("<b>Bold</b> model");
    line.total = 1000;
    line.parts[0] = Raid(false, true, false);
    line.parts[0].size = 600;
    line.parts[0].raidName = QStringLiteral("<i>name</i>");
    line.parts[1] = FreePart(400, false);
    PaintDiskLine(charts, kAdvanced, 0, line);
    const DiskChart* area = chart(0, 1);
    // The chart's own copy stays unescaped; just the text handed to Qt is changed.
    EXPECT_EQ(area->chartToolTip(), QStringLiteral("<i>name</i>(P7)\n(M2) 18.75 GB"));
    EXPECT_TRUE(area->toolTip().contains(QStringLiteral("&lt;i&gt;name&lt;/i&gt;")));
    EXPECT_FALSE(area->toolTip().contains(QStringLiteral("<i>")));
    // Text that does not look like markup is set as it is.
    EXPECT_EQ(chart(0, 0)->toolTip(), QStringLiteral("Disk1\n<b>Bold</b> model\n31.25 GB"));
}

}  // namespace
