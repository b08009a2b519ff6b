// The maintenance pages through the real main window on the demo enclosure:
// a firmware update from the firmware tab to the result box, a flash that
// the user quits in the middle of, and RAID settings confirmed by the next
// polling cycle.

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "controller/kvraid_api.h"
#include "controller/sectors.h"
#include "controller/settings.h"
#include "maintenance/firmware_page.h"
#include "maintenance/raid_misc_setting_page.h"
#include "platform/restart.h"
#include "shell/skin_button.h"
#include "simulator/scenario.h"
#include "simulator/sim_controller.h"
#include "status/raid_disk_page.h"
#include "tests/maintenance/maintenance_fixture.h"

namespace {

class CountingRestarter : public platform::Restarter {
public:
    bool restart() override
    {
        ++calls;
        return true;
    }
    int calls = 0;
};

// Holds the fake clock's pauses of the given lengths until it is opened.
class PauseGate {
public:
    void hold(int64_t ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_open || std::find(m_lengths.begin(), m_lengths.end(), ms) == m_lengths.end())
            return;
        ++m_waiting;
        m_cv.notify_all();
        m_cv.wait(lock, [this] { return m_open; });
    }
    void close(std::vector<int64_t> lengths)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lengths = std::move(lengths);
        m_open = false;
    }
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_cv.notify_all();
    }
    bool isOpen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_open;
    }
    int waiting()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_waiting;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<int64_t> m_lengths;
    bool m_open = true;
    int m_waiting = 0;
};

class MaintenanceWindowTest : public MaintenanceTest {
protected:
    void SetUp() override
    {
        MaintenanceTest::SetUp();
        platform::setRestarter(&restarter);
        clock.setOnPause([this](int64_t ms) { gate.hold(ms); });
    }
    void TearDown() override
    {
        gate.open();
        MaintenanceTest::TearDown();
        clock.setOnPause({});
        platform::setRestarter(nullptr);
    }

    // The demo enclosure's window on its firmware page, the image chosen.
    KVRaidMgrDlg& openFirmwarePage(int imageLength)
    {
        load(sim::DemoScenarioJson());
        KVRaidMgrDlg& w = open();
        w.advancedModeButton()->click();
        w.tabButton(KVRaidMgrDlg::ID_FIRMWARE_TAB)->click();
        image = firmwareImage(chip(), imageLength);
        w.firmwarePage()->firmwareFileEdit()->setText(writeFile(QStringLiteral("update.bin"), image));
        return w;
    }

    sim::SimController& chip() { return enclosure.controller(0); }

    // Both flash copies hold the image with the controller's serial in it.
    bool flashHoldsImage()
    {
        std::vector<uint8_t> stamped = image;
        kvc::PutLe32(&stamped[248], chip().serial);
        if (chip().flash.size() != 2)
            return false;
        for (const sim::SimFlashChip& f : chip().flash)
            if (f.data.size() < stamped.size() || std::memcmp(f.data.data(), stamped.data(), stamped.size()) != 0)
                return false;
        return true;
    }

    CountingRestarter restarter;
    PauseGate gate;
    std::vector<uint8_t> image;
};

TEST_F(MaintenanceWindowTest, AFirmwareUpdateRunsFromTheFirmwareTabToItsResult)
{
    KVRaidMgrDlg& w = openFirmwarePage(6000);
    FirmwarePage* page = w.firmwarePage();
    ASSERT_EQ(w.advancedStack()->currentWidget(), page);
    QList<int> shown;
    QObject::connect(page->progressBar(), &QProgressBar::valueChanged, [&](int v) { shown << v; });
    bool lockedDuringBox = false;
    answer = [&](const MessageBoxRequest&) {
        // The box stays open until the poller has caught up with the flash.
        EXPECT_TRUE(waitFor([&] { return page->progressBar()->value() == 100; }));
        lockedDuringBox = g_api.IsFirmwareUpdating() && !w.tabButton(KVRaidMgrDlg::ID_EMAIL_TAB)->isEnabled()
                          && !w.tabButton(KVRaidMgrDlg::ID_CONFIG_RAID_ADV_TAB)->isEnabled()
                          && !w.tabButton(KVRaidMgrDlg::ID_RAID_MISC_TAB)->isEnabled()
                          && !w.basicModeButton()->isEnabled() && page->progressBar()->isVisibleTo(page);
        return QMessageBox::Ok;
    };

    page->updateButton()->click();
    EXPECT_FALSE(w.tabButton(KVRaidMgrDlg::ID_CONFIG_RAID_ADV_TAB)->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !page->isUpdateRunning(); }));

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Update the firmware successfully!")));
    EXPECT_TRUE(lockedDuringBox);
    EXPECT_TRUE(flashHoldsImage());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), 100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    for (int id : {51, 52, 53, 54})
        EXPECT_TRUE(w.tabButton(id)->isEnabled()) << id;
    EXPECT_TRUE(w.basicModeButton()->isEnabled());
    EXPECT_FALSE(page->progressBar()->isVisibleTo(page));
    EXPECT_FALSE(g_api.IsFirmwareUpdating());
    EXPECT_FALSE(g_api.IsDeviceBusy());
    EXPECT_EQ(restarter.calls, 0);
}

TEST_F(MaintenanceWindowTest, AVerifyFaultInTheFirstAttemptStillEndsAtHundredAndNeverAbove)
{
    KVRaidMgrDlg& w = openFirmwarePage(3000);
    FirmwarePage* page = w.firmwarePage();
    chip().flashFaults.corruptReads = 1;
    QList<int> shown;
    QObject::connect(page->progressBar(), &QProgressBar::valueChanged, [&](int v) { shown << v; });
    answer = [&](const MessageBoxRequest&) {
        EXPECT_TRUE(waitFor([&] { return page->progressBar()->value() == 100; }));
        return QMessageBox::Ok;
    };
    page->updateButton()->click();
    ASSERT_TRUE(waitFor([&] { return !page->isUpdateRunning(); }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    EXPECT_TRUE(flashHoldsImage());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), 100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_LE(*std::max_element(shown.begin(), shown.end()), 100);
}

TEST_F(MaintenanceWindowTest, QuittingInTheMiddleOfAFlashEndsOnlyOnceTheFlashIsWhole)
{
    KVRaidMgrDlg& w = openFirmwarePage(6000);
    // The flash stops at its first page, the poller at its first look.
    gate.close({100, 50});
    w.firmwarePage()->updateButton()->click();
    ASSERT_TRUE(waitFor([&] { return gate.waiting() >= 2; }));
    EXPECT_FALSE(flashHoldsImage());

    // Without a tray the close button quits, as the tray's Quit and a close
    // request do: the event loop ends with the flash still held.
    QTimer::singleShot(0, w.closeButton(), &QAbstractButton::click);
    QApplication::exec();
    EXPECT_FALSE(gate.isOpen());
    // The flash goes on only as the window is torn down (its title picture
    // goes before the page stacks).
    QObject::connect(w.titleLabel(), &QObject::destroyed, [this] { gate.open(); });
    close();

    EXPECT_TRUE(flashHoldsImage());
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(g_api.IsFirmwareUpdating());
    EXPECT_FALSE(g_api.IsDeviceBusy());
    EXPECT_EQ(restarter.calls, 0);
}

TEST_F(MaintenanceWindowTest, RaidSettingsAreConfirmedByTheNextPoll)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    w.advancedModeButton()->click();
    w.tabButton(KVRaidMgrDlg::ID_RAID_MISC_TAB)->click();
    RaidMiscSettingPage* page = w.raidMiscSettingPage();
    ASSERT_EQ(w.advancedStack()->currentWidget(), page);
    emit w.raidDiskPage()->SelectedTreeItemChanged(Selection(2, 0, 0));
    EXPECT_EQ(page->raidLabel()->text(), QStringLiteral("Controller 1 : Data (P0)"));
    EXPECT_EQ(page->timerSpinBox()->value(), 30);
    EXPECT_EQ(page->prioritySlider()->value(), 3);

    // The controller refuses the timer and takes the priority.
    chip().faults.refusedOptions = 8;
    page->timerSpinBox()->setValue(45);
    page->prioritySlider()->setValue(5);
    page->applyButton()->click();
    ASSERT_TRUE(waitFor([&] { return !boxes.empty() && !g_api.IsMiscSettingBusy(); }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Fail to apply the RAID standby timer settings!\n"
                                            "Apply the RAID rebuild priority settings successfully."));
    const RAID_PORT cached = g_api.CopyController(0).portInfo.raid[0];
    EXPECT_EQ(cached.nStandbyTimer, 180);
    EXPECT_EQ(cached.nRebuildPriority, 5);
    EXPECT_EQ(page->timerSpinBox()->value(), 45);

    // The next polling cycle reads the RAID back and reports the change; the
    // page then shows what the controller holds.
    QSignalSpy misc(&w, &KVRaidMgrDlg::RaidMiscSettingChanged);
    QSignalSpy info(&w, &KVRaidMgrDlg::InfoChanged);
    ASSERT_TRUE(w.monitorThread().pollOnce());
    ASSERT_TRUE(waitFor([&] { return misc.size() + info.size() > 0; }));
    EXPECT_EQ(page->timerSpinBox()->value(), 30);
    EXPECT_EQ(page->prioritySlider()->value(), 5);
    EXPECT_EQ(chip().raids[0].priorityWord, kvc::PriorityWord(5));
}

}  // namespace
