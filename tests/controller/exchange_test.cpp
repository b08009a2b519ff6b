// One command exchange and the wake-up sequence, against the simulated
// controller behind the simulated drive layer, with the fake clock.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/protocol_constants.h"
#include "controller/transport.h"
#include "tests/support/sim_fixture.h"

using namespace kvc;

namespace {

// Runs vendor commands and wake-ups through a simulated drive, then judges them by the drive's
// write and read counters, the command log and the pauses recorded by the fake clock. SetUp wakes
// the controller once and clears those records, so a test starts counting from zero with a
// controller that already listens at lba. A test usually sets a fault on the simulated controller,
// calls exchange and compares the counts. The later tests build their own WakeUpSequence to check
// which sector it borrows and when that sector goes back.
class ExchangeTest : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        controllerIndex = addController(12, 777);
        driveNumber = addExportedDrive(controllerIndex);
        handle = enclosure.open(sim::SimEnclosure::pathOf(driveNumber));
        ASSERT_TRUE(handle);
        {
            // The scope ends the sequence before the counters are reset, so its writes, including
            // the one that puts the sector back, are not counted. The controller goes on listening
            // at this LBA after the sequence has ended.
            WakeUpSequence wake(handle.get());
            lba = wake.lba();
        }
        enclosure.resetCounters();
        enclosure.clearCommandLog();
        clock.clearPauses();
    }

    // The request is cls, sub and then the parameters, so n may be at most 62 with the 64-byte
    // buffer. The LBA is widened before the multiplication, which keeps the byte offset in 64
    // bits. The current sequence number is fetched anew on each call.
    bool exchange(uint8_t cls, uint8_t sub, SectorBuffer& reply, const uint8_t* params = nullptr, int n = 0)
    {
        uint8_t req[64] = {cls, sub};
        if (n)
            std::memcpy(req + 2, params, n);
        return ExchangeVendorCommand(handle.get(), int64_t(lba) * 512, CurrentSequence(), req, 2 + n, reply, 512);
    }

    sim::SimDrive& drive() { return enclosure.drive(driveNumber); }
    sim::SimController& controller() { return enclosure.controller(controllerIndex); }

    int controllerIndex = 0;
    int driveNumber = 0;
    int lba = 0;
    std::unique_ptr<platform::Drive> handle;
};

TEST_F(ExchangeTest, AnAnsweredExchangeIsOneWriteAndOneRead)
{
    SectorBuffer reply{};
    ASSERT_TRUE(exchange(1, 1, reply));
    EXPECT_EQ(drive().writes, 1u);
    EXPECT_EQ(drive().reads, 1u);
    EXPECT_TRUE(clock.pauses().empty());
    // The (1,1) reply keeps 500 bytes from sector byte 12: the number sits at
    // sector word 506, block bytes 494-495.
    EXPECT_EQ(Le16(&reply[494]), 12);
    // Byte 160 of the block is sector byte 172, because the reply is kept from sector byte 12. It
    // returns the second value SetUp gave to addController.
    EXPECT_EQ(Le32(&reply[160]), 777u);
}

TEST_F(ExchangeTest, ARejectedReplyIsRetriedThreeTimesWithPauses)
{
    controller().faults.status = 0x01;
    SectorBuffer reply{};
    EXPECT_FALSE(exchange(1, 1, reply));
    EXPECT_EQ(drive().writes, 3u);
    EXPECT_EQ(drive().reads, 3u);
    // A pause follows each failed attempt, the last one included, so three attempts leave three
    // pauses and not two.
    EXPECT_EQ(clock.pauses(), (std::vector<int64_t>{200, 200, 200}));
}

TEST_F(ExchangeTest, AControllerThatAnswersAfterTwoFailuresSucceedsOnTheThirdAttempt)
{
    // Attempts one and two use up the fault and are each followed by a pause. The third succeeds
    // and adds none, hence three writes but two pauses.
    controller().faults.failNext = 2;
    SectorBuffer reply{};
    EXPECT_TRUE(exchange(1, 1, reply));
    EXPECT_EQ(drive().writes, 3u);
    EXPECT_EQ(clock.pauses(), (std::vector<int64_t>{200, 200}));
}

TEST_F(ExchangeTest, TheConfigurationWriteReadsNoReply)
{
    // With a silent controller, an exchange that waited for a reply would fail. Success with no
    // read shows that the write alone decides the result here.
    controller().faults.noAnswer = true;
    SectorBuffer reply{};
    EXPECT_TRUE(exchange(3, 4, reply));
    EXPECT_EQ(drive().writes, 1u);
    EXPECT_EQ(drive().reads, 0u);
}

TEST_F(ExchangeTest, SequenceNumbersWrapFrom7FFFFFFFToOne)
{
    // Starting two below the wrap, four exchanges use 7FFFFFFE, 7FFFFFFF, 1 and 2, and leave 3 as
    // the next number. Zero is skipped.
    SetSequenceNumber(0x7FFFFFFEu);
    SectorBuffer reply{};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(exchange(1, 1, reply));
    const auto log = enclosure.commandLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].sequence, 0x7FFFFFFEu);
    EXPECT_EQ(log[1].sequence, 0x7FFFFFFFu);
    EXPECT_EQ(log[2].sequence, 1u);
    EXPECT_EQ(log[3].sequence, 2u);
    EXPECT_EQ(CurrentSequence(), 3u);
}

TEST_F(ExchangeTest, SetNumberRepliesWithoutANumberAreRejected)
{
    // The reply does arrive, but its number word is zero. For (1,2) that counts as a failed
    // attempt, so the command is sent three times before the exchange gives up.
    controller().faults.zeroNumberWord = true;
    const uint8_t number[2] = {11, 0};
    SectorBuffer reply{};
    EXPECT_FALSE(exchange(1, 2, reply, number, 2));
    EXPECT_EQ(drive().writes, 3u);
}

TEST_F(ExchangeTest, EchoDecidesAcceptanceNotSignatureOrCrc)
{
    SectorBuffer reply{};
    controller().faults.garbleCrc = true;
    EXPECT_TRUE(exchange(1, 1, reply));
    // The first fault is cleared so that the refusal below can only come from the wrong echo.
    controller().faults.garbleCrc = false;
    controller().faults.wrongEcho = true;
    EXPECT_FALSE(exchange(1, 1, reply));
}

TEST_F(ExchangeTest, ParametersArePlacedAsEachCommandExpects)
{
    SectorBuffer reply{};
    const uint8_t port = 3;
    // The results of these three calls are ignored on purpose: only the sectors that reached the
    // controller matter.
    exchange(2, 2, reply, &port, 1);
    uint8_t ata[4 + 8] = {9, 8, 7, 6, 1, 2, 3, 4, 5, 6, 7, 8};
    exchange(2, 3, reply, ata, sizeof ata);
    uint8_t spi[4] = {0x31, 0x00, 0xC7, 0x01};
    exchange(4, 1, reply, spi, sizeof spi);
    // Commands this controller does not know are rejected and retried: keep
    // the first attempt of each.
    std::vector<sim::SimCommandRecord> log;
    // Retries of one command are neighbours in the log, so comparing with the last kept record is
    // enough. Sending the same command twice in a row here would lose the second one.
    for (const auto& rec : enclosure.commandLog())
        if (log.empty() || log.back().cls != rec.cls || log.back().sub != rec.sub)
            log.push_back(rec);
    ASSERT_EQ(log.size(), 3u);
    // The single port byte appears twice, at sector bytes 12 and 16.
    EXPECT_EQ(log[0].sector[12], 3);
    EXPECT_EQ(log[0].sector[16], 3);
    EXPECT_EQ(log[0].sector[11], 0xFF);
    EXPECT_EQ(Le16(&log[0].sector[506]), 10);
    // For (2,3) the first four parameter bytes go to 12-15 and the rest follow from 16, so the
    // twelve bytes end at sector byte 23.
    EXPECT_EQ(std::memcmp(&log[1].sector[12], ata, 4), 0);
    EXPECT_EQ(std::memcmp(&log[1].sector[16], ata + 4, 8), 0);
    EXPECT_EQ(log[2].sector[12], 1);   // chip erase
    // The four parameters start at byte 16, so the third one, 0xC7, lands at 18. Byte 12 is not a
    // parameter but a value set to match the operation.
    EXPECT_EQ(log[2].sector[18], 0xC7);
}

TEST_F(ExchangeTest, TheWakeUpSequenceRestoresTheKeptSector)
{
    sim::Sector original{};
    for (int i = 0; i < 512; ++i)
        original[i] = static_cast<uint8_t>(i * 7);
    // A fresh drive whose command sector holds data of its own.
    const int n = addExportedDrive(controllerIndex);
    auto h = enclosure.open(sim::SimEnclosure::pathOf(n));
    // The LBA is chosen first so that the pattern can be planted in the very sector the wake-up
    // will borrow. The assertion on wake.lba() confirms that both made the same choice.
    const int target = ChooseCommandLba(h.get(), 0);
    enclosure.drive(n).sectors[target] = original;
    {
        WakeUpSequence wake(h.get());
        ASSERT_EQ(wake.lba(), target);
        SectorBuffer reply{};
        const uint8_t req[2] = {1, 1};
        // The command overwrites the borrowed sector once more, so the final comparison also
        // covers a restore after an exchange and not just after the wake-up.
        EXPECT_TRUE(ExchangeVendorCommand(h.get(), int64_t(target) * 512, CurrentSequence(), req, 2, reply, 512));
    }
    EXPECT_EQ(enclosure.drive(n).read(target), original);
}

// What a drive and the controller behind it see, with the pauses between:
// "wake" for a wake-up sector, "kept" for the sector's own content written
// back, "cmd" for anything else written, "read" and "pause".
class TimelineDrive : public platform::Drive {
public:
    // The inner drive and the timeline are held by reference and must outlive this object. The
    // kept sector is copied.
    TimelineDrive(platform::Drive& inner, const sim::Sector& kept, std::vector<std::string>& timeline)
        : m_inner(inner), m_kept(kept), m_timeline(timeline)
    {
    }
    bool readAt(int64_t offset, void* buffer, size_t count) override
    {
        m_timeline.push_back("read");
        return m_inner.readAt(offset, buffer, count);
    }
    bool writeAt(int64_t offset, const void* buffer, size_t count) override
    {
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        // The comparison covers 512 bytes whatever count says, so a write through this class must
        // supply at least a full sector.
        m_timeline.push_back(Le32(bytes) == kWakeUpSignature                     ? "wake"
                             : std::memcmp(bytes, m_kept.data(), 512) == 0 ? "kept"
                                                                           : "cmd");
        return m_inner.writeAt(offset, buffer, count);
    }
    bool ataIdentify(std::array<uint8_t, 512>& out) override { return m_inner.ataIdentify(out); }
    bool queryProperty(std::string& model, std::string& serial) override
    {
        return m_inner.queryProperty(model, serial);
    }

private:
    platform::Drive& m_inner;
    sim::Sector m_kept;
    std::vector<std::string>& m_timeline;
};

// The sector goes back as soon as nothing more is sent, before the pause
// that ends a failed exchange; when another command follows in the same
// sequence, the controller sees exactly what it saw before, and the sector
// still goes back at the end.
TEST_F(ExchangeTest, AWakeUpSequenceHoldsItsChangedSectorOnlyBetweenAttempts)
{
    sim::Sector original{};
    for (int i = 0; i < 512; ++i)
        original[i] = static_cast<uint8_t>(i * 5 + 1);
    std::vector<std::string> timeline;
    std::vector<bool> changedInPause;
    clock.setOnPause([&](int64_t) {
        timeline.push_back("pause");
        // This looks at the simulated drive directly and not through TimelineDrive, so the check
        // itself adds no "read" to the timeline.
        changedInPause.push_back(drive().read(lba) != original);
    });
    const std::vector<std::string> wakeUp = {"read", "read", "wake", "wake", "wake", "wake"};
    const std::vector<std::string> failedAttempt = {"cmd", "read", "pause"};
    const auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };

    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "a command follows" : "nothing follows");
        drive().sectors[lba] = original;
        timeline.clear();
        changedInPause.clear();
        // Three failures use up all the attempts of the first exchange, so a second exchange
        // succeeds at its first attempt.
        controller().faults.failNext = 3;   // the first exchange fails whole
        TimelineDrive h(*handle, original, timeline);
        {
            WakeUpSequence wake(&h);
            ASSERT_EQ(wake.lba(), lba);
            // 500 bytes is what a (1,1) reply keeps: the 512-byte sector less its first 12 bytes.
            uint8_t info[500];
            EXPECT_FALSE(CommandControllerInfo(&h, lba, CurrentSequence(), info));
            if (another) {
                EXPECT_TRUE(CommandControllerInfo(&h, lba, CurrentSequence(), info));
            }
        }
        EXPECT_EQ(drive().read(lba), original);
        if (another) {
            // The third pause comes before the second command while the sector is still changed,
            // and the sector goes back only after that command's reply.
            EXPECT_EQ(timeline, join({wakeUp, failedAttempt, failedAttempt, failedAttempt, {"cmd", "read", "kept"}}));
            EXPECT_EQ(changedInPause, (std::vector<bool>{true, true, true}));
        } else {
            // With nothing to follow, the third attempt's pause comes after the restore, so the
            // last entry of changedInPause is false.
            EXPECT_EQ(timeline, join({wakeUp, failedAttempt, failedAttempt, {"cmd", "read", "kept", "pause"}}));
            EXPECT_EQ(changedInPause, (std::vector<bool>{true, true, false}));
        }
    }
    // The callback refers to locals of this test, so it is removed before they go out of scope.
    clock.setOnPause({});
}

TEST_F(ExchangeTest, APowerCycleNeedsANewWakeUp)
{
    SectorBuffer reply{};
    ASSERT_TRUE(exchange(1, 1, reply));
    // The power cycle makes the controller forget the LBA it listened at. The same command fails
    // until a new sequence wakes it, which settles on the same LBA again.
    enclosure.powerCycle(controllerIndex);
    EXPECT_FALSE(exchange(1, 1, reply));
    {
        WakeUpSequence wake(handle.get());
        EXPECT_EQ(wake.lba(), lba);
        EXPECT_TRUE(exchange(1, 1, reply));
    }
}

TEST_F(ExchangeTest, ACandidateThatBeginsWithTheSignatureIsNeverBorrowed)
{
    struct Case {
        const char* name;
        std::vector<int> withSignature;   // candidate LBAs that begin with the command signature
        int lba;                          // the one borrowed, 0 for none
        std::string refusal;
    };
    const Case cases[] = {
        {"all five", {35, 36, 37, 38, 39}, 0,
         "LBAs 35 to 39, where the command sector would go, all begin with the command signature"},
        {"39 and 38", {38, 39}, 37, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = addExportedDrive(controllerIndex);
        sim::SimDrive& d = enclosure.drive(n);
        std::map<int, sim::Sector> before;
        for (int lba : c.withSignature) {
            sim::Sector s{};
            // Adding the LBA gives each sector a different pattern, so content restored to the
            // wrong sector would show up.
            for (int i = 0; i < 512; ++i)
                s[i] = static_cast<uint8_t>(i * 3 + lba);
            PutLe32(s.data(), kCommandSignature);
            d.sectors[lba] = before[lba] = s;
        }
        auto h = enclosure.open(sim::SimEnclosure::pathOf(n));
        ASSERT_TRUE(h);
        {
            WakeUpSequence wake(h.get());
            // Candidates are taken from 39 downwards: with 39 and 38 ruled out, 37 is borrowed.
            EXPECT_EQ(wake.lba(), c.lba);
            EXPECT_EQ(wake.found(), c.lba != 0);
            EXPECT_EQ(wake.refusal(), c.refusal);
        }
        if (c.lba == 0) {
            // A refusal has to come before the first write, not after a restore.
            EXPECT_EQ(d.writes, 0u);
        }
        for (const auto& [lba, sector] : before)
            EXPECT_EQ(d.read(lba), sector) << lba;
    }
}

TEST_F(ExchangeTest, AWakeUpOnAnUnreadableDriveFallsBackToAZeroSector)
{
    drive().failRead = true;
    WakeUpSequence wake(handle.get());
    // Failed reads do not stop the wake-up: it still settles on 39, the highest candidate, after
    // five pauses of 100 ms.
    EXPECT_EQ(wake.lba(), 39);
    EXPECT_EQ(clock.pauses(), (std::vector<int64_t>{100, 100, 100, 100, 100}));
}

}  // namespace
