// The basic configuration page in the real main window on the demo
// enclosure: what the user sees, DELETE ALL RAID, how the page follows the
// monitoring thread, and its jobs carried out by the simulated controller.

#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QTableWidget>
#include <QThread>
#include <QTreeWidget>

#include "app/main_window.h"
#include "controller/kvraid_api.h"
#include "shell/skin_button.h"
#include "shell/message_box.h"
#include "shell/progress_message.h"
#include "simulator/scenario.h"
#include "simulator/sim_state.h"
#include "status/raid_disk_page.h"
#include "tests/app/config_job_fixture.h"
#include "tests/app/main_window_fixture.h"
#include "tests/config_basic/config_page_fixture.h"
#include "tests/support/config_page_support.h"

namespace {

using BasicPageInMainWindow = MainWindowTest;

// Two entries for each disk, in row.column order: column 0 is the disk itself, column 1 what lies
// on it. Rows are 45 pixels apart, 130, 175, 220 and so on. The spare counts as raid0 too, so
// marking changes its entry along with the three members.
const QStringList kDemoMap = {
    "0.0 180,130 100x40 disk 'Disk1/1862.97 GB'",  "0.1 285,130 294x40 raid0 'M0(P0)/1862.97 GB'",
    "1.0 180,175 100x40 disk 'Disk2/1862.97 GB'",  "1.1 285,175 294x40 raid0 'M1(P0)/1862.97 GB'",
    "2.0 180,220 100x40 disk 'Disk3/1862.97 GB'",  "2.1 285,220 294x40 raid0 'M2(P0)/1862.97 GB'",
    "3.0 180,265 100x40 disk 'Disk4/1862.97 GB'",  "3.1 285,265 294x40 raid0 'Spare(P0)/1862.97 GB'",
    "4.0 180,310 100x40 disk 'Disk5/931.50 GB'",   "4.1 285,310 294x40 free 'Unreleased/931.50 GB'"};

// The list is taken by value, so the replacement edits a copy and kDemoMap stays as it is. The
// spaces around the word limit the match to the kind field, and the entry for the free disk has
// nothing to replace.
QStringList Marked(QStringList map)
{
    return map.replaceInStrings(QStringLiteral(" raid0 "), QStringLiteral(" mark0 "));
}

// Goes once round the page: idle, DELETE ALL RAID chosen, then cancelled. The last map must equal
// the first, which shows that choosing alone changes nothing lasting.
TEST_F(BasicPageInMainWindow, TheDemoEnclosureIdleAndWithDeleteAllRaid)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    ConfigurationPage* page = w.configurationPage();
    ASSERT_NE(page, nullptr);
    w.tabButton(KVRaidMgrDlg::ID_CONFIG_RAID_TAB)->click();
    EXPECT_EQ(w.basicStack()->currentWidget(), page);
    EXPECT_EQ(page->geometry(), QRect(0, 0, 609, 391));

    ConfigurationPageProbe p(*page);
    EXPECT_EQ(p.controllerLabel()->text(), QStringLiteral("Controller 1"));
    // One free disk: only LARGE is offered, and it cannot be chosen; the
    // RAID can be deleted.
    for (int code = 0; code < ConfigurationPage::kRaidTypeCount; ++code) {
        const bool shown = code == LEVEL_LARGE || code == ConfigurationPage::kDeleteAll;
        // isHidden() tells whether this radio itself was hidden, whatever its parents do, so the
        // check does not depend on the page being on screen.
        EXPECT_EQ(!p.radio(code)->isHidden(), shown) << code;
        EXPECT_EQ(p.radio(code)->isEnabled(), code == ConfigurationPage::kDeleteAll) << code;
    }
    EXPECT_FALSE(p.apply()->isEnabled());
    // RAID 5 gives one disk's worth to parity: 2 x 1862.97 GB = 3725.94 GB. The spare on Disk4 is
    // not listed among the members.
    EXPECT_EQ(DescribeTable(p.table()), QStringList({"1. | Data | RAID 5 | 3725.94 GB | D1, D2, D3"}));
    EXPECT_EQ(DescribeMap(*page), kDemoMap);

    p.radio(ConfigurationPage::kDeleteAll)->click();
    EXPECT_EQ(p.currentRaidType(), ConfigurationPage::kDeleteAll);
    // Each cell's text is followed by its colour when it has a marked one, so this also proves
    // that the whole row turned red.
    EXPECT_EQ(DescribeTable(p.table()),
              QStringList({"1.#red | Data#red | RAID 5#red | 3725.94 GB#red | D1, D2, D3#red"}));
    EXPECT_FALSE(p.table()->item(0, 0)->icon().isNull());
    EXPECT_EQ(DescribeMap(*page), Marked(kDemoMap));
    EXPECT_FALSE(p.passwordGroup()->isEnabled());
    EXPECT_TRUE(p.apply()->isEnabled());
    EXPECT_TRUE(p.cancel()->isEnabled());

    p.cancel()->click();
    // -1 means that no type is chosen.
    EXPECT_EQ(p.currentRaidType(), -1);
    EXPECT_FALSE(p.apply()->isEnabled());
    EXPECT_EQ(DescribeMap(*page), kDemoMap);
}

TEST_F(BasicPageInMainWindow, ThePageFollowsTheMonitoringThread)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    ConfigurationPage* page = w.configurationPage();
    ConfigurationPageProbe p(*page);
    p.radio(ConfigurationPage::kDeleteAll)->click();

    // The free disk leaves: the choice stays, its line goes.
    {
        // The braces end the lock right after the unplugging, so it is no longer held when the
        // poll below reads the enclosure.
        std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
        enclosure.controller(0).unplugDisk(4);
    }
    w.monitorThread().pollOnce();
    EXPECT_EQ(p.currentRaidType(), ConfigurationPage::kDeleteAll);
    // The first eight entries are the two for each of the disks 1 to 4. Entries 4.0 and 4.1 belong
    // to the disk that left.
    EXPECT_EQ(DescribeMap(*page), Marked(kDemoMap.mid(0, 8)));

    // The first refresh after a job ends the configuring state.
    g_api.SetConfiguring(true);
    // No job runs here. The flag is set by hand and the signal emitted by hand, so the refresh
    // alone must clear it.
    emit w.InfoChanged();
    EXPECT_FALSE(g_api.IsConfiguring());
}

// Tests call openDemo() first, then apply() to choose a type and start its job, then finishJob()
// to see the job through. The window is reached later through the fixture's own member.
class BasicJobInMainWindow : public ConfigJobInMainWindow {
protected:
    // The demo enclosure in the main window, on the basic configuration page.
    ConfigurationPage& openDemo()
    {
        load(sim::DemoScenarioJson());
        // Ties the enclosure to the state file whose existence the first test checks after its
        // jobs.
        sim::KeepEnclosureState(enclosure, sim::StateFilePath(QStringLiteral("demo")));
        KVRaidMgrDlg& w = openForJobs();
        w.tabButton(KVRaidMgrDlg::ID_CONFIG_RAID_TAB)->click();
        return *w.configurationPage();
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The second check comes
    // after the click because Apply is enabled only once a type is chosen.
    void apply(ConfigurationPage& page, int type)
    {
        ConfigurationPageProbe p(page);
        ASSERT_TRUE(p.radio(type)->isEnabled()) << type;
        p.radio(type)->click();
        ASSERT_TRUE(p.apply()->isEnabled());
        p.apply()->click();
    }
    // This overload hides the inherited one of the same name, so the call must name the base class
    // to compile.
    void finishJob(ConfigurationPage& page) { ConfigJobInMainWindow::finishJob(page, page.configureWorker()); }
};

const char* const kDeleteConfirm =
    "Selecting <DELETE ALL RAID(s)> will result in all previous volumes being deleted and the data will be lost.\n"
    "Do you want to continue it?";
const char* const kCreateConfirm =
    "Specifying a basic RAID configuration will result in all previous volumes being deleted and the data will be "
    "lost.\nDo you want to continue it?";

TEST_F(BasicJobInMainWindow, DeleteAllRaidThenRaid0OverTheFreedDisks)
{
    ConfigurationPage& page = openDemo();
    ConfigurationPageProbe p(page);
    apply(page, ConfigurationPage::kDeleteAll);
    // The main window keeps the job: one RAID with three members and the
    // dedicated spare.
    EXPECT_EQ(window->pendingConfigureType(), 2);
    EXPECT_EQ(window->pendingDeleteInfo().count, 1);
    EXPECT_EQ(window->pendingDeleteInfo().memberCount[0], 3);
    EXPECT_EQ(window->pendingDeleteInfo().diskCount[0], 4);
    EXPECT_TRUE(window->progressWindow()->isVisible());
    finishJob(page);
    ASSERT_EQ(closed->count(), 1);
    EXPECT_TRUE(closed->at(0).at(0).toBool());
    EXPECT_TRUE(window->progressWindow()->isFilling());
    // The pending type goes from 2 for the deletion back to 0 when the job is over; the creation
    // below sets it to 1.
    EXPECT_EQ(window->pendingConfigureType(), 0);
    EXPECT_FALSE(g_api.IsConfiguring());
    EXPECT_EQ(DescribeTable(p.table()), QStringList({" | No RAID! |  |  | "}));
    // Comparing the whole list also proves that no second box appeared.
    EXPECT_EQ(boxTexts(), QStringList({QString::fromLatin1(kDeleteConfirm)}));

    // Both records gather entries over the whole test. Without clearing them, the second job would
    // be counted as closing number two and its box compared together with the first one.
    boxes.clear();
    closed->clear();
    apply(page, LEVEL_RAID0);
    EXPECT_EQ(window->pendingConfigureType(), 1);
    // All five disks are free after the deletion: the three members, the former spare and the one
    // that was free before.
    EXPECT_EQ(window->pendingVolume().nMemberCount, 5);
    finishJob(page);
    ASSERT_EQ(closed->count(), 1);
    EXPECT_TRUE(closed->at(0).at(0).toBool());
    EXPECT_EQ(boxTexts(), QStringList({QString::fromLatin1(kCreateConfirm)}));
    const QStringList rows = DescribeTable(p.table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].contains(QStringLiteral(" | RAID 0 | "))) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral(" | D1, D2, D3, D4, D5"))) << rows[0].toStdString();
    // The status page shows the new RAID with its five members.
    const QStringList tree = DescribeTree(window->raidDiskPage()->treeWidget());
    // Seven lines are one at the top, the RAID at index 1 and its five members. The size is
    // asserted first because the next line indexes into the list.
    ASSERT_EQ(tree.size(), 7) << tree.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(tree[1].startsWith(QStringLiteral("  P0 : RAID0-1 {blue,NormalRaid.png}"))) << tree[1].toStdString();
    // The simulator keeps the new layout for the next run.
    EXPECT_TRUE(QFile::exists(sim::StateFilePath(QStringLiteral("demo"))));
}

TEST_F(BasicJobInMainWindow, AJobTheControllerCannotBeWrittenFailsOnceWithoutARestartQuestion)
{
    ConfigurationPage& page = openDemo();
    // The controller's drive takes no writes while the job runs.
    failControllerWrites(true);
    apply(page, ConfigurationPage::kDeleteAll);
    // The worker must have ended before writes are allowed again; otherwise a late attempt could
    // succeed and the job would not fail. The limit is 60,000 ms.
    ASSERT_TRUE(page.configureWorker().wait(QDeadlineTimer(60000)));
    failControllerWrites(false);
    finishJob(page);
    // A fatal failure inside the helper would not stop this test by itself, and the next line
    // needs a second box to exist.
    ASSERT_NO_FATAL_FAILURE(expectJobFailed());
    EXPECT_TRUE(boxes[1].text.contains(QStringLiteral("RAID Configuration fail! Please retry it.")));
    // The page can be used again at once; the RAID is still there.
    EXPECT_EQ(DescribeTable(ConfigurationPageProbe(page).table()).size(), 1);
    // One row is not proof enough, as an empty controller also shows a single row saying "No
    // RAID!".
    EXPECT_FALSE(DescribeTable(ConfigurationPageProbe(page).table())[0].contains(QStringLiteral("No RAID!")));
}

TEST_F(BasicJobInMainWindow, QuittingWaitsForARunningJobAndGivesUpAWaitingOne)
{
    // A job inside its write: the window's end waits until it is whole.
    ConfigurationPage& page = openDemo();
    // Set before the job starts, so that the worker is sure to meet the hold.
    jobClock.holdSettle = true;
    apply(page, ConfigurationPage::kDeleteAll);
    while (!jobClock.inSettle)
        std::this_thread::yield();
    std::atomic<bool> closing{false};
    // close() blocks this thread until the job is done, so another thread has to release the hold.
    // It waits for the flag so that the job is still held when closing starts.
    std::thread releaser([&] {
        while (!closing)
            std::this_thread::yield();
        jobClock.releaseSettle = true;
    });
    closing = true;
    close();
    // The thread uses the local flag by reference and must be joined before either goes out of
    // scope.
    releaser.join();
    EXPECT_FALSE(g_api.IsDeviceBusy());
    EXPECT_TRUE(g_api.IsConfiguring()) << "the job ran to its end";

    // A job waiting for the device is given up: nothing is set or written.
    g_api.SetConfiguring(false);
    jobClock.holdSettle = false;
    g_api.SetForceRescan(1);
    ASSERT_EQ(g_api.ScanControllers(), 1);
    ConfigurationPage& again = *open().configurationPage();
    jobClock.ticker = window->progressWindow()->timerThread();
    // The test itself takes the device, so the worker started below keeps running without getting
    // its turn.
    ASSERT_TRUE(g_api.SetDeviceBusy(true));
    ConfigurationPageProbe p(again);
    p.radio(LEVEL_RAID0)->click();
    p.apply()->click();
    ASSERT_TRUE(again.configureWorker().isRunning());
    // Emptied just before closing, so the log holds only what the given-up job and the shutdown
    // send. Commands other than the pair checked below are allowed.
    enclosure.clearCommandLog();
    close();
    EXPECT_FALSE(g_api.IsConfiguring());
    for (const sim::SimCommandRecord& r : enclosure.commandLog())
        EXPECT_FALSE(r.cls == 3 && r.sub == 4) << "a configuration was written";
}

}  // namespace
