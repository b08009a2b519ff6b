// Reading a disk's tables as the block-drive layer reads them when it admits
// a disk and before each probe (libblkid's signature probe and partition
// list, libfdisk, the kernel's rules), over sparse image files of 5 GiB: an
// ordinary GPT disk beside the largest tables within reason and disks whose
// tables are made to lead a reader astray (entry arrays of gibibytes, entries
// of one byte, a full array of entries in use, a long chain of extended boot
// records, table sectors only one reader finds). Each reports its time per
// reading and, as peak_MiB, the memory one reading takes at its peak,
// measured in a child process (its resident set's high-water mark, reset just
// before the reading), so that nothing else counts.

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "platform/protected_sectors.h"
#include "tests/support/file_drives.h"
#include "tests/support/table_images.h"

namespace {

// Room for the largest entry array a header can name below 4 GiB.
constexpr uint64_t kDisk = (5ull << 30) / 512;

struct Disk {
    const char* name;
    std::function<bool(const std::string&)> make;
};

// A GPT disk of n entries of 128 bytes, the first `used` of them in use.
std::function<bool(const std::string&)> GptOf(uint32_t n, uint32_t used)
{
    return [n, used](const std::string& f) {
        std::vector<TablePartition> partitions;
        for (uint64_t i = 0; i < used; ++i)
            partitions.push_back({65536 + 2 * i, 1});
        return WriteGpt(f, partitions, n);
    };
}

// An extended partition whose chain holds n records, each naming a
// partition.
std::function<bool(const std::string&)> ChainOf(uint32_t n)
{
    return [n](const std::string& f) {
        bool made = WriteMbr(f, {{2048, 8192, 1, 0x05}});
        for (uint32_t i = 0; i < n && made; ++i)
            made = WriteBootRecord(f, 2048 + i, {{4000, 1, 1, 0x83}, {i + 1, 4096, 2, 0x05}});
        return made;
    };
}

const Disk kDisks[] = {
    {"plain_gpt", [](const std::string& f) { return WriteGpt(f, {{2048, 8192}}); }},
    // The largest tables within reason.
    {"gpt_of_1024_entries_128_in_use", GptOf(1024, 128)},
    {"chain_of_256_extended_boot_records", ChainOf(256)},
    // Tables past reason that the kernel's own bounds let through.
    {"gpt_of_32768_entries_4_MiB", GptOf(32768, 1)},
    {"gpt_of_32768_entries_all_in_use", GptOf(32768, 32768)},
    {"chain_of_1100_extended_boot_records", ChainOf(1100)},
    // Headers past their format's bounds.
    {"primary_naming_1_GiB_of_entries",
     [](const std::string& f) {
         return WriteGpt(f, {{2048, 8192}}) && WriteGptEntryArray(f, 1, 2, 1u << 23, 128, {{2048, 8192}});
     }},
    {"backup_naming_4_GiB_of_entries_behind_a_broken_primary",
     [](const std::string& f) {
         return WriteGpt(f, {{2048, 8192}})
                && WriteGptEntryArray(f, kDisk - 1, 34, (1u << 25) - 1, 128, {{2048, 8192}})
                && WriteBytes(f, 512 + 16, "\x01\x02");
     }},
    {"primary_naming_4096_entries_of_1_byte",
     [](const std::string& f) { return WriteGpt(f, {{2048, 8192}}) && WriteGptEntryArray(f, 1, 2, 4096, 1, {}); }},
    {"primary_naming_4_MiB_of_entries_of_1_byte",
     [](const std::string& f) { return WriteGpt(f, {{2048, 8192}}) && WriteGptEntryArray(f, 1, 2, 4u << 20, 1, {}); }},
    // Table sectors that one reader finds and the others pass over.
    {"primary_of_256_byte_entries_at_lba_39",
     [](const std::string& f) {
         return WriteGpt(f, {{2048, 2048}}) && WriteGptEntryArray(f, 1, 39, 128, 256, {{2048, 2048}});
     }},
    {"extended_entry_of_size_0_at_lba_39",
     [](const std::string& f) {
         return WriteMbr(f, {{39, 0, 2, 0x05}}) && WriteBootRecord(f, 39, {{1, 100, 1, 0x83}});
     }},
    {"aix_magic_over_an_lvm_entry",
     [](const std::string& f) {
         return WriteMbr(f, {{36, 100, 1, 0x8E}}) && WriteBytes(f, 0, "\xC9\xC2\xD4\xC1")
                && WriteBytes(f, 7 * 512, "_LVM");
     }},
    {"solaris_slice_outside_its_partition",
     [](const std::string& f) { return WriteMbr(f, {{2, 30, 1, 0x82}}) && WriteSolarisVtoc(f, 2, {{34, 100}}); }},
    {"minix_subpartition_outside_its_partition",
     [](const std::string& f) {
         return WriteMbr(f, {{2048, 2048, 1, 0x81}}) && WriteBootRecord(f, 2048, {{36, 100, 1, 0x81}});
     }},
};

// A field of /proc/self/status in KiB; 0 when it is missing.
uint64_t StatusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        uint64_t value = 0;
        if (key == field && status >> value)
            return value;
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

// The memory one reading of the image takes at its peak, in bytes, from a
// child process; -1 when it cannot be measured.
double PeakBytes(const std::string& image)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
        // Gives back what the parent freed, so that the reading's allocations
        // show, then resets the high-water mark to what is resident now.
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const uint64_t before = StatusKiB("VmRSS:");
        const platform::DiskContents contents = platform::ReadDiskContents(fd, kDisk);
        benchmark::DoNotOptimize(contents.ranges.data());
        const int64_t peak = fd >= 0 && before > 0 ? int64_t(StatusKiB("VmHWM:") - before) : -1;
        const bool sent = ::write(channel[1], &peak, sizeof peak) == sizeof peak;
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    int64_t peak = -1;
    const bool got = child > 0 && ::read(channel[0], &peak, sizeof peak) == sizeof peak;
    ::close(channel[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return got && peak >= 0 ? double(peak) * 1024 : -1;
}

void ReadTables(benchmark::State& state, const std::string& image)
{
    const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError("cannot open the image");
        return;
    }
    state.counters["peak_MiB"] = PeakBytes(image) / (1 << 20);
    for (auto _ : state) {
        const platform::DiskContents contents = platform::ReadDiskContents(fd, kDisk);
        benchmark::DoNotOptimize(contents.ranges.data());
    }
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    for (const Disk& disk : kDisks) {
        const std::string image = folder.filePath(QString::fromLatin1(disk.name)).toStdString();
        if (!MakeSparseFile(image, kDisk * 512) || !disk.make(image))
            return 1;
        benchmark::RegisterBenchmark((std::string("ReadTables/") + disk.name).c_str(), ReadTables, image)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
