// The simulated chip's configuration tables and flash chips, driven directly
// with plain command sectors.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/sectors.h"
#include "simulator/scenario.h"
#include "simulator/sim_enclosure.h"

namespace {

using sim::Sector;

// One 16-byte entry of the configuration table, its fields in the order configSector writes them.
struct Row {
    uint8_t op, raid, member, port, page;
    uint32_t start, size;
};

// One 32-byte RAID header, which a table needs when its rows create a RAID.
struct Head {
    uint8_t level, members;
    uint32_t capacity;
};

// Rows start at byte 16 and headers at byte 336, so there is room for 320 / 16 = 20 rows and, in
// the 176 bytes left, 5 whole headers. The caller must stay within that, as nothing here checks
// it.
Sector configSector(const std::vector<Row>& rows, const std::vector<Head>& heads = {})
{
    // Zeroing first matters: the bytes that no field below covers, such as 3, 6 and 7 of a row, go
    // out as zero.
    Sector s{};
    s[9] = 3;
    s[10] = 4;
    // The command carries 0xFF in the byte where the reply carries its status.
    s[11] = 0xFF;
    for (size_t i = 0; i < rows.size(); ++i) {
        uint8_t* p = &s[16 + 16 * i];
        const Row& r = rows[i];
        p[0] = r.op;
        p[1] = r.raid;
        p[2] = r.member;
        p[4] = r.port;
        p[5] = r.page;
        kvc::PutLe32(&p[8], r.start);
        kvc::PutLe32(&p[12], r.size);
    }
    for (size_t k = 0; k < heads.size(); ++k) {
        uint8_t* h = &s[16 + 320 + 32 * k];
        h[0] = 1;
        h[1] = heads[k].level;
        h[2] = heads[k].members;
        kvc::PutLe32(&h[12], heads[k].capacity);
    }
    return s;
}

// Slot 0: a RAID 1 on ports 0 and 1 with a dedicated spare on port 3; ports 2
// and 4 single, port 2 of 1000 units.
class SimChipTest : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, so a test may change this chip freely. The members
    // use 999 of their disks' 1000 units, and busyReads of 1 keeps the flash busy for one status
    // read after a change.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(sim::LoadScenarioJson(R"({"controllers":[{"serial":1,"flash":{"size":1024,"busyReads":1},
            "disks":[{"port":0,"serial":"D0","capacity":1000},{"port":1,"serial":"D1","capacity":1000},
                     {"port":2,"serial":"D2","capacity":1000},{"port":3,"serial":"D3","capacity":1000,"spareFor":0},
                     {"port":4,"serial":"D4","capacity":1000}],
            "raids":[{"slot":0,"name":"A","id":"R0","level":1,"capacity":999,
                      "members":[{"port":0,"size":999},{"port":1,"size":999}]}]}]})",
                                          enclosure, &error))
            << error.toStdString();
    }

    sim::SimController& chip() { return enclosure.controller(0); }

    // Hands the plain sector straight to the chip, with no scrambling, sequence or checksum. A
    // refused command still makes execute return true; the refusal is in the returned status,
    // where 0 means done.
    uint8_t run(const Sector& command)
    {
        Sector reply{};
        EXPECT_TRUE(chip().execute(command, reply));
        return reply[11];
    }

    // The chip's configuration as text, to compare before and after.
    std::string configuration()
    {
        // Events and export changes are left out of this text, so a test that cares about them has
        // to check them itself.
        std::string out;
        for (const auto& d : chip().disks) {
            out += std::to_string(d.state);
            for (const auto& p : d.page)
                out += "/" + std::to_string(p.role) + ":" + std::to_string(p.slot) + ":" + p.raidId;
            out += " ";
        }
        for (const auto& r : chip().raids)
            out += std::to_string(r.presence) + ":" + r.id + ":" + std::to_string(r.members.size()) + " ";
        return out;
    }

    sim::SimEnclosure enclosure;
};

TEST_F(SimChipTest, ATableWithAnyUnfitEntryChangesNothing)
{
    const Row deleteMirror{0x98, 0, 0, 0, 0, 0, 999};
    // Status 0x01 answers an entry whose form is not taken, 0x02 one that does not fit the
    // configuration. For example, start 1 plus size 1000 ends at 1001 on a disk of 1000 units. In
    // the last case the deletion alone would be accepted, so it shows that the table is checked as
    // a whole before a row takes effect.
    const struct {
        const char* name;
        std::vector<Row> rows;
        std::vector<Head> heads;
        uint8_t status;
    } cases[] = {
        {"unknown op", {{0x77, 0, 0, 2, 0, 0, 10}}, {}, 0x01},
        {"the kind-2 form", {{0x04, 0, 0x0F, 2, 0, 0, 10}}, {{2, 1, 10}}, 0x01},
        {"a member that is not one", {{0xD8, 0, 0, 2, 0, 0, 999}}, {}, 0x02},
        {"no header", {{0xF4, 0, 0, 2, 0, 0, 999}, {0xF4, 0, 1, 4, 0, 0, 999}}, {}, 0x02},
        {"more members than the header", {{0xF4, 0, 0, 2, 0, 0, 999}, {0xF4, 0, 1, 4, 0, 0, 999}}, {{0, 1, 999}}, 0x02},
        {"past the end of the disk", {{0xF4, 0, 0, 2, 0, 1, 1000}}, {{2, 1, 1000}}, 0x02},
        {"a RAID 5 of two", {{0xF4, 0, 0, 2, 0, 0, 999}, {0xF4, 0, 1, 4, 0, 0, 999}}, {{5, 2, 999}}, 0x02},
        {"on a spare's page", {{0xF4, 0, 0, 3, 0, 0, 999}, {0xF4, 0, 1, 4, 0, 0, 999}}, {{0, 2, 1998}}, 0x02},
        {"a spare for an empty slot", {{0x92, 2, 0x0F, 2, 0, 0, 999}}, {}, 0x02},
        {"removing a spare that is none", {{0xC8, 0, 0x0F, 4, 0, 0, 999}}, {}, 0x02},
        {"a good deletion with a bad creation", {deleteMirror, {0xF4, 0, 0, 2, 0, 0, 5000}}, {{2, 1, 5000}}, 0x02},
    };
    // Taken once, since the cases run on the same chip: a change let through by one case would
    // also show in those after it.
    const std::string before = configuration();
    for (const auto& c : cases) {
        EXPECT_EQ(run(configSector(c.rows, c.heads)), c.status) << c.name;
        EXPECT_EQ(configuration(), before) << c.name;
        EXPECT_EQ(chip().eventBits, (std::array<uint8_t, 10>{})) << c.name;
        EXPECT_TRUE(chip().exportChanges.empty()) << c.name;
    }
}

TEST_F(SimChipTest, DeletingARaidReleasesItsSparesAndCreatedRaidsGetTheirOwnIds)
{
    ASSERT_EQ(run(configSector({{0x98, 0, 0, 0, 0, 0, 999}})), 0);   // one member names the RAID
    // The spare on port 3 was not named in the table, yet it ends in the same state as the freed
    // members and the disks that were single already.
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(chip().disks[p].state, 1) << p;
    EXPECT_EQ(chip().raids[0].presence, 0);
    // 0x0B sets bits 0, 1 and 3, the ports whose disks changed; ports 2 and 4 stay clear.
    EXPECT_EQ(chip().eventBits[0], 0x20 | 0x0B);
    EXPECT_EQ(chip().eventBits[4], 0x01);
    std::vector<std::string> changes;
    for (const auto& x : chip().exportChanges)
        changes.push_back((x.add ? "+" : "-") + x.serial);
    // The order counts: the RAID goes first, then the freed disks appear by port. D2 and D4 were
    // single before and are not announced again.
    EXPECT_EQ(changes, (std::vector<std::string>{"-R0", "+D0", "+D1", "+D3"}));

    std::vector<std::string> ids;
    // Both rounds build the same RAID from the same disks in the same slot, so what differs comes
    // from the chip's own numbering. The capacity is two mirrored pairs of 999, or 1998. The
    // deletion that ends a round frees the disks for the next, and names the RAID by its third
    // member.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(run(configSector({{0xF4, 0, 0, 0, 0, 0, 999}, {0xF4, 0, 1, 1, 0, 0, 999},
                                    {0xF4, 0, 2, 2, 0, 0, 999}, {0xF4, 0, 3, 3, 0, 0, 999}},
                                   {{1, 4, 1998}})),
                  0);
        EXPECT_EQ(chip().raids[0].name, "RAID10-" + std::to_string(round + 1));
        EXPECT_EQ(chip().raids[0].capacity, 1998u);
        EXPECT_EQ(chip().raids[0].flagWord & 1, 1);   // every member leaves a unit free
        ids.push_back(chip().raids[0].id);
        ASSERT_EQ(run(configSector({{0xD8, 0, 2, 2, 0, 0, 999}})), 0);
    }
    EXPECT_NE(ids[0], ids[1]);
}

// The spare's row has member number 2, one past the two real members, and size 0. It must not be
// refused as a member that is not one, and the outcome must match a deletion by a single member.
TEST_F(SimChipTest, ADeletionMayListTheDedicatedSparesAfterTheMembers)
{
    // As a delete-all job sends it: both members, then the spare's page.
    ASSERT_EQ(run(configSector({{0x98, 0, 0, 0, 0, 0, 999}, {0x98, 0, 1, 1, 0, 0, 999}, {0x98, 0, 2, 3, 0, 0, 0}})),
              0);
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(chip().disks[p].state, 1) << p;
    EXPECT_EQ(chip().raids[0].presence, 0);
    EXPECT_EQ(chip().eventBits[0], 0x20 | 0x0B);
}

// Builds a sector that carries one serial flash command. An opcode that is not in the table gets
// no control or flag bytes. Data starts at sector byte 32, which is also where replies return
// theirs.
Sector flashSector(uint8_t spi, uint8_t copy, const std::vector<uint8_t>& data = {}, uint32_t address = 0)
{
    struct Form {
        uint8_t spi, control, flags;
        bool changes;
    };
    static const Form forms[] = {{0x01, 0x31, 0x04, true}, {0xC7, 0x31, 0x00, true}, {0x02, 0x33, 0xE5, true},
                                 {0x05, 0x31, 0x08, false}, {0x03, 0x33, 0xE9, false}};
    Sector s{};
    s[9] = 4;
    s[10] = 1;
    s[11] = 0xFF;
    // The erase needs this extra mark; without it the chip refuses the command, as the noMark case
    // below shows.
    s[12] = spi == 0xC7 ? 1 : 0;
    uint8_t* b = &s[16];
    for (const Form& f : forms) {
        if (f.spi != spi)
            continue;
        b[0] = f.control;
        b[1] = f.flags;
        b[4] = f.changes ? 1 : 0;
        // Commands that change the flash carry the write-enable opcode with them; a program
        // without it is refused.
        b[6] = f.changes ? 0x06 : 0;
    }
    b[2] = spi;
    b[3] = copy;
    // A read asks for the 4 bytes that readFour returns; the other commands give the length of
    // their data, which is 0 for an erase or a status read.
    kvc::PutLe16(&b[10], static_cast<uint16_t>(spi == 0x03 ? 4 : data.size()));
    kvc::PutLe32(&b[12], address);
    std::copy(data.begin(), data.end(), b + 16);
    return s;
}

TEST_F(SimChipTest, TheFlashBehavesLikeASerialFlash)
{
    Sector reply{};
    // Reading the status also uses up the busy count, so the bare status() calls below are needed:
    // without them the next change would be answered with 0x08.
    const auto status = [&] {
        EXPECT_TRUE(chip().execute(flashSector(0x05, 0), reply));
        return reply[32];
    };
    const auto readFour = [&](uint32_t address) {
        EXPECT_TRUE(chip().execute(flashSector(0x03, 0, {}, address), reply));
        return std::vector<uint8_t>(reply.begin() + 32, reply.begin() + 36);
    };

    // Protected as shipped: erase and program are taken but change nothing.
    EXPECT_EQ(run(flashSector(0x02, 0, {0x00}, 0)), 0);
    EXPECT_EQ(status() & 1, 1);   // busy for one read
    EXPECT_EQ(status() & 1, 0);
    EXPECT_EQ(readFour(0), std::vector<uint8_t>(4, 0xFF));

    // Writing 0 to the status register lifts the protection, so later programs take effect.
    EXPECT_EQ(run(flashSector(0x01, 0, {0x00})), 0);
    EXPECT_EQ(run(flashSector(0x02, 0, {0x0F})), 0x08);   // still busy from the status write
    status();
    EXPECT_EQ(run(flashSector(0x02, 0, {0x0F})), 0);
    status();
    EXPECT_EQ(run(flashSector(0x02, 0, {0xF3})), 0);      // only clears bits
    status();
    EXPECT_EQ(run(flashSector(0x02, 0, {1, 2, 3, 4}, 254)), 0);   // wraps within its page
    status();
    // Programming can only turn ones into zeros: 0xFF & 0x0F & 0xF3 leaves 0x03. The write at 254
    // put 1 and 2 in the last two bytes of the 256-byte page, then 3 and 4 at addresses 0 and 1,
    // giving 0x03 & 3 = 3 and 0xFF & 4 = 4.
    EXPECT_EQ(readFour(0), (std::vector<uint8_t>{0x03 & 3, 0xFF & 4, 0xFF, 0xFF}));
    EXPECT_EQ(readFour(252), (std::vector<uint8_t>{0xFF, 0xFF, 1, 2}));

    Sector noMark = flashSector(0xC7, 0);
    noMark[12] = 0;
    Sector noWriteEnable = flashSector(0x02, 0, {0});
    noWriteEnable[16 + 6] = 0;
    Sector wrongFlags = flashSector(0x03, 0);
    wrongFlags[16 + 1] = 0xE5;
    // These commands have one thing wrong apiece; the last asks for copy 1, which this chip does
    // not accept.
    for (const Sector& bad : {noMark, noWriteEnable, wrongFlags, flashSector(0x05, 1)})
        EXPECT_EQ(run(bad), 0x02);

    EXPECT_EQ(run(flashSector(0xC7, 0)), 0);
    status();
    // The erase brings back the ones that programming had cleared.
    EXPECT_EQ(readFour(0), std::vector<uint8_t>(4, 0xFF));

    Sector query{};
    query[9] = 1;
    query[10] = 4;
    query[13] = kvc::kFlashQuerySelector;
    query[14] = 0xD7;
    query[15] = 0xFC;
    // Set directly on the chip, so the query below must report the current value and not the one
    // it started with.
    chip().activeCopy = 1;
    ASSERT_TRUE(chip().execute(query, reply));
    EXPECT_EQ(reply[11], 0);
    EXPECT_EQ(reply[13], 1);
}

TEST(SimChipScenario, DescribesTheFlash)
{
    sim::SimEnclosure e;
    QString error;
    ASSERT_TRUE(sim::LoadScenarioJson(
        R"({"controllers":[{"flashCopies":2,"flash":{"size":2048,"activeCopy":1,"busyReads":0}}]})", e, &error))
        << error.toStdString();
    EXPECT_EQ(e.controller(0).flashSize, 2048u);
    EXPECT_EQ(e.controller(0).activeCopy, 1);
    EXPECT_EQ(e.controller(0).busyReads, 0);
    EXPECT_EQ(e.controller(0).flashCopies(), 2);
    // Copies count from 0, so activeCopy 2 is out of range here. A size of 100 is refused where
    // 1024 and 2048 load.
    for (const char* bad : {R"({"controllers":[{"flash":{"activeCopy":2}}]})",
                            R"({"controllers":[{"flash":{"size":100}}]})", R"({"controllers":[{"flash":3}]})"}) {
        sim::SimEnclosure f;
        EXPECT_FALSE(sim::LoadScenarioJson(bad, f, &error)) << bad;
    }
}

}  // namespace
