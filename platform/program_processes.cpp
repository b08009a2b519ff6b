#include "platform/program_processes.h"

#include <dirent.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include <QDir>
#include <QFile>

namespace platform {

namespace {

constexpr char kGone[] = " (deleted)";
// The state of a listening socket in the kernel's diagnostics (TCP_LISTEN).
constexpr unsigned kListening = 10;

// The kernel names a process's program by its path with the links
// resolved, and marks one whose file is gone.
std::string KernelName(const QString& path)
{
    std::string program = QFile::encodeName(QDir::cleanPath(path)).toStdString();
    char resolved[PATH_MAX];
    if (::realpath(program.c_str(), resolved))
        program = resolved;
    return program;
}

// The folder of an absolute path. Plain strings: this also runs in a child
// that has become another user, where the toolkit's locks may be held.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

std::string ReadLink(const std::string& path)
{
    char target[PATH_MAX + 16];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

// Calls visit with each process id in /proc.
void ForEachProcess(const std::function<void(pid_t)>& visit)
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid > 0 && *end == '\0')
            visit(pid_t(pid));
    }
    ::closedir(proc);
}

// Each line of a file of /proc, its final line break removed.
void ForEachLine(const std::string& path, const std::function<void(const char*)>& visit)
{
    std::FILE* file = std::fopen(path.c_str(), "re");
    if (!file)
        return;
    char* line = nullptr;
    size_t size = 0;
    ssize_t n = 0;
    while ((n = ::getline(&line, &size, file)) > 0) {
        if (line[n - 1] == '\n')
            line[n - 1] = '\0';
        visit(line);
    }
    std::free(line);
    std::fclose(file);
}

// The effective user and group of a process, from its status.
bool EffectiveIds(pid_t pid, uid_t& uid, gid_t& gid)
{
    bool haveUid = false;
    bool haveGid = false;
    ForEachLine("/proc/" + std::to_string(pid) + "/status", [&](const char* line) {
        unsigned long real = 0;
        unsigned long effective = 0;
        if (std::sscanf(line, "Uid: %lu %lu", &real, &effective) == 2) {
            uid = uid_t(effective);
            haveUid = true;
        } else if (std::sscanf(line, "Gid: %lu %lu", &real, &effective) == 2) {
            gid = gid_t(effective);
            haveGid = true;
        }
    });
    return haveUid && haveGid;
}

// A listening local socket bound to a path, by the inode of its socket
// (as /proc/<pid>/fd names it).
struct DiagnosedSocket {
    unsigned long socketInode = 0;
    ListeningSocket listening;
};

// Every listening local socket bound to a path in this network namespace,
// from the kernel's socket diagnostics (as ss reads them).
std::vector<DiagnosedSocket> ListeningLocalSockets()
{
    std::vector<DiagnosedSocket> out;
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return out;
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    ask.request.sdiag_family = AF_UNIX;
    ask.request.udiag_states = 1u << kListening;
    ask.request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_VFS;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    // The kernel answers at once; a second is only a bound.
    const timeval bound{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    if (::sendto(fd, &ask, sizeof ask, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) < 0) {
        ::close(fd);
        return out;
    }
    alignas(nlmsghdr) char buffer[32 * 1024];
    for (bool done = false; !done;) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, n); h = NLMSG_NEXT(h, n)) {
            if (h->nlmsg_type == NLMSG_DONE || h->nlmsg_type == NLMSG_ERROR) {
                done = true;
                break;
            }
            if (h->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg)))
                continue;
            const auto* message = static_cast<const unix_diag_msg*>(NLMSG_DATA(h));
            DiagnosedSocket socket;
            socket.socketInode = message->udiag_ino;
            bool vfs = false;
            int left = int(h->nlmsg_len - NLMSG_LENGTH(sizeof *message));
            for (auto* a = reinterpret_cast<rtattr*>(const_cast<unix_diag_msg*>(message) + 1); RTA_OK(a, left);
                 a = RTA_NEXT(a, left)) {
                const auto* data = static_cast<const char*>(RTA_DATA(a));
                const size_t size = RTA_PAYLOAD(a);
                if (a->rta_type == UNIX_DIAG_NAME && size > 0 && data[0] == '/') {
                    socket.listening.bound.assign(data, ::strnlen(data, size));
                } else if (a->rta_type == UNIX_DIAG_VFS && size >= sizeof(unix_diag_vfs)) {
                    unix_diag_vfs file{};
                    std::memcpy(&file, data, sizeof file);
                    // The kernel's own device number: 12 bits of major, 20 of minor.
                    socket.listening.device = makedev(file.udiag_vfs_dev >> 20, file.udiag_vfs_dev & 0xfffff);
                    socket.listening.inode = file.udiag_vfs_ino;
                    vfs = true;
                }
            }
            if (vfs && !socket.listening.bound.empty())
                out.push_back(socket);
        }
    }
    ::close(fd);
    return out;
}

// Whether a file is that socket file: the diagnostics give 32 bits of the
// inode.
bool IsSocketFile(const struct stat& st, const ListeningSocket& socket)
{
    return S_ISSOCK(st.st_mode) && st.st_dev == socket.device && uint32_t(st.st_ino) == uint32_t(socket.inode);
}

// The inodes of the sockets a process holds open.
std::set<unsigned long> SocketsHeld(pid_t pid)
{
    std::set<unsigned long> out;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* fds = ::opendir(folder.c_str());
    if (!fds)
        return out;
    while (const dirent* entry = ::readdir(fds)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string target = ReadLink(folder + "/" + entry->d_name);
        unsigned long inode = 0;
        if (std::sscanf(target.c_str(), "socket:[%lu]", &inode) == 1)
            out.insert(inode);
    }
    ::closedir(fds);
    return out;
}

}  // namespace

std::vector<pid_t> ProcessesRunning(const QString& path)
{
    std::vector<pid_t> found;
    for (const ProgramProcess& p : ProgramProcesses(path))
        if (p.uid == ::getuid())
            found.push_back(p.pid);
    return found;
}

std::vector<ProgramProcess> ProgramProcesses(const QString& path)
{
    // The file itself, by device and inode: a process of another mount
    // namespace may run another file under the same name, and one started
    // through a link or a bind mount runs this one under another. A file
    // since replaced or deleted is known by the name the kernel kept and its
    // folder's file system.
    const std::string program = KernelName(path);
    const std::string gone = program + kGone;
    struct stat file {};
    const bool present = ::stat(program.c_str(), &file) == 0 && S_ISREG(file.st_mode);
    struct stat folder {};
    const bool folderThere = ::stat(FolderOf(program).c_str(), &folder) == 0;
    std::vector<ProgramProcess> found;
    ForEachProcess([&](pid_t pid) {
        const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
        struct stat st {};
        if (::stat(exe.c_str(), &st) != 0)
            return;
        const bool same = present && st.st_dev == file.st_dev && st.st_ino == file.st_ino;
        const bool replaced = !same && folderThere && st.st_dev == folder.st_dev && ReadLink(exe) == gone;
        ProgramProcess p;
        p.pid = pid;
        if ((same || replaced) && EffectiveIds(pid, p.uid, p.gid))
            found.push_back(p);
    });
    return found;
}

std::string ProgramOf(pid_t pid)
{
    std::string exe = ReadLink("/proc/" + std::to_string(pid) + "/exe");
    const size_t mark = std::strlen(kGone);
    if (exe.size() > mark && exe.compare(exe.size() - mark, mark, kGone) == 0)
        exe.resize(exe.size() - mark);
    return exe;
}

std::vector<ListeningSocket> ListeningSocketsOf(pid_t pid)
{
    std::vector<ListeningSocket> out;
    const std::set<unsigned long> held = SocketsHeld(pid);
    if (held.empty())
        return out;
    for (const DiagnosedSocket& socket : ListeningLocalSockets())
        if (held.count(socket.socketInode))
            out.push_back(socket.listening);
    return out;
}

std::vector<std::string> ReachableNames(const ListeningSocket& socket)
{
    std::vector<std::string> out;
    struct stat st {};
    if (::lstat(socket.bound.c_str(), &st) == 0 && IsSocketFile(st, socket))
        out.push_back(socket.bound);
    const std::string beside = FolderOf(socket.bound);
    for (const std::string& path : {beside, FolderOf(beside)}) {
        DIR* dir = ::opendir(path.c_str());
        if (!dir)
            continue;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = path + (path == "/" ? "" : "/") + entry->d_name;
            if (entry->d_name[0] != '.' && name != socket.bound && ::lstat(name.c_str(), &st) == 0
                && IsSocketFile(st, socket))
                out.push_back(name);
        }
        ::closedir(dir);
    }
    return out;
}

pid_t ListenerOf(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return 0;
    std::set<unsigned long> bound;
    for (const DiagnosedSocket& socket : ListeningLocalSockets())
        if (IsSocketFile(st, socket.listening))
            bound.insert(socket.socketInode);
    pid_t found = 0;
    if (bound.empty())
        return found;
    ForEachProcess([&](pid_t pid) {
        if (found)
            return;
        for (const unsigned long inode : SocketsHeld(pid))
            if (bound.count(inode)) {
                found = pid;
                return;
            }
    });
    return found;
}

}  // namespace platform
