/*
 * Attaches files to kernel loop devices, adds and removes partitions on them by ioctl, mounts
 * devices read-only and runs system tools such as mkfs.ext4. A successful attach sets the
 * descriptor and path that the other LoopDevice calls work on, and takes the write counter's value
 * as the base for sectorsWritten. The destructors undo what was made, partitions before the
 * detach. Failures are reported as false with a text in why, built from errno where a system call
 * set it.
 */
#include "tests/support/loop_device.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/blkpg.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

std::string errorText()
{
    return std::strerror(errno);
}

// Adds or deletes one partition through BLKPG, which takes the partition in a second structure
// that the first points to. start and length are in bytes; a deletion goes by the number alone, so
// its callers pass zeros. On failure errno is left for the caller's message.
bool partitionIoctl(int fd, int op, int number, int64_t start, int64_t length)
{
    blkpg_partition part{};
    part.start = start;
    part.length = length;
    part.pno = number;
    blkpg_ioctl_arg arg{};
    arg.op = op;
    arg.datalen = sizeof part;
    arg.data = &part;
    return ::ioctl(fd, BLKPG, &arg) == 0;
}

}  // namespace

std::vector<std::string> ListedPartitions(const std::string& device)
{
    std::vector<std::string> names;
    // "/dev/loop0" becomes "loop0". Without a slash rfind gives npos, and npos + 1 wraps to 0, so
    // a bare name passes through whole.
    const std::string name = device.substr(device.rfind('/') + 1);
    if (DIR* folder = ::opendir(("/sys/block/" + name).c_str())) {
        while (const dirent* e = ::readdir(folder)) {
            const std::string entry = e->d_name;
            struct stat st{};
            // The disk's folder also holds entries that are no partitions. One counts only if it
            // starts with, say, "loop0p" and has a "partition" file inside.
            if (entry.rfind(name + "p", 0) == 0
                && ::stat(("/sys/block/" + name + "/" + entry + "/partition").c_str(), &st) == 0)
                names.push_back(entry);
        }
        ::closedir(folder);
    }
    return names;
}

std::vector<std::string> LoopDevice::dropListedPartitions()
{
    const std::string name = m_path.substr(m_path.rfind('/') + 1);
    // The number follows the name and the "p": in "loop0p12" with name "loop0" it starts at 5 + 1
    // = 6. Single failures are ignored, since the second listing shows what is left.
    for (const std::string& entry : ListedPartitions(m_path))
        partitionIoctl(m_fd, BLKPG_DEL_PARTITION, std::atoi(entry.c_str() + name.size() + 1), 0, 0);
    return ListedPartitions(m_path);
}

// The order matters: the partition ioctls need the open descriptor, and the device is cleared
// before its last descriptor here is closed. Deleting a number twice only makes the second ioctl
// fail.
LoopDevice::~LoopDevice()
{
    if (m_fd < 0)
        return;
    // Every partition the kernel lists, also those a test's tools added: a
    // detach would leave them to the device's next user.
    for (int number : m_partitions)
        partitionIoctl(m_fd, BLKPG_DEL_PARTITION, number, 0, 0);
    dropListedPartitions();
    ::ioctl(m_fd, LOOP_CLR_FD, 0);
    ::close(m_fd);
}

bool LoopDevice::attach(const std::string& file, std::string& why, bool readOnly)
{
    LoopOptions options;
    options.readOnly = readOnly;
    return attach(file, options, why);
}

bool LoopDevice::attach(const std::string& file, const LoopOptions& options, std::string& why)
{
    if (m_fd >= 0) {
        why = "already attached";
        return false;
    }
    const bool readOnly = options.readOnly;
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0) {
        why = "no loop devices here (/dev/loop-control: " + errorText() + ")";
        return false;
    }
    const int backing = ::open(file.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (backing < 0) {
        why = "cannot open " + file + ": " + errorText();
        ::close(control);
        return false;
    }
    // Another process may take the free device first: try again.
    for (int attempt = 0; attempt < 20 && m_fd < 0; ++attempt) {
        // Stays negative if neither ioctl below yields a device. For a fixed number, EEXIST is as
        // good as success: the device is already there and can be configured.
        int n = -1;
        if (options.number < 0)
            n = ::ioctl(control, LOOP_CTL_GET_FREE);
        else if (::ioctl(control, LOOP_CTL_ADD, options.number) >= 0 || errno == EEXIST)
            n = options.number;
        if (n < 0) {
            why = "no free loop device: " + errorText();
            break;
        }
        const std::string path = "/dev/loop" + std::to_string(n);
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            why = "cannot open " + path + ": " + errorText();
            break;
        }
        loop_config config{};
        // LOOP_CONFIGURE sets the backing file, range and flags in one step. The kernel takes its
        // own reference to the file, so the backing descriptor can be closed after the loop.
        config.fd = static_cast<uint32_t>(backing);
        config.info.lo_offset = options.offset;
        config.info.lo_sizelimit = options.sizeLimit;
        // Gone with the last descriptor, even after a crash.
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR | (readOnly ? LO_FLAGS_READ_ONLY : 0);
        if (::ioctl(fd, LOOP_CONFIGURE, &config) == 0) {
            m_fd = fd;
            m_path = path;
            // Must follow the assignments to m_fd and m_path, because dropListedPartitions works
            // on both.
            const std::vector<std::string> left = dropListedPartitions();
            if (!left.empty()) {
                why = path + " still lists " + left.front() + " from an earlier user, in use";
                ::ioctl(m_fd, LOOP_CLR_FD, 0);
                ::close(m_fd);
                // Back to the unattached state, so that the return value is false, the destructor
                // does nothing and a later attach is accepted.
                m_fd = -1;
                m_path.clear();
                break;
            }
            // The counter does not restart with a new backing file, so its present value is kept
            // and subtracted later: 5000 now and 5008 later means 8 sectors written.
            m_writtenBefore = writeCount();
        } else {
            why = "cannot attach " + path + ": " + errorText();
            // Read before the close, which may overwrite errno.
            const bool taken = errno == EBUSY;
            ::close(fd);
            // Only a busy device picked as free is worth another round, where the kernel can offer
            // a different one. A fixed number would meet the same busy device again.
            if (!taken || options.number >= 0)
                break;
        }
    }
    ::close(backing);
    ::close(control);
    return m_fd >= 0;
}

uint64_t LoopDevice::sectorsWritten() const
{
    return writeCount() - m_writtenBefore;
}

uint64_t LoopDevice::writeCount() const
{
    // The seventh field of the block statistics, which a device keeps from
    // one backing file to the next.
    std::ifstream stat("/sys/block/" + m_path.substr(m_path.rfind('/') + 1) + "/stat");
    uint64_t field = 0;
    for (int i = 0; i < 7; ++i)
        if (!(stat >> field))
            return 0;
    return field;
}

bool LoopDevice::addPartition(int number, int64_t start, int64_t length, std::string& partition, std::string& why)
{
    if (m_fd < 0) {
        why = "no loop device";
        return false;
    }
    if (!partitionIoctl(m_fd, BLKPG_ADD_PARTITION, number, start, length)) {
        why = "cannot add a partition to " + m_path + ": " + errorText();
        return false;
    }
    // Recorded before the node is checked, so the destructor removes the partition even when this
    // call returns false below.
    m_partitions.push_back(number);
    partition = m_path + "p" + std::to_string(number);
    struct stat st{};
    if (::stat(partition.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) {
        why = "no device node " + partition + " appeared";
        return false;
    }
    return true;
}

// The lazy unmount takes the folder out of the tree at once, even while files on it are still
// open.
ReadOnlyMount::~ReadOnlyMount()
{
    if (!m_folder.empty())
        ::umount2(m_folder.c_str(), MNT_DETACH);
}

bool ReadOnlyMount::mount(const std::string& device, const std::string& folder, const std::string& type,
                          std::string& why)
{
    if (::mount(device.c_str(), folder.c_str(), type.c_str(), MS_RDONLY, nullptr) != 0) {
        why = "cannot mount " + device + ": " + errorText();
        return false;
    }
    m_folder = folder;
    return true;
}

std::string SystemTool(const std::string& name)
{
    // The first executable match wins, and PATH is not consulted.
    for (const char* folder : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"}) {
        const std::string candidate = std::string(folder) + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

bool RunTool(const std::vector<std::string>& args, std::string& why, const std::string& input)
{
    const std::string program = args.empty() ? std::string() : SystemTool(args[0]);
    if (program.empty()) {
        why = "no " + (args.empty() ? std::string("program") : args[0]) + " here";
        return false;
    }
    // posix_spawn wants pointers to mutable characters, so they point into a copy. It must not
    // change or go away before the spawn.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int in[2];
    // Close-on-exec keeps the write end out of the child; otherwise the child would hold its own
    // input open and never see its end. The dup2 onto descriptor 0 yields a copy without that
    // flag.
    if (::pipe2(in, O_CLOEXEC) != 0) {
        why = "no pipe: " + errorText();
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    if (spawned != 0) {
        ::close(in[1]);
        why = "cannot run " + program;
        return false;
    }
    // A write may take only part of the text, so done advances by what was accepted. Closing the
    // write end afterwards tells the child that its input is complete.
    for (size_t done = 0; done < input.size();) {
        const ssize_t n = ::write(in[1], input.data() + done, input.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(in[1]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Ending by a signal counts as a failure, just like a non-zero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = program + " failed";
        return false;
    }
    return true;
}

bool MakeExt4(const std::string& file, std::string& why)
{
    // Everything initialised now, so that nothing is written once mounted.
    return RunTool({"mkfs.ext4", "-q", "-F", "-E", "lazy_itable_init=0,lazy_journal_init=0", file}, why);
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    // A file that cannot be opened gives an empty string, the same as an empty file.
    ss << in.rdbuf();
    return ss.str();
}
