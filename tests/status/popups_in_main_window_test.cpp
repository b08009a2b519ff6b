// The status page's pop-up windows in the real main window on the demo
// enclosure: opened by a click on the "Advanced" cell, following the main
// window to the tray and back, and closed when the user leaves the page.

#include <mutex>

#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "app/main_window.h"
#include "simulator/scenario.h"
#include "status/controller_tree.h"
#include "status/smart_info_window.h"
#include "status/system_info_window.h"
#include "tests/app/main_window_fixture.h"
#include "tests/status/status_fixture.h"

namespace {

// Uses the real main window and real mouse events, where the page tests call the slots directly.
// Opening therefore also depends on the table's click signal being connected, and hiding on the
// main window's own slots.
class PopupsInMainWindow : public MainWindowTest {
protected:
    RaidDiskPage& openOnDemo()
    {
        load(sim::DemoScenarioJson());
        KVRaidMgrDlg& w = open();
        // The main window is shown so that the click lands on a laid out table and the pop-up has
        // a window on the screen to be placed over.
        w.show();
        return *w.raidDiskPage();
    }
    // Selects the item and clicks its "Advanced" cell as the user does.
    void openAdvanced(RaidDiskPage& p, const QByteArray& record)
    {
        QTreeWidgetItem* item = FindSelectionItem(p.treeWidget(), record);
        ASSERT_NE(item, nullptr);
        p.treeWidget()->setCurrentItem(item);
        QTableWidget* table = p.infoTable();
        const QTableWidgetItem* cell = table->item(4, 2);
        // These checks come before the click, so a table of another shape is reported here and not
        // as a window that failed to open.
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->text(), QStringLiteral("Advanced"));
        // visualItemRect() gives viewport coordinates, so the event has to go to the viewport and
        // not to the table widget around it.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualItemRect(cell).center());
    }
};

// Shown true with visible false is the state in the tray: hidden for now, but due to come back
// with the main window.
void ExpectState(const AdvInfoWindow* w, bool shown, bool visible)
{
    EXPECT_EQ(w->isShown(), shown);
    EXPECT_EQ(w->isVisible(), visible);
}

}  // namespace

// Takes one window through its life: opened by a click, updated by a poll, hidden and restored
// with the main window, and finally closed by a change of page.
TEST_F(PopupsInMainWindow, TheControllersReadingsFollowTheMainWindow)
{
    RaidDiskPage& p = openOnDemo();
    SystemInfoWindow* w = p.systemInfoWindow();
    openAdvanced(p, SelectionRecord(ITEM_CONTROLLER, 0, kNone, kNone, kNone, kNone));
    ExpectState(w, true, true);
    ExpectState(p.smartInfoWindow(), false, false);
    // First shown over the main window.
    EXPECT_EQ(w->geometry().center(), window->frameGeometry().center());
    EXPECT_EQ(w->controllerLabel()->text(), QStringLiteral("Controller 1"));
    EXPECT_EQ(DescribeTable(w->readingsTable()),
              QStringList({"   Temperature:#none | 38 Celsius  [Normal]#blue", "   Fan Speed:#none | 2000 RPM  [Normal]#blue",
                           "   Voltage (+3.3V):#none | 3.300V  [Normal]#blue",
                           "   Voltage (+5V):#none | 5.000V  [Normal]#blue",
                           "   Voltage (+12V):#none | 12.000V  [Normal]#blue"}));

    // The monitoring thread's report of new readings reaches the open window.
    {
        // The new temperature is set under the enclosure's lock, which is released before the
        // poll.
        std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
        enclosure.controller(0).setTemperature(41);
    }
    window->monitorThread().pollOnce();
    // Delivers notifications the poll may have left in the event queue before the table is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(DescribeTable(w->readingsTable())[0], QStringLiteral("   Temperature:#none | 41 Celsius  [Normal]#blue"));

    // Moved by the user, it keeps its place.
    w->move(40, 30);
    window->slotTrayIconHideWnd();   // 2
    ExpectState(w, true, false);
    window->slotTrayIconShowWnd();   // 1
    ExpectState(w, true, true);
    // Coming back from the tray must not centre the window again; that belongs to its first
    // showing.
    EXPECT_EQ(w->pos(), QPoint(40, 30));
    // Leaving the page clears the shown flag as well. The hide and show that follow prove it,
    // because a window that was merely hidden would come back.
    window->slotShowEventLogPage();  // 3
    ExpectState(w, false, false);
    window->slotTrayIconHideWnd();
    window->slotTrayIconShowWnd();
    ExpectState(w, false, false);
}

// The same life cycle for a disk's SMART window, closed this time by switching to the advanced
// mode pages.
TEST_F(PopupsInMainWindow, AMemberDisksAttributesCloseWithTheAdvancedMode)
{
    RaidDiskPage& p = openOnDemo();
    SmartInfoWindow* w = p.smartInfoWindow();
    openAdvanced(p, SelectionRecord(ITEM_MEMBER_DISK, 0, 0, 0, 0, 0));
    ExpectState(w, true, true);
    const QStringList rows = DescribeTable(w->attributeTable());
    ASSERT_EQ(rows.size(), 14);
    QStringList names;
    // Keeps the first two fields of a row, id and name, and drops the values, so the expected list
    // does not depend on the demo disk's readings.
    for (const QString& row : rows)
        names << row.section(QStringLiteral(" | "), 0, 1);
    // The names come in ascending order of id. Id 9 stands sixth, which is why the page tests find
    // it at index 5 of the cached table.
    EXPECT_EQ(names, QStringList({"1 | Raw Read Error Rate", "3 | Spin up Time", "4 | Start/Stop Count",
                                  "5 | Reallocated sectors Count", "7 | Seek Error Rate", "9 | Power-On Hours",
                                  "10 | Spin Retry Count", "12 | Device Power Cycle Count", "190 | Airflow Temperature",
                                  "194 | Temperature", "195 | Hardware ECC recovered",
                                  "197 | Current Pending Sector Count", "198 | Uncorrectable Sector Count",
                                  "199 | UltraDMA CRC Error Count"}));

    // The trip to the tray comes first, so that the closing below is checked on a window that has
    // already been hidden and restored once.
    window->slotTrayIconHideWnd();
    ExpectState(w, true, false);
    window->slotTrayIconShowWnd();
    ExpectState(w, true, true);
    window->slotShowAdvancedModePages();
    ExpectState(w, false, false);
    // Closing it never ends the program.
    EXPECT_FALSE(w->testAttribute(Qt::WA_QuitOnClose));
}
