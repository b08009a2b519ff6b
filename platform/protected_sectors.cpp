#include "platform/protected_sectors.h"

#include <blkid/blkid.h>
#include <dirent.h>
#include <libfdisk/libfdisk.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <tuple>

namespace platform {

namespace {

// A GPT header and its entry array reach at least this far.
constexpr uint64_t kGptTableEnd = 33;
// The largest GPT entry array the kernel reads (its largest allocation).
constexpr uint64_t kKernelEntryArray = 4u << 20;
// What a GPT may hold within reason, before any library reads it: entries
// of 128 bytes times a power of two, as UEFI requires, in an array of at most
// 1024 such entries, eight times what partitioners make, at most 128 of them
// in use. libblkid reads and allocates whatever array a header names and
// works out its CRC and lists its partitions again for each of its probers
// that asks for the partition table; tables past these bounds cost a reading
// of the disk many times what an ordinary GPT disk's costs.
constexpr uint32_t kGptEntrySize = 128;
constexpr uint64_t kMaxEntryArray = 1024 * kGptEntrySize;
constexpr uint64_t kMaxGptPartitions = 128;
// The kernel lists partitions 1 to 255 of a disk.
constexpr uint64_t kPartitionLimit = 256;
// Extended boot records followed, in all chains of an MBR, before its chains
// are taken as beyond reason: one for each partition the kernel lists.
// libblkid follows a chain for as long as it names partitions, at a cost that
// grows faster than its length.
constexpr size_t kMaxChainLinks = 256;

uint64_t le64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool readNumber(const std::string& path, uint64_t& value)
{
    std::ifstream in(path);
    return static_cast<bool>(in >> value);
}

// Adds first to last, cut at the disk's last sector; nothing of it lies on
// the disk when first lies past it.
void add(std::vector<ProtectedRange>& out, uint64_t first, uint64_t last, uint64_t diskLast, std::string what)
{
    if (first > diskLast || first > last)
        return;
    out.push_back({first, std::min(last, diskLast), std::move(what)});
}

void addWholeDisk(std::vector<ProtectedRange>& out, uint64_t diskLast, const std::string& why)
{
    out.clear();
    add(out, 0, diskLast, diskLast, "the whole disk, as " + why);
}

// Positioned reads of whole byte ranges of the disk, none past its end.
struct Disk {
    int fd = -1;
    uint64_t sectors = 0;       // of 512 bytes
    uint64_t blockSize = 512;   // the logical block, the unit of a table's fields

    uint64_t scale() const { return blockSize / 512; }
    uint64_t blocks() const { return sectors / scale(); }
    uint64_t last() const { return sectors - 1; }

    bool read(uint64_t offset, void* out, size_t bytes) const
    {
        const uint64_t size = sectors * 512;
        if (offset > size || bytes > size - offset)
            return false;
        for (size_t done = 0; done < bytes;) {
            const ssize_t n = ::pread(fd, static_cast<uint8_t*>(out) + done, bytes - done,
                                      static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
};

struct ProbeFree {
    void operator()(blkid_struct_probe* probe) const { blkid_free_probe(probe); }
};
using Probe = std::unique_ptr<blkid_struct_probe, ProbeFree>;

std::string valueOf(blkid_probe probe, const char* name)
{
    const char* value = nullptr;
    if (blkid_probe_lookup_value(probe, name, &value, nullptr) != 0 || !value)
        return {};
    return value;
}

// What a signature on the whole device says it holds.
std::string useOf(const std::string& type, const std::string& usage)
{
    const std::string where = " on its whole device";
    if (type == "swap")
        return "holds a swap area" + where;
    if (usage == "filesystem")
        return "holds a file system (" + type + ")" + where;
    if (usage == "raid")
        return "holds a RAID or volume-manager member (" + type + ")" + where;
    if (usage == "crypto")
        return "holds an encrypted volume (" + type + ")" + where;
    return "holds a signature of " + type + where;
}

// The name a table's partitions go by.
std::string tableName(const std::string& type)
{
    if (type == "dos")
        return "its MBR";
    if (type == "gpt")
        return "its GPT";
    return "its " + type + " partition table";
}

// What one reader takes the disk's tables for.
struct Reading {
    std::string table;   // what sector 0 is to it: "dos", "gpt", "aix" ...; empty for nothing
    std::vector<ProtectedRange> ranges;
    bool beyondReason = false;   // the whole disk is protected; nothing else need be read
};

// A GPT header's fields, in logical blocks.
struct GptHeader {
    uint64_t self = 0;
    uint64_t alternate = 0;
    uint64_t firstUsable = 0;
    uint64_t lastUsable = 0;
    uint64_t arrayLba = 0;
    uint32_t entries = 0;
    uint32_t entrySize = 0;
    uint32_t arrayCrc = 0;
    uint64_t arrayBytes() const { return uint64_t(entries) * entrySize; }
};

GptHeader gptFields(const uint8_t* header)
{
    GptHeader h;
    h.self = le64(header + 24);
    h.alternate = le64(header + 32);
    h.firstUsable = le64(header + 40);
    h.lastUsable = le64(header + 48);
    h.arrayLba = le64(header + 72);
    h.entries = le32(header + 80);
    h.entrySize = le32(header + 84);
    h.arrayCrc = le32(header + 88);
    return h;
}

// The sectors a GPT keeps for itself: the protective MBR, LBAs 1 to the
// first usable one, everything past the last usable one, and the entry array
// wherever the header places it.
void addGptTable(const GptHeader& h, uint64_t scale, uint64_t diskLast, std::vector<ProtectedRange>& out)
{
    add(out, 0, scale - 1, diskLast, "its protective MBR");
    add(out, 1, std::max(kGptTableEnd, h.firstUsable * scale - 1), diskLast,
        "its GPT header and partition-entry array");
    add(out, (h.lastUsable + 1) * scale, diskLast, diskLast, "its backup GPT header and partition-entry array");
    if (h.arrayBytes() > 0)
        add(out, h.arrayLba * scale, h.arrayLba * scale + (h.arrayBytes() + 511) / 512 - 1, diskLast,
            "its GPT partition-entry array");
}

// The GPT libblkid believed, from the header at headerOffset (primary or
// backup): its own sectors.
void addBlkidGpt(const Disk& disk, uint64_t headerOffset, std::vector<ProtectedRange>& out)
{
    const uint64_t diskLast = disk.last();
    add(out, 0, 0, diskLast, "its protective MBR");
    uint8_t header[512];
    if (!disk.read(headerOffset, header, sizeof header)) {
        add(out, 1, diskLast, diskLast, "its GPT, whose header cannot be read again");
        return;
    }
    const GptHeader h = gptFields(header);
    const uint64_t limit = disk.blocks();   // nothing larger is believed
    if (h.firstUsable > limit || h.lastUsable > limit || h.arrayLba > limit || h.arrayBytes() > disk.sectors * 512) {
        add(out, 1, diskLast, diskLast, "its GPT, whose header places its table off the disk");
        return;
    }
    addGptTable(h, disk.scale(), diskLast, out);
}

// ---- The kernel's rules (block/partitions: efi.c, msdos.c, in check.c's order)

// A GPT header at lba whose signature, size and CRC hold, as the kernel
// reads one: a whole logical block.
bool readGptHeader(const Disk& disk, uint64_t lba, GptHeader& h)
{
    std::vector<uint8_t> block(disk.blockSize);
    if (lba >= disk.blocks() || !disk.read(lba * disk.blockSize, block.data(), block.size())
        || std::memcmp(block.data(), "EFI PART", 8) != 0)
        return false;
    const uint32_t size = le32(&block[12]);
    const uint32_t crc = le32(&block[16]);
    if (size < 92 || size > disk.blockSize)
        return false;
    std::memset(&block[16], 0, 4);
    if (::crc32(0L, block.data(), size) != crc)
        return false;
    h = gptFields(block.data());
    return true;
}

// Why a GPT header that a reader would take (its signature, size and CRC
// hold) names a table beyond reason, at LBA 1, at the backup's LBA it names or
// at the disk's last LBA; empty when none does. Besides the cost (above):
// libfdisk walks 128-byte entries at the header's stride, past its buffer
// when the stride is smaller.
std::string gptBeyondReason(const Disk& disk)
{
    const uint64_t last = disk.blocks() - 1;
    std::set<uint64_t> headers = {1, last};
    GptHeader primary;
    if (readGptHeader(disk, 1, primary))
        headers.insert(primary.alternate);
    for (uint64_t lba : headers) {
        GptHeader h;
        if (!readGptHeader(disk, lba, h))
            continue;
        const uint32_t multiple = h.entrySize / kGptEntrySize;
        const bool sizeAllowed = h.entrySize % kGptEntrySize == 0 && multiple != 0 && (multiple & (multiple - 1)) == 0;
        if (!sizeAllowed || h.arrayBytes() > kMaxEntryArray)
            return "its GPT header names " + std::to_string(h.entries) + " partition entries of "
                   + std::to_string(h.entrySize) + (h.entrySize == 1 ? " byte" : " bytes");
        // An entry is in use where its type is not zero; an array off the
        // disk is read by no one.
        std::vector<uint8_t> array(h.arrayBytes());
        if (h.arrayLba > last || !disk.read(h.arrayLba * disk.blockSize, array.data(), array.size()))
            continue;
        static const uint8_t unused[16] = {};
        uint64_t used = 0;
        for (size_t at = 0; at < array.size(); at += h.entrySize)
            used += std::memcmp(&array[at], unused, sizeof unused) != 0;
        if (used > kMaxGptPartitions)
            return "its GPT names more than " + std::to_string(kMaxGptPartitions) + " partitions";
    }
    return {};
}

// Whether the kernel takes the header read at lba, with its entry array:
// usable LBAs on the disk, 128-byte entries in an array of at most 4 MiB on
// the disk, and the array's CRC. The array is read in pieces; the entries
// the kernel lists are kept in listed.
bool kernelTakesGpt(const Disk& disk, uint64_t lba, const GptHeader& h, std::vector<uint8_t>& listed)
{
    const uint64_t lastLba = disk.blocks() - 1;
    if (h.self != lba || h.firstUsable > lastLba || h.lastUsable > lastLba || h.lastUsable < h.firstUsable
        || h.entrySize != 128 || h.arrayBytes() == 0 || h.arrayBytes() > kKernelEntryArray || h.arrayLba > lastLba
        || h.arrayBytes() > (lastLba + 1 - h.arrayLba) * disk.blockSize)
        return false;
    const uint64_t keep = std::min<uint64_t>(h.entries, kPartitionLimit - 1) * 128;
    listed.assign(keep, 0);
    std::vector<uint8_t> piece(64 * 1024);
    uLong crc = ::crc32(0L, Z_NULL, 0);
    for (uint64_t at = 0; at < h.arrayBytes();) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(piece.size(), h.arrayBytes() - at));
        if (!disk.read(h.arrayLba * disk.blockSize + at, piece.data(), n))
            return false;
        crc = ::crc32(crc, piece.data(), static_cast<uInt>(n));
        if (at < keep)
            std::memcpy(&listed[at], piece.data(), static_cast<size_t>(std::min<uint64_t>(n, keep - at)));
        at += n;
    }
    return crc == h.arrayCrc;
}

struct MbrEntry {
    uint8_t boot = 0;
    uint8_t type = 0;
    uint32_t start = 0;
    uint32_t size = 0;
};

MbrEntry mbrEntry(const uint8_t* sector, int i)
{
    const uint8_t* e = sector + 446 + 16 * i;
    return {e[0], e[4], le32(e + 8), le32(e + 12)};
}

bool hasMbrSignature(const uint8_t* sector)
{
    return sector[510] == 0x55 && sector[511] == 0xAA;
}

bool isExtended(uint8_t type)
{
    return type == 0x05 || type == 0x0F || type == 0x85;
}

// Whether a sector holds a FAT boot sector's parameters, by the kernel's own
// test (a jump, reserved sectors, FATs and a media byte).
bool holdsFatParameters(const uint8_t* s)
{
    const uint16_t bytesPerSector = le16(s + 11);
    return ((s[0] == 0xEB && s[2] == 0x90) || s[0] == 0xE9)
           && (bytesPerSector == 512 || bytesPerSector == 1024 || bytesPerSector == 2048 || bytesPerSector == 4096)
           && le16(s + 14) != 0 && s[16] != 0 && (s[21] >= 0xF8 || s[21] == 0xF0);
}

// The GPT the kernel reads: behind a protective or hybrid MBR (an entry of
// type 0xEE from LBA 1, whatever its boot flag or size), the primary header
// and array, and the backup only where a valid primary places it. Every
// entry with a type on the disk is listed, wherever it lies.
bool readGptAsTheKernel(const Disk& disk, const uint8_t* s0, Reading& out)
{
    bool protective = false;
    for (int i = 0; i < 4 && hasMbrSignature(s0); ++i)
        protective = protective || (mbrEntry(s0, i).type == 0xEE && mbrEntry(s0, i).start == 1);
    GptHeader primary;
    std::vector<uint8_t> entries;
    if (!protective || !readGptHeader(disk, 1, primary) || !kernelTakesGpt(disk, 1, primary, entries))
        return false;
    const uint64_t scale = disk.scale();
    const uint64_t diskLast = disk.last();
    const uint64_t lastLba = disk.blocks() - 1;
    out.table = "gpt";
    addGptTable(primary, scale, diskLast, out.ranges);
    GptHeader backup;
    std::vector<uint8_t> none;
    if (readGptHeader(disk, primary.alternate, backup) && kernelTakesGpt(disk, primary.alternate, backup, none)) {
        add(out.ranges, backup.self * scale, (backup.self + 1) * scale - 1, diskLast, "its backup GPT header");
        add(out.ranges, backup.arrayLba * scale, backup.arrayLba * scale + (backup.arrayBytes() + 511) / 512 - 1,
            diskLast, "its backup GPT partition-entry array");
    }
    static const uint8_t unused[16] = {};
    for (size_t i = 0; i + 128 <= entries.size(); i += 128) {
        const uint8_t* e = &entries[i];
        const uint64_t start = le64(e + 32);
        const uint64_t end = le64(e + 40);
        if (std::memcmp(e, unused, 16) == 0 || start > lastLba || end > lastLba)
            continue;
        // An end before the start makes the kernel's size wrap: to the disk's end.
        add(out.ranges, start * scale, end >= start ? (end + 1) * scale - 1 : diskLast, diskLast,
            "partition " + std::to_string(i / 128 + 1) + " of its GPT");
    }
    return true;
}

// The logical partitions of an extended partition from first, as the
// kernel follows the chain of extended boot records: data entries relative
// to their record, links relative to the extended partition's start, in
// 64-bit sums. The records themselves are protected too. Past the partitions
// the kernel lists the chain is followed on, as libblkid follows it, without
// listing more. A chain that comes back to a record, or chains whose records
// (counted in records) go on past any reason, protect the whole disk.
void followChain(const Disk& disk, uint64_t first, uint64_t firstSize, uint64_t& next, size_t& records,
                 Reading& out)
{
    const uint64_t scale = disk.scale();
    const uint64_t diskLast = disk.last();
    uint64_t here = first;
    uint64_t hereSize = firstSize;
    int idle = 0;   // links followed without a data partition; every reader gives up after 100
    std::set<uint64_t> seen;
    for (;;) {
        if (++idle > 100)
            return;
        uint8_t ebr[512];
        const bool loops = !seen.insert(here).second;
        if (!loops && (!disk.read(here * 512, ebr, sizeof ebr) || !hasMbrSignature(ebr)))
            return;
        if (loops || ++records > kMaxChainLinks) {
            addWholeDisk(out.ranges, diskLast,
                         loops ? "the chain of its extended partitions loops"
                               : "the chain of its extended partitions goes on past " + std::to_string(kMaxChainLinks)
                                     + " links");
            out.beyondReason = true;
            return;
        }
        add(out.ranges, here, here + scale - 1, diskLast, "an extended boot record of its MBR");
        for (int i = 0; i < 4; ++i) {
            const MbrEntry e = mbrEntry(ebr, i);
            if (e.size == 0 || isExtended(e.type))
                continue;
            const uint64_t offset = uint64_t(e.start) * scale;
            const uint64_t size = uint64_t(e.size) * scale;
            const uint64_t start = here + offset;
            // The third and fourth entries are often garbage: only inside.
            if (i >= 2 && (offset + size > hereSize || start < first || start + size > first + firstSize))
                continue;
            if (next < kPartitionLimit)
                add(out.ranges, start, start + size - 1, diskLast,
                    "partition " + std::to_string(next) + " of its MBR");
            ++next;
            idle = 0;
        }
        int link = 0;
        while (link < 4 && !(mbrEntry(ebr, link).size != 0 && isExtended(mbrEntry(ebr, link).type)))
            ++link;
        if (link == 4)
            return;
        here = first + uint64_t(mbrEntry(ebr, link).start) * scale;
        hereSize = uint64_t(mbrEntry(ebr, link).size) * scale;
    }
}

// The slices of a Solaris x86 partition (type 0x82 or 0xBF) from offset, as
// the kernel reads them from the VTOC in the partition's second sector:
// relative to the partition, in 512-byte sectors, wherever they end. libblkid
// drops a slice outside its partition; fdisk reads none.
void addSolarisSlices(const Disk& disk, uint64_t offset, int parent, uint64_t& next, Reading& out)
{
    constexpr uint32_t kVtocSane = 0x600DDEEE;
    uint8_t vtoc[512];
    if (!disk.read((offset + 1) * 512, vtoc, sizeof vtoc) || le32(vtoc + 12) != kVtocSane || le32(vtoc + 16) != 1)
        return;
    const std::string partition = "its Solaris x86 partition " + std::to_string(parent);
    add(out.ranges, offset + 1, offset + 1, disk.last(), "the VTOC of " + partition);
    const int slices = le16(vtoc + 30) > 8 ? 16 : 8;
    for (int i = 0; i < slices && next < kPartitionLimit; ++i) {
        const uint8_t* slice = vtoc + 72 + 12 * i;
        const uint64_t start = offset + le32(slice + 4);
        const uint64_t size = le32(slice + 8);
        if (size == 0)
            continue;
        add(out.ranges, start, start + size - 1, disk.last(), "slice " + std::to_string(i) + " of " + partition);
        ++next;
    }
}

// The subpartitions of a Minix partition (type 0x81) from offset, as the
// kernel reads them where the partition's first sector is a table whose first
// entry is Minix's too: every entry of type 0x81, from the disk's start, in
// 512-byte sectors, wherever it lies. Neither libblkid nor fdisk lists one
// outside its partition.
void addMinixSubpartitions(const Disk& disk, uint64_t offset, int parent, uint64_t& next, Reading& out)
{
    uint8_t table[512];
    if (!disk.read(offset * 512, table, sizeof table) || !hasMbrSignature(table) || mbrEntry(table, 0).type != 0x81)
        return;
    for (int i = 0; i < 4 && next < kPartitionLimit; ++i) {
        const MbrEntry e = mbrEntry(table, i);
        if (e.type != 0x81)
            continue;
        ++next;
        if (e.size != 0)
            add(out.ranges, e.start, uint64_t(e.start) + e.size - 1, disk.last(),
                "subpartition " + std::to_string(i + 1) + " of its Minix partition " + std::to_string(parent));
    }
}

// The MBR the kernel reads where it found no GPT: not behind an aix label's
// magic, only with its signature, only with boot flags 0 or 0x80 (else a FAT
// boot sector or nothing), never beside an entry of type 0xEE; every entry
// with a size, whatever its type, the chains of extended partitions, and
// then the subpartitions of Solaris x86 and Minix partitions.
void readMbrAsTheKernel(const Disk& disk, const uint8_t* s0, Reading& out)
{
    if (s0[0] == 0xC9 && s0[1] == 0xC2 && s0[2] == 0xD4 && s0[3] == 0xC1) {
        // The MBR holds where an entry is Linux's or an extended one: swap
        // (or Solaris x86), data, LVM, RAID.
        bool linux = false;
        for (int i = 0; i < 4; ++i) {
            const uint8_t type = mbrEntry(s0, i).type;
            linux = linux || type == 0x82 || type == 0x83 || type == 0x8E || type == 0xFD || isExtended(type);
        }
        uint8_t lvm[512];
        if (!linux && disk.read(7 * 512, lvm, sizeof lvm) && std::memcmp(lvm, "_LVM", 4) == 0) {
            out.table = "aix";
            return;
        }
    }
    if (!hasMbrSignature(s0))
        return;
    for (int i = 0; i < 4; ++i) {
        const MbrEntry e = mbrEntry(s0, i);
        if ((e.boot != 0 && e.boot != 0x80) || e.type == 0xEE)
            return;
    }
    const uint64_t scale = disk.scale();
    const uint64_t diskLast = disk.last();
    out.table = "dos";
    add(out.ranges, 0, 0, diskLast, "its MBR");
    uint64_t next = 5;
    size_t records = 0;
    for (int i = 0; i < 4 && !out.beyondReason; ++i) {
        const MbrEntry e = mbrEntry(s0, i);
        const uint64_t start = uint64_t(e.start) * scale;
        const uint64_t size = uint64_t(e.size) * scale;
        const std::string name = "partition " + std::to_string(i + 1) + " of its MBR";
        if (size == 0)
            continue;
        if (!isExtended(e.type)) {
            add(out.ranges, start, start + size - 1, diskLast, name);
            continue;
        }
        // The kernel lists an extended partition as its first sectors.
        add(out.ranges, start, start + std::min(size, std::max<uint64_t>(scale, 2)) - 1, diskLast, name);
        followChain(disk, start, size, next, records, out);
    }
    // A second pass, numbered on from the logical partitions.
    for (int i = 0; i < 4 && !out.beyondReason; ++i) {
        const MbrEntry e = mbrEntry(s0, i);
        if (e.size == 0)
            continue;
        if (e.type == 0x82 || e.type == 0xBF)
            addSolarisSlices(disk, uint64_t(e.start) * scale, i + 1, next, out);
        else if (e.type == 0x81)
            addMinixSubpartitions(disk, uint64_t(e.start) * scale, i + 1, next, out);
    }
}

// The kernel's reading, and whether sector 0 also holds a FAT boot sector's
// parameters.
Reading readAsTheKernel(const Disk& disk, bool& fatParameters)
{
    Reading out;
    uint8_t s0[512];
    fatParameters = false;
    if (!disk.read(0, s0, sizeof s0)) {
        addWholeDisk(out.ranges, disk.last(), "it cannot be read");
        out.beyondReason = true;
        return out;
    }
    fatParameters = holdsFatParameters(s0);
    if (!readGptAsTheKernel(disk, s0, out))
        readMbrAsTheKernel(disk, s0, out);
    return out;
}

// ---- libfdisk, the library behind fdisk and sfdisk

struct FdiskContextFree {
    void operator()(fdisk_context* c) const { fdisk_unref_context(c); }
};
using FdiskContext = std::unique_ptr<fdisk_context, FdiskContextFree>;
struct FdiskTableFree {
    void operator()(fdisk_table* t) const { fdisk_unref_table(t); }
};
struct FdiskIterFree {
    void operator()(fdisk_iter* i) const { fdisk_free_iter(i); }
};

// The partitions a libfdisk context lists, named after their table; the
// GPT's own entry (type 0xEE) of a protective or hybrid MBR left to the GPT.
// Two logical partitions from one sector tell a chain that loops.
bool addFdiskPartitions(fdisk_context* cxt, const std::string& table, uint64_t scale, uint64_t diskLast,
                        std::vector<ProtectedRange>& out, bool& loops)
{
    std::set<uint64_t> logical;
    fdisk_table* raw = nullptr;
    if (fdisk_get_partitions(cxt, &raw) != 0)
        return false;
    std::unique_ptr<fdisk_table, FdiskTableFree> list(raw);
    std::unique_ptr<fdisk_iter, FdiskIterFree> at(fdisk_new_iter(FDISK_ITER_FORWARD));
    if (!at)
        return false;
    const bool mbr = table != "its GPT";
    fdisk_partition* p = nullptr;
    while (fdisk_table_next_partition(list.get(), at.get(), &p) == 0) {
        if (!fdisk_partition_has_start(p) || !fdisk_partition_has_size(p))
            continue;
        const uint64_t start = fdisk_partition_get_start(p);
        const uint64_t size = std::min<uint64_t>(fdisk_partition_get_size(p), diskLast + 1);
        const fdisk_parttype* type = fdisk_partition_get_type(p);
        if (size == 0 || start > diskLast || (mbr && type && fdisk_parttype_get_code(type) == 0xEE))
            continue;
        loops = loops || (fdisk_partition_is_nested(p) && !logical.insert(start).second);
        const std::string number =
            fdisk_partition_has_partno(p) ? std::to_string(fdisk_partition_get_partno(p) + 1) + " " : "";
        add(out, start * scale, (start + size) * scale - 1, diskLast, "partition " + number + "of " + table);
    }
    return true;
}

// The name of an area of a libfdisk label, as fdisk_locate_disklabel names
// it, for the label whose partitions go by table.
std::string labelAreaName(const std::string& area, const std::string& table)
{
    if (area == "MBR")
        return table;
    if (area == "EBR")
        return "an extended boot record of " + table;
    if (area == "PMBR")
        return "its protective MBR";
    if (area == "GPT Header")
        return "its GPT header";
    if (area == "GPT Entries")
        return "its GPT partition-entry array";
    if (area == "GPT Backup Header")
        return "its backup GPT header";
    if (area == "GPT Backup Entries")
        return "its backup GPT partition-entry array";
    return table;
}

// The sectors of a libfdisk label as libfdisk locates them itself, from its
// area first on: the MBR and the extended boot records it followed (also
// behind an extended entry of size 0), a GPT's headers and entry arrays
// where the headers it took place them, a disklabel's sectors.
void addFdiskLabelSectors(fdisk_context* cxt, const std::string& table, int first, uint64_t diskLast,
                          std::vector<ProtectedRange>& out)
{
    for (int n = first; n < int(kPartitionLimit); ++n) {
        const char* area = nullptr;
        uint64_t offset = 0;
        size_t size = 0;
        if (fdisk_locate_disklabel(cxt, n, &area, &offset, &size) != 0)
            return;
        if (size != 0)
            add(out, offset / 512, offset / 512 + (offset % 512 + size - 1) / 512, diskLast,
                labelAreaName(area ? area : "", table));
    }
}

// What libfdisk reads, read-only through the descriptor: the label fdisk
// and sfdisk show, its partitions and its own sectors, and beside a GPT the
// MBR's own entries (a hybrid MBR).
Reading readWithFdisk(const Disk& disk)
{
    Reading out;
    const uint64_t diskLast = disk.last();
    FdiskContext cxt(fdisk_new_context());
    const std::string name = "/proc/self/fd/" + std::to_string(disk.fd);
    if (!cxt || fdisk_assign_device_by_fd(cxt.get(), disk.fd, name.c_str(), 1) != 0) {
        addWholeDisk(out.ranges, diskLast, "fdisk cannot read it");
        out.beyondReason = true;
        return out;
    }
    if (!fdisk_has_label(cxt.get()))
        return out;
    const fdisk_label* label = fdisk_get_label(cxt.get(), nullptr);
    const char* type = label ? fdisk_label_get_name(label) : nullptr;
    const uint64_t sectorSize = fdisk_get_sector_size(cxt.get());
    if (!type || sectorSize < 512 || sectorSize % 512 != 0) {
        addWholeDisk(out.ranges, diskLast, "fdisk cannot read it");
        out.beyondReason = true;
        return out;
    }
    out.table = type;
    const uint64_t scale = sectorSize / 512;
    bool loops = false;
    if (!addFdiskPartitions(cxt.get(), tableName(out.table), scale, diskLast, out.ranges, loops) || loops) {
        addWholeDisk(out.ranges, diskLast,
                     loops ? "the chain of its extended partitions loops" : "fdisk cannot list its partitions");
        out.beyondReason = true;
        return out;
    }
    if (out.table == "gpt") {
        GptHeader h;
        h.firstUsable = fdisk_get_first_lba(cxt.get());
        h.lastUsable = fdisk_get_last_lba(cxt.get());
        addGptTable(h, scale, diskLast, out.ranges);
        FdiskContext mbr(fdisk_new_nested_context(cxt.get(), "dos"));
        if (mbr && fdisk_has_label(mbr.get())) {
            if (addFdiskPartitions(mbr.get(), "its hybrid MBR", scale, diskLast, out.ranges, loops) && loops) {
                addWholeDisk(out.ranges, diskLast, "the chain of its extended partitions loops");
                out.beyondReason = true;
                return out;
            }
            // Its sector 0 is the GPT's protective MBR.
            addFdiskLabelSectors(mbr.get(), "its hybrid MBR", 1, diskLast, out.ranges);
        }
    } else {
        // A BSD disklabel lies in the sector after the boot sector.
        add(out.ranges, 0, (out.table == "bsd" ? 2 : 1) * scale - 1, diskLast, tableName(out.table));
    }
    addFdiskLabelSectors(cxt.get(), tableName(out.table), 0, diskLast, out.ranges);
    return out;
}

// ---- libblkid's partition list

// What libblkid's partitions chain reads. The list is read also where the
// probe itself found nothing: a whole-disk BSD disklabel is only in the list.
Reading readWithBlkid(blkid_probe probe, const Disk& disk)
{
    Reading out;
    const uint64_t diskLast = disk.last();
    blkid_probe_enable_superblocks(probe, 0);
    blkid_probe_enable_partitions(probe, 1);
    blkid_probe_set_partitions_flags(probe, BLKID_PARTS_MAGIC);
    const int rc = blkid_do_safeprobe(probe);
    if (rc < -1 || rc == -1 || (rc == 0 && valueOf(probe, "PTTYPE") == "PMBR")) {
        addWholeDisk(out.ranges, diskLast,
                     rc < -1    ? "its partition tables contradict each other"
                     : rc == -1 ? "it cannot be read"
                                : "its protective MBR names no valid GPT");
        out.beyondReason = true;
        return out;
    }
    blkid_partlist list = blkid_probe_get_partitions(probe);
    blkid_parttable table = list ? blkid_partlist_get_table(list) : nullptr;
    if (!table) {
        if (rc == 0) {
            addWholeDisk(out.ranges, diskLast, "it cannot be read");
            out.beyondReason = true;
        }
        return out;
    }
    out.table = blkid_parttable_get_type(table) ? blkid_parttable_get_type(table) : "";
    const auto offset = static_cast<uint64_t>(std::max<blkid_loff_t>(0, blkid_parttable_get_offset(table)));
    if (out.table == "gpt")
        addBlkidGpt(disk, offset, out.ranges);
    else
        add(out.ranges, offset / 512, offset / 512, diskLast, tableName(out.table));
    const int count = blkid_partlist_numof_partitions(list);
    for (int i = 0; i < count; ++i) {
        blkid_partition p = blkid_partlist_get_partition(list, i);
        const blkid_loff_t start = p ? blkid_partition_get_start(p) : -1;
        const blkid_loff_t size = p ? blkid_partition_get_size(p) : 0;
        if (start < 0 || size <= 0)
            continue;
        blkid_parttable own = blkid_partition_get_table(p);
        const char* ownType = own ? blkid_parttable_get_type(own) : nullptr;
        add(out.ranges, uint64_t(start), uint64_t(start) + uint64_t(size) - 1, diskLast,
            "partition " + std::to_string(blkid_partition_get_partno(p)) + " of "
                + tableName(ownType ? ownType : out.table));
    }
    return out;
}

// The readers' takes on sector 0, when two of them differ; empty when they
// agree (a reader that sees nothing there agrees with any).
std::string differentTakes(const std::vector<std::pair<const char*, std::string>>& takes)
{
    std::string seen;
    bool differ = false;
    for (const auto& take : takes) {
        if (take.second.empty())
            continue;
        differ = differ || (!seen.empty() && take.second != seen);
        seen = take.second;
    }
    if (!differ)
        return {};
    std::string said;
    for (const auto& take : takes)
        said += std::string(said.empty() ? "" : "; ") + take.first + ": "
                + (take.second.empty() ? "nothing" : take.second);
    return "is read differently by the system's tools at sector 0 (" + said + ")";
}

}  // namespace

DiskContents ReadDiskContents(int fd, uint64_t sectors)
{
    DiskContents out;
    if (sectors == 0)
        return out;
    const uint64_t diskLast = sectors - 1;
    auto unreadable = [&] {
        addWholeDisk(out.ranges, diskLast, "it cannot be read");
        return out;
    };
    Probe probe(blkid_new_probe());
    if (!probe || blkid_probe_set_device(probe.get(), fd, 0, static_cast<blkid_loff_t>(sectors * 512)) != 0)
        return unreadable();
    Disk disk{fd, sectors, blkid_probe_get_sectorsize(probe.get())};
    if (disk.blockSize < 512 || disk.blockSize % 512 != 0 || disk.blockSize > 65536 || sectors < disk.scale())
        return unreadable();

    // Tables beyond reason before any library reads the disk: GPT headers
    // past their format's bounds, and chains of extended boot records, which
    // the kernel's reading follows within bounds.
    const std::string gpt = gptBeyondReason(disk);
    if (!gpt.empty()) {
        addWholeDisk(out.ranges, diskLast, gpt);
        return out;
    }
    bool fatParameters = false;
    const Reading kernel = readAsTheKernel(disk, fatParameters);
    if (kernel.beyondReason) {
        out.ranges = kernel.ranges;
        return out;
    }

    // Signatures on the whole device.
    blkid_probe_enable_partitions(probe.get(), 0);
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_TYPE | BLKID_SUBLKS_USAGE);
    const int rc = blkid_do_safeprobe(probe.get());
    if (rc < -1)
        out.wholeUse = "holds signatures of more than one kind on its whole device";
    else if (rc < 0)
        return unreadable();
    else if (rc == 0)
        out.wholeUse = useOf(valueOf(probe.get(), "TYPE"), valueOf(probe.get(), "USAGE"));

    const Reading blkid = readWithBlkid(probe.get(), disk);
    if (blkid.beyondReason) {
        out.ranges = blkid.ranges;
        return out;
    }
    const Reading fdisk = readWithFdisk(disk);
    if (fdisk.beyondReason) {
        out.ranges = fdisk.ranges;
        return out;
    }

    // What any of them names, each range once, libblkid's names first.
    std::set<std::tuple<uint64_t, uint64_t, std::string>> listed;
    for (const Reading* reading : {&blkid, &fdisk, &kernel})
        for (const ProtectedRange& r : reading->ranges)
            if (listed.emplace(r.first, r.last, r.what).second)
                out.ranges.push_back(r);

    // libblkid takes a sector 0 with a FAT boot sector's parameters for that
    // rather than for an MBR, also when no file system lies behind it.
    std::string blkidTake = blkid.table;
    if (blkidTake.empty() && out.wholeUse.empty() && kernel.table == "dos" && fatParameters)
        blkidTake = "a FAT boot sector";
    if (out.wholeUse.empty())
        out.wholeUse = differentTakes({{"libblkid", blkidTake}, {"fdisk", fdisk.table}, {"the kernel", kernel.table}});
    return out;
}

std::vector<ProtectedRange> KernelPartitions(const std::string& sysfsFolder)
{
    std::vector<ProtectedRange> out;
    DIR* folder = ::opendir(sysfsFolder.c_str());
    if (!folder)
        return out;
    while (const dirent* e = ::readdir(folder)) {
        const std::string name = e->d_name;
        const std::string part = sysfsFolder + "/" + name + "/";
        uint64_t number = 0, start = 0, size = 0;
        if (name[0] == '.' || !readNumber(part + "partition", number) || !readNumber(part + "start", start)
            || !readNumber(part + "size", size) || size == 0)
            continue;
        out.push_back({start, start + size - 1, "partition " + std::to_string(number) + ", /dev/" + name});
    }
    ::closedir(folder);
    std::sort(out.begin(), out.end(),
              [](const ProtectedRange& a, const ProtectedRange& b) { return a.first < b.first; });
    return out;
}

const ProtectedRange* FindProtected(const std::vector<ProtectedRange>& ranges, uint64_t first, uint64_t last)
{
    for (const ProtectedRange& r : ranges)
        if (first <= r.last && r.first <= last)
            return &r;
    return nullptr;
}

std::string LbaSpan(const ProtectedRange& range)
{
    if (range.first == range.last)
        return "LBA " + std::to_string(range.first);
    return "LBAs " + std::to_string(range.first) + " to " + std::to_string(range.last);
}

}  // namespace platform
