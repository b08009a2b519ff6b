// Sector I/O, command LBA choice, CRC, scrambler, wake-up sectors and ATA
// strings.

#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "controller/protocol_constants.h"
#include "controller/transport.h"
#include "tests/support/sim_fixture.h"

using namespace kvc;

namespace {

struct LbaCase {
    const char* name;
    sim::Layout layout;
    uint32_t firstPartition;
    bool lba0Unreadable;
    int expected[5];
};

class ChooseCommandLbaTest : public SimFixture, public ::testing::WithParamInterface<LbaCase> {};

TEST_P(ChooseCommandLbaTest, GivesTheLbaForEveryAttempt)
{
    const LbaCase& c = GetParam();
    sim::SimDrive d;
    d.setLayout(c.layout, c.firstPartition);
    if (c.lba0Unreadable)
        d.unreadable.insert(0);
    const int n = enclosure.addDrive(d);
    auto h = enclosure.open(sim::SimEnclosure::pathOf(n));
    ASSERT_TRUE(h);
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(ChooseCommandLba(h.get(), attempt), c.expected[attempt]) << c.name << " attempt " << attempt;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ChooseCommandLbaTest,
    ::testing::Values(
        LbaCase{"unreadable", sim::Layout::Blank, 0, true, {39, 38, 37, 36, 35}},
        LbaCase{"mbr63", sim::Layout::Mbr, 63, false, {62, 61, 60, 59, 58}},
        // Only the low byte of the start is read: 2048 gives the base 39.
        LbaCase{"mbr2048", sim::Layout::Mbr, 2048, false, {39, 38, 37, 36, 35}},
        LbaCase{"mbr12", sim::Layout::Mbr, 12, false, {11, 38, 37, 36, 35}},
        LbaCase{"mbr2", sim::Layout::Mbr, 2, false, {39, 38, 37, 36, 35}},
        LbaCase{"protectiveWithoutGpt", sim::Layout::ProtectiveWithoutGpt, 34, false, {39, 39, 39, 39, 39}},
        LbaCase{"gpt34", sim::Layout::Gpt, 34, false, {33, 32, 31, 30, 29}},
        LbaCase{"apple", sim::Layout::AppleMap, 0, false, {63, 62, 61, 60, 59}},
        LbaCase{"blank", sim::Layout::Blank, 0, false, {39, 38, 37, 36, 35}}),
    [](const auto& info) { return std::string(info.param.name); });

// The definition: MSB-first CRC-32 without a table, bytes of each word from
// the most significant down, no final XOR.
uint32_t referenceCrc(const uint8_t* p, int words)
{
    uint32_t reg = kStartValue;
    for (int w = 0; w < words; ++w) {
        for (int b = 3; b >= 0; --b) {
            reg ^= static_cast<uint32_t>(p[4 * w + b]) << 24;
            for (int bit = 0; bit < 8; ++bit)
                reg = (reg & 0x80000000u) ? (reg << 1) ^ kCrcPolynomial : (reg << 1);
        }
    }
    return reg;
}

TEST(SectorCrc32, AgreesWithTheBitwiseDefinition)
{
    std::mt19937 rng(7);
    std::vector<uint8_t> data(512);
    for (int round = 0; round < 20; ++round) {
        for (auto& b : data)
            b = static_cast<uint8_t>(rng());
        EXPECT_EQ(SectorCrc32(data.data(), 127), referenceCrc(data.data(), 127));
    }
    const std::vector<uint8_t> zeros(8, 0);
    EXPECT_EQ(SectorCrc32(zeros.data(), 2), referenceCrc(zeros.data(), 2));
    EXPECT_EQ(SectorCrc32(zeros.data(), 0), kStartValue);
}

TEST(ScrambleSector, TwiceReturnsTheInputAndOnceChangesIt)
{
    std::mt19937 rng(11);
    SectorBuffer in, once, twice;
    for (auto& b : in)
        b = static_cast<uint8_t>(rng());
    ScrambleSector(in.data(), once.data(), 512);
    ScrambleSector(once.data(), twice.data(), 512);
    EXPECT_EQ(twice, in);
    int changedWords = 0;
    for (int w = 0; w < 128; ++w)
        changedWords += std::memcmp(&in[4 * w], &once[4 * w], 4) != 0;
    EXPECT_GT(changedWords, 120);

    // The keystream does not repeat word by word: a zero sector scrambles to
    // 128 distinct words.
    SectorBuffer zero{}, key;
    ScrambleSector(zero.data(), key.data(), 512);
    std::vector<uint32_t> words;
    for (int w = 0; w < 128; ++w)
        words.push_back(Le32(&key[4 * w]));
    std::sort(words.begin(), words.end());
    EXPECT_EQ(std::unique(words.begin(), words.end()), words.end());
}

TEST(WakeUpSector, HasItsExactLayout)
{
    for (int kind = 0; kind < 4; ++kind) {
        SectorBuffer s;
        BuildWakeUpSector(kind, s);
        EXPECT_EQ(Le32(&s[0]), kWakeUpSignature);
        EXPECT_EQ(Le32(&s[4]), kWakeUpKindWords[kind]);
        for (int i = 8; i < 16; ++i)
            EXPECT_EQ(s[i], 0);
        for (int i = 16; i <= 503; ++i)
            ASSERT_EQ(s[i], i % 256) << i;
        uint32_t sum = 0;
        for (int off = 0; off <= 504; off += 8)
            sum += Le32(&s[off]);
        EXPECT_EQ(sum, 0u);
        EXPECT_EQ(Le32(&s[508]), referenceCrc(s.data(), 127));
    }
}

TEST(CopyAtaString, SwapsPairsAndTerminates)
{
    const char src[] = "BADCFEHGX";
    char dst[10];
    std::memset(dst, 'x', sizeof dst);
    CopyAtaString(src, dst, 9);
    EXPECT_EQ(std::memcmp(dst, "ABCDEFGH", 8), 0);
    EXPECT_EQ(dst[9], 'x');
    EXPECT_EQ(dst[8], 0);

    char untouched[61];
    std::memset(untouched, 'x', sizeof untouched);
    char big[61] = {};
    CopyAtaString(big, untouched, 61);
    for (char c : untouched)
        EXPECT_EQ(c, 'x');
}

class SectorIoTest : public SimFixture {};

TEST_F(SectorIoTest, WritesBelowLba10AreRefusedWithoutIo)
{
    const int n = enclosure.addDrive(sim::SimDrive{});
    auto h = enclosure.open(sim::SimEnclosure::pathOf(n));
    SectorBuffer s{};
    s[0] = 0xAB;
    EXPECT_FALSE(WriteSectorAt(h.get(), 5119, s.data(), 512));
    EXPECT_FALSE(WriteSectorAt(h.get(), -512, s.data(), 512));
    EXPECT_EQ(enclosure.drive(n).writes, 0u);
    EXPECT_TRUE(WriteSectorAt(h.get(), 5120, s.data(), 512));
    EXPECT_EQ(enclosure.drive(n).writes, 1u);
    EXPECT_EQ(enclosure.drive(n).read(10)[0], 0xAB);

    SectorBuffer back{};
    EXPECT_TRUE(ReadSectorAt(h.get(), 0, back.data(), 512));
    EXPECT_FALSE(ReadSectorAt(nullptr, 0, back.data(), 512));
}

}  // namespace
