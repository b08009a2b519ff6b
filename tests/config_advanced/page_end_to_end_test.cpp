// The advanced configuration page in the real main window on the simulated
// enclosure: what the user sees on the demo enclosure, and jobs that go
// through the worker to the simulated controller and come back as its
// events.

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QThread>

#include "app/main_window.h"
#include "controller/kvraid_api.h"
#include "shell/message_box.h"
#include "shell/progress_message.h"
#include "shell/skin_button.h"
#include "simulator/scenario.h"
#include "simulator/sim_state.h"
#include "tests/app/config_job_fixture.h"
#include "tests/app/main_window_fixture.h"
#include "tests/config_advanced/adv_page_fixture.h"
#include "tests/support/config_page_support.h"

namespace {

// Adds the way to the advanced page to the fixture that runs jobs in the real window.
class AdvPageInMainWindow : public ConfigJobInMainWindow {
protected:
    // The scenario in the main window, on the advanced configuration page.
    ConfigurationAdvPage& openPage(const QByteArray& json)
    {
        // The scenario is loaded before the window is opened, so that the window starts with its
        // disks; the page is then reached through its tab as a user would.
        load(json);
        KVRaidMgrDlg& w = openForJobs();
        w.tabButton(KVRaidMgrDlg::ID_CONFIG_RAID_ADV_TAB)->click();
        return *w.configurationAdvPage();
    }
    // Supplies the page's own worker. Declaring this overload hides the inherited one, so the call
    // has to name the base class.
    void finishJob(ConfigurationAdvPage& page) { ConfigJobInMainWindow::finishJob(page, page.configureWorker()); }
};

// Kept apart because two tests need it: the map at the start, and again after a failed job that
// must have changed nothing. Each area here fills its disk and so takes the full 284 pixels.
const QStringList kDemoMap = {
    "0.0 190,118 100x40 disk 'Disk1/1862.97 GB'", "0.1 295,118 284x40 raid0 'M0(P0)/1862.97 GB'",
    "1.0 190,161 100x40 disk 'Disk2/1862.97 GB'", "1.1 295,161 284x40 raid0 'M1(P0)/1862.97 GB'",
    "2.0 190,204 100x40 disk 'Disk3/1862.97 GB'", "2.1 295,204 284x40 raid0 'M2(P0)/1862.97 GB'",
    "3.0 190,247 100x40 disk 'Disk4/1862.97 GB'", "3.1 295,247 284x40 raid0 'Spare(P0)/1862.97 GB'",
    "4.0 190,290 100x40 disk 'Disk5/931.50 GB'",  "4.1 295,290 284x40 free 'Unreleased/931.50 GB'"};

TEST_F(AdvPageInMainWindow, TheDemoEnclosureAndDeletingItsRaid)
{
    ConfigurationAdvPage& page = openPage(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = *window;
    EXPECT_EQ(w.advancedStack()->currentWidget(), &page);
    EXPECT_EQ(page.geometry(), QRect(0, 0, 609, 391));

    ConfigurationAdvPageProbe p(page);
    EXPECT_EQ(p.controllerLabel()->text(), QStringLiteral("Controller 1"));
    // One free disk: only LARGE.
    ASSERT_EQ(p.typeCombo()->count(), 1);
    EXPECT_EQ(p.typeCombo()->itemText(0), QStringLiteral("LARGE"));
    // The demo has one RAID, in slot 0, so every other slot's box must be hidden.
    for (int slot = 0; slot < kRaidSlotCount; ++slot)
        EXPECT_EQ(p.raidBox(slot)->isHidden(), slot != 0) << slot;
    // RAID 5 over three disks holds the data of two: 2 x 1862.97 GB gives 3725.94 GB.
    EXPECT_EQ(p.raidBox(0)->text(), QStringLiteral("Data\n(3725.94 GB)"));
    EXPECT_EQ(DescribeTable(p.table()), QStringList({"1 | Data | RAID 5 | 3725.94 GB | D1, D2, D3"}));
    EXPECT_EQ(DescribeMap(page), kDemoMap);

    p.deleteRadio()->click();
    p.raidBox(0)->click();
    // Three members and the dedicated spare are marked.
    EXPECT_EQ(DescribeMap(page).filter(QStringLiteral(" mark0 ")).size(), 4);
    ASSERT_TRUE(p.apply()->isEnabled());
    p.apply()->click();
    // These pending values are read before the job is finished, since the window sets the type
    // back to 0 when it ends.
    EXPECT_EQ(w.pendingConfigureType(), 4);
    EXPECT_EQ(w.pendingDeleteInfo().count, 1);
    EXPECT_EQ(w.pendingDeleteInfo().diskCount[0], 4);
    EXPECT_TRUE(w.progressWindow()->isVisible());

    // Lets the worker and the events of the simulated controller run to their end; the checks that
    // follow rely on the refreshed page.
    finishJob(page);
    ASSERT_EQ(closed->count(), 1);
    // The first argument of the signal tells whether the job succeeded.
    EXPECT_TRUE(closed->at(0).at(0).toBool());
    EXPECT_TRUE(w.progressWindow()->isFilling());
    EXPECT_EQ(w.pendingConfigureType(), 0);
    EXPECT_FALSE(g_api.IsConfiguring());
    EXPECT_EQ(DescribeTable(p.table()), QStringList({" | No RAID! |  |  | "}));
    EXPECT_TRUE(p.raidBox(0)->isHidden());
    EXPECT_FALSE(p.noRaidLabel()->isHidden());
    EXPECT_TRUE(p.deleteRadio()->isChecked());
    // The confirmation is the only box of the whole run, so success is not reported by another
    // one.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Deleting RAID will result")));
}

TEST_F(AdvPageInMainWindow, AWriteTheControllerRefusesEndsTheProgressWindowWithFailure)
{
    ConfigurationAdvPage& page = openPage(sim::DemoScenarioJson());
    ConfigurationAdvPageProbe p(page);
    // Must be in force before Apply, because the worker may start writing as soon as it has the
    // job.
    failControllerWrites(true);
    p.deleteRadio()->click();
    p.raidBox(0)->click();
    p.apply()->click();
    // Waits up to a minute for the worker to end before writes are allowed again; otherwise a late
    // write could still succeed and the job would not fail.
    ASSERT_TRUE(page.configureWorker().wait(QDeadlineTimer(60000)));
    failControllerWrites(false);
    finishJob(page);
    // A fatal check inside the helper would only leave the helper, so this macro carries the stop
    // over to the test.
    ASSERT_NO_FATAL_FAILURE(expectJobFailed());
    // The page offers the RAID again at once.
    EXPECT_EQ(DescribeTable(p.table()), QStringList({"1 | Data | RAID 5 | 3725.94 GB | D1, D2, D3"}));
    EXPECT_EQ(DescribeMap(page), kDemoMap);
    EXPECT_TRUE(p.raidBox(0)->isEnabled());
    EXPECT_FALSE(p.raidBox(0)->isChecked());
    EXPECT_TRUE(p.deleteRadio()->isChecked());
}

TEST_F(AdvPageInMainWindow, ALargeOverTheDemosFreeDisk)
{
    ConfigurationAdvPage& page = openPage(sim::DemoScenarioJson());
    ConfigurationAdvPageProbe p(page);
    p.typeCombo()->setCurrentIndex(0);
    ASSERT_EQ(p.currentRaidType(), LEVEL_LARGE);
    // The offer: the free disk on the first line.
    EXPECT_EQ(DescribeMap(page), QStringList({"4.0 190,118 100x40 disk 'Disk5/931.50 GB'",
                                              "4.1 295,118 284x40 free 'Unreleased/931.50 GB'"}));
    // The disk keeps its port number 4 although the offer has moved it to the first line.
    p.diskBox(4)->click();
    ASSERT_TRUE(p.apply()->isEnabled());
    p.apply()->click();
    EXPECT_EQ(window->pendingConfigureType(), 3);
    // The disk has 931.50 x 32 = 29808 units and the RAID takes one less. That is why the table
    // shows 931.47 GB afterwards.
    EXPECT_EQ(+window->pendingVolume().memberSize[0], 29807u);
    finishJob(page);
    ASSERT_EQ(closed->count(), 1);
    EXPECT_TRUE(closed->at(0).at(0).toBool());
    const QStringList rows = DescribeTable(p.table());
    ASSERT_EQ(rows.size(), 2);
    // The name is left open and only the level, the capacity and the disk are compared.
    EXPECT_TRUE(rows[1].contains(QStringLiteral(" | LARGE | 931.47 GB | D5"))) << rows[1].toStdString();
}

QByteArray CreateScenario()
{
    QFile file(QStringLiteral(KV_ADV_SCENARIO));
    // A fatal check is not possible in a function that returns a value. If the file cannot be
    // opened, the test is marked as failed and goes on with empty data.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST_F(AdvPageInMainWindow, ARaid5SizedWithTheSliderAndProtectedByAPassword)
{
    ConfigurationAdvPage& page = openPage(CreateScenario());
    ConfigurationAdvPageProbe p(page);
    // Capability bits 0, 2 and 7.
    EXPECT_EQ(g_api.CopyController(0).systemInfo.nCapability & 0x85u, 0x85u);
    // The entry is found by its level and not by its position. A missing entry gives index -1, and
    // the assertion that follows stops the test.
    p.typeCombo()->setCurrentIndex(p.typeCombo()->findData(int(LEVEL_RAID5)));
    ASSERT_EQ(p.currentRaidType(), LEVEL_RAID5);
    // Two single disks, a disk behind a page-0 area, one before a page-1
    // area; the disk holding both areas is not offered.
    EXPECT_EQ(DescribeMap(page),
              QStringList({"0.0 190,118 100x40 disk 'Disk1/31.25 GB'",
                           "0.1 295,118 284x40 free 'Unreleased/31.25 GB'",
                           "1.0 190,161 100x40 disk 'Disk2/18.75 GB'",
                           "1.1 295,161 284x40 free 'Unreleased/18.75 GB'",
                           "2.0 190,204 100x40 disk 'Disk3/62.47 GB'", "2.1 295,204 71x40 raid0 'M0(P0)/15.63 GB'",
                           "2.4 366,204 213x40 free 'Unreleased/46.84 GB'",
                           "4.0 190,247 100x40 disk 'Disk5/62.50 GB'",
                           "4.1 295,247 136x40 free 'Unreleased/37.50 GB'",
                           "4.2 431,247 91x40 raid1 'M1(P0)/15.63 GB'",
                           "4.3 522,247 57x40 free 'Unreleased/9.38 GB'"}));
    // Leaves out port 1, whose 18.75 GB would be the smallest area and limit the size. Port 0 with
    // 1000 units is now the smallest.
    for (int port : {0, 2, 4})
        p.diskBox(port)->click();
    EXPECT_EQ(window->configurationAdvPage(), &page);
    page.slotShowSlider(1);
    ASSERT_EQ(p.slider()->maximum(), 31);
    // Imitates a drag: pressed, moved, released. The order matters, because the slider reports a
    // movement by the user only while it is down and the release only after it was pressed.
    p.slider()->setSliderDown(true);
    p.slider()->setSliderPosition(20);
    p.slider()->setSliderDown(false);
    const RAID_VOLUME chosen = p.newVolume();
    // The top of the range is 31 and the chosen position 20, which is 11 steps of 32 units lower:
    // 999 - 352 = 647. The 999 is one unit less than the smallest disk offers. RAID 5 over three
    // members then holds 2 x 647 = 1294.
    EXPECT_EQ(+chosen.memberSize[0], 647u);
    EXPECT_EQ(+chosen.nTotalCapacity, 1294u);
    // The group comes first, since an unchecked group box keeps its fields disabled and the typed
    // keys would be lost.
    p.passwordGroup()->setChecked(true);
    QTest::keyClicks(p.password(), QStringLiteral("pw5"));
    ASSERT_TRUE(p.apply()->isEnabled());
    p.apply()->click();
    finishJob(page);
    ASSERT_EQ(closed->count(), 1);
    EXPECT_TRUE(closed->at(0).at(0).toBool());

    // The controller holds the RAID as it was chosen.
    const KVC61X_CONTROLLER_INFO c = g_api.CopyController(0);
    int found = -1;
    // Looks the RAID up by its level, so the test does not depend on the slot it was given.
    for (int slot = 0; slot < kRaidSlotCount; ++slot)
        if (c.portInfo.raid[slot].nPresence == RAID_PRESENT && c.portInfo.raid[slot].nLevel == LEVEL_RAID5)
            found = slot;
    ASSERT_GE(found, 0);
    const RAID_PORT raid = c.portInfo.raid[found];
    EXPECT_EQ(+raid.nCapacity, 1294u);
    // Compares all 8 bytes, so the unused rest of the field must be zero as well.
    EXPECT_EQ(std::memcmp(raid.password, "pw5\0\0\0\0\0", 8), 0);
    ASSERT_EQ(raid.nMemberCount, 3);
    for (int k = 0; k < 3; ++k) {
        const RAID_MEMBER m = raid.member[k];
        EXPECT_EQ(+m.nSize, 647u);
        // The controller must keep the members in the order in which they were chosen, so both
        // lists are compared index by index.
        EXPECT_EQ(m.nPort, chosen.memberPort[k]);
        EXPECT_EQ(m.nPage, chosen.memberPage[k]);
        EXPECT_EQ(+m.nStart, +chosen.memberStart[k]);
    }
    // Member 1 is port 2, whose page 0 already holds an area of 500 units. The new member
    // therefore goes on page 1 and starts right behind it.
    EXPECT_EQ(chosen.memberPage[1], 1);
    EXPECT_EQ(+chosen.memberStart[1], 500u);
    const QStringList rows = DescribeTable(p.table());
    ASSERT_EQ(rows.size(), 3);
    // 1294 units are 40.44 GB, and ports 0, 2 and 4 appear as D1, D3 and D5.
    EXPECT_TRUE(rows[2].endsWith(QStringLiteral(" | RAID 5 | 40.44 GB | D1, D3, D5"))) << rows[2].toStdString();
}

}  // namespace
