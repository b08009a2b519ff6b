/*
 * Rewrites a controller's serial flash with a firmware image, in one or two copies.
 * FlashControllerFirmware refuses bad arguments, then flash() opens the drive, finds a sector that
 * answers commands, checks the image against the controller and stamps the serial into it.
 * writeCopy() then erases, programs and verifies one copy, and flash() repeats it on failure. Each
 * flash operation fills a FlashCommandBlock, which exchange() sends and overwrites with the reply.
 * Progress goes to a module-wide value that GetFirmwareProgress reads.
 */
#include "controller/firmware.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "controller/controller_operation.h"
#include "controller/protocol_constants.h"
#include "controller/sectors.h"
#include "platform/clock.h"

namespace kvc {

namespace {

// Transaction control and flags of the flash pass-through.
constexpr uint8_t kControlShort = 0x31;
constexpr uint8_t kControlData = 0x33;
constexpr uint8_t kFlagsWriteStatus = 0x04;
constexpr uint8_t kFlagsChipErase = 0x00;
constexpr uint8_t kFlagsPageProgram = 0xE5;
constexpr uint8_t kFlagsReadStatus = 0x08;
constexpr uint8_t kFlagsRead = 0xE9;
// Serial-flash commands.
constexpr uint8_t kSpiWriteStatus = 0x01;
constexpr uint8_t kSpiPageProgram = 0x02;
constexpr uint8_t kSpiRead = 0x03;
constexpr uint8_t kSpiReadStatus = 0x05;
constexpr uint8_t kSpiWriteEnable = 0x06;
constexpr uint8_t kSpiChipErase = 0xC7;
constexpr uint8_t kStatusBusy = 0x01;

// Serial flash programs within one 256-byte page and wraps at its end, so writes start at address
// 0 and advance by exactly this much.
constexpr int kPageBytes = 256;
constexpr int kMaxReadBytes = 464;
constexpr int kAttempts = 5;
constexpr int kRetryPauseMs = 2000;
constexpr int kStatusStepMs = 200;
constexpr int kProgramStepMs = 100;
// Bounds a wait: 1001 pauses of 200 ms are about 200 s for status and erase, and 1001 of 100 ms
// about 100 s for a page.
constexpr int kMaxRereads = 1001;

// Image header checks.
constexpr uint8_t kImageHeaderByte3 = 0x32;
constexpr uint8_t kImageIcTypeBase = 0x0C;
constexpr int kSerialOffset = 248;
constexpr int kProductNameOffset = 96;
constexpr int kProductNameBytes = 32;

// Starts from an all-zero block, so fields a command does not set go out as 0. Commands that alter
// the flash also carry the write-enable opcode, because the chip drops its write-enable latch
// after each write or erase.
FlashCommandBlock newBlock(uint8_t control, uint8_t flags, uint8_t spi, uint8_t copy, bool changes)
{
    FlashCommandBlock b;
    std::memset(&b, 0, sizeof b);
    b.control = control;
    b.flags = flags;
    b.spiCommand = spi;
    b.chipSelect = copy;
    if (changes) {
        b.changes = 1;
        b.writeEnable = kSpiWriteEnable;
    }
    return b;
}

// Moves 480 bytes both ways, so FlashCommandBlock must not be smaller than that. The block takes
// the reply only on success; after a failure it still holds the request.
bool exchange(Handle h, int lba, FlashCommandBlock& b)
{
    uint8_t raw[480];
    std::memcpy(raw, &b, sizeof raw);
    if (!ExchangeFlashCommand(h, lba, CurrentSequence(), raw, 1))
        return false;
    std::memcpy(&b, raw, sizeof raw);
    return true;
}

void storeProgress(uint64_t done, uint64_t total)
{
    // The test avoids dividing by zero. With a 65536-byte image and two copies the total is
    // 262144, so programming the first copy ends at 65536 * 100 / 262144 = 25.
    if (total > 0)
        Module().firmwareProgress.store(static_cast<int>(std::min<uint64_t>(done * 100 / total, 100)));
}

// Waits while the flash reports busy. 0 when it is idle, else the code of
// the failure.
int waitWhileBusy(Handle h, int lba, uint8_t copy, int stepMs, int limitCode)
{
    uint8_t status = 0;
    FlashReadStatus(h, lba, copy, status);   // a failed first read counts as idle
    for (int rereads = 1; status & kStatusBusy; ++rereads) {
        platform::Pause(stepMs);
        if (!FlashReadStatus(h, lba, copy, status))
            return FW_STATUS_READ;
        // The caller picks the code for running out of time, so the same wait reports a busy chip,
        // a failed erase or a failed write.
        if (rereads == kMaxRereads)
            return limitCode;
    }
    return FW_OK;
}

// Borrows the drive handle and the image: both must outlive it, and the handle belongs to the
// session in flash().
struct Update {
    Handle h;
    int lba;
    const uint8_t* image;
    int length;
    uint64_t total;   // bytes programmed plus verified over all copies
};

// One attempt at one copy: status, erase, program, verify. done is what the
// copies finished before this one count.
int writeCopy(const Update& u, uint8_t copy, uint64_t done)
{
    FlashWriteStatus(u.h, u.lba, copy);   // a refused status write shows in the wait or the verify
    if (int r = waitWhileBusy(u.h, u.lba, copy, kStatusStepMs, FW_STATUS_BUSY))
        return r;
    // Programming can only turn 1 bits into 0, so the whole chip is set back to ones first. A
    // retry passes here again and never programs over a half-written copy.
    if (!FlashChipErase(u.h, u.lba, copy))
        return FW_ERASE;
    if (int r = waitWhileBusy(u.h, u.lba, copy, kStatusStepMs, FW_ERASE))
        return r;

    // The last chunk may be short: 600 bytes go out as 256, 256 and 88.
    for (int address = 0; address < u.length; address += kPageBytes) {
        const int chunk = std::min(u.length - address, kPageBytes);
        if (!FlashPageProgram(u.h, u.lba, copy, chunk, static_cast<uint32_t>(address), u.image + address))
            return FW_WRITE;
        platform::Pause(kProgramStepMs);
        if (int r = waitWhileBusy(u.h, u.lba, copy, kProgramStepMs, FW_WRITE))
            return r;
        done += static_cast<uint64_t>(chunk);
        storeProgress(done, u.total);
    }

    // Reading back starts once the whole copy is programmed, and counts the same bytes a second
    // time towards the progress. The first differing chunk ends the attempt.
    uint8_t readBack[kPageBytes];
    for (int address = 0; address < u.length; address += kPageBytes) {
        const int chunk = std::min(u.length - address, kPageBytes);
        if (!FlashRead(u.h, u.lba, copy, chunk, static_cast<uint32_t>(address), readBack))
            return FW_READ;
        if (std::memcmp(readBack, u.image + address, static_cast<size_t>(chunk)) != 0)
            return FW_VERIFY;
        done += static_cast<uint64_t>(chunk);
        storeProgress(done, u.total);
    }
    return FW_OK;
}

// Asks the controller which copy it runs; 7Fh when it does not say.
uint8_t activeCopy(Handle h, int lba)
{
    const uint8_t req[6] = {1, 4, 0x00, kFlashQuerySelector, 0xD7, 0xFC};
    SectorBuffer reply;
    if (!ExchangeVendorCommand(h, int64_t(lba) * 512, CurrentSequence(), req, sizeof req, reply, 512))
        return 0x7F;
    return reply[1];   // sector byte 13
}

// Checks the image against the controller's (1,1) block; 0 when it fits.
int checkImage(const uint8_t* image, const uint8_t info[500])
{
    // The first mismatch decides the code. For the type byte only the low two bits of info[4]
    // count: 6 & 3 is 2, so image[4] must be 0Ch + 2 = 0Eh.
    if (image[2] != info[0])
        return FW_CHIP_VERSION;
    if (image[4] != kImageIcTypeBase + (info[4] & 3))
        return FW_IC_TYPE;
    if (Le32(&image[92]) != CommandSignature())
        return FW_PRODUCT_ID;
    if (image[5] != 0x00 || image[6] != 0x00 || image[7] != 0x8F || image[11] != 0xE0)
        return FW_INTERFACE;
    if (Le16(&image[14]) != 0)
        return FW_BINARY_FORMAT;
    return FW_OK;
}

int flash(int controller, int copies, int imageLength, uint8_t* image)
{
    ControllerSession session(controller);
    if (session.status() == ControllerSession::NoCommandLba)
        return FW_COMMANDS;   // never reached: nothing to send commands to
    if (!session.isOpen())
        return FW_INTERFACE;
    Handle h = session.drive();

    uint8_t info[500];
    // If the sector the session chose does not answer, the wake-up looks for another. The session
    // has to move to that sector before the flash commands, which take their address from it
    // below.
    if (!CommandControllerInfo(h, session.lba(), CurrentSequence(), info)) {
        WakeUpSequence wake(h);
        if (!wake.found() || !CommandControllerInfo(h, wake.lba(), CurrentSequence(), info))
            return FW_COMMANDS;   // the wake-up restores the sector on the way out
        session.moveCommandLba(wake.lba());
        wake.restore();
    }
    const int lba = session.lba();

    if (int r = checkImage(image, info))
        return r;
    // Changes the caller's buffer at bytes 248 to 251, which is why an image needs at least 252
    // bytes. It must come before the first write, so that programming and verifying see the same
    // bytes.
    std::memcpy(image + kSerialOffset, &info[160], 4);   // the controller's serial

    const uint8_t active = activeCopy(h, lba);
    uint8_t order[2] = {0, 0};
    if (copies == 2) {
        // The copy the controller runs is written last; when it does not say
        // which, copy 0 is taken as the running one.
        order[0] = active == 1 ? 0 : 1;
        order[1] = active == 1 ? 1 : 0;
    }

    const Update u{h, lba, image, imageLength, uint64_t(imageLength) * uint64_t(copies) * 2};
    // A copy gets up to five attempts with 2 s between them. If it still fails the loop stops, so
    // with two copies the one taken as running is not erased unless the other has been verified.
    for (int i = 0; i < copies; ++i) {
        const uint64_t done = uint64_t(imageLength) * 2 * uint64_t(i);
        int result = FW_OK;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            if (attempt > 0)
                platform::Pause(kRetryPauseMs);
            result = writeCopy(u, order[i], done);
            if (result == FW_OK)
                break;
        }
        if (result != FW_OK)
            return result;
    }
    return FW_OK;
}

}  // namespace

bool FlashWriteStatus(Handle h, int lba, uint8_t copy)
{
    FlashCommandBlock b = newBlock(kControlShort, kFlagsWriteStatus, kSpiWriteStatus, copy, true);
    b.length = 1;
    b.data[0] = 0x00;   // no block protection
    return exchange(h, lba, b);
}

bool FlashChipErase(Handle h, int lba, uint8_t copy)
{
    FlashCommandBlock b = newBlock(kControlShort, kFlagsChipErase, kSpiChipErase, copy, true);
    return exchange(h, lba, b);
}

// Lengths outside 0 to 256 are clamped without an error. Without data the block still goes out,
// with zeros as its contents.
bool FlashPageProgram(Handle h, int lba, uint8_t copy, int length, uint32_t address, const uint8_t* data)
{
    length = std::clamp(length, 0, kPageBytes);
    FlashCommandBlock b = newBlock(kControlData, kFlagsPageProgram, kSpiPageProgram, copy, true);
    b.length = static_cast<uint16_t>(length);
    b.address = address;
    if (length > 0 && data)
        std::memcpy(reinterpret_cast<uint8_t*>(&b) + offsetof(FlashCommandBlock, data), data,
                    static_cast<size_t>(length));
    return exchange(h, lba, b);
}

// On failure the status reads 0, the same as idle, so the return value is what tells the two
// apart.
bool FlashReadStatus(Handle h, int lba, uint8_t copy, uint8_t& status)
{
    FlashCommandBlock b = newBlock(kControlShort, kFlagsReadStatus, kSpiReadStatus, copy, false);
    if (!exchange(h, lba, b)) {
        status = 0;
        return false;
    }
    status = b.data[0];
    return true;
}

bool FlashRead(Handle h, int lba, uint8_t copy, int length, uint32_t address, uint8_t* buffer)
{
    // A request for more than 464 bytes is cut to 464 and still returns true; the buffer stays
    // untouched when the exchange fails.
    length = std::clamp(length, 0, kMaxReadBytes);
    FlashCommandBlock b = newBlock(kControlData, kFlagsRead, kSpiRead, copy, false);
    b.length = static_cast<uint16_t>(length);
    b.address = address;
    if (!exchange(h, lba, b))
        return false;
    if (length > 0 && buffer)
        std::memcpy(buffer, reinterpret_cast<const uint8_t*>(&b) + offsetof(FlashCommandBlock, data),
                    static_cast<size_t>(length));
    return true;
}

int FlashControllerFirmware(int controller, int flashCopies, int imageLength, uint8_t* image)
{
    // Reset ahead of the checks, so a refused call does not leave the previous update's percentage
    // standing.
    Module().firmwareProgress.store(0);
    // Refused before any command: an image too short for the bytes read and
    // stamped below, or larger than a flash chip.
    if (!image || imageLength < kMinFirmwareImageBytes || imageLength > kFlashChipBytes)
        return FW_BINARY_FORMAT;
    if (Le16(image) != kImageVendorWord || image[3] != kImageHeaderByte3)
        return FW_HEADER_ID;
    // A controller reporting no flash copies cannot be updated.
    if (flashCopies < 1 || flashCopies > 2 || controller < 0 || controller >= kMaxControllers)
        return FW_INTERFACE;
    return flash(controller, flashCopies, imageLength, image);
}

// The value can fall during an update: a retry counts again from the start of its copy, which is
// 50 for the second of two.
int GetFirmwareProgress()
{
    return Module().firmwareProgress.load();
}

// Compares the 32 product-name bytes raw, padding included, so a difference after a terminator
// counts too. The image must reach byte 96 + 32 = 128.
int IsSameFirmwareVersion(const CONTROLLER_SYSTEM_INFO& info, const uint8_t* image, int imageLength)
{
    if (!image || imageLength < kProductNameOffset + kProductNameBytes)
        return 0;
    uint8_t name[kProductNameBytes];
    std::memcpy(name, reinterpret_cast<const uint8_t*>(&info) + offsetof(CONTROLLER_SYSTEM_INFO, szProductName),
                sizeof name);
    return std::memcmp(name, image + kProductNameOffset, sizeof name) == 0 ? 1 : 0;
}

}  // namespace kvc
