#include "platform/protected_sectors.h"

#include <blkid/blkid.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace platform {

namespace {

// A GPT header and its entry array reach at least this far.
constexpr uint64_t kGptTableEnd = 33;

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

// The sectors a GPT keeps for itself, from the header libblkid believed
// (primary or backup): the protective MBR, LBAs 1 to the first usable one,
// everything past the last usable one, and the entry array wherever the
// header places it.
void addGpt(int fd, uint64_t headerOffset, uint64_t sectorSize, uint64_t diskLast, std::vector<ProtectedRange>& out)
{
    add(out, 0, 0, diskLast, "its protective MBR");
    uint8_t header[512];
    if (sectorSize < 512 || sectorSize % 512 != 0
        || ::pread(fd, header, sizeof header, static_cast<off_t>(headerOffset)) != static_cast<ssize_t>(sizeof header)) {
        add(out, 1, diskLast, diskLast, "its GPT, whose header cannot be read again");
        return;
    }
    const uint64_t scale = sectorSize / 512;   // 512-byte sectors per logical block
    const uint64_t firstUsable = le64(header + 40);
    const uint64_t lastUsable = le64(header + 48);
    const uint64_t arrayLba = le64(header + 72);
    const uint64_t arrayBytes = uint64_t(le32(header + 80)) * le32(header + 84);
    const uint64_t limit = (diskLast + 1) / scale;   // nothing larger is believed
    if (firstUsable > limit || lastUsable > limit || arrayLba > limit || arrayBytes > (diskLast + 1) * 512) {
        add(out, 1, diskLast, diskLast, "its GPT, whose header places its table off the disk");
        return;
    }
    add(out, 1, std::max(kGptTableEnd, firstUsable * scale - 1), diskLast,
        "its GPT header and partition-entry array");
    add(out, (lastUsable + 1) * scale, diskLast, diskLast, "its backup GPT header and partition-entry array");
    if (arrayBytes > 0)
        add(out, arrayLba * scale, arrayLba * scale + (arrayBytes + 511) / 512 - 1, diskLast,
            "its GPT partition-entry array");
}

}  // namespace

DiskContents ReadDiskContents(int fd, uint64_t sectors)
{
    DiskContents out;
    if (sectors == 0)
        return out;
    const uint64_t diskLast = sectors - 1;
    auto unreadable = [&] {
        out.ranges.clear();
        add(out.ranges, 0, diskLast, diskLast, "the whole disk, as it cannot be read");
        return out;
    };
    Probe probe(blkid_new_probe());
    if (!probe || blkid_probe_set_device(probe.get(), fd, 0, static_cast<blkid_loff_t>(sectors * 512)) != 0)
        return unreadable();

    // Signatures on the whole device.
    blkid_probe_enable_partitions(probe.get(), 0);
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_TYPE | BLKID_SUBLKS_USAGE);
    int rc = blkid_do_safeprobe(probe.get());
    if (rc < -1)
        out.wholeUse = "holds signatures of more than one kind on its whole device";
    else if (rc < 0)
        return unreadable();
    else if (rc == 0)
        out.wholeUse = useOf(valueOf(probe.get(), "TYPE"), valueOf(probe.get(), "USAGE"));

    // Partition tables.
    blkid_probe_enable_superblocks(probe.get(), 0);
    blkid_probe_enable_partitions(probe.get(), 1);
    blkid_probe_set_partitions_flags(probe.get(), BLKID_PARTS_MAGIC);
    rc = blkid_do_safeprobe(probe.get());
    if (rc == 1)
        return out;
    if (rc < -1) {
        add(out.ranges, 0, diskLast, diskLast, "the whole disk, as its partition tables contradict each other");
        return out;
    }
    if (rc < 0)
        return unreadable();
    if (valueOf(probe.get(), "PTTYPE") == "PMBR") {
        add(out.ranges, 0, diskLast, diskLast, "the whole disk, as its protective MBR names no valid GPT");
        return out;
    }
    blkid_partlist list = blkid_probe_get_partitions(probe.get());
    blkid_parttable table = list ? blkid_partlist_get_table(list) : nullptr;
    if (!table)
        return unreadable();
    const std::string type = blkid_parttable_get_type(table) ? blkid_parttable_get_type(table) : "";
    const auto offset = static_cast<uint64_t>(std::max<blkid_loff_t>(0, blkid_parttable_get_offset(table)));
    if (type == "gpt")
        addGpt(fd, offset, blkid_probe_get_sectorsize(probe.get()), diskLast, out.ranges);
    else
        add(out.ranges, offset / 512, offset / 512, diskLast, tableName(type));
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
                + tableName(ownType ? ownType : type));
    }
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
