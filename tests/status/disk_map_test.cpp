// The disk map: the controller, RAID and disk views over records the test
// writes, read back through the charts' accessors, one table per view; the
// frame's entry checks; and records a working controller never gives.

#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/status/disk_map_describe.h"
#include "tests/status/status_fixture.h"

namespace {

using DiskMapTest = StatusPageTest;

// --- record builders ---------------------------------------------------------

// A present RAID whose layout flag byte is 1 unless told otherwise.
void Raid(KVC61X_CONTROLLER_INFO& c, int slot, const char* name, const char* id, uint8_t label,
          uint8_t level = LEVEL_RAID0, uint8_t flag = 1)
{
    // The status is fixed at RAID_NORMAL, so differences in the drawings come from areas, flags
    // and disk errors. SetRaid is given no layout flag, so it is written afterwards. With flag 0
    // the views count one unit less: a disk of 29808 units reads 931.47 GB instead of 931.50 GB.
    SetRaid(c, slot, name, id, label, RAID_NORMAL, level);
    c.portInfo.raid[slot].nRaidFlag = flag;
}

// A disk holding RAID pages.
void PagedDisk(KVC61X_CONTROLLER_INFO& c, int port, const char* model, uint32_t capacity, uint16_t errors = 0)
{
    // A nonzero errors value is what makes a disk bad in these cases: its tile then takes
    // AbnormalDisk.png and its tooltip says (Bad).
    SetDisk(c, port, model, DISK_RAID_PAGES, capacity, 0, errors);
}

// Member entry of the RAID and the disk's page naming it back.
void Member(KVC61X_CONTROLLER_INFO& c, int slot, int entry, int port, int page, uint32_t start, uint32_t size)
{
    // Raid() has to be called for the slot first, since the name and id for the disk's page are
    // read from the RAID's entry.
    const RAID_PORT& r = c.portInfo.raid[slot];
    // The link is written in both directions: the page names slot and entry, and the entry names
    // port and page. The views check one against the other, so a case that later changes one side
    // gets no area for that membership.
    SetPage(c, port, page, PAGE_MEMBER, uint8_t(slot), uint8_t(entry), r.szName, r.szId);
    SetMember(c, slot, entry, uint8_t(port), uint8_t(page), size);
    // SetMember takes a size but no start, so the start is written directly.
    c.portInfo.raid[slot].member[entry].nStart = start;
}

// A spare page recording the RAID name and id it serves.
void Spare(KVC61X_CONTROLLER_INFO& c, int port, int page, const char* name, const char* id, uint32_t start,
           uint32_t size, uint8_t flag = 1)
{
    // Slot and entry stay 0 because a spare is matched by name and id. The spare for "Home" in
    // slot 3 passes 0 here too and is still expected in the colour of slot 3.
    SetPage(c, port, page, PAGE_SPARE, 0, 0, name, id);
    // A member's area is kept in the RAID's entry, but a spare has start, size and layout flag on
    // its own disk. Sizes are in units, 32 to the GB, so 200 units read 6.25 GB.
    c.portInfo.disk[port].pageArea[page].nStart = start;
    c.portInfo.disk[port].pageArea[page].nSize = size;
    c.portInfo.disk[port].nPageFlag[page] = flag;
}

// One row of a view's table. The record is a function, so each case builds its own copy from an
// empty controller and nothing carries over. The expected lines are those of DescribeMap in the
// controller and RAID views and of DescribePie in the disk view.
struct MapCase {
    const char* name;
    std::function<KVC61X_CONTROLLER_INFO()> record;
    QByteArray selection;
    QStringList expected;
};

const QByteArray kController = SelectionRecord(ITEM_CONTROLLER, 0, kNone, kNone, kNone, kNone);
const QByteArray kRaid0 = SelectionRecord(ITEM_RAID, 0, 0, kNone, kNone, kNone);

// The RAID slot, member entry and page are all 0, so this fits a membership in slot 0, entry 0,
// page 0. Cases elsewhere in the records spell out their own selection.
QByteArray DiskOf(uint8_t type, uint8_t port)
{
    return SelectionRecord(type, 0, 0, 0, 0, port);
}

// These constants cover the part of a line between the position and the quoted text: brush, pen as
// colour/width/style, and for a tile the icon.
const char* const kTile = "tile pen=white/2/solid NormalDisk.png";
const char* const kBadTile = "tile pen=white/2/solid AbnormalDisk.png";
const char* const kFree = "unreleased pen=darkslateblue/2/solid";
// The outline that sets the selected RAID's own areas apart from the other segments in the RAID
// view.
const char* const kOwn = "pen=darkred/3/dashdot";
const char* const kOther = "pen=darkslateblue/2/solid";

QString L(const char* position, const char* paint, const char* text, const char* tip)
{
    // Must give the same layout as DescribeMap, including the single space before the text. One
    // arg() call fills in all four strings, so a percent sign in one of them is not taken for a
    // placeholder.
    return QStringLiteral("%1 %2 \"%3\" tip=\"%4\"")
        .arg(QString::fromLatin1(position), QString::fromLatin1(paint), QString::fromUtf8(text),
             QString::fromUtf8(tip));
}

// --- controller view ---------------------------------------------------------

TEST_F(DiskMapTest, ControllerView)
{
    // A position reads [port,chart] x1-x2,y1-y2. A line has a tile of 100 pixels from 180 and a
    // bar of 294 pixels from 285 to 578, and the next line is 45 pixels lower. Charts 1 and 2
    // stand for pages 0 and 1, chart 4 for the free space after page 0 and chart 3 for that after
    // page 1; chart 1 also shows free space when page 0 has no area.
    const std::vector<MapCase> cases = {
        {"disks on ports 0 and 3 take the first two lines",
         [] {
             // The first index stays the port while the line is the next one free, so port 3 is
             // drawn at y 189 directly below port 0. 10000 units / 32 give 312.50 GB and 64 units
             // give 2.00 GB.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             SetDisk(c, 0, "Alpha", DISK_SINGLE, 10000);
             SetDisk(c, 3, "Delta", DISK_SINGLE, 64);
             return c;
         },
         kController,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|312.50 GB", "Disk1|Alpha|312.50 GB"),
          L("[0,1] 285-578,144-183", kFree, "Unreleased|312.50 GB", "Unreleased|312.50 GB"),
          L("[3,0] 180-279,189-228", kTile, "Disk4|2.00 GB", "Disk4|Delta|2.00 GB"),
          L("[3,1] 285-578,189-228", kFree, "Unreleased|2.00 GB", "Unreleased|2.00 GB")}},
        {"a bad disk without free space",
         [] {
             // The disk state says there is no free space, yet the bar is still drawn as
             // unreleased over the full 32 units, 1.00 GB. A bad disk marks the tile only in its
             // tooltip, but a segment in both text and tooltip.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             SetDisk(c, 0, "Alpha", DISK_NO_FREE_SPACE, 32, 0, 0x10);
             return c;
         },
         kController,
         {L("[0,0] 180-279,144-183", kBadTile, "Disk1|1.00 GB", "Disk1 (Bad)|Alpha|1.00 GB"),
          L("[0,1] 285-578,144-183", kFree, "Unreleased(B)|1.00 GB", "Unreleased|1.00 GB|Bad")}},
        {"a page 1 member covering the disk keeps an empty free segment in front",
         [] {
             // Page 0 is unused and the member on page 1 starts at unit 0, so the free space
             // before it is 0 units long. Chart 1 is still shown with no width and sorts before
             // chart 2, which starts at the same pixel.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 1, "Logs", "R02", 2);
             PagedDisk(c, 0, "Alpha", 1000);
             Member(c, 1, 0, 0, 1, 0, 1000);
             return c;
         },
         kController,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|31.25 GB", "Disk1|Alpha|31.25 GB"),
          L("[0,1] 285-284,144-183", kFree, "Unreleased|0.00 GB", "Unreleased|0.00 GB"),
          L("[0,2] 285-578,144-183", "area(lightpink) pen=darkslateblue/2/solid", "M0(P2)|31.25 GB",
            "Logs(P2)|(M0) 31.25 GB")}},
        {"two member areas with one unit behind them, which is dropped",
         [] {
             // The areas cover 0 to 400 and 496 to 999, with a gap of 96 units, 3.00 GB, and one
             // unit at the end. By its share the gap would get 28 pixels, but 52 are expected. The
             // widths 113 and 129 fit a floor of 52 for each of the three segments, with the
             // remaining 138 pixels split 400 to 503 into 61 and 77.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 0, "Data", "R01", 1);
             Raid(c, 1, "Logs", "R02", 2);
             PagedDisk(c, 0, "Alpha", 1000);
             Member(c, 0, 0, 0, 0, 0, 400);
             Member(c, 1, 0, 0, 1, 496, 503);
             return c;
         },
         kController,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|31.25 GB", "Disk1|Alpha|31.25 GB"),
          L("[0,1] 285-397,144-183", "area(grey) pen=darkslateblue/2/solid", "M0(P1)|12.50 GB",
            "Data(P1)|(M0) 12.50 GB"),
          L("[0,4] 398-449,144-183", kFree, "Unreleased|3.00 GB", "Unreleased|3.00 GB"),
          L("[0,2] 450-578,144-183", "area(lightpink) pen=darkslateblue/2/solid", "M0(P2)|15.72 GB",
            "Logs(P2)|(M0) 15.72 GB")}},
        {"two areas one unit apart have no layout",
         [] {
             // 401 + 599 reaches the end of the disk, so the only free space is the single unit
             // between the areas, 1/32 or 0.03 GB. All three segments get no width and share one
             // position, so they are listed in chart order 1, 2, 4, not in the order of their
             // areas.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 0, "Data", "R01", 1);
             Raid(c, 1, "Logs", "R02", 2);
             PagedDisk(c, 0, "Alpha", 1000);
             Member(c, 0, 0, 0, 0, 0, 400);
             Member(c, 1, 0, 0, 1, 401, 599);
             return c;
         },
         kController,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|31.25 GB", "Disk1|Alpha|31.25 GB"),
          L("[0,1] 285-284,144-183", "area(grey) pen=darkslateblue/2/solid", "M0(P1)|12.50 GB",
            "Data(P1)|(M0) 12.50 GB"),
          L("[0,2] 285-284,144-183", "area(lightpink) pen=darkslateblue/2/solid", "M0(P2)|18.72 GB",
            "Logs(P2)|(M0) 18.72 GB"),
          L("[0,4] 285-284,144-183", kFree, "Unreleased|0.03 GB", "Unreleased|0.03 GB")}},
        {"an orphan spare in slategray, a spare of a present RAID in its colour",
         [] {
             // The segments are 200, 96, 608 and 96 units long. After 52 pixels for each, 86 are
             // left, which the expected widths split as 19, 0, 58 and 9. The two free segments
             // therefore differ, 52 and 61 pixels, although both are 3.00 GB. No RAID called
             // "Gone" exists, so that spare has neither a label like P4 nor a RAID colour.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 3, "Home", "R04", 4);
             PagedDisk(c, 0, "Alpha", 1000);
             Spare(c, 0, 0, "Gone", "G01", 0, 200);
             Spare(c, 0, 1, "Home", "R04", 296, 608);
             return c;
         },
         kController,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|31.25 GB", "Disk1|Alpha|31.25 GB"),
          L("[0,1] 285-355,144-183", "area(slategray) pen=darkslateblue/2/solid", "Spare|6.25 GB",
            "Gone|(Spare) 6.25 GB"),
          L("[0,4] 356-407,144-183", kFree, "Unreleased|3.00 GB", "Unreleased|3.00 GB"),
          L("[0,2] 408-517,144-183", "area(lightskyblue) pen=darkslateblue/2/solid", "Spare(P4)|19.00 GB",
            "Home(P4)|(Spare) 19.00 GB"),
          L("[0,3] 518-578,144-183", kFree, "Unreleased|3.00 GB", "Unreleased|3.00 GB")}},
        {"an unflagged area holds the last unit back, a bad disk marks every segment",
         [] {
             // With flag 0 the tile shows 29807 units, 931.47 GB, and the free end 28807 units,
             // 900.22 GB. The member itself keeps its full 1000 units, 31.25 GB. The line is the
             // first on screen although the disk is on port 2.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 0, "Data", "R01", 1, LEVEL_RAID0, 0);
             PagedDisk(c, 2, "Gamma", 29808, 0x01);
             Member(c, 0, 1, 2, 0, 0, 1000);
             return c;
         },
         kController,
         {L("[2,0] 180-279,144-183", kBadTile, "Disk3|931.47 GB", "Disk3 (Bad)|Gamma|931.47 GB"),
          L("[2,1] 285-336,144-183", "area(grey) pen=darkslateblue/2/solid", "M1(P1)(B)|31.25 GB",
            "Data(P1)|(M1) 31.25 GB|Bad"),
          L("[2,4] 337-578,144-183", kFree, "Unreleased(B)|900.22 GB", "Unreleased|900.22 GB|Bad")}},
        {"a controller without disks shows nothing",
         [] { return EmptyController(); },
         kController,
         {}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The records have to be in place before the page is built. The view is then drawn by
        // handing the selection straight to updateDiskChart(), without going through the tree.
        install({c.record()});
        RaidDiskPage& p = build();
        p.updateDiskChart(c.selection);
        EXPECT_EQ(DescribeMap(p), c.expected);
        // The map and the pie exclude each other: a view that draws lines must leave the pie and
        // its legend hidden.
        EXPECT_EQ(DescribePie(p), QStringList());
    }
}

// --- RAID view -----------------------------------------------------------------

TEST_F(DiskMapTest, RaidView)
{
    // This view draws only disks that belong to the selected RAID, members first and spares after
    // them. On those disks other areas are shown too, but only the RAID's own are outlined in dark
    // red.
    const std::vector<MapCase> cases = {
        {"members in entry order, not port order; an absent entry takes no line",
         [] {
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 0, "Data", "R01", 1);
             // Entry m sits on port ports[m], so entry order 0, 2, 3 means ports 3, 0, 2 from top
             // to bottom.
             const int ports[4] = {3, 1, 0, 2};
             for (int m = 0; m < 4; ++m) {
                 PagedDisk(c, ports[m], "Alpha", 1000);
                 // 999 of 1000 units leave one unit at the end. It is too small to be shown, so
                 // the area takes all 294 pixels; the size reads 999/32, or 31.22 GB.
                 Member(c, 0, m, ports[m], 0, 0, 999);
             }
             // Entry 1 is made absent although its disk on port 1 still names it. The list goes by
             // the RAID's entries, so the disk gets no line and no gap is left for it.
             c.portInfo.raid[0].member[1].nByte0 = 0;
             return c;
         },
         kRaid0,
         {L("[3,0] 180-279,144-183", kTile, "Disk4|31.25 GB", "Disk4|Alpha|31.25 GB"),
          L("[3,1] 285-578,144-183", "area(grey) pen=darkred/3/dashdot", "M0(P1)|31.22 GB", "Data(P1)|(M0) 31.22 GB"),
          L("[0,0] 180-279,189-228", kTile, "Disk1|31.25 GB", "Disk1|Alpha|31.25 GB"),
          L("[0,1] 285-578,189-228", "area(grey) pen=darkred/3/dashdot", "M2(P1)|31.22 GB", "Data(P1)|(M2) 31.22 GB"),
          L("[2,0] 180-279,234-273", kTile, "Disk3|31.25 GB", "Disk3|Alpha|31.25 GB"),
          L("[2,1] 285-578,234-273", "area(grey) pen=darkred/3/dashdot", "M3(P1)|31.22 GB",
            "Data(P1)|(M3) 31.22 GB")}},
        {"1000 of 29808 units: 52 and 242 pixels",
         [] {
             // The share of 1000 units in the bar would be 294 * 1000 / 29808, not quite 10
             // pixels. The area is raised to 52 and the free end gets the other 242.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 0, "Data", "R01", 1);
             PagedDisk(c, 0, "Alpha", 29808);
             Member(c, 0, 0, 0, 0, 0, 1000);
             return c;
         },
         kRaid0,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|931.50 GB", "Disk1|Alpha|931.50 GB"),
          L("[0,1] 285-336,144-183", "area(grey) pen=darkred/3/dashdot", "M0(P1)|31.25 GB", "Data(P1)|(M0) 31.25 GB"),
          L("[0,4] 337-578,144-183", kFree, "Unreleased|900.25 GB", "Unreleased|900.25 GB")}},
        {"an unflagged RAID: the tile and the free end one unit smaller",
         [] {
             // The same disk as in the case before except for flag 0. The unit held back comes off
             // the tile and the free end, 931.47 and 900.22 GB, while the area and the pixel
             // widths do not change.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 0, "Data", "R01", 1, LEVEL_RAID0, 0);
             PagedDisk(c, 0, "Alpha", 29808);
             Member(c, 0, 0, 0, 0, 0, 1000);
             return c;
         },
         kRaid0,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|931.47 GB", "Disk1|Alpha|931.47 GB"),
          L("[0,1] 285-336,144-183", "area(grey) pen=darkred/3/dashdot", "M0(P1)|31.25 GB", "Data(P1)|(M0) 31.25 GB"),
          L("[0,4] 337-578,144-183", kFree, "Unreleased|900.22 GB", "Unreleased|900.22 GB")}},
        {"a page 1 membership behind an orphan spare on a bad disk",
         [] {
             // The spare on page 0 belongs to no present RAID and keeps the ordinary outline; only
             // the area on page 1 belongs to the selected RAID. The sizes 400, 96 and 503 give the
             // same 113, 52 and 129 pixels as in the controller view.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 2, "Data", "R03", 3);
             PagedDisk(c, 1, "Beta", 1000, 0x02);
             Spare(c, 1, 0, "Gone", "G01", 0, 400);
             Member(c, 2, 0, 1, 1, 496, 503);
             return c;
         },
         SelectionRecord(ITEM_RAID, 0, 2, kNone, kNone, kNone),
         {L("[1,0] 180-279,144-183", kBadTile, "Disk2|31.25 GB", "Disk2 (Bad)|Beta|31.25 GB"),
          L("[1,1] 285-397,144-183", "area(slategray) pen=darkslateblue/2/solid", "Spare(B)|12.50 GB",
            "Gone|(Spare) 12.50 GB|Bad"),
          L("[1,4] 398-449,144-183", kFree, "Unreleased(B)|3.00 GB", "Unreleased|3.00 GB|Bad"),
          L("[1,2] 450-578,144-183", "area(mediumslateblue) pen=darkred/3/dashdot", "M0(P3)(B)|15.72 GB",
            "Data(P3)|(M0) 15.72 GB|Bad")}},
        {"a membership on page 1 from unit 0 fills the bar; no free space in front",
         [] {
             // Unlike in the controller view, where a page 1 area from unit 0 keeps an empty chart
             // 1 before it, no chart 1 is expected here at all.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 0, "Data", "R01", 1);
             PagedDisk(c, 0, "Alpha", 1000);
             Member(c, 0, 0, 0, 1, 0, 999);
             return c;
         },
         kRaid0,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|31.25 GB", "Disk1|Alpha|31.25 GB"),
          L("[0,2] 285-578,144-183", "area(grey) pen=darkred/3/dashdot", "M0(P1)|31.22 GB",
            "Data(P1)|(M0) 31.22 GB")}},
        {"a membership the disk does not confirm keeps its tile alone",
         [] {
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 0, "Data", "R01", 1);
             PagedDisk(c, 0, "Alpha", 1000);
             Member(c, 0, 0, 0, 0, 0, 999);
             // The RAID's entry 0 still points to this page, but the page now claims to be entry
             // 1. The disk is listed because the RAID names it, but its area is not drawn because
             // the two sides disagree.
             c.portInfo.disk[0].page[0].nMemberIndex = 1;
             return c;
         },
         kRaid0,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|31.25 GB", "Disk1|Alpha|31.25 GB")}},
        {"a dedicated spare on port 4 after two members takes line 2",
         [] {
             // Port 4 follows on the third line, at y 234, directly after the two members. A spare
             // has no member entry, so it is found by searching the disks' pages.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 0, "Data", "R01", 1);
             for (int m = 0; m < 2; ++m) {
                 PagedDisk(c, m, "Alpha", 1000);
                 Member(c, 0, m, m, 0, 0, 999);
             }
             PagedDisk(c, 4, "Echo", 1000);
             Spare(c, 4, 0, "Data", "R01", 0, 999);
             // The same name, but the id differs behind its terminator.
             PagedDisk(c, 3, "Delta", 1000);
             Spare(c, 3, 0, "Data", "R01", 0, 999);
             // Name and id read the same as text up to their terminator. Port 3 is expected to
             // have no line, so the comparison must cover the whole id field and not stop at the
             // zero byte.
             c.portInfo.disk[3].pageRaid[0].szRaidId[15] = 'x';
             return c;
         },
         kRaid0,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|31.25 GB", "Disk1|Alpha|31.25 GB"),
          L("[0,1] 285-578,144-183", "area(grey) pen=darkred/3/dashdot", "M0(P1)|31.22 GB", "Data(P1)|(M0) 31.22 GB"),
          L("[1,0] 180-279,189-228", kTile, "Disk2|31.25 GB", "Disk2|Alpha|31.25 GB"),
          L("[1,1] 285-578,189-228", "area(grey) pen=darkred/3/dashdot", "M1(P1)|31.22 GB", "Data(P1)|(M1) 31.22 GB"),
          L("[4,0] 180-279,234-273", kTile, "Disk5|31.25 GB", "Disk5|Echo|31.25 GB"),
          L("[4,1] 285-578,234-273", "area(grey) pen=darkred/3/dashdot", "Spare(P1)|31.22 GB",
            "Data(P1)|(Spare) 31.22 GB")}},
        {"a spare on page 1 behind another RAID's member, without members of its own",
         [] {
             // The RAID in slot 0 has no member entries, so the spare alone brings in the disk.
             // The bar also shows the other RAID's member on page 0 in its own colour with the
             // ordinary outline.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 0, "Data", "R01", 1);
             Raid(c, 1, "Logs", "R02", 2);
             PagedDisk(c, 2, "Gamma", 1000);
             Member(c, 1, 0, 2, 0, 0, 400);
             Spare(c, 2, 1, "Data", "R01", 496, 503);
             return c;
         },
         kRaid0,
         {L("[2,0] 180-279,144-183", kTile, "Disk3|31.25 GB", "Disk3|Gamma|31.25 GB"),
          L("[2,1] 285-397,144-183", "area(lightpink) pen=darkslateblue/2/solid", "M0(P2)|12.50 GB",
            "Logs(P2)|(M0) 12.50 GB"),
          L("[2,4] 398-449,144-183", kFree, "Unreleased|3.00 GB", "Unreleased|3.00 GB"),
          L("[2,2] 450-578,144-183", "area(grey) pen=darkred/3/dashdot", "Spare(P1)|15.72 GB",
            "Data(P1)|(Spare) 15.72 GB")}},
    };
    for (const MapCase& c : cases) {
        // Names the table row in a failure message, since all rows share the assertions below.
        SCOPED_TRACE(c.name);
        install({c.record()});
        RaidDiskPage& p = build();
        p.updateDiskChart(c.selection);
        EXPECT_EQ(DescribeMap(p), c.expected);
        EXPECT_EQ(DescribePie(p), QStringList());
    }
}

// --- disk view -------------------------------------------------------------------

TEST_F(DiskMapTest, DiskView)
{
    // Two RAIDs on the disk of port 0 (pages 0 and 1), sizes in units.
    auto twoRaids = [](uint32_t capacity, uint32_t first, uint32_t second, uint16_t errors = 0) {
        // The returned function runs after twoRaids has returned, so it must capture the sizes by
        // value.
        return [=] {
            KVC61X_CONTROLLER_INFO c = EmptyController();
            Raid(c, 0, "Data", "R01", 1, LEVEL_RAID5);
            Raid(c, 1, "Logs", "R02", 2, LEVEL_RAID0);
            PagedDisk(c, 0, "Alpha", capacity, errors);
            // The first area starts at 0 and the second follows directly behind it, so all free
            // space lies at the end. A second size of 0 leaves the other RAID present but without
            // a member.
            Member(c, 0, 0, 0, 0, 0, first);
            if (second)
                Member(c, 1, 0, 0, 1, first, second);
            return c;
        };
    };
    const QByteArray member = DiskOf(ITEM_MEMBER_DISK, 0);
    // Only the row number, the two heights, the brush and the text vary. Box and label are fixed
    // at x 390 and 408.
    const QString legend = QStringLiteral("legend %1 390,%2 15x15 %3 \"%4\" 408,%5 170x20");
    // Rows are 20 pixels apart and the label starts 2 pixels above its box: row 1 has the box at y
    // 180 and the label at y 178. Placeholders are filled from the lowest number up, so the
    // arguments must stay in this order.
    auto row = [&](int i, const char* brush, const char* text) {
        return legend.arg(i)
            .arg(160 + 20 * i)
            .arg(QString::fromLatin1(brush), QString::fromUtf8(text))
            .arg(158 + 20 * i);
    };
    // A section spans its share of 360 degrees, cut to whole degrees, and the last takes what
    // remains. 300 of 1000 units give 108 and 500 give 180, leaving 72. 333 units give 119.88, cut
    // to 119, twice, so the rest gets 122 instead of 120. On the 18504-unit disk, 14904 and 3200
    // units give 289 and 62, and the 400 free units get 9 degrees although their share is below 8.
    const std::vector<MapCase> cases = {
        {"300 and 500 of 1000 units", twoRaids(1000, 300, 500), member,
         {"pie 190,155 190x190 slices 0+108 pie(grey), 108+180 pie(lightpink), 288+72 unreleased",
          row(0, "pie(grey)", "RAID 5 - 9.38 GB"), row(1, "pie(lightpink)", "RAID 0 - 15.63 GB"),
          row(2, "unreleased", "Disk(Unreleased) - 6.25 GB")}},
        {"333 and 333: the last section takes what the truncation leaves", twoRaids(1000, 333, 333), member,
         {"pie 190,155 190x190 slices 0+119 pie(grey), 119+119 pie(lightpink), 238+122 unreleased",
          row(0, "pie(grey)", "RAID 5 - 10.41 GB"), row(1, "pie(lightpink)", "RAID 0 - 10.41 GB"),
          row(2, "unreleased", "Disk(Unreleased) - 10.44 GB")}},
        {"a bad disk of three sections keeps the mark off the free rest", twoRaids(18504, 14904, 3200, 1), member,
         {"pie 190,155 190x190 slices 0+289 pie(grey), 289+62 pie(lightpink), 351+9 unreleased",
          row(0, "pie(grey)", "RAID 5(B) - 465.75 GB"), row(1, "pie(lightpink)", "RAID 0(B) - 100.00 GB"),
          row(2, "unreleased", "Disk(Unreleased) - 12.50 GB")}},
        {"a bad disk of two sections marks both", twoRaids(15304, 14904, 0, 1), member,
         {"pie 190,155 190x190 slices 0+350 pie(grey), 350+10 unreleased",
          row(0, "pie(grey)", "RAID 5(B) - 465.75 GB"), row(1, "unreleased", "Disk(Unreleased)(B) - 12.50 GB")}},
        {"two memberships that fill the disk", twoRaids(1000, 400, 600), member,
         {"pie 190,155 190x190 slices 0+144 pie(grey), 144+216 pie(lightpink)",
          row(0, "pie(grey)", "RAID 5 - 12.50 GB"), row(1, "pie(lightpink)", "RAID 0 - 18.75 GB")}},
        {"one membership covering the disk is a whole circle", twoRaids(1000, 1000, 0), member,
         {"pie 190,155 190x190 ellipse pie(grey)", row(0, "pie(grey)", "RAID 5 - 31.25 GB")}},
        {"only page 1 in use, a level 1 RAID of four members: RAID 10",
         [] {
             // The level code is that of RAID 1; it is the four members that turn the name into
             // RAID 10. The disk's first page is unused, so the area on page 1 becomes the first
             // section: 600 of 1000 units, 216 degrees.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 4, "Mirror", "R05", 5, LEVEL_RAID1);
             PagedDisk(c, 2, "Gamma", 1000);
             Member(c, 4, 0, 2, 1, 0, 600);
             for (int m = 1; m < 4; ++m)
                 SetMember(c, 4, m, uint8_t(m == 2 ? 0 : m), 0, 600);
             return c;
         },
         SelectionRecord(ITEM_MEMBER_DISK, 0, 4, 0, 1, 2),
         {"pie 190,155 190x190 slices 0+216 pie(orchid), 216+144 unreleased",
          row(0, "pie(orchid)", "RAID 10 - 18.75 GB"), row(1, "unreleased", "Disk(Unreleased) - 12.50 GB")}},
        {"a dedicated spare of the RAID in slot 2",
         [] {
             // The spare covers the whole disk, so one full circle is drawn and no free section
             // follows. Its colour is that of slot 2, the RAID it serves, and the legend says
             // Spare instead of a RAID level.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 2, "Home", "R03", 3);
             PagedDisk(c, 3, "Delta", 1000);
             Spare(c, 3, 0, "Home", "R03", 0, 1000);
             return c;
         },
         SelectionRecord(ITEM_DEDICATED_SPARE, 0, 2, kNone, 0, 3),
         {"pie 190,155 190x190 ellipse pie(mediumslateblue)", row(0, "pie(mediumslateblue)", "Spare - 31.25 GB")}},
        {"a spare of a RAID that is gone, on an unflagged page: the rest one unit smaller",
         [] {
             // The page's flag is 0, so 1001 units count as 1000. The 300 units then give exactly
             // 108 degrees, where 1001 would give 107 after truncation. The rest is 700 units,
             // 21.88 GB.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             PagedDisk(c, 3, "Delta", 1001);
             Spare(c, 3, 0, "Gone", "G01", 0, 300, 0);
             return c;
         },
         SelectionRecord(ITEM_DEDICATED_SPARE, 0, 0, kNone, 0, 3),
         {"pie 190,155 190x190 slices 0+108 pie(slategray), 108+252 unreleased",
          row(0, "pie(slategray)", "Spare - 9.38 GB"), row(1, "unreleased", "Disk(Unreleased) - 21.88 GB")}},
        {"a level code outside the table has no name",
         [] {
             // With no name for level 9, the legend text starts with the space that normally
             // follows the name.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 0, "Data", "R01", 1, 9);
             PagedDisk(c, 0, "Alpha", 1000);
             Member(c, 0, 0, 0, 0, 0, 1000);
             return c;
         },
         member, {"pie 190,155 190x190 ellipse pie(grey)", row(0, "pie(grey)", " - 31.25 GB")}},
        {"a stand-alone disk is drawn whole, whatever its pages hold", twoRaids(29808, 300, 500),
         DiskOf(ITEM_FREE_DISK, 0),
         {"pie 190,155 190x190 ellipse unreleased", row(0, "unreleased", "Disk(Unreleased) - 931.50 GB")}},
        {"a bad disk of a RAID shown as single disks", twoRaids(29808, 300, 500, 4),
         DiskOf(ITEM_SINGLES_RAID_DISK, 0),
         {"pie 190,155 190x190 ellipse unreleased", row(0, "unreleased", "Disk(Unreleased)(B) - 931.50 GB")}},
        {"a membership the disk does not confirm shows nothing",
         [twoRaids] {
             // The second pair of parentheses runs the builder that twoRaids returns, so the
             // record can be altered before it is installed.
             KVC61X_CONTROLLER_INFO c = twoRaids(1000, 300, 0)();
             // The RAID's entry now names page 1 while the membership is on page 0 of the disk. In
             // the RAID view such a disk keeps its tile; here neither pie nor legend is shown.
             c.portInfo.raid[0].member[0].nPage = 1;
             return c;
         },
         member, {}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        install({c.record()});
        RaidDiskPage& p = build();
        p.updateDiskChart(c.selection);
        EXPECT_EQ(DescribePie(p), c.expected);
        // The reverse of the other two views: with a disk selected, every map chart must be
        // hidden.
        EXPECT_EQ(DescribeMap(p), QStringList());
    }
}

// --- frame -----------------------------------------------------------------------

TEST_F(DiskMapTest, TheFrameRefusesBadRecordsAndRedrawsFromScratch)
{
    // One disk belongs to a RAID and one stands alone, so a single page can be taken through the
    // RAID, controller and disk views in turn.
    KVC61X_CONTROLLER_INFO c = EmptyController();
    Raid(c, 0, "Data", "R01", 1);
    PagedDisk(c, 0, "Alpha", 29808);
    Member(c, 0, 0, 0, 0, 0, 1000);
    SetDisk(c, 4, "Echo", DISK_SINGLE, 64);
    install({c});
    RaidDiskPage& p = build();

    p.updateDiskChart(kRaid0);
    const QStringList raidView = DescribeMap(p);
    // A tile, the RAID's own area and the free end. The second must have the dark red outline, or
    // the later check that it is lost again would prove nothing.
    ASSERT_EQ(raidView.size(), 3);
    ASSERT_TRUE(raidView[1].contains(QLatin1String(kOwn)));
    // In turn: a byte too few, a byte too many, an unknown type, controller 4, RAID slot 5 and
    // port 5. The numbers are those just past the valid range.
    const QByteArray refused[] = {
        kRaid0.left(5),
        kRaid0 + QByteArray(1, '\0'),
        SelectionRecord(7, 0, 0, kNone, kNone, kNone),
        SelectionRecord(ITEM_CONTROLLER, 4, kNone, kNone, kNone, kNone),
        SelectionRecord(ITEM_RAID, 0, 5, kNone, kNone, kNone),
        SelectionRecord(ITEM_FREE_DISK, 0, kNone, kNone, kNone, 5),
    };
    // A refused record must leave the earlier drawing in place and not clear it, so each pass
    // compares with the same RAID view.
    for (const QByteArray& record : refused) {
        p.updateDiskChart(record);
        EXPECT_EQ(DescribeMap(p), raidView) << record.toHex().constData();
    }

    // The chart that was the RAID's own area is outlined as any other again.
    p.updateDiskChart(kController);
    const QStringList controllerView = DescribeMap(p);
    // Three charts for the RAID's disk and two, a tile and a free bar, for the single disk on port
    // 4.
    ASSERT_EQ(controllerView.size(), 5);
    EXPECT_TRUE(controllerView[1].startsWith(
        QLatin1String("[0,1] 285-336,144-183 area(grey) pen=darkslateblue/2/solid")))
        << controllerView[1].toStdString();

    // Changing to a disk has to hide the map, and the pie has one section, so two lines are
    // expected: the circle and its legend row.
    p.updateDiskChart(DiskOf(ITEM_FREE_DISK, 4));
    EXPECT_EQ(DescribeMap(p), QStringList());
    EXPECT_EQ(DescribePie(p).size(), 2);

    // ITEM_NONE is accepted, unlike the refused records above, and clears both drawings.
    p.updateDiskChart(SelectionRecord(ITEM_NONE, kNone, kNone, kNone, kNone, kNone));
    EXPECT_EQ(DescribeMap(p), QStringList());
    EXPECT_EQ(DescribePie(p), QStringList());
}

// --- records a working controller never gives ---------------------------------------

TEST_F(DiskMapTest, RecordsOutOfRangeDrawWithoutFault)
{
    // Holds the expected lines for map and pie together, because these cases mix the controller,
    // RAID and disk views in one table.
    struct FaultCase {
        const char* name;
        std::function<KVC61X_CONTROLLER_INFO()> record;
        QByteArray selection;
        QStringList map;
        QStringList pie;
    };
    const std::vector<FaultCase> cases = {
        {"a counted spare page on a disk of no capacity: no bar width, the pie hidden",
         [] {
             // No share of a capacity of 0 can be worked out, so the area gets no width, but its
             // chart is still shown with its recorded size of 500 units, 15.63 GB.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             PagedDisk(c, 0, "Alpha", 0);
             Spare(c, 0, 0, "Gone", "G01", 0, 500);
             return c;
         },
         kController,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|0.00 GB", "Disk1|Alpha|0.00 GB"),
          L("[0,1] 285-284,144-183", "area(slategray) pen=darkslateblue/2/solid", "Spare|15.63 GB",
            "Gone|(Spare) 15.63 GB")},
         {}},
        {"the same disk in the disk view", [] {
             // The pie needs the same share of the capacity. With 0 units, neither a section nor a
             // legend row is expected.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             PagedDisk(c, 0, "Alpha", 0);
             Spare(c, 0, 0, "Gone", "G01", 0, 500);
             return c;
         },
         DiskOf(ITEM_DEDICATED_SPARE, 0), {}, {}},
        {"spare areas larger than the disk: no free space is shown",
         [] {
             // The two areas add up to 1600 units on a disk of 1000. The first gets 800/1000 of
             // 294 pixels, which is 235, and the second only the 59 that are left. A free size of
             // 1000 - 1600 would be negative, so no free segment may appear.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             PagedDisk(c, 0, "Alpha", 1000);
             Spare(c, 0, 0, "Gone", "G01", 0, 800);
             Spare(c, 0, 1, "Gone", "G01", 800, 800);
             return c;
         },
         kController,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|31.25 GB", "Disk1|Alpha|31.25 GB"),
          L("[0,1] 285-519,144-183", "area(slategray) pen=darkslateblue/2/solid", "Spare|25.00 GB",
            "Gone|(Spare) 25.00 GB"),
          L("[0,2] 520-578,144-183", "area(slategray) pen=darkslateblue/2/solid", "Spare|25.00 GB",
            "Gone|(Spare) 25.00 GB")},
         {}},
        {"the same disk in the disk view: the sections share the circle", [] {
             // Measured against the capacity, each spare would take 288 degrees and the two would
             // overrun the circle. The expected 180 each are shares of their sum, 1600.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             PagedDisk(c, 0, "Alpha", 1000);
             Spare(c, 0, 0, "Gone", "G01", 0, 800);
             Spare(c, 0, 1, "Gone", "G01", 800, 800);
             return c;
         },
         DiskOf(ITEM_DEDICATED_SPARE, 0), {},
         {"pie 190,155 190x190 slices 0+180 pie(slategray), 180+180 pie(slategray)",
          "legend 0 390,160 15x15 pie(slategray) \"Spare - 25.00 GB\" 408,158 170x20",
          "legend 1 390,180 15x15 pie(slategray) \"Spare - 25.00 GB\" 408,178 170x20"}},
        {"a spare area of the largest size stays within the record's range",
         [] {
             // The tile shows the full 4294967295 units, 134217727.97 GB. The spare shows
             // 2147483647 units, 67108863.97 GB, so its size is cut to the largest signed 32-bit
             // value. It still fills the whole bar, and no free segment follows.
             KVC61X_CONTROLLER_INFO c = EmptyController();
             PagedDisk(c, 0, "Alpha", 0xFFFFFFFFu);
             Spare(c, 0, 0, "Gone", "G01", 0, 0xFFFFFFFFu);
             return c;
         },
         kController,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|134217727.97 GB", "Disk1|Alpha|134217727.97 GB"),
          L("[0,1] 285-578,144-183", "area(slategray) pen=darkslateblue/2/solid", "Spare|67108863.97 GB",
            "Gone|(Spare) 67108863.97 GB")},
         {}},
        {"a member count of 9: five entries at most, none confirmed",
         [] {
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 0, "Data", "R01", 1);
             for (int m = 0; m < 5; ++m) {
                 PagedDisk(c, m, "Alpha", 1000);
                 Member(c, 0, m, m, 0, 0, 999);
             }
             // Written after the entries are complete. The RAID has five entries, so reading must
             // stop there whatever the count says. With a count out of range no area is drawn,
             // although every page names its entry correctly, and the tiles stand alone.
             c.portInfo.raid[0].nMemberCount = 9;
             return c;
         },
         kRaid0,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|31.25 GB", "Disk1|Alpha|31.25 GB"),
          L("[1,0] 180-279,189-228", kTile, "Disk2|31.25 GB", "Disk2|Alpha|31.25 GB"),
          L("[2,0] 180-279,234-273", kTile, "Disk3|31.25 GB", "Disk3|Alpha|31.25 GB"),
          L("[3,0] 180-279,279-318", kTile, "Disk4|31.25 GB", "Disk4|Alpha|31.25 GB"),
          L("[4,0] 180-279,324-363", kTile, "Disk5|31.25 GB", "Disk5|Alpha|31.25 GB")},
         {}},
        {"a member entry naming port 7 takes no line",
         [] {
             KVC61X_CONTROLLER_INFO c = EmptyController();
             Raid(c, 0, "Data", "R01", 1);
             // SetMember is called directly because Member() would also write a page on port 7,
             // and ports run only from 0 to 4. The entry is skipped and entry 1 moves up to the
             // first line.
             SetMember(c, 0, 0, 7, 0, 999);
             PagedDisk(c, 1, "Beta", 1000);
             Member(c, 0, 1, 1, 0, 0, 999);
             return c;
         },
         kRaid0,
         {L("[1,0] 180-279,144-183", kTile, "Disk2|31.25 GB", "Disk2|Beta|31.25 GB"),
          L("[1,1] 285-578,144-183", "area(grey) pen=darkred/3/dashdot", "M1(P1)|31.22 GB",
            "Data(P1)|(M1) 31.22 GB")},
         {}},
        {"a page naming RAID slot 6 holds no area",
         [] {
             KVC61X_CONTROLLER_INFO c = EmptyController();
             PagedDisk(c, 0, "Alpha", 1000);
             // Slots run from 0 to 4, so slot 6 must not be looked up. SetPage is called directly
             // because Member() would itself read that RAID entry. The page counts as unused and
             // the whole disk is drawn as free.
             SetPage(c, 0, 0, PAGE_MEMBER, 6, 0);
             return c;
         },
         kController,
         {L("[0,0] 180-279,144-183", kTile, "Disk1|31.25 GB", "Disk1|Alpha|31.25 GB"),
          L("[0,1] 285-578,144-183", kFree, "Unreleased|31.25 GB", "Unreleased|31.25 GB")},
         {}},
        {"the same disk in the disk view", [] {
             KVC61X_CONTROLLER_INFO c = EmptyController();
             PagedDisk(c, 0, "Alpha", 1000);
             // The controller view falls back to free space for such a page, but a member
             // selection needs a confirmed membership, so nothing is drawn here.
             SetPage(c, 0, 0, PAGE_MEMBER, 6, 0);
             return c;
         },
         DiskOf(ITEM_MEMBER_DISK, 0), {}, {}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        install({c.record()});
        RaidDiskPage& p = build();
        p.updateDiskChart(c.selection);
        // Both drawings are compared in each case, so a chart left visible in the view that should
        // be empty is caught as well.
        EXPECT_EQ(DescribeMap(p), c.map);
        EXPECT_EQ(DescribePie(p), c.pie);
    }
}

}  // namespace
