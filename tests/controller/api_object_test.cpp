// The API object: its flags, selection, cache and enclosure alarms, against
// the simulated enclosure.

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "controller/kvraid_api.h"
#include "simulator/scenario.h"
#include "tests/support/sim_fixture.h"

namespace {

// Each test gets a new api object. A test first loads a scenario into the simulated enclosure,
// then scans, since the cache and the selection rest on what the scan found.
class ApiObjectTest : public SimFixture {
protected:
    // An ASSERT leaves only the function it stands in, so after a bad scenario the test itself
    // runs on.
    void load(const QByteArray& json)
    {
        QString error;
        ASSERT_TRUE(sim::LoadScenarioJson(json, enclosure, &error)) << error.toStdString();
    }

    CKVRaidAPI api;
};

TEST_F(ApiObjectTest, AFreshObjectHoldsItsDefaults)
{
    EXPECT_FALSE(api.IsConfiguring());
    EXPECT_FALSE(api.IsDeviceBusy());
    EXPECT_FALSE(api.IsFirmwareUpdating());
    EXPECT_FALSE(api.IsMiscSettingBusy());
    EXPECT_FALSE(api.HasController());
    EXPECT_FALSE(api.IsStartVisible());
    EXPECT_EQ(api.ControllerCount(), 0);
    EXPECT_EQ(api.CurrentController(), 0);
    // 0x7F stands for no RAID selected, as slot 0 is a valid choice.
    EXPECT_EQ(api.CurrentRaid(), 0x7F);
    EXPECT_TRUE(api.GetAppFolder().isEmpty());
}

TEST_F(ApiObjectTest, TheDeviceIsTakenByOneHolderAtATime)
{
    EXPECT_TRUE(api.SetDeviceBusy(true));
    // The flag does not count its holders: a second taker is refused even on the same thread, and
    // a single release frees it.
    EXPECT_FALSE(api.SetDeviceBusy(true));
    EXPECT_TRUE(api.SetDeviceBusy(false));
    EXPECT_TRUE(api.SetDeviceBusy(true));
    api.SetDeviceBusy(false);

    std::atomic<int> holders{0};
    // The highest number of holders seen at once; anything above 1 means two threads had the
    // device together.
    std::atomic<int> maxHolders{0};
    std::atomic<int> jobs{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                // The return value decides who got the device, so a refused thread must try again
                // and must not release.
                while (!api.SetDeviceBusy(true))
                    std::this_thread::yield();
                const int now = ++holders;
                int seen = maxHolders;
                // A failed exchange loads the current maximum into seen, so the loop ends once the
                // maximum is at least as high as this thread's count.
                while (now > seen && !maxHolders.compare_exchange_weak(seen, now)) {
                }
                ++jobs;
                // The count has to drop before the release; otherwise the next holder could still
                // find this one counted and push the maximum to 2.
                --holders;
                api.SetDeviceBusy(false);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(maxHolders, 1);
    EXPECT_EQ(jobs, 8 * 200);
}

TEST_F(ApiObjectTest, SelectionFollowsItsRules)
{
    load(R"({"controllers":[{"raids":[
        {"slot":0,"name":"One","id":"1","members":[{"port":0}]},
        {"slot":3,"name":"Three","id":"3","level":5,"members":[{"port":1},{"port":2},{"port":3}]}]}],
        "drives":[{"controller":0}]})");
    ASSERT_EQ(api.ScanControllers(), 1);
    // Both arguments are passed by reference and corrected: 5 is no controller here, so it comes
    // back as 0.
    uint8_t c = 5, r = 2;
    api.SelectController(c, r);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(api.CurrentController(), 0);
    EXPECT_EQ(api.CurrentRaid(), 3);   // slot 2 is empty: the first RAID of two or more members
    EXPECT_EQ(r, 3);
    // Slot 0 holds a RAID of one member. It may be chosen by number, as the rule of two members
    // applies only when a replacement is looked for.
    r = 0;
    api.SelectController(c, r);
    EXPECT_EQ(api.CurrentRaid(), 0);
    // 0xFF names no slot and asks for the default choice, which is slot 3 again.
    r = 0xFF;
    api.SelectController(c, r);
    EXPECT_EQ(r, 3);
    // 0x7F is a choice of its own and is kept, not replaced by a default.
    r = 0x7F;
    api.SelectController(c, r);
    EXPECT_EQ(api.CurrentRaid(), 0x7F);
    EXPECT_FALSE(api.IsCurrentRaidRebuildable());
}

TEST_F(ApiObjectTest, WithoutARaidOfTwoMembersNothingIsSelected)
{
    load(R"({"controllers":[{"raids":[{"slot":0,"name":"One","id":"1","members":[{"port":0}]}]}],
        "drives":[{"controller":0}]})");
    ASSERT_EQ(api.ScanControllers(), 1);
    uint8_t c = 0, r = 0xFF;
    api.SelectController(c, r);
    // The search finds no RAID of two members, so the caller's variable and the object both end at
    // 0x7F.
    EXPECT_EQ(r, 0x7F);
    EXPECT_EQ(api.CurrentRaid(), 0x7F);
}

TEST_F(ApiObjectTest, OnlyARebuildThatCanGoOnIsRebuildable)
{
    // Both RAIDs have status 2. They differ in that slot 0 has rebuild state 15, while slot 1 has
    // no such state but carries flag word 160 (0xA0).
    load(R"({"controllers":[{"raids":[
        {"slot":0,"name":"R","id":"1","level":1,"status":2,"rebuildState":15,"members":[{"port":0},{"port":1}]},
        {"slot":1,"name":"B","id":"2","level":1,"status":2,"flagWord":160,"members":[{"port":2},{"port":3}]}]}],
        "drives":[{"controller":0}]})");
    ASSERT_EQ(api.ScanControllers(), 1);
    uint8_t c = 0, r = 0;
    api.SelectController(c, r);
    EXPECT_FALSE(api.IsCurrentRaidRebuildable());
    r = 1;
    api.SelectController(c, r);
    EXPECT_TRUE(api.IsCurrentRaidRebuildable());   // Backup, rebuild state 0
}

TEST_F(ApiObjectTest, EnclosureAlarmsAreReportedWhenTheyRise)
{
    HW_MONITOR_INFO stored{}, fresh{};
    // Stores the earlier reading, then compares the fresh one with it. Fault starts as 0xEE so
    // that a call which leaves it alone can be told from one that writes 0.
    auto check = [&](uint8_t& fault) {
        api.StoreHwMonitor(0, stored);
        fault = 0xEE;
        return api.CheckHwMonitorAlarm(fresh, 0, &fault);
    };
    uint8_t fault;
    // The same bit in both readings is a standing alarm: nothing is reported, yet fault is written
    // as 0.
    stored.nAlarmBits = 0x04;
    fresh.nAlarmBits = 0x04;
    EXPECT_FALSE(check(fault));
    EXPECT_EQ(fault, 0);
    fresh.nAlarmBits = 0;
    EXPECT_FALSE(check(fault));
    EXPECT_EQ(fault, 0xEE);   // not written
    // Bit 0x02 is now in the fresh reading only, so it counts as risen.
    stored.nAlarmBits = 0;
    fresh.nAlarmBits = 0x02;
    EXPECT_TRUE(check(fault));
    EXPECT_EQ(fault, 0x02);
    fresh.nAlarmBits = 0x01;
    // Together with alarm bit 0x01 the voltage bits take part, and fault becomes 0x21 rather than
    // plain 0x01.
    fresh.nVoltagePresentBits = 0x0E;
    fresh.nVoltageRangeBits = 0x04;
    EXPECT_TRUE(check(fault));
    EXPECT_EQ(fault, 0x21);
    // Only the stored voltage range changes here. That alone silences the alarm, although the
    // stored alarm bits are still 0 and the fresh ones 0x01.
    stored.nVoltageRangeBits = 0x04;
    EXPECT_FALSE(check(fault));
    EXPECT_EQ(fault, 0);
}

TEST_F(ApiObjectTest, ScanningReadsSmartTablesOfRaidDisksOnly)
{
    load(R"({"controllers":[{"disks":[
        {"port":0,"model":"A","serial":"1","capacity":1000,"smart":[{"id":9,"raw":100}]},
        {"port":1,"model":"B","serial":"2","capacity":1000,"smart":[{"id":9,"raw":200}]},
        {"port":2,"model":"C","serial":"3","capacity":1000,"smart":[{"id":9,"raw":300}]}],
        "raids":[{"slot":0,"name":"M","id":"m","level":1,"members":[{"port":0,"size":999},{"port":1,"size":999}]}]}],
        "drives":[{"controller":0}]})");
    // Cleared just before the scan, so that the log holds the scan's commands alone.
    enclosure.clearCommandLog();
    ASSERT_EQ(api.ScanControllers(), 1);
    std::vector<uint8_t> smartPorts;
    // Picks the SMART reads by class 2, subcommand 3 and 0xD0 in byte 18; byte 12 carries the
    // port.
    for (const auto& rec : enclosure.commandLog())
        if (rec.cls == 2 && rec.sub == 3 && rec.sector[18] == 0xD0)
            smartPorts.push_back(rec.sector[12]);
    EXPECT_EQ(smartPorts, (std::vector<uint8_t>{0, 1}));
    const KVC61X_CONTROLLER_INFO entry = api.CopyController(0);
    EXPECT_EQ(entry.smart[0][0].nId, 9);
    EXPECT_EQ(entry.smart[1][0].raw[0], 200);
    // The disk on port 2 has a SMART table in the scenario but belongs to no RAID, so its place in
    // the cache stays zero.
    EXPECT_EQ(entry.smart[2][0].nId, 0);
    EXPECT_EQ(entry.systemInfo.nFlashNumber, 1);
}

TEST_F(ApiObjectTest, RefreshingAnUnpluggedControllerLeavesItsEntry)
{
    load(sim::DemoScenarioJson());
    ASSERT_EQ(api.ScanControllers(), 1);
    const KVC61X_CONTROLLER_INFO before = api.CopyController(0);
    // A change made behind the cache shows that the refresh really reads the controller again.
    enclosure.controller(0).disks[4].model = "Changed";
    ASSERT_TRUE(api.RefreshController(0));
    EXPECT_STREQ(api.CopyController(0).portInfo.disk[4].szModel, "Changed");

    const KVC61X_CONTROLLER_INFO refreshed = api.CopyController(0);
    // With these two drives gone the refresh no longer reaches the controller.
    enclosure.drive(1).present = false;
    enclosure.drive(2).present = false;
    EXPECT_FALSE(api.RefreshController(0));
    const KVC61X_CONTROLLER_INFO after = api.CopyController(0);
    // A byte compare of the whole entry would also catch a refresh that wrote half of it before
    // failing.
    EXPECT_EQ(std::memcmp(&after, &refreshed, sizeof after), 0);
    // Shows that the compare can tell two entries apart, as the model name changed between them.
    EXPECT_NE(std::memcmp(&before, &refreshed, sizeof before), 0);
}

TEST_F(ApiObjectTest, NoControllerLeavesTheCacheZero)
{
    EXPECT_EQ(api.ScanControllers(), 0);
    KVC61X_CONTROLLER_INFO cache[4];
    // The filler shows that all four entries are overwritten with zeros, even though the call
    // reports 0 controllers.
    std::memset(cache, 0xAB, sizeof cache);
    EXPECT_EQ(api.CopyControllerCache(cache), 0);
    const KVC61X_CONTROLLER_INFO zero{};
    for (const auto& e : cache)
        EXPECT_EQ(std::memcmp(&e, &zero, sizeof e), 0);
}

TEST_F(ApiObjectTest, OneRaidSlotOrDiskPortIsReReadIntoTheCache)
{
    load(sim::DemoScenarioJson());
    ASSERT_EQ(api.ScanControllers(), 1);
    // Both changes are made in the simulator, so the cache can only learn of them through the two
    // calls below.
    enclosure.controller(0).raids[0].rebuildAmount = 77;
    enclosure.controller(0).disks[2].errorBits = 0x0010;
    EXPECT_TRUE(api.RefreshRaidPort(0, 0));
    EXPECT_TRUE(api.RefreshDiskPort(0, 2));
    // Slots run from 0 to 4, so 5 is refused.
    EXPECT_FALSE(api.RefreshRaidPort(0, 5));
    const KVC61X_CONTROLLER_INFO entry = api.CopyController(0);
    // The unary plus makes a plain value, so EXPECT_EQ, which takes references, does not bind to
    // the field itself.
    EXPECT_EQ(+entry.portInfo.raid[0].nRebuildAmount, 77u);
    EXPECT_EQ(+entry.portInfo.disk[2].nErrorBits, 0x0010);
}

}  // namespace

namespace {

// The job operations hand their arguments to the device layer unchanged.
TEST_F(ApiObjectTest, JobsReachTheController)
{
    load(R"({"controllers":[{"serial":7,"disks":[{"port":0,"model":"A","serial":"1","capacity":1000},
        {"port":1,"model":"B","serial":"2","capacity":1000}]}],"drives":[{"controller":0}]})");
    ASSERT_EQ(api.ScanControllers(), 1);
    // The zeroed volume already gives member 0 its port 0, and both members page 0 and start 0.
    RAID_VOLUME v{};
    v.nLevel = LEVEL_RAID1;
    v.nMemberCount = 2;
    v.memberPort[1] = 1;
    v.memberSize[0] = v.memberSize[1] = 999;
    v.nTotalCapacity = 999;
    EXPECT_TRUE(api.ConfigureRaid(0, 1, &v, 0, nullptr, 1));
    // CopyController shows the cache, so the new RAID appears there only after another scan.
    ASSERT_EQ(api.ScanControllers(), 1);
    const KVC61X_CONTROLLER_INFO entry = api.CopyController(0);
    EXPECT_EQ(entry.portInfo.raid[0].nPresence, RAID_PRESENT);
    EXPECT_EQ(entry.portInfo.raid[0].nLevel, LEVEL_RAID1);
    EXPECT_EQ(api.GetFirmwareProgress(0), 0);
    uint8_t tiny[16] = {};
    // This call returns 0 for success, unlike the bool calls; an image of 16 bytes is refused.
    EXPECT_NE(api.FlashControllerFirmware(0, 1, sizeof tiny, tiny), 0);
}

}  // namespace
