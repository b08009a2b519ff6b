// The advanced configuration page in the real main window on the simulated
// enclosure: what the user sees on the demo enclosure, and jobs that go
// through the worker to the simulated controller and come back as its
// events.

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include <QCheckBox>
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
#include "tests/app/main_window_fixture.h"
#include "tests/config_advanced/adv_page_fixture.h"

namespace {

// The progress window's ticks wait until the window stops them, so only a
// job's outcome moves it; every other pause passes at once.
class JobClock : public platform::FakeClock {
public:
    bool sleepMs(int64_t ms, platform::StopToken* stop) override
    {
        if (ticker && QThread::currentThread() == ticker.load()) {
            while (!(stop && stop->requested()))
                std::this_thread::yield();
            return false;
        }
        return FakeClock::sleepMs(ms, stop);
    }
    std::atomic<QThread*> ticker{nullptr};
};

class AdvPageInMainWindow : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        platform::setClock(&jobClock);
        // The simulator keeps its state in this test's own data folder.
        sim::SetStateFolder(folder.filePath(QStringLiteral("simulator")));
        SetMessageBoxAsker([this](const MessageBoxRequest& request) {
            boxes.push_back(request);
            return request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        SetMessageBoxAsker({});
        sim::SetStateFolder(QString());
        g_api.SetDeviceBusy(false);
        g_api.SetConfiguring(false);
    }

    // The scenario in the main window, on the advanced configuration page.
    ConfigurationAdvPage& openPage(const QByteArray& json)
    {
        load(json);
        KVRaidMgrDlg& w = open();
        jobClock.ticker = w.progressWindow()->timerThread();
        closed = std::make_unique<QSignalSpy>(&w, &KVRaidMgrDlg::closeProgressMessage);
        w.tabButton(KVRaidMgrDlg::ID_CONFIG_RAID_ADV_TAB)->click();
        return *w.configurationAdvPage();
    }
    // The worker's end, its report, and the monitor's cycles until the
    // progress window hears the outcome.
    void finishJob(ConfigurationAdvPage& page)
    {
        ASSERT_TRUE(page.configureWorker().wait(QDeadlineTimer(60000)));
        QCoreApplication::sendPostedEvents(&page, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
        for (int i = 0; i < 4 && closed->isEmpty(); ++i)
            window->monitorThread().pollOnce();
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const MessageBoxRequest& b : boxes)
            texts << b.text;
        return texts;
    }

    JobClock jobClock;
    std::vector<MessageBoxRequest> boxes;
    std::unique_ptr<QSignalSpy> closed;
};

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
    for (int slot = 0; slot < kRaidSlotCount; ++slot)
        EXPECT_EQ(p.raidBox(slot)->isHidden(), slot != 0) << slot;
    EXPECT_EQ(p.raidBox(0)->text(), QStringLiteral("Data\n(3725.94 GB)"));
    EXPECT_EQ(DescribeTable(p.table()), QStringList({"1 | Data | RAID 5 | 3725.94 GB | D1, D2, D3"}));
    EXPECT_EQ(DescribeMap(page), kDemoMap);

    p.deleteRadio()->click();
    p.raidBox(0)->click();
    EXPECT_EQ(DescribeMap(page).filter(QStringLiteral(" mark0 ")).size(), 4);
    ASSERT_TRUE(p.apply()->isEnabled());
    p.apply()->click();
    EXPECT_EQ(w.pendingConfigureType(), 4);
    EXPECT_EQ(w.pendingDeleteInfo().count, 1);
    EXPECT_EQ(w.pendingDeleteInfo().diskCount[0], 4);
    EXPECT_TRUE(w.progressWindow()->isVisible());

    finishJob(page);
    ASSERT_EQ(closed->count(), 1);
    EXPECT_TRUE(closed->at(0).at(0).toBool());
    EXPECT_TRUE(w.progressWindow()->isFilling());
    EXPECT_EQ(w.pendingConfigureType(), 0);
    EXPECT_FALSE(g_api.IsConfiguring());
    EXPECT_EQ(DescribeTable(p.table()), QStringList({" | No RAID! |  |  | "}));
    EXPECT_TRUE(p.raidBox(0)->isHidden());
    EXPECT_FALSE(p.noRaidLabel()->isHidden());
    EXPECT_TRUE(p.deleteRadio()->isChecked());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Deleting RAID will result")));
}

TEST_F(AdvPageInMainWindow, AWriteTheControllerRefusesEndsTheProgressWindowWithFailure)
{
    ConfigurationAdvPage& page = openPage(sim::DemoScenarioJson());
    ConfigurationAdvPageProbe p(page);
    auto failWrites = [this](bool fail) {
        std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
        for (int i = 0; i < enclosure.driveCount(); ++i)
            if (enclosure.drive(i).controller == 0)
                enclosure.drive(i).failWrite = fail;
    };
    failWrites(true);
    p.deleteRadio()->click();
    p.raidBox(0)->click();
    p.apply()->click();
    ASSERT_TRUE(page.configureWorker().wait(QDeadlineTimer(60000)));
    failWrites(false);
    finishJob(page);
    ASSERT_EQ(closed->count(), 1);
    EXPECT_FALSE(closed->at(0).at(0).toBool());
    EXPECT_FALSE(window->progressWindow()->isVisible());
    EXPECT_EQ(window->pendingConfigureType(), 0);
    EXPECT_FALSE(g_api.IsConfiguring());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].icon, QMessageBox::Critical);
    // The page offers the RAID again at once.
    EXPECT_EQ(DescribeTable(p.table()), QStringList({"1 | Data | RAID 5 | 3725.94 GB | D1, D2, D3"}));
    EXPECT_EQ(DescribeMap(page), kDemoMap);
    EXPECT_TRUE(p.raidBox(0)->isEnabled());
    EXPECT_FALSE(p.raidBox(0)->isChecked());
    EXPECT_TRUE(p.deleteRadio()->isChecked());
}

}  // namespace
