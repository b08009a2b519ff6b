/*
 * Turns controller records into a description of each disk's line and paints that description with
 * the five charts of the disk's port. CurrentDiskLine learns from the API which pages are in use,
 * DiskLineFromPages and PageAreaPart derive the four parts from them, and PaintDiskLine has
 * EvaluateDiskCounts turn part sizes into pixel widths before it sets up the charts. A caller may
 * also fill in a line itself, with new-volume parts for instance, and pass it to the same painter.
 * Nothing is remembered between calls here: all that one step tells the next is in the
 * DiskMapLine.
 */
#include "shell/config_disk_map.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPixmap>
#include <QStringList>

#include "controller/kvraid_api.h"
#include "shell/disk_chart.h"
#include "shell/process_objects.h"
#include "shell/raid_colours.h"
#include "texts/shared_texts.h"

namespace {

constexpr int kChartHeight = 40;
constexpr int kDiskChartWidth = 100;
// Bound for the index into a RAID's member table; PageAreaPart refuses a page that names entry 5
// or above.
constexpr int kMemberEntries = 5;
constexpr uint8_t kNoSlot = 0xFF;

// The area column of each part, A to D; B moves to column 1 when A is not
// drawn.
constexpr int kPartColumn[4] = {1, 4, 2, 3};

QString Word(int index)
{
    return SharedText(g_szCommonText[index]);
}

QString Capacity(uint32_t units)
{
    QString text;
    g_api.FormatCapacity(false, units, text);
    return text;
}

// Callers pass the sizeof of the record's field. width has 8 bits, so a field must be shorter than
// 256 bytes.
QString FieldText(const char* field, uint8_t width)
{
    QString text;
    g_api.CharsToString(field, text, width);
    return text;
}

// Clamps, since a plain cast would wrap: 4294967301 becomes 2147483647 here instead of 5.
int32_t ToInt32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// Negative sizes, which the subtractions in DiskLineFromPages can produce, are labelled as 0.
uint32_t ToUnits(int64_t value)
{
    return uint32_t(std::clamp<int64_t>(value, 0, std::numeric_limits<uint32_t>::max()));
}

// The stops are fractions of a line from y 0 to y 100, so 0.5 lies at y 50. Both ends have the
// same x, which keeps the colour constant across a row.
QBrush VerticalGradient(std::initializer_list<std::pair<qreal, QColor>> stops)
{
    QLinearGradient gradient(0, 0, 0, 100);
    for (const auto& stop : stops)
        gradient.setColorAt(stop.first, stop.second);
    return QBrush(gradient);
}

// The charts' small font, narrowed and then made smaller until the widest
// line of the text fits the room.
QFont FittingFont(const QString& text, int room)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QFont font(QStringLiteral("Verdana"), 8);
    // All widths of one size are tried before the next smaller size, so extra condensed at 8
    // points wins over normal width at 7.
    for (int points : {8, 7, 6}) {
        font.setPointSize(points);
        for (int stretch : {QFont::Unstretched, QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
            font.setStretch(stretch);
            const QFontMetrics metrics(font);
            int widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            if (widest <= room)
                return font;
        }
    }
    // Nothing fitted, so the smallest try is used: 6 points, extra condensed. A very narrow area
    // ends here too: a width of 4 leaves a room of -2, which not even an empty text meets.
    return font;
}

// Called last, once shape, brush, pen and text are set, so that this update paints the finished
// chart.
void ShowChart(DiskChart* chart, int x, int y, int width)
{
    chart->setGeometry(x, y, width, kChartHeight);
    chart->show();
    chart->update();
}

void PaintArea(DiskChart* chart, const DiskMapPart& part, uint32_t size, int x, int y, int width)
{
    // A QRect made from two corners includes both, hence the -1: a width of 100 covers x 0 to 99.
    chart->setShape(DiskChart::Rectangle, QRect(QPoint(0, 0), QPoint(width - 1, kChartHeight - 1)), false);
    switch (part.kind) {
    case DiskMapPart::Raid:
        chart->setBrush(RaidAreaBrush(part.colour, part.marked), false);
        break;
    case DiskMapPart::NewVolume:
        chart->setBrush(NewVolumeBrush(part.selected), false);
        break;
    default:
        chart->setBrush(FreeAreaBrush(), false);
        break;
    }
    chart->setColor(QColor(QStringLiteral("darkslateblue")), false);
    if (part.kind == DiskMapPart::NewVolume && part.selected)
        chart->setPenStyle(3, Qt::DashDotLine, false);
    else
        chart->setPenStyle(2, Qt::SolidLine, false);
    const ChartLabel label = AreaLabel(part, size);
    // The text keeps clear of the outline.
    chart->setFont(FittingFont(label.text, width - 6));
    chart->setText(label.text, false);
    chart->setChartToolTip(label.toolTip);
    ShowChart(chart, x, y, width);
}

// capacity comes separately because disk.diskCapacity may still be negative, meaning not given;
// PaintDiskLine settles the value first.
void PaintDisk(DiskChart* chart, const DiskMapLine& disk, uint32_t capacity, int x, int y)
{
    chart->setShape(DiskChart::Rectangle, QRect(QPoint(0, 0), QPoint(kDiskChartWidth - 1, kChartHeight - 1)), false);
    chart->setBrush(DiskChartBrush(), false);
    chart->setColor(Qt::white, false);
    chart->setPenStyle(2, Qt::SolidLine, false);
    // A picture named by the line wins even for a bad disk, whose tooltip then still carries the
    // bad word.
    const QString picture =
        !disk.picture.isEmpty()
            ? disk.picture
            : SkinImagePath(disk.bad ? QStringLiteral("AbnormalDisk.png") : QStringLiteral("NormalDisk.png"));
    const ChartLabel label = DiskChartLabel(disk.port, disk.model, capacity, disk.bad);
    // The text stands right of the picture, from x 33 to 3 short of the edge.
    chart->setFont(FittingFont(label.text, kDiskChartWidth - 33 - 3 - 2));
    chart->setPixmapText(QPixmap(picture), label.text, false);
    chart->setChartToolTip(label.toolTip);
    ShowChart(chart, x, y, kDiskChartWidth);
}

// Fills the width record from the line's parts; false when no case fits.
bool ComputeWidths(const DiskMapLine& disk, const int64_t sizes[4], int32_t layout[9], const DiskMapGeometry& g)
{
    // The record holds the total at 0, the sizes of A to D at 1 to 4 and their widths at 5 to 8.
    // The call may alter the sizes as well, so the caller keeps its own array and the record is
    // filled afresh for every try.
    layout[0] = ToInt32(disk.total);
    for (int s = 0; s < 4; ++s)
        layout[1 + s] = ToInt32(sizes[s]);
    for (int s = 5; s < 9; ++s)
        layout[s] = 0;
    return g_api.EvaluateDiskCounts(layout, disk.reserve, g.stripWidth, g.minimumWidth);
}

}  // namespace

DiskMapPart FreePart(int64_t size, bool bad)
{
    DiskMapPart part;
    part.kind = DiskMapPart::Free;
    part.size = size;
    part.bad = bad;
    return part;
}

// bad and colour keep their defaults, as neither the label nor the brush of a new volume looks at
// them.
DiskMapPart NewVolumePart(int memberIndex, int64_t size, bool selected)
{
    DiskMapPart part;
    part.kind = DiskMapPart::NewVolume;
    part.size = size;
    part.memberIndex = memberIndex;
    part.selected = selected;
    return part;
}

// --- the look ---------------------------------------------------------------

QBrush DiskChartBrush()
{
    return VerticalGradient({{0, QColor(QStringLiteral("#616161"))},
                             {0.5, QColor(QStringLiteral("#505050"))},
                             {0.6, QColor(QStringLiteral("#434343"))},
                             {1.0, QColor(QStringLiteral("#656565"))}});
}

// colour may also be kRaidSlotCount, the default of DiskMapPart, which a spare area keeps when its
// RAID is not present.
QBrush RaidAreaBrush(int colour, bool marked)
{
    if (marked)
        return QBrush(RaidColour(colour), Qt::DiagCrossPattern);
    return VerticalGradient({{0, RaidColour(colour)}, {1, QColor(QStringLiteral("cornsilk"))}});
}

QBrush FreeAreaBrush()
{
    return QBrush(QColor(160, 160, 160), Qt::Dense3Pattern);
}

QBrush NewVolumeBrush(bool selected)
{
    return QBrush(selected ? QColor(QStringLiteral("darkred")) : QColor(Qt::red), Qt::Dense5Pattern);
}

// Ports count from 0 and the shown numbers from 1, so port 0 is labelled as disk 1. A bad disk
// differs only in the tooltip; the text on the chart stays the same.
ChartLabel DiskChartLabel(uint8_t port, const QString& model, uint32_t capacity, bool bad)
{
    const QString disk = Word(TEXT_DISK);
    const QString number = QString::number(port + 1);
    const QString size = Capacity(capacity);
    ChartLabel label;
    label.text = QStringLiteral("%1%2\n%3").arg(disk, number, size);
    // All values go into one arg call, which replaces them together. With chained calls, a model
    // name containing %1 would be taken for a place marker.
    label.toolTip = bad ? QStringLiteral("%1%2 (%3)\n%4\n%5").arg(disk, number, Word(TEXT_BAD), model, size)
                        : QStringLiteral("%1%2\n%3\n%4").arg(disk, number, model, size);
    return label;
}

// units is passed apart from part.size because the width computation may have changed the size,
// and the label shows the changed one.
ChartLabel AreaLabel(const DiskMapPart& part, uint32_t units)
{
    const QString size = Capacity(units);
    const QString bad = Word(TEXT_BAD);
    ChartLabel label;
    switch (part.kind) {
    case DiskMapPart::NewVolume:
        label.text = QStringLiteral("%1\n(M%2) %3").arg(Word(TEXT_NEW_VOLUME), QString::number(part.memberIndex), size);
        label.toolTip = label.text;
        break;
    case DiskMapPart::Raid: {
        const QString p = QString::number(part.pNumber);
        const QString spare = Word(TEXT_SPARE);
        // On the chart a bad area gets the short (B), while the tooltip spells the word out. Bad
        // member 2 of the RAID labelled 1 reads M2(P1)(B), with its size below.
        if (!part.spare) {
            const QString m = QString::number(part.memberIndex);
            label.text = part.bad ? QStringLiteral("M%1(P%2)(B)\n%3").arg(m, p, size)
                                  : QStringLiteral("M%1(P%2)\n%3").arg(m, p, size);
            label.toolTip = part.bad ? QStringLiteral("%1(P%2)\n(M%3) %4\n%5").arg(part.raidName, p, m, size, bad)
                                     : QStringLiteral("%1(P%2)\n(M%3) %4").arg(part.raidName, p, m, size);
        } else if (part.raidPresent) {
            label.text = part.bad ? QStringLiteral("%1(P%2)(B)\n%3").arg(spare, p, size)
                                  : QStringLiteral("%1(P%2)\n%3").arg(spare, p, size);
            label.toolTip = part.bad ? QStringLiteral("%1(P%2)\n(%3) %4\n%5").arg(part.raidName, p, spare, size, bad)
                                     : QStringLiteral("%1(P%2)\n(%3) %4").arg(part.raidName, p, spare, size);
        } else {
            // No present RAID supplied a P number, so none is shown; the tooltip still has the
            // name that the disk's own page recorded.
            label.text = part.bad ? QStringLiteral("%1(B)\n%2").arg(spare, size)
                                  : QStringLiteral("%1\n%2").arg(spare, size);
            label.toolTip = part.bad ? QStringLiteral("%1\n(%2) %3\n%4").arg(part.raidName, spare, size, bad)
                                     : QStringLiteral("%1\n(%2) %3").arg(part.raidName, spare, size);
        }
        break;
    }
    // Takes free parts. A part of kind None would land here too, but PaintDiskLine skips those.
    default: {
        const QString unreleased = Word(TEXT_UNRELEASED);
        label.text = part.bad ? QStringLiteral("%1(B)\n%2").arg(unreleased, size)
                              : QStringLiteral("%1\n%2").arg(unreleased, size);
        label.toolTip = part.bad ? QStringLiteral("%1\n%2\n%3").arg(unreleased, size, bad) : label.text;
        break;
    }
    }
    return label;
}

// --- the record -------------------------------------------------------------

DiskMapPart PageAreaPart(const CONTROLLER_PORT_INFO& info, uint8_t port, int page, uint8_t spareSlot, int64_t* start,
                         bool* reserve)
{
    DiskMapPart part;
    // Whenever the result is None, start and reserve are left untouched, so the caller must give
    // them starting values.
    if (port >= kPortCount || page < 0 || page > 1)
        return part;
    const DISK_PORT& disk = info.disk[port];
    const DISK_PAGE_REF ref = disk.page[page];
    int64_t areaStart = 0;
    bool areaReserve = true;
    // A spare's size, start and flag come from the disk's own page record; a member's come from
    // the tables of its RAID.
    if (ref.nRole == PAGE_SPARE) {
        const DISK_PAGE_AREA area = disk.pageArea[page];
        part.kind = DiskMapPart::Raid;
        part.spare = true;
        part.size = area.nSize;
        areaStart = area.nStart;
        areaReserve = disk.nPageFlag[page] == 1;
        // Taken from the page and not from the RAID slot, so that a spare whose RAID is gone can
        // still be named.
        part.raidName = FieldText(disk.pageRaid[page].szRaidName, sizeof disk.pageRaid[page].szRaidName);
        // The bound is tested before the slot is used as an index, which also covers FFh for no
        // RAID.
        part.raidPresent = spareSlot < kRaidSlotCount && info.raid[spareSlot].nPresence == RAID_PRESENT;
        if (part.raidPresent) {
            part.colour = spareSlot;
            part.pNumber = info.raid[spareSlot].nRaidLabel;
        }
    } else if (ref.nRole != PAGE_NONE) {
        // A member page names its RAID and member entry; one that names
        // neither within the tables shows nothing.
        if (ref.nRaidSlot >= kRaidSlotCount || ref.nMemberIndex >= kMemberEntries)
            return part;
        const RAID_PORT& raid = info.raid[ref.nRaidSlot];
        const RAID_MEMBER member = raid.member[ref.nMemberIndex];
        part.kind = DiskMapPart::Raid;
        part.size = member.nSize;
        areaStart = member.nStart;
        areaReserve = raid.nRaidFlag == 1;
        part.colour = ref.nRaidSlot;
        part.memberIndex = ref.nMemberIndex;
        part.pNumber = raid.nRaidLabel;
        part.raidName = FieldText(raid.szName, sizeof raid.szName);
    } else {
        return part;
    }
    // Follows the disk's error bits, not the state of the RAID, so every area on a bad disk is
    // labelled bad.
    part.bad = disk.nErrorBits != 0;
    if (start)
        *start = areaStart;
    if (reserve)
        *reserve = areaReserve;
    return part;
}

DiskMapLine DiskLineFromPages(const CONTROLLER_PORT_INFO& info, uint8_t port, uint32_t pagesInUse,
                              const uint8_t spareSlots[2], uint8_t markedPages)
{
    DiskMapLine line;
    if (port >= kPortCount)
        return line;
    const DISK_PORT& disk = info.disk[port];
    line.port = port;
    line.model = FieldText(disk.szModel, sizeof disk.szModel);
    line.bad = disk.nErrorBits != 0;
    line.total = disk.nCapacity;

    // Both begin as None with size 0, which lets the arithmetic below treat an absent area as
    // taking no room.
    DiskMapPart a;
    DiskMapPart c;
    int64_t startOfC = 0;
    bool reserveA = true;
    bool reserveC = true;
    // The recorded start of A is not asked for, because the layout places A at 0 whatever its page
    // says.
    if (pagesInUse & 1)
        a = PageAreaPart(info, port, 0, spareSlots ? spareSlots[0] : kNoSlot, nullptr, &reserveA);
    if (pagesInUse & 2)
        c = PageAreaPart(info, port, 1, spareSlots ? spareSlots[1] : kNoSlot, &startOfC, &reserveC);
    const bool hasA = a.kind != DiskMapPart::None;
    const bool hasC = c.kind != DiskMapPart::None;
    // Also reached when a page is in use but names no valid table entry: the disk is then drawn as
    // free.
    if (!hasA && !hasC) {
        line.wholeFree = true;
        return line;
    }
    a.marked = hasA && (markedPages & 1);
    c.marked = hasC && (markedPages & 2);

    // With a total of 1000, A of 300 and C of 400 starting at 500, B is 500 - 300 = 200 and D is
    // 1000 - 300 - 200 - 400 = 100. Without A, B is the 500 before C. Without C, B takes all 700
    // after A and D stays None.
    const int64_t b = hasC ? startOfC - a.size : line.total - a.size;
    line.parts[0] = a;
    line.parts[1] = FreePart(b, line.bad);
    line.parts[2] = c;
    if (hasC)
        line.parts[3] = FreePart(line.total - a.size - b - c.size, line.bad);
    // An absent area has no say; a present one whose flag is not 1 makes the whole line hold units
    // back.
    line.reserve = (!hasA || reserveA) && (!hasC || reserveC);
    return line;
}

DiskMapLine CurrentDiskLine(const CONTROLLER_PORT_INFO& info, uint8_t port, uint8_t markedPages)
{
    if (port >= kPortCount)
        return DiskMapLine();
    if (info.disk[port].nState == DISK_RAID_PAGES) {
        uint32_t pages = 0;
        // Preset to no RAID, so a slot that the call leaves alone is not mistaken for slot 0.
        uint8_t spareSlots[2] = {kNoSlot, kNoSlot};
        const uint32_t capacity = g_api.GetDiskCapacityInfoEx(info, port, &pages, spareSlots);
        DiskMapLine line = DiskLineFromPages(info, port, pages, spareSlots, markedPages);
        // A disk drawn as one free area keeps -1 here, and PaintDiskLine then shows its total
        // instead of the API's figure.
        if (!line.wholeFree)
            line.diskCapacity = capacity;
        return line;
    }
    // No pages in use means one free area, so there is nothing a deletion mark could apply to and
    // markedPages is not passed on.
    return DiskLineFromPages(info, port, 0, nullptr, 0);
}

// --- drawing ----------------------------------------------------------------

void HideDiskMap(DiskChart* const charts[kDiskMapCharts])
{
    for (int i = 0; i < kDiskMapCharts; ++i) {
        // Missing charts are tolerated, so this can run on a map that is only partly created.
        if (charts[i])
            charts[i]->hide();
    }
}

void PaintDiskLine(DiskChart* const charts[kDiskMapCharts], const DiskMapGeometry& g, int line, DiskMapLine disk)
{
    // Checked before the port serves as an index into the chart array.
    if (disk.port >= kPortCount)
        return;
    // Charts belong to ports, not to screen lines: port 2 uses charts 10 to 14 wherever its line
    // stands.
    DiskChart* const* row = charts + disk.port * kDiskMapColumns;
    for (int column = 0; column < kDiskMapColumns; ++column) {
        // With one of the five charts missing, the line is left entirely as it was.
        if (!row[column])
            return;
    }
    const int y = g.top + line * g.lineStep;
    // Column 0 is the disk chart, which is painted in every case below.
    bool drawn[kDiskMapColumns] = {true, false, false, false, false};

    int64_t shownCapacity = disk.diskCapacity;
    if (disk.wholeFree) {
        PaintArea(row[1], FreePart(disk.total, disk.bad), ToUnits(disk.total), g.areaLeft, y, g.stripWidth);
        drawn[1] = true;
        if (shownCapacity < 0)
            shownCapacity = disk.total;
    } else {
        int64_t sizes[4];
        for (int s = 0; s < 4; ++s)
            sizes[s] = disk.parts[s].kind == DiskMapPart::None ? 0 : disk.parts[s].size;
        int32_t layout[9];
        bool fits = ComputeWidths(disk, sizes, layout, g);
        // One unit between the two RAID areas fits no case: it counts as no
        // gap at all.
        if (!fits && sizes[0] >= 1 && sizes[1] == 1 && sizes[2] >= 1) {
            sizes[1] = 0;
            fits = ComputeWidths(disk, sizes, layout, g);
        }
        // Summed after the last try, so it matches the labels of the areas, and in 64 bits, as
        // four 32-bit sizes can exceed the range of one.
        if (shownCapacity < 0)
            shownCapacity = int64_t(layout[1]) + layout[2] + layout[3] + layout[4];
        if (fits) {
            int x = g.areaLeft;
            for (int s = 0; s < 4; ++s) {
                const DiskMapPart& part = disk.parts[s];
                const int32_t size = layout[1 + s];
                const int32_t width = layout[5 + s];
                // A free part of size 0 is skipped even if it was given a width, whereas a RAID or
                // new-volume part needs only the width.
                if (part.kind == DiskMapPart::None || width <= 0 || (part.kind == DiskMapPart::Free && size == 0))
                    continue;
                // A comes first in the loop, so drawn[1] already tells whether it took column 1.
                // If it did, B uses column 4; if A was absent or had no width, B uses column 1.
                const int column = s == 1 && !drawn[1] ? 1 : kPartColumn[s];
                PaintArea(row[column], part, ToUnits(size), x, y, width);
                drawn[column] = true;
                // Moves on only past drawn parts, so a skipped one leaves no hole in the strip.
                x += width;
            }
        }
    }
    // Comes after the areas because the capacity to show may only be known from their computed
    // sizes.
    PaintDisk(row[0], disk, ToUnits(shownCapacity), g.diskLeft, y);
    // A chart left unused may still show an area from an earlier drawing of this disk.
    for (int column = 1; column < kDiskMapColumns; ++column) {
        if (!drawn[column])
            row[column]->hide();
    }
}
