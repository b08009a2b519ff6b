#pragma once
// The sectors of a whole disk that the block-drive layer never writes,
// whatever LBA the controller protocol chose: every partition the kernel
// lists for the disk, every partition table on it and the partitions those
// tables name, and the whole disk when it holds a file system, swap area or
// RAID or volume-manager signature of its own.
//
// Where the system's readers of a disk differ, what any of them names is
// protected: util-linux's libblkid (the library behind blkid and partx: its
// signature probe and its partition list), util-linux's libfdisk (behind
// fdisk and sfdisk, with the MBR of a hybrid GPT disk read beside the GPT,
// and the table sectors it locates itself), and the kernel's own rules for
// when it scans the disk (GPT before MBR, GPT entries wherever they lie on
// the disk, chains of extended partitions in 64-bit sums, Solaris x86 and
// Minix subpartitions wherever they lie). A disk whose sector 0 two of them
// take for different things (an aix label and a GPT, a FAT boot sector and an
// MBR) is kept from writes whole, and so is one whose tables are beyond reason
// (a GPT header past its format's bounds, a chain too long), before any
// library reads it. LBAs count 512-byte sectors, as sysfs does.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ProtectedRange {
    uint64_t first = 0;   // LBAs, both included
    uint64_t last = 0;
    std::string what;     // "partition 2, /dev/sdb2", "its MBR"
    // The whole device, for a use said after its path ("holds a swap area
    // on its whole device") rather than a place inside it.
    bool use = false;
};

// What a disk holds, as the system's readers read it from the start and end
// of the device.
struct DiskContents {
    // Its partition tables and their partitions. A table that cannot be read,
    // or one that a reader finds damaged, ambiguous or beyond reason (a chain
    // that loops, an entry array too large to read), protects the whole disk.
    std::vector<ProtectedRange> ranges;
    // What uses the whole device ("holds a file system (ext4) on its whole
    // device", or the readers' different takes on its sector 0), to follow
    // its path; empty when nothing does.
    std::string wholeUse;
};

// Reads the device behind fd, of the given size in sectors. The reads are
// bounded by that size; the descriptor's file position may move.
DiskContents ReadDiskContents(int fd, uint64_t sectors);

// The partitions the kernel lists in the whole disk's sysfs folder.
std::vector<ProtectedRange> KernelPartitions(const std::string& sysfsFolder);

// The first range sharing a sector with LBAs first to last; nullptr when none.
const ProtectedRange* FindProtected(const std::vector<ProtectedRange>& ranges, uint64_t first, uint64_t last);

// "LBA 0" or "LBAs 1 to 33".
std::string LbaSpan(const ProtectedRange& range);

}  // namespace platform
