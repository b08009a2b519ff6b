// RAID and spare jobs: the configuration table they write, what the simulated
// controller makes of it, and the jobs that are refused before anything is
// written.

#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/config_write.h"
#include "controller/discovery.h"
#include "controller/module_state.h"
#include "controller/state_reading.h"
#include "simulator/scenario.h"
#include "tests/support/sim_fixture.h"

using namespace kvc;

namespace {

// Five disks of 1000 units; `raids` and `drives` complete the scenario.
QByteArray scenario(const std::string& raids, const std::string& drives, const std::string& extra = "")
{
    // The disks get the serials D0 to D4 by port, which the drive lists and the expected results
    // refer to.
    std::string disks;
    for (int p = 0; p < 5; ++p)
        disks += (p ? "," : "") + std::string(R"({"port":)") + std::to_string(p)
                 + R"(,"model":"DISK","serial":"D)" + std::to_string(p) + R"(","capacity":1000})";
    // The extra text stands directly before "disks", so it must bring its own trailing comma.
    return QByteArray::fromStdString(R"({"controllers":[{"serial":4660,)" + extra + R"("disks":[)" + disks
                                     + R"(],"raids":[)" + raids + R"(]}],"drives":[)" + drives + "]}");
}

// Builds the drives the host sees. A serial is that of a single disk, such as D4, or the id of a
// RAID, such as R0, which then stands for its member disks.
std::string drivesOf(std::initializer_list<const char*> serials)
{
    std::string out;
    for (const char* s : serials)
        out += (out.empty() ? "" : ",") + std::string(R"({"controller":0,"model":"M","serial":")") + s + "\"}";
    return out;
}

const std::string kAllSingles = drivesOf({"D0", "D1", "D2", "D3", "D4"});

// Slot 0 RAID 0 on ports 0 and 1, slot 1 RAID 1 on ports 2 and 3, slot 2 a
// CLONE on page 1 of ports 0 and 1; port 4 single.
const std::string kThreeRaids = R"(
    {"slot":0,"name":"A","id":"R0","level":0,"capacity":800,
     "members":[{"port":0,"size":400},{"port":1,"size":400}]},
    {"slot":1,"name":"B","id":"R1","level":1,"capacity":999,
     "members":[{"port":2,"size":999},{"port":3,"size":999}]},
    {"slot":2,"name":"C","id":"R2","level":4,"capacity":500,
     "members":[{"port":0,"page":1,"start":400,"size":500},{"port":1,"page":1,"start":400,"size":500}]})";

// Slot 0 a RAID 1 of three members; ports 3 and 4 single.
const std::string kThreeWayMirror = R"(
    {"slot":0,"name":"A","id":"R0","level":1,"capacity":999,
     "members":[{"port":0,"size":999},{"port":1,"size":999},{"port":2,"size":999}]})";

// Gives every member the same size and takes the ports in the order listed. The total capacity
// stays 0, so a caller that needs it sets it afterwards; pages, starts, marks and password are
// zero too.
RAID_VOLUME makeVolume(uint8_t level, std::initializer_list<uint8_t> ports, uint32_t size)
{
    RAID_VOLUME v;
    std::memset(&v, 0, sizeof v);
    v.nLevel = level;
    int m = 0;
    for (uint8_t p : ports) {
        v.memberPort[m] = p;
        v.memberSize[m] = size;
        ++m;
    }
    v.nMemberCount = static_cast<uint8_t>(m);
    return v;
}

// What a deletion page puts in a job for an existing RAID.
RAID_VOLUME volumeOf(const RAID_PORT& r)
{
    // The member pages and starts are copied as well, because a deletion entry repeats them: the
    // CLONE in slot 2 lies on page 1 from unit 400, not at the beginning of its disks.
    RAID_VOLUME v;
    std::memset(&v, 0, sizeof v);
    v.nLevel = r.nLevel;
    v.nTotalCapacity = r.nCapacity;
    v.nMemberCount = r.nMemberCount;
    for (int m = 0; m < r.nMemberCount; ++m) {
        v.memberPort[m] = r.member[m].nPort;
        v.memberPage[m] = r.member[m].nPage;
        v.memberStart[m] = r.member[m].nStart;
        v.memberSize[m] = r.member[m].nSize;
    }
    return v;
}

// One entry of the configuration table in decoded form. Byte 3 of the raw entry is not taken over.
struct Entry {
    uint8_t op, raid, member, port, page;
    uint16_t kind;
    uint32_t start, size;
};

// Entries are 16 bytes long and begin at byte 16 of the sector, so entry 1 starts at byte 32. The
// caller keeps the index below 20, as the headers follow.
Entry entryAt(const sim::Sector& s, int i)
{
    const uint8_t* p = &s[16 + 16 * i];
    return {p[0], p[1], p[2], p[4], p[5], Le16(&p[6]), Le32(&p[8]), Le32(&p[12])};
}

// An operation byte of 0 ends the list. The limit of 20 is needed for a full table, where byte 336
// already belongs to the first header.
int entryCount(const sim::Sector& s)
{
    int n = 0;
    while (n < 20 && s[16 + 16 * n] != 0)
        ++n;
    return n;
}

// The five headers follow the room for twenty entries: header 0 starts at 16 + 320 = 336, and
// header 4 at 464 ends at 496, inside the 512 bytes.
const uint8_t* headerAt(const sim::Sector& s, int k)
{
    return &s[16 + 320 + 32 * k];
}

// The field may fill its whole width without a terminating zero, so the length is bounded by the
// width.
std::string text(const char* field, size_t width)
{
    return std::string(field, strnlen(field, width));
}

// Ties the free functions under test to the simulated enclosure. Load must come first, because its
// scan is what makes controller 0 known to the later jobs and reads. Tests then run a job, look at
// the table it sent, and read the controller back to see the effect.
class ConfigWriteTest : public SimFixture {
protected:
    void load(const QByteArray& json)
    {
        QString error;
        ASSERT_TRUE(sim::LoadScenarioJson(json, enclosure, &error)) << error.toStdString();
        CONTROLLER_PORT_INFO out[4];
        ASSERT_EQ(ScanControllers(out), 1);
        // The scan sends commands of its own. Log and pauses are emptied so that the checks see
        // only what the job did.
        enclosure.clearCommandLog();
        clock.clearPauses();
    }

    // Returns copies in the order sent, so they stay valid when the log is cleared.
    std::vector<sim::SimCommandRecord> sent(uint8_t cls, uint8_t sub)
    {
        std::vector<sim::SimCommandRecord> out;
        for (const auto& r : enclosure.commandLog())
            if (r.cls == cls && r.sub == sub)
                out.push_back(r);
        return out;
    }

    sim::Sector lastTable()
    {
        const auto tables = sent(3, 4);
        EXPECT_FALSE(tables.empty());
        // ASSERT cannot be used in a function that returns a value. A zero sector is returned
        // instead, as back() on an empty list would be undefined.
        return tables.empty() ? sim::Sector{} : tables.back().sector;
    }

    // Reads the controller itself, so the result shows what became of a job without another scan.
    CONTROLLER_PORT_INFO read()
    {
        CONTROLLER_PORT_INFO info;
        std::memset(&info, 0, sizeof info);
        EXPECT_TRUE(ReadControllerInfo(0, info));
        return info;
    }

    std::vector<std::string> presentDrives()
    {
        std::vector<std::string> out;
        for (int n = 0; n < enclosure.driveCount(); ++n)
            if (enclosure.drive(n).present)
                out.push_back(enclosure.drive(n).serial);
        // Sorted because the drive numbers may change with a re-enumeration; the expected lists
        // are sorted likewise.
        std::sort(out.begin(), out.end());
        return out;
    }

    const sim::SimController& chip() { return enclosure.controller(0); }
};

TEST_F(ConfigWriteTest, ARaid10OfFourDisksIsOneTableThenASettlePauseAndAReenumeration)
{
    load(scenario("", kAllSingles));
    RAID_VOLUME v = makeVolume(LEVEL_RAID10, {0, 1, 2, 3}, 999);
    // Four members of 999 give two mirrored pairs, 2 * 999 = 1998, the figure found again in the
    // header.
    v.nTotalCapacity = CalcRaidCapacity(v);
    // Only six bytes are copied, without a terminator. The rest of the password is zero from
    // makeVolume, which the compare of eight bytes below relies on.
    std::memcpy(v.password, "s3cret", 6);

    // -1 would remain if the hook never saw the pause, which keeps that case apart from a count of
    // 0.
    int reenumerationsAtPause = -1;
    bool lockFreeDuringPause = false;
    clock.setOnPause([&](int64_t ms) {
        if (ms != 2000)
            return;
        reenumerationsAtPause = enclosure.reenumerations();
        // The mutex is recursive, so a try on this thread would succeed even while the job holds
        // it. Only another thread can tell whether it is free.
        lockFreeDuringPause = std::async(std::launch::async, [] {
                                  std::unique_lock<std::recursive_mutex> l(DeviceMutex(), std::try_to_lock);
                                  return l.owns_lock();
                              }).get();
    });
    // Mode 1 creates; the 0 and nullptr say that there is no second list.
    ASSERT_TRUE(ConfigureRaid(0, 1, &v, 0, nullptr, 1));

    const sim::Sector s = lastTable();
    EXPECT_EQ(s[12], 0);   // not a partial deletion
    ASSERT_EQ(entryCount(s), 4);
    // The members keep the order of the port list, so member number and port are equal here.
    for (int m = 0; m < 4; ++m) {
        const Entry e = entryAt(s, m);
        EXPECT_EQ(e.op, 0xF4);
        EXPECT_EQ(e.raid, 0);
        EXPECT_EQ(e.member, m);
        EXPECT_EQ(e.port, m);
        EXPECT_EQ(e.page, 0);
        EXPECT_EQ(e.kind, 0);
        EXPECT_EQ(e.start, 0u);
        EXPECT_EQ(e.size, 999u);
    }
    const uint8_t* h = headerAt(s, 0);
    EXPECT_EQ(h[0], 1);
    EXPECT_EQ(h[1], 1);   // RAID 10 travels as level 1
    EXPECT_EQ(h[2], 4);
    EXPECT_EQ(h[3], 0);
    EXPECT_EQ(h[4], 0);
    EXPECT_EQ(h[5], 0);
    EXPECT_EQ(Le16(&h[6]), 0);
    EXPECT_EQ(Le32(&h[12]), 1998u);
    EXPECT_EQ(std::memcmp(&h[24], "s3cret\0\0", 8), 0);
    // One RAID uses one header. A first byte of 0 marks the other four as unused.
    for (int k = 1; k < 5; ++k)
        EXPECT_EQ(headerAt(s, k)[0], 0);
    EXPECT_EQ(PartialDeletionFlag(), 0);

    EXPECT_EQ(clock.pauses().back(), 2000);
    // The count was still 0 during the pause and is 1 now, so the controller had its two seconds
    // before the host looked again.
    EXPECT_EQ(reenumerationsAtPause, 0);
    EXPECT_TRUE(lockFreeDuringPause);
    EXPECT_EQ(enclosure.reenumerations(), 1);
    // The job notes the controller number, 10 here, for the scan that follows the re-enumeration;
    // without it the same controller would come back under a new number.
    EXPECT_TRUE(Device().reuseSet);
    EXPECT_EQ(Device().reuseNumber, 10);
    EXPECT_EQ(chip().eventBits[0], 0x2F);   // ports 0-3 and the configuration
    EXPECT_EQ(chip().eventBits[4], 0x01);   // slot 0
}

TEST_F(ConfigWriteTest, AfterTheReenumerationTheControllerReportsTheNewRaidUnderItsNumber)
{
    load(scenario("", kAllSingles));
    RAID_VOLUME v = makeVolume(LEVEL_RAID10, {0, 1, 2, 3}, 999);
    v.nTotalCapacity = CalcRaidCapacity(v);
    ASSERT_TRUE(ConfigureRaid(0, 1, &v, 0, nullptr, 1));

    // The member disks left the host and the RAID came as a drive of its own.
    const std::string id = chip().raids[0].id;
    // The controller makes up the id, so the test takes it from there and stops if there is none.
    ASSERT_FALSE(id.empty());
    std::vector<std::string> want = {"D4", id};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(presentDrives(), want);

    ASSERT_TRUE(SetForceRescan(1));
    CONTROLLER_PORT_INFO out[4];
    ASSERT_EQ(ScanControllers(out), 1);
    EXPECT_EQ(uint16_t(out[0].nControllerNumber), 10);   // the reuse number, not 11
    const CONTROLLER_PORT_INFO info = read();
    const RAID_PORT r = info.raid[0];
    EXPECT_EQ(r.nPresence, RAID_PRESENT);
    EXPECT_EQ(r.nStatus, RAID_NORMAL);
    // Level 10 does not come back: the RAID reads as level 1, and only its four members and
    // doubled capacity show what it is.
    EXPECT_EQ(r.nLevel, LEVEL_RAID1);
    EXPECT_EQ(uint32_t(r.nCapacity), 1998u);
    EXPECT_EQ(text(r.szId, 21), id);
    ASSERT_EQ(r.nMemberCount, 4);
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(r.member[m].nByte0, 1);
        EXPECT_EQ(r.member[m].nPort, m);
        EXPECT_EQ(r.member[m].nPage, 0);
        EXPECT_EQ(uint32_t(r.member[m].nSize), 999u);
        const DISK_PORT d = info.disk[m];
        EXPECT_EQ(d.nState, DISK_RAID_PAGES);
        EXPECT_EQ(d.page[0].nRole, PAGE_MEMBER);
        EXPECT_EQ(d.page[0].nRaidSlot, 0);
        EXPECT_EQ(d.page[0].nMemberIndex, m);
        // Each member disk repeats the name of its RAID in the entry for the page, which has to
        // agree with the RAID's own.
        EXPECT_EQ(text(d.pageRaid[0].szRaidName, 41), text(r.szName, 41));
    }
    EXPECT_EQ(info.disk[4].nState, DISK_SINGLE);
    for (int s = 1; s < 5; ++s)
        EXPECT_EQ(info.raid[s].nPresence, RAID_EMPTY);
}

// One deletion job and what it must lead to. The RAID index in an entry is the position in the
// job, not the slot. The states are listed by port: 1 for a single disk, 2 for one that still
// holds RAID pages.
struct DeletionCase {
    const char* name;
    std::string raids;
    std::string drives;
    std::vector<int> raidSlots;
    std::vector<std::vector<int>> entries;   // op, RAID index, member, port, page
    uint8_t partial;
    std::vector<std::string> drivesAfter;
    std::vector<uint8_t> statesAfter;
};

class DeletionTest : public ConfigWriteTest, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(DeletionTest, WritesTheMembersThenTheSingleDisksAndTheControllerFollows)
{
    const DeletionCase& c = GetParam();
    load(scenario(c.raids, c.drives));
    const CONTROLLER_PORT_INFO before = read();
    // The job is built from what the controller reports, as the entries must name the members
    // exactly as they are.
    std::vector<RAID_VOLUME> job;
    for (int slot : c.raidSlots)
        job.push_back(volumeOf(before.raid[slot]));
    // Mode 2 deletes the listed RAIDs.
    ASSERT_TRUE(ConfigureRaid(0, static_cast<int>(job.size()), job.data(), 0, nullptr, 2));

    const sim::Sector s = lastTable();
    EXPECT_EQ(s[12], c.partial);
    EXPECT_EQ(PartialDeletionFlag(), c.partial);
    ASSERT_EQ(entryCount(s), static_cast<int>(c.entries.size()));
    for (size_t i = 0; i < c.entries.size(); ++i) {
        const Entry e = entryAt(s, static_cast<int>(i));
        EXPECT_EQ(std::vector<int>({e.op, e.raid, e.member, e.port, e.page}), c.entries[i]) << "entry " << i;
        // 0x90 makes a disk single and names no RAID member, so it has no start or size to
        // compare.
        if (e.op != 0x90) {
            const RAID_VOLUME& v = job[e.raid];
            EXPECT_EQ(e.start, uint32_t(v.memberStart[e.member]));
            EXPECT_EQ(e.size, uint32_t(v.memberSize[e.member]));
        } else {
            // The three values joined by OR are 0 only if each of them is.
            EXPECT_EQ(e.start | e.size | e.kind, 0u);
        }
    }
    // Headers describe RAIDs to create, so a deletion leaves all five unused.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(headerAt(s, k)[0], 0);
    EXPECT_EQ(enclosure.reenumerations(), 1);

    const CONTROLLER_PORT_INFO after = read();
    for (int slot : c.raidSlots)
        EXPECT_EQ(after.raid[slot].nPresence, RAID_EMPTY) << slot;
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(after.disk[p].nState, c.statesAfter[p]) << p;
    std::vector<std::string> want = c.drivesAfter;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(presentDrives(), want);
}

// In the first case the CLONE survives on page 1 of ports 0 and 1. The job is therefore partial,
// those two disks keep state 2 and stay hidden behind R2, and port 4 gets no 0x90 entry. When no
// RAID is left, as in the other two, the flag is 0 and each disk outside the deleted RAIDs gets
// one.
const DeletionCase kDeletions[] = {
    {"TwoOfThree", kThreeRaids, drivesOf({"R0", "R1", "R2", "D4"}), {0, 1},
     {{0xD8, 0, 0, 0, 0}, {0xD8, 0, 1, 1, 0}, {0x98, 1, 0, 2, 0}, {0x98, 1, 1, 3, 0}}, 1,
     {"D2", "D3", "D4", "R2"}, {2, 2, 1, 1, 1}},
    {"AllThree", kThreeRaids, drivesOf({"R0", "R1", "R2", "D4"}), {0, 1, 2},
     {{0xD8, 0, 0, 0, 0}, {0xD8, 0, 1, 1, 0}, {0x98, 1, 0, 2, 0}, {0x98, 1, 1, 3, 0}, {0x98, 2, 0, 0, 1},
      {0x98, 2, 1, 1, 1}, {0x90, 0, 0, 4, 0}}, 0,
     {"D0", "D1", "D2", "D3", "D4"}, {1, 1, 1, 1, 1}},
    {"ThreeWayMirrorWithTwoSinglesLeft", kThreeWayMirror, drivesOf({"R0", "D3", "D4"}), {0},
     {{0xD8, 0, 0, 0, 0}, {0xD8, 0, 1, 1, 0}, {0xD8, 0, 2, 2, 0}, {0x90, 0, 0, 3, 0}, {0x90, 0, 0, 4, 0}}, 0,
     {"D0", "D1", "D2", "D3", "D4"}, {1, 1, 1, 1, 1}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Jobs, DeletionTest, ::testing::ValuesIn(kDeletions),
                         [](const ::testing::TestParamInfo<DeletionCase>& info) { return info.param.name; });

TEST_F(ConfigWriteTest, CreatingOverPartOfTheDisksOfTheSingleDiskGroupMakesTheOthersSingle)
{
    // Presence 129 makes this a group whose four disks still appear to the host one by one, not as
    // a RAID.
    load(scenario(R"({"slot":0,"name":"G","id":"G0","presence":129,"members":[
                      {"port":0,"size":999},{"port":1,"size":999},{"port":2,"size":999},{"port":3,"size":999}]})",
                  kAllSingles));
    RAID_VOLUME v = makeVolume(LEVEL_RAID1, {0, 1}, 999);
    v.nTotalCapacity = 999;
    ASSERT_TRUE(ConfigureRaid(0, 1, &v, 0, nullptr, 1));

    const sim::Sector s = lastTable();
    // Two entries create the RAID and three make ports 2, 3 and 4 single, although port 4 was
    // never in the group.
    ASSERT_EQ(entryCount(s), 5);
    EXPECT_EQ(entryAt(s, 0).op, 0xF4);
    EXPECT_EQ(entryAt(s, 1).op, 0xF4);
    // The entry number equals the port here, since ports 0 and 1 took the first two entries.
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(entryAt(s, i).op, 0x90);
        EXPECT_EQ(entryAt(s, i).port, i);
    }

    const CONTROLLER_PORT_INFO info = read();
    int created = -1;
    // The controller chooses the slot, so the new RAID is searched for and not expected in slot 0.
    for (int slot = 0; slot < 5; ++slot)
        if (info.raid[slot].nPresence == RAID_PRESENT)
            created = slot;
    ASSERT_GE(created, 0);
    EXPECT_EQ(info.raid[created].nLevel, LEVEL_RAID1);
    EXPECT_EQ(info.raid[created].nMemberCount, 2);
    EXPECT_NE(info.raid[0].nPresence, RAID_PRESENT_AS_SINGLES);   // the group gave up every disk
    for (int p = 2; p < 5; ++p)
        EXPECT_EQ(info.disk[p].nState, DISK_SINGLE) << p;
}

TEST_F(ConfigWriteTest, SpareJobsWriteTheirEntriesWithoutPauseOrReenumeration)
{
    load(scenario(R"({"slot":0,"name":"A","id":"R0","level":1,"capacity":999,
                      "members":[{"port":0,"size":999},{"port":1,"size":999}]})",
                  drivesOf({"R0", "D2", "D3", "D4"})));
    // One call of ConfigureSpare, the entry it must write, and the state of the disk's first page
    // afterwards.
    struct Step {
        uint8_t kind, port, mode, op;
        uint16_t kindWord;
        uint8_t roleAfter, slotAfter;
    };
    // The steps build on each other: the last two remove the spares set by the first two, so the
    // order matters. Mode 1 adds and mode 2 removes, each with its own operation byte for
    // dedicated and global.
    const Step steps[] = {
        {0, 3, 1, 0x92, 2, PAGE_SPARE, 0},   // dedicated to slot 0
        {1, 4, 1, 0x93, 3, PAGE_SPARE, 5},   // global
        {0, 3, 2, 0xC8, 2, PAGE_NONE, 0},
        {1, 4, 2, 0xC9, 3, PAGE_NONE, 0},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(int(st.op));
        enclosure.clearCommandLog();
        const SPARE_DISK_INFO spare{st.kind, 0, st.port, 0, 999};
        ASSERT_TRUE(ConfigureSpare(0, 1, &spare, 0, st.mode));
        const sim::Sector s = lastTable();
        EXPECT_EQ(s[12], 0);
        ASSERT_EQ(entryCount(s), 1);
        const Entry e = entryAt(s, 0);
        EXPECT_EQ(e.op, st.op);
        EXPECT_EQ(e.raid, 0);
        // A spare has no place among the members; 0x0F stands where the member number would be.
        EXPECT_EQ(e.member, 0x0F);
        EXPECT_EQ(e.port, st.port);
        EXPECT_EQ(e.page, 0);
        EXPECT_EQ(e.kind, st.kindWord);
        EXPECT_EQ(e.size, 999u);
        EXPECT_EQ(chip().lastConfigStatus, 0);
        const DISK_PORT d = read().disk[st.port];
        EXPECT_EQ(d.page[0].nRole, st.roleAfter);
        // A global spare belongs to no RAID, which slot 5 says, being one past the last slot.
        EXPECT_EQ(d.page[0].nRaidSlot, st.slotAfter);
        // Only the dedicated spare is tied to a RAID, and so shows that RAID's name.
        if (st.op == 0x92) {
            EXPECT_EQ(text(d.pageRaid[0].szRaidName, 41), "A");
        }
    }
    EXPECT_TRUE(clock.pauses().empty());
    EXPECT_EQ(enclosure.reenumerations(), 0);
    // Drive 2 is D3, the disk on port 3 that was made a spare and freed again.
    EXPECT_TRUE(enclosure.drive(2).present);   // nothing reaches the host without re-enumeration
}

TEST_F(ConfigWriteTest, TheOfferedFormsCarryTheirMarks)
{
    load(scenario("", kAllSingles, R"("blankName":true,)"));
    RAID_VOLUME v = makeVolume(LEVEL_RAID0, {0, 1}, 500);
    // This turns the entry of member 1 into operation 0x04 with member 0x0F and kind word 2, as
    // expected below.
    v.memberKind[1] = 2;
    // First and last of the 32 bytes to be written beforehand; they land in bytes 16 and 47 of
    // that command, as 16 + 31 = 47.
    v.preWrite[0] = 0x5A;
    v.preWrite[31] = 0xA5;
    RAID_VOLUME marked = makeVolume(LEVEL_RAID5, {2, 3, 4}, 500);
    marked.nMarkerFlag = 1;
    marked.nMarkerWord = 0x1234;
    marked.memberPage[0] = 1;
    const RAID_VOLUME list[2] = {v, marked};
    // The forms of the second list depend on the level and the marks: operations 0x08, 0x48 and
    // 0x09. Their RAID index goes on after the first list, so they get 2, 3 and 4.
    const RAID_VOLUME second[3] = {makeVolume(LEVEL_RAID1, {0}, 1), makeVolume(LEVEL_RAID5, {1}, 1), marked};
    ASSERT_TRUE(ConfigureRaid(0, 2, list, 3, second, 1));

    const auto pre = sent(2, 4);
    // Only the first volume has anything in preWrite, so one command is sent and not one per
    // volume.
    ASSERT_EQ(pre.size(), 1u);
    EXPECT_EQ(pre[0].sector[12], 0);   // port and page of member 0
    EXPECT_EQ(pre[0].sector[13], 0);
    EXPECT_EQ(pre[0].sector[16], 0x5A);
    EXPECT_EQ(pre[0].sector[47], 0xA5);

    const sim::Sector s = lastTable();
    const std::vector<std::vector<int>> want = {
        // op, RAID index, member, kind word
        {0xF4, 0, 0, 0}, {0x04, 0, 0x0F, 2}, {0xB5, 1, 0, 1}, {0xB5, 1, 1, 1}, {0xB5, 1, 2, 1},
        {0x08, 2, 0, 0}, {0x48, 3, 0, 0},    {0x09, 4, 0, 0}, {0x09, 4, 1, 0}, {0x09, 4, 2, 0}};
    // Both lists share the one table: 2 + 3 entries from the first and 1 + 1 + 3 from the second.
    ASSERT_EQ(entryCount(s), static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        const Entry e = entryAt(s, static_cast<int>(i));
        EXPECT_EQ(std::vector<int>({e.op, e.raid, e.member, e.kind}), want[i]) << "entry " << i;
    }
    // The 0x04 comes from blankName in the scenario, not from the volume, so both headers carry
    // it.
    EXPECT_EQ(Le16(&headerAt(s, 0)[6]), 0x04);   // blank-name bit only
    const uint8_t* h = headerAt(s, 1);
    EXPECT_EQ(h[3], 1);
    EXPECT_EQ(h[5], 1);
    // The marker flag adds 0xA1, which makes 0xA5 with the blank-name bit; the marker word itself
    // follows at byte 10.
    EXPECT_EQ(Le16(&h[6]), 0xA1 | 0x04);
    EXPECT_EQ(Le16(&h[10]), 0x1234);

    // A refused pre-write stops the job before the table.
    enclosure.clearCommandLog();
    // 0x0204 is class 2, subcommand 4, the same command that was looked up as the pre-write above.
    enclosure.controller(0).faults.silentCommands = {0x0204};
    EXPECT_FALSE(ConfigureRaid(0, 1, &v, 0, nullptr, 1));
    EXPECT_TRUE(sent(3, 4).empty());
}

TEST_F(ConfigWriteTest, JobsThatDoNotFitAreRefusedBeforeAnythingIsWritten)
{
    load(scenario("", kAllSingles));
    // A valid volume with five entries. The faulty ones below are copies with one field changed,
    // so a refusal can only come from that field.
    const RAID_VOLUME five = makeVolume(LEVEL_RAID5, {0, 1, 2, 3, 4}, 100);
    const RAID_VOLUME four[4] = {five, five, five, five};
    const RAID_VOLUME six[6] = {five, five, five, five, five, five};
    // One member adds a single entry, enough to bring the twenty of the four volumes to
    // twenty-one.
    const RAID_VOLUME one = makeVolume(LEVEL_LARGE, {0}, 100);
    RAID_VOLUME tooMany = five;
    tooMany.nMemberCount = 6;
    RAID_VOLUME badPort = five;
    badPort.memberPort[2] = 5;
    RAID_VOLUME badPage = five;
    badPage.memberPage[4] = 2;
    RAID_VOLUME badLevel = five;
    badLevel.nLevel = LEVEL_DELETE_ALL;
    const RAID_VOLUME empty = makeVolume(LEVEL_RAID0, {}, 0);
    // The zeroed spares are on port 0 and well formed, so the count of 21 in one case and slot 5
    // in another are what is refused.
    const SPARE_DISK_INFO spares[21] = {};
    const SPARE_DISK_INFO badSpare{0, 0, 7, 0, 1};

    struct Case {
        const char* name;
        // The job is stored as a call to be made later, so that the loop can clear the log before
        // each one.
        std::function<bool()> job;
    };
    const Case cases[] = {
        {"six RAIDs", [&] { return ConfigureRaid(0, 6, six, 0, nullptr, 1); }},
        {"twenty-one entries", [&] { return ConfigureRaid(0, 4, four, 1, &one, 1); }},
        {"six members", [&] { return ConfigureRaid(0, 1, &tooMany, 0, nullptr, 2); }},
        {"port 5", [&] { return ConfigureRaid(0, 1, &badPort, 0, nullptr, 2); }},
        {"page 2", [&] { return ConfigureRaid(0, 1, &badPage, 0, nullptr, 1); }},
        {"level 7", [&] { return ConfigureRaid(0, 1, &badLevel, 0, nullptr, 1); }},
        {"a RAID of no disks", [&] { return ConfigureRaid(0, 1, &empty, 0, nullptr, 1); }},
        {"a bad second list", [&] { return ConfigureRaid(0, 1, &one, 1, &badPort, 1); }},
        {"mode 3", [&] { return ConfigureRaid(0, 1, &five, 0, nullptr, 3); }},
        {"controller 4", [&] { return ConfigureRaid(4, 1, &five, 0, nullptr, 1); }},
        {"controller -1", [&] { return ConfigureRaid(-1, 1, &five, 0, nullptr, 1); }},
        {"twenty-one spares", [&] { return ConfigureSpare(0, 21, spares, 0, 1); }},
        {"a spare on port 7", [&] { return ConfigureSpare(0, 1, &badSpare, 0, 1); }},
        {"a spare for slot 5", [&] { return ConfigureSpare(0, 1, spares, 5, 1); }},
    };
    for (const Case& c : cases) {
        enclosure.clearCommandLog();
        EXPECT_FALSE(c.job()) << c.name;
        EXPECT_TRUE(sent(3, 4).empty()) << c.name;
        // The pre-write must be absent as well, since it changes a disk before the table is sent.
        EXPECT_TRUE(sent(2, 4).empty()) << c.name;
    }
    EXPECT_EQ(enclosure.reenumerations(), 0);

    // Exactly twenty entries still fit.
    ASSERT_TRUE(ConfigureRaid(0, 4, four, 0, nullptr, 1));
    EXPECT_EQ(entryCount(lastTable()), 20);
}

// Fails every write of a configuration table, and nothing else.
class FailingTableWrites : public platform::DriveLayer {
public:
    // The inner layer is held by reference and must outlive this object. Apart from table writes,
    // calls are passed on to it.
    explicit FailingTableWrites(platform::DriveLayer& inner) : m_inner(inner) {}
    std::string drivePath(int n) override { return m_inner.drivePath(n); }
    void reenumerate() override { m_inner.reenumerate(); }
    std::unique_ptr<platform::Drive> open(const std::string& path) override
    {
        auto d = m_inner.open(path);
        // A drive that cannot be opened stays null, so callers see the same failure as without
        // this layer.
        return d ? std::make_unique<Handle>(std::move(d)) : nullptr;
    }

private:
    struct Handle : platform::Drive {
        explicit Handle(std::unique_ptr<platform::Drive> d) : inner(std::move(d)) {}
        bool readAt(int64_t o, void* b, size_t n) override { return inner->readAt(o, b, n); }
        bool ataIdentify(std::array<uint8_t, 512>& out) override { return inner->ataIdentify(out); }
        bool queryProperty(std::string& m, std::string& s) override { return inner->queryProperty(m, s); }
        // The data arrives scrambled. Scrambling it a second time restores it, so class and
        // subcommand can be read from bytes 9 and 10. The inner drive still gets the caller's own
        // bytes, and a write of another length is passed on unexamined.
        bool writeAt(int64_t o, const void* b, size_t n) override
        {
            sim::Sector plain;
            if (n == 512) {
                ScrambleSector(b, plain.data(), 512);
                if (plain[9] == 3 && plain[10] == 4)
                    return false;
            }
            return inner->writeAt(o, b, n);
        }
        std::unique_ptr<platform::Drive> inner;
    };
    platform::DriveLayer& m_inner;
};

TEST_F(ConfigWriteTest, AFailedTableWriteIsReportedAsFailure)
{
    load(scenario(kThreeWayMirror, drivesOf({"R0", "D3", "D4"})));
    FailingTableWrites failing(enclosure);
    // Set after load, so the scan ran on the plain enclosure; reads still work through the
    // wrapper, as the next lines need.
    platform::setDriveLayer(&failing);
    const RAID_VOLUME create = makeVolume(LEVEL_RAID1, {3, 4}, 999);
    const RAID_VOLUME remove = volumeOf(read().raid[0]);
    const SPARE_DISK_INFO spare{0, 0, 3, 0, 999};

    EXPECT_FALSE(ConfigureRaid(0, 1, &create, 0, nullptr, 1));
    EXPECT_FALSE(ConfigureRaid(0, 1, &remove, 0, nullptr, 2));
    EXPECT_FALSE(ConfigureSpare(0, 1, &spare, 0, 1));
    // Without a written table there is nothing to settle or to find again, so no re-enumeration,
    // no kept controller number and no pause of 2000 ms may follow.
    EXPECT_EQ(enclosure.reenumerations(), 0);
    EXPECT_FALSE(Device().reuseSet);
    const auto pauses = clock.pauses();
    EXPECT_EQ(std::count(pauses.begin(), pauses.end(), 2000), 0);
    // The RAID that was to be deleted is still there.
    EXPECT_EQ(enclosure.controller(0).raids[0].presence, 1);
}

TEST(CalcRaidCapacity, FollowsTheLevelAndNeedsTwoMembers)
{
    struct Case {
        uint8_t level;
        std::vector<uint32_t> sizes;
        uint32_t capacity;
    };
    // The odd sizes show the rules: RAID 10 counts whole pairs, so five disks of 100 give 2 * 100
    // = 200 and three give 0. RAID 3 loses one disk to parity and needs three. LARGE simply adds
    // its members: 100 + 250 + 50 = 400.
    const Case cases[] = {
        {LEVEL_RAID0, {100, 100, 100}, 300},
        {LEVEL_RAID0, {100}, 0},
        {LEVEL_RAID1, {100, 100}, 100},
        {LEVEL_LARGE, {100, 250, 50}, 400},
        {LEVEL_LARGE, {100}, 0},
        {LEVEL_RAID3, {100, 100}, 0},
        {LEVEL_RAID3, {100, 100, 100}, 200},
        {LEVEL_CLONE, {100, 100}, 100},
        {LEVEL_RAID5, {100, 100, 100, 100}, 300},
        {LEVEL_RAID10, {100, 100, 100}, 0},
        {LEVEL_RAID10, {100, 100, 100, 100}, 200},
        {LEVEL_RAID10, {100, 100, 100, 100, 100}, 200},
        {LEVEL_DELETE_ALL, {100, 100}, 0},
        {LEVEL_RAID0, {0xFFFFFFFFu, 0xFFFFFFFFu}, 0xFFFFFFFFu},   // held at the field's limit
    };
    for (const Case& c : cases) {
        RAID_VOLUME v;
        std::memset(&v, 0, sizeof v);
        v.nLevel = c.level;
        v.nMemberCount = static_cast<uint8_t>(c.sizes.size());
        for (size_t m = 0; m < c.sizes.size(); ++m)
            v.memberSize[m] = c.sizes[m];
        // The level and the member count are printed, since several rows share a level.
        EXPECT_EQ(CalcRaidCapacity(v), c.capacity) << int(c.level) << " x" << c.sizes.size();
    }
    RAID_VOLUME six;
    std::memset(&six, 0, sizeof six);
    six.nLevel = LEVEL_LARGE;
    // A volume has at most five members, so a count of 6 gives 0 instead of a sum.
    six.nMemberCount = 6;
    EXPECT_EQ(CalcRaidCapacity(six), 0u);
}

}  // namespace
