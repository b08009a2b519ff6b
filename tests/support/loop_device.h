#pragma once
// Real block devices for tests, over temporary files: a loop device, its
// partitions and a read-only mount of it. Where this machine cannot make them
// (not root, no loop support, no mkfs), the calls say why, so that the test
// can skip with that message. Everything made is undone on destruction, on
// every path.

#include <cstdint>
#include <string>
#include <vector>

// How a loop device is attached.
struct LoopOptions {
    bool readOnly = false;
    uint64_t offset = 0;      // bytes of the file before the device's first
    uint64_t sizeLimit = 0;   // bytes; 0 for the rest of the file
    int number = -1;          // the device of that number, -1 for any free one
};

class LoopDevice {
public:
    LoopDevice() = default;
    ~LoopDevice();
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;

    // Attaches the file (or a block device) to a free loop device, read-only
    // if asked; false with the reason. The device comes without partitions:
    // those the kernel still lists for its number from an earlier user
    // (partitions added by hand outlive a detach) are dropped first, and a
    // device where one cannot be dropped is not taken.
    bool attach(const std::string& file, std::string& why, bool readOnly = false);
    bool attach(const std::string& file, const LoopOptions& options, std::string& why);
    const std::string& path() const { return m_path; }

    // The sectors written to the device since it was attached, as the
    // kernel counts them: what reached it from any program.
    uint64_t sectorsWritten() const;

    // Adds partition number over [start, start + length) bytes and returns
    // its device path in partition; false with the reason.
    bool addPartition(int number, int64_t start, int64_t length, std::string& partition, std::string& why);

private:
    uint64_t writeCount() const;
    // Drops every partition the kernel lists for the device; the names of
    // those it could not drop.
    std::vector<std::string> dropListedPartitions();

    int m_fd = -1;
    std::string m_path;
    uint64_t m_writtenBefore = 0;
    std::vector<int> m_partitions;
};

// The partitions the kernel lists for a whole disk ("loop0p1"), by the
// disk's device path.
std::vector<std::string> ListedPartitions(const std::string& device);

// A read-only mount, undone on destruction.
class ReadOnlyMount {
public:
    ReadOnlyMount() = default;
    ~ReadOnlyMount();
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool mount(const std::string& device, const std::string& folder, const std::string& type, std::string& why);

private:
    std::string m_folder;
};

// Makes an ext4 file system in the file with mkfs.ext4; false with the reason.
bool MakeExt4(const std::string& file, std::string& why);

// The path of one of the system's programs (mkfs.ext4, sfdisk, partx ...);
// empty when it is not installed.
std::string SystemTool(const std::string& name);

// Runs a system program with its arguments, the text given on its standard
// input, and waits for it; false with the reason when it is missing, cannot
// run or fails.
bool RunTool(const std::vector<std::string>& args, std::string& why, const std::string& input = {});

// The bytes of a file, for comparing before and after.
std::string FileBytes(const std::string& path);
