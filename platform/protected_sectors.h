#pragma once
// The sectors of a whole disk that the block-drive layer never writes,
// whatever LBA the controller protocol chose: every partition the kernel
// lists for the disk, the partition table at its start (the MBR's sector; for
// a protective MBR, the GPT's header and partition-entry array) and the
// partitions that table names, which the kernel does not always list (a loop
// device attached without a partition scan). LBAs count 512-byte sectors, as
// sysfs does.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ProtectedRange {
    uint64_t first = 0;   // LBAs, both included
    uint64_t last = 0;
    std::string what;     // "partition 2, /dev/sdb2", "its MBR"
};

// Reads count sectors from lba into out; false when it cannot.
using SectorReader = std::function<bool(uint64_t lba, uint32_t count, uint8_t* out)>;

// The partitions the kernel lists in the whole disk's sysfs folder.
std::vector<ProtectedRange> KernelPartitions(const std::string& sysfsFolder);

// The partition table at the start of a disk of the given size in sectors,
// and the partitions it names. A table that cannot be read or placed
// protects everything from where it starts to the disk's end.
std::vector<ProtectedRange> PartitionTableRanges(const SectorReader& read, uint64_t sectors);

// The first range sharing a sector with LBAs first to last; nullptr when none.
const ProtectedRange* FindProtected(const std::vector<ProtectedRange>& ranges, uint64_t first, uint64_t last);

// "LBA 0" or "LBAs 1 to 33".
std::string LbaSpan(const ProtectedRange& range);

}  // namespace platform
