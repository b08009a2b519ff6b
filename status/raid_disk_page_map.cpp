// The disk map below the information table: the charts of the selected
// controller's, RAID's or disk's capacity. The constructor creates the 25
// map charts, the pie chart and the legends, hidden; the views only set them
// up, place, show and hide them. This file holds the frame, what the views
// share and the controller view; the RAID view and the disk view have their
// own files.

#include "status/raid_disk_page_map.h"

#include <algorithm>
#include <limits>

#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QStringList>

#include "shell/disk_chart.h"
#include "shell/process_objects.h"
#include "shell/raid_colours.h"
#include "status/raid_disk_page.h"
#include "status/raid_disk_page_parts.h"
#include "texts/shared_texts.h"

namespace diskmap {

namespace {

constexpr int kLineTop = 144;
constexpr int kLinePitch = 45;
constexpr int kLineHeight = 40;
constexpr int kTileX = 180;
constexpr int kTileWidth = 100;

// Indices into a port's five charts, not their order on screen: kGap is drawn between kLead and
// kSecond, so a full bar reads 1, 4, 2, 3 from left to right.
enum Column { kTile = 0, kLead = 1, kSecond = 2, kTail = 3, kGap = 4 };

// Where a chart of the given width lies on a display line (page coordinates).
QRect OnLine(int x, int width, int line)
{
    const int y = kLineTop + kLinePitch * line;
    return QRect(QPoint(x, y), QPoint(x + width - 1, y + kLineHeight - 1));
}

// The rectangle such a chart shows (its own coordinates).
QRect ShapeOf(int width)
{
    return QRect(QPoint(0, 0), QPoint(width - 1, kLineHeight - 1));
}

// Record values are computed in 64 bits and stored within the 32-bit range;
// the layout zeroes what is negative.
int32_t Clamp32(int64_t v)
{
    // 3,000,000,000 becomes 2,147,483,647 here; a plain cast would turn it negative and the part
    // would be lost.
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

QString Word(int index)
{
    return SharedText(g_szCommonText[index]);
}

QString BadLine(bool bad)
{
    return bad ? QLatin1Char('\n') + Word(TEXT_BAD) : QString();
}

QString BadMark(bool bad)
{
    // The chart's label carries this short mark, while the tool tip spells the word out on its own
    // line.
    return bad ? QStringLiteral("(B)") : QString();
}

// One segment, placed at x on its line; returns where the next begins.
// outline is given for areas and for a column 1 free space.
int SetUpSegment(DiskChart* chart, int line, int x, int width, const QBrush& brush, const QColor* outline,
                 int penWidth, int penStyle, const QString& label, const QString& toolTip)
{
    // The text keeps clear of the outline.
    chart->setFont(MapFont(7, label, width - 6));
    chart->setShape(DiskChart::Rectangle, ShapeOf(width), false);
    chart->setBrush(brush, false);
    // Without an outline the chart keeps its present pen. Column 1 serves both areas and free
    // space, so it needs one each time, or free space would inherit the thick dashed pen of an
    // earlier highlighted area.
    if (outline) {
        chart->setColor(*outline, false);
        chart->setPenStyle(penWidth, penStyle, false);
    }
    chart->setText(label, false);
    chart->setChartToolTip(toolTip);
    chart->setGeometry(OnLine(x, width, line));
    chart->setVisible(true);
    return x + width;
}

int SetUpArea(DiskChart* chart, int line, int x, int width, const PageArea& area, uint32_t size, bool bad)
{
    const QString capacity = CapacityText(size);
    const QColor outline(area.highlighted ? QStringLiteral("darkred") : QStringLiteral("darkslateblue"));
    return SetUpSegment(chart, line, x, width, AreaBrush(area.colour), &outline, area.highlighted ? 3 : 2,
                        area.highlighted ? Qt::DashDotLine : Qt::SolidLine,
                        area.labelHead + BadMark(bad) + QLatin1Char('\n') + capacity,
                        area.toolTipHead + QLatin1Char(' ') + capacity + BadLine(bad));
}

// Free space; columns 3 and 4 keep the pen the chart was made with.
int SetUpUnreleased(DiskChart* chart, int column, int line, int x, int width, uint32_t size, bool bad)
{
    const QString capacity = CapacityText(size);
    const QString word = Word(TEXT_UNRELEASED);
    const QColor outline(QStringLiteral("darkslateblue"));
    return SetUpSegment(chart, line, x, width, UnreleasedBrush(), column == kLead ? &outline : nullptr, 2,
                        Qt::SolidLine, word + BadMark(bad) + QLatin1Char('\n') + capacity,
                        word + QLatin1Char('\n') + capacity + BadLine(bad));
}

}  // namespace

QFont MapFont(int points, const QString& text, int room)
{
    QFont font(QStringLiteral("Verdana"), points);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Goes from the widest stretch to the narrowest and stops at the first in which the longest
    // line fits. If none fits, the narrowest is returned and the text is wider than the room.
    for (int stretch : {QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
        font.setStretch(stretch);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        if (widest <= room)
            break;
    }
    return font;
}

QBrush UnreleasedBrush()
{
    return QBrush(QColor(160, 160, 160, 255), Qt::Dense3Pattern);
}

QBrush AreaBrush(int colour)
{
    QLinearGradient gradient(0, 0, 0, 100);
    gradient.setColorAt(0, RaidColour(colour));
    gradient.setColorAt(1, QColor(QStringLiteral("cornsilk")));
    return QBrush(gradient);
}

// Resolves one page of a disk to its extent, colour and names. A spare's extent lies in the disk's
// own pageArea, a member's in the RAID entry that the page reference points to. Port and page are
// used as indices without a check, so the caller must pass valid ones.
PageArea DescribePage(const CONTROLLER_PORT_INFO& info, int port, int page, uint8_t spareRaid)
{
    PageArea area;
    const DISK_PORT& disk = info.disk[port];
    const DISK_PAGE_REF ref = disk.page[page];
    if (ref.nRole == PAGE_SPARE) {
        const DISK_PAGE_AREA spare = disk.pageArea[page];
        area.used = true;
        area.spare = true;
        area.start = spare.nStart;
        area.size = spare.nSize;
        area.flagged = disk.nPageFlag[page] == 1;
        // A spareRaid outside the slots means that no RAID in these records is served: the area
        // gets the neutral colour and its names carry no RAID label.
        const bool served = spareRaid < kRaidSlotCount;
        area.colour = served ? spareRaid : kNoRaidColour;
        NameSpareArea(area, served ? &info.raid[spareRaid] : nullptr, FieldText(disk.pageRaid[page].szRaidName, 41));
        return area;
    }
    // Both numbers are used as indices below. A reference that fails the test returns the area
    // untouched, which callers recognise by its used member.
    if (ref.nRaidSlot >= kRaidSlotCount || ref.nMemberIndex >= kRaidSlotCount)
        return area;
    const RAID_PORT& raid = info.raid[ref.nRaidSlot];
    const RAID_MEMBER member = raid.member[ref.nMemberIndex];
    area.used = true;
    area.start = member.nStart;
    area.size = member.nSize;
    // A member takes its flag from the RAID, a spare from its disk page; DrawAreaBar combines the
    // two.
    area.flagged = raid.nRaidFlag == 1;
    area.colour = ref.nRaidSlot;
    area.raid = ref.nRaidSlot;
    NameMemberArea(area, raid, ref.nMemberIndex);
    return area;
}

void NameMemberArea(PageArea& area, const RAID_PORT& raid, int member)
{
    const QString m = QString::number(member);
    const QString label = QString::number(raid.nRaidLabel);
    area.labelHead = QStringLiteral("M%1(P%2)").arg(m, label);
    // For member 1 of a RAID labelled 2 the label is M1(P2). The single arg call matters here:
    // with chained calls a % and digit inside the RAID's name would be taken for a place to fill.
    area.toolTipHead = QStringLiteral("%1(P%2)\n(M%3)").arg(FieldText(raid.szName, 41), label, m);
}

void NameSpareArea(PageArea& area, const RAID_PORT* raid, const QString& storedName)
{
    const QString spare = Word(TEXT_SPARE);
    if (raid) {
        const QString label = QString::number(raid->nRaidLabel);
        area.labelHead = QStringLiteral("%1(P%2)").arg(spare, label);
        area.toolTipHead = QStringLiteral("%1(P%2)\n(%3)").arg(storedName, label, spare);
    } else {
        area.labelHead = spare;
        area.toolTipHead = QStringLiteral("%1\n(%2)").arg(storedName, spare);
    }
}

void SetUpDiskTile(DiskChart* tile, int line, const DISK_PORT& disk, int port, uint32_t capacity)
{
    const bool bad = disk.nErrorBits != 0;
    const QString word = Word(TEXT_DISK);
    // Ports count from 0 but are shown from 1. The number follows the port, not the display line,
    // so the two differ when a lower port is empty.
    const QString number = QString::number(port + 1);
    const QString shown = CapacityText(capacity);
    const QString model = FieldText(disk.szModel, 41);
    const QString label = QStringLiteral("%1%2\n%3").arg(word, number, shown);
    // Right of the icon, clear of the edge.
    tile->setFont(MapFont(7, label, kTileWidth - 38));
    tile->setShape(DiskChart::Rectangle, ShapeOf(kTileWidth), false);
    QLinearGradient gradient(0, 0, 0, 100);
    gradient.setColorAt(0, QColor(QStringLiteral("#616161")));
    gradient.setColorAt(0.5, QColor(QStringLiteral("#505050")));
    gradient.setColorAt(0.6, QColor(QStringLiteral("#434343")));
    gradient.setColorAt(1, QColor(QStringLiteral("#656565")));
    tile->setBrush(QBrush(gradient), false);
    tile->setColor(Qt::white, false);
    const QString icon = bad ? QStringLiteral("AbnormalDisk.png") : QStringLiteral("NormalDisk.png");
    tile->setPixmapText(QPixmap(SkinImagePath(icon)), label, false);
    tile->setChartToolTip(bad ? QStringLiteral("%1%2 (%3)\n%4\n%5").arg(word, number, Word(TEXT_BAD), model, shown)
                              : QStringLiteral("%1%2\n%3\n%4").arg(word, number, model, shown));
    tile->setGeometry(OnLine(kTileX, kTileWidth, line));
    tile->setVisible(true);
}

// Draws up to four segments from left to right: page 0, the free gap, page 1 and the free tail.
// Each call returns the x where the next segment begins, so the order of the calls is the order on
// screen.
void DrawAreaBar(DiskChart* const row[5], int line, uint32_t total, const PageArea& page0, const PageArea& page1,
                 bool bad, bool leadAlways)
{
    const int64_t first = page0.used ? int64_t(page0.size) : 0;
    int64_t gap = 0;
    int64_t second = 0;
    int64_t tail = 0;
    if (page1.used) {
        second = page1.size;
        // With total 1000, page 0 of size 300 and page 1 of size 400 at 500, the parts are 300,
        // 200, 400 and 100. Page 0 is taken to lie at the front; its start is not used.
        // Overlapping records give a negative part, so the sums are signed.
        gap = int64_t(page1.start) - first;
        tail = int64_t(total) - int64_t(page1.start) - second;
    } else {
        // Without page 1 everything behind page 0 is one gap, and second and tail stay 0.
        gap = int64_t(total) - first;
    }
    // An unused page does not count against this; one used page without the flag makes it false.
    const bool reserveHeld = (!page0.used || page0.flagged) && (!page1.used || page1.flagged);
    // Slot 0 is the total, 1 to 4 are the amounts, and 5 to 8 receive the pixel widths, so part i
    // has its width in slot i + 4. The call works in place and may change the amounts, which is
    // why they are read back afterwards.
    int32_t layout[9] = {Clamp32(total), Clamp32(first), Clamp32(gap), Clamp32(second), Clamp32(tail), 0, 0, 0, 0};
    g_api.EvaluateDiskCounts(layout, reserveHeld, kBarWidth, kMinimumWidth);
    // An empty total returns before the sizes are checked: nothing is shown
    // below zero.
    uint32_t size[5] = {};
    // The lower limit comes before the cast, since -1 as uint32_t would show as 4,294,967,295.
    for (int i = 1; i <= 4; ++i)
        size[i] = uint32_t(std::max(layout[i], 0));

    int x = kBarX;
    if (page0.used) {
        x = SetUpArea(row[kLead], line, x, layout[5], page0, size[1], bad);
        // An empty gap is skipped: its chart stays hidden and x does not move, so page 1 follows
        // page 0 directly.
        if (size[2] != 0)
            x = SetUpUnreleased(row[kGap], kGap, line, x, layout[6], size[2], bad);
    } else if (size[2] != 0 || leadAlways) {
        // With page 0 unused, the leading free space takes over column 1 but keeps the gap's width
        // from slot 6. leadAlways draws it even when its size is 0.
        x = SetUpUnreleased(row[kLead], kLead, line, x, layout[6], size[2], bad);
    }
    if (page1.used) {
        x = SetUpArea(row[kSecond], line, x, layout[7], page1, size[3], bad);
        if (size[4] != 0)
            SetUpUnreleased(row[kTail], kTail, line, x, layout[8], size[4], bad);
    }
}

void DrawPlainBar(DiskChart* const row[5], int line, uint32_t capacity, bool bad)
{
    SetUpUnreleased(row[kLead], kLead, line, kBarX, kBarWidth, capacity, bad);
}

}  // namespace diskmap

void RaidDiskPage::updateDiskChart(QByteArray record)
{
    // A page built without widgets has no pie chart, and its map charts and legends are null as
    // well, so this one test covers them all.
    if (!m_pPieChart)
        return;
    // Checked before anything is hidden, so a record that is refused leaves the previous map on
    // screen.
    const std::optional<SelectedItem> item = CheckedSelection(record);
    if (!item)
        return;
    hideDiskMap();
    switch (item->type) {
    case ITEM_CONTROLLER: drawControllerMap(m_controllerInfo[item->controller].portInfo); break;
    case ITEM_RAID: drawRaidMap(m_controllerInfo[item->controller].portInfo, item->slot); break;
    // Leaves the map blank, as everything has just been hidden.
    case ITEM_NONE: break;
    default: drawDiskPie(m_controllerInfo[item->controller].portInfo, item->port, item->type); break;
    }
}

void RaidDiskPage::hideDiskMap()
{
    // The views show only the charts they use, so whatever an earlier view left visible has to go
    // first.
    for (int r = 0; r < kMapRows; ++r)
        for (int c = 0; c < kMapColumns; ++c)
            m_pMapCharts[r][c]->setVisible(false);
    m_pPieChart->setVisible(false);
    for (int i = 0; i < kLegendCount; ++i) {
        m_pLegendBoxes[i]->setVisible(false);
        m_pLegendLabels[i]->setVisible(false);
    }
}

void RaidDiskPage::drawControllerMap(const CONTROLLER_PORT_INFO& info)
{
    DISK_LIST disks;
    const int count = g_api.GetDiskPorts(info, &disks);
    for (int line = 0; line < count; ++line) {
        const uint8_t p = disks.port[line];
        const DISK_PORT& disk = info.disk[p];
        const bool bad = disk.nErrorBits != 0;
        diskmap::PageArea page0;
        diskmap::PageArea page1;
        uint32_t shown = disk.nCapacity;
        if (disk.nState == DISK_RAID_PAGES) {
            uint32_t bits = 0;
            uint8_t spareRaid[2];
            // Bit 0 of bits stands for page 0 and bit 1 for page 1, so 3 means both. spareRaid is
            // not initialised here, and each entry is read only under its own bit.
            const uint32_t capacity = g_api.GetDiskCapacityInfoEx(info, p, &bits, spareRaid);
            if (bits & 1u)
                page0 = diskmap::DescribePage(info, p, 0, spareRaid[0]);
            if (bits & 2u)
                page1 = diskmap::DescribePage(info, p, 1, spareRaid[1]);
            // The computed capacity appears on the tile only when a page could be described. The
            // bar below is scaled to nCapacity in either case.
            if (page0.used || page1.used)
                shown = capacity;
        }
        diskmap::SetUpDiskTile(m_pMapCharts[p][0], line, disk, p, shown);
        if (page0.used || page1.used)
            diskmap::DrawAreaBar(m_pMapCharts[p], line, disk.nCapacity, page0, page1, bad, true);
        else
            diskmap::DrawPlainBar(m_pMapCharts[p], line, disk.nCapacity, bad);
    }
}
