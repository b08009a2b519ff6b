/*
 * Provides drive layers over ordinary files, wrappers that watch or alter the traffic to another
 * layer, and helpers that build and inspect such files. WriteRecorder and ChipOnMedia both open a
 * drive through their inner layer and wrap it in a Drive that forwards calls and adds its own step
 * around reads or writes. The wrapped drives refer to state in the layer that opened them, so that
 * layer must outlive them. The table writers lay out sectors in memory and write them to a file
 * that already exists.
 */
#include "tests/support/file_drives.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

FileBackedDrives::FileBackedDrives(std::vector<std::string> files, std::string identityRoot)
    : BlockDriveLayer(std::move(files)), m_identityRoot(std::move(identityRoot))
{
}

std::string FileBackedDrives::refusalOf(const std::string& path, unsigned mode, uint64_t)
{
    // An empty string admits the file; other text is the reason for refusing it.
    return S_ISREG(mode) ? std::string() : path + " is not a regular file";
}

bool FileBackedDrives::sizeOf(int fd, uint64_t& bytes)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return false;
    bytes = static_cast<uint64_t>(st.st_size);
    return true;
}

std::string FileBackedDrives::identityFolderOf(const std::string& path)
{
    if (m_identityRoot.empty())
        return {};
    // The part after the last slash names the folder: with root "/tmp/id", "/tmp/a/disk0" gives
    // "/tmp/id/disk0". For a path without a slash, npos + 1 wraps to 0 and the whole path is used.
    return m_identityRoot + "/" + path.substr(path.rfind('/') + 1);
}

void FileBackedDrives::reportRefusal(const std::string& line)
{
    m_refusals.push_back(line);
}

namespace {

// Holds references to the recorder's list and hook, not copies, so drives opened from one recorder
// share a single list in write order, and a hook set later also reaches drives already open.
class RecordedDrive : public platform::Drive {
public:
    RecordedDrive(std::unique_ptr<platform::Drive> inner, std::vector<WriteRecorder::Write>& writes,
                  const std::function<void(const WriteRecorder::Write&)>& afterWrite)
        : m_inner(std::move(inner)), m_writes(writes), m_afterWrite(afterWrite)
    {
    }

    bool readAt(int64_t offset, void* buffer, size_t count) override { return m_inner->readAt(offset, buffer, count); }
    bool readBackAt(int64_t offset, void* buffer, size_t count, ReplyCheck isReply) override
    {
        return m_inner->readBackAt(offset, buffer, count, isReply);
    }
    bool writeAt(int64_t offset, const void* buffer, size_t count) override
    {
        const bool passed = m_inner->writeAt(offset, buffer, count);
        // Bytes become 512-byte sectors: offset 1024 with count 1536 is recorded as LBA 2, 3
        // sectors. The entry is added after the inner write because it holds its result; failed
        // writes are recorded too.
        m_writes.push_back({offset / 512, count / 512, passed});
        // The hook receives a reference into the list, which a further recorded write may move; a
        // hook that writes through a recorded drive should copy what it needs first.
        if (m_afterWrite)
            m_afterWrite(m_writes.back());
        return passed;
    }
    bool ataIdentify(std::array<uint8_t, 512>& out) override { return m_inner->ataIdentify(out); }
    bool queryProperty(std::string& model, std::string& serial) override
    {
        return m_inner->queryProperty(model, serial);
    }
    bool probeEnded() const override { return m_inner->probeEnded(); }

private:
    std::unique_ptr<platform::Drive> m_inner;
    std::vector<WriteRecorder::Write>& m_writes;
    const std::function<void(const WriteRecorder::Write&)>& m_afterWrite;
};

void putLe32(uint8_t* p, uint64_t v)
{
    // Lowest byte first, whatever the host's byte order. Bits above the low 32 are dropped, which
    // putLe64 relies on for its first half.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void putLe64(uint8_t* p, uint64_t v)
{
    putLe32(p, v);
    putLe32(p + 4, v >> 32);
}

uint32_t Crc32(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The common reflected CRC-32, the one GPT uses, bit by bit. The subtraction yields all
        // ones when the low bit is set and zero otherwise, so the polynomial is applied without a
        // branch. The ASCII digits "123456789" give 0xCBF43926.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// The MBR's sector with these entries (type, first LBA, sectors).
std::vector<uint8_t> MbrSector(const std::vector<std::array<uint64_t, 3>>& entries)
{
    std::vector<uint8_t> s0(512, 0);
    for (size_t i = 0; i < entries.size() && i < 4; ++i) {
        // The table starts at byte 446 with 16 bytes an entry, so the second lies at 462. The type
        // is at byte 4, the first LBA at 8 and the sector count at 12; the cylinder-head-sector
        // fields stay zero.
        uint8_t* e = &s0[446 + 16 * i];
        e[4] = static_cast<uint8_t>(entries[i][0]);
        putLe32(e + 8, entries[i][1]);
        // The field has 32 bits, so a larger count is capped, not cut to its low bits. A
        // protective entry on a very large disk depends on this.
        putLe32(e + 12, std::min<uint64_t>(entries[i][2], 0xFFFFFFFFu));
    }
    s0[510] = 0x55;
    s0[511] = 0xAA;
    return s0;
}

bool WriteAt(const std::string& file, uint64_t offset, const std::vector<uint8_t>& bytes)
{
    // Opening for both input and output keeps the existing contents and does not create the file.
    // A failed open or write leaves the stream in error, so the flush result reports it.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f.flush());
}

// The entry numbers of the partitions, from 1.
std::vector<uint32_t> EntryNumbers(const std::vector<TablePartition>& partitions)
{
    std::vector<uint32_t> numbers;
    uint32_t next = 1;
    for (const TablePartition& p : partitions) {
        // An entry of 0 continues from the partition before it: 0, 5, 0 become 1, 5, 6.
        numbers.push_back(p.entry ? p.entry : next);
        next = numbers.back() + 1;
    }
    return numbers;
}

}  // namespace

std::unique_ptr<platform::Drive> WriteRecorder::open(const std::string& path)
{
    auto inner = m_inner.open(path);
    if (!inner)
        return nullptr;
    return std::make_unique<RecordedDrive>(std::move(inner), m_writes, m_afterWrite);
}

std::unique_ptr<platform::Drive> WriteRecorder::openToProbe(const std::string& path)
{
    auto inner = m_inner.openToProbe(path);
    if (!inner)
        return nullptr;
    return std::make_unique<RecordedDrive>(std::move(inner), m_writes, m_afterWrite);
}

bool WriteMbr(const std::string& file, const std::vector<TablePartition>& partitions)
{
    std::vector<std::array<uint64_t, 3>> entries(4, std::array<uint64_t, 3>{0, 0, 0});
    const std::vector<uint32_t> numbers = EntryNumbers(partitions);
    for (size_t i = 0; i < partitions.size(); ++i) {
        // Checked before anything is written, so a bad number leaves the file as it was. If two
        // partitions have the same number, the later one replaces the earlier.
        if (numbers[i] < 1 || numbers[i] > 4)
            return false;
        entries[numbers[i] - 1] = {partitions[i].type, partitions[i].first, partitions[i].sectors};
    }
    return WriteAt(file, 0, MbrSector(entries));
}

bool WriteGpt(const std::string& file, const std::vector<TablePartition>& partitions, uint32_t entries)
{
    struct stat st{};
    // Rounded up to whole sectors: 128 entries take 16384 bytes, or 32 sectors. The file then
    // needs at least 68 sectors: two arrays, two headers, the MBR and one usable sector.
    const uint64_t arraySectors = (uint64_t(entries) * 128 + 511) / 512;
    if (::stat(file.c_str(), &st) != 0 || uint64_t(st.st_size) / 512 < 2 * arraySectors + 4)
        return false;
    const uint64_t last = static_cast<uint64_t>(st.st_size) / 512 - 1;
    std::vector<uint8_t> array(arraySectors * 512, 0);
    const std::vector<uint32_t> numbers = EntryNumbers(partitions);
    for (size_t i = 0; i < partitions.size(); ++i) {
        if (numbers[i] < 1 || numbers[i] > entries)
            return false;
        uint8_t* e = &array[128 * (numbers[i] - 1)];
        std::memset(e, 0xA5, 16);                            // a type
        std::memset(e + 16, static_cast<int>(i + 1), 16);    // its own identity
        putLe64(e + 32, partitions[i].first);
        // GPT stores the last LBA inclusively: first 2048 with 2048 sectors ends at 4095.
        putLe64(e + 40, partitions[i].first + partitions[i].sectors - 1);
    }
    // Builds either header. The primary and the backup differ in their own LBA, the other's LBA
    // and where their array starts, and therefore also in their checksum.
    auto header = [&](uint64_t self, uint64_t other, uint64_t arrayLba) {
        std::vector<uint8_t> h(512, 0);
        std::memcpy(h.data(), "EFI PART", 8);
        putLe32(&h[8], 0x00010000);
        putLe32(&h[12], 92);
        putLe64(&h[24], self);
        putLe64(&h[32], other);
        putLe64(&h[40], 2 + arraySectors);
        // The last usable sector lies just before the backup array. In a file of 2048 sectors with
        // 128 entries, last is 2047, the array starts at 2015 and this is 2014.
        putLe64(&h[48], last - arraySectors - 1);
        std::memset(&h[56], 0x5A, 16);                       // the disk's identity
        putLe64(&h[72], arrayLba);
        putLe32(&h[80], entries);
        putLe32(&h[84], 128);
        // Covers the entries alone, without the padding that fills the last sector of the array.
        putLe32(&h[88], Crc32(array.data(), uint64_t(entries) * 128));
        // Must come last: it covers the first 92 bytes, including the array's checksum, and its
        // own field has to be zero while it is computed.
        putLe32(&h[16], Crc32(h.data(), 92));
        return h;
    };
    // The writes stop at the first failure, which may leave part of the table in the file. The
    // protective entry starts at LBA 1 and spans last sectors, that is, everything after the MBR.
    return WriteAt(file, 0, MbrSector({{0xEE, 1, last}})) && WriteAt(file, 512, header(1, last, 2))
           && WriteAt(file, 1024, array) && WriteAt(file, (last - arraySectors) * 512, array)
           && WriteAt(file, last * 512, header(last, 1, last - arraySectors));
}

namespace {

// Wraps one drive together with its simulated counterpart. The medium's bytes point into a mapping
// owned by ChipOnMedia and the failure flag is shared by its drives, so neither may be used once
// that object is gone.
class BridgedDrive : public platform::Drive {
public:
    BridgedDrive(std::unique_ptr<platform::Drive> inner, std::unique_ptr<platform::Drive> chip,
                 ChipOnMedia::Medium medium, bool& failNextRead)
        : m_inner(std::move(inner)), m_chip(std::move(chip)), m_medium(std::move(medium)), m_failNextRead(failNextRead)
    {
    }

    bool readAt(int64_t offset, void* buffer, size_t count) override
    {
        return read(offset, count, [&] { return m_inner->readAt(offset, buffer, count); });
    }

    bool readBackAt(int64_t offset, void* buffer, size_t count, ReplyCheck isReply) override
    {
        return read(offset, count, [&] { return m_inner->readBackAt(offset, buffer, count, isReply); });
    }

    bool writeAt(int64_t offset, const void* buffer, size_t count) override
    {
        // The host's write goes first, and a failed one is not passed on. The chip is then given
        // the mapped bytes, not the caller's buffer.
        const bool ok = m_inner->writeAt(offset, buffer, count);
        // The chip sees what reached the medium.
        if (ok && m_chip && within(offset, count))
            m_chip->writeAt(offset, m_medium.bytes + offset, count);
        return ok;
    }

    bool ataIdentify(std::array<uint8_t, 512>& out) override { return m_inner->ataIdentify(out); }
    bool queryProperty(std::string& model, std::string& serial) override
    {
        return m_inner->queryProperty(model, serial);
    }
    bool probeEnded() const override { return m_inner->probeEnded(); }

private:
    bool read(int64_t offset, size_t count, const std::function<bool()>& innerRead)
    {
        // The chip fills the medium before the host reads it, so the inner read picks up its
        // reply. Outside the mapping, or without a chip, the inner drive answers alone.
        if (m_chip && within(offset, count))
            m_chip->readAt(offset, m_medium.bytes + offset, count);
        // A drive without a mapped medium leaves the request pending for the next drive that has
        // one.
        if (!m_failNextRead || m_medium.path.empty())
            return innerRead();
        // Cleared first, so that a single read is affected. The chip has already written its bytes
        // by now; touching the mapping of an empty file would raise SIGBUS. The restored file
        // holds zeros until it is filled again.
        m_failNextRead = false;
        // Nothing touches the mapping while the file is cut.
        const bool cut = ::truncate(m_medium.path.c_str(), 0) == 0;
        const bool ok = innerRead();
        const bool restored = ::truncate(m_medium.path.c_str(), static_cast<off_t>(m_medium.size)) == 0;
        return ok && cut && restored;
    }

    bool within(int64_t offset, size_t count) const
    {
        // Checking count against the size first keeps the subtraction from wrapping, and no sum of
        // offset and count can overflow. With 4096 bytes and count 512, the highest offset
        // accepted is 3584.
        return m_medium.bytes && offset >= 0 && count <= m_medium.size
               && static_cast<size_t>(offset) <= m_medium.size - count;
    }

    std::unique_ptr<platform::Drive> m_inner;
    std::unique_ptr<platform::Drive> m_chip;
    ChipOnMedia::Medium m_medium;
    bool& m_failNextRead;
};

}  // namespace

ChipOnMedia::ChipOnMedia(platform::DriveLayer& inner, sim::SimEnclosure& chip, const std::vector<std::string>& media)
    : m_inner(inner), m_chip(chip)
{
    for (const std::string& path : media) {
        Medium m;
        m.path = path;
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        struct stat st{};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
            // MAP_SHARED makes bytes placed here visible to reads of the file, and file writes
            // visible here; a private mapping would cut the chip off from the host.
            void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED) {
                m.bytes = static_cast<uint8_t*>(p);
                m.size = static_cast<size_t>(st.st_size);
            }
        }
        // The mapping stays valid after its descriptor is closed.
        if (fd >= 0)
            ::close(fd);
        m_ready = m_ready && m.bytes;
        if (!m.bytes)
            m.path.clear();
        // A medium that could not be mapped is still added, with an empty path and no bytes, so
        // that the index remains the drive number.
        m_media.push_back(m);
    }
}

ChipOnMedia::~ChipOnMedia()
{
    // Drives opened from this layer carry copies of these pointers, so they must be destroyed
    // first.
    for (const Medium& m : m_media)
        if (m.bytes)
            ::munmap(m.bytes, m.size);
}

std::string ChipOnMedia::drivePath(int number)
{
    return m_inner.drivePath(number);
}

std::unique_ptr<platform::Drive> ChipOnMedia::open(const std::string& path)
{
    return bridge(m_inner.open(path), path);
}

std::unique_ptr<platform::Drive> ChipOnMedia::openToProbe(const std::string& path)
{
    return bridge(m_inner.openToProbe(path), path);
}

std::unique_ptr<platform::Drive> ChipOnMedia::bridge(std::unique_ptr<platform::Drive> inner, const std::string& path)
{
    if (!inner)
        return nullptr;
    // The path is turned back into a drive number by asking the inner layer for each number's
    // path. If none matches, the drive gets no chip and no medium, and its calls simply pass
    // through.
    int number = -1;
    for (int n = 0; n < platform::kMaxDrives && number < 0; ++n)
        if (m_inner.drivePath(n) == path)
            number = n;
    Medium medium;
    if (number >= 0 && number < static_cast<int>(m_media.size()))
        medium = m_media[number];
    auto chip = number >= 0 ? m_chip.open(sim::SimEnclosure::pathOf(number)) : nullptr;
    return std::make_unique<BridgedDrive>(std::move(inner), std::move(chip), medium, m_failNextRead);
}

void ChipOnMedia::reenumerate()
{
    m_inner.reenumerate();
    m_chip.reenumerate();
}

bool MakeSparseFile(const std::string& path, uint64_t bytes)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Extending the emptied file allocates no data blocks on file systems with sparse files, and
    // the contents read as zeros. If this fails, an empty file is left behind.
    const bool ok = ::ftruncate(fd, static_cast<off_t>(bytes)) == 0;
    ::close(fd);
    return ok;
}

FileEvents::FileEvents(const std::vector<std::string>& paths)
{
    // IN_NONBLOCK is what lets take() end: once the queue is empty, read returns -1 at once and
    // does not wait for another event.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    for (const std::string& p : paths) {
        // One path that cannot be watched closes the whole instance, so watching() is true only
        // when every path is covered, and take() then returns zeros.
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, p.c_str(), IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
}

FileEvents::~FileEvents()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileEvents::Counts FileEvents::take()
{
    Counts counts;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = m_fd >= 0 ? ::read(m_fd, buffer, sizeof buffer) : -1;
        if (n <= 0)
            break;
        // Events vary in length: a fixed header followed by len bytes of name. The kernel returns
        // whole events, so stepping by both parts lands on the next header.
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            counts.opens += (e->mask & IN_OPEN) ? 1 : 0;
            counts.closesAfterWrite += (e->mask & IN_CLOSE_WRITE) ? 1 : 0;
            counts.closesAfterRead += (e->mask & IN_CLOSE_NOWRITE) ? 1 : 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    return counts;
}

std::vector<int> OpenDescriptorModes(const std::string& path)
{
    std::vector<int> modes;
    char wanted[PATH_MAX];
    // The links under /proc/self/fd show resolved paths, so the wanted path has to be resolved as
    // well; a symbolic link would otherwise match nothing. If the file does not exist, the result
    // is empty.
    if (!::realpath(path.c_str(), wanted))
        return modes;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return modes;
    while (const dirent* e = ::readdir(fds)) {
        if (e->d_name[0] == '.')
            continue;
        char target[PATH_MAX] = {};
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        // readlink adds no terminator, so the comparison uses the returned length.
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0 || std::string(target, static_cast<size_t>(n)) != wanted)
            continue;
        std::ifstream info(std::string("/proc/self/fdinfo/") + e->d_name);
        std::string key;
        while (info >> key) {
            // The kernel prints the flags in octal. "0100002" masked with O_ACCMODE leaves 2,
            // which is O_RDWR on Linux. Each matching descriptor adds its own mode, so a file
            // opened twice appears twice.
            if (key == "flags:") {
                std::string octal;
                info >> octal;
                modes.push_back(static_cast<int>(std::stol(octal, nullptr, 8)) & O_ACCMODE);
                break;
            }
        }
    }
    ::closedir(fds);
    return modes;
}
