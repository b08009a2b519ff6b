// The disk map in the real main window on the demo enclosure: the user
// selects the controller, the RAID, a member, the spare and the free disk.

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "app/main_window.h"
#include "simulator/scenario.h"
#include "status/raid_disk_page.h"
#include "tests/app/main_window_fixture.h"
#include "tests/status/disk_map_describe.h"
#include "tests/status/status_fixture.h"

namespace {

using DiskMapInMainWindow = MainWindowTest;

// Starts at the RAID chosen on opening, then goes to the controller, back to the RAID, and on to
// three disks. DescribeMap and DescribePie turn the page's charts into text lines, so position,
// pen, label and tooltip are compared together. The RAID and controller views use the map and
// leave the pie empty; the disk views do the reverse.
TEST_F(DiskMapInMainWindow, SelectingEachKindOfItemOnTheDemoEnclosure)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    RaidDiskPage* p = w.raidDiskPage();
    ASSERT_NE(p, nullptr);
    QTreeWidget* tree = p->treeWidget();
    QTreeWidgetItem* controller = tree->topLevelItem(0);
    ASSERT_NE(controller, nullptr);
    QTreeWidgetItem* raid = controller->child(0);
    // Three members and the spare. The lookups of child 1 and child 3 below rely on this count.
    ASSERT_EQ(raid->childCount(), 4);

    // Every 2 TB disk of the demo holds its area with the last unit held
    // back (the RAID's flag byte is 0): 59615 units are shown.
    auto tile = [](int port, const char* model, const char* capacity) {
        // Chart rows are 45 pixels apart and 40 high with both ends counted, so port 1 covers 189
        // to 228. The last two arguments go in together as %5 and %6, capacity before model, while
        // %4 turns port 0 into Disk1.
        return QStringLiteral("[%1,0] 180-279,%2-%3 tile pen=white/2/solid NormalDisk.png \"Disk%4|%5\" "
                              "tip=\"Disk%4|%6|%5\"")
            .arg(port)
            .arg(144 + 45 * port)
            .arg(183 + 45 * port)
            .arg(port + 1)
            .arg(QString::fromLatin1(capacity), QString::fromLatin1(model));
    };
    // One area fills the whole width right of the tile, 285 to 578. The chart label and the
    // tooltip name the same member differently, M0(P0) against (M0), hence the two separate head
    // arguments.
    auto area = [](int port, const char* pen, const char* head, const char* tipHead) {
        return QStringLiteral("[%1,1] 285-578,%2-%3 area(grey) pen=%4 \"%5|1862.97 GB\" tip=\"Data(P0)|%6 1862.97 GB\"")
            .arg(port)
            .arg(144 + 45 * port)
            .arg(183 + 45 * port)
            .arg(QString::fromLatin1(pen), QString::fromLatin1(head), QString::fromLatin1(tipHead));
    };
    const char* const disk = "VEYRA VH2000-7K";
    // The RAID view has lines for ports 0 to 3 alone. The free disk on port 4 belongs to no RAID
    // and must not appear here.
    const QStringList raidLines = {
        tile(0, disk, "1862.97 GB"), area(0, "darkred/3/dashdot", "M0(P0)", "(M0)"),
        tile(1, disk, "1862.97 GB"), area(1, "darkred/3/dashdot", "M1(P0)", "(M1)"),
        tile(2, disk, "1862.97 GB"), area(2, "darkred/3/dashdot", "M2(P0)", "(M2)"),
        tile(3, disk, "1862.97 GB"), area(3, "darkred/3/dashdot", "Spare(P0)", "(Spare)"),
    };
    // Drawn at start, before any selection of the user's.
    EXPECT_EQ(DescribeMap(*p), raidLines);

    // The controller view redraws the same four areas with another pen and adds port 4. That row
    // starts at 144 + 45 * 4 = 324 and is written out because an unreleased area has its own text
    // form.
    tree->setCurrentItem(controller);
    EXPECT_EQ(DescribeMap(*p),
              QStringList({tile(0, disk, "1862.97 GB"), area(0, "darkslateblue/2/solid", "M0(P0)", "(M0)"),
                           tile(1, disk, "1862.97 GB"), area(1, "darkslateblue/2/solid", "M1(P0)", "(M1)"),
                           tile(2, disk, "1862.97 GB"), area(2, "darkslateblue/2/solid", "M2(P0)", "(M2)"),
                           tile(3, disk, "1862.97 GB"), area(3, "darkslateblue/2/solid", "Spare(P0)", "(Spare)"),
                           tile(4, "NORDA ND1000 SATA", "931.50 GB"),
                           "[4,1] 285-578,324-363 unreleased pen=darkslateblue/2/solid \"Unreleased|931.50 GB\" "
                           "tip=\"Unreleased|931.50 GB\""}));
    EXPECT_EQ(DescribePie(*p), QStringList());

    // Going back must restore the first drawing exactly: the dark red pens return and the row of
    // port 4 is gone.
    tree->setCurrentItem(raid);
    EXPECT_EQ(DescribeMap(*p), raidLines);

    // The pie and legend positions are the same for the three kinds of disk. Fill and legend text
    // differ: a member is named by its RAID level, the spare and the free disk by their state.
    const struct {
        const char* name;
        QTreeWidgetItem* item;
        QStringList pie;
    } disks[] = {
        {"member", raid->child(1),
         {"pie 190,155 190x190 ellipse pie(grey)",
          "legend 0 390,160 15x15 pie(grey) \"RAID 5 - 1862.97 GB\" 408,158 170x20"}},
        {"spare", raid->child(3),
         {"pie 190,155 190x190 ellipse pie(grey)",
          "legend 0 390,160 15x15 pie(grey) \"Spare - 1862.97 GB\" 408,158 170x20"}},
        {"free disk", controller->child(1),
         {"pie 190,155 190x190 ellipse unreleased",
          "legend 0 390,160 15x15 unreleased \"Disk(Unreleased) - 931.50 GB\" 408,158 170x20"}},
    };
    // The first pass starts from a drawn RAID map, so the empty map shows that choosing a disk
    // clears it. The later passes check that one pie replaces another without leaving old legend
    // entries.
    for (const auto& d : disks) {
        tree->setCurrentItem(d.item);
        EXPECT_EQ(DescribePie(*p), d.pie) << d.name;
        EXPECT_EQ(DescribeMap(*p), QStringList()) << d.name;
    }
}

}  // namespace
