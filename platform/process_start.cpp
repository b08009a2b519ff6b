#include "platform/process_start.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QByteArray>
#include <QFile>

#include "platform/user_paths.h"

extern char** environ;

namespace platform {

namespace {

// Everything the child needs, made before fork: after it only calls that
// are safe in the child of a threaded process may run.
struct Prepared {
    QByteArray program;
    std::vector<QByteArray> argStore;
    std::vector<char*> argv;
    std::vector<QByteArray> envStore;
    std::vector<char*> envp;
    QByteArray workingFolder;
    bool switchUser = false;
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
    bool quiet = false;
};

void PrepareEnvironment(const StartRequest& request, Prepared& p)
{
    for (char** e = environ; e && *e; ++e) {
        if (request.user
            && EnvironmentEntryNamed(*e, {"HOME", "USER", "LOGNAME", "XDG_RUNTIME_DIR", "SUDO_USER", "SUDO_UID",
                                          "SUDO_GID", "SUDO_COMMAND", "DOAS_USER", "MAIL"}))
            continue;
        p.envStore.emplace_back(*e);
    }
    if (request.user) {
        const InvokingUser& u = *request.user;
        p.envStore.push_back("HOME=" + QFile::encodeName(u.home));
        p.envStore.push_back("USER=" + QFile::encodeName(u.name));
        p.envStore.push_back("LOGNAME=" + QFile::encodeName(u.name));
        // A runtime folder not yet theirs is left to the child, which finds
        // the same one when the variable is unset (RuntimeFolder).
        if (IsPrivateFolderOf(QFile::encodeName(u.runtimeFolder).toStdString(), u.uid))
            p.envStore.push_back("XDG_RUNTIME_DIR=" + QFile::encodeName(u.runtimeFolder));
    }
    for (QByteArray& e : p.envStore)
        p.envp.push_back(e.data());
    p.envp.push_back(nullptr);
}

bool PrepareUser(const InvokingUser& user, Prepared& p)
{
    if (::geteuid() != 0)
        return user.uid == ::getuid();  // only the ids this process already has
    p.switchUser = true;
    p.uid = user.uid;
    p.gid = user.gid;
    const QByteArray name = QFile::encodeName(user.name);
    int count = 32;
    for (int tries = 0; tries < 4; ++tries) {
        p.groups.resize(size_t(count));
        int n = count;
        if (::getgrouplist(name.constData(), user.gid, p.groups.data(), &n) >= 0) {
            p.groups.resize(size_t(n));
            return true;
        }
        count = n > count ? n : count * 2;
    }
    return false;
}

void WriteAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes += n;
        size -= size_t(n);
    }
}

// Reads exactly size bytes; false at an early end.
bool ReadAll(int fd, void* data, size_t size)
{
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

[[noreturn]] void ChildFails(int statusFd)
{
    const int error = errno;
    WriteAll(statusFd, &error, sizeof error);
    ::_exit(127);
}

// The program's own process: a clean signal state, its streams, its folder
// and user, no descriptor of ours, then the program.
[[noreturn]] void RunChild(const Prepared& p, int statusFd)
{
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        ::sigaction(sig, &dfl, nullptr);

    if (p.quiet) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0)
            ChildFails(statusFd);
        if (null > 2)
            ::close(null);
    }
    if (!p.workingFolder.isEmpty() && ::chdir(p.workingFolder.constData()) != 0)
        ChildFails(statusFd);
    if (p.switchUser) {
        if (::setgroups(p.groups.size(), p.groups.data()) != 0 || ::setgid(p.gid) != 0 || ::setuid(p.uid) != 0)
            ChildFails(statusFd);
        if (::getuid() != p.uid || ::geteuid() != p.uid || ::getegid() != p.gid) {
            errno = EPERM;
            ChildFails(statusFd);
        }
    }
    // Nothing of the installer's is handed on: every descriptor above the
    // standard three closes at exec, the status line included.
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        const long max = ::sysconf(_SC_OPEN_MAX);
        for (int fd = 3; fd < (max > 0 && max < 65536 ? int(max) : 65536); ++fd)
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    ::execve(p.program.constData(), p.argv.data(), p.envp.data());
    ChildFails(statusFd);
}

}  // namespace

// Two forks: the middle process starts a session of its own, forks the
// program and ends at once, so the program is nobody's child here and no
// zombie waits for a wait that never comes. The priority is the installer's
// own, never real-time: a manager that spins must not freeze the machine.
pid_t LinuxProcessStarter::start(const StartRequest& request)
{
    Prepared p;
    p.program = QFile::encodeName(request.program);
    if (p.program.isEmpty() || !p.program.startsWith('/'))
        return 0;
    p.argStore.push_back(p.program);
    for (const QString& arg : request.arguments)
        p.argStore.push_back(arg.toLocal8Bit());
    for (QByteArray& a : p.argStore)
        p.argv.push_back(a.data());
    p.argv.push_back(nullptr);
    PrepareEnvironment(request, p);
    if (request.user && !PrepareUser(*request.user, p))
        return 0;
    p.workingFolder = QFile::encodeName(request.workingFolder);
    p.quiet = request.quietStreams;

    int pidPipe[2];
    int statusPipe[2];
    if (::pipe2(pidPipe, O_CLOEXEC) != 0)
        return 0;
    if (::pipe2(statusPipe, O_CLOEXEC) != 0) {
        ::close(pidPipe[0]);
        ::close(pidPipe[1]);
        return 0;
    }

    const pid_t middle = ::fork();
    if (middle == 0) {
        ::setsid();
        const pid_t child = ::fork();
        if (child == 0)
            RunChild(p, statusPipe[1]);
        const pid_t report = child > 0 ? child : 0;
        WriteAll(pidPipe[1], &report, sizeof report);
        ::_exit(0);
    }
    ::close(pidPipe[1]);
    ::close(statusPipe[1]);

    pid_t pid = 0;
    if (middle > 0) {
        while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
        }
        if (!ReadAll(pidPipe[0], &pid, sizeof pid))
            pid = 0;
        // The status line closes at the program's exec; an error number on
        // it means the program never ran.
        int error = 0;
        if (pid > 0 && ReadAll(statusPipe[0], &error, sizeof error))
            pid = 0;
    }
    ::close(pidPipe[0]);
    ::close(statusPipe[0]);
    return pid;
}

int RunAsUser(const InvokingUser& user, const std::function<int()>& work)
{
    constexpr int kCannotBecome = 126;
    Prepared p;
    if (!PrepareUser(user, p))
        return -1;
    if (!p.switchUser)
        return work();
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::setgroups(p.groups.size(), p.groups.data()) != 0 || ::setgid(p.gid) != 0 || ::setuid(p.uid) != 0
            || ::getuid() != p.uid || ::geteuid() != p.uid || ::getegid() != p.gid)
            ::_exit(kCannotBecome);
        // _exit: nothing of the parent's (buffers, handlers) runs twice.
        ::_exit(work() & 0x7f);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) >= kCannotBecome)
        return -1;
    return WEXITSTATUS(status);
}

pid_t FakeProcessStarter::start(const StartRequest& request)
{
    requests.push_back(request);
    if (onStart)
        return onStart(request);
    return m_next++;
}

namespace {
ProcessStarter* g_starter = nullptr;
}

ProcessStarter& processStarter()
{
    static LinuxProcessStarter systemStarter;
    return g_starter ? *g_starter : systemStarter;
}

void setProcessStarter(ProcessStarter* starter)
{
    g_starter = starter;
}

bool EnvironmentEntryNamed(const char* entry, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const size_t n = std::strlen(name);
        if (std::strncmp(entry, name, n) == 0 && entry[n] == '=')
            return true;
    }
    return false;
}

}  // namespace platform
