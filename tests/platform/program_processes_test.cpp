// The processes that run a program, whoever runs them, and the local sockets
// a process listens on.

#include <grp.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/program_processes.h"

namespace {

// A copy of sleep, run as this user or (as root) another, with a folder or
// file mounted over another first in a mount namespace of its own (as
// root); killed and reaped at the end.
class Sleeper {
public:
    Sleeper(const std::string& program, uid_t uid, const std::string& mountFrom = {}, const std::string& mountOn = {})
    {
        m_pid = ::fork();
        if (m_pid != 0)
            return;
        if (!mountOn.empty()
            && (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount(mountFrom.c_str(), mountOn.c_str(), nullptr, MS_BIND, nullptr) != 0))
            ::_exit(125);
        if (uid != ::getuid() && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0))
            ::_exit(126);
        ::execl(program.c_str(), program.c_str(), "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ~Sleeper()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    Sleeper(const Sleeper&) = delete;
    Sleeper& operator=(const Sleeper&) = delete;
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

// Until the process runs the program (its exec done), at most 10 s.
bool Runs(pid_t pid, const std::string& program)
{
    for (int i = 0; i < 2000; ++i) {
        if (platform::ProgramOf(pid) == program)
            return true;
        ::usleep(5000);
    }
    return false;
}

std::vector<pid_t> Pids(const std::vector<platform::ProgramProcess>& processes)
{
    std::vector<pid_t> out;
    for (const platform::ProgramProcess& p : processes)
        out.push_back(p.pid);
    std::sort(out.begin(), out.end());
    return out;
}

// Root finds every user's process running the program, with its user, by
// the file: also one started through a bind mount, never one of another
// mount namespace running another file under the same name; and once the
// file is gone (the kernel's "(deleted)"). ProcessesRunning keeps to this
// user's. A program named through a link is the file it leads to.
TEST(ProgramProcesses, EveryUsersProcessOfTheProgramIsFoundWithItsUser)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const std::string program = folder + "/manager";
    const std::string stranger = folder + "/stranger";
    for (const std::string& copy : {program, stranger}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), QString::fromStdString(copy)));
        ::chmod(copy.c_str(), 0755);
    }
    const std::string link = program + "-link";
    ASSERT_EQ(::symlink(program.c_str(), link.c_str()), 0);
    const std::string bound = folder + "/bound";
    ASSERT_EQ(::mkdir(bound.c_str(), 0755), 0);
    const bool root = ::geteuid() == 0;
    const uid_t other = root ? 65534 : ::getuid();

    Sleeper own(program, ::getuid());
    ASSERT_TRUE(Runs(own.pid(), program));
    std::vector<pid_t> expected = {own.pid()};
    std::unique_ptr<Sleeper> others, throughBind, ofAnotherFile;
    if (root) {
        others = std::make_unique<Sleeper>(program, other);
        throughBind = std::make_unique<Sleeper>(bound + "/manager", ::getuid(), folder, bound);
        ofAnotherFile = std::make_unique<Sleeper>(program, ::getuid(), stranger, program);
        ASSERT_TRUE(Runs(others->pid(), program));
        ASSERT_TRUE(Runs(throughBind->pid(), bound + "/manager"));
        ASSERT_TRUE(Runs(ofAnotherFile->pid(), program));
        expected.push_back(others->pid());
        expected.push_back(throughBind->pid());
    }
    std::sort(expected.begin(), expected.end());
    const std::vector<platform::ProgramProcess> found = platform::ProgramProcesses(QString::fromStdString(link));
    EXPECT_EQ(Pids(found), expected);
    for (const platform::ProgramProcess& p : found)
        EXPECT_EQ(p.uid, others && p.pid == others->pid() ? other : ::getuid()) << p.pid;
    if (root) {
        std::vector<pid_t> mine = platform::ProcessesRunning(QString::fromStdString(program));
        std::sort(mine.begin(), mine.end());
        std::vector<pid_t> thisUsers = {own.pid(), throughBind->pid()};
        std::sort(thisUsers.begin(), thisUsers.end());
        EXPECT_EQ(mine, thisUsers);
        // Once the file is gone, that one is known by its own name only.
        expected.erase(std::find(expected.begin(), expected.end(), throughBind->pid()));
        throughBind.reset();
    }

    ASSERT_EQ(::unlink(program.c_str()), 0);
    EXPECT_EQ(Pids(platform::ProgramProcesses(QString::fromStdString(program))), expected) << "(deleted)";
    EXPECT_EQ(platform::ProgramOf(own.pid()), program);
    EXPECT_TRUE(platform::ProgramProcesses(QString::fromStdString(program + "2")).empty());
}

// A socket is found by the process that listens on it, and the process by
// its socket, also under the name the socket was renamed to (as the toolkit
// binds in a temporary folder, then renames); one only bound, or an
// abstract name, listens nowhere.
TEST(ProgramProcesses, TheSocketsAProcessListensOnAreFoundBothWays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const auto socketAt = [&](const std::string& path, bool listen, bool abstract = false) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), size), 0) << path;
        if (listen) {
            EXPECT_EQ(::listen(fd, 4), 0);
        }
        return fd;
    };
    const std::string direct = folder + "/direct.sock";
    const std::string temporary = folder + "/.tmp123/s";
    const std::string renamed = folder + "/renamed.sock";
    const std::string bound = folder + "/bound.sock";
    ASSERT_EQ(::mkdir((folder + "/.tmp123").c_str(), 0700), 0);
    const int fds[] = {socketAt(direct, true), socketAt(temporary, true), socketAt(bound, false),
                       socketAt("kvtest-abstract-" + std::to_string(::getpid()), true, true)};
    ASSERT_EQ(::rename(temporary.c_str(), renamed.c_str()), 0);

    std::vector<std::string> bounds;
    for (const platform::ListeningSocket& socket : platform::ListeningSocketsOf(::getpid())) {
        bounds.push_back(socket.bound);
        if (socket.bound == direct) {
            EXPECT_EQ(platform::ReachableNames(socket), std::vector<std::string>{direct});
        }
        if (socket.bound == temporary) {
            EXPECT_EQ(platform::ReachableNames(socket), std::vector<std::string>{renamed});
        }
    }
    EXPECT_EQ(std::count(bounds.begin(), bounds.end(), direct), 1);
    EXPECT_EQ(std::count(bounds.begin(), bounds.end(), temporary), 1);
    EXPECT_EQ(std::count(bounds.begin(), bounds.end(), bound), 0);
    for (const std::string& path : bounds)
        EXPECT_EQ(path.front(), '/') << path;

    EXPECT_EQ(platform::ListenerOf(direct), ::getpid());
    EXPECT_EQ(platform::ListenerOf(renamed), ::getpid());
    EXPECT_EQ(platform::ListenerOf(bound), 0);
    EXPECT_EQ(platform::ListenerOf(temporary), 0) << "no longer there";
    const std::string link = folder + "/link.sock";
    ASSERT_EQ(::symlink(direct.c_str(), link.c_str()), 0);
    EXPECT_EQ(platform::ListenerOf(link), 0);
    for (const int fd : fds)
        ::close(fd);
    EXPECT_EQ(platform::ListenerOf(direct), 0) << "closed";
}

}  // namespace
