// The short settings commands: what they put in the sector and what the
// controller makes of it.

#include <cstring>

#include <gtest/gtest.h>

#include "controller/discovery.h"
#include "controller/settings.h"
#include "simulator/scenario.h"
#include "tests/support/sim_fixture.h"

using namespace kvc;

namespace {

// Checks the short settings calls from both ends: the command sector sent to the controller and
// the state it leaves in the simulated one. SetUp loads the demo scenario, scans for its single
// controller and then empties the command log, so a test sees just the commands it caused itself.
// A test makes a call, picks the matching records with sent(class, sub) and looks at fixed offsets
// in their sectors, written as 12 plus the offset in the payload. The scan has to come before the
// calls, which name a controller by its index.
class SettingsTest : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        QString error;
        ASSERT_TRUE(sim::LoadScenarioJson(sim::DemoScenarioJson(), enclosure, &error));
        CONTROLLER_PORT_INFO out[4];
        ASSERT_EQ(ScanControllers(out), 1);
        enclosure.clearCommandLog();
    }

    std::vector<sim::SimCommandRecord> sent(uint8_t cls, uint8_t sub)
    {
        std::vector<sim::SimCommandRecord> out;
        for (const auto& r : enclosure.commandLog())
            if (r.cls == cls && r.sub == sub)
                out.push_back(r);
        return out;
    }
};

TEST_F(SettingsTest, RebuildPriorityLevelsBecomeTheirWords)
{
    const struct { uint8_t level; uint16_t word; } cases[] = {
        {1, 0x4000}, {2, 0x2000}, {3, 0x1000}, {4, 0x0800}, {5, 0x0400}, {0, 0}, {6, 0}};
    // For levels 1 to 5 the word is 4000h shifted right by level - 1, so level 3 gives 1000h.
    // Levels 0 and 6 are not refused: the command still goes out, with a zero word.
    for (const auto& c : cases) {
        // Without this, records of earlier rounds would stay in the log and the count of one would
        // fail from the second round on.
        enclosure.clearCommandLog();
        ASSERT_TRUE(SetRebuildPriority(0, 0, c.level));
        const auto cmds = sent(3, 6);
        ASSERT_EQ(cmds.size(), 1u);
        const auto& s = cmds[0].sector;
        EXPECT_EQ(s[12], 0);                                // RAID slot
        EXPECT_EQ(s[13], 4);                                // sub-operation
        EXPECT_EQ(Le16(&s[12 + 76]), c.word) << int(c.level);
        EXPECT_EQ(Le16(&s[12 + 78]), 0);
    }
    // The last case, level 6, left a zero word behind, so the 2000h below can come only from the
    // next call.
    EXPECT_EQ(enclosure.controller(0).raids[0].priorityWord, 0);
    ASSERT_TRUE(SetRebuildPriority(0, 0, 2));
    EXPECT_EQ(enclosure.controller(0).raids[0].priorityWord, 0x2000);
    EXPECT_FALSE(SetRebuildPriority(4, 0, 2));
}

TEST_F(SettingsTest, TheStandbyTimerIsSentEvenWhenZero)
{
    ASSERT_TRUE(SetStandbyTimer(0, 0, 0));
    ASSERT_TRUE(SetStandbyTimer(0, 0, 360));
    const auto cmds = sent(3, 6);
    ASSERT_EQ(cmds.size(), 2u);
    // The timer shares command 3/6 with the rebuild priority, and byte 13 tells them apart: 8
    // here, 4 there. The timer travels at payload offset 78 and the priority at 76; each leaves
    // the other's word zero.
    EXPECT_EQ(cmds[0].sector[13], 8);
    EXPECT_EQ(Le16(&cmds[0].sector[12 + 78]), 0);
    EXPECT_EQ(Le16(&cmds[1].sector[12 + 78]), 360);
    EXPECT_EQ(Le16(&cmds[1].sector[12 + 76]), 0);
    EXPECT_EQ(enclosure.controller(0).raids[0].standbyTimer, 360);
}

TEST_F(SettingsTest, LocatingReadsFirstThenSetsAndSwitchingOffRestores)
{
    // A different value for each port, so that a restore which skipped or swapped ports would
    // show.
    enclosure.controller(0).locate = {1, 2, 3, 4, 5, 6};
    const uint8_t ports[2] = {0, 2};
    ASSERT_TRUE(SetDiskLocateLed(1, 0, ports, 2));
    auto cmds = sent(2, 6);
    ASSERT_EQ(cmds.size(), 2u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cmds[0].sector[16 + i], 0);   // a pure read
    // Mode 4 makes the controller take the port's value, mode 0 leaves the port alone. Ports 0 and
    // 2 therefore become 0Ah while the others keep 2, 4, 5 and 6.
    const uint8_t modes[6] = {4, 0, 4, 0, 0, 0};
    const uint8_t values[6] = {0x0A, 0, 0x0A, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&cmds[1].sector[16], modes, 6), 0);
    EXPECT_EQ(std::memcmp(&cmds[1].sector[48], values, 6), 0);
    EXPECT_EQ(enclosure.controller(0).locate, (std::array<uint8_t, 6>{0x0A, 2, 0x0A, 4, 5, 6}));

    enclosure.clearCommandLog();
    ASSERT_TRUE(SetDiskLocateLed(0, 0, nullptr, 0));
    cmds = sent(2, 6);
    ASSERT_EQ(cmds.size(), 1u);
    // Switching off takes no port list: it writes all six ports in one command, using the values
    // read before the LEDs were switched on.
    const uint8_t allSet[6] = {4, 4, 4, 4, 4, 4};
    const uint8_t before[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(std::memcmp(&cmds[0].sector[16], allSet, 6), 0);
    EXPECT_EQ(std::memcmp(&cmds[0].sector[48], before, 6), 0);
    EXPECT_EQ(enclosure.controller(0).locate, (std::array<uint8_t, 6>{1, 2, 3, 4, 5, 6}));
}

TEST_F(SettingsTest, ARestoreWithoutSwitchingOnSendsZerosAndBadPortsAreRefused)
{
    ASSERT_TRUE(SetDiskLocateLed(0, 0, nullptr, 0));
    auto cmds = sent(2, 6);
    ASSERT_EQ(cmds.size(), 1u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cmds[0].sector[48 + i], 0);

    enclosure.clearCommandLog();
    // Port 6 is one past the last port, and it spoils the whole call although port 1 is valid. A
    // list of seven is too long even though each entry is in range. Neither sends so much as the
    // initial read.
    const uint8_t bad[2] = {1, 6};
    EXPECT_FALSE(SetDiskLocateLed(1, 0, bad, 2));
    const uint8_t many[7] = {0, 1, 2, 3, 4, 5, 0};
    EXPECT_FALSE(SetDiskLocateLed(1, 0, many, 7));
    EXPECT_TRUE(enclosure.commandLog().empty());
}

TEST_F(SettingsTest, MutingReachesTheBuzzer)
{
    ASSERT_TRUE(MuteBuzzer(0));
    EXPECT_EQ(enclosure.controller(0).buzzerMutes, 1);
    EXPECT_EQ(sent(1, 6)[0].sector[12], 1);
    EXPECT_FALSE(MuteBuzzer(1));
}

TEST_F(SettingsTest, NvSettingsRoundTripWithSignatureAndCrc)
{
    NV_SETTINGS in{};
    in.kind = 1;
    for (int i = 0; i < 32; ++i)
        in.data[i] = static_cast<uint8_t>(i * 3);
    ASSERT_TRUE(WriteNvSettings(0, in));
    // Starts zeroed, so both flags checked below must have been set by the read.
    NV_SETTINGS out{};
    ASSERT_TRUE(ReadNvSettings(0, out));
    EXPECT_EQ(out.signatureFound, 1);
    EXPECT_EQ(out.crcGood, 1);
    EXPECT_EQ(out.kind, 2);   // the 10h bit reads back as kind 2
    EXPECT_EQ(std::memcmp(out.data, in.data, 32), 0);
}

}  // namespace
