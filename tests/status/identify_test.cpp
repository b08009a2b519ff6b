// Identification: which lights a job switches on for its three seconds, that
// they are put back, and that a job never outlives its page.

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include <QPushButton>

#include "controller/kvraid_api.h"
#include "status/identify_disk_thread.h"
#include "tests/status/status_fixture.h"

namespace {

// Ports 0 to 3 hold disks: a RAID over entries 0 to 2 whose entry 1 (port 1)
// is not present, and a dedicated spare on port 3. Port 4 is empty.
const char* const kEnclosure = R"({"controllers":[{"serial":11,
    "disks":[{"port":0,"model":"A","serial":"1","capacity":1000},{"port":1,"model":"B","serial":"2","capacity":1000},
             {"port":2,"model":"C","serial":"3","capacity":1000},
             {"port":3,"model":"D","serial":"4","capacity":1000,"spareFor":0}],
    "raids":[{"slot":0,"name":"Data","id":"R01","level":5,"status":1,"capacity":1998,
              "members":[{"port":0,"size":999},{"port":1,"size":999,"byte0":0},{"port":2,"size":999}]}]}],
    "drives":[{"controller":0}]})";

using Lights = std::array<uint8_t, 6>;
constexpr uint8_t kOn = 0x0A;
// Differs from both kOn and zero, so a job that finished by clearing the indicators, rather than
// restoring what it had read, would fail the comparison.
constexpr uint8_t kBefore = 0x01;

// Ports 0 to 4 listed in lit are on, every other indicator as before.
Lights LitPorts(std::initializer_list<int> lit)
{
    // The array has six entries and the index below is unchecked, so lit may hold only 0 to 5.
    // LitPorts({0, 2}) gives kOn at 0 and 2 and kBefore at the other four; LitPorts({}) is the
    // state expected after a job.
    Lights l;
    l.fill(kBefore);
    for (int p : lit)
        l[p] = kOn;
    return l;
}

// A clock whose three-second pause lasts until the test releases it or a
// stop request ends it.
class HeldClock : public platform::FakeClock {
public:
    // Runs on the job's thread. Only a pause of kLightMs is held; other lengths go straight to
    // FakeClock.
    bool sleepMs(int64_t ms, platform::StopToken* stop) override
    {
        if (ms == IdentifyDiskThread::kLightMs) {
            entered = true;
            // Either flag ends the wait, and stop may be null. With neither a release nor a stop
            // request the job would spin here for good.
            while (!released && !(stop && stop->requested()))
                std::this_thread::yield();
        }
        // Reached only after the hold ends, so held.pauses() shows the pause once the job has been
        // let go.
        return FakeClock::sleepMs(ms, stop);
    }
    // Atomic because the test thread and the job's thread both touch these flags without a lock.
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
};

class IdentifyTest : public StatusPageTest {
protected:
    void SetUp() override
    {
        StatusPageTest::SetUp();
        load(kEnclosure);
        setLights(Lights{kBefore, kBefore, kBefore, kBefore, kBefore, kBefore});
        // Samples the indicators in the middle of a job, when they should be on. The hook sits on
        // clock, not on held, so tests that install held leave duringPause alone and call lights()
        // themselves.
        clock.setOnPause([this](int64_t ms) {
            if (ms == IdentifyDiskThread::kLightMs)
                duringPause = lights();
        });
    }
    void TearDown() override
    {
        // The hook captures this, so it is dropped before the base class takes the rest down.
        clock.setOnPause({});
        StatusPageTest::TearDown();
    }

    Lights lights()
    {
        std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
        Lights l;
        std::copy(enclosure.controller(0).locate.begin(), enclosure.controller(0).locate.end(), l.begin());
        return l;
    }
    void setLights(const Lights& l)
    {
        std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
        std::copy(l.begin(), l.end(), enclosure.controller(0).locate.begin());
    }
    // A job that runs to its end adds three to this count: the read, the switch-on and the
    // restore.
    int locateCommands()
    {
        int n = 0;
        for (const sim::SimCommandRecord& r : enclosure.commandLog())
            n += r.cls == 2 && r.sub == 6 ? 1 : 0;
        return n;
    }
    // Selects the record and presses the identify button; returns once the
    // job has ended.
    void identify(const QByteArray& record)
    {
        // Selecting comes before the log and pauses are cleared, so what the caller counts
        // afterwards belongs to the click alone.
        page->slotUpdateSelectedInfo(record);
        ASSERT_EQ(page->currentItem(), record);
        enclosure.clearCommandLog();
        clock.clearPauses();
        page->identifyButton()->click();
        page->identifyThread().wait();
    }
    // Bounded by a number of tries, not by time. If the flag is never set it returns false, and
    // the caller's ASSERT_TRUE ends the test instead of hanging it.
    static bool WaitFor(const std::atomic<bool>& flag)
    {
        for (long i = 0; i < 50000000 && !flag; ++i)
            std::this_thread::yield();
        return flag;
    }

    Lights duringPause{};
    HeldClock held;
};

TEST_F(IdentifyTest, TheItemsDisksLightForThreeSecondsThenGoBack)
{
    // Port 1 separates the first two cases: its disk exists, so the controller lights it, but it
    // is not a present member, so the RAID lights only 0 and 2.
    const struct {
        const char* name;
        QByteArray record;
        Lights lit;
    } cases[] = {
        {"controller: every disk", SelectionRecord(ITEM_CONTROLLER, 0, kNone, kNone, kNone, kNone),
         LitPorts({0, 1, 2, 3})},
        {"RAID: its present members", SelectionRecord(ITEM_RAID, 0, 0, kNone, kNone, kNone), LitPorts({0, 2})},
        {"member disk", SelectionRecord(ITEM_MEMBER_DISK, 0, 0, 2, 0, 2), LitPorts({2})},
        {"dedicated spare", SelectionRecord(ITEM_DEDICATED_SPARE, 0, 0, kNone, 0, 3), LitPorts({3})},
    };
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero matches neither kOn nor kBefore, so a job that never paused cannot pass on the
        // sample left by the previous case.
        duringPause.fill(0);
        identify(c.record);
        EXPECT_EQ(duringPause, c.lit);
        EXPECT_EQ(lights(), LitPorts({}));
        EXPECT_EQ(clock.pauses(), std::vector<int64_t>{3000});
        // Read the settings, switch on, put back.
        EXPECT_EQ(locateCommands(), 3);
    }
}

TEST_F(IdentifyTest, ARaidWithoutPresentMembersSendsBothCommandsAndADisklessControllerNone)
{
    RaidDiskPage& p = build();
    KVC61X_CONTROLLER_INFO info = g_api.CopyController(0);
    // With no member present the port list is empty, yet the job still reads, sends and restores,
    // so three commands are logged while no indicator changes.
    for (RAID_MEMBER& m : info.portInfo.raid[0].member)
        m.nByte0 = 0;
    g_api.StoreController(0, info, 1);
    p.slotRefreshGUIData();
    identify(SelectionRecord(ITEM_RAID, 0, 0, kNone, kNone, kNone));
    EXPECT_EQ(locateCommands(), 3);
    EXPECT_EQ(duringPause, LitPorts({}));

    // Without disks a controller has nothing to identify: the job ends before its first command
    // and never pauses.
    for (DISK_PORT& d : info.portInfo.disk)
        d.nState = DISK_NONE;
    g_api.StoreController(0, info, 1);
    p.slotRefreshGUIData();
    identify(SelectionRecord(ITEM_CONTROLLER, 0, kNone, kNone, kNone, kNone));
    EXPECT_EQ(locateCommands(), 0);
    EXPECT_TRUE(clock.pauses().empty());
}

TEST_F(IdentifyTest, ASecondClickDuringTheJobDoesNothing)
{
    platform::setClock(&held);
    RaidDiskPage& p = build();
    p.slotUpdateSelectedInfo(SelectionRecord(ITEM_MEMBER_DISK, 0, 0, 0, 0, 0));
    enclosure.clearCommandLog();
    p.identifyButton()->click();
    ASSERT_TRUE(WaitFor(held.entered));
    EXPECT_EQ(lights(), LitPorts({0}));
    // The job is still held, so both ways in, the button and the slot called directly, arrive
    // while it runs. A second job would show as another 3000 pause and three more commands.
    p.identifyButton()->click();
    p.slotIdentifyDisk();
    // Must come before wait(), since nothing here requests a stop and the job would otherwise
    // never end.
    held.released = true;
    p.identifyThread().wait();
    EXPECT_EQ(held.pauses(), std::vector<int64_t>{3000});
    EXPECT_EQ(locateCommands(), 3);
    EXPECT_EQ(lights(), LitPorts({}));

    // Idle again: the next click starts a new job.
    held.entered = false;
    // Stays true so that the second job passes through its pause without being held. The log was
    // not cleared in between, hence 3 + 3 = 6 commands.
    held.released = true;
    p.identifyButton()->click();
    p.identifyThread().wait();
    EXPECT_EQ(locateCommands(), 6);
}

TEST_F(IdentifyTest, DestroyingThePageMidJobPutsTheLightsBack)
{
    platform::setClock(&held);
    RaidDiskPage& p = build();
    p.slotUpdateSelectedInfo(SelectionRecord(ITEM_RAID, 0, 0, kNone, kNone, kNone));
    p.identifyButton()->click();
    ASSERT_TRUE(WaitFor(held.entered));
    EXPECT_EQ(lights(), LitPorts({0, 2}));
    // released is still false, so only a stop request can end the pause. The lights are checked
    // straight afterwards with no wait, so the page's destruction must itself last until the job
    // has restored them. p dangles from here on.
    page.reset();
    EXPECT_EQ(lights(), LitPorts({}));
}

TEST(IdentifyPorts, ListedByItemType)
{
    KVC61X_CONTROLLER_INFO c = EmptyController();
    SetRaid(c, 0, "Data", "R01", 1, RAID_NORMAL, LEVEL_RAID5);
    SetMemberDisk(c, 0, 0, 4, "A");
    SetMemberDisk(c, 0, 1, 1, "B");
    SetMemberDisk(c, 0, 2, 0, "C");
    // RAID 0 now has ports 4, 1 and 0 with the middle one absent, which gives {4, 0}: member
    // order, not port order.
    c.portInfo.raid[0].member[1].nByte0 = 0;
    SetRaid(c, 1, "Wide", "R02", 2, RAID_NORMAL, LEVEL_RAID5);
    for (int j = 0; j < 5; ++j)
        SetMember(c, 1, j, uint8_t(j));
    // Port 9 is out of range and must be skipped without losing the members before it. With member
    // 4 ruled out as well, RAID 1 lists {0, 1, 2}, and the count of 7, above the five members set,
    // must add nothing.
    c.portInfo.raid[1].member[3].nPort = 9;
    c.portInfo.raid[1].member[4].nByte0 = 2;   // present means exactly 1
    c.portInfo.raid[1].nMemberCount = 7;
    SetDisk(c, 2, "D", DISK_NO_FREE_SPACE, 10);
    SetDisk(c, 3, "E", DISK_SINGLE, 10);

    // sends and ports are separate results: RAID 3 was never filled in yet is accepted with an
    // empty list, while index 9 is refused. Member disk 1 is listed when selected itself, although
    // its RAID leaves it out.
    const struct {
        QByteArray record;
        bool sends;
        std::vector<uint8_t> ports;
    } cases[] = {
        {SelectionRecord(ITEM_CONTROLLER, 0, kNone, kNone, kNone, kNone), true, {0, 1, 2, 3, 4}},
        {SelectionRecord(ITEM_RAID, 0, 0, kNone, kNone, kNone), true, {4, 0}},
        {SelectionRecord(ITEM_RAID, 0, 1, kNone, kNone, kNone), true, {0, 1, 2}},
        {SelectionRecord(ITEM_RAID, 0, 3, kNone, kNone, kNone), true, {}},
        {SelectionRecord(ITEM_RAID, 0, 9, kNone, kNone, kNone), false, {}},
        {SelectionRecord(ITEM_MEMBER_DISK, 0, 0, 1, 0, 1), true, {1}},
        {SelectionRecord(ITEM_SINGLES_RAID_DISK, 0, 0, 0, 0, 3), true, {3}},
        {SelectionRecord(ITEM_FREE_DISK, 0, kNone, kNone, kNone, 2), true, {2}},
        {SelectionRecord(ITEM_DEDICATED_SPARE, 0, 0, kNone, 1, 4), true, {4}},
        {SelectionRecord(ITEM_FREE_DISK, 0, kNone, kNone, kNone, 5), false, {}},
        {SelectionRecord(ITEM_CONTROLLER, 4, kNone, kNone, kNone, kNone), false, {}},
        {SelectionRecord(ITEM_NONE, 0, kNone, kNone, kNone, kNone), false, {}},
        {SelectionRecord(7, 0, 0, 0, 0, 0), false, {}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.record.toHex(' ').constData());
        uint8_t bytes[kSelectionSize];
        std::memcpy(bytes, t.record.constData(), kSelectionSize);
        uint8_t ports[kPortCount] = {};
        // Starts at -1 to show that the call sets it even when it returns false; the range built
        // from it below is used for refused records too.
        int count = -1;
        EXPECT_EQ(IdentifyDiskThread::ListIdentifyPorts(bytes, c.portInfo, ports, count), t.sends);
        EXPECT_EQ(std::vector<uint8_t>(ports, ports + count), t.ports);
    }
    KVC61X_CONTROLLER_INFO empty = EmptyController();
    uint8_t ports[kPortCount] = {};
    int count = -1;
    const uint8_t controller[kSelectionSize] = {ITEM_CONTROLLER, 0, kNone, kNone, kNone, kNone};
    // A controller without disks is refused, unlike a RAID without present members, which is why
    // the page test above sees no commands for it.
    EXPECT_FALSE(IdentifyDiskThread::ListIdentifyPorts(controller, empty.portInfo, ports, count));
    EXPECT_EQ(count, 0);
}

}  // namespace
