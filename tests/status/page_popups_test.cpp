// The status page's two pop-up windows over the simulated demo enclosure:
// opened from the "Advanced" cell with fresh data, kept current while the
// selection names their item, closed for good by any other selection.

#include <cstring>
#include <mutex>

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTreeWidget>

#include "controller/kvraid_api.h"
#include "simulator/scenario.h"
#include "status/controller_tree.h"
#include "status/smart_info_window.h"
#include "status/system_info_window.h"
#include "tests/status/info_test_support.h"
#include "tests/status/status_fixture.h"

namespace {

// These records serve both to find an item in the tree and to check what the page stored. Member 1
// and the spare differ in type, member number and port, so a window opened for one does not belong
// to the other.
const QByteArray kController = SelectionRecord(ITEM_CONTROLLER, 0, kNone, kNone, kNone, kNone);
const QByteArray kRaid = SelectionRecord(ITEM_RAID, 0, 0, kNone, kNone, kNone);
const QByteArray kMember1 = SelectionRecord(ITEM_MEMBER_DISK, 0, 0, 1, 0, 1);
const QByteArray kSpare = SelectionRecord(ITEM_DEDICATED_SPARE, 0, 0, kNone, 0, 3);

// Joins the page to the simulated enclosure and the API's cache. A test can change a value on the
// simulated controller with setSimSmart, or in the cache through the g_api store calls, and so
// tell which of the two a window was filled from.
class PagePopupTest : public StatusPageTest {
protected:
    // The demo enclosure as start-up finds it, with its enclosure readings.
    RaidDiskPage& buildOnDemo(const QByteArray& selection)
    {
        load(sim::DemoScenarioJson().constData());
        // Reads the enclosure values into the API before the page is built, so the controller's
        // window has temperature, fan and voltages to show.
        g_api.ReadHwMonitor(g_api.ControllerCount());
        // With kNone as its RAID slot the page starts on the controller. Selecting kController
        // afterwards therefore changes nothing, and select() just confirms the record.
        RaidDiskPage& p = build(0, kNone);
        select(selection);
        return p;
    }
    // As the user selects an item.
    void select(const QByteArray& record)
    {
        QTreeWidgetItem* item = FindSelectionItem(page->treeWidget(), record);
        // A failed ASSERT leaves this helper but not the calling test, which then goes on with the
        // old selection.
        ASSERT_NE(item, nullptr);
        page->treeWidget()->setCurrentItem(item);
        ASSERT_EQ(page->currentItem(), record);
    }
    // Row 4, column 2 is the Advanced cell of both the controller's and a disk's table. The slot
    // is called directly, without a mouse event.
    void clickAdvanced() { page->slotTableItemClicked(page->infoTable()->item(4, 2)); }
    // The window accessors return null on a page that was not built, so these two helpers are for
    // use after buildOnDemo.
    SmartInfoWindow& smart() { return *page->smartInfoWindow(); }
    SystemInfoWindow& system() { return *page->systemInfoWindow(); }
    // The value column of attribute id in the SMART window, or -1.
    int smartValue(int id)
    {
        // Column 0 holds the attribute id and column 2 its current value. The simulator keeps that
        // value in a uint8_t, so -1 cannot be mistaken for a reading.
        const QTableWidget* t = smart().attributeTable();
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->text().toInt() == id)
                return t->item(r, 2)->text().toInt();
        return -1;
    }
    // Changes the simulated controller and not the API's cache, so the page sees the value only
    // after a new read. An id the disk does not have changes nothing.
    void setSimSmart(int port, int id, uint8_t current)
    {
        std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
        for (sim::SimSmartAttribute& a : enclosure.controller(0).disks[port].smart)
            if (a.id == id)
                a.current = current;
    }
    // isShown() is the window's own open state and isVisible() is what Qt displays. They agree
    // here, but part when the window is hidden along with the main window.
    void expectOpen(AdvInfoWindow& w, bool open)
    {
        EXPECT_EQ(w.isShown(), open);
        EXPECT_EQ(w.isVisible(), open);
    }
};

}  // namespace

// A click on the controller's cell must open the readings window and leave the SMART window
// closed.
TEST_F(PagePopupTest, TheControllersAdvancedCellOpensItsReadings)
{
    RaidDiskPage& p = buildOnDemo(kController);
    expectOpen(system(), false);
    expectOpen(smart(), false);
    clickAdvanced();
    expectOpen(system(), true);
    expectOpen(smart(), false);
    EXPECT_EQ(system().controllerLabel()->text(), QStringLiteral("Controller 1"));
    EXPECT_EQ(DescribeTable(system().readingsTable()),
              QStringList({"   Temperature:#none | 38 Celsius  [Normal]#blue", "   Fan Speed:#none | 2000 RPM  [Normal]#blue",
                           "   Voltage (+3.3V):#none | 3.300V  [Normal]#blue",
                           "   Voltage (+5V):#none | 5.000V  [Normal]#blue",
                           "   Voltage (+12V):#none | 12.000V  [Normal]#blue"}));

    // Other cells of the table open nothing.
    system().close();
    // Each point is column then row, while item() takes row then column, hence the swap. QPoint(1,
    // 4) is the cell left of Advanced and QPoint(2, 3) the one above it.
    for (const QPoint cell : {QPoint(0, 0), QPoint(1, 4), QPoint(2, 3)})
        p.slotTableItemClicked(p.infoTable()->item(cell.y(), cell.x()));
    // A null item must be accepted as well, and opens nothing.
    p.slotTableItemClicked(nullptr);
    expectOpen(system(), false);
}

// The value 77 is set on the controller alone, so finding it in the window proves that the click
// read the disk again. The second half repeats the click with a controller that does not answer.
TEST_F(PagePopupTest, TheDisksAdvancedCellReadsTheSmartDataAfresh)
{
    buildOnDemo(kMember1);
    // The controller changed a value since the last scan.
    setSimSmart(1, 9, 77);
    clickAdvanced();
    expectOpen(smart(), true);
    expectOpen(system(), false);
    // One row for each of the demo disk's 14 attributes; the same count must survive the failed
    // read below.
    EXPECT_EQ(smart().attributeTable()->rowCount(), 14);
    EXPECT_EQ(smartValue(9), 77);
    EXPECT_TRUE(PlainText(smart().titleLabel()).startsWith(QStringLiteral("SMART Information [VEYRA")));
    // Written back into the API's cache.
    EXPECT_EQ(g_api.CopyController(0).smart[1][5].nId, 9);
    // The first index is the port and the second the attribute's position: id 9 is the sixth
    // attribute, so its index is 5.
    EXPECT_EQ(g_api.CopyController(0).smart[1][5].nCurrent, 77);

    // A controller that stopped answering leaves the cached data.
    {
        std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
        enclosure.controller(0).faults.noAnswer = true;
    }
    // The controller now holds 50, but the read fails, so window and cache both stay at 77. A
    // failed read must not clear or overwrite the cached table.
    setSimSmart(1, 9, 50);
    clickAdvanced();
    expectOpen(smart(), true);
    EXPECT_EQ(smart().attributeTable()->rowCount(), 14);
    EXPECT_EQ(smartValue(9), 77);
    EXPECT_EQ(g_api.CopyController(0).smart[1][5].nCurrent, 77);
}

// Closing is tied to the selection, and returning to the item does not undo it. A new click is
// needed to open the window again.
TEST_F(PagePopupTest, AnotherSelectionClosesAWindowForGood)
{
    buildOnDemo(kMember1);
    clickAdvanced();
    expectOpen(smart(), true);
    select(kRaid);
    expectOpen(smart(), false);
    select(kMember1);
    expectOpen(smart(), false);

    select(kController);
    clickAdvanced();
    expectOpen(system(), true);
    // From the controller to a disk: the readings window closes and the SMART window does not open
    // by itself.
    select(kSpare);
    expectOpen(system(), false);
    // The spare's own window, then a member of the same RAID.
    clickAdvanced();
    expectOpen(smart(), true);
    // Both disks use the same SMART window. It must close rather than pass silently from the spare
    // to the member.
    select(kMember1);
    expectOpen(smart(), false);
}

// A refresh rebuilds the tree and selects the stored item again. Since the record is unchanged,
// this does not count as another selection, and the open window is filled again from the cache.
TEST_F(PagePopupTest, ARefreshThatReselectsTheItemKeepsItsWindowCurrent)
{
    buildOnDemo(kSpare);
    clickAdvanced();
    expectOpen(smart(), true);
    // The whole set of tables is copied, changed in one place and stored back, so the other
    // attributes keep their values. Index 3 is the spare's port.
    KVC61X_CONTROLLER_INFO cached = g_api.CopyController(0);
    cached.smart[3][5].nCurrent = 33;
    g_api.StoreSmartTables(0, cached.smart);
    page->slotRefreshGUIData();
    expectOpen(smart(), true);
    // 33 exists in the cache alone, so the refresh took the cached value and did not read the
    // controller.
    EXPECT_EQ(smartValue(9), 33);

    select(kController);
    clickAdvanced();
    g_api.StoreHwMonitor(0, Readings(1, 0x04, 61, 0, 0, 1500));
    page->slotRefreshGUIData();
    expectOpen(system(), true);
    // The table is rebuilt to fit the new readings: it had five rows from the demo and now has
    // two, with no voltage rows left.
    EXPECT_EQ(DescribeTable(system().readingsTable()),
              QStringList({"   Temperature:#none | 61 Celsius  [Abnormal]#red", "   Fan Speed:#none | 1500 RPM  [Normal]#blue"}));
}

// Runs the two update slots with the window closed, open, and hidden with the main window. The two
// spies show whether the page passed a notification on.
TEST_F(PagePopupTest, TheMonitorsNotificationsReachOnlyAnOpenWindow)
{
    buildOnDemo(kController);
    QSignalSpy systemSent(page.get(), &RaidDiskPage::SystemInfoChanged);
    QSignalSpy smartSent(page.get(), &RaidDiskPage::SmartInfoChanged);
    page->slotUpdateSystemInfo();
    page->slotUpdateSmartInfo();
    EXPECT_EQ(systemSent.count(), 0);
    EXPECT_EQ(smartSent.count(), 0);

    clickAdvanced();
    g_api.StoreHwMonitor(0, Readings(1, 0, 40, 0, 0, 1999));
    page->slotUpdateSystemInfo();
    expectOpen(system(), true);
    EXPECT_EQ(DescribeTable(system().readingsTable())[0], QStringLiteral("   Temperature:#none | 40 Celsius  [Normal]#blue"));

    // Hidden with the main window: still refreshed, and not shown by it.
    page->slotUpdateAdvInfoWndState(2);
    // A second new temperature, 42 after 40, tells a refresh made while hidden from the text left
    // over from before.
    g_api.StoreHwMonitor(0, Readings(1, 0, 42, 0, 0, 1999));
    page->slotUpdateSystemInfo();
    EXPECT_TRUE(system().isShown());
    EXPECT_FALSE(system().isVisible());
    EXPECT_EQ(DescribeTable(system().readingsTable())[0], QStringLiteral("   Temperature:#none | 42 Celsius  [Normal]#blue"));

    // The SMART blocks are copied whether or not the window is open.
    select(kMember1);
    KVC61X_CONTROLLER_INFO cached = g_api.CopyController(0);
    cached.smart[1][5].nCurrent = 12;
    g_api.StoreSmartTables(0, cached.smart);
    page->slotUpdateSmartInfo();
    // Selecting the member closed the readings window and the SMART window has not been opened
    // yet, so there is nobody to notify.
    EXPECT_EQ(smartSent.count(), 0);
    cached.smart[1][5].nCurrent = 13;
    g_api.StoreSmartTables(0, cached.smart);
    page->slotTableItemClicked(page->infoTable()->item(4, 2));
    // The re-read found the controller's own value again.
    EXPECT_EQ(smartValue(9), 86);
    // Copied again because the click has just rewritten the cache. Storing the older copy would
    // bring back the values from before that read.
    cached = g_api.CopyController(0);
    cached.smart[1][5].nCurrent = 14;
    g_api.StoreSmartTables(0, cached.smart);
    page->slotUpdateSmartInfo();
    // Unlike the click, the monitor's slot does not read the controller: it shows 14 from the
    // cache, not 86.
    EXPECT_EQ(smartValue(9), 14);
    expectOpen(smart(), true);
}

// Covers both ways to be without controllers: they disappear while a window is open, and a page is
// built when there are none.
TEST_F(PagePopupTest, WithoutControllersTheSlotsOnlyClose)
{
    buildOnDemo(kController);
    clickAdvanced();
    expectOpen(system(), true);
    // The controllers went away: the rebuilt tree closes the window.
    g_api.SetHasController(false);
    page->slotRefreshGUIData();
    expectOpen(system(), false);
    // Destroys the first page with its windows before another is built on the same fixture.
    page.reset();

    RaidDiskPage& p = build(0, kNone);
    EXPECT_EQ(p.controllerCount(), 0);
    QSignalSpy systemSent(&p, &RaidDiskPage::SystemInfoChanged);
    QSignalSpy smartSent(&p, &RaidDiskPage::SmartInfoChanged);
    p.slotUpdateSystemInfo();
    p.slotUpdateSmartInfo();
    p.slotTableItemClicked(p.infoTable()->item(0, 1));
    EXPECT_EQ(systemSent.count() + smartSent.count(), 0);
    // The two windows have different types, so the casts give the list one common pointer type.
    for (AdvInfoWindow* w : {static_cast<AdvInfoWindow*>(p.systemInfoWindow()),
                             static_cast<AdvInfoWindow*>(p.smartInfoWindow())}) {
        // No click can open a window here, so the test forces it open. State 1, which otherwise
        // brings an open window back, must then close it and clear its flag.
        w->setShown(true);
        w->show();
        p.slotUpdateAdvInfoWndState(1);
        EXPECT_FALSE(w->isShown());
        EXPECT_FALSE(w->isVisible());
    }
}

// A page constructed but not built has null window pointers, so the four slots must return before
// using them.
TEST_F(PagePopupTest, ABarePageHasNoWindows)
{
    RaidDiskPage p(nullptr);
    p.slotUpdateAdvInfoWndState(1);
    p.slotUpdateSystemInfo();
    p.slotUpdateSmartInfo();
    p.slotTableItemClicked(nullptr);
    EXPECT_EQ(p.smartInfoWindow(), nullptr);
    EXPECT_EQ(p.systemInfoWindow(), nullptr);
}
