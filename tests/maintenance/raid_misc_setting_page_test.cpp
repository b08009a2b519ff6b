// The RAID settings page alone over a simulated enclosure: what it shows for
// a selection, what Apply sends, its refusals, and a controller that refuses
// one of the two settings.

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "controller/kvraid_api.h"
#include "controller/settings.h"
#include "maintenance/raid_misc_setting_page.h"
#include "simulator/sim_controller.h"
#include "tests/maintenance/maintenance_fixture.h"

namespace {

// Slot 0: a mirror on ports 0 and 1 with a timer of 100 (16 min 40 s) and
// no priority recorded; slot 2 at the highest timer and priority 4.
const QByteArray kScenario = R"({"controllers":[{"serial":7,"featureWord":113,
    "disks":[{"port":0,"model":"A","serial":"1","capacity":1000},{"port":1,"model":"B","serial":"2","capacity":1000},
             {"port":2,"model":"C","serial":"3","capacity":1000}],
    "raids":[{"slot":0,"name":"Vault","id":"ID-VAULT","label":3,"level":1,"capacity":900,"priority":0,
              "standbyTimer":100,"members":[{"port":0,"size":900},{"port":1,"size":900}]},
             {"slot":2,"name":"Scratch %1","id":"ID-SCRATCH","label":2,"level":0,"capacity":900,"priority":4,
              "standbyTimer":65532,"members":[{"port":2,"size":900}]}]}],
    "drives":[{"controller":0}]})";

bool ControlsEnabled(const RaidMiscSettingPage& page, bool enabled)
{
    return page.timerSpinBox()->isEnabled() == enabled && page.prioritySlider()->isEnabled() == enabled
           && page.applyButton()->isEnabled() == enabled && page.cancelButton()->isEnabled() == enabled;
}

class RaidMiscSettingPageTest : public MaintenanceTest {
protected:
    sim::SimRaid& raid(int slot) { return enclosure.controller(0).raids[slot]; }

    // Presses Apply and waits for the worker's result box.
    void apply(RaidMiscSettingPage& page)
    {
        const size_t before = boxes.size();
        page.applyButton()->click();
        ASSERT_TRUE(waitFor([&] { return boxes.size() > before && !g_api.IsMiscSettingBusy(); }));
    }
};

TEST_F(RaidMiscSettingPageTest, TheSelectionDecidesWhatThePageShows)
{
    load(kScenario);
    RaidMiscSettingPage page(&background, 0, 0);
    EXPECT_EQ(page.raidLabel()->text(), QStringLiteral("Controller 1 : Vault (P3)"));
    EXPECT_EQ(page.timerSpinBox()->value(), 16);
    EXPECT_EQ(page.prioritySlider()->value(), 1);
    EXPECT_TRUE(ControlsEnabled(page, true));

    // A member disk of slot 2 selects slot 2; its name is shown literally.
    page.slotUpdateSelectedInfo(Selection(4, 0, 2));
    EXPECT_EQ(page.raidLabel()->text(), QStringLiteral("Controller 1 : Scratch %1 (P2)"));
    EXPECT_EQ(page.timerSpinBox()->value(), 10922);
    EXPECT_EQ(page.prioritySlider()->value(), 4);

    // The same selection again keeps what the user changed.
    page.timerSpinBox()->setValue(5);
    page.slotUpdateSelectedInfo(Selection(3, 0, 2));
    EXPECT_EQ(page.timerSpinBox()->value(), 5);

    // The controller item, and a slot above 4, name no RAID.
    for (uint8_t slot : {uint8_t(0x7F), uint8_t(5), uint8_t(0xFF)}) {
        page.slotUpdateSelectedInfo(Selection(1, 0, 2));
        page.slotUpdateSelectedInfo(Selection(1, 0, slot));
        EXPECT_EQ(page.raid(), kNone) << int(slot);
        EXPECT_EQ(page.raidLabel()->text(), QStringLiteral("No RAID is selected!"));
        EXPECT_EQ(page.timerSpinBox()->value(), 0);
        EXPECT_EQ(page.prioritySlider()->value(), 1);
        EXPECT_TRUE(ControlsEnabled(page, false));
    }
    // A controller above 3 is ignored.
    page.slotUpdateSelectedInfo(Selection(3, 4, 0));
    EXPECT_EQ(page.controller(), 0);
    EXPECT_EQ(page.raid(), kNone);

    // Without a controller the label says so, whatever is selected.
    g_api.SetHasController(false);
    page.slotUpdateSelectedInfo(Selection(3, 0, 0));
    EXPECT_EQ(page.raidLabel()->text(), QStringLiteral("No Controller"));
    EXPECT_TRUE(ControlsEnabled(page, false));
}

TEST_F(RaidMiscSettingPageTest, ApplySendsMinutesTimesSixAndTheLevel)
{
    load(kScenario);
    RaidMiscSettingPage page(&background, 0, 0);
    // Untouched: 16 minutes are 96 units, not the stored 100; priority 0 shows 1.
    apply(page);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes[0].title, QStringLiteral("RAID Settings"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Apply the RAID standby timer settings successfully.\n"
                                            "Apply the RAID rebuild priority settings successfully."));
    EXPECT_EQ(raid(0).standbyTimer, 96);
    EXPECT_EQ(raid(0).priorityWord, kvc::PriorityWord(1));
    const RAID_PORT cached = g_api.CopyController(0).portInfo.raid[0];
    EXPECT_EQ(cached.nStandbyTimer, 96);
    EXPECT_EQ(cached.nRebuildPriority, 1);
    EXPECT_FALSE(g_api.IsDeviceBusy());

    // Nothing changed now: nothing is sent.
    const size_t commands = enclosure.commandLog().size();
    page.applyButton()->click();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[1].text, QStringLiteral("No update! Nothing is done!"));
    EXPECT_FALSE(g_api.IsMiscSettingBusy());
    EXPECT_EQ(enclosure.commandLog().size(), commands);

    // The largest timer; only the timer changed, so only its line shows.
    page.timerSpinBox()->setValue(20000);
    EXPECT_EQ(page.timerSpinBox()->value(), 10922);
    apply(page);
    EXPECT_EQ(boxes.back().text, QStringLiteral("Apply the RAID standby timer settings successfully."));
    EXPECT_EQ(raid(0).standbyTimer, 65532);

    // A job under way turns Apply away.
    g_api.SetMiscSettingBusy(true);
    page.prioritySlider()->setValue(5);
    page.applyButton()->click();
    EXPECT_TRUE(boxes.back().text.startsWith(QStringLiteral("The previous Raid settings process has not finished")));
    EXPECT_EQ(raid(0).priorityWord, kvc::PriorityWord(1));
    g_api.SetMiscSettingBusy(false);

    // Cancel shows the page's copy again.
    page.slotCancelRaidSetting();
    EXPECT_EQ(page.timerSpinBox()->value(), 10922);
    EXPECT_EQ(page.prioritySlider()->value(), 1);
}

TEST_F(RaidMiscSettingPageTest, ARefusedTimerIsReportedBesideTheAcceptedPriority)
{
    load(kScenario);
    enclosure.controller(0).faults.refusedOptions = 8;
    RaidMiscSettingPage page(&background, 0, 0);
    page.timerSpinBox()->setValue(20);
    page.prioritySlider()->setValue(3);
    apply(page);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Fail to apply the RAID standby timer settings!\n"
                                            "Apply the RAID rebuild priority settings successfully."));
    EXPECT_EQ(raid(0).standbyTimer, 100);
    EXPECT_EQ(raid(0).priorityWord, kvc::PriorityWord(3));
    const RAID_PORT cached = g_api.CopyController(0).portInfo.raid[0];
    EXPECT_EQ(cached.nStandbyTimer, 100);
    EXPECT_EQ(cached.nRebuildPriority, 3);
    const RAID_PORT copy = page.copiedRaid(0, 0);
    EXPECT_EQ(copy.nStandbyTimer, 100);
    EXPECT_EQ(copy.nRebuildPriority, 3);
    // The controls keep the user's values: Apply tries the timer again.
    EXPECT_EQ(page.timerSpinBox()->value(), 20);
    enclosure.controller(0).faults.refusedOptions = 0;
    apply(page);
    EXPECT_EQ(boxes.back().text, QStringLiteral("Apply the RAID standby timer settings successfully."));
    EXPECT_EQ(raid(0).standbyTimer, 120);
}

TEST_F(RaidMiscSettingPageTest, TheResultRestoresTheJobsRaidNotTheOneSelectedSince)
{
    load(kScenario);
    enclosure.controller(0).faults.refusedOptions = 8 | 4;
    RaidMiscSettingPage page(&background, 0, 0);
    page.timerSpinBox()->setValue(30);
    page.applyButton()->click();
    // The user moves to slot 2 before the result arrives.
    page.slotUpdateSelectedInfo(Selection(3, 0, 2));
    ASSERT_TRUE(waitFor([&] { return !boxes.empty() && !g_api.IsMiscSettingBusy(); }));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(page.copiedRaid(0, 0).nStandbyTimer, 100);
    EXPECT_EQ(page.copiedRaid(0, 2).nStandbyTimer, 65532);
    EXPECT_EQ(page.timerSpinBox()->value(), 10922);

    // Back on slot 0 the failed value is a change again, not "nothing to do".
    enclosure.controller(0).faults.refusedOptions = 0;
    page.slotUpdateSelectedInfo(Selection(3, 0, 0));
    page.timerSpinBox()->setValue(30);
    page.prioritySlider()->setValue(1);
    apply(page);
    EXPECT_EQ(boxes.back().text, QStringLiteral("Apply the RAID standby timer settings successfully.\n"
                                                "Apply the RAID rebuild priority settings successfully."));
    EXPECT_EQ(raid(0).standbyTimer, 180);
}

TEST_F(RaidMiscSettingPageTest, ABarePageHasItsWorkerAndDoesNothing)
{
    load(kScenario);
    QWidget parent;
    auto* bare = new RaidMiscSettingPage(&parent);
    EXPECT_EQ(bare->parentWidget(), &parent);
    EXPECT_EQ(bare->controller(), 0);
    EXPECT_EQ(bare->raid(), 0);
    EXPECT_TRUE(bare->children().isEmpty());
    EXPECT_EQ(bare->raidLabel(), nullptr);
    EXPECT_EQ(bare->copiedRaid(0, 0).nStandbyTimer, 0);
    EXPECT_FALSE(bare->worker().isRunning());

    const size_t commands = enclosure.commandLog().size();
    bare->slotRefreshGUIData();
    bare->slotUpdateSelectedInfo(Selection(3, 0, 2));
    bare->slotApplyRaidSetting();
    bare->slotCancelRaidSetting();
    bare->slotUpdateFinish(UpdateRaidMiscThread::kTimerBit, 0);
    EXPECT_EQ(bare->raid(), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(g_api.IsMiscSettingBusy());
    EXPECT_EQ(enclosure.commandLog().size(), commands);
}

}  // namespace
