// The simulated chip's flash chips behind its SPI pass-through.
//
// (1,4) with the parameters 00h, kFlashQuerySelector, D7h, FCh answers the
// number of copies in reply byte 12 and the copy the chip runs in byte 13;
// other parameters are refused.
//
// (4,1) carries one flash command block (sector bytes 16 onward). The chip
// checks the block the way the pass-through needs it: the transaction control
// and flags that belong to the SPI command, a chip select below the number of
// copies, the write-enable byte before every command that changes the flash
// and, for a chip erase, the erase mark in sector byte 12. Like a real serial
// flash:
//   - write status sets the status register; with any block-protection bit
//     (1Ch) set, erase and program are accepted but change nothing;
//   - chip erase sets every byte to FFh;
//   - page program only clears bits and wraps at the end of its 256-byte page;
//   - every change leaves the busy bit (status bit 0) set for busyReads status
//     reads (for good with the stayBusy fault); a command other than a status
//     read is refused while busy.
// The reply echoes the block's first 16 bytes; the status register or the
// data read follow at block byte 16.

#include <algorithm>
#include <cstring>

#include "controller/protocol_constants.h"
#include "controller/sectors.h"
#include "simulator/sim_controller.h"

namespace sim {

namespace {


constexpr uint8_t kBusyBit = 0x01;
constexpr uint8_t kProtectBits = 0x1C;
constexpr int kPageBytes = 256;
constexpr int kMaxReadBytes = 464;

struct SpiForm {
    uint8_t spi;
    uint8_t control;
    uint8_t flags;
    bool changes;
};

constexpr SpiForm kForms[] = {
    {0x01, 0x31, 0x04, true},   // write status register
    {0xC7, 0x31, 0x00, true},   // chip erase
    {0x02, 0x33, 0xE5, true},   // page program
    {0x05, 0x31, 0x08, false},  // read status register
    {0x03, 0x33, 0xE9, false},  // read data
};

// Takes one from a fault count; true when the fault strikes.
bool strikes(int& count)
{
    if (count == 0)
        return false;
    if (count > 0)
        --count;
    return true;
}

}  // namespace

SimFlashChip& SimController::flashChip(int copy)
{
    const size_t copies = static_cast<size_t>(std::max(flashCopies(), 1));
    while (flash.size() < copies)
        flash.emplace_back();
    SimFlashChip& chip = flash.at(static_cast<size_t>(copy));
    if (chip.data.size() != flashSize)
        chip.data.resize(flashSize, 0xFF);
    return chip;
}

uint8_t SimController::executeFlashCommand(const Sector& c, Sector& reply)
{
    if (c[9] == 1) {
        if (c[12] != 0x00 || c[13] != kvc::kFlashQuerySelector || c[14] != 0xD7 || c[15] != 0xFC)
            return kStatusBadParameter;
        reply[12] = static_cast<uint8_t>(flashCopies());
        reply[13] = activeCopy;
        return kStatusOk;
    }

    const uint8_t* b = &c[16];
    const uint8_t control = b[0];
    const uint8_t flags = b[1];
    const uint8_t spi = b[2];
    const uint8_t copy = b[3];
    const int length = kvc::Le16(&b[10]);
    const uint32_t address = kvc::Le32(&b[12]);
    const uint8_t* data = &b[16];

    const SpiForm* form = nullptr;
    for (const SpiForm& f : kForms)
        if (f.spi == spi)
            form = &f;
    if (!form || control != form->control || flags != form->flags || copy >= flashCopies())
        return kStatusBadParameter;
    if (form->changes ? (b[4] != 1 || b[6] != 0x06) : (b[4] != 0 || b[6] != 0))
        return kStatusBadParameter;
    if ((spi == 0xC7) != (c[12] == 1))
        return kStatusBadParameter;

    SimFlashChip& chip = flashChip(copy);
    std::memcpy(&reply[16], b, 16);
    uint8_t* out = &reply[32];
    const bool busy = chip.busyLeft != 0;

    if (spi == 0x05) {
        out[0] = static_cast<uint8_t>((chip.status & ~kBusyBit) | (busy ? kBusyBit : 0));
        if (chip.busyLeft > 0)
            --chip.busyLeft;
        return kStatusOk;
    }
    if (busy)
        return kStatusBusy;

    switch (spi) {
    case 0x03: {
        if (length > kMaxReadBytes || uint64_t(address) + uint64_t(length) > chip.data.size())
            return kStatusBadParameter;
        std::copy_n(chip.data.begin() + address, length, out);
        if (length > 0 && strikes(flashFaults.corruptReads))
            out[0] ^= 0x5A;
        return kStatusOk;
    }
    case 0x01:
        if (length != 1)
            return kStatusBadParameter;
        chip.status = static_cast<uint8_t>(data[0] & ~kBusyBit);
        break;
    case 0xC7:
        if (strikes(flashFaults.failErase))
            return kStatusFlashError;
        if (!(chip.status & kProtectBits))
            std::fill(chip.data.begin(), chip.data.end(), 0xFF);
        break;
    case 0x02: {
        const uint32_t page = address & ~uint32_t(kPageBytes - 1);
        if (length > kPageBytes || page >= chip.data.size())
            return kStatusBadParameter;
        if (strikes(flashFaults.failProgram))
            return kStatusFlashError;
        if (!(chip.status & kProtectBits)) {
            for (int i = 0; i < length; ++i) {
                const uint32_t at = page | ((address + static_cast<uint32_t>(i)) & (kPageBytes - 1));
                if (at < chip.data.size())
                    chip.data[at] &= data[i];
            }
        }
        break;
    }
    }
    chip.busyLeft = flashFaults.stayBusy ? -1 : std::max(busyReads, 0);
    return kStatusOk;
}

}  // namespace sim
