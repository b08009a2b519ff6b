// Event polling and the change events collection finds, against the
// simulated enclosure as things happen to it.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "controller/config_write.h"
#include "controller/discovery.h"
#include "controller/events.h"
#include "controller/module_state.h"
#include "controller/state_reading.h"
#include "simulator/scenario.h"
#include "tests/support/sim_fixture.h"

using namespace kvc;

namespace {

// The part of a CONTROLLER_EVENT that the tests compare, so that a whole batch can be checked
// against a list in one EXPECT_EQ, order included. The controller index is left out because
// cycle() checks it for every event.
struct Ev {
    uint32_t code;
    uint8_t port;
    uint8_t raid;
    bool operator==(const Ev& o) const { return code == o.code && port == o.port && raid == o.raid; }
};

// Lets a failed comparison print its events. The casts to int matter: a uint8_t would be streamed
// as a character, and port 1 would come out unreadable.
std::ostream& operator<<(std::ostream& os, const Ev& e)
{
    return os << "(" << e.code << ", port " << int(e.port) << ", raid " << int(e.raid) << ")";
}

// The tests share one pattern: load() builds the enclosure and scans it, which sets the state
// later collections compare with; the test then changes the chip; cycle() polls and collects as
// the monitor would and returns what was found. Each collection also becomes the baseline for the
// next, so the order of the cycle() calls is part of what is tested.
class EventsTest : public SimFixture {
protected:
    // Must run before chip() or cycle() is used. An ASSERT that fails here leaves only this
    // helper, not the test that called it.
    void load(const QByteArray& json, int expectedControllers = 1)
    {
        QString error;
        ASSERT_TRUE(sim::LoadScenarioJson(json, enclosure, &error)) << error.toStdString();
        CONTROLLER_PORT_INFO out[4];
        ASSERT_EQ(ScanControllers(out), expectedControllers);
    }

    // Gives the live simulated chip, so a change is there for the next command. Where a test
    // assigns fields directly, it also sets the event bits itself, since a poll without bits leads
    // to no collection.
    sim::SimController& chip(int i = 0) { return enclosure.controller(i); }

    // One polling cycle's work for a controller: poll, then collect.
    std::vector<Ev> cycle(int controller = 0)
    {
        // The first byte receives the kind of event and the second a mask of the ports with disk
        // errors.
        uint8_t kind[2];
        HW_MONITOR_INFO hw;
        // An empty result therefore has two meanings: the poll saw no bits, or it saw some and the
        // collection found no difference.
        if (!PollControllerEvents(controller, kind, hw))
            return {};
        CONTROLLER_PORT_INFO record;
        CONTROLLER_EVENT events[kMaxBatchEvents] = {};
        // Has to start at 0, because a collection that finds no previous entry leaves the count as
        // it was.
        int count = 0;
        CollectControllerEvents(controller, record, kind, events, count);
        std::vector<Ev> out;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(events[i].nController, controller);
            out.push_back({events[i].nCode, events[i].nPort, events[i].nRaidByte});
        }
        return out;
    }

    // Builds a scenario of n disks in ports 0 to n-1, with no RAID and one drive. Models and
    // serials differ by port, so every disk can be told apart. PendingTest splices RAIDs into this
    // text at its only \"]}]\", so the closing brackets must keep that form.
    static QByteArray singles(int n)
    {
        QByteArray disks;
        for (int p = 0; p < n; ++p)
            disks += QByteArray(p ? "," : "") + "{\"port\":" + QByteArray::number(p) + ",\"model\":\"M" +
                     QByteArray::number(p) + "\",\"serial\":\"S" + QByteArray::number(p) + "\",\"capacity\":1000}";
        return "{\"controllers\":[{\"disks\":[" + disks + "]}],\"drives\":[{\"controller\":0}]}";
    }
};

TEST_F(EventsTest, PollingDecidesTheKindAndAcknowledgesWhatItFound)
{
    load(sim::DemoScenarioJson());
    uint8_t kind[2];
    HW_MONITOR_INFO hw;
    EXPECT_FALSE(PollControllerEvents(0, kind, hw));
    EXPECT_EQ(kind[0], KIND_NONE);
    // The enclosure readings are filled in even when the poll reports no event.
    EXPECT_EQ(hw.nPresent, 1);
    EXPECT_EQ(hw.nTemperature, 38);

    // The field left holds the bits that must still be set after the poll, which shows exactly
    // what was acknowledged.
    struct Case { std::array<uint8_t, 10> bits; uint8_t kind; uint8_t ports; std::array<uint8_t, 10> left; };
    // In the first two rows bit 0x40 of byte 9 wins over everything else and is the only bit
    // cleared, so the 0x01 beside it waits for a later poll. In the others all bits are cleared:
    // byte 2 gives errors and its port mask (0x05 is ports 0 and 2), bytes 0 and 4 a change, and
    // byte 5 progress, which yields to a change when both are set.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40 | 0x01}, KIND_HIGH_BIT, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}},
        {{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x40}, KIND_HIGH_BIT, 0, {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{0, 0, 0x05, 0, 0, 0, 0, 0, 0, 0}, KIND_DISK_ERRORS, 0x05, {}},
        {{0x02, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}, KIND_CHANGE_AND_ERRORS, 0x80, {}},
        {{0, 0, 0, 0, 0x01, 0x01, 0, 0, 0, 0}, KIND_CHANGE, 0, {}},
        {{0, 0, 0, 0, 0, 0x04, 0, 0, 0, 0}, KIND_PROGRESS, 0, {}},
    };
    for (const Case& c : cases) {
        chip().eventBits = c.bits;
        EXPECT_TRUE(PollControllerEvents(0, kind, hw));
        EXPECT_EQ(kind[0], c.kind);
        EXPECT_EQ(kind[1], c.ports);
        EXPECT_EQ(chip().eventBits, c.left);
    }
}

TEST_F(EventsTest, APollThatFailsAtTheStoredLbaWakesTheControllerAgain)
{
    load(sim::DemoScenarioJson());
    enclosure.powerCycle(0);
    // Set after the power cycle and with no scan in between, so the poll itself has to reach the
    // controller again and still deliver this bit.
    chip().eventBits[4] = 1;
    uint8_t kind[2];
    HW_MONITOR_INFO hw;
    EXPECT_TRUE(PollControllerEvents(0, kind, hw));
    EXPECT_EQ(kind[0], KIND_CHANGE);
}

TEST_F(EventsTest, AMemberOfATwoDiskRaid1Unplugged)
{
    load(R"({"controllers":[{"disks":[{"port":0,"model":"A","serial":"1","capacity":1000},
        {"port":1,"model":"B","serial":"2","capacity":1000}],
        "raids":[{"slot":0,"name":"Mirror","id":"M1","level":1,"capacity":999,
        "members":[{"port":0,"size":999},{"port":1,"size":999}]}]}],"drives":[{"controller":0}]})");
    chip().unplugDisk(1);
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_MEMBER_UNPLUGGED_DEGRADED, 1, 0}}));
    chip().replugDisk(1);
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_MEMBER_PLUGGED_REBUILDING, 1, 0}}));
    // The rebuild mark names the member being rebuilt: the one on port 1.
    RAID_PORT rp{};
    ASSERT_TRUE(ReadRaidPort(0, 0, rp));
    EXPECT_EQ(rp.nRebuildState, 1);
    // 100 units and then 899 make 999, the RAID's capacity, so the first step reports progress and
    // the second the end of the rebuild.
    chip().rebuildStep(0, 100);
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_REBUILD_PROGRESS, 0, 0}}));
    chip().rebuildStep(0, 899);
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_REBUILT, 0, 0}}));
}

TEST_F(EventsTest, ASingleDiskSwappedInTheSamePort)
{
    load(singles(2));
    sim::SimDisk other = chip().disks[1];
    other.serial = "S9";
    chip().unplugDisk(1);
    // No collection runs between the unplug and the plug, so the port is occupied both before and
    // after. Only the serial differs, the model being the same, and that must be enough to give
    // both events, the arrival first.
    chip().plugDisk(1, other);
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_DISK_PLUGGED, 1, 0}, {EV_DISK_UNPLUGGED, 1, 0}}));
}

TEST_F(EventsTest, ADiskMovedWithinItsRaidIsNoEvent)
{
    load(sim::DemoScenarioJson());
    // The disk of port 1 moves to the free port 4 (whose disk leaves first).
    chip().unplugDisk(4);
    // This collection uses up the departure from port 4, so the next one sees only the move.
    cycle();
    sim::SimDisk moved = chip().disks[1];
    // The disk was copied before its port is cleared. The move is written straight into the chip
    // and the member follows to port 4, so the RAID stays whole.
    chip().disks[1] = sim::SimDisk{};
    chip().disks[4] = moved;
    chip().raids[0].members[1].port = 4;
    // 0x12 is bits 1 and 4, the port left and the port taken. The collection does run, and it must
    // recognise the same disk in both places.
    chip().eventBits[0] |= 0x12;
    EXPECT_EQ(cycle(), std::vector<Ev>{});
}

TEST_F(EventsTest, ARaidCreatedAndDeletedOverTwoSingleDisks)
{
    load(singles(2));
    sim::SimRaid r;
    r.presence = 1;
    r.name = "Stripe";
    r.id = "S0";
    r.level = 0;
    r.capacity = 1998;
    r.members = {{1, 0, 0, 0, 0, 999}, {1, 0, 0, 1, 0, 999}};
    chip().raids[2] = r;
    // Comes after the RAID is stored, because the disks' pages are derived from it.
    chip().derivePagesFromRaids();
    chip().eventBits[0] |= 0x20;
    // One event per member port. The RAID byte is 1 here although the RAID sits in slot 2, so for
    // this code it must not be read as the slot.
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_RAID_CREATED, 0, 1}, {EV_RAID_CREATED, 1, 1}}));

    chip().raids[2] = sim::SimRaid{};
    // Deleting is done by hand as well: each disk gets state 1 again and loses the page that tied
    // it to the RAID.
    for (int p = 0; p < 2; ++p) {
        chip().disks[p].state = 1;
        chip().disks[p].page[0] = sim::SimPage{};
    }
    chip().eventBits[0] |= 0x20;
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_RAID_DELETED, 0, 1}, {EV_RAID_DELETED, 1, 1}}));
}

TEST_F(EventsTest, TheMemberOfAOneMemberRaidIsAPlainDiskEvent)
{
    load(R"({"controllers":[{"disks":[{"port":0,"model":"A","serial":"1","capacity":1000}],
        "raids":[{"slot":3,"name":"Solo","id":"X","level":2,"capacity":999,"members":[{"port":0,"size":999}]}]}],
        "drives":[{"controller":0}]})");
    chip().unplugDisk(0);
    // With a single member, the plain disk codes are expected and not the member ones. The
    // departure carries the RAID's slot, 3, while the return below carries 0.
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_DISK_UNPLUGGED, 0, 3}}));
    chip().replugDisk(0);
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_DISK_PLUGGED, 0, 0}}));
}

TEST_F(EventsTest, SettingChangesAreReportedInOrder)
{
    load(sim::DemoScenarioJson());
    chip().raids[0].priorityWord = 0x4000;
    chip().raids[0].standbyTimer = 0;
    chip().raids[0].password = {'p', 'w'};
    // One bit covers all three changes; the collection finds out which settings differ by
    // comparing, and reports them in a fixed order.
    chip().eventBits[4] |= 1;
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_PRIORITY_CHANGED, 0, 0}, {EV_STANDBY_CHANGED, 0, 0},
                                        {EV_PASSWORD_CHANGED, 0, 0}}));
    // The same bit again, with nothing altered: the bit only prompts a comparison, and the new
    // values have already become the remembered ones.
    chip().eventBits[4] |= 1;
    EXPECT_EQ(cycle(), std::vector<Ev>{});
}

TEST_F(EventsTest, DiskErrorsGiveOneEventPerPort)
{
    load(sim::DemoScenarioJson());
    // The two ports fail with different error values, yet each gives a single event with the same
    // code.
    chip().failDisk(0, 0x0004);
    chip().failDisk(3, 0x0080);
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_DISK_ERRORS, 0, 0}, {EV_DISK_ERRORS, 3, 0}}));
}

TEST_F(EventsTest, ABatchNeverHoldsMoreThanTenEvents)
{
    load(singles(5));
    // Each port gets a disk with a new serial and an error. A swap alone makes two events, so five
    // ports offer 10 and the errors 5 more, 15 for a batch of 10.
    for (int p = 0; p < 5; ++p) {
        sim::SimDisk other = chip().disks[p];
        other.serial = "N" + std::to_string(p);
        chip().plugDisk(p, other);
        chip().failDisk(p, 1);
    }
    uint8_t kind[2];
    HW_MONITOR_INFO hw;
    ASSERT_TRUE(PollControllerEvents(0, kind, hw));
    EXPECT_EQ(kind[0], KIND_CHANGE_AND_ERRORS);
    // Two entries more than a batch may hold, filled with 0xEE, so that a write past the tenth
    // event would show.
    CONTROLLER_EVENT events[12];
    std::memset(events, 0xEE, sizeof events);
    CONTROLLER_PORT_INFO record;
    int count = 0;
    EXPECT_EQ(CollectControllerEvents(0, record, kind, events, count), 10);
    EXPECT_EQ(count, 10);
    for (int i = 10; i < 12; ++i)
        EXPECT_EQ(+events[i].nCode, 0xEEEEEEEEu);
}

TEST_F(EventsTest, CollectionWithoutAPreviousEntryFindsNothing)
{
    load(sim::DemoScenarioJson());
    // The stored entry no longer carries this controller's number, so the collection has nothing
    // to compare with.
    Device().previous[0].nControllerNumber = 99;
    uint8_t kind[2] = {KIND_CHANGE, 0};
    CONTROLLER_PORT_INFO record;
    std::memset(&record, 0x3C, sizeof record);
    CONTROLLER_EVENT events[kMaxBatchEvents] = {};
    // An impossible count, to show that the variable is not touched on this path. The 0x3C fill
    // does the same for the record.
    int count = -7;
    EXPECT_EQ(CollectControllerEvents(0, record, kind, events, count), 0);
    EXPECT_EQ(count, -7);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&record)[100], 0x3C);
}

TEST_F(EventsTest, RebuildPercentageOfARaid10AndAfterFailedReadsPerController)
{
    const char* json = R"({"controllers":[
        {"raids":[{"slot":0,"name":"Ten","id":"T","level":1,"status":2,"capacity":1000,"rebuildAmount":250,
          "members":[{"port":0},{"port":1},{"port":2},{"port":3}]}]},
        {"raids":[{"slot":0,"name":"Five","id":"F","level":5,"status":2,"capacity":1000,"rebuildAmount":200,
          "members":[{"port":0},{"port":1},{"port":2}]}]}],
        "drives":[{"controller":0},{"controller":1}]})";
    load(json, 2);
    // A level 1 RAID with four members is measured against half its capacity: 250 of 500 is 50
    // percent. The RAID 5 uses all of it: 200 of 1000 is 20.
    EXPECT_EQ(GetRebuildProgress(0, 0), 50);
    EXPECT_EQ(GetRebuildProgress(1, 0), 20);
    chip(0).faults.noAnswer = true;
    // The read of controller 1 came in between, so a single shared last value would give 20 here.
    EXPECT_EQ(GetRebuildProgress(0, 0), 50);   // its own last value, not the other's
}

TEST_F(EventsTest, ARebuildAmountBeyondTheCapacityGivesAtMostOneHundred)
{
    load(R"({"controllers":[{"raids":[{"slot":0,"name":"Five","id":"F","level":5,"status":2,"capacity":1000,
          "members":[{"port":0},{"port":1},{"port":2}]}]}],"drives":[{"controller":0}]})");
    // Percentages are cut, not rounded: 999 of 1000 is 99.9 and gives 99. Amounts beyond the
    // capacity stop at 100, and the largest amount times 100 does not fit in 32 bits.
    const struct {
        uint32_t capacity;
        uint32_t amount;
        int percent;
    } cases[] = {
        {1000, 1000, 100},
        {1000, 1001, 100},
        {1000, 5000, 100},               // 500 before
        {1, 0xFFFFFFFFu, 100},           // 429496729500 cut to an int before
        {0x7FFFFFFF, 0xFFFFFFFFu, 100},
        {1000, 999, 99},
    };
    // The progress is read from the chip at each call, so changing its fields is enough and no new
    // scan or poll is needed.
    for (const auto& c : cases) {
        chip().raids[0].capacity = c.capacity;
        chip().raids[0].rebuildAmount = c.amount;
        EXPECT_EQ(GetRebuildProgress(0, 0), c.percent) << c.capacity << " " << c.amount;
    }
}

TEST_F(EventsTest, TwoControllersNeverReportEachOthersSettings)
{
    const char* json = R"({"controllers":[
        {"raids":[{"slot":0,"name":"A","id":"a","level":0,"priority":3,"members":[{"port":0}]}]},
        {"raids":[{"slot":0,"name":"B","id":"b","level":0,"priority":3,"members":[{"port":0}]}]}],
        "drives":[{"controller":0},{"controller":1}]})";
    load(json, 2);
    chip(0).raids[0].priorityWord = 0x4000;
    chip(0).eventBits[4] |= 1;
    EXPECT_EQ(cycle(0), (std::vector<Ev>{{EV_PRIORITY_CHANGED, 0, 0}}));
    chip(1).eventBits[4] |= 1;
    // Controller 1 still has its original priority. If the remembered settings were shared, it
    // would be compared with the 0x4000 just seen on controller 0 and report a change that never
    // happened. The last cycle below checks the opposite direction.
    EXPECT_EQ(cycle(1), std::vector<Ev>{});
    chip(1).raids[0].priorityWord = 0x0400;
    chip(1).eventBits[4] |= 1;
    EXPECT_EQ(cycle(1), (std::vector<Ev>{{EV_PRIORITY_CHANGED, 0, 0}}));
    chip(0).eventBits[4] |= 1;
    EXPECT_EQ(cycle(0), std::vector<Ev>{});
}

TEST_F(EventsTest, EnclosureAlarmsFollowTheReadingsAndTheirLimits)
{
    load(sim::DemoScenarioJson());
    uint8_t kind[2];
    HW_MONITOR_INFO hw;
    chip().setTemperature(61);
    chip().setVoltage(2, 100);   // +12 V reads 10 V, below its 10.8 V limit
    chip().setFanCount(0xFF);    // stopped
    // The result is not checked: only the readings matter here, and they arrive with or without an
    // event.
    PollControllerEvents(0, kind, hw);
    EXPECT_EQ(hw.nAlarmBits, 0x07);
    EXPECT_EQ(hw.nVoltageRangeBits, 0x08);
    // A count of 0xFF must read as 0 rpm and not be turned into some low speed.
    EXPECT_EQ(+hw.nFanRpm, 0u);
    chip().setTemperature(40);
    chip().setVoltage(2, 120);
    chip().setFanCount(135);
    PollControllerEvents(0, kind, hw);
    EXPECT_EQ(hw.nAlarmBits, 0);
}

TEST_F(EventsTest, TheTimelineDrivesTheEnclosure)
{
    load(R"({"controllers":[{"autoRebuild":true,"rebuildUnitsPerSecond":100,
        "disks":[{"port":0,"model":"A","serial":"1","capacity":1000},{"port":1,"model":"B","serial":"2","capacity":1000}],
        "raids":[{"slot":0,"name":"Mirror","id":"M1","level":1,"capacity":999,
        "members":[{"port":0,"size":999},{"port":1,"size":999}]}]}],
        "timeline":[{"at":1000,"action":"unplug","port":1},{"at":2000,"action":"replug","port":1}],
        "drives":[{"controller":0}]})");
    clock.advance(1000);
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_MEMBER_UNPLUGGED_DEGRADED, 1, 0}}));
    clock.advance(1000);
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_MEMBER_PLUGGED_REBUILDING, 1, 0}}));
    // The rebuild started with the replug at 2000 ms. Five seconds at 100 units each make 500 of
    // 999, which is cut to 50 percent.
    clock.advance(5000);
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_REBUILD_PROGRESS, 0, 0}}));
    EXPECT_EQ(GetRebuildProgress(0, 0), 50);
    // Six more seconds would make 1100 units, past the 999 of the RAID, so the rebuild has ended
    // within this step.
    clock.advance(6000);
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_REBUILT, 0, 0}}));
}

// A member leaves a RAID; the code names the RAID's state after the unplug,
// so that a degraded RAID is never reported broken or the reverse.
struct LeaverCase {
    const char* name;
    int level;           // 5: a RAID 5 over ports 0 to 2; 1: a RAID 1 over ports 0 and 1; 0: a RAID 0
    int status;          // before: 2 Rebuilding, 3 Normal
    int rebuilding;      // the member being rebuilt
    bool suspended;      // the rebuild waits (rebuild state 0Fh)
    int unplug;          // the port whose disk leaves
    int rebuildsOn;      // -1, or the status the chip sets after the unplug
    uint8_t after;       // the RAID's status as the host reads it then
    uint32_t code;
};

void PrintTo(const LeaverCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes load(), chip() and cycle() from EventsTest; only the parameter is added.
class LeaverTest : public EventsTest, public ::testing::WithParamInterface<LeaverCase> {};

TEST_P(LeaverTest, TheCodeFollowsTheRaidsStateAfterTheUnplug)
{
    const LeaverCase& c = GetParam();
    const int members = c.level == 5 ? 3 : 2;
    QByteArray disks, list;
    for (int p = 0; p < members; ++p) {
        disks += QByteArray(p ? "," : "") + "{\"port\":" + QByteArray::number(p) + ",\"model\":\"M" +
                 QByteArray::number(p) + "\",\"serial\":\"S" + QByteArray::number(p) + "\",\"capacity\":1000}";
        list += QByteArray(p ? "," : "") + "{\"port\":" + QByteArray::number(p) + ",\"size\":999}";
    }
    load("{\"controllers\":[{\"disks\":[" + disks + "],\"raids\":[{\"slot\":0,\"name\":\"V\",\"id\":\"1\",\"level\":" +
         QByteArray::number(c.level) + ",\"status\":" + QByteArray::number(c.status) + ",\"rebuildState\":" +
         QByteArray::number(c.rebuilding) + ",\"capacity\":1998,\"members\":[" + list +
         "]}]}],\"drives\":[{\"controller\":0}]}");
    // Suspending has to give no event of its own. The cycle also makes the waiting rebuild the
    // state that the unplug is compared with.
    if (c.suspended) {
        chip().suspendRebuild(0);
        EXPECT_EQ(cycle(), std::vector<Ev>{});
    }
    chip().unplugDisk(c.unplug);
    // Must follow the unplug, which sets a status of its own that this one replaces.
    if (c.rebuildsOn >= 0)
        chip().setRaidStatus(0, static_cast<uint8_t>(c.rebuildsOn));
    // Read before the collection, to make sure the chip is in the state the case is about;
    // otherwise a wrong code could come from the setup.
    RAID_PORT rp{};
    ASSERT_TRUE(ReadRaidPort(0, 0, rp));
    EXPECT_EQ(rp.nStatus, c.after);
    // The leaver comes first; a RAID that rebuilds on may add its progress.
    const std::vector<Ev> events = cycle();
    // Has to be an ASSERT, since the next line reads the first element.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], (Ev{c.code, static_cast<uint8_t>(c.unplug), 0}));
    for (size_t i = 1; i < events.size(); ++i)
        EXPECT_EQ(events[i].code, uint32_t(EV_REBUILD_PROGRESS)) << events[i];
}

// What counts is whether enough data is left. In a RAID 5 rebuilding port 2, losing port 2 leaves
// two complete members and a degraded RAID; losing port 0 or 1 leaves one complete and one half
// rebuilt, so it is broken. A suspended rebuild gives the same codes as a running one. A RAID 0
// breaks with any member.
INSTANTIATE_TEST_SUITE_P(
    Members, LeaverTest,
    ::testing::Values(
        LeaverCase{"raid5RebuildTargetLeaves", 5, 2, 2, false, 2, -1, RAID_DEGRADED, EV_MEMBER_UNPLUGGED_REBUILD_DEGRADED},
        LeaverCase{"raid5SourceLeavesMidRebuild", 5, 2, 2, false, 0, -1, RAID_BROKEN, EV_MEMBER_UNPLUGGED_REBUILD_BROKEN},
        LeaverCase{"raid1RebuildTargetLeaves", 1, 2, 1, false, 1, -1, RAID_DEGRADED, EV_MEMBER_UNPLUGGED_REBUILD_DEGRADED},
        LeaverCase{"raid1OnlySourceLeaves", 1, 2, 1, false, 0, -1, RAID_BROKEN, EV_MEMBER_UNPLUGGED_REBUILD_BROKEN},
        LeaverCase{"suspendedTargetLeaves", 5, 2, 2, true, 2, -1, RAID_DEGRADED, EV_MEMBER_UNPLUGGED_REBUILD_DEGRADED},
        LeaverCase{"suspendedSourceLeaves", 5, 2, 2, true, 1, -1, RAID_BROKEN, EV_MEMBER_UNPLUGGED_REBUILD_BROKEN},
        LeaverCase{"rebuildGoesOn", 5, 2, 2, false, 2, 2, RAID_REBUILDING, EV_MEMBER_UNPLUGGED_REBUILDING},
        LeaverCase{"suspendedRebuildGoesOn", 5, 2, 2, true, 2, 2, RAID_REBUILDING, EV_MEMBER_UNPLUGGED_REBUILDING},
        LeaverCase{"normalRaid5LosesOne", 5, 3, 0, false, 1, -1, RAID_DEGRADED, EV_MEMBER_UNPLUGGED_DEGRADED},
        LeaverCase{"raid0LosesOne", 0, 3, 0, false, 1, -1, RAID_BROKEN, EV_MEMBER_UNPLUGGED_BROKEN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventsTest, ASuspendedRebuildMakesNoProgressUntilItResumes)
{
    load(R"({"controllers":[{"autoRebuild":true,"rebuildUnitsPerSecond":10,
        "disks":[{"port":0,"model":"A","serial":"1","capacity":1001},{"port":1,"model":"B","serial":"2","capacity":1001}],
        "raids":[{"slot":0,"name":"Mirror","id":"M1","level":1,"status":2,"rebuildState":1,"capacity":1000,
        "members":[{"port":0,"size":1000},{"port":1,"size":1000}]}]}],
        "timeline":[{"at":10000,"action":"suspendRebuild","slot":0},{"at":40000,"action":"resumeRebuild","slot":0}],
        "drives":[{"controller":0}]})");
    // At 10 units a second this makes 50 units, enough for a progress event.
    clock.advance(5000);
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_REBUILD_PROGRESS, 0, 0}}));
    clock.advance(5000);   // 100 units done, then the rebuild waits
    EXPECT_EQ(cycle(), std::vector<Ev>{});
    RAID_PORT rp{};
    ASSERT_TRUE(ReadRaidPort(0, 0, rp));
    EXPECT_EQ(rp.nStatus, RAID_REBUILDING);
    EXPECT_EQ(rp.nRebuildState, 0x0F);
    EXPECT_EQ(+rp.nRebuildAmount, 100u);

    // Running, the rebuild would have added 200 units in this time; the amount must still be 100.
    clock.advance(20000);
    EXPECT_EQ(cycle(), std::vector<Ev>{});
    chip().eventBits[5] |= 0x01;   // a progress bit while it waits is still no progress
    EXPECT_EQ(cycle(), std::vector<Ev>{});
    ASSERT_TRUE(ReadRaidPort(0, 0, rp));
    EXPECT_EQ(+rp.nRebuildAmount, 100u);

    clock.advance(10000);   // resumed, on the member it was rebuilding
    EXPECT_EQ(cycle(), std::vector<Ev>{});
    ASSERT_TRUE(ReadRaidPort(0, 0, rp));
    EXPECT_EQ(rp.nRebuildState, 1);
    // Five seconds add 50 units to the 100 kept through the pause: 150 of 1000 is 15 percent. A
    // rebuild restarted from zero would give 5.
    clock.advance(5000);
    EXPECT_EQ(cycle(), (std::vector<Ev>{{EV_REBUILD_PROGRESS, 0, 0}}));
    EXPECT_EQ(GetRebuildProgress(0, 0), 15);
}

// A rescan (as the monitoring thread makes in every cycle of a configuration
// job) that meets a pending change bit loses neither the bit nor the change:
// the next collection still compares against the state before it.
struct PendingCase {
    std::string name;
    QByteArray raids;                                 // the scenario's RAIDs over five single disks
    std::function<void(sim::SimController&)> change;  // what happens; the chip raises its bits
    // Byte and bit use the layout of the chip's event bits, so the case states exactly which bit
    // the rescan meets.
    std::array<uint8_t, 10> pending;                  // then only this bit stays set
    std::vector<Ev> events;
};

void PrintTo(const PendingCase& c, std::ostream* os)
{
    *os << c.name;
}

// The cases cover one bit each, so a bit lost in the rescan points to its own case by name.
class PendingTest : public EventsTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(PendingTest, ARescanMeetingTheBitKeepsTheChange)
{
    const PendingCase& c = GetParam();
    QByteArray json = singles(5);
    // Puts the RAIDs behind the disk list of the only controller. Cases without RAIDs get an empty
    // list.
    json.replace("]}]", "],\"raids\":[" + c.raids + "]}]");
    load(json);
    c.change(chip());
    // Replaces whatever bits the change raised, so that one bit alone has to carry the change
    // through the rescan.
    chip().eventBits = c.pending;
    SetForceRescan(1);
    CONTROLLER_PORT_INFO out[4];
    ASSERT_EQ(ScanControllers(out), 1);
    // The rescan may neither acknowledge the bit nor, as the cycle below shows, take the changed
    // state as the new baseline.
    EXPECT_EQ(chip().eventBits, c.pending);
    EXPECT_EQ(cycle(), c.events);
}

// Runs while the tests are being registered, before any enclosure exists. The changes are
// therefore stored as functions and run later, which is why they capture the loop variables by
// value.
std::vector<PendingCase> PendingCases()
{
    std::vector<PendingCase> cases;
    auto bits = [](int byte, uint8_t bit) {
        std::array<uint8_t, 10> b{};
        b[byte] = bit;
        return b;
    };
    // Port p is bit p, in byte 0 for a disk that leaves and in byte 2 for errors: port 3 gives
    // 0x08 in either.
    for (uint8_t p = 0; p < 5; ++p) {
        cases.push_back({"diskLeavesPort" + std::to_string(p), {}, [p](sim::SimController& c) { c.unplugDisk(p); },
                         bits(0, uint8_t(1u << p)), {{EV_DISK_UNPLUGGED, p, 0}}});
        cases.push_back({"errorsOnPort" + std::to_string(p), {}, [p](sim::SimController& c) { c.failDisk(p, 0x80); },
                         bits(2, uint8_t(1u << p)), {{EV_DISK_ERRORS, p, 0}}});
    }
    // The configuration bit, raised by a RAID the host creates.
    cases.push_back({"raidCreated", {},
                     [](sim::SimController&) {
                         // Only the second member's port is set; the first stays 0 from the
                         // initialisation. Two members of 999 make the total of 1998.
                         RAID_VOLUME v{};
                         v.nLevel = LEVEL_RAID0;
                         v.nMemberCount = 2;
                         v.nTotalCapacity = 1998;
                         v.memberPort[1] = 1;
                         v.memberSize[0] = v.memberSize[1] = 999;
                         ASSERT_TRUE(ConfigureRaid(0, 1, &v, 0, nullptr, 1));
                     },
                     bits(0, 0x20), {{EV_RAID_CREATED, 0, 1}, {EV_RAID_CREATED, 1, 1}}});
    // Slot s is bit s, in byte 4 when the rebuild ends and in byte 5 while it advances. Both cases
    // start from the same rebuilding mirror: a step of 999 completes it, a step of 100 does not.
    for (uint8_t s = 0; s < 5; ++s) {
        const QByteArray raid = "{\"slot\":" + QByteArray::number(s) +
                                ",\"name\":\"R\",\"id\":\"1\",\"level\":1,\"status\":2,\"rebuildState\":1,"
                                "\"capacity\":999,\"members\":[{\"port\":0,\"size\":999},{\"port\":1,\"size\":999}]}";
        cases.push_back({"raidSlot" + std::to_string(s) + "Rebuilt", raid,
                         [s](sim::SimController& c) { c.rebuildStep(s, 999); }, bits(4, uint8_t(1u << s)),
                         {{EV_REBUILT, 0, s}}});
        cases.push_back({"raidSlot" + std::to_string(s) + "Progress", raid,
                         [s](sim::SimController& c) { c.rebuildStep(s, 100); }, bits(5, uint8_t(1u << s)),
                         {{EV_REBUILD_PROGRESS, 0, s}}});
    }
    return cases;
}

// The names become part of the test names, so they have to be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Bits, PendingTest, ::testing::ValuesIn(PendingCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
