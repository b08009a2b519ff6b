#pragma once
// Media for the block-device drive layer that tests and benchmarks can make:
// regular files standing in for whole disks through the layer's test seam,
// and a simulated controller chip answering through such media (files or
// loop devices), so that the real layer and the real controller code run
// against a chip that speaks the protocol.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/block_drives.h"
#include "simulator/sim_enclosure.h"

// The block-device layer over regular files: the same layer, with files
// admitted in place of whole disks. A file's size at admission is its
// device's size. The model and serial of file F lie in identityRoot/F/.
// The layer's reports of refused writes are kept, not printed.
class FileBackedDrives : public platform::BlockDriveLayer {
public:
    explicit FileBackedDrives(std::vector<std::string> files, std::string identityRoot = {});

    const std::vector<std::string>& refusals() const { return m_refusals; }

protected:
    std::string refusalOf(const std::string& path, unsigned mode, uint64_t rdev) override;
    bool sizeOf(int fd, uint64_t& bytes) override;
    std::string identityFolderOf(const std::string& path) override;
    void reportRefusal(const std::string& line) override;

private:
    std::string m_identityRoot;
    std::vector<std::string> m_refusals;
};

// A drive layer that hands every call to an inner layer and records each
// write: its first LBA, its sectors and whether the inner layer let it
// through. A test may act as another program right after each write, before
// anything else reaches the drive (the read-back of a command sector).
class WriteRecorder : public platform::DriveLayer {
public:
    explicit WriteRecorder(platform::DriveLayer& inner) : m_inner(inner) {}

    struct Write {
        int64_t lba = 0;
        size_t sectors = 0;
        bool passed = false;
    };
    const std::vector<Write>& writes() const { return m_writes; }
    // Called after every write with its record, the last of writes().
    void setAfterWrite(std::function<void(const Write&)> hook) { m_afterWrite = std::move(hook); }

    std::string drivePath(int number) override { return m_inner.drivePath(number); }
    std::unique_ptr<platform::Drive> open(const std::string& path) override;
    void beginProbe() override { m_inner.beginProbe(); }
    std::unique_ptr<platform::Drive> openToProbe(const std::string& path) override;
    void reenumerate() override { m_inner.reenumerate(); }

private:
    platform::DriveLayer& m_inner;
    std::vector<Write> m_writes;
    std::function<void(const Write&)> m_afterWrite;
};

// A partition as a table names it.
struct TablePartition {
    uint64_t first = 0;     // LBA
    uint64_t sectors = 0;
    uint32_t entry = 0;     // its entry, from 1; 0 for the one after the last
    uint8_t type = 0x83;    // in an MBR
};

// Writes an MBR naming the partitions in the order given at the start of the
// file; false when it cannot.
bool WriteMbr(const std::string& file, const std::vector<TablePartition>& partitions);

// Writes a protective MBR, a GPT header at LBA 1 with its entry array of
// `entries` entries of 128 bytes from LBA 2 naming the partitions, and the
// backup array and header at the file's end, with their checksums; false
// when it cannot.
bool WriteGpt(const std::string& file, const std::vector<TablePartition>& partitions, uint32_t entries = 128);

// A drive layer that hands every call to an inner layer, while the simulated
// enclosure's drive of the same number sees what the host writes and answers
// through the medium: after a write the written bytes go to the simulated
// drive, and before a read the simulated drive's bytes are placed in the
// medium. The medium of drive n is the regular file media[n] (the drive's own
// file, or a loop device's backing file), reached through a shared mapping
// so that the bridge itself makes no system call.
class ChipOnMedia : public platform::DriveLayer {
public:
    ChipOnMedia(platform::DriveLayer& inner, sim::SimEnclosure& chip, const std::vector<std::string>& media);
    ~ChipOnMedia() override;
    ChipOnMedia(const ChipOnMedia&) = delete;
    ChipOnMedia& operator=(const ChipOnMedia&) = delete;

    // Whether every medium could be mapped.
    bool ready() const { return m_ready; }

    std::string drivePath(int number) override;
    std::unique_ptr<platform::Drive> open(const std::string& path) override;
    void beginProbe() override { m_inner.beginProbe(); }
    std::unique_ptr<platform::Drive> openToProbe(const std::string& path) override;
    void reenumerate() override;

    // The next read of any drive fails for real: its medium file is cut to
    // nothing for that read and given its size back after it (the bytes come
    // back from the chip before every read). For media that are the drives'
    // own files.
    void failNextRead() { m_failNextRead = true; }

    struct Medium {
        std::string path;
        uint8_t* bytes = nullptr;
        size_t size = 0;
    };

private:
    std::unique_ptr<platform::Drive> bridge(std::unique_ptr<platform::Drive> inner, const std::string& path);

    platform::DriveLayer& m_inner;
    sim::SimEnclosure& m_chip;
    std::vector<Medium> m_media;
    bool m_ready = true;
    bool m_failNextRead = false;
};

// Makes a sparse file of the given size; false when it cannot.
bool MakeSparseFile(const std::string& path, uint64_t bytes);

// The access modes (O_RDONLY, O_WRONLY or O_RDWR) of this process's open
// descriptors of a file.
std::vector<int> OpenDescriptorModes(const std::string& path);

// Counts the opens and closes of files as inotify reports them (identical
// events in a row count once). A close of a file opened for writing is what
// makes udev probe a block device again.
class FileEvents {
public:
    explicit FileEvents(const std::vector<std::string>& paths);
    ~FileEvents();
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    bool watching() const { return m_fd >= 0; }

    struct Counts {
        int opens = 0;
        int closesAfterWrite = 0;
        int closesAfterRead = 0;
    };
    // What happened since the last call.
    Counts take();

private:
    int m_fd = -1;
};
