// The monitoring thread's cycles against the simulated enclosure, with the
// fake clock: pauses, rescans, event reports, enclosure reports, the tray
// request and stopping.

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "app/state_monitor_thread.h"
#include "controller/events.h"
#include "controller/module_state.h"
#include "platform/tray.h"
#include "simulator/scenario.h"
#include "tests/support/sim_fixture.h"

namespace {

// Most tests work on the test's own thread: load() builds an enclosure, the test changes it, a
// direct pollOnce() runs one whole cycle, and QSignalSpy objects and the api's copies show what
// came of it. The fake clock records the pauses, so a cycle's timing is checked from that list
// instead of being waited for. Only the last test starts the monitor as a thread, because a stop
// has to reach a cycle under way. The api is declared before the monitor, which holds its address,
// and so outlives it.
class MonitorTest : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        // The tray test switches this off itself, after load().
        api.SetStartVisible(true);
    }
    void TearDown() override
    {
        // The tray test's query captures a local counter by reference, which is gone by now, so
        // the query must not stay installed for a later test.
        platform::setTrayQuery({});
        SimFixture::TearDown();
    }

    // `controllers` is the number the scan must find. The closing ReadHwMonitor() takes the first
    // readings, against which the first cycle compares. An ASSERT that fails here returns from
    // load() alone, which is why it returns void.
    void load(const QByteArray& json, int controllers = 1)
    {
        QString error;
        ASSERT_TRUE(sim::LoadScenarioJson(json, enclosure, &error)) << error.toStdString();
        ASSERT_EQ(api.ScanControllers(), controllers);
        api.ReadHwMonitor(api.ControllerCount());
    }

    // The monitor's own pauses of one cycle (the protocol's retry pauses of
    // 100 to 500 ms left out).
    std::vector<int64_t> cyclePauses()
    {
        // Drops the pauses of load() and of earlier cycles, so the list holds this cycle's alone.
        clock.clearPauses();
        monitor.pollOnce();
        std::vector<int64_t> own;
        for (int64_t ms : clock.pauses())
            if (ms >= 1000)
                own.push_back(ms);
        return own;
    }

    CKVRaidAPI api;
    StateMonitorThread monitor{nullptr, &api};
};

TEST_F(MonitorTest, PausesFollowTheStateOfTheSystem)
{
    load(sim::DemoScenarioJson());
    EXPECT_EQ(cyclePauses(), (std::vector<int64_t>{3000}));

    QSignalSpy state(&monitor, &StateMonitorThread::controllerStateChanged);
    api.SetConfiguring(true);
    // Configuring shortens the opening pause from 3000 to 1000 and brings a rescan, with two more
    // pauses of 1000, though nothing in the enclosure changed.
    EXPECT_EQ(cyclePauses(), (std::vector<int64_t>{1000, 1000, 1000}));
    ASSERT_EQ(state.count(), 1);
    EXPECT_TRUE(state[0][0].toBool());
    const EventInfoList marker = state[0][1].value<EventInfoList>();
    ASSERT_EQ(marker.size(), 1);
    EXPECT_EQ(marker[0].count, 1);
    // The unary + hands EXPECT_EQ a copy of the value instead of a reference to the field itself.
    EXPECT_EQ(+marker[0].events[0].nCode, uint32_t(kvc::EV_RESCAN));
    // Back to idle, since the state decides both the opening pause and the number of retries
    // expected below.
    api.SetConfiguring(false);

    // The enclosure goes away: the rescan finds nothing (three retries), and
    // from then on cycles are 15 s apart with a scan at their end.
    enclosure.drive(1).present = false;
    enclosure.drive(2).present = false;
    EXPECT_EQ(cyclePauses(), (std::vector<int64_t>{3000, 1000, 1000, 1000, 1000, 1000}));
    EXPECT_FALSE(state.last()[0].toBool());
    EXPECT_EQ(api.ControllerCount(), 0);
    EXPECT_EQ(cyclePauses()[0], 15000);
    enclosure.drive(1).present = true;
    enclosure.drive(2).present = true;
    // The cycle still opens with 15000 because its pause comes before the scan that finds the
    // controller; the next cycle is the first back at 3000.
    const auto pauses = cyclePauses();
    EXPECT_EQ(pauses[0], 15000);
    EXPECT_EQ(api.ControllerCount(), 1);
    EXPECT_EQ(cyclePauses()[0], 3000);
}

TEST_F(MonitorTest, ARescanThatFindsNothingIsRetriedExactlyAsOftenAsItsStateAsks)
{
    // Each list is the opening pause, two pauses of the rescan and one per retry: idle 1 + 2 + 3 =
    // 6 entries, configuring 1 + 2 + 6 = 9.
    const struct {
        bool configuring;
        int scans;                    // of the rescan: the first and its retries
        std::vector<int64_t> pauses;  // the monitor's own
    } cases[] = {
        {false, 1 + 3, {3000, 1000, 1000, 1000, 1000, 1000}},
        {true, 1 + 6, {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}},
    };
    load(sim::DemoScenarioJson());
    enclosure.drive(1).present = false;
    enclosure.drive(2).present = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configuring ? "configuring" : "idle");
        api.SetConfiguring(c.configuring);
        api.SetForceRescan(0);
        // scanCount is a running total, so only the difference counts: 4 + 2 = 6 scans when idle,
        // 7 + 2 = 9 when configuring.
        const uint32_t before = kvc::Device().scanCount;
        const auto pauses = cyclePauses();
        // Besides the rescan: the drive-change detection before it and the
        // search for a controller at the end of a cycle without one.
        EXPECT_EQ(kvc::Device().scanCount - before, uint32_t(c.scans + 2));
        EXPECT_EQ(pauses, c.pauses);
    }
    api.SetConfiguring(false);
}

TEST_F(MonitorTest, RebuildProgressAloneIsReportedAsProgress)
{
    // The array sits in slot 1 of controller 0, so the signal's two arguments differ and a swap
    // would show.
    load(R"({"controllers":[{"raids":[{"slot":1,"name":"R","id":"1","level":1,"status":2,"capacity":1000,
        "members":[{"port":0,"size":1000},{"port":1,"size":1000}]}],
        "disks":[{"port":0,"model":"A","serial":"1","capacity":1001},{"port":1,"model":"B","serial":"2","capacity":1001}]}],
        "drives":[{"controller":0}]})");
    QSignalSpy state(&monitor, &StateMonitorThread::controllerStateChanged);
    QSignalSpy progress(&monitor, &StateMonitorThread::RebuildProgressChanged);
    enclosure.controller(0).rebuildStep(1, 100);
    monitor.pollOnce();
    EXPECT_EQ(state.count(), 0);
    ASSERT_EQ(progress.count(), 1);
    EXPECT_EQ(progress[0][0].value<unsigned char>(), 0);
    EXPECT_EQ(progress[0][1].value<unsigned char>(), 1);
    EXPECT_EQ(+api.CopyController(0).portInfo.raid[1].nRebuildAmount, 100u);
}

TEST_F(MonitorTest, EventsOfTwoControllersGoOutInOneReport)
{
    load(R"({"controllers":[
        {"raids":[{"slot":0,"name":"R","id":"1","level":1,"status":2,"capacity":1000,
          "members":[{"port":0,"size":1000},{"port":1,"size":1000}]}],
         "disks":[{"port":0,"model":"A","serial":"1","capacity":1001},{"port":1,"model":"B","serial":"2","capacity":1001}]},
        {"disks":[{"port":2,"model":"C","serial":"3","capacity":500}]}],
        "drives":[{"controller":0},{"controller":1}]})", 2);
    QSignalSpy state(&monitor, &StateMonitorThread::controllerStateChanged);
    QSignalSpy progress(&monitor, &StateMonitorThread::RebuildProgressChanged);
    enclosure.controller(0).rebuildStep(0, 100);
    enclosure.controller(1).unplugDisk(2);
    monitor.pollOnce();
    // Progress that shares a cycle with another event travels in the batch, as its first entry,
    // and RebuildProgressChanged stays silent.
    EXPECT_EQ(progress.count(), 0);
    ASSERT_EQ(state.count(), 1);
    EXPECT_EQ(state[0][2].toInt(), 2);
    const EventInfoList batch = state[0][1].value<EventInfoList>();
    ASSERT_EQ(batch.size(), 2);
    EXPECT_EQ(+batch[0].events[0].nCode, uint32_t(kvc::EV_REBUILD_PROGRESS));
    EXPECT_EQ(+batch[1].events[0].nCode, uint32_t(kvc::EV_DISK_UNPLUGGED));
    EXPECT_EQ(batch[1].events[0].nController, 1);
    // The batch carries the record as it stood before the change.
    EXPECT_EQ(batch[1].portInfo.disk[2].nState, DISK_SINGLE);
    // The api's own record has already moved on to the emptied port.
    EXPECT_EQ(api.CopyController(1).portInfo.disk[2].nState, 0);
}

TEST_F(MonitorTest, EnclosureChangesAndNewAlarms)
{
    load(sim::DemoScenarioJson());
    QSignalSpy changed(&monitor, &StateMonitorThread::SystemInfoChanged);
    QSignalSpy fault(&monitor, &StateMonitorThread::SystemInfoFault);
    monitor.pollOnce();
    EXPECT_EQ(changed.count() + fault.count(), 0);

    enclosure.controller(0).setFanCount(130);   // a little faster, no alarm
    monitor.pollOnce();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(fault.count(), 0);

    enclosure.controller(0).setTemperature(70);
    enclosure.controller(0).unplugDisk(4);      // a state change in the same cycle
    monitor.pollOnce();
    // A cycle with a new alarm sends SystemInfoFault in place of SystemInfoChanged, so this count
    // stays at 1; the unplugged disk does not hold the fault back.
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(fault.count(), 1);
    EXPECT_EQ(fault[0][1].value<unsigned char>(), 0x84);
}

TEST_F(MonitorTest, AnAlarmStoredAtStartIsReportedInTheFirstCycle)
{
    // Besides the stored alarm bit, v5 reads 40, under its low limit of 45, while v3_3 and v12 lie
    // within theirs. load() has already read these values, yet the first cycle must still report
    // them.
    load(R"({"controllers":[{"monitor":{"alarmBits":1,"k":100,
        "v3_3":{"value":33,"low":30,"high":36,"factor":16},"v5":{"value":40,"low":45,"high":55,"factor":16},
        "v12":{"value":120,"low":108,"high":132,"factor":16},"fanExponent":2,"fanCount":135}}],
        "drives":[{"controller":0}]})");
    QSignalSpy fault(&monitor, &StateMonitorThread::SystemInfoFault);
    monitor.pollOnce();
    ASSERT_EQ(fault.count(), 1);
    EXPECT_EQ(fault[0][1].value<unsigned char>(), 0x01 | 0x20);
    // A standing alarm is not reported a second time.
    monitor.pollOnce();
    EXPECT_EQ(fault.count(), 1);
}

TEST_F(MonitorTest, AHiddenStartAsksForTheTrayIconOnceATaskbarExists)
{
    load(sim::DemoScenarioJson());
    api.SetStartVisible(false);
    int asked = 0;
    // Answers no twice and yes from the third time on. Five cycles run, yet `asked` must end at 3:
    // after the yes, the monitor neither asks nor signals again.
    platform::setTrayQuery([&] { return ++asked >= 3; });
    QSignalSpy tray(&monitor, &StateMonitorThread::createSystemTrayIcon);
    for (int i = 0; i < 5; ++i)
        monitor.pollOnce();
    EXPECT_EQ(tray.count(), 1);
    EXPECT_EQ(asked, 3);
}

TEST_F(MonitorTest, AStopInTheMiddleOfACycleEndsItPromptlyWithTheDeviceFree)
{
    load(sim::DemoScenarioJson());
    enclosure.controller(0).faults.failNext = 1;   // the poll's first attempt fails
    // Runs inside the pause, on the monitor's thread, so the stop arrives between the failed
    // attempt and its retry. The 200 picks out that retry pause; a cycle's opening 3000 passes by.
    // It must be set before start().
    clock.setOnPause([this](int64_t ms) {
        if (ms == 200)
            monitor.requestStop();
    });
    monitor.start();
    // This limit is real time, not the fake clock's: a monitor that misses the stop fails the test
    // instead of hanging it.
    ASSERT_TRUE(monitor.wait(10000));
    EXPECT_FALSE(api.IsDeviceBusy());
    clock.setOnPause({});
}

}  // namespace
