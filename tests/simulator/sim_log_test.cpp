// The simulated enclosure's command log, compact in a long run yet giving
// every command's sector back exactly, and the lookup of a drive by its path.

#include <gtest/gtest.h>

#include "controller/protocol_constants.h"
#include "controller/sectors.h"
#include "controller/transport.h"
#include "simulator/sim_enclosure.h"

namespace {

using sim::Sector;

// The drive is armed at this LBA, and send writes its commands there.
constexpr int64_t kLba = 100;

class SimLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The controller comes first because the drive refers to it by index 0.
        enclosure.addController(sim::SimController{});
        sim::SimDrive d;
        d.controller = 0;
        d.armedLba = kLba;   // as after a wake-up
        enclosure.addDrive(d);
    }

    // A command of a class the chip does not know: it changes nothing.
    Sector command(uint32_t sequence, const std::vector<uint8_t>& parameters, uint16_t word506 = 10)
    {
        Sector s{};
        kvc::PutLe32(&s[0], kvc::kCommandSignature);
        kvc::PutLe32(&s[4], sequence);
        s[9] = 9;
        s[10] = 9;
        s[11] = 0xFF;
        std::copy(parameters.begin(), parameters.end(), s.begin() + 12);
        kvc::PutLe16(&s[506], word506);
        // The checksum covers the first 127 words, which is 508 bytes, so it has to be computed
        // after the other fields are set.
        kvc::PutLe32(&s[508], kvc::SectorCrc32(s.data(), 127));
        return s;
    }

    // Scrambles the sector as it would travel to a drive; the tests keep the plain one to compare
    // with the log.
    void send(const Sector& plain)
    {
        Sector wire;
        kvc::ScrambleSector(plain.data(), wire.data(), 512);
        ASSERT_TRUE(enclosure.writeAt(0, kLba * 512, wire.data(), 512));
    }

    sim::SimEnclosure enclosure;
};

TEST_F(SimLogTest, EveryCommandComesBackExactly)
{
    std::vector<uint8_t> full(494, 0xA5);
    // Zeros in the middle and at the end of the parameters must both survive the log's compact
    // form.
    std::vector<uint8_t> zerosInside = {1, 0, 0, 0, 2, 0, 0};
    const Sector sent[] = {
        command(1, {}),
        command(2, {7}, 0),
        command(3, zerosInside, 0xFFFF),
        command(4, full, 0),
    };
    for (const Sector& s : sent)
        send(s);
    const auto log = enclosure.commandLog();
    ASSERT_EQ(log.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // The whole sector is compared, so the word at 506 and the checksum have to come back too.
        EXPECT_EQ(log[i].sector, sent[i]) << i;
        EXPECT_EQ(log[i].sequence, i + 1);
        EXPECT_EQ(log[i].cls, 9);
        EXPECT_EQ(log[i].sub, 9);
        EXPECT_EQ(log[i].drive, 0);
        EXPECT_EQ(log[i].lba, kLba);
        EXPECT_TRUE(log[i].answered);
    }
}

TEST_F(SimLogTest, TheLogKeepsTheNewestCommandsWithinItsBounds)
{
    const uint32_t many = sim::SimEnclosure::kLogLimit + 10;
    for (uint32_t i = 1; i <= many; ++i)
        send(command(i, {1, 2}));
    auto log = enclosure.commandLog();
    ASSERT_EQ(log.size(), sim::SimEnclosure::kLogLimit);
    // With ten commands over the limit, sequences 1 to 10 have dropped out and 11 is the oldest
    // left.
    EXPECT_EQ(log.front().sequence, 11u);
    EXPECT_EQ(log.back().sequence, many);

    // Commands with long parameters: the bytes bound the log first.
    enclosure.clearCommandLog();
    const std::vector<uint8_t> full(494, 0x5A);
    // The 600 commands carry 600 * 494 = 296400 parameter bytes. That has to stay above
    // kLogParameterBytes, or nothing would be dropped and the count below would not hold.
    for (uint32_t i = 1; i <= 600; ++i)
        send(command(i, full));
    log = enclosure.commandLog();
    EXPECT_EQ(log.size(), sim::SimEnclosure::kLogParameterBytes / 494);
    EXPECT_EQ(log.back().sector, command(600, full));
}

TEST_F(SimLogTest, ADriveIsFoundByExactlyTheNumberItsPathNames)
{
    // SetUp has already added drive 0, so these eleven make the numbers run from 0 to 11.
    for (int n = 1; n < 12; ++n)
        enclosure.addDrive(sim::SimDrive{});
    struct Case {
        std::string path;
        int drive;   // -1: none
    };
    // The number must be written just as pathOf writes it: a leading zero, a sign or a trailing
    // letter finds no drive, even where the digits alone would name one.
    const Case cases[] = {
        {"\\\\.\\PhysicalDrive0", 0},
        {"\\\\.\\PhysicalDrive11", 11},
        {"\\\\.\\PhysicalDrive12", -1},   // no such drive
        {"\\\\.\\PhysicalDrive16", -1},
        {"\\\\.\\PhysicalDrive01", -1},
        {"\\\\.\\PhysicalDrive-1", -1},
        {"\\\\.\\PhysicalDrive1x", -1},
        {"\\\\.\\PhysicalDrive", -1},
        {"\\\\.\\PhysicalDrive100", -1},
        {"PhysicalDrive1", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        // Cleared for each path, so that the single open counted below belongs to this case.
        enclosure.resetCounters();
        const bool opened = enclosure.open(c.path) != nullptr;
        EXPECT_EQ(opened, c.drive >= 0) << c.path;
        if (c.drive >= 0) {
            EXPECT_EQ(enclosure.drive(c.drive).opens, 1u) << c.path;
            EXPECT_EQ(sim::SimEnclosure::pathOf(c.drive), c.path);
            EXPECT_EQ(enclosure.drivePath(c.drive), c.path);
        }
    }
    // A number with no drive gives an empty path, not a well-formed one that leads nowhere.
    EXPECT_EQ(enclosure.drivePath(16), "");
}

}  // namespace
