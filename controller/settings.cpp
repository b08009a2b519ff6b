/*
 * Builds short vendor commands, sends each to a controller inside one RunControllerOperation call,
 * and returns success as a bool. Option changes share an 80-byte OptionsBlock in which the
 * sub-operation number selects the field that counts. The locate indication works as a pair of
 * calls: switching on first saves the controller's current values in the shared device state, and
 * switching off writes them back. The NV block is read and written with a CRC over its own
 * contents. ListControllerDrives instead probes the system's drives one by one and matches them
 * against the device table.
 */
#include "controller/settings.h"

#include <cstring>

#include "controller/controller_operation.h"
#include "controller/discovery.h"
#include "controller/protocol_constants.h"
#include "platform/clock.h"
#include "platform/drive_layer.h"

namespace kvc {

namespace {

bool sendOptions(int controller, const OptionsBlock& block)
{
    return RunControllerOperation(controller, 0, [&](ControllerSession& session) {
        uint8_t raw[80];
        std::memcpy(raw, &block, 80);
        return CommandOptions(session.drive(), session.lba(), CurrentSequence(), raw);
    });
}

// The reply overwrites the block, so a caller that builds a second request from the same block
// must clear it first. A failed exchange leaves the block as it was.
bool exchangeLocate(const ControllerSession& session, LocateBlock& block)
{
    uint8_t req[2 + 64] = {2, 6};
    std::memcpy(req + 2, &block, 64);
    SectorBuffer reply;
    if (!ExchangeVendorCommand(session.drive(), session.commandOffset(), CurrentSequence(), req, sizeof req, reply,
                               512))
        return false;
    std::memcpy(&block, reply.data(), 64);
    return true;
}

// CRC of the NV block: words 15 down to 1 (bytes 60-63 first), each fed from
// its most significant byte.
uint32_t nvCrc(const uint8_t block[64])
{
    // Bytes 0-3 hold the CRC itself and stay out of the sum. With w = 0 the copy starts at byte
    // 60, with w = 14 at byte 4, so 15 words fill the 60 bytes.
    uint8_t reordered[60];
    for (int w = 0; w < 15; ++w)
        std::memcpy(&reordered[4 * w], &block[4 + 4 * (14 - w)], 4);
    return SectorCrc32WithStart(reordered, 15, kNvCrcStartValue);
}

}  // namespace

// The inverse of priorityLevel() in state_reading.cpp: level 1 gives 4000h, and each further level
// halves the word, down to 0400h for level 5.
uint16_t PriorityWord(uint8_t level)
{
    static const uint16_t words[6] = {0, 0x4000, 0x2000, 0x1000, 0x0800, 0x0400};
    return level >= 1 && level <= 5 ? words[level] : 0;
}

bool SetRebuildPriority(int controller, uint8_t slot, uint8_t level)
{
    if (controller < 0 || controller >= kMaxControllers)
        return false;
    OptionsBlock block;
    // Fields of the other sub-operations go out as zero. A level outside 1 to 5 isn't refused
    // here; it is sent as priority word 0.
    std::memset(&block, 0, sizeof block);
    block.raidSlot = slot;
    block.subOperation = 4;
    block.priorityWord = PriorityWord(level);
    return sendOptions(controller, block);
}

bool SetStandbyTimer(int controller, uint8_t slot, uint16_t timer)
{
    if (controller < 0 || controller >= kMaxControllers)
        return false;
    OptionsBlock block;
    std::memset(&block, 0, sizeof block);
    block.raidSlot = slot;
    block.subOperation = 8;
    block.standbyTimer = timer;
    return sendOptions(controller, block);
}

bool SetRaidOptionValue(int controller, uint8_t slot, const uint8_t record[72])
{
    OptionsBlock block;
    std::memset(&block, 0, sizeof block);
    block.raidSlot = slot;
    block.subOperation = 2;
    // The 72-byte record has two parts: these first 8 bytes, and the 64 bytes from offset 8 that
    // SetRaidOptionBlock() sends.
    std::memcpy(block.value8, record, 8);
    return sendOptions(controller, block);
}

bool SetRaidOptionBlock(int controller, uint8_t slot, const uint8_t record[72])
{
    OptionsBlock block;
    std::memset(&block, 0, sizeof block);
    block.raidSlot = slot;
    block.subOperation = 1;
    std::memcpy(block.block64, record + 8, 64);
    return sendOptions(controller, block);
}

bool MuteBuzzer(int controller)
{
    return RunControllerOperation(controller, 0, [](ControllerSession& session) {
        const uint8_t req[2] = {1, 6};
        SectorBuffer reply;
        return ExchangeVendorCommand(session.drive(), session.commandOffset(), CurrentSequence(), req, 2, reply, 512);
    });
}

bool SetDiskLocateLed(uint8_t on, uint8_t controller, const uint8_t* ports, int count)
{
    if (controller >= kMaxControllers)
        return false;
    if (on == 1) {
        // Indicators 0 to 5 exist; a list naming any other is refused whole.
        if (count < 0 || count > 6 || (count > 0 && !ports))
            return false;
        // Checked before the controller is opened, because the port numbers later index the 6-byte
        // mode and value arrays. A port listed twice does no harm, as the same bytes are written
        // again.
        for (int i = 0; i < count; ++i)
            if (ports[i] > 5)
                return false;
    }
    return RunControllerOperation(controller, 0, [&](ControllerSession& session) {
        uint8_t* saved = Device().savedLocate[controller];
        LocateBlock block;
        std::memset(&block, 0, sizeof block);
        if (on == 1) {
            std::memset(saved, 0, 6);
            // With every mode byte 0 this exchange changes nothing and only fetches the current
            // values.
            if (!exchangeLocate(session, block))
                return false;
            std::memcpy(saved, block.value, 6);
            // The reply now fills the block. Without this clearing, its mode bytes would go back
            // as part of the next request.
            std::memset(&block, 0, sizeof block);
            // For ports {0, 3}, mode[0] and mode[3] become 4 and the matching values 0Ah; the
            // other four keep mode 0 and so stay unchanged.
            for (int i = 0; i < count; ++i) {
                block.mode[ports[i]] = 4;
                block.value[ports[i]] = 0x0A;
            }
        } else {
            // Switching off ignores ports and count: all six indicators get the value saved for
            // this controller.
            std::memset(block.mode, 4, 6);
            std::memcpy(block.value, saved, 6);
        }
        return exchangeLocate(session, block);
    });
}

bool ReadNvSettings(int controller, NV_SETTINGS& out)
{
    return RunControllerOperation(controller, 10, [&](ControllerSession& session) {
        platform::Pause(200);
        uint8_t block[64] = {};
        if (!CommandNvBlock(session.drive(), session.lba(), CurrentSequence(), 0, 0, block))
            return false;
        std::memset(&out, 0, sizeof out);
        // crcGood is 0 both when the CRC differs and when bit 20h says that the block carries
        // none. Neither case fails the call, so callers must look at the field.
        out.crcGood = (block[4] & 0x20) ? (nvCrc(block) == Le32(&block[0])) : 0;
        out.signatureFound = Le32(&block[28]) == CommandSignature();
        out.kind = (block[4] & 0x10) ? 2 : 1;
        std::memcpy(out.data, &block[32], 32);
        return true;
    });
}

bool WriteNvSettings(int controller, const NV_SETTINGS& in)
{
    // The same data is written to two parts, 00h and 40h, with a pause between them. If the second
    // write fails, the call returns false although the first part has already been written.
    return RunControllerOperation(controller, 0, [&](ControllerSession& session) {
        const uint8_t parts[2] = {0x00, 0x40};
        const uint8_t flags[2] = {0x22, 0x62};
        for (int i = 0; i < 2; ++i) {
            if (i == 1)
                platform::Pause(200);
            uint8_t block[64] = {};
            block[4] = static_cast<uint8_t>(flags[i] | (in.kind == 1 ? 0x10 : 0));
            PutLe32(&block[28], CommandSignature());
            std::memcpy(&block[32], in.data, 32);
            // The flag byte announces a CRC, so one is written for the reader.
            PutLe32(&block[0], nvCrc(block));
            if (!CommandNvBlock(session.drive(), session.lba(), CurrentSequence(), 1, parts[i], block))
                return false;
        }
        return true;
    });
}

// Fills up to ten entries of 513 bytes, a port byte followed by the drive's sector 0, so the third
// entry starts at byte 1026 and ten take exactly 5130. Returns the number of entries filled.
int ListControllerDrives(int controller, uint8_t result[5130])
{
    if (controller < 0 || controller >= kMaxControllers)
        return 0;
    // Held until the function returns, because d and info refer to the shared device state
    // throughout the loop.
    DeviceLock lock(DeviceMutex());
    std::memset(result, 0, 5130);
    const DeviceState& d = Device();
    const CONTROLLER_PORT_INFO& info = d.table[controller];
    const int lba = d.list[0].lba;
    platform::DriveLayer* layer = platform::driveLayer();
    if (!layer || lba == 0)
        return 0;
    int count = 0;
    for (int n = 0; n < platform::kMaxDrives && count < 10; ++n) {
        auto h = OpenDrivePath(layer->drivePath(n).c_str());
        if (!h)
            continue;
        uint8_t reply[500];
        // A drive belongs to this controller only if it answers the info command with the same
        // number that ReadControllerInfo() stored from bytes 494-495.
        if (!CommandControllerInfo(h.get(), lba, CurrentSequence(), reply)
            || Le16(&reply[494]) != info.nControllerNumber)
            continue;
        uint8_t sector0[512];
        char model[41], serial[21];
        if (!ReadSectorAt(h.get(), 0, sector0, 512) || !IdentifyPhysicalDrive(h.get(), model, serial))
            continue;
        // A RAID volume identifies by its id, a single disk by model and serial.
        int port = -1;
        // The RAID is listed under the port of its first member. The port test also ends the
        // search at the first match, and the disk loop below runs only if no RAID matched.
        for (int s = 0; s < kRaidSlotCount && port < 0; ++s)
            if (info.raid[s].nPresence == RAID_PRESENT && info.raid[s].szId[0]
                && std::strncmp(info.raid[s].szId, serial, 21) == 0 && info.raid[s].nMemberCount > 0
                && info.raid[s].member[0].nPort < kPortCount)
                port = info.raid[s].member[0].nPort;
        for (int p = 0; p < kPortCount && port < 0; ++p)
            if (info.disk[p].nState == DISK_SINGLE && std::strncmp(info.disk[p].szModel, model, 41) == 0
                && std::strncmp(info.disk[p].szSerial, serial, 21) == 0)
                port = p;
        if (port < 0)
            continue;
        uint8_t* entry = result + 513 * count;
        entry[0] = static_cast<uint8_t>(port);
        std::memcpy(entry + 1, sector0, 512);
        ++count;
    }
    return count;
}

bool NoOperationA() { return true; }
bool NoOperationB() { return true; }

}  // namespace kvc
