// The status page in the real main window on the demo enclosure: what the
// user sees at start, and how the page follows the monitoring thread.

#include <mutex>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/main_window.h"
#include "shell/disk_chart.h"
#include "simulator/scenario.h"
#include "status/raid_disk_page.h"
#include "tests/app/main_window_fixture.h"
#include "tests/status/status_fixture.h"

namespace {

using StatusInMainWindow = MainWindowTest;

// In the tree listing below this record reads 02 00 00 7f 7f 7f: item type, controller 0, RAID
// slot 0, and kNone in the bytes that do not apply to a RAID.
const QByteArray kDemoRaid = SelectionRecord(ITEM_RAID, 0, 0, kNone, kNone, kNone);

// Checks the tree, the stored record, the table and the widget layout against fixed text and
// numbers, with no selection made by the test itself.
TEST_F(StatusInMainWindow, TheDemoEnclosureAtStart)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    RaidDiskPage* p = w.raidDiskPage();
    ASSERT_NE(p, nullptr);
    // Indentation gives the tree level, the braces hold colour and icon, and the hex bytes are the
    // item's selection record. The last byte is the port: the spare has 7f as its member number
    // but still carries port 03, and the free disk carries 04.
    EXPECT_EQ(DescribeTree(p->treeWidget()),
              QStringList({"Controller 1 {-,Controller.png} 01 00 7f 7f 7f 7f",
                           "  P0 : Data {blue,NormalRaid.png} 02 00 00 7f 7f 7f",
                           "    M0 : VEYRA VH2000-7K {black,NormalDisk.png} 03 00 00 00 00 00",
                           "    M1 : VEYRA VH2000-7K {black,NormalDisk.png} 03 00 00 01 00 01",
                           "    M2 : VEYRA VH2000-7K {black,NormalDisk.png} 03 00 00 02 00 02",
                           "    S0 : VEYRA VH2000-7K {black,NormalDisk.png} 06 00 00 7f 00 03",
                           "  P0 : NORDA ND1000 SATA {black,NormalDisk.png} 05 00 7f 7f 7f 04"}));
    // The main window chose the RAID; the page shows it.
    EXPECT_EQ(p->currentItem(), kDemoRaid);
    // The page's stored record and the tree's current item are separate state, and both must name
    // the RAID.
    EXPECT_EQ(p->treeWidget()->currentItem()->data(0, Qt::UserRole).toByteArray(), kDemoRaid);
    // RAID 5 gives one member's worth of space to parity, so three members of 1862.97 GB leave 2 *
    // 1862.97 = 3725.94 GB.
    EXPECT_EQ(DescribeTable(p->infoTable()),
              QStringList({"  RAID Level | RAID 5 | ", "  Status | Normal | ", "  Capacity | 3725.94 GB | ",
                           "  Plugged Member(s) | M0, M1, M2 | "}));
    EXPECT_EQ(p->identifyButton()->text(), QStringLiteral("RAID Information"));

    // The page's geometry on the 609 x 391 background.
    EXPECT_EQ(p->size(), QSize(609, 391));
    // Chart row r starts at y = 144 + 45 * r, so row 4 is at 324. Columns 1 to 4 are 110, 110, 44
    // and 30 wide and run without gaps from x 285 to 578. Hidden widgets are listed too, since
    // their geometry is set even while another view is drawn.
    const struct {
        const char* name;
        QWidget* widget;
        QRect rect;
        bool shown;
    } cases[] = {
        {"title", p->titleLabel(), QRect(35, 8, 300, 24), true},
        {"tree", p->treeWidget(), QRect(0, 34, 171, 333), true},
        {"splitter", p->splitterLabel(), QRect(171, 34, 9, 333), true},
        {"identify button", p->identifyButton(), QRect(180, 34, 407, 25), true},
        {"table", p->infoTable(), QRect(180, 59, 406, 80), true},
        // The RAID view draws the first member's tile on the first line.
        {"map 0,0", p->mapChart(0, 0), QRect(180, 144, 100, 40), true},
        {"map 4,1", p->mapChart(4, 1), QRect(285, 324, 110, 40), false},
        {"map 2,2", p->mapChart(2, 2), QRect(395, 234, 110, 40), false},
        {"map 1,3", p->mapChart(1, 3), QRect(505, 189, 44, 40), false},
        {"map 3,4", p->mapChart(3, 4), QRect(549, 279, 30, 40), false},
        {"pie", p->pieChart(), QRect(190, 155, 190, 190), false},
        {"legend box 2", p->legendBox(2), QRect(400, 195, 15, 15), false},
        {"legend label 1", p->legendLabel(1), QRect(418, 178, 170, 20), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.widget->geometry(), c.rect) << c.name;
        // isHidden() reads the widget's own flag, so the result does not depend on the main window
        // being on the screen.
        EXPECT_EQ(!c.widget->isHidden(), c.shown) << c.name;
    }
    EXPECT_FALSE(p->splitterLabel()->pixmap().isNull());
    EXPECT_EQ(p->pieChart()->shapeKind(), DiskChart::Ellipse);
    // A QRect made from two points includes both corners: 5 to 184 is 180 pixels, which leaves a
    // margin of 5 on both sides of the 190 pixel chart.
    EXPECT_EQ(p->pieChart()->shapeRect(), QRect(QPoint(5, 5), QPoint(184, 184)));
    EXPECT_EQ(p->legendBox(0)->shapeRect(), QRect(QPoint(0, 0), QPoint(14, 14)));
    EXPECT_EQ(p->pieChart()->brush(), QBrush(QColor(160, 160, 160), Qt::Dense3Pattern));
    EXPECT_TRUE(p->titleLabel()->text().contains(QStringLiteral("RAID and Disk Information")));
}

// Follows one fault through the page: the RAID turns magenta while degraded, then dark green while
// it rebuilds. The polls are called from the test, so the states come in a known order.
TEST_F(StatusInMainWindow, AnUnpluggedMemberRecoloursTheRaidAndAPluggedOneShowsTheRebuild)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    RaidDiskPage* p = w.raidDiskPage();
    // Connected after the window has opened, so the selection made at start is not counted.
    QSignalSpy announced(p, &RaidDiskPage::SelectedTreeItemChanged);
    sim::SimController& chip = enclosure.controller(0);

    {
        // The lock covers the change to the simulated enclosure and is released at the end of the
        // block, before the poll reads it.
        std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
        chip.unplugDisk(1);
    }
    w.monitorThread().pollOnce();
    // Looked up after the poll, because a refresh that rebuilds the tree would leave an earlier
    // item pointer dangling.
    const QTreeWidgetItem* raid = p->treeWidget()->topLevelItem(0)->child(0);
    EXPECT_EQ(ColourName(raid->data(0, Qt::ForegroundRole)), QStringLiteral("magenta"));
    // The unchanged selection is announced once, with its record.
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced[0][0].toByteArray(), kDemoRaid);
    EXPECT_EQ(DescribeTable(p->infoTable())[1], QStringLiteral("  Status | Degraded#magenta | "));

    {
        std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
        chip.replugDisk(1);
    }
    // The anchors demand the whole cell text, and the group captures the percentage.
    const QRegularExpression rebuilding(QStringLiteral("^Rebuilding \\((\\d+)%\\)$"));
    bool shown = false;
    // The rebuild needs some polls to get going, so the loop stops at the first progress above
    // zero and gives up after 20. Rebuilding (0%) matches the pattern but does not count yet. A
    // missing cell is treated as empty text, which does not match.
    for (int i = 0; i < 20 && !shown; ++i) {
        w.monitorThread().pollOnce();
        const QTableWidgetItem* status = p->infoTable()->item(1, 1);
        const QRegularExpressionMatch m = rebuilding.match(status ? status->text() : QString());
        shown = m.hasMatch() && m.captured(1).toInt() > 0;
        if (shown) {
            // status cannot be null here, since shown becomes true only after its text has
            // matched.
            EXPECT_EQ(ColourName(status->data(Qt::ForegroundRole)), QStringLiteral("darkGreen"));
        }
    }
    EXPECT_TRUE(shown);
    // The tree item is fetched again and must have the same colour as the table's status cell.
    EXPECT_EQ(ColourName(p->treeWidget()->topLevelItem(0)->child(0)->data(0, Qt::ForegroundRole)),
              QStringLiteral("darkGreen"));
}

}  // namespace
