// Sector I/O, command LBA choice, CRC, scrambler, wake-up sectors and ATA
// strings.

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "controller/protocol_constants.h"
#include "controller/transport.h"
#include "platform/drive_layer.h"
#include "simulator/sim_enclosure.h"
#include "tests/support/sim_fixture.h"

using namespace kvc;

namespace {

// Pins down the layer that carries commands inside ordinary disk sectors: which LBA is used, how a
// sector is checksummed and scrambled, and how a reply is told from plain disk contents. Some
// tests compare the code with an independent bitwise CRC or with properties such as scrambling
// twice giving the input back. Others compare it with fixed bytes, which also catch a change that
// host and simulator would share. The LBA tests run from a table of disk layouts, and a small
// recording drive shows what an exchange really writes.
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
    // The drive is handed over only after its layout and unreadable sector are set, and is then
    // reached through a path like a real one.
    const int n = enclosure.addDrive(d);
    auto h = enclosure.open(sim::SimEnclosure::pathOf(n));
    ASSERT_TRUE(h);
    // Each attempt normally moves one sector down from the base, so a retry does not reuse the
    // same LBA.
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(ChooseCommandLba(h.get(), attempt), c.expected[attempt]) << c.name << " attempt " << attempt;
}

// The base is the sector just before the first partition, or 39 where that is unusable. With a
// start of 12, attempt 0 gives 11; attempt 1 would give 10, which is too low, so it falls back to
// 39 - 1 = 38. A start of 2 falls back at once. A protective MBR without a GPT stays at 39 for
// every attempt, and an Apple map counts down from 63.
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
        // Byte 3 of each word goes first, which equals feeding the little-endian word from its top
        // bit down.
        for (int b = 3; b >= 0; --b) {
            // The byte enters at the top of the register, because the loop below shifts left and
            // tests bit 31.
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
        // 127 words are 508 bytes: everything in a sector but its last word, which holds the CRC
        // itself.
        EXPECT_EQ(SectorCrc32(data.data(), 127), referenceCrc(data.data(), 127));
    }
    const std::vector<uint8_t> zeros(8, 0);
    EXPECT_EQ(SectorCrc32(zeros.data(), 2), referenceCrc(zeros.data(), 2));
    // With no words to process, the start value comes back unchanged, which also shows that there
    // is no final XOR.
    EXPECT_EQ(SectorCrc32(zeros.data(), 0), kStartValue);
}

TEST(ScrambleSector, TwiceReturnsTheInputAndOnceChangesIt)
{
    std::mt19937 rng(11);
    SectorBuffer in, once, twice;
    for (auto& b : in)
        b = static_cast<uint8_t>(rng());
    // Scrambling is its own inverse, so host and controller use the same call for both directions.
    ScrambleSector(in.data(), once.data(), 512);
    ScrambleSector(once.data(), twice.data(), 512);
    EXPECT_EQ(twice, in);
    int changedWords = 0;
    for (int w = 0; w < 128; ++w)
        changedWords += std::memcmp(&in[4 * w], &once[4 * w], 4) != 0;
    // Leaves a little room for words that happen to stay the same, while still failing if a part
    // of the sector were passed through.
    EXPECT_GT(changedWords, 120);

    // The keystream does not repeat word by word: a zero sector scrambles to
    // 128 distinct words.
    SectorBuffer zero{}, key;
    ScrambleSector(zero.data(), key.data(), 512);
    std::vector<uint32_t> words;
    for (int w = 0; w < 128; ++w)
        words.push_back(Le32(&key[4 * w]));
    // std::unique drops only neighbouring duplicates, so the words must be sorted first. It
    // returns the end when nothing was dropped.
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
        // Each byte holds the low eight bits of its own offset; byte 300 holds 44.
        for (int i = 16; i <= 503; ++i)
            ASSERT_EQ(s[i], i % 256) << i;
        uint32_t sum = 0;
        // Every second word, from offset 0 to 504, adds up to zero modulo 2^32, with the word at
        // 504 making up the difference. The kind word at offset 4 is not in the sum, so that
        // balancing word is the same for every kind.
        for (int off = 0; off <= 504; off += 8)
            sum += Le32(&s[off]);
        EXPECT_EQ(sum, 0u);
        // The CRC also covers the balancing word at 504, so it can be computed only once that word
        // is in place.
        EXPECT_EQ(Le32(&s[508]), referenceCrc(s.data(), 127));
    }
}

TEST(CopyAtaString, SwapsPairsAndTerminates)
{
    const char src[] = "BADCFEHGX";
    char dst[10];
    std::memset(dst, 'x', sizeof dst);
    // The count is the size of the destination field, terminator included: 9 gives four swapped
    // pairs and a zero in dst[8]. The ninth source character is dropped and dst[9] must stay as it
    // was.
    CopyAtaString(src, dst, 9);
    EXPECT_EQ(std::memcmp(dst, "ABCDEFGH", 8), 0);
    EXPECT_EQ(dst[9], 'x');
    EXPECT_EQ(dst[8], 0);

    char untouched[61];
    std::memset(untouched, 'x', sizeof untouched);
    char big[61] = {};
    // A count of 61 is refused outright. The source is all zeros, so a single copied byte or a
    // terminator would replace an 'x'.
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
    // Offsets are in bytes. 5119 still falls in LBA 9, while 5120 is the first byte of LBA 10 and
    // the lowest offset accepted.
    EXPECT_FALSE(WriteSectorAt(h.get(), 5119, s.data(), 512));
    EXPECT_FALSE(WriteSectorAt(h.get(), -512, s.data(), 512));
    // The drive's own counter shows that the refusal came before the drive was touched.
    EXPECT_EQ(enclosure.drive(n).writes, 0u);
    EXPECT_TRUE(WriteSectorAt(h.get(), 5120, s.data(), 512));
    EXPECT_EQ(enclosure.drive(n).writes, 1u);
    EXPECT_EQ(enclosure.drive(n).read(10)[0], 0xAB);

    SectorBuffer back{};
    // The lower limit protects against writes only; sector 0 must stay readable, since the
    // partition layout is found there.
    EXPECT_TRUE(ReadSectorAt(h.get(), 0, back.data(), 512));
    EXPECT_FALSE(ReadSectorAt(nullptr, 0, back.data(), 512));
}

// Known answers, written down once from the protocol's values (and checked
// against an implementation of the definitions outside this program): the
// simulated controller shares these functions, so only fixed bytes can catch a
// change that would leave every real enclosure deaf.

// The sector's bytes 0-15 and 504-511 as one vector.
struct HeadAndTail {
    std::array<uint8_t, 16> head;
    std::array<uint8_t, 8> tail;
};

void ExpectHeadAndTail(const uint8_t* sector, const HeadAndTail& expected)
{
    // On a mismatch the actual bytes are printed, so they can be compared with the vector.
    EXPECT_EQ(0, std::memcmp(sector, expected.head.data(), 16))
        << ::testing::PrintToString(std::vector<uint8_t>(sector, sector + 16));
    EXPECT_EQ(0, std::memcmp(sector + 504, expected.tail.data(), 8))
        << ::testing::PrintToString(std::vector<uint8_t>(sector + 504, sector + 512));
}

TEST(KnownAnswers, SectorCrc)
{
    std::array<uint8_t, 512> zero{}, counting{};
    for (int i = 0; i < 512; ++i)
        counting[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(SectorCrc32(zero.data(), 127), 0x699AD7F8u);
    EXPECT_EQ(SectorCrc32(counting.data(), 127), 0x37171AEAu);
    EXPECT_EQ(SectorCrc32(zero.data(), 0), 0x5A3C96E1u);   // the start value alone
    // The standard CRC-32/MPEG-2 of "12345678": each word is fed from its
    // most significant byte, so the words hold the text backwards.
    const uint8_t text[8] = {'4', '3', '2', '1', '8', '7', '6', '5'};
    EXPECT_EQ(SectorCrc32WithStart(text, 2, 0xFFFFFFFFu), 0x49E3C2FBu);
    // The settings block's CRC starts elsewhere.
    EXPECT_EQ(SectorCrc32WithStart(counting.data(), 15, kNvCrcStartValue), 0x08B10BE8u);
}

TEST(KnownAnswers, TheScramblerOfAZeroSectorIsItsKeystream)
{
    // Words as read with Le32, so C5B5496Ch stands for the bytes 6Ch, 49h, B5h, C5h. Scrambling
    // zeros leaves the keystream itself, and a change to any word of it would alter every sector
    // on the wire.
    static const uint32_t kKeystream[128] = {
        0xC5B5496Cu, 0xD0ACB865u, 0xE6E14463u, 0x96E7FEACu, 0x232587A9u, 0xD811CBA3u, 0x97739D4Cu, 0x02C2F883u,
        0xC7D93DA6u, 0x057053C8u, 0xD28EE2FEu, 0x42797649u, 0x9EA9A974u, 0x39C6810Au, 0x5D7256E7u, 0xA7F959ACu,
        0x134C86D0u, 0xEBCDD0ABu, 0x43F6565Eu, 0x8F6F3AB9u, 0xE7D2F719u, 0x1695F9EDu, 0xD42BB8B0u, 0x5E1C3F35u,
        0x85AD70F6u, 0xEA7CA404u, 0x747EB402u, 0xA9937047u, 0xC8302AE6u, 0x761B5326u, 0x73254A2Bu, 0x8CB340C6u,
        0x7B2E3A1Bu, 0x5DA0A7C7u, 0x6FDFEA3Fu, 0x5BD87B62u, 0xF7872220u, 0x3E3FC1D8u, 0xB3444CE2u, 0x90FA8455u,
        0x72EB25EEu, 0x2A2DE457u, 0xC952890Fu, 0xEAF708CBu, 0xB9240695u, 0xB5E624ACu, 0xC4ADAB4Cu, 0xD4F1E71Bu,
        0x729245EBu, 0x78C91F06u, 0xF8989B1Eu, 0x07B1F702u, 0x94F749B6u, 0xD2561AC2u, 0xB289F540u, 0x1C159DDAu,
        0x8DDC1207u, 0x00CBA7F7u, 0xFA275267u, 0x8EC7B37Du, 0x1594B2D3u, 0x2FCBE75Cu, 0x39191F8Du, 0xD0A95457u,
        0x335AFE97u, 0xA96AC245u, 0x1214511Bu, 0x2D613451u, 0x85C72437u, 0x5A8F53E6u, 0x7DD23728u, 0xDB32ECA9u,
        0x2E67EA5Cu, 0xE02BBC97u, 0x6C4E233Eu, 0x1C904B29u, 0xBB41F607u, 0xFA190153u, 0x03FC2760u, 0xBD2B6AA0u,
        0x60378C58u, 0xE0E75FC8u, 0x357A9EB7u, 0xFE5F3774u, 0x4C4D476Bu, 0xC9CC0820u, 0xCD5CB660u, 0x220A2804u,
        0x6AE2379Au, 0x05591C6Du, 0xC94F3FD7u, 0xB1B7FC6Au, 0xE9CF473Au, 0xD3D459ECu, 0xD06A30B4u, 0x5A1CF6E6u,
        0xBE3781A8u, 0x40F2BBC2u, 0x34BBC5A5u, 0xA3A3590Bu, 0x9194122Au, 0xBE53C5F4u, 0xCB70248Au, 0xBB007092u,
        0x6590CD96u, 0xB21BBAC1u, 0x9C47970Bu, 0x7276291Cu, 0x986806F9u, 0xD16A028Au, 0x646106FBu, 0xE5F288ACu,
        0xDA6910B5u, 0x9C2650AFu, 0xECFEB5E0u, 0x5CA75C14u, 0xD8665B45u, 0xA19A3B9Bu, 0xD3F269B0u, 0x9B18DE87u,
        0x9F22E851u, 0x763C2EB5u, 0xB9B7331Bu, 0x5C75E2D9u, 0x9BA035BBu, 0x7A3B7025u, 0xA018773Du, 0x1AA4085Eu,
    };
    SectorBuffer zero{}, out{};
    ScrambleSector(zero.data(), out.data(), 512);
    for (int w = 0; w < 128; ++w)
        EXPECT_EQ(Le32(&out[4 * w]), kKeystream[w]) << "word " << w;
}

TEST(KnownAnswers, WakeUpSectorsOfEveryKind)
{
    // The kinds differ in byte 4 and in the CRC at 508; the four bytes at 504 are equal
    // throughout.
    const HeadAndTail kinds[4] = {
        {{0x55, 0x57, 0x56, 0x4B, 0x10, 0x0E, 0xAC, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0xAB, 0x4D, 0x11, 0xDF, 0x8E, 0x93, 0xBC, 0x7D}},
        {{0x55, 0x57, 0x56, 0x4B, 0x21, 0x0E, 0xAC, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0xAB, 0x4D, 0x11, 0xDF, 0x58, 0xBE, 0x37, 0xBA}},
        {{0x55, 0x57, 0x56, 0x4B, 0x32, 0x0E, 0xAC, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0xAB, 0x4D, 0x11, 0xDF, 0x6F, 0xFD, 0x1B, 0xA5}},
        {{0x55, 0x57, 0x56, 0x4B, 0x43, 0x0E, 0xAC, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0xAB, 0x4D, 0x11, 0xDF, 0x43, 0xF8, 0xE0, 0x31}},
    };
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        SectorBuffer s;
        BuildWakeUpSector(kind, s);
        ExpectHeadAndTail(s.data(), kinds[kind]);

        // The whole sector from the vector: what the simulated controller
        // must recognise as the wake-up of this kind.
        sim::Sector wire{};
        std::memcpy(wire.data(), kinds[kind].head.data(), 16);
        for (int i = 16; i < 504; ++i)
            wire[i] = static_cast<uint8_t>(i % 256);
        std::memcpy(wire.data() + 504, kinds[kind].tail.data(), 8);
        EXPECT_EQ(0, std::memcmp(s.data(), wire.data(), 512));
        // Starts at a value that is no kind, so that kind 0 counts only if the parser really
        // stored it.
        int parsed = -1;
        EXPECT_TRUE(sim::ParseWakeUpSector(wire, parsed));
        EXPECT_EQ(parsed, kind);
    }
}

// A drive that keeps what is written to it and hands it back unchanged.
class RecordingDrive : public platform::Drive {
public:
    // The offset is ignored: whatever was written last comes back from anywhere, as if a plain
    // disk had returned the command sector. The copy is limited to one sector, whatever count is
    // asked for.
    bool readAt(int64_t, void* buffer, size_t count) override
    {
        std::memcpy(buffer, last.data(), std::min(count, last.size()));
        return true;
    }
    bool writeAt(int64_t, const void* buffer, size_t count) override
    {
        // The first write is kept apart because later writes of the same exchange overwrite last.
        if (writes++ == 0)
            std::memcpy(first.data(), buffer, std::min(count, first.size()));
        std::memcpy(last.data(), buffer, std::min(count, last.size()));
        return true;
    }
    bool ataIdentify(std::array<uint8_t, 512>&) override { return false; }
    bool queryProperty(std::string&, std::string&) override { return false; }

    SectorBuffer first{}, last{};
    int writes = 0;
};

class KnownCommandTest : public SimFixture {};

TEST_F(KnownCommandTest, TheMainRecordCommandOnTheWire)
{
    // The signature is shared by all code in the process. It is set to the fixed value here, since
    // the expected bytes depend on it, and saved so that other tests find it unchanged.
    const uint32_t signature = CommandSignature();
    SetCommandSignature(kCommandSignature);
    RecordingDrive drive;
    const uint8_t request[2] = {1, 1};
    SectorBuffer reply;
    // Its own sector comes back as the reply, with status FFh: refused.
    EXPECT_FALSE(ExchangeVendorCommand(&drive, 39 * 512, 5, request, 2, reply, 512));
    // Restored before the ASSERT below, which would leave the function on failure and let the
    // fixed signature leak into later tests.
    SetCommandSignature(signature);
    ASSERT_EQ(drive.writes, 3);

    // The command as it travels, scrambled: even the zero filling shows up as keystream.
    ExpectHeadAndTail(drive.first.data(), {{0x21, 0x0A, 0xE3, 0x8E, 0x60, 0xB8, 0xAC, 0xD0, 0x63, 0x45, 0xE0, 0x19, 0xAC, 0xFE, 0xE7, 0x96},
                                           {0x3D, 0x77, 0x18, 0xA0, 0x71, 0x41, 0x51, 0x77}});
    SectorBuffer plain;
    ScrambleSector(drive.first.data(), plain.data(), 512);
    // The same sector in the clear: the signature, sequence number 5 as a little-endian word, a
    // zero byte, the two request bytes 1 and 1, then status FFh. The CRC sits in the last four
    // bytes.
    ExpectHeadAndTail(plain.data(), {{0x4D, 0x43, 0x56, 0x4B, 0x05, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0xFF, 0x00, 0x00, 0x00, 0x00},
                                     {0x00, 0x00, 0x00, 0x00, 0x2F, 0x49, 0xF5, 0x6D}});
    for (int i = 16; i < 504; ++i)
        ASSERT_EQ(plain[i], 0) << i;
}

// A sector read back where a command sector was written: what a controller
// answers, and what no controller does.
TEST(ControllerReply, IsTakenOnlyFromWhatAControllerAnswers)
{
    // Builds a sector in wire form. The CRC is taken after all the fields are filled in and before
    // scrambling, because it covers the plain bytes; XOR with 1 spoils a single bit of it.
    const auto sector = [](uint32_t seq, uint8_t cls, uint8_t sub, uint8_t status, bool crcHolds = true) {
        SectorBuffer plain{};
        PutLe32(&plain[0], kCommandSignature);
        PutLe32(&plain[4], seq);
        plain[9] = cls;
        plain[10] = sub;
        plain[11] = status;
        PutLe32(&plain[508], SectorCrc32(plain.data(), 127) ^ (crcHolds ? 0u : 1u));
        SectorBuffer wire;
        ScrambleSector(plain.data(), wire.data(), 512);
        return wire;
    };
    // Status FFh marks a command nobody has answered yet; a controller replaces it with its own
    // result.
    const SectorBuffer command = sector(5, 1, 1, 0xFF);
    SectorBuffer users;
    users.fill(0x77);
    struct Case {
        const char* name;
        SectorBuffer readBack;
        bool reply;
    };
    // Status FFh is never a reply, whatever the sequence number. A sector that answers this very
    // command counts even with a wrong CRC, as it shows that a controller is there. One with
    // another sequence number or command needs a correct CRC. Zeros descramble to the keystream,
    // whose first word C5B5496Ch is not the signature.
    const Case cases[] = {
        {"the command itself, on a disk without a controller", command, false},
        {"its reply", sector(5, 1, 1, 0), true},
        {"its refusal", sector(5, 1, 1, 3), true},
        {"its reply with a wrong CRC", sector(5, 1, 1, 0, false), true},
        {"the reply to an earlier command", sector(4, 2, 1, 0), true},
        {"an earlier command sector", sector(4, 1, 1, 0xFF), false},
        {"the reply to an earlier command with a wrong CRC", sector(4, 2, 1, 0, false), false},
        {"zeros, as a discard leaves", SectorBuffer{}, false},
        {"a user's bytes", users, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsControllerReply(command.data(), c.readBack.data()), c.reply) << c.name;
}

}  // namespace
