#pragma once
// One simulated controller chip: its disks, RAIDs, enclosure sensors, event
// bits and firmware data. It executes decoded command sectors and builds the
// replies; the enclosure (SimEnclosure) recognises wake-ups and command
// sectors on the drives this controller exports.
//
// Event bits (the ten bytes at reply bytes 496-505 of (1,1)), as this chip
// uses them:
//   E0 bits 0-4  a disk came, went or changed on port n; bit 5 the RAID
//                configuration changed
//   E2 bits 0-4  the disk on port n reports errors
//   E4 bits 0-4  RAID slot n changed status or settings
//   E5 bits 0-4  RAID slot n made rebuild progress
//   E9 bit 40h   the enclosure's backup button was pressed

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controller/protocol_constants.h"
#include "simulator/sim_drive.h"

namespace sim {

// Reply statuses of the chip (reply byte 11); 00h is the only one the host
// accepts.
constexpr uint8_t kStatusOk = 0x00;
constexpr uint8_t kStatusUnsupported = 0x01;
constexpr uint8_t kStatusBadParameter = 0x02;
constexpr uint8_t kStatusNoDisk = 0x04;
constexpr uint8_t kStatusBusy = 0x08;
constexpr uint8_t kStatusFlashError = 0x10;

// Faults a test can inject into the controller's answers.
struct SimFaults {
    bool noAnswer = false;       // commands are ignored (the sector stays as written)
    int failNext = 0;            // the next N commands are ignored, then it answers again
    uint8_t status = 0;          // a non-zero status in every reply
    bool wrongEcho = false;      // replies carry a different sequence number
    bool garbleCrc = false;      // replies carry a wrong signature and CRC
    bool zeroNumberWord = false; // (1,2) replies carry 0 in word 506
    // Non-zero: the data bytes of every reply (12-505) are random, from this seed.
    uint32_t randomReplies = 0;
    // Commands (class << 8 | sub) that get no answer; e.g. 0x0302 for (3,2).
    std::vector<uint16_t> silentCommands;
    // (3,6) option kinds refused with a bad-parameter status, by their
    // sub-operation bit: 4 rebuild priority, 8 stand-by timer.
    uint8_t refusedOptions = 0;
};

struct SimSmartAttribute {
    uint8_t id = 0;
    uint16_t flags = 0;
    uint8_t current = 0;
    uint8_t worst = 0;
    uint8_t threshold = 0;
    uint64_t raw = 0;            // 48 bits
};

struct SimPage {
    uint8_t role = 0;            // 0 none, 2 member, 3 spare, 4 stand-alone
    uint8_t slot = 0;
    uint8_t member = 0;
    std::string raidName;
    std::string raidId;
    uint32_t start = 0;
    uint32_t size = 0;
    uint8_t flag = 0;            // bit 0: reserve flag
};

struct SimDisk {
    std::string model;
    std::string serial;
    std::string firmware;
    uint32_t capacity = 0;       // 32-MiB units
    uint8_t state = 0;           // 0 none, 1 single, 2 RAID pages, 4 full
    uint8_t label = 0;
    uint8_t portByte = 0;
    uint8_t portFlag = 0;
    uint16_t portWord = 0;
    uint16_t errorBits = 0;
    SimPage page[2];
    std::vector<SimSmartAttribute> smart;   // at most 30
};

struct SimMember {
    uint8_t byte0 = 1;
    uint8_t byte1 = 0;
    uint8_t page = 0;
    uint8_t port = 0;
    uint32_t start = 0;
    uint32_t size = 0;
};

struct SimRaid {
    uint8_t presence = 0;        // 0 empty, 1 present, 81h shown as single disks
    std::string name;
    std::string id;
    uint8_t label = 0;
    uint16_t word = 0;
    uint32_t capacity = 0;
    uint8_t status = 3;          // as the record reports it (2 with flag bits A0h: Backup)
    uint8_t level = 0;
    uint8_t flagWord = 0;        // record byte 90: bit 0 reserve flag, 80h|20h backup
    uint8_t rebuildA = 0;
    uint8_t rebuildState = 0;    // the member being rebuilt; 0Fh: none, or the rebuild is suspended
    uint8_t suspendedMark = 0x0F; // the member a suspended rebuild will go on with
    uint32_t rebuildAmount = 0;
    uint16_t priorityWord = 0;
    uint16_t standbyTimer = 0;   // 10-second units
    std::array<uint8_t, 8> password{};
    uint8_t encryption = 0;      // record byte 132: 4 means encrypted
    uint8_t byteB = 0;
    std::vector<SimMember> members;   // at most 5
};

// One voltage line as the chip reports it: value(v, f) = v*K*(f>>4) + v*K*(f&15)/10.
struct SimVoltage {
    uint8_t value = 0;
    uint8_t low = 0;
    uint8_t high = 0;
    uint8_t factor = 0x10;
};

struct SimMonitor {
    bool present = false;
    uint8_t alarmBits = 0;       // 01h voltage, 02h fan, 04h temperature
    uint8_t temperature = 0;
    uint32_t k = 100;
    SimVoltage v3_3, v5, v12;
    uint8_t fanExponent = 0;
    uint8_t fanCount = 0;
};

// One serial flash chip behind the controller's SPI pass-through.
struct SimFlashChip {
    std::vector<uint8_t> data;   // erased bytes read FFh
    uint8_t status = 0x1C;       // status register; block protection set as shipped
    int busyLeft = 0;            // status reads that still show the busy bit; -1: for good
};

// Faults of the flash chips. Counts: the next N such commands (-1: all).
struct SimFlashFaults {
    int failErase = 0;
    int failProgram = 0;
    int corruptReads = 0;        // a read returns its first byte changed
    bool stayBusy = false;       // after the next change the busy bit never clears
};

// A drive the chip starts or stops exporting; the host sees the change at
// its next re-enumeration (SimEnclosure::reenumerate).
struct SimExportChange {
    bool add = false;
    std::string model;
    std::string serial;          // a RAID's id or a single disk's serial
    uint64_t sectors = 0;
};

struct SimController {
    // Identity and firmware data
    uint16_t number = 0;         // kept in the chip's own memory
    uint32_t serial = 0;
    std::string productName = "KVC61X RAID";
    std::string manufacturer = "KV Storage";
    uint16_t firmwareVersion = 0x1203;
    uint16_t versionSuffix = 0;
    uint8_t infoByte = 0x61;     // controller information byte 0 (chip version)
    uint8_t flashFlags = 0x01;   // bit 0: one flash copy, bit 1: two
    uint32_t featureWord = 0x00C01031;  // low two bits: RAID IC type
    uint8_t statusByte = 0;      // the (1,5) status
    std::array<uint8_t, 8> overridePassword{};  // reported as its complement
    bool blankName = false;      // a blank after the serial in the information block

    SimDisk disks[5];
    SimRaid raids[5];
    SimMonitor monitor;
    std::array<uint8_t, 10> eventBits{};
    std::array<uint8_t, 6> locate{};
    std::array<std::array<uint8_t, 64>, 2> nvBlock{};
    int buzzerMutes = 0;

    SimFaults faults;

    // Behaviour over time.
    bool autoRebuild = false;             // rebuilds advance with time by themselves
    uint32_t rebuildUnitsPerSecond = 0;   // 0: a rebuild takes one minute
    uint8_t temperatureLimit = 55;        // degrees Celsius
    uint32_t fanMinimumRpm = 800;
    std::optional<SimDisk> unplugged[5];  // what unplugDisk took out, for plugDisk

    // Things that happen to the enclosure. Each raises the event bits a real
    // chip would; tests call them directly and a scenario's timeline calls
    // them at their times.
    void unplugDisk(int port);
    bool replugDisk(int port);                    // the disk unplugDisk took out
    void plugDisk(int port, const SimDisk& disk);
    void failDisk(int port, uint16_t errorBits);
    void setRaidStatus(int slot, uint8_t status);
    // The rebuild mark (record byte 93) names the member on port; a port
    // that is no member leaves the first member marked.
    void startRebuild(int slot, int port);
    void rebuildStep(int slot, uint32_t units);   // ends in Normal when done
    // A suspended rebuild stays Rebuilding with the rebuild state 0Fh and
    // makes no progress until it is resumed, where it left off.
    void suspendRebuild(int slot);
    void resumeRebuild(int slot);
    void advanceRebuilds(int64_t elapsedMs);
    void setTemperature(uint8_t celsius);
    void setVoltage(int line, uint8_t value);     // line 0: +3.3 V, 1: +5 V, 2: +12 V
    void setFanCount(uint8_t count);
    void pressBackupButton();
    // The alarm bits follow the readings and their limits.
    void updateAlarms();
    // How far a RAID's rebuild must go.
    uint32_t rebuildTarget(int slot) const;
    // Flash (sim_flash.cpp): one chip per firmware copy, made on first use.
    uint32_t flashSize = kvc::kFlashChipBytes;
    uint8_t activeCopy = 0;      // what (1,4) reports
    int busyReads = 2;           // status reads that show busy after each change
    std::vector<SimFlashChip> flash;
    SimFlashFaults flashFaults;
    int flashCopies() const { return (flashFlags & 2) ? 2 : (flashFlags & 1) ? 1 : 0; }
    SimFlashChip& flashChip(int copy);

    // Configuration (sim_config.cpp).
    uint32_t nextVolume = 1;     // numbers the RAIDs this chip creates
    uint8_t lastConfigStatus = 0;
    std::vector<SimExportChange> exportChanges;

    // Executes one decoded command sector. Returns false when the controller
    // does not answer; otherwise fills reply (plain, before scrambling).
    bool execute(const Sector& command, Sector& reply);

    // The reply blocks of the state commands.
    void fillControllerInfo(uint8_t* block) const;             // 500 bytes: (1,1) from sector byte 12
    void fillPortSummary(int port, uint8_t* entry) const;      // 80 bytes of (2,1)
    void fillPortDetail(int port, uint8_t* detail) const;      // 388 bytes of (2,2) from sector byte 12
    void fillRaidRecord(int slot, uint8_t* record) const;      // 420 bytes of (3,2) from sector byte 12

    // Fills in the disks' pages from the RAIDs' members, for scenarios that
    // describe only the RAIDs.
    void derivePagesFromRaids();

private:
    // Each returns the reply status; data goes to the reply's data bytes, and
    // word506 receives the reply's word 506.
    uint8_t executeStateCommand(const Sector& command, Sector& reply, uint16_t& word506);
    // (2,4) and (3,4): RAID configuration.
    uint8_t executeConfigCommand(const Sector& command, Sector& reply);
    // (1,4) and (4,1): the flash chips.
    uint8_t executeFlashCommand(const Sector& command, Sector& reply);
};

// Puts text into a field with byte pairs swapped, as the chip stores strings.
void PutSwappedText(uint8_t* dst, const std::string& text, size_t width);

}  // namespace sim
