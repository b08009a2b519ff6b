// The configuration worker on the fake clock: what each job passes to the
// API, the flags around the call, its report, the refusals, and how a job
// that waits for the device or runs is ended before the next one.

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "controller/kvraid_api.h"
#include "platform/clock.h"
#include "shell/configure_raid_thread.h"

namespace {

// A one-way door between threads.
class Gate {
public:
    // Opening again does no harm, and nothing closes the gate afterwards, so a gate serves for one
    // event.
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_cv.notify_all();
    }
    void waitOpen()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is checked under the lock, so a gate opened before the wait lets the
        // caller straight through and a spurious wake-up does not.
        m_cv.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = false;
};

// What one API call received, copied so that it can be examined after the worker has ended. A
// field left at -1 does not belong to that kind of call.
struct Call {
    std::string kind;   // "raid" or "spare"
    int controller = -1;
    int count = -1;
    int count2 = -1;
    bool secondNull = false;
    int mode = -1;
    int slot = -1;
    std::vector<RAID_VOLUME> volumes;
    std::vector<SPARE_DISK_INFO> spares;
    // Read from the global API while the call is under way, since the flags may change again
    // before the test can look.
    bool configuringDuringCall = false;
    bool busyDuringCall = false;
};

// The worker with its API calls recorded instead of sent.
class RecordingWorker : public ConfigureRaidThread {
public:
    // The thread has to end here, while the members and overrides of this class still exist.
    // Waiting in the base destructor would be too late: a call still running would then use
    // destroyed members.
    ~RecordingWorker() override { giveUpAndWait(); }

    bool result = true;
    Gate* holdCall = nullptr;      // the call waits at this gate
    Gate* callEntered = nullptr;   // opened when the call begins
    // Guards calls and events, which the worker writes while a test or its helper thread may use
    // them.
    std::mutex mutex;
    std::vector<Call> calls;
    std::vector<std::string>* events = nullptr;

protected:
    bool configureRaid(uint8_t controller, int count, const RAID_VOLUME* list, int count2, const RAID_VOLUME* list2,
                       uint8_t mode) override
    {
        Call c;
        c.kind = "raid";
        c.controller = controller;
        c.count = count;
        c.count2 = count2;
        // Of the second list just its count and whether it is null are kept.
        c.secondNull = list2 == nullptr;
        c.mode = mode;
        // A copy is needed because the worker wipes the passwords in its own records after the
        // call.
        c.volumes.assign(list, list + count);
        return record(c);
    }
    bool configureSpare(int controller, uint8_t count, const SPARE_DISK_INFO* spares, uint8_t slot,
                        uint8_t mode) override
    {
        Call c;
        c.kind = "spare";
        c.controller = controller;
        c.count = count;
        c.slot = slot;
        c.mode = mode;
        c.spares.assign(spares, spares + count);
        return record(c);
    }

private:
    // Shared end of both overrides, on the worker's thread. The flags are read first, then the
    // test is told that the call has begun, and then the call may be held.
    bool record(Call& c)
    {
        c.configuringDuringCall = g_api.IsConfiguring();
        c.busyDuringCall = g_api.IsDeviceBusy();
        if (callEntered)
            callEntered->open();
        if (holdCall)
            holdCall->waitOpen();
        // Taken after the gate, so a held call does not block others that need the mutex.
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(c);
        if (events)
            events->push_back("call " + std::to_string(c.count) + " ends");
        return result;
    }
};

// Builds a volume whose members differ in port, size and start, so a mixed-up member shows. With
// firstPort 2 and two members the ports are 2 and 3, the sizes 1000 and 1001, the starts 0 and 50.
RAID_VOLUME Volume(uint8_t level, uint8_t members, uint8_t firstPort = 0)
{
    RAID_VOLUME v;
    // Clears any padding as well, so whole records can be compared with memcmp.
    std::memset(&v, 0, sizeof v);
    v.nLevel = level;
    v.nMemberCount = members;
    v.nTotalCapacity = 1000u * members;
    for (int j = 0; j < members && j < 5; ++j) {
        v.memberPort[j] = uint8_t(firstPort + j);
        v.memberPage[j] = uint8_t(j % 2);
        v.memberSize[j] = 1000u + uint32_t(j);
        v.memberStart[j] = 50u * uint32_t(j);
    }
    return v;
}

// The clock and the API flags are global, so they are set to a known state before each test and
// put back after it.
class ConfigureWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setClock(&clock);
        g_api.SetDeviceBusy(false);
        g_api.SetConfiguring(false);
    }
    void TearDown() override
    {
        // The hook refers to local variables of the test body, which no longer exist at this
        // point.
        clock.setOnPause({});
        // The fake clock belongs to the fixture and must not stay installed once the fixture is
        // destroyed.
        platform::setClock(nullptr);
        g_api.SetDeviceBusy(false);
        g_api.SetConfiguring(false);
    }

    void runJob(RecordingWorker& w)
    {
        w.start();
        // The limit turns a job that hangs into a failure. Once the wait has succeeded the thread
        // is over, so the recorded calls can be read without the lock.
        ASSERT_TRUE(w.wait(QDeadlineTimer(60000)));
    }

    platform::FakeClock clock;
};

struct JobCase {
    const char* name;
    int type;
    int count;
    int level;
    int members;
    // Expected.
    const char* kind;
    int mode;
    int slot;        // spare jobs
    bool basicSignal;
};

// Types 1 to 4 go to the RAID call and 5 and 6 to the spare call. Creating or adding uses mode 1,
// deleting uses mode 2. Types 1 and 2 report through the basic signal, the others through the
// advanced one.
TEST_F(ConfigureWorkerTest, EachTypeReachesItsCallWithItsCountModeAndNoSecondList)
{
    const JobCase cases[] = {
        {"basic create", 1, 1, 0, 5, "raid", 1, -1, true},
        {"basic delete of three", 2, 3, 1, 2, "raid", 2, -1, true},
        {"advanced create", 3, 1, 5, 3, "raid", 1, -1, false},
        {"advanced delete of two", 4, 2, 0, 2, "raid", 2, -1, false},
        {"add spare, three disks", 5, 1, 1, 3, "spare", 1, 2, false},
        {"delete spare, two disks", 6, 1, 1, 2, "spare", 2, 0, false},
    };
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWorker w;
        QSignalSpy basic(&w, &ConfigureRaidThread::UpdateFinishForBasicConfigure);
        QSignalSpy advanced(&w, &ConfigureRaidThread::UpdateFinishForAdvancedConfigure);
        RAID_VOLUME list[5];
        // The first port equals the entry's index, so the check on the recorded volumes proves
        // their order.
        for (int i = 0; i < 5; ++i)
            list[i] = Volume(uint8_t(c.level), uint8_t(c.members), uint8_t(i));
        list[0].nMarkerFlag = 1;   // the volume kind the spare records carry
        list[0].password[0] = 2;   // an add-spare job's RAID slot
        w.setConfigureData(2, list, c.count, nullptr, 0, c.type);
        runJob(w);

        ASSERT_EQ(w.calls.size(), 1u);
        const Call& call = w.calls[0];
        EXPECT_EQ(call.kind, c.kind);
        EXPECT_EQ(call.controller, 2);
        EXPECT_EQ(call.mode, c.mode);
        EXPECT_TRUE(call.busyDuringCall);
        EXPECT_TRUE(call.configuringDuringCall);
        if (std::string(c.kind) == "raid") {
            EXPECT_EQ(call.count, c.count);
            EXPECT_EQ(call.count2, 0);
            EXPECT_TRUE(call.secondNull);
            for (int i = 0; i < c.count; ++i)
                EXPECT_EQ(call.volumes[size_t(i)].memberPort[0], i) << "entry " << i;
        } else {
            // Adding takes the slot from the first password byte, here 2. Deleting passes slot 0
            // although that byte is set just the same.
            EXPECT_EQ(call.slot, c.slot);
            // A spare job sends one record for each member of the first volume, so the count is
            // the member count and not the job's count of 1.
            ASSERT_EQ(call.count, c.members);
            for (int j = 0; j < c.members; ++j) {
                const SPARE_DISK_INFO& s = call.spares[size_t(j)];
                EXPECT_EQ(s.nKind, 1) << j;
                EXPECT_EQ(s.nPort, list[0].memberPort[j]) << j;
                EXPECT_EQ(s.nPage, list[0].memberPage[j]) << j;
                // The unary plus makes a temporary value, so EXPECT_EQ does not bind a reference
                // to the record's field, which a packed record would not allow.
                EXPECT_EQ(+s.nStart, +list[0].memberStart[j]) << j;
                EXPECT_EQ(+s.nSize, +list[0].memberSize[j]) << j;
            }
        }
        // Exactly one of the two signals fires, once, carrying the result and the job type.
        EXPECT_EQ(basic.count(), c.basicSignal ? 1 : 0);
        EXPECT_EQ(advanced.count(), c.basicSignal ? 0 : 1);
        const QSignalSpy& spy = c.basicSignal ? basic : advanced;
        ASSERT_EQ(spy.count(), 1);
        EXPECT_TRUE(spy.at(0).at(0).toBool());
        EXPECT_EQ(spy.at(0).at(1).toInt(), c.type);
        EXPECT_TRUE(clock.pauses().empty()) << "the device was free";
        // A finished job leaves this flag set, so it is cleared here for the next case.
        g_api.SetConfiguring(false);
    }
}

// The counterpart of the null second list above: with two entries the pointer and the count are
// both passed on.
TEST_F(ConfigureWorkerTest, TheSecondListGoesWithTheCallWhenItHoldsEntries)
{
    RecordingWorker w;
    RAID_VOLUME create = Volume(0, 2);
    RAID_VOLUME gone[2] = {Volume(1, 2, 2), Volume(1, 2, 3)};
    w.setConfigureData(0, &create, 1, gone, 2, CONFIGURE_ADV_CREATE);
    runJob(w);
    ASSERT_EQ(w.calls.size(), 1u);
    EXPECT_EQ(w.calls[0].count2, 2);
    EXPECT_FALSE(w.calls[0].secondNull);
}

TEST_F(ConfigureWorkerTest, AfterRunTheDeviceIsFreeAndTheApiMarkedConfiguringWhateverTheResult)
{
    for (const bool result : {true, false}) {
        SCOPED_TRACE(result);
        // Without this the flag left by the first round would satisfy the check in the second.
        g_api.SetConfiguring(false);
        RecordingWorker w;
        w.result = result;
        QSignalSpy basic(&w, &ConfigureRaidThread::UpdateFinishForBasicConfigure);
        RAID_VOLUME v = Volume(0, 3);
        // Eight bytes without a terminator: the field is compared as raw bytes, not as a string.
        std::memcpy(v.password, "Secret12", 8);
        w.setConfigureData(0, &v, 1, nullptr, 0, CONFIGURE_BASIC_CREATE);
        runJob(w);
        ASSERT_EQ(w.calls.size(), 1u);
        EXPECT_EQ(std::memcmp(w.calls[0].volumes[0].password, "Secret12", 8), 0) << "the call had the password";
        EXPECT_FALSE(g_api.IsDeviceBusy());
        // The worker frees the device but leaves the configuring mark set, after a failed call
        // too. Clearing it is up to others.
        EXPECT_TRUE(g_api.IsConfiguring());
        ASSERT_EQ(basic.count(), 1);
        EXPECT_EQ(basic.at(0).at(0).toBool(), result);
        const uint8_t zero[8] = {};
        EXPECT_EQ(std::memcmp(w.jobVolumes()[0].password, zero, 8), 0) << "the job's password is wiped";
    }
}

// Two jobs are set in turn without being started. The records hold five entries, and those the
// second job does not fill must be zero instead of keeping volumes from the first.
TEST_F(ConfigureWorkerTest, ASmallerJobLeavesTheEntriesBeyondItsCountZero)
{
    RecordingWorker w;
    RAID_VOLUME five[5];
    for (int i = 0; i < 5; ++i)
        five[i] = Volume(1, 2, uint8_t(i));
    w.setConfigureData(0, five, 5, five, 5, CONFIGURE_ADV_DELETE);
    RAID_VOLUME two[2] = {Volume(0, 2), Volume(0, 2, 1)};
    w.setConfigureData(1, two, 2, nullptr, 0, CONFIGURE_BASIC_DELETE);
    RAID_VOLUME zero;
    std::memset(&zero, 0, sizeof zero);
    EXPECT_EQ(w.jobCount(), 2);
    EXPECT_EQ(w.jobCount2(), 0);
    EXPECT_EQ(std::memcmp(&w.jobVolumes()[1], &two[1], sizeof zero), 0);
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(std::memcmp(&w.jobVolumes()[i], &zero, sizeof zero), 0) << "entry " << i;
}

// Each case breaks one limit: controllers stop before 4, counts must not be negative or exceed 5,
// types run from 1 to 6, and a spare job takes at most five disks.
TEST_F(ConfigureWorkerTest, AJobOutsideTheRecordsIsRefusedWithoutTakingAnything)
{
    struct Refused {
        const char* name;
        int controller;
        int count;
        int count2;
        int type;
        int spareMembers;
    };
    const Refused cases[] = {
        {"controller 4", 4, 1, 0, CONFIGURE_BASIC_CREATE, 0},
        {"controller 255", 255, 1, 0, CONFIGURE_ADV_DELETE, 0},
        {"count -1", 0, -1, 0, CONFIGURE_BASIC_DELETE, 0},
        {"count 6", 0, 6, 0, CONFIGURE_BASIC_DELETE, 0},
        {"second count 6", 0, 1, 6, CONFIGURE_ADV_CREATE, 0},
        {"type 0", 0, 1, 0, 0, 0},
        {"type 7", 0, 1, 0, 7, 0},
        {"spare of six disks", 0, 1, 0, CONFIGURE_ADD_SPARE, 6},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWorker w;
        QSignalSpy basic(&w, &ConfigureRaidThread::UpdateFinishForBasicConfigure);
        QSignalSpy advanced(&w, &ConfigureRaidThread::UpdateFinishForAdvancedConfigure);
        // Holds five entries, so for a count of 6 the refusal has to come before the list is
        // copied, or the copy would read past its end.
        RAID_VOLUME list[5];
        for (RAID_VOLUME& v : list)
            v = Volume(0, 2);
        list[0].nMemberCount = uint8_t(c.spareMembers);
        w.setConfigureData(uint8_t(c.controller), list, c.count, list, c.count2, c.type);
        runJob(w);
        EXPECT_TRUE(w.calls.empty());
        EXPECT_FALSE(g_api.IsDeviceBusy());
        EXPECT_FALSE(g_api.IsConfiguring());
        // A refused job still reports, once and with false, so a page waiting for the signal is
        // not left hanging. Either signal is accepted here.
        ASSERT_EQ(basic.count() + advanced.count(), 1);
        const QSignalSpy& spy = basic.count() ? basic : advanced;
        EXPECT_FALSE(spy.at(0).at(0).toBool());
    }
}

TEST_F(ConfigureWorkerTest, WhileTheMonitorHoldsTheDeviceNothingIsCalledOrSet)
{
    // The return value says whether the device was taken, so the test is sure to be the holder.
    ASSERT_TRUE(g_api.SetDeviceBusy(true));   // the monitor's polling cycle
    RecordingWorker w;
    // Atomic, because the pause hook runs on the worker's thread while the test reads the values
    // from its own.
    std::atomic<int> pauses{0};
    std::atomic<bool> sawConfiguring{false};
    std::atomic<bool> sawCall{false};
    clock.setOnPause([&](int64_t) {
        if (g_api.IsConfiguring())
            sawConfiguring = true;
        std::lock_guard<std::mutex> lock(w.mutex);
        if (!w.calls.empty())
            sawCall = true;
        // The monitor ends its cycle after a while.
        if (++pauses == 50)
            g_api.SetDeviceBusy(false);
        std::this_thread::yield();
    });
    RAID_VOLUME v = Volume(0, 2);
    w.setConfigureData(0, &v, 1, nullptr, 0, CONFIGURE_BASIC_CREATE);
    runJob(w);
    EXPECT_FALSE(sawConfiguring);
    EXPECT_FALSE(sawCall);
    EXPECT_EQ(pauses.load(), 50);
    // Every pause must be the retry interval, which also shows that the worker waits for nothing
    // else.
    for (int64_t p : clock.pauses())
        EXPECT_EQ(p, ConfigureRaidThread::kDeviceRetryMs);
    EXPECT_EQ(w.calls.size(), 1u);
    EXPECT_TRUE(g_api.IsConfiguring());
    EXPECT_FALSE(g_api.IsDeviceBusy());
}

TEST_F(ConfigureWorkerTest, AJobStillWaitingForTheDeviceIsGivenUpWithoutSettingAnything)
{
    ASSERT_TRUE(g_api.SetDeviceBusy(true));
    RecordingWorker w;
    QSignalSpy basic(&w, &ConfigureRaidThread::UpdateFinishForBasicConfigure);
    Gate waiting;
    clock.setOnPause([&](int64_t) {
        // The first pause proves that the worker found the device busy and is in its retry loop;
        // later pauses open the gate again without effect.
        waiting.open();
        std::this_thread::yield();
    });
    RAID_VOLUME first = Volume(0, 2);
    w.setConfigureData(0, &first, 1, nullptr, 0, CONFIGURE_BASIC_CREATE);
    w.start();
    waiting.waitOpen();
    w.giveUpAndWait();
    EXPECT_TRUE(w.isFinished());
    EXPECT_TRUE(w.calls.empty());
    EXPECT_FALSE(g_api.IsConfiguring());
    EXPECT_EQ(basic.count(), 0) << "a job given up reports nothing";
    // The worker never got the device, so on giving up it must not clear a flag that belongs to
    // someone else.
    EXPECT_TRUE(g_api.IsDeviceBusy()) << "the holder keeps the device";

    // The new job takes the device once the holder lets go.
    g_api.SetDeviceBusy(false);
    RAID_VOLUME second[2] = {Volume(1, 2), Volume(1, 2, 2)};
    // The same worker is used again, so the earlier request to give up must not stop this job too.
    w.setConfigureData(0, second, 2, nullptr, 0, CONFIGURE_BASIC_DELETE);
    runJob(w);
    ASSERT_EQ(w.calls.size(), 1u);
    EXPECT_EQ(w.calls[0].count, 2);
    // Still one report in total: the second job's.
    EXPECT_EQ(basic.count(), 1);
}

// A job already inside its API call cannot be broken off, so giveUpAndWait has to last until the
// call returns. The order of the events proves it.
TEST_F(ConfigureWorkerTest, AJobInsideItsCallIsWaitedForAndTheNextStartsAfterIt)
{
    RecordingWorker w;
    std::vector<std::string> events;
    w.events = &events;
    Gate hold, entered;
    w.holdCall = &hold;
    w.callEntered = &entered;
    RAID_VOLUME first = Volume(0, 2);
    w.setConfigureData(0, &first, 1, nullptr, 0, CONFIGURE_BASIC_CREATE);
    w.start();
    // From here on the worker is inside the call and stays there until the hold gate opens.
    entered.waitOpen();

    Gate asked;
    // Asks from a thread of its own, because giveUpAndWait blocks and this thread has to open the
    // gate that ends the call.
    std::thread page([&] {
        asked.open();
        w.giveUpAndWait();
        std::lock_guard<std::mutex> lock(w.mutex);
        events.push_back("waited");
    });
    // Shows just that the other thread is about to ask, not that it is already waiting; the
    // expected order holds either way.
    asked.waitOpen();
    EXPECT_TRUE(g_api.IsDeviceBusy()) << "the job holds the device inside its call";
    hold.open();
    page.join();
    EXPECT_FALSE(g_api.IsDeviceBusy());
    EXPECT_TRUE(g_api.IsConfiguring());

    w.holdCall = nullptr;
    w.callEntered = nullptr;
    RAID_VOLUME second[3] = {Volume(1, 2), Volume(1, 2, 2), Volume(0, 1, 4)};
    w.setConfigureData(0, second, 3, nullptr, 0, CONFIGURE_BASIC_DELETE);
    runJob(w);
    // The number is the job's volume count, which tells the two calls apart. "waited" between them
    // shows that the first call had ended before the wait returned, and that the second began
    // after it.
    const std::vector<std::string> expected = {"call 1 ends", "waited", "call 3 ends"};
    EXPECT_EQ(events, expected);
}

}  // namespace
