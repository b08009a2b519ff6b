#include "platform/block_drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/netlink.h>
#include <poll.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/protected_sectors.h"
#include "platform/stacked_devices.h"

namespace platform {

namespace {

constexpr size_t kAlign = 4096;

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string readSmallFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string errorText(int error)
{
    return std::strerror(error);
}

// Which device a descriptor reaches: the kernel's disk sequence number, new
// for every disk attached since boot, where there is one; else the device
// number, or for a file its inode.
struct DeviceKey {
    int kind = 0;
    uint64_t a = 0;
    uint64_t b = 0;
    bool operator==(const DeviceKey& o) const { return kind == o.kind && a == o.a && b == o.b; }
    bool operator!=(const DeviceKey& o) const { return !(*this == o); }
};

DeviceKey KeyOf(int fd)
{
#ifdef BLKGETDISKSEQ
    uint64_t sequence = 0;
    if (::ioctl(fd, BLKGETDISKSEQ, &sequence) == 0)
        return {1, sequence, 0};
#endif
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return {};
    if (S_ISBLK(st.st_mode))
        return {2, static_cast<uint64_t>(st.st_rdev), 0};
    return {3, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

std::string sysfsFolderOf(uint64_t rdev)
{
    return "/sys/dev/block/" + std::to_string(major(rdev)) + ":" + std::to_string(minor(rdev));
}

// Whether the path names the block device rdev.
bool isDevice(const std::string& path, uint64_t rdev)
{
    struct stat st{};
    return !path.empty() && path[0] == '/' && ::stat(path.c_str(), &st) == 0 && S_ISBLK(st.st_mode)
           && static_cast<uint64_t>(st.st_rdev) == rdev;
}

// What uses the whole device rdev, as the rest of a refusal; empty when
// nothing does. Its partitions may be in use.
std::string wholeDeviceUse(uint64_t rdev, const std::string& sysfs)
{
    const std::string number = std::to_string(major(rdev)) + ":" + std::to_string(minor(rdev));
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        // id parent major:minor root mount-point options ... - type source ...
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint, field;
        fields >> id >> parent >> device >> root >> mountPoint;
        while (fields >> field && field != "-") {
        }
        std::string type, source;
        fields >> type >> source;
        if (device == number || isDevice(source, rdev))
            return "holds a mounted file system on its whole device (mounted on " + mountPoint + ")";
    }
    std::ifstream swaps("/proc/swaps");
    std::getline(swaps, line);   // the heading
    while (std::getline(swaps, line)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (isDevice(name, rdev))
            return "is in use as swap space";
    }
    if (DIR* holders = ::opendir((sysfs + "/holders").c_str())) {
        std::string holder;
        while (const dirent* e = ::readdir(holders)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
                holder = e->d_name;
                break;
            }
        }
        ::closedir(holders);
        if (!holder.empty())
            return "is in use by " + holder + " on its whole device";
    }
    return {};
}

// A small sysfs or procfs file, read without buffering layers: these are
// read before every write.
bool readSmall(const std::string& path, std::string& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n < 0)
        return false;
    out.assign(buffer, static_cast<size_t>(n));
    return true;
}

// The sectors changed on the disk as its statistics count them: written
// (the seventh field) and discarded (the fourteenth, where the kernel counts
// discards apart; a discarded sector reads back changed too). A partition's
// count for its disk too. Read again through a descriptor kept open.
bool sectorsChanged(int statFd, uint64_t& sectors)
{
    char text[512];
    const ssize_t n = statFd >= 0 ? ::pread(statFd, text, sizeof text - 1, 0) : -1;
    if (n <= 0)
        return false;
    text[n] = '\0';
    const char* at = text;
    uint64_t field[14] = {};
    int fields = 0;
    for (; fields < 14; ++fields) {
        char* end = nullptr;
        field[fields] = std::strtoull(at, &end, 10);
        if (end == at)
            break;
        at = end;
    }
    if (fields < 7)
        return false;
    sectors = field[6] + (fields == 14 ? field[13] : 0);
    return true;
}

// The sectors changed on the listed partitions of a disk, summed.
bool partitionSectorsChanged(const std::string& sysfs, const std::vector<std::string>& names, uint64_t& sectors)
{
    sectors = 0;
    for (const std::string& name : names) {
        const int fd = ::open((sysfs + "/" + name + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
        uint64_t one = 0;
        const bool read = sectorsChanged(fd, one);
        if (fd >= 0)
            ::close(fd);
        if (!read)
            return false;
        sectors += one;
    }
    return true;
}

// Names in a sysfs folder that start with prefix, sorted.
std::vector<std::string> namesIn(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.' && std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The kernel's view of a disk that a change to its contents would alter:
// its partitions with their places, its holders, and the loop devices
// stacked on it (kept in stacked when asked).
std::string kernelView(const std::string& sysfs, const std::string& diskName, uint64_t rdev, uint64_t sectors,
                       std::vector<ProtectedRange>* stacked = nullptr)
{
    std::string view;
    std::string start, size;
    for (const std::string& name : namesIn(sysfs, diskName)) {
        if (!readSmall(sysfs + "/" + name + "/start", start) || !readSmall(sysfs + "/" + name + "/size", size))
            continue;
        view += name + " " + trim(start) + " " + trim(size) + "\n";
    }
    for (const std::string& holder : namesIn(sysfs + "/holders", ""))
        view += "held by " + holder + "\n";
    std::vector<ProtectedRange> loops = StackedLoopDevices(rdev, sectors);
    for (const ProtectedRange& loop : loops)
        view += "under " + loop.what + " " + LbaSpan(loop) + "\n";
    if (stacked)
        *stacked = std::move(loops);
    return view;
}

// Whether the kernel reports the whole device claimed: mounted (in any mount
// namespace), used as swap or by another block layer, or held by a program
// that opened it exclusively. Such a claim makes an exclusive open fail, but
// so does a claimed partition: the claim is the whole device's only when
// none of its partitions is claimed. The exclusive opens are read-only and
// let go at once.
std::string claimOf(const std::string& path, const std::string& sysfs, const std::string& diskName)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_EXCL | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    if (errno != EBUSY)
        return {};
    for (const std::string& name : namesIn(sysfs, diskName)) {
        std::string number;
        struct stat st{};
        const std::string node = "/dev/" + name;
        if (!readSmall(sysfs + "/" + name + "/dev", number) || ::stat(node.c_str(), &st) != 0
            || !S_ISBLK(st.st_mode)
            || std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev)) != trim(number))
            continue;
        const int part = ::open(node.c_str(), O_RDONLY | O_EXCL | O_CLOEXEC | O_NONBLOCK);
        if (part >= 0)
            ::close(part);
        else if (errno == EBUSY)
            return {};
    }
    return "is in use on its whole device (the kernel reports it claimed: mounted, perhaps in another mount "
           "namespace, or held by another program)";
}

}  // namespace

// Tells, with one poll and no disk I/O, when the kernel's view of the disks
// may have changed: the mounts this process sees (/proc/self/mountinfo
// signals a change to poll) and the kernel's events for block devices, as
// when a partition is added or removed. Without the events, every check
// reads the partition lists in sysfs.
struct BlockDriveLayer::KernelWatch {
    KernelWatch()
    {
        fds[0].fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        fds[0].events = POLLPRI;
        fds[1].fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
        fds[1].events = POLLIN;
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_groups = 1;   // the kernel's own events
        if (fds[1].fd >= 0 && ::bind(fds[1].fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fds[1].fd);
            fds[1].fd = -1;
        }
    }
    ~KernelWatch()
    {
        for (const pollfd& p : fds)
            if (p.fd >= 0)
                ::close(p.fd);
    }

    struct Counts {
        uint64_t mounts = 0;
        uint64_t blockEvents = 0;   // grows on every check without the events
    };
    // Numbers that grow with every change seen.
    Counts changes()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (fds[1].fd < 0)
            ++counts.blockEvents;
        for (pollfd& p : fds)
            p.revents = 0;
        if (::poll(fds, 2, 0) <= 0)
            return counts;
        if (fds[0].revents & (POLLERR | POLLPRI))
            ++counts.mounts;
        if (fds[1].revents & POLLIN) {
            char message[8192];
            for (;;) {
                const ssize_t n = ::recv(fds[1].fd, message, sizeof message - 1, MSG_DONTWAIT);
                if (n < 0 && errno == ENOBUFS) {
                    ++counts.blockEvents;   // events were lost: any may have been one
                    continue;
                }
                if (n <= 0)
                    break;
                message[n] = '\0';
                // "action@path", then "KEY=value" strings.
                for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(std::strlen(message + at)) + 1)
                    if (std::strcmp(message + at, "SUBSYSTEM=block") == 0) {
                        ++counts.blockEvents;
                        break;
                    }
            }
        }
        return counts;
    }

    std::mutex mutex;
    pollfd fds[2] = {};
    Counts counts;
};

// The layer as its devices reach it to report, for as long as it lives.
struct BlockDriveLayer::Reporter {
    std::mutex mutex;
    BlockDriveLayer* layer = nullptr;
};

// A device the layer has admitted. Its transfers run one at a time: they share
// the buffer and the kept descriptor.
struct BlockDriveLayer::Device {
    ~Device()
    {
        dropWriter();
        if (statFd >= 0)
            ::close(statFd);
        std::free(buffer);
    }

    bool inRange(int64_t offset, size_t count) const
    {
        return offset >= 0 && offset % 512 == 0 && count % 512 == 0 && count <= size
               && static_cast<uint64_t>(offset) <= size - count;
    }

    uint8_t* bufferFor(size_t count)
    {
        if (count > bufferSize || !buffer) {
            std::free(buffer);
            buffer = nullptr;
            bufferSize = 0;
            void* p = nullptr;
            const size_t want = count < kAlign ? kAlign : count;
            if (::posix_memalign(&p, kAlign, want) != 0)
                return nullptr;
            buffer = p;
            bufferSize = want;
        }
        return static_cast<uint8_t*>(buffer);
    }

    // Opens the kept descriptor for writing, making sure it reaches the
    // device that was admitted.
    bool openWriter(std::string& why)
    {
        if (writeFd >= 0)
            return true;
        const int fd = ::open(path.c_str(), O_RDWR | O_DIRECT | O_SYNC | O_CLOEXEC);
        if (fd < 0) {
            why = "cannot open " + path + " for reading and writing: " + errorText(errno);
            return false;
        }
        if (KeyOf(fd) != key) {
            ::close(fd);
            why = path + " changed while it was being opened";
            return false;
        }
        writeFd = fd;
        return true;
    }

    void dropWriter()
    {
        if (writeFd >= 0)
            ::close(writeFd);
        writeFd = -1;
    }

    void readIdentity()
    {
        identityRead = true;
        struct stat st{};
        if (identityFolder.empty() || ::stat(identityFolder.c_str(), &st) != 0)
            return;
        model = trim(readSmallFile(identityFolder + "/model"));
        serial = trim(readSmallFile(identityFolder + "/serial"));
        if (serial.empty()) {
            // VPD page 80h: four header bytes, then the serial text.
            const std::string vpd = readSmallFile(identityFolder + "/vpd_pg80");
            if (vpd.size() > 4)
                serial = trim(vpd.substr(4));
        }
        identityKnown = true;
    }

    // Works out again what must not be written: the kernel's partitions and
    // the loop devices stacked on the disk, what
    // libblkid reads through a buffered descriptor of its own (whose cache is
    // dropped first: after a file system was made on a partition, the whole
    // disk's cached sectors may be stale), and what uses the whole device.
    // The view it starts from is taken first, so that any change made while
    // it reads shows at the next check.
    void examine()
    {
        // Whatever changed, what this layer saw may have changed too.
        ++generation;
        std::vector<ProtectedRange> stacked;
        if (block) {
            if (statFd < 0)
                statFd = ::open((sysfs + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
            seen = watch->changes();
            view = kernelView(sysfs, diskName, rdev, size / 512, &stacked);
            partitions.clear();
            for (const std::string& name : namesIn(sysfs, diskName))
                if (::access((sysfs + "/" + name + "/partition").c_str(), F_OK) == 0)
                    partitions.push_back(name);
            // The partitions before the disk: a write between the two reads
            // then shows as a difference, never hides one.
            counted = partitionSectorsChanged(sysfs, partitions, expectedInside)
                      && sectorsChanged(statFd, expectedChanged);
        }
        std::vector<ProtectedRange> ranges;
        std::string use;
        if (block) {
            ranges = KernelPartitions(sysfs);
            ranges.insert(ranges.end(), stacked.begin(), stacked.end());
            use = wholeDeviceUse(rdev, sysfs);
            mountedUse = use;
            if (use.empty())
                use = claimOf(path, sysfs, diskName);
        }
        const uint64_t last = size / 512 - 1;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 && KeyOf(fd) == key) {
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            DiskContents contents = ReadDiskContents(fd, size / 512);
            ranges.insert(ranges.end(), contents.ranges.begin(), contents.ranges.end());
            if (use.empty())
                use = contents.wholeUse;
        } else {
            ranges.push_back({0, last, "the whole disk, as it cannot be read"});
        }
        if (fd >= 0)
            ::close(fd);
        wholeUse = use;
        if (!use.empty())
            ranges.insert(ranges.begin(), ProtectedRange{0, last, use, true});
        guarded = std::move(ranges);
    }

    // Examines the device again when the kernel's view of it changed since
    // the last time: from procfs and sysfs, no disk I/O. Usually one poll and
    // one read of the disk's statistics.
    void keepCurrent()
    {
        if (!block)
            return;
        uint64_t written = 0;
        const KernelWatch::Counts now = watch->changes();
        bool changed = !counted || !sectorsChanged(statFd, written);
        if (!changed && now.mounts != seen.mounts) {
            // A mount anywhere else changes nothing here (a partition is
            // protected whether mounted or not); one of the whole device,
            // swap on it or a holder does, as the kernel's tables tell.
            seen.mounts = now.mounts;
            changed = wholeDeviceUse(rdev, sysfs) != mountedUse;
        }
        if (!changed && now.blockEvents != seen.blockEvents) {
            seen = now;
            changed = kernelView(sysfs, diskName, rdev, size / 512) != view;
        }
        if (!changed && written != expectedChanged)
            changed = !onlyInsidePartitions();
        if (changed)
            examine();
    }

    // Whether every change to the disk that this layer did not make landed
    // in a partition the kernel lists, where nothing this layer may write can
    // have changed: a disk whose mounted partitions are busy is then not
    // read again. The disk is read before and after its partitions, and
    // again when a change came in between, so that a change elsewhere always
    // shows as more on the disk than in its partitions and one inside never
    // does.
    bool onlyInsidePartitions()
    {
        for (int attempt = 0; attempt < 4; ++attempt) {
            uint64_t before = 0;
            uint64_t inside = 0;
            uint64_t after = 0;
            if (!sectorsChanged(statFd, before) || !partitionSectorsChanged(sysfs, partitions, inside)
                || !sectorsChanged(statFd, after))
                return false;
            if (before != after)
                continue;
            if (inside < expectedInside || after < expectedChanged
                || after - expectedChanged != inside - expectedInside)
                return false;
            expectedChanged = after;
            expectedInside = inside;
            return true;
        }
        return false;
    }

    // Whether the sectors from first hold exactly the bytes this layer wrote
    // there last, read through fd.
    bool holdsOwnBytes(int fd, uint64_t first, size_t count)
    {
        for (size_t i = 0; i < count / 512; ++i)
            if (!ownBytes.count(first + i))
                return false;
        uint8_t* bytes = bufferFor(count);
        if (!bytes || ::pread(fd, bytes, count, static_cast<off_t>(first * 512)) != static_cast<ssize_t>(count))
            return false;
        for (size_t i = 0; i < count / 512; ++i)
            if (std::memcmp(ownBytes[first + i].last.data(), bytes + i * 512, 512) != 0)
                return false;
        return true;
    }

    // The first of the sectors from first that no longer holds what this
    // layer last read or wrote there: another program wrote it since. Only
    // when another program wrote outside the partitions the kernel lists
    // since the layer saw them is anything read, through fd; -1 when none
    // changed, -2 when they cannot be read.
    int64_t writtenByAnother(int fd, uint64_t first, size_t count)
    {
        bool unsure = false;
        for (size_t i = 0; i < count / 512; ++i) {
            const auto it = lastSeen.find(first + i);
            unsure = unsure || (it != lastSeen.end() && it->second.generation != generation);
        }
        if (!unsure)
            return -1;
        uint8_t* bytes = bufferFor(count);
        if (!bytes || ::pread(fd, bytes, count, static_cast<off_t>(first * 512)) != static_cast<ssize_t>(count))
            return -2;
        for (size_t i = 0; i < count / 512; ++i) {
            const auto it = lastSeen.find(first + i);
            if (it == lastSeen.end())
                continue;
            if (std::memcmp(it->second.bytes.data(), bytes + i * 512, 512) != 0)
                return static_cast<int64_t>(first + i);
            it->second.generation = generation;
        }
        return -1;
    }

    // Says a line once per cause.
    void report(const std::string& cause, const std::string& line)
    {
        if (reported.insert(cause).second)
            say(line);
    }

    void say(const std::string& line)
    {
        if (!reporter)
            return;
        std::lock_guard<std::mutex> lock(reporter->mutex);
        if (reporter->layer)
            reporter->layer->reportRefusal(line);
    }

    // Tells the layer's test seam that a write passed its checks.
    void aboutToWrite(int64_t offset)
    {
        if (!reporter)
            return;
        std::lock_guard<std::mutex> lock(reporter->mutex);
        if (reporter->layer)
            reporter->layer->beforeWrite(path, offset);
    }

    // Whether a write in range may go through: not when it touches a sector
    // the layer never writes, unless only this layer's own bytes lie there;
    // not when another program wrote one of its sectors since this layer last
    // read or wrote it, which ends the probe; and not after that until the
    // next probe. Each cause is reported once.
    bool mayWrite(int fd, int64_t offset, size_t count)
    {
        if (count == 0)
            return true;
        if (probeEnded)
            return false;
        // What another program wrote through the whole disk's cache reaches
        // the disk only later, and a write of this layer's own would first
        // flush it, then overwrite it: it is flushed now, where the checks
        // below see it. Nothing is written when nothing waits.
        if (block)
            ::sync_file_range(fd, offset, static_cast<off_t>(count),
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        keepCurrent();
        const uint64_t first = static_cast<uint64_t>(offset) / 512;
        const ProtectedRange* range = FindProtected(guarded, first, first + (count - 1) / 512);
        if (range) {
            if (holdsOwnBytes(fd, first, count))
                return true;
            const uint64_t lba = std::max(first, range->first);
            report(range->what, "refused to write " + path + " at LBA " + std::to_string(lba)
                                    + (range->use ? ": " + path + " " + range->what
                                                  : ", inside " + range->what + " (" + LbaSpan(*range) + ")"));
            return false;
        }
        if (count > kOwnSectors * 512)
            return true;
        const int64_t taken = writtenByAnother(fd, first, count);
        if (taken == -1)
            return true;
        if (taken >= 0)
            takenByAnother(static_cast<uint64_t>(taken));
        return false;
    }

    // Whether the disk's statistics show a change this layer did not make
    // outside the partitions the kernel lists since they were last read;
    // false when they cannot be read. The change is taken into the count.
    bool changedByAnother()
    {
        uint64_t changed = 0;
        if (!block || !counted || !sectorsChanged(statFd, changed) || changed == expectedChanged
            || onlyInsidePartitions())
            return false;
        // Counted from here on, the partitions before the disk as always.
        counted = partitionSectorsChanged(sysfs, partitions, expectedInside)
                  && sectorsChanged(statFd, expectedChanged);
        return true;
    }

    // Ends the probe of the disk: nothing more is written to it until the
    // next probe starts from what it then holds, and the sector is never put
    // back. Said once for each probe, as nothing ends an ended probe again.
    void endProbe(uint64_t lba, const std::string& line)
    {
        probeEnded = true;
        ownBytes.erase(lba);
        lastSeen.erase(lba);
        say(line);
    }

    // Another program wrote the sector since this layer last read or wrote it.
    void takenByAnother(uint64_t lba)
    {
        endProbe(lba, "another program wrote " + path + " at LBA " + std::to_string(lba)
                     + " while the manager was probing it: that sector is left as written, and this probe of "
                     + path + " ends there");
    }

    // A check holds only at its moment: a change another program made in
    // the moment between the check before this layer's write and the write
    // itself is counted only now, and it may have landed on the sector just
    // before the write replaced it (as a page that program left in the disk's
    // cache, which the write flushes first). Where the sector no longer holds
    // what the write left, that program wrote it after; else it is left as
    // it is all the same, and said so.
    void checkAfterWrite(int fd, int64_t offset, size_t count)
    {
        if (!changedByAnother())
            return;
        const uint64_t first = static_cast<uint64_t>(offset) / 512;
        ++generation;
        const int64_t taken = count <= kOwnSectors * 512 ? writtenByAnother(fd, first, count) : -2;
        if (taken >= 0) {
            takenByAnother(static_cast<uint64_t>(taken));
            return;
        }
        endProbe(first, "another program wrote " + path + " just as the manager wrote LBA " + std::to_string(first)
                     + " there: the manager's write may have replaced what that program wrote, so that sector is "
                       "left as it is, and this probe of "
                     + path + " ends there");
    }

    // Keeps what a read-back of a command sector this layer just wrote found,
    // when it is what the write left or a controller's well-formed reply to
    // it; anything else another program wrote there, which ends the probe:
    // false.
    bool readBack(int64_t offset, const uint8_t* bytes, size_t count, Drive::ReplyCheck isReply)
    {
        for (size_t i = 0; i < count / 512 && count <= kOwnSectors * 512 && !probeEnded; ++i) {
            const uint64_t lba = static_cast<uint64_t>(offset) / 512 + i;
            const auto own = ownBytes.find(lba);
            const uint8_t* sector = bytes + i * 512;
            if (own == ownBytes.end() || std::memcmp(own->second.last.data(), sector, 512) == 0
                || (isReply && isReply(own->second.last.data(), sector)))
                continue;
            takenByAnother(lba);
            return false;
        }
        read(offset, bytes, count);
        return true;
    }

    // Opened for a pass of probe number: its first starts from what the disk
    // holds now. Before a later pass, a sector an earlier one wrote that
    // another program wrote since ends the probe. Read through fd.
    void startProbe(uint64_t number, int fd)
    {
        if (number != probe) {
            probe = number;
            probeEnded = false;
            probeWrites.clear();
        } else if (!probeEnded && changedByAnother()) {
            ++generation;
            for (uint64_t lba : probeWrites) {
                if (writtenByAnother(fd, lba, 512) >= 0) {
                    takenByAnother(lba);
                    break;
                }
            }
        }
        examine();
    }

    // Keeps what a read of a few sectors found, which a later write there
    // may put back.
    void read(int64_t offset, const uint8_t* bytes, size_t count)
    {
        if (count > kOwnSectors * 512)
            return;
        for (size_t i = 0; i < count / 512; ++i)
            see(static_cast<uint64_t>(offset) / 512 + i, bytes + i * 512);
    }

    // Keeps what a write that went through left on the disk. The sector is
    // this layer's own from its first write until a write puts back what was
    // there before it.
    void wrote(int64_t offset, const uint8_t* bytes, size_t count)
    {
        expectedChanged += count / 512;
        if (count > kOwnSectors * 512)
            return;
        for (size_t i = 0; i < count / 512; ++i) {
            const uint64_t lba = static_cast<uint64_t>(offset) / 512 + i;
            if (probeWrites.size() < kOwnSectors)
                probeWrites.insert(lba);
            const uint8_t* sector = bytes + i * 512;
            auto own = ownBytes.find(lba);
            const auto found = lastSeen.find(lba);
            if (own == ownBytes.end()) {
                if (found == lastSeen.end() || std::memcmp(found->second.bytes.data(), sector, 512) != 0) {
                    Own& fresh = keep(ownBytes, lba);
                    std::memcpy(fresh.last.data(), sector, 512);
                    fresh.foundKnown = found != lastSeen.end();
                    if (fresh.foundKnown)
                        fresh.found = found->second.bytes;
                }
            } else if (own->second.foundKnown && std::memcmp(own->second.found.data(), sector, 512) == 0) {
                ownBytes.erase(own);   // put back
            } else {
                std::memcpy(own->second.last.data(), sector, 512);
            }
            see(lba, sector);
        }
    }

    void see(uint64_t lba, const uint8_t* sector)
    {
        Seen& entry = keep(lastSeen, lba);
        std::memcpy(entry.bytes.data(), sector, 512);
        entry.generation = generation;
    }

    struct Own {
        std::array<uint8_t, 512> last;    // what this layer wrote there last
        std::array<uint8_t, 512> found;   // what was there before
        bool foundKnown = false;
    };
    struct Seen {
        std::array<uint8_t, 512> bytes;   // what this layer last read or wrote there
        uint64_t generation = 0;          // when that was known to be still there
    };
    template <typename Map>
    static typename Map::mapped_type& keep(Map& map, uint64_t lba)
    {
        if (map.size() >= kOwnSectors && !map.count(lba))
            map.erase(map.begin());
        return map[lba];
    }

    std::mutex mutex;
    std::string path;
    unsigned mode = 0;
    uint64_t rdev = 0;
    DeviceKey key;
    uint64_t size = 0;
    std::string identityFolder;
    int writeFd = -1;
    void* buffer = nullptr;
    size_t bufferSize = 0;
    bool identifyUnavailable = false;
    bool identityRead = false;
    bool identityKnown = false;
    std::string model;
    std::string serial;

    // What protects the device, and the view of the kernel it was worked out
    // from (block devices only).
    bool block = false;
    std::string sysfs;
    std::string diskName;
    std::vector<ProtectedRange> guarded;
    std::string wholeUse;
    std::string mountedUse;   // what the mounts, swaps and holders said of the whole device
    std::string view;
    std::vector<std::string> partitions;   // the kernel's, as sysfs names them
    bool counted = false;
    uint64_t expectedChanged = 0;    // written or discarded on the disk, partitions included
    uint64_t expectedInside = 0;     // on its partitions
    int statFd = -1;
    KernelWatch::Counts seen;
    std::shared_ptr<KernelWatch> watch;
    // A few sectors as this layer last read or wrote them, and the ones it
    // wrote and has not put back: the command sectors. What was seen is
    // known to be still there while the generation stays: it grows whenever
    // another program may have written outside the partitions the kernel
    // lists.
    static constexpr size_t kOwnSectors = 16;
    std::map<uint64_t, Seen> lastSeen;
    std::map<uint64_t, Own> ownBytes;
    uint64_t generation = 0;
    uint64_t probe = 0;        // the probe that last opened the device
    std::set<uint64_t> probeWrites;   // the sectors it wrote
    bool probeEnded = false;   // another program wrote the disk during this probe
    std::set<std::string> reported;
    std::shared_ptr<Reporter> reporter;
};

namespace {

class BlockDrive : public Drive {
public:
    BlockDrive(std::shared_ptr<BlockDriveLayer::Device> device, int fd) : m_device(std::move(device)), m_fd(fd) {}
    ~BlockDrive() override { ::close(m_fd); }

    bool readAt(int64_t offset, void* buffer, size_t count) override
    {
        return read(offset, buffer, count, nullptr, false);
    }

    bool readBackAt(int64_t offset, void* buffer, size_t count, ReplyCheck isReply) override
    {
        return read(offset, buffer, count, isReply, true);
    }

    bool writeAt(int64_t offset, const void* buffer, size_t count) override
    {
        BlockDriveLayer::Device& d = *m_device;
        std::lock_guard<std::mutex> lock(d.mutex);
        std::string why;
        if (!d.inRange(offset, count) || !d.mayWrite(d.writeFd >= 0 ? d.writeFd : m_fd, offset, count)
            || !d.openWriter(why))
            return false;
        uint8_t* bounce = d.bufferFor(count);
        if (!bounce)
            return false;
        std::memcpy(bounce, buffer, count);
        d.aboutToWrite(offset);
        const ssize_t n = ::pwrite(d.writeFd, bounce, count, offset);
        if (n < 0 || static_cast<size_t>(n) != count) {
            d.dropWriter();
            return false;
        }
        d.wrote(offset, bounce, count);
        d.checkAfterWrite(d.writeFd, offset, count);
        return true;
    }

    bool ataIdentify(std::array<uint8_t, 512>& out) override
    {
        BlockDriveLayer::Device& d = *m_device;
        std::lock_guard<std::mutex> lock(d.mutex);
        // A device that cannot answer is not asked again until it changes.
        if (d.identifyUnavailable)
            return false;
        uint8_t* data = d.bufferFor(512);
        if (!data)
            return false;
        // ATA PASS-THROUGH (16), PIO data-in, IDENTIFY DEVICE.
        uint8_t cdb[16] = {};
        cdb[0] = 0x85;
        cdb[1] = 4 << 1;        // protocol: PIO data-in
        cdb[2] = 0x0E;          // t_dir in, byt_blok, t_length in sector count
        cdb[6] = 1;             // sector count
        cdb[13] = 0xA0;         // device
        cdb[14] = 0xEC;         // IDENTIFY DEVICE
        uint8_t sense[32] = {};
        sg_io_hdr_t io{};
        io.interface_id = 'S';
        io.dxfer_direction = SG_DXFER_FROM_DEV;
        io.cmd_len = sizeof cdb;
        io.cmdp = cdb;
        io.dxfer_len = 512;
        io.dxferp = data;
        io.mx_sb_len = sizeof sense;
        io.sbp = sense;
        io.timeout = 10000;
        if (::ioctl(m_fd, SG_IO, &io) < 0
            || ((io.info & SG_INFO_OK_MASK) != SG_INFO_OK && io.masked_status != 0)) {
            d.identifyUnavailable = true;
            return false;
        }
        std::memcpy(out.data(), data, 512);
        return true;
    }

    bool probeEnded() const override
    {
        BlockDriveLayer::Device& d = *m_device;
        std::lock_guard<std::mutex> lock(d.mutex);
        return d.probeEnded;
    }

    bool queryProperty(std::string& model, std::string& serial) override
    {
        BlockDriveLayer::Device& d = *m_device;
        std::lock_guard<std::mutex> lock(d.mutex);
        if (!d.identityRead)
            d.readIdentity();
        if (!d.identityKnown)
            return false;
        model = d.model;
        serial = d.serial;
        return true;
    }

private:
    bool read(int64_t offset, void* buffer, size_t count, ReplyCheck isReply, bool readBack)
    {
        BlockDriveLayer::Device& d = *m_device;
        std::lock_guard<std::mutex> lock(d.mutex);
        if (!d.inRange(offset, count))
            return false;
        uint8_t* bounce = d.bufferFor(count);
        if (!bounce)
            return false;
        const int fd = d.writeFd >= 0 ? d.writeFd : m_fd;
        const ssize_t n = ::pread(fd, bounce, count, offset);
        if (n < 0 || static_cast<size_t>(n) != count) {
            d.dropWriter();
            return false;
        }
        if (readBack && !d.readBack(offset, bounce, count, isReply))
            return false;
        if (!readBack)
            d.read(offset, bounce, count);
        std::memcpy(buffer, bounce, count);
        return true;
    }

    std::shared_ptr<BlockDriveLayer::Device> m_device;
    int m_fd;   // read-only, for this handle's identity and reads
};

}  // namespace

std::vector<std::string> SplitDriveList(const std::string& list)
{
    std::vector<std::string> out;
    std::stringstream ss(list);
    std::string item;
    while (std::getline(ss, item, ',')) {
        item = trim(item);
        if (!item.empty())
            out.push_back(item);
    }
    return out;
}

BlockDriveLayer::BlockDriveLayer(std::vector<std::string> paths)
    : m_paths(std::move(paths)), m_reporter(std::make_shared<Reporter>()), m_watch(std::make_shared<KernelWatch>())
{
    m_reporter->layer = this;
}

BlockDriveLayer::~BlockDriveLayer()
{
    std::lock_guard<std::mutex> lock(m_reporter->mutex);
    m_reporter->layer = nullptr;
}

std::string BlockDriveLayer::drivePath(int number)
{
    if (number < 0 || number >= static_cast<int>(m_paths.size()) || number >= kMaxDrives)
        return {};
    return m_paths[number];
}

bool BlockDriveLayer::named(const std::string& path) const
{
    for (const auto& p : m_paths)
        if (p == path)
            return true;
    return false;
}

std::string BlockDriveLayer::refusalOf(const std::string& path, unsigned mode, uint64_t rdev)
{
    if (S_ISREG(mode))
        return path + " is a regular file, not a disk";
    if (S_ISDIR(mode))
        return path + " is a directory, not a disk";
    if (S_ISCHR(mode))
        return path + " is a character device, not a disk";
    if (!S_ISBLK(mode))
        return path + " is not a disk";
    const std::string sysfs = sysfsFolderOf(rdev);
    struct stat st{};
    if (::stat(sysfs.c_str(), &st) != 0)
        return "cannot tell whether " + path + " is a whole disk: " + sysfs + " is missing";
    if (::access((sysfs + "/partition").c_str(), F_OK) == 0)
        return path + " is a partition, not a whole disk";
    if (trim(readSmallFile(sysfs + "/ro")) == "1")
        return path + " is read-only";
    const std::string use = wholeDeviceUse(rdev, sysfs);
    if (!use.empty())
        return path + " " + use;
    return {};
}

void BlockDriveLayer::reportRefusal(const std::string& line)
{
    std::fprintf(stderr, "KVRaidMgr: %s\n", line.c_str());
}

bool BlockDriveLayer::sizeOf(int fd, uint64_t& bytes)
{
    return ::ioctl(fd, BLKGETSIZE64, &bytes) == 0;
}

std::string BlockDriveLayer::identityFolderOf(const std::string& path)
{
    // /dev/sdb -> /sys/class/block/sdb/device
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return {};
    std::string name(resolved);
    const auto slash = name.rfind('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    return "/sys/class/block/" + name + "/device";
}

std::shared_ptr<BlockDriveLayer::Device> BlockDriveLayer::admit(const std::string& path, int& readFd,
                                                                std::string& why, bool* examined)
{
    readFd = -1;
    if (examined)
        *examined = false;
    auto forget = [&] {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_devices.erase(path);
    };
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        why = "cannot open " + path + ": " + errorText(errno);
        forget();
        return nullptr;
    }
    std::shared_ptr<Device> known;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_devices.find(path);
        if (it != m_devices.end())
            known = it->second;
    }
    // Nothing that fails the examination is ever opened.
    const bool sameNode = known && known->mode == st.st_mode && known->rdev == static_cast<uint64_t>(st.st_rdev);
    if (!sameNode) {
        why = refusalOf(path, st.st_mode, st.st_rdev);
        if (!why.empty()) {
            forget();
            return nullptr;
        }
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open " + path + ": " + errorText(errno);
        return nullptr;
    }
    const DeviceKey key = KeyOf(fd);
    if (sameNode && known->key == key) {
        readFd = fd;
        return known;
    }
    // Another device in the place of a known one: examined again.
    if (sameNode) {
        why = refusalOf(path, st.st_mode, st.st_rdev);
        if (!why.empty()) {
            ::close(fd);
            forget();
            return nullptr;
        }
    }
    auto fresh = std::make_shared<Device>();
    fresh->path = path;
    fresh->mode = st.st_mode;
    fresh->rdev = st.st_rdev;
    fresh->key = key;
    int readOnly = 0;
    if (::ioctl(fd, BLKROGET, &readOnly) == 0 && readOnly) {
        why = path + " is read-only";
        ::close(fd);
        forget();
        return nullptr;
    }
    if (!sizeOf(fd, fresh->size) || fresh->size == 0) {
        why = fresh->size == 0 ? path + " holds no medium" : "cannot tell the size of " + path;
        ::close(fd);
        forget();
        return nullptr;
    }
    fresh->identityFolder = identityFolderOf(path);
    fresh->block = S_ISBLK(st.st_mode);
    if (fresh->block) {
        fresh->sysfs = sysfsFolderOf(fresh->rdev);
        char resolved[PATH_MAX];
        if (::realpath(fresh->sysfs.c_str(), resolved)) {
            fresh->diskName = resolved;
            fresh->diskName = fresh->diskName.substr(fresh->diskName.rfind('/') + 1);
        }
    }
    fresh->watch = m_watch;
    fresh->examine();
    if (examined)
        *examined = true;
    if (!fresh->wholeUse.empty()) {
        why = path + " " + fresh->wholeUse;
        ::close(fd);
        forget();
        return nullptr;
    }
    fresh->reporter = m_reporter;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_devices[path] = fresh;
    }
    readFd = fd;
    return fresh;
}

std::unique_ptr<Drive> BlockDriveLayer::open(const std::string& path)
{
    // Only the devices the user named are ever opened.
    if (!named(path))
        return nullptr;
    int fd = -1;
    std::string why;
    std::shared_ptr<Device> device = admit(path, fd, why);
    if (!device)
        return nullptr;
    return std::make_unique<BlockDrive>(std::move(device), fd);
}

std::unique_ptr<Drive> BlockDriveLayer::openToProbe(const std::string& path)
{
    if (!named(path))
        return nullptr;
    int fd = -1;
    std::string why;
    bool examined = false;
    std::shared_ptr<Device> device = admit(path, fd, why, &examined);
    if (!device)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(device->mutex);
        if (examined)
            device->probe = m_probe;
        else
            device->startProbe(m_probe, fd);
    }
    return std::make_unique<BlockDrive>(std::move(device), fd);
}

void BlockDriveLayer::beginProbe()
{
    ++m_probe;
}

void BlockDriveLayer::beforeWrite(const std::string&, int64_t) {}

void BlockDriveLayer::reenumerate()
{
    std::map<std::string, std::shared_ptr<Device>> known;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        known.swap(m_devices);
    }
    for (auto& entry : known) {
        std::lock_guard<std::mutex> lock(entry.second->mutex);
        entry.second->dropWriter();
    }
    for (const auto& p : m_paths) {
        const std::string dev = identityFolderOf(p);
        if (dev.empty())
            continue;
        std::ofstream rescan(dev + "/rescan");
        if (rescan)
            rescan << "1\n";
    }
}

std::vector<std::string> BlockDriveLayer::checkAccess()
{
    std::vector<std::string> problems;
    for (const auto& p : m_paths) {
        int fd = -1;
        std::string why;
        std::shared_ptr<Device> device = admit(p, fd, why);
        if (!device) {
            problems.push_back(why);
            continue;
        }
        ::close(fd);
        // Discovery writes to every named drive: the descriptor for writing
        // is opened now and kept.
        std::lock_guard<std::mutex> lock(device->mutex);
        if (!device->openWriter(why))
            problems.push_back(why);
    }
    return problems;
}

}  // namespace platform
