// The information table and its heading over the three views.

#include <cstring>
#include <functional>
#include <mutex>

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTreeWidget>

#include "controller/kvraid_api.h"
#include "simulator/sim_enclosure.h"
#include "tests/status/status_fixture.h"

namespace {

// One row of the table-driven test below: a controller record, the selection to make and what the
// page must then show. In rows, the three cells of a table row are joined by " | ". A "#" suffix
// gives a text colour, with "#none" for text that has no colour set, and "{n}" gives the number
// stored under Qt::UserRole.
struct TableCase {
    const char* name;
    // A function rather than a finished record, so each record is made when the loop reaches its
    // case and the adjustments to it can stand beside the rows they explain.
    std::function<KVC61X_CONTROLLER_INFO()> record;
    // Whether the controller comes with a hardware monitor. In the controller view this decides
    // whether there is an "Advanced" cell, and so whether an empty list still gets rows.
    bool monitor;
    QByteArray selection;
    const char* heading;
    const char* toolTip;
    // Column widths in pixels. In each view they add up to 402: 180+120+102 for a controller,
    // 175+219+8 for a RAID, and either locale's set for a disk.
    int widths[3];
    QStringList rows;
};

// Slot 2 stays empty, so the RAID in slot 3 must follow slot 1 without a gap. The disks on ports 0
// and 1 belong to RAIDs and get no row of their own. Capacities count 32 units to the GB: 3200
// shows as 100.00 GB, 32 as 1.00 GB, and a single unit as 0.03 GB.
KVC61X_CONTROLLER_INFO ThreeRaidsThreeDisks()
{
    KVC61X_CONTROLLER_INFO c = EmptyController(305419896);
    SetRaid(c, 0, "Data", "R01", 1, RAID_NORMAL, LEVEL_RAID0, 3200);
    SetMemberDisk(c, 0, 0, 0, "Alpha");
    SetRaid(c, 1, "Logs", "R02", 2, RAID_NORMAL, LEVEL_RAID0, 32);
    SetMemberDisk(c, 1, 0, 1, "Beta");
    SetRaid(c, 3, "Home", "R04", 4, RAID_BROKEN, LEVEL_RAID0, 1);
    SetDisk(c, 2, "Solo A", DISK_SINGLE, 14904);
    SetDisk(c, 3, "Solo B", DISK_NO_FREE_SPACE, 64);
    SetDisk(c, 4, "Solo C", DISK_SINGLE, 96);
    return c;
}

// A RAID of the given level, status and members present (bit j: entry j).
KVC61X_CONTROLLER_INFO OneRaid(uint8_t level, uint8_t status, int members, unsigned present)
{
    KVC61X_CONTROLLER_INFO c = EmptyController();
    SetRaid(c, 0, "Data", "R01", 1, status, level, 14904);
    for (int j = 0; j < members; ++j) {
        // Entry j goes on port j, so a case that wants a member on an impossible port has to
        // change nPort afterwards.
        SetMemberDisk(c, 0, j, j, "Disk");
        // Written after SetMemberDisk so that the mask has the last word on which members are
        // present. With 0b0101 the entries get 1, 0, 1, 0, and the table lists "M0, M2".
        c.portInfo.raid[0].member[j].nByte0 = (present >> j) & 1;
    }
    return c;
}

// The disk on port 0, member 0 of a RAID: 7001 units, 6000 of them the
// member area, so 7000 shown (the last unit held back) and 1000 unreleased.
KVC61X_CONTROLLER_INFO WorkedMember(uint16_t errors)
{
    // At 32 units to the GB, the 7000 units shown give 218.75 GB and the 1000 unreleased give
    // 31.25 GB. The percentage is taken of the shown capacity and cut to a whole number: 1000 of
    // 7000 is 14.28, shown as 14%.
    KVC61X_CONTROLLER_INFO c = EmptyController();
    SetRaid(c, 0, "Data", "R01", 1, RAID_NORMAL, LEVEL_RAID0, 6000);
    SetMemberDisk(c, 0, 0, 0, "VEYRA VH2000-7K", 7001, errors);
    // The member area, not the RAID's capacity, is what the unreleased figure is measured against.
    // It is set after SetMemberDisk so that this value stands.
    c.portInfo.raid[0].member[0].nSize = 6000;
    // strcpy also writes the terminator, so szSerial needs at least 11 bytes for these 10
    // characters. Keep replacement strings within the record's fields.
    std::strcpy(c.portInfo.disk[0].szSerial, "VH7K0A1B2C");
    std::strcpy(c.portInfo.disk[0].szFirmware, "VH03");
    return c;
}

// The arguments are the item type, then the indexes of controller, RAID, member, page and port,
// with kNone where an index does not apply. A disk's heading counts ports from one, so port 0 is
// "Disk1".
const QByteArray kController = SelectionRecord(ITEM_CONTROLLER, 0, kNone, kNone, kNone, kNone);
const QByteArray kRaid0 = SelectionRecord(ITEM_RAID, 0, 0, kNone, kNone, kNone);
const QByteArray kMember0 = SelectionRecord(ITEM_MEMBER_DISK, 0, 0, 0, 0, 0);

// Worked out during static initialisation, before any test runs. kDiskWidths reads it and
// therefore has to stay below it: constants in one source file are initialised in the order they
// are defined.
const bool kJapanese = QLocale::system().name().startsWith(QLatin1String("ja"));
// The Japanese layout moves 15 pixels from the last column to the first, so 125+180+97 and
// 140+180+82 both come to 402.
const int kDiskWidths[3] = {kJapanese ? 140 : 125, 180, kJapanese ? 82 : 97};

// Checks what DescribeTable's strings leave out: row heights, flags, fonts, the icon and the
// tooltip. It treats the "Advanced" cell, blank cells and ordinary text cells as three separate
// kinds.
void ExpectWellFormedCells(const QTableWidget* table)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        EXPECT_EQ(table->rowHeight(r), 15) << "row " << r;
        for (int c = 0; c < 3; ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            // ASSERT_NE returns from this helper only. The calling loop carries on, though the
            // test is already marked as failed.
            ASSERT_NE(item, nullptr);
            const QVariant marker = item->data(Qt::UserRole);
            // Marker 4 identifies the "Advanced" cell. Cells marked 0 do not match and go on to
            // the checks for blank cells.
            if (marker.isValid() && marker.toInt() == 4) {
                // The cell has a fixed place, row 4 of column 2, however many rows the view has.
                // With six rows it sits beside the fifth entry; with none, five blank rows are
                // made so that it has somewhere to go.
                EXPECT_EQ(r, 4);
                EXPECT_EQ(c, 2);
                EXPECT_EQ(item->text(), QStringLiteral("Advanced"));
                // Enabled but not selectable or editable. The other cells have no flags at all,
                // which leaves this as the one cell that reacts to a press.
                EXPECT_EQ(item->flags(), Qt::ItemIsEnabled);
                EXPECT_TRUE(item->font().bold() && item->font().italic());
                EXPECT_EQ(item->font().pointSize(), 8);
                EXPECT_EQ(IconName(item->icon()), QStringLiteral("AdvancedInfo.png"));
                EXPECT_EQ(item->toolTip(),
                          QStringLiteral("Please press this item to browse the advanced information."));
                continue;
            }
            EXPECT_EQ(item->flags(), Qt::NoItemFlags) << r << "," << c;
            // Column 2 and the rows appended for the "Advanced" cell hold
            // blank cells; the others are labels and values.
            if (c == 2 || table->item(r, 0)->text().isEmpty()) {
                EXPECT_TRUE(item->text().isEmpty()) << r << "," << c;
                // Blank cells carry neither font nor colour.
                EXPECT_FALSE(item->data(Qt::FontRole).isValid()) << r << "," << c;
                EXPECT_FALSE(item->data(Qt::ForegroundRole).isValid()) << r << "," << c;
            } else {
                EXPECT_EQ(item->font().family(), QStringLiteral("Verdana"));
                EXPECT_EQ(item->font().pointSize(), 8);
                EXPECT_FALSE(item->font().bold());
            }
        }
    }
}

using InfoTableTest = StatusPageTest;

// Runs every view through the same steps: install a record, build a page, select an item, then
// compare rows, widths and the heading button. A new case needs just another entry in the array.
TEST_F(InfoTableTest, EachViewShowsItsFacts)
{
    const TableCase cases[] = {
        {"three RAIDs, three disks and a monitor: six rows, no row appended",
         ThreeRaidsThreeDisks, true, kController, "Controller Information  [305419896]",
         "Press this button to identify the controller.", {180, 120, 102},
         {"  Data | 100.00 GB | ", "  Logs | 1.00 GB | ", "  Home | 0.03 GB | ", "  Solo A | 465.75 GB | ",
          "  Solo B | 2.00 GB | Advanced{4}", "  Solo C | 3.00 GB | "}},
        {"nothing listed, with a monitor: five blank rows",
         [] { return EmptyController(7); }, true, kController, "Controller Information  [7]",
         "Press this button to identify the controller.", {180, 120, 102},
         {" |  | {0}", " |  | {0}", " |  | {0}", " |  | {0}", " |  | Advanced{4}"}},
        {"nothing listed, no monitor: no rows",
         [] { return EmptyController(7); }, false, kController, "Controller Information  [7]",
         "Press this button to identify the controller.", {180, 120, 102}, {}},
        {"a RAID shown as single disks lists each member disk",
         [] {
             // The RAID's own 96 units appear nowhere, because its two members are listed in its
             // place: 32 units as 1.00 GB and 64 as 2.00 GB.
             KVC61X_CONTROLLER_INFO c = EmptyController(9);
             SetRaid(c, 0, "Single", "R01", 1, RAID_NORMAL, LEVEL_RAID0, 96, RAID_PRESENT_AS_SINGLES);
             SetMemberDisk(c, 0, 0, 0, "Gamma", 32);
             SetMemberDisk(c, 0, 1, 1, "Delta", 64);
             // A stand-alone page is listed only on a bad disk.
             SetDisk(c, 2, "Sound", DISK_RAID_PAGES, 32);
             SetPage(c, 2, 0, PAGE_STANDALONE, 0, 0);
             // Apart from port and name, the final argument 4 is what sets this disk apart from
             // "Sound". It marks the disk as bad, which is why this one gets a row.
             SetDisk(c, 3, "Faulty", DISK_RAID_PAGES, 32, 0, 4);
             SetPage(c, 3, 0, PAGE_STANDALONE, 0, 0);
             return c;
         },
         false, kController, "Controller Information  [9]", "Press this button to identify the controller.",
         {180, 120, 102}, {"  Gamma | 1.00 GB | ", "  Delta | 2.00 GB | ", "  Faulty | 1.00 GB | "}},
        {"RAID 1 of four members is RAID 10; M0, M2 plugged",
         [] { return OneRaid(LEVEL_RAID1, RAID_NORMAL, 4, 0b0101); }, false, kRaid0, "RAID Information",
         "Press this button to identify the RAID disk(s).", {175, 219, 8},
         {"  RAID Level | RAID 10 | ", "  Status | Normal | ", "  Capacity | 465.75 GB | ",
          "  Plugged Member(s) | M0, M2 | "}},
        {"RAID 1 of three members; broken, nothing plugged",
         [] { return OneRaid(LEVEL_RAID1, RAID_BROKEN, 3, 0); }, false, kRaid0, "RAID Information",
         "Press this button to identify the RAID disk(s).", {175, 219, 8},
         {"  RAID Level | RAID 1 | ", "  Status | Broken#red | ", "  Capacity | 465.75 GB | ",
          "  Plugged Member(s) |  | "}},
        {"degraded; a member on port 9 is not plugged",
         [] {
             KVC61X_CONTROLLER_INFO c = OneRaid(LEVEL_RAID5, RAID_DEGRADED, 3, 0b111);
             // All three present bits are set, yet M1 drops out of the list: a member counts as
             // plugged only if its port is one the controller has.
             c.portInfo.raid[0].member[1].nPort = 9;
             return c;
         },
         false, kRaid0, "RAID Information", "Press this button to identify the RAID disk(s).", {175, 219, 8},
         {"  RAID Level | RAID 5 | ", "  Status | Degraded#magenta | ", "  Capacity | 465.75 GB | ",
          "  Plugged Member(s) | M0, M2 | "}},
        {"expansion has no colour; member count 7 reads five entries",
         [] {
             KVC61X_CONTROLLER_INFO c = OneRaid(LEVEL_LARGE, RAID_EXPANSION, 5, 0b11111);
             // The count claims two entries more than the array holds. Reading has to stop after
             // M4 instead of running on into the memory behind it.
             c.portInfo.raid[0].nMemberCount = 7;
             return c;
         },
         false, kRaid0, "RAID Information", "Press this button to identify the RAID disk(s).", {175, 219, 8},
         {"  RAID Level | LARGE | ", "  Status | Expansion#none | ", "  Capacity | 465.75 GB | ",
          "  Plugged Member(s) | M0, M1, M2, M3, M4 | "}},
        {"status 6 and level 9 have no name",
         [] { return OneRaid(9, RAID_UNNAMED_STATE, 1, 1); }, false, kRaid0, "RAID Information",
         "Press this button to identify the RAID disk(s).", {175, 219, 8},
         {"  RAID Level |  | ", "  Status |  | ", "  Capacity | 465.75 GB | ", "  Plugged Member(s) | M0 | "}},
        {"status 9 has no name either",
         [] { return OneRaid(LEVEL_CLONE, 9, 1, 1); }, false, kRaid0, "RAID Information",
         "Press this button to identify the RAID disk(s).", {175, 219, 8},
         {"  RAID Level | CLONE | ", "  Status |  | ", "  Capacity | 465.75 GB | ", "  Plugged Member(s) | M0 | "}},
        {"member disk: the worked values",
         [] { return WorkedMember(0); }, false, kMember0, "Disk Information  [Disk1]",
         "Press this button to identify the disk.", {kDiskWidths[0], kDiskWidths[1], kDiskWidths[2]},
         {"Model Name | VEYRA VH2000-7K | {0}", "Serial Number | VH7K0A1B2C | {0}", "Firmware Version | VH03 | {0}",
          "Capacity | 218.75 GB | {0}", "Unreleased Capacity | 31.25 GB (14%) | Advanced{4}"}},
        {"bad member disk: capacity in dark red",
         [] { return WorkedMember(0x10); }, false, kMember0, "Disk Information  [Disk1]",
         "Press this button to identify the disk.", {kDiskWidths[0], kDiskWidths[1], kDiskWidths[2]},
         {"Model Name | VEYRA VH2000-7K | {0}", "Serial Number | VH7K0A1B2C | {0}", "Firmware Version | VH03 | {0}",
          "Capacity | 218.75 GB (Bad)#darkRed | {0}", "Unreleased Capacity | 31.25 GB (14%) | Advanced{4}"}},
        {"a member disk showing no capacity: 0 percent",
         [] {
             KVC61X_CONTROLLER_INFO c = WorkedMember(0);
             // The member area still holds 6000 units, so a plain subtraction would fall below
             // zero and the percentage would divide by zero. Both figures must come out as 0.
             c.portInfo.disk[0].nCapacity = 0;
             return c;
         },
         false, kMember0, "Disk Information  [Disk1]", "Press this button to identify the disk.",
         {kDiskWidths[0], kDiskWidths[1], kDiskWidths[2]},
         {"Model Name | VEYRA VH2000-7K | {0}", "Serial Number | VH7K0A1B2C | {0}", "Firmware Version | VH03 | {0}",
          "Capacity | 0.00 GB | {0}", "Unreleased Capacity | 0.00 GB (0%) | Advanced{4}"}},
        {"stand-alone disk without free space: no Advanced cell",
         [] {
             KVC61X_CONTROLLER_INFO c = EmptyController();
             // Nothing on this disk belongs to a RAID, so the capacity reads 0.00 GB and all 14904
             // units, 465.75 GB, count as unreleased. This view writes the percentage with inner
             // spaces, "( 100% )", unlike the member and spare views, and its cells carry no
             // markers.
             SetDisk(c, 3, "Solo", DISK_NO_FREE_SPACE, 14904, 4);
             return c;
         },
         false, SelectionRecord(ITEM_FREE_DISK, 0, kNone, kNone, kNone, 3), "Disk Information  [Disk4]",
         "Press this button to identify the disk.", {kDiskWidths[0], kDiskWidths[1], kDiskWidths[2]},
         {"Model Name | Solo | ", "Serial Number | SN | ", "Firmware Version | FW | ", "Capacity | 0.00 GB | ",
          "Unreleased Capacity | 465.75 GB ( 100% ) | "}},
        {"dedicated spare: the Advanced cell",
         [] {
             KVC61X_CONTROLLER_INFO c = EmptyController();
             SetRaid(c, 0, "Data", "R01", 1, RAID_NORMAL, LEVEL_RAID1);
             SetDisk(c, 2, "Spare", DISK_RAID_PAGES, 3201);
             // The page repeats the name and id of the RAID it serves, and its number, 1, has to
             // match the index into pageArea and nPageFlag below as well as the fifth field of the
             // selection.
             SetPage(c, 2, 1, PAGE_SPARE, 0, 0, "Data", "R01");
             // One unit of the 3201 remains outside the spare's area. That is 0.03 GB, and its
             // share is far below one percent, so it shows as 0%.
             c.portInfo.disk[2].pageArea[1].nSize = 3200;
             c.portInfo.disk[2].nPageFlag[1] = 1;
             return c;
         },
         false, SelectionRecord(ITEM_DEDICATED_SPARE, 0, 0, kNone, 1, 2), "Disk Information  [Disk3]",
         "Press this button to identify the disk.", {kDiskWidths[0], kDiskWidths[1], kDiskWidths[2]},
         {"Model Name | Spare | {0}", "Serial Number | SN | {0}", "Firmware Version | FW | {0}",
          "Capacity | 100.03 GB | {0}", "Unreleased Capacity | 0.03 GB (0%) | Advanced{4}"}},
    };
    for (const TableCase& c : cases) {
        // Adds the case name to each failure message, since every case fails on the same lines.
        SCOPED_TRACE(c.name);
        install({c.record()}, c.monitor);
        RaidDiskPage& p = build();
        p.slotUpdateSelectedInfo(c.selection);
        // Confirms that the page accepted the selection before its table is judged. A failure here
        // ends the whole test, so the cases after it do not run.
        ASSERT_EQ(p.currentItem(), c.selection);
        EXPECT_EQ(DescribeTable(p.infoTable()), c.rows);
        ExpectWellFormedCells(p.infoTable());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(p.infoTable()->columnWidth(i), c.widths[i]) << "column " << i;
        QPushButton* button = p.identifyButton();
        EXPECT_EQ(button->text(), QLatin1String(c.heading));
        EXPECT_EQ(button->toolTip(), QLatin1String(c.toolTip));
        EXPECT_TRUE(button->isEnabled());
        EXPECT_TRUE(button->font().bold());
        EXPECT_EQ(button->font().pointSize(), 9);
        // Drops this case's page before the next one installs its record and builds its own. The
        // reference p must not be used past this point.
        page.reset();
    }
}

// The widths depend on the locale of the process, so one run covers one of the two layouts. The
// other needs a second run with a different LANG.
TEST_F(InfoTableTest, DiskColumnsFollowTheSystemLocale)
{
    // The run under LANG=ja_JP.UTF-8 must see a Japanese locale.
    if (qEnvironmentVariable("LANG").startsWith(QLatin1String("ja"))) {
        // Without this check, a run meant for Japanese on a machine lacking that locale would
        // quietly test the other layout and pass.
        ASSERT_TRUE(kJapanese) << QLocale::system().name().toStdString();
    }
    install({WorkedMember(0)});
    RaidDiskPage& p = build();
    p.slotUpdateSelectedInfo(kMember0);
    // Spelled out again instead of reusing kDiskWidths, so a wrong edit to that constant shows up
    // here.
    const int expected[3] = {kJapanese ? 140 : 125, 180, kJapanese ? 82 : 97};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.infoTable()->columnWidth(i), expected[i]);
    EXPECT_EQ(expected[0] + expected[1] + expected[2], 402);
}

// Calls updateInfoTable directly with records that have a bad length, type or index. Each must be
// ignored as a whole, leaving both the rows and the heading as they were.
TEST_F(InfoTableTest, RecordsOfTheWrongShapeChangeNothing)
{
    install({ThreeRaidsThreeDisks()}, true);
    RaidDiskPage& p = build();
    // Taken once, before the loop. All the bad records go to the same page, so damage done by one
    // would also show in the checks after it.
    const QStringList before = DescribeTable(p.infoTable());
    const QString heading = p.identifyButton()->text();
    // In order: a record cut to five bytes, one with a byte too many, two unknown types,
    // controller 4, RAID 5, port 5, and a free disk with port FFh. The indexes 4 and 5 are the
    // first past the end of their ranges.
    const QByteArray bad[] = {
        kController.left(5), kController + char(0), SelectionRecord(7, 0, kNone, kNone, kNone, kNone),
        SelectionRecord(0xFF, 0, 0, 0, 0, 0), SelectionRecord(ITEM_CONTROLLER, 4, kNone, kNone, kNone, kNone),
        SelectionRecord(ITEM_RAID, 0, 5, kNone, kNone, kNone), SelectionRecord(ITEM_MEMBER_DISK, 0, 0, 0, 0, 5),
        SelectionRecord(ITEM_FREE_DISK, 0, kNone, kNone, kNone, 0xFF),
    };
    for (const QByteArray& record : bad) {
        p.updateInfoTable(record);
        EXPECT_EQ(DescribeTable(p.infoTable()), before) << record.toHex(' ').constData();
        EXPECT_EQ(p.identifyButton()->text(), heading);
    }
    // Type 0 empties the table and leaves the button.
    p.updateInfoTable(SelectionRecord(ITEM_NONE, 0, kNone, kNone, kNone, kNone));
    EXPECT_EQ(p.infoTable()->rowCount(), 0);
    EXPECT_EQ(p.identifyButton()->text(), heading);
    EXPECT_TRUE(p.identifyButton()->isEnabled());
}

// A rebuilding RAID on the simulated controller: 42 of every 100 units done.
const char* const kRebuilding = R"({"controllers":[{"serial":5,
    "disks":[{"port":0,"model":"A","serial":"1","capacity":1000},{"port":1,"model":"B","serial":"2","capacity":1000}],
    "raids":[{"slot":0,"name":"Mirror","id":"M1","level":1,"status":2,"capacity":1000,"rebuildAmount":420,
              "members":[{"port":0,"size":1000},{"port":1,"size":1000}]},
             {"slot":1,"name":"Other","id":"M2","level":0,"status":3,"capacity":10,"members":[]}]}],
    "drives":[{"controller":0}]})";

// Follows one status cell through a series of progress reports. The page keeps its own copy of the
// RAID, which every valid report updates, while the cell is rewritten only if that RAID is on show
// and rebuilding.
TEST_F(InfoTableTest, ARebuildShowsItsPercentageInDarkGreen)
{
    load(kRebuilding);
    RaidDiskPage& p = build(0, 0);
    ASSERT_EQ(p.currentItem(), kRaid0);
    EXPECT_EQ(DescribeTable(p.infoTable())[1], QStringLiteral("  Status | Rebuilding (42%)#darkGreen | "));

    // The monitor's report: the cell follows the controller's percentage.
    {
        // The lock guards the write to the simulator's state. The inner block ends it before
        // CopyController reads that state back.
        std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
        enclosure.controller(0).raids[0].rebuildAmount = 500;
    }
    // A copy by value: the status changes made to rp further down reach the page only when rp is
    // passed to the slot, and the simulator never sees them.
    RAID_PORT rp = g_api.CopyController(0).portInfo.raid[0];
    p.slotUpdateRebuildProgress(0, 0, &rp);
    QTableWidgetItem* cell = p.infoTable()->item(1, 1);
    EXPECT_EQ(cell->text(), QStringLiteral("Rebuilding (50%)"));
    EXPECT_EQ(ColourName(cell->data(Qt::ForegroundRole)), QStringLiteral("darkGreen"));
    EXPECT_EQ(cell->flags(), Qt::NoItemFlags);
    EXPECT_EQ(cell->font().pointSize(), 8);

    // Reports of a RAID not shown, or not rebuilding, only update the copy;
    // nor is the cell written while the table shows something else.
    const QString shown = cell->text();
    RAID_PORT other = g_api.CopyController(0).portInfo.raid[1];
    // Set to rebuilding so that there is just one reason left for not touching the cell: RAID 1 is
    // not the one shown.
    other.nStatus = RAID_REBUILDING;
    p.slotUpdateRebuildProgress(0, 1, &other);
    rp.nStatus = RAID_NORMAL;
    p.slotUpdateRebuildProgress(0, 0, &rp);
    EXPECT_EQ(p.infoTable()->item(1, 1)->text(), shown);
    // Selecting another item and coming back fills the table again from the page's copy. The
    // "Normal" that now appears proves the last report was stored although the cell had not
    // changed.
    p.slotUpdateSelectedInfo(kController);
    p.slotUpdateSelectedInfo(kRaid0);
    EXPECT_EQ(DescribeTable(p.infoTable())[1], QStringLiteral("  Status | Normal | "));

    rp.nStatus = RAID_REBUILDING;
    p.slotUpdateRebuildProgress(0, 0, &rp);   // stored; the table follows
    p.updateInfoTable(SelectionRecord(ITEM_NONE, 0, kNone, kNone, kNone, kNone));
    // The copy says rebuilding, but the table has no rows, so item(1, 1) would be null. The slot
    // has to notice this before it writes.
    p.slotUpdateRebuildProgress(0, 0, &rp);
    EXPECT_EQ(p.infoTable()->rowCount(), 0);
    // A null record, controller 4 and RAID 5 must each be turned away. There is nothing to compare
    // afterwards; the test passes if the calls return.
    p.slotUpdateRebuildProgress(0, 0, nullptr);
    p.slotUpdateRebuildProgress(4, 0, &rp);
    p.slotUpdateRebuildProgress(0, 5, &rp);
}

// A backup shows its percentage as a rebuild does, without a colour.
TEST_F(InfoTableTest, ABackupShowsItsPercentage)
{
    QByteArray scenario(kRebuilding);
    // QByteArray::replace changes every match, but only the first RAID has status 2, so "Other"
    // keeps its 3. The amount stays at 420 of 1000, hence 42% again.
    scenario.replace("\"status\":2", "\"status\":5");
    load(scenario.constData());
    RaidDiskPage& p = build(0, 0);
    ASSERT_EQ(p.currentItem(), kRaid0);
    EXPECT_EQ(DescribeTable(p.infoTable())[1], QStringLiteral("  Status | Backup (42%)#none | "));
}

}  // namespace
