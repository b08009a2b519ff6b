// Firmware updates against the simulated controller's flash chips: the image
// checks, the order of the copies, the pages written and read back, the
// progress, and every way a chip can fail.

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/discovery.h"
#include "controller/firmware.h"
#include "controller/module_state.h"
#include "controller/protocol_constants.h"
#include "simulator/scenario.h"
#include "tests/support/sim_fixture.h"

using namespace kvc;

namespace {

// Flashes patterned images into simulated chips and checks the return code, the logged flash
// commands, the chip contents, the pauses and the reported progress. A test calls load to build
// and scan one controller, makes an image that fits it, sets any faults and then runs
// FlashControllerFirmware. The update writes the controller's serial into the caller's buffer, so
// an image compared afterwards is already the stamped one. This serial is the decimal 305419896 of
// the scenario text and the two must stay equal.
constexpr uint32_t kSerial = 0x12345678u;

struct FlashOp {
    uint8_t spi, copy;
    int length;
    uint32_t address;
};

// Holds one scanned controller and the helpers that read results back from the simulator. load
// must run first in each test, because image copies the chip's information byte, feature word and
// product name.
class FirmwareTest : public SimFixture {
protected:
    void load(int copies)
    {
        const std::string json = R"({"controllers":[{"serial":305419896,"infoByte":97,"featureWord":12587057,)"
                                 R"("productName":"KVC61X RAID","flashCopies":)"
                                 + std::to_string(copies)
                                 + R"(,"flash":{"size":4096,"busyReads":2}}],"drives":[{"controller":0}]})";
        QString error;
        ASSERT_TRUE(sim::LoadScenarioJson(QByteArray::fromStdString(json), enclosure, &error))
            << error.toStdString();
        CONTROLLER_PORT_INFO out[4];
        // The scan fills the device list that the update relies on for the command sector's LBA.
        // Its commands and pauses are dropped afterwards, so the tests see only those of the
        // update.
        ASSERT_EQ(ScanControllers(out), 1);
        enclosure.clearCommandLog();
        clock.clearPauses();
    }

    sim::SimController& chip() { return enclosure.controller(0); }

    // An image the controller accepts, its bytes otherwise a pattern.
    std::vector<uint8_t> image(int length = 600)
    {
        std::vector<uint8_t> img(static_cast<size_t>(length));
        for (size_t i = 0; i < img.size(); ++i)
            img[i] = static_cast<uint8_t>(i * 7 + 3);
        PutLe16(&img[0], kImageVendorWord);
        img[2] = chip().infoByte;
        img[3] = 0x32;
        // The low two bits of the feature word select the type: 12587057 is 0xC01031, which gives
        // 1, so the byte is 0x0D. The "RAID IC type" case puts 0x0C here to be refused.
        img[4] = static_cast<uint8_t>(0x0C + (chip().featureWord & 3));
        img[5] = 0x00;
        img[6] = 0x00;
        img[7] = 0x8F;
        img[11] = 0xE0;
        img[14] = img[15] = 0;
        PutLe32(&img[92], kCommandSignature);
        // The name field is 32 bytes long, 96 to 127. It is zeroed first so that no pattern bytes
        // remain behind the 11-character name.
        std::fill(img.begin() + 96, img.begin() + 128, 0);
        std::copy(chip().productName.begin(), chip().productName.end(), img.begin() + 96);
        return img;
    }

    static std::vector<uint8_t> stamped(std::vector<uint8_t> img)
    {
        // The serial takes bytes 248 to 251, so an image needs at least 252 bytes to hold it. The
        // refused 251-byte image is one short.
        PutLe32(&img[248], kSerial);
        return img;
    }

    // Returns the (4,1) commands with the given flash opcode, in the order they were sent. Their
    // parameters start at sector byte 16: opcode at 18, copy at 19, length at 26 and address at
    // 28. Each logged record counts, so repeated attempts appear as well.
    std::vector<FlashOp> flashOps(uint8_t spi)
    {
        std::vector<FlashOp> out;
        for (const auto& r : enclosure.commandLog()) {
            const uint8_t* b = &r.sector[16];
            if (r.cls == 4 && r.sub == 1 && b[2] == spi)
                out.push_back({b[2], b[3], Le16(&b[10]), Le32(&b[12])});
        }
        return out;
    }

    // The bytes behind the image must read 0xFF, which shows that the chip was erased and nothing
    // was written past the end. The copy must already exist in the simulator, since at() throws
    // for a missing one.
    bool chipHolds(int copy, const std::vector<uint8_t>& img)
    {
        const auto& data = chip().flash.at(static_cast<size_t>(copy)).data;
        return std::equal(img.begin(), img.end(), data.begin())
               && std::all_of(data.begin() + static_cast<long>(img.size()), data.end(), [](uint8_t b) { return b == 0xFF; });
    }

    int pausesOf(int64_t ms)
    {
        const auto p = clock.pauses();
        return static_cast<int>(std::count(p.begin(), p.end(), ms));
    }
};

TEST_F(FirmwareTest, OneCopyIsProgrammedAndVerifiedInPagesAndCarriesTheSerial)
{
    load(1);
    auto img = image(600);
    // The expected image is built before the call, so the comparison below shows that the serial
    // is the only change made to the buffer.
    const auto want = stamped(img);
    ASSERT_EQ(FlashControllerFirmware(0, 1, 600, img.data()), FW_OK);
    EXPECT_EQ(img, want);   // the caller's buffer is stamped too
    EXPECT_TRUE(chipHolds(0, want));
    EXPECT_EQ(GetFirmwareProgress(), 100);

    for (uint8_t spi : {uint8_t(0x02), uint8_t(0x03)}) {
        const auto ops = flashOps(spi);
        ASSERT_EQ(ops.size(), 3u) << int(spi);
        // 600 bytes split into pages of 256, 256 and 88, at addresses 0, 256 and 512. Programming
        // and reading back use the same split.
        const int lengths[3] = {256, 256, 88};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ops[i].copy, 0);
            EXPECT_EQ(ops[i].length, lengths[i]);
            EXPECT_EQ(ops[i].address, uint32_t(256 * i));
        }
    }
    EXPECT_EQ(flashOps(0x01).size(), 1u);
    EXPECT_EQ(flashOps(0xC7).size(), 1u);
}

TEST_F(FirmwareTest, TwoCopiesWriteTheInactiveOneFirstAndReportHalfWayAfterIt)
{
    load(2);
    struct Case {
        uint8_t active;
        bool querySilent;
        uint8_t first, second;
    };
    // The copy that is not active goes first, so the active one stays intact until the other is
    // complete. When the query for the active copy gets no answer, the order is the same as for
    // active copy 0.
    const Case cases[] = {{0, false, 1, 0}, {1, false, 0, 1}, {0, true, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.active) * 10 + c.querySilent);
        chip().activeCopy = c.active;
        chip().faults.silentCommands.clear();
        if (c.querySilent)
            chip().faults.silentCommands.push_back(0x0104);
        // Without this the erases of the earlier cases would be counted too, and the size check
        // below expects exactly two.
        enclosure.clearCommandLog();
        std::vector<int> seen;
        // Progress is sampled at each pause, since the update runs to its end within one call.
        clock.setOnPause([&](int64_t) { seen.push_back(GetFirmwareProgress()); });

        auto img = image(600);
        ASSERT_EQ(FlashControllerFirmware(0, 2, 600, img.data()), FW_OK);
        // The callback refers to seen, so it is removed before an assertion can leave the test.
        clock.setOnPause(nullptr);

        const auto erases = flashOps(0xC7);
        ASSERT_EQ(erases.size(), 2u);
        EXPECT_EQ(erases[0].copy, c.first);
        EXPECT_EQ(erases[1].copy, c.second);
        EXPECT_TRUE(chipHolds(0, img));
        EXPECT_TRUE(chipHolds(1, img));
        // The second copy's first wait sees the first copy programmed and verified.
        ASSERT_FALSE(seen.empty());
        EXPECT_NE(std::find(seen.begin(), seen.end(), 50), seen.end());
        // Progress may stand still between pauses but must not fall, not even when the second copy
        // starts.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_EQ(GetFirmwareProgress(), 100);
    }
}

TEST_F(FirmwareTest, ImagesThatDoNotFitAreRefusedWithTheirCodes)
{
    load(1);
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
        int code;
        bool opensDevice;
    };
    // The cases with false are refused from the image alone, before the drive is opened. Those
    // with true are refused only after it has been opened.
    const Case cases[] = {
        {"vendor word", [](auto& i) { i[1] ^= 1; }, FW_HEADER_ID, false},
        {"byte 3", [](auto& i) { i[3] = 0x33; }, FW_HEADER_ID, false},
        {"too short", [](auto& i) { i.resize(251); }, FW_BINARY_FORMAT, false},
        {"larger than the flash", [](auto& i) { i.resize(kFlashChipBytes + 1); }, FW_BINARY_FORMAT, false},
        {"chip version", [](auto& i) { i[2] ^= 1; }, FW_CHIP_VERSION, true},
        {"RAID IC type", [](auto& i) { i[4] = 0x0C; }, FW_IC_TYPE, true},
        {"product id", [](auto& i) { i[95] ^= 0x80; }, FW_PRODUCT_ID, true},
        {"byte 5", [](auto& i) { i[5] = 1; }, FW_INTERFACE, true},
        {"byte 6", [](auto& i) { i[6] = 1; }, FW_INTERFACE, true},
        {"byte 7", [](auto& i) { i[7] = 0x8E; }, FW_INTERFACE, true},
        {"byte 11", [](auto& i) { i[11] = 0; }, FW_INTERFACE, true},
        {"byte 14", [](auto& i) { i[14] = 1; }, FW_BINARY_FORMAT, true},
        {"byte 15", [](auto& i) { i[15] = 1; }, FW_BINARY_FORMAT, true},
    };
    for (const Case& c : cases) {
        enclosure.clearCommandLog();
        const uint64_t opens = enclosure.drive(0).opens;
        auto img = image();
        c.change(img);
        // Copied after the change, so the comparison shows that a refused image comes back exactly
        // as it was passed in.
        const auto before = img;
        EXPECT_EQ(FlashControllerFirmware(0, 1, static_cast<int>(img.size()), img.data()), c.code) << c.name;
        EXPECT_EQ(enclosure.drive(0).opens > opens, c.opensDevice) << c.name;
        EXPECT_TRUE(flashOps(0x01).empty() && flashOps(0xC7).empty()) << c.name;
        EXPECT_EQ(img, before) << c.name;   // not stamped either
    }
    EXPECT_TRUE(chip().flash.empty());   // never touched

    // The cases above may have left commands in the log. Clearing it lets the last check show that
    // zero copies and a null image are both refused before any command is sent.
    enclosure.clearCommandLog();
    auto img = image();
    EXPECT_EQ(FlashControllerFirmware(0, 0, 600, img.data()), FW_INTERFACE);   // no copies to write
    EXPECT_EQ(FlashControllerFirmware(0, 1, 600, nullptr), FW_BINARY_FORMAT);
    EXPECT_TRUE(enclosure.commandLog().empty());
}

TEST_F(FirmwareTest, AFlashThatFailsEndsWithItsCodeAfterFiveAttempts)
{
    load(1);
    struct Case {
        const char* name;
        std::function<void(sim::SimFlashFaults&)> fault;
        int code;
    };
    // A count of -1 keeps the fault going through all five attempts, while a positive count, as in
    // the next test, runs out.
    const Case cases[] = {
        {"erase", [](auto& f) { f.failErase = -1; }, FW_ERASE},
        {"program", [](auto& f) { f.failProgram = -1; }, FW_WRITE},
        {"verify", [](auto& f) { f.corruptReads = -1; }, FW_VERIFY},
        {"busy", [](auto& f) { f.stayBusy = true; }, FW_STATUS_BUSY},
    };
    for (const Case& c : cases) {
        chip().flashFaults = sim::SimFlashFaults{};
        c.fault(chip().flashFaults);
        // A chip left busy by an earlier case would make the next one fail with the wrong code.
        for (auto& f : chip().flash)
            f.busyLeft = 0;
        clock.clearPauses();
        auto img = image();
        EXPECT_EQ(FlashControllerFirmware(0, 1, 600, img.data()), c.code) << c.name;
        // Five attempts have four gaps between them. Unlike a failed exchange, the last attempt is
        // not followed by a pause.
        EXPECT_EQ(pausesOf(2000), 4) << c.name;
    }

    // The busy wait: 1001 re-reads 200 ms apart, then the next attempt 2000 ms later.
    chip().flashFaults = sim::SimFlashFaults{};
    chip().flashFaults.stayBusy = true;
    for (auto& f : chip().flash)
        f.busyLeft = 0;
    clock.clearPauses();
    enclosure.clearCommandLog();
    auto img = image();
    ASSERT_EQ(FlashControllerFirmware(0, 1, 600, img.data()), FW_STATUS_BUSY);
    const auto pauses = clock.pauses();
    const auto firstRetry = std::find(pauses.begin(), pauses.end(), 2000);
    ASSERT_NE(firstRetry, pauses.end());
    // The first 2000 ms pause has index 1001, so exactly 1001 waits came before it. With the first
    // status read that makes at least 1002 reads of opcode 0x05.
    EXPECT_EQ(firstRetry - pauses.begin(), 1001);
    EXPECT_TRUE(std::all_of(pauses.begin(), firstRetry, [](int64_t ms) { return ms == 200; }));
    EXPECT_GE(flashOps(0x05).size(), 1002u);
    EXPECT_TRUE(flashOps(0xC7).empty());   // never got as far as the erase
}

TEST_F(FirmwareTest, AVerifyMismatchIsMendedByTheNextAttempt)
{
    load(1);
    // Only one read-back is corrupted. The retry repeats the whole attempt, erase included, hence
    // two erases but a single 2000 ms pause.
    chip().flashFaults.corruptReads = 1;
    auto img = image();
    EXPECT_EQ(FlashControllerFirmware(0, 1, 600, img.data()), FW_OK);
    EXPECT_EQ(pausesOf(2000), 1);
    EXPECT_EQ(flashOps(0xC7).size(), 2u);
    EXPECT_TRUE(chipHolds(0, img));
    EXPECT_EQ(GetFirmwareProgress(), 100);
}

TEST_F(FirmwareTest, TheControllerIsWokenAgainWhenItForgotItsCommandSector)
{
    load(1);
    // The stored LBA stays in the device list while the controller no longer listens there, so the
    // update has to notice the silence and wake it.
    enclosure.powerCycle(0);
    auto img = image();
    EXPECT_EQ(FlashControllerFirmware(0, 1, 600, img.data()), FW_OK);
    // (1,1) at the stored sector went unheard three times before the wake-up.
    const auto pauses = clock.pauses();
    ASSERT_GE(pauses.size(), 3u);
    EXPECT_EQ(std::vector<int64_t>(pauses.begin(), pauses.begin() + 3), std::vector<int64_t>(3, 200));
    // Woken again at the sector its partition table gives (a blank drive: 39).
    EXPECT_EQ(enclosure.drive(0).armedLba, 39);
    EXPECT_TRUE(chipHolds(0, img));

    struct Case {
        const char* name;
        std::function<void()> setUp;
        int code;
    };
    // Saved because the second case sets the stored LBA to 0 and the third needs the valid one
    // back.
    const int lba = Device().list[0].lba;
    // The order matters: each case undoes the fault of the one before it and then sets its own.
    const Case cases[] = {
        {"no answer at all", [&] { chip().faults.noAnswer = true; }, FW_COMMANDS},
        {"no command sector",
         [&] {
             chip().faults.noAnswer = false;
             Device().list[0].lba = 0;
         },
         FW_COMMANDS},
        {"the drive does not open",
         [&] {
             Device().list[0].lba = lba;
             enclosure.drive(0).failOpen = true;
         },
         FW_INTERFACE},
    };
    for (const Case& c : cases) {
        c.setUp();
        auto again = image();
        EXPECT_EQ(FlashControllerFirmware(0, 1, 600, again.data()), c.code) << c.name;
    }
}

TEST(IsSameFirmwareVersion, ComparesAllThirtyTwoBytes)
{
    CONTROLLER_SYSTEM_INFO info;
    // The bytes behind the name must be zero here, because the comparison covers them as well.
    std::memset(&info, 0, sizeof info);
    std::memcpy(info.szProductName, "KVC61X", 6);
    std::vector<uint8_t> img(256, 0);
    std::memcpy(&img[96], "KVC61X", 6);
    EXPECT_EQ(IsSameFirmwareVersion(info, img.data(), 256), 1);
    std::fill(img.begin() + 102, img.begin() + 128, ' ');
    EXPECT_EQ(IsSameFirmwareVersion(info, img.data(), 256), 0);   // blank padding differs from zeros
    std::fill(img.begin() + 102, img.begin() + 128, 0);
    // The name field ends at 96 + 32 = 128, so 127 bytes is one too few.
    EXPECT_EQ(IsSameFirmwareVersion(info, img.data(), 127), 0);   // too short to hold the name
    EXPECT_EQ(IsSameFirmwareVersion(info, nullptr, 256), 0);
}

}  // namespace
