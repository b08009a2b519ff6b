#include "platform/protected_sectors.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace platform {

namespace {

// A GPT entry array larger than this is not believed.
constexpr uint64_t kMaxEntryArrayBytes = 1 << 20;
// Read at once while the entry array is read.
constexpr uint32_t kChunkSectors = 32;
// A GPT's header and entry array reach at least this far.
constexpr uint64_t kGptTableEnd = 33;

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t le64(const uint8_t* p)
{
    return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32;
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

// An MBR as the kernel takes one: the signature, and every entry marked
// bootable or not.
bool isMbr(const uint8_t* s0)
{
    if (s0[510] != 0x55 || s0[511] != 0xAA)
        return false;
    for (int i = 0; i < 4; ++i) {
        const uint8_t boot = s0[446 + 16 * i];
        if (boot != 0 && boot != 0x80)
            return false;
    }
    return true;
}

// The GPT behind a protective MBR: its header and entry array from LBA 1, and
// the partitions it names.
void addGpt(const SectorReader& read, uint64_t diskLast, std::vector<ProtectedRange>& out)
{
    uint8_t header[512];
    if (!read(1, 1, header)) {
        add(out, 1, diskLast, diskLast, "its GPT, which cannot be read");
        return;
    }
    if (std::memcmp(header, "EFI PART", 8) != 0) {
        add(out, 1, kGptTableEnd, diskLast, "the place of its GPT header and partition-entry array");
        return;
    }
    const uint64_t arrayLba = le64(header + 72);
    const uint64_t count = le32(header + 80);
    const uint64_t size = le32(header + 84);
    const uint64_t bytes = count * size;
    const uint64_t sectors = (bytes + 511) / 512;
    const bool placed = size >= 128 && size <= 4096 && size % 8 == 0 && bytes <= kMaxEntryArrayBytes
                        && arrayLba >= 2 && arrayLba <= diskLast && sectors <= diskLast - arrayLba + 1;
    if (!placed) {
        add(out, 1, diskLast, diskLast, "its GPT, whose header places no partition-entry array on the disk");
        return;
    }
    std::vector<uint8_t> array(sectors * 512);
    for (uint64_t done = 0; done < sectors;) {
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(kChunkSectors, sectors - done));
        if (!read(arrayLba + done, n, array.data() + done * 512)) {
            add(out, 1, diskLast, diskLast, "its GPT, whose partition-entry array cannot be read");
            return;
        }
        done += n;
    }
    add(out, 1, std::max(kGptTableEnd, arrayLba + sectors - 1), diskLast,
        "its GPT header and partition-entry array");
    static const uint8_t unused[16] = {};
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* e = array.data() + i * size;
        if (std::memcmp(e, unused, sizeof unused) != 0)
            add(out, le64(e + 32), le64(e + 40), diskLast, "partition " + std::to_string(i + 1) + " of its GPT");
    }
}

}  // namespace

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

std::vector<ProtectedRange> PartitionTableRanges(const SectorReader& read, uint64_t sectors)
{
    std::vector<ProtectedRange> out;
    if (sectors == 0)
        return out;
    const uint64_t diskLast = sectors - 1;
    uint8_t s0[512];
    if (!read(0, 1, s0)) {
        add(out, 0, diskLast, diskLast, "the whole disk, as its partition table cannot be read");
        return out;
    }
    if (!isMbr(s0))
        return out;
    add(out, 0, 0, diskLast, "its MBR");
    bool protective = false;
    for (int i = 0; i < 4; ++i) {
        const uint8_t* entry = s0 + 446 + 16 * i;
        const uint8_t type = entry[4];
        const uint64_t start = le32(entry + 8);
        const uint64_t count = le32(entry + 12);
        protective = protective || type == 0xEE;
        // A protective entry stands for the whole disk, not for a partition.
        if (type != 0 && type != 0xEE && count != 0)
            add(out, start, start + count - 1, diskLast, "partition " + std::to_string(i + 1) + " of its MBR");
    }
    if (protective)
        addGpt(read, diskLast, out);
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
