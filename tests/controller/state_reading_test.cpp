// Reading a controller's records through the protocol, against the simulated
// controller of the demo enclosure and of small scenarios.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "controller/discovery.h"
#include "controller/module_state.h"
#include "controller/state_reading.h"
#include "simulator/scenario.h"
#include "tests/support/sim_fixture.h"

using namespace kvc;

namespace {

// Checks that records read through the protocol match the simulated controller that answered. Each
// test loads a scenario, which also scans so that controller 0 can be addressed, then may alter
// the simulated state or inject faults through the enclosure before calling the Read functions.
// The decoded records are compared with the simulator's own fields or with values worked out by
// hand, and text fields pass through a helper that stops at the field's width even when no
// terminator is found. Other tests cover refused calls, failed commands and nonsensical replies.
std::string text(const char* field, size_t width)
{
    return std::string(field, strnlen(field, width));
}

class StateReadingTest : public SimFixture {
protected:
    void load(const QByteArray& json)
    {
        QString error;
        ASSERT_TRUE(sim::LoadScenarioJson(json, enclosure, &error)) << error.toStdString();
        CONTROLLER_PORT_INFO out[4];
        // At least one rather than exactly one, because each test brings its own scenario. An
        // ASSERT inside a helper leaves only the helper; the test itself would carry on.
        ASSERT_GE(ScanControllers(out), 1);
    }

    const sim::SimController& chip() { return enclosure.controller(0); }
};

TEST_F(StateReadingTest, TheDemoEnclosureReadsBackExactlyAsDescribed)
{
    load(sim::DemoScenarioJson());
    CONTROLLER_PORT_INFO info;
    ASSERT_TRUE(ReadControllerInfo(0, info));
    const sim::SimController& c = chip();
    // The unary plus hands EXPECT_EQ a copy of the value; without it the macro would bind a
    // reference to the field inside the record.
    EXPECT_EQ(+info.nSerial, c.serial);
    EXPECT_EQ(+info.nControllerNumber, 10);

    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        const sim::SimDisk& d = c.disks[p];
        const DISK_PORT& dp = info.disk[p];
        // The widths count the terminator: 40, 20 and 8 characters, the ATA lengths of model,
        // serial and firmware, plus one.
        EXPECT_EQ(text(dp.szModel, 41), d.model);
        EXPECT_EQ(text(dp.szSerial, 21), d.serial);
        EXPECT_EQ(text(dp.szFirmware, 9), d.firmware);
        EXPECT_EQ(+dp.nCapacity, d.capacity);
        EXPECT_EQ(dp.nState, d.state);
        EXPECT_EQ(+dp.nErrorBits, d.errorBits);
        for (int g = 0; g < 2; ++g) {
            EXPECT_EQ(dp.page[g].nRole, d.page[g].role);
            EXPECT_EQ(dp.page[g].nRaidSlot, d.page[g].slot);
            EXPECT_EQ(dp.page[g].nMemberIndex, d.page[g].member);
            EXPECT_EQ(text(dp.pageRaid[g].szRaidName, 41), d.page[g].raidName);
            EXPECT_EQ(text(dp.pageRaid[g].szRaidId, 21), d.page[g].raidId);
            EXPECT_EQ(+dp.pageArea[g].nStart, d.page[g].start);
            EXPECT_EQ(+dp.pageArea[g].nSize, d.page[g].size);
        }
    }
    const RAID_PORT& r = info.raid[0];
    EXPECT_EQ(text(r.szName, 41), "Data");
    EXPECT_EQ(text(r.szId, 21), "R5-5A3C91E2");
    EXPECT_EQ(r.nPresence, 1);
    EXPECT_EQ(r.nLevel, 5);
    EXPECT_EQ(r.nStatus, 3);
    EXPECT_EQ(+r.nCapacity, c.raids[0].capacity);
    EXPECT_EQ(r.nRebuildPriority, 3);
    EXPECT_EQ(+r.nStandbyTimer, 180);
    ASSERT_EQ(r.nMemberCount, 3);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(r.member[m].nByte0, 1);
        EXPECT_EQ(r.member[m].nPort, m);
        EXPECT_EQ(+r.member[m].nSize, c.raids[0].members[m].size);
    }
    // The scenario fills slot 0 alone; the remaining slots must be reported as absent instead of
    // keeping whatever the uninitialised record held.
    for (int s = 1; s < 5; ++s)
        EXPECT_EQ(info.raid[s].nPresence, 0);
    EXPECT_EQ(info.disk[3].page[0].nRole, PAGE_SPARE);
    EXPECT_EQ(text(info.disk[3].pageRaid[0].szRaidName, 41), "Data");

    CONTROLLER_SYSTEM_INFO si{};
    ASSERT_TRUE(ReadSystemInfo(0, si));
    EXPECT_EQ(+si.nFirmwareVersion, c.firmwareVersion);
    EXPECT_EQ(si.nFlashNumber, 2);
    EXPECT_EQ(text(si.szProductName, 32), c.productName);
    EXPECT_EQ(text(si.szManufacturer, 32), c.manufacturer);
    EXPECT_EQ(+si.nVersionSuffix, c.versionSuffix);
    EXPECT_TRUE(si.nCapability & 0x400);   // buzzer
    EXPECT_TRUE(si.nCapability & 0x01);

    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        SMART_ATTRIBUTE table[30];
        ASSERT_TRUE(ReadSmartData(0, static_cast<uint8_t>(p), table));
        const auto& want = c.disks[p].smart;
        for (size_t i = 0; i < 30; ++i) {
            const SMART_ATTRIBUTE a = table[i];
            // A disk may have fewer than 30 attributes. The table was not initialised here, so the
            // zero ids past the last attribute must come from ReadSmartData.
            if (i >= want.size()) {
                EXPECT_EQ(a.nId, 0);
                continue;
            }
            EXPECT_EQ(a.nId, want[i].id);
            EXPECT_EQ(+a.nFlags, want[i].flags);
            EXPECT_EQ(a.nCurrent, want[i].current);
            EXPECT_EQ(a.nWorst, want[i].worst);
            EXPECT_EQ(a.nThreshold, want[i].threshold);
            uint64_t raw = 0;
            // The six raw bytes are least significant first: 34h, 12h and four zeros make 1234h.
            for (int b = 0; b < 6; ++b)
                raw |= uint64_t(a.raw[b]) << (8 * b);
            EXPECT_EQ(raw, want[i].raw);
        }
    }

    HW_MONITOR_INFO hw;
    ASSERT_TRUE(ReadHwMonitor(0, hw));
    EXPECT_EQ(hw.nPresent, 1);
    EXPECT_EQ(hw.nTemperature, 38);
    // Three bits for the three voltages that read non-zero below; the 1.2 V input is not among
    // them and reads 0.
    EXPECT_EQ(hw.nVoltagePresentBits, 0x0E);
    EXPECT_EQ(+hw.nMv1V2, 0u);
    EXPECT_EQ(+hw.nMv3V3, 3300u);
    EXPECT_EQ(+hw.nMv5V, 5000u);
    EXPECT_EQ(+hw.nMv12V, 12000u);
    // The divisor is 4 * 135 = 540, which gives 2000 rpm.
    EXPECT_EQ(+hw.nFanRpm, 1080000u / (4 * 135));
}

TEST_F(StateReadingTest, DecodingsOfStatusPriorityPasswordVoltageAndFan)
{
    // Slots 0 and 1 share status 2 and differ only in the flag word: 160 is A0h and 128 is 80h.
    // The extra 20h bit is what turns a rebuild into a backup.
    load(R"({"controllers":[{"overridePassword":"", "monitor":{"alarmBits":1,"k":100,
        "v3_3":{"value":33,"low":30,"high":36,"factor":21},
        "v5":{"value":40,"low":45,"high":55,"factor":16},
        "v12":{"value":120,"low":108,"high":132,"factor":16},"fanExponent":2,"fanCount":30},
      "raids":[{"slot":0,"name":"B","id":"1","status":2,"flagWord":160,"members":[{"port":0}]},
               {"slot":1,"name":"R","id":"2","status":2,"flagWord":128,"members":[{"port":1}]},
               {"slot":2,"name":"P","id":"3","priority":1,"members":[{"port":2}]}]}],
      "drives":[{"controller":0}]})");
    // Two level bits at once, 4000h for level 1 and 2000h for level 2. The decoder must settle on
    // one, and level 1 wins.
    enclosure.controller(0).raids[2].priorityWord = 0x6000;
    enclosure.controller(0).overridePassword.fill(0);   // reported as FFh x 8
    CONTROLLER_PORT_INFO info;
    ASSERT_TRUE(ReadControllerInfo(0, info));
    EXPECT_EQ(info.raid[0].nStatus, RAID_BACKUP);
    EXPECT_EQ(info.raid[1].nStatus, RAID_REBUILDING);
    EXPECT_EQ(info.raid[2].nRebuildPriority, 1);
    for (uint8_t b : info.overridePassword)
        EXPECT_EQ(b, 0);

    HW_MONITOR_INFO hw;
    ASSERT_TRUE(ReadHwMonitor(0, hw));
    // The value 33 stands for 3300 mV before the factor. Factor 16 (10h) counts as 1.0 and 15h as
    // 1.5, so the factor is not simply divided by 16, which would give 1.3125.
    EXPECT_EQ(+hw.nMv3V3, 3300u + 1650u);   // factor 15h: 1.5 x
    EXPECT_EQ(+hw.nMv5V, 4000u);
    // The limits are in the same units as the values: 40 is below 45 and sets the bit, while 33
    // lies within 30 to 36 and 120 within 108 to 132.
    EXPECT_EQ(hw.nVoltageRangeBits, 0x04); // +5 V below its low limit
    // Exponent 2 gives 4, and 1080000 / (4 * 30) = 9000.
    EXPECT_EQ(+hw.nFanRpm, 9000u);
}

TEST_F(StateReadingTest, AFailedCommandLeavesTheCallersRecordUntouched)
{
    load(sim::DemoScenarioJson());
    CONTROLLER_PORT_INFO info;
    // A recognisable fill over the whole record, padding included, so that even a partly stored
    // result would be noticed.
    std::memset(&info, 0x5C, sizeof info);
    // Silences a command that ReadControllerInfo depends on, so the read fails as a whole instead
    // of returning what it had gathered.
    enclosure.controller(0).faults.silentCommands = {0x0302};
    EXPECT_FALSE(ReadControllerInfo(0, info));
    for (size_t i = 0; i < sizeof info; ++i)
        ASSERT_EQ(reinterpret_cast<uint8_t*>(&info)[i], 0x5C);
}

TEST_F(StateReadingTest, ReadingNeedsACommandLba)
{
    load(sim::DemoScenarioJson());
    enclosure.clearCommandLog();
    // The device list outlives this function, so the LBA is put back at the end. The checks in
    // between are EXPECTs, which do not return early, and the restoring line is therefore reached
    // even when one fails.
    const int saved = Device().list[0].lba;
    Device().list[0].lba = 0;
    CONTROLLER_PORT_INFO info;
    RAID_PORT rp{};
    HW_MONITOR_INFO hw;
    EXPECT_FALSE(ReadControllerInfo(0, info));
    EXPECT_FALSE(ReadRaidPort(0, 0, rp));
    EXPECT_FALSE(ReadHwMonitor(0, hw));
    // The refusal comes before any traffic: no command may reach the controller without a valid
    // LBA.
    EXPECT_TRUE(enclosure.commandLog().empty());
    EXPECT_FALSE(ReadControllerInfo(4, info));

    // Zero is not the only value refused: LBA 10 makes these two reads fail as well.
    Device().list[0].lba = 10;
    CONTROLLER_SYSTEM_INFO si{};
    SMART_ATTRIBUTE table[30];
    EXPECT_FALSE(ReadSystemInfo(0, si));
    EXPECT_FALSE(ReadSmartData(0, 0, table));
    Device().list[0].lba = saved;
}

TEST_F(StateReadingTest, ASinglePortReReadMergesErrorBitsAndPageFlags)
{
    load(sim::DemoScenarioJson());
    DISK_PORT dp{};
    // Bits already in the caller's record are kept and the new ones ORed in: 0001h and 2000h give
    // 2001h. The caller must therefore clear the record first if it wants the port's present state
    // alone.
    dp.nErrorBits = 0x0001;
    dp.nPageFlag[1] = 1;
    enclosure.controller(0).disks[2].errorBits = 0x2000;
    ASSERT_TRUE(ReadDiskPort(0, 2, dp));
    EXPECT_EQ(+dp.nErrorBits, 0x2001);
    EXPECT_EQ(dp.nPageFlag[1], 1);
    // Ports and RAID slots both run from 0 to 4, so 5 is the first index refused.
    EXPECT_FALSE(ReadDiskPort(0, 5, dp));
    RAID_PORT rp{};
    EXPECT_FALSE(ReadRaidPort(0, 5, rp));
}

TEST_F(StateReadingTest, RandomAndOutOfRangeRepliesDecodeSafely)
{
    load(sim::DemoScenarioJson());
    // Out-of-range values the chip may report.
    sim::SimController& c = enclosure.controller(0);
    c.raids[0].members.resize(5);
    c.raids[0].level = 200;
    c.raids[0].status = 99;
    // The disk claims RAID slot 9 and member 7, although a controller record has only slots 0 to
    // 4.
    c.disks[4].page[0] = {2, 9, 7, "X", "Y", 1, 2, 0};
    c.disks[4].state = 2;
    CONTROLLER_PORT_INFO info;
    ASSERT_TRUE(ReadControllerInfo(0, info));
    // The slot number is passed on as reported. Code that uses it to index info.raid must check
    // its range first.
    EXPECT_EQ(info.disk[4].page[0].nRaidSlot, 9);

    // Fixed seeds make a failing round repeatable. The return values are ignored because a random
    // reply may be accepted or refused; the point is that decoding it neither crashes nor runs
    // outside the records.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        c.faults.randomReplies = seed;
        ReadControllerInfo(0, info);
        HW_MONITOR_INFO hw;
        ReadHwMonitor(0, hw);
        CONTROLLER_SYSTEM_INFO si{};
        ReadSystemInfo(0, si);
        SMART_ATTRIBUTE table[30];
        ReadSmartData(0, 1, table);
    }
    c.faults.randomReplies = 0;
}

}  // namespace
