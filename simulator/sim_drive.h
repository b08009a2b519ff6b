#pragma once
// One simulated drive: a plain disk, or a volume that a simulated controller
// exports. Sectors are kept sparsely; unwritten sectors read as zeros.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace sim {

using Sector = std::array<uint8_t, 512>;

// What the start of a drive holds.
enum class Layout { Blank, Mbr, Gpt, ProtectiveWithoutGpt, AppleMap };

struct SimDrive {
    // A GPT's backup entry array and header: the last 33 sectors.
    static constexpr uint64_t kGptBackupSectors = 33;

    // Identity
    std::string model;
    std::string serial;
    uint64_t sectorCount = 2097152;  // 1 GiB
    int controller = -1;             // index of the exporting controller, -1 for a plain disk

    // Content
    std::map<uint64_t, Sector> sectors;

    // State and faults
    bool present = true;
    bool failOpen = false;
    bool failRead = false;
    bool failWrite = false;
    bool failIdentify = false;        // ATA IDENTIFY fails
    bool failPropertyQuery = false;   // the property query fails too
    std::set<uint64_t> unreadable;    // LBAs whose reads fail

    // Wake-up recognition: progress through the kinds 2, 3, 0, 1 at one LBA.
    int wakeStep = 0;
    int64_t wakeLba = -1;
    int64_t armedLba = -1;

    // Counters
    uint64_t opens = 0;
    uint64_t reads = 0;
    uint64_t writes = 0;

    void setLayout(Layout layout, uint32_t firstPartitionLba = 2048);
    Sector read(uint64_t lba) const;
};

}  // namespace sim
