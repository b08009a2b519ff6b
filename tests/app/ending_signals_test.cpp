// Ending the built manager by a signal, run from a copy in a folder of its
// own (its application folder). Over a real disk: it runs on a loop device
// with an ordinary MBR (the protocol's sector at LBA 39, in the gap before
// the first partition), and SIGTERM, SIGINT and SIGHUP come at many moments:
// during the start, across the first discovery's wake-up sequences and
// exchanges (before the window exists), with the window idle, shown or
// hidden, and across the monitoring thread's probe; every other signal that
// would end it comes during a probe. After each the image is byte for byte
// what it was, and the program ended by the first signal that came, without
// a core although one was allowed. A stop (Ctrl-Z) during a probe comes only
// once the image is what it was. A signal sent to one of its threads alone
// (tgkill), the main thread or the monitoring thread, does all this as one
// sent to the process does. Skipped with a message where loop devices
// cannot be made. Over the simulated enclosure: the signal ends it through
// the Quit path, and its own write to a closed pipe fails without ending it.
// Its own faults meet their default action.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/ending_signals.h"
#include "tests/support/file_drives.h"
#include "tests/support/loop_device.h"

extern char** environ;

namespace {

// Sectors one probe writes to a disk without a controller: in each of its two
// passes four wake-up sectors, three command attempts and the restore.
constexpr uint64_t kWritesPerProbe = 16;
// The gap before the first partition, where the protocol's sector lies.
constexpr int kGapSectors = 2048;

// Where a signal is sent: to the process, or to one of its threads alone.
enum class Aim { Process, MainThread, MonitoringThread };

// When a run's signal comes: once the disk has seen afterWrites sectors
// written (0: as soon as the program is started), delayMs later.
struct Moment {
    const char* phase;
    int signal;
    uint64_t afterWrites;
    int delayMs;
    bool hidden;      // started with "min"
    int second = 0;   // another signal 100 ms later, while it ends
    Aim to = Aim::Process;   // where each signal of the run is sent
};

struct Ending {
    std::string problem;   // what kept the run from being made or ending
    int status = 0;
    bool imageAsBefore = false;
    uint64_t written = 0;
    std::string errors;
    // For a stop: the signal it stopped by (0: it never stopped), and
    // whether the image was as before while it was stopped.
    int stoppedBy = 0;
    bool imageAsBeforeWhileStopped = false;
};

bool IsStop(int signal)
{
    return signal == SIGTSTP || signal == SIGTTIN || signal == SIGTTOU;
}

std::string Describe(const Moment& m)
{
    static const char* const kTo[] = {"", " to the main thread", " to the monitoring thread"};
    return std::string(m.phase) + ": " + strsignal(m.signal) + " after " + std::to_string(m.afterWrites)
           + " sectors written and " + std::to_string(m.delayMs) + " ms" + (m.hidden ? ", hidden" : "")
           + (m.second ? std::string(", then ") + strsignal(m.second) : "") + kTo[static_cast<int>(m.to)];
}

// The thread of the process named so (as the kernel keeps it, cut to 15
// bytes); 0 when there is none.
pid_t ThreadNamed(pid_t pid, const std::string& name)
{
    QDirIterator tasks(QStringLiteral("/proc/%1/task").arg(pid), QDir::Dirs | QDir::NoDotAndDotDot);
    while (tasks.hasNext()) {
        const QString task = tasks.next();
        std::ifstream comm(QFile::encodeName(task + QStringLiteral("/comm")).toStdString());
        std::string line;
        if (std::getline(comm, line) && line == name)
            return static_cast<pid_t>(tasks.fileName().toInt());
    }
    return 0;
}

// The program's process, watched through a pidfd so that waiting for it
// never outlasts it.
class Program {
public:
    ~Program()
    {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            reap(-1);
        }
        if (m_pidfd >= 0)
            ::close(m_pidfd);
    }

    // Started in folder, in a process group of its own (whose stops a shell
    // would see), with every signal at its default and none blocked, and
    // allowed to write a core there; its standard error goes to errorFile,
    // or to errorFd when one is given.
    bool start(const std::vector<std::string>& args, const std::vector<std::string>& changes,
               const std::string& errorFile, const std::string& folder, int errorFd = -1)
    {
        std::vector<std::string> env;
        for (char** e = environ; e && *e; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const std::string& c : changes)
                replaced = replaced || entry.compare(0, c.find('=') + 1, c, 0, c.find('=') + 1) == 0;
            if (!replaced)
                env.push_back(entry);
        }
        env.insert(env.end(), changes.begin(), changes.end());
        std::vector<std::string> command = {"/bin/sh", "-c", "ulimit -c \"$(ulimit -H -c)\"; exec \"$@\"", "sh"};
        command.insert(command.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (const std::string& a : command)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (errorFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
        else
            posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
        const int rc = ::posix_spawn(&m_pid, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            m_pid = 0;
            return false;
        }
        m_pidfd = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
        return m_pidfd >= 0;
    }

    // Waits for the program to end, at most ms; whether it ended.
    bool ended(int ms)
    {
        if (m_reaped)
            return true;
        pollfd p{m_pidfd, POLLIN, 0};
        int n;
        while ((n = ::poll(&p, 1, ms)) < 0 && errno == EINTR) {
        }
        return n > 0 && reap(WNOHANG);
    }

    // Waits for the program to stop, at most ms; the signal it stopped by,
    // or 0 when it did not stop (or ended).
    int stopped(int ms)
    {
        for (int waited = 0; waited <= ms && !m_reaped; waited += 2) {
            int status = 0;
            const pid_t r = ::waitpid(m_pid, &status, WUNTRACED | WNOHANG);
            if (r == m_pid && WIFSTOPPED(status))
                return WSTOPSIG(status);
            if (r == m_pid) {
                m_status = status;
                m_reaped = true;
                break;
            }
            pollfd p{m_pidfd, POLLIN, 0};
            ::poll(&p, 1, 2);
        }
        return 0;
    }

    // Whether the signal could be sent where it is aimed. The monitoring
    // thread starts with the window and names itself as it runs: it is
    // waited for while the program runs.
    bool send(int signal, Aim to = Aim::Process)
    {
        if (to == Aim::Process)
            return ::kill(m_pid, signal) == 0;
        pid_t thread = to == Aim::MainThread ? m_pid : 0;
        for (int waited = 0; thread == 0 && waited < 60000 && !ended(2); waited += 2)
            thread = ThreadNamed(m_pid, "StateMonitorThr");
        return thread > 0 && ::tgkill(m_pid, thread, signal) == 0;
    }
    int status() const { return m_status; }

private:
    bool reap(int flags)
    {
        if (flags < 0)
            flags = 0;
        pid_t r;
        while ((r = ::waitpid(m_pid, &m_status, flags)) < 0 && errno == EINTR) {
        }
        m_reaped = r == m_pid;
        return m_reaped;
    }

    pid_t m_pid = 0;
    int m_pidfd = -1;
    int m_status = 0;
    bool m_reaped = false;
};

// A disk with an MBR whose first partition starts at 2048 and a pattern in
// every sector of the gap before it, so that any sector left changed shows.
bool MakeDisk(const std::string& image)
{
    if (!MakeSparseFile(image, 16 << 20) || !WriteMbr(image, {{2048, 8192}}))
        return false;
    QFile file(QString::fromStdString(image));
    if (!file.open(QIODevice::ReadWrite) || !file.seek(512))
        return false;
    QByteArray gap((kGapSectors - 1) * 512, 0);
    for (int i = 0; i < gap.size(); ++i)
        gap[i] = static_cast<char>((i * 7 + i / 512) & 0xFF);
    return file.write(gap) == gap.size();
}

// One lane of runs, each on a loop device of its own, one after the other.
class Lane {
public:
    explicit Lane(const std::string& binary) : m_binary(binary) {}

    Ending run(const Moment& m)
    {
        Ending out;
        QTemporaryDir folder;
        QTemporaryDir runtime;   // the program's own locks and socket: the lanes run side by side
        if (!folder.isValid() || !runtime.isValid()
            || ::chmod(QFile::encodeName(runtime.path()).constData(), 0700) != 0) {
            out.problem = "no temporary folders";
            return out;
        }
        const std::string image = folder.filePath(QStringLiteral("disk.img")).toStdString();
        if (!MakeDisk(image)) {
            out.problem = "cannot make the disk image";
            return out;
        }
        const std::string before = FileBytes(image);
        std::string why;
        {
            LoopDevice loop;
            if (!loop.attach(image, why)) {
                out.problem = "SKIP cannot make loop devices here: " + why;
                return out;
            }
            const std::string errors = folder.filePath(QStringLiteral("errors")).toStdString();
            std::vector<std::string> args = {m_binary};
            if (m.hidden)
                args.push_back("min");
            Program program;
            if (!program.start(args,
                               {"QT_QPA_PLATFORM=offscreen", "LANG=C.UTF-8", "KVRAID_DRIVES=" + loop.path(),
                                "XDG_DATA_HOME=" + folder.path().toStdString(),
                                "XDG_RUNTIME_DIR=" + runtime.path().toStdString(),
                                "TMPDIR=" + runtime.path().toStdString()},
                               errors, folder.path().toStdString())) {
                out.problem = "cannot start the program";
                return out;
            }
            // The moment: waiting on the program, which may end first.
            bool early = false;
            for (int waited = 0; loop.sectorsWritten() < m.afterWrites && !early; waited += 2) {
                early = program.ended(2) || waited > 60000;
            }
            early = early || (m.delayMs > 0 && program.ended(m.delayMs));
            if (early) {
                out.problem = "the program ended or stalled before the moment came";
            } else if (!program.send(m.signal, m.to)) {
                out.problem = "no thread to send the signal to";
            } else if (IsStop(m.signal)) {
                // Stopped, then on again, then ended.
                out.stoppedBy = program.stopped(60000);
                out.imageAsBeforeWhileStopped = FileBytes(image) == before;
                program.send(SIGCONT, m.to);
                program.send(SIGTERM, m.to);
                if (!program.ended(60000))
                    out.problem = "the program did not end within a minute of the signal";
            } else {
                if (m.second && !program.ended(100))
                    program.send(m.second, m.to);
                if (!program.ended(60000))
                    out.problem = "the program did not end within a minute of the signal";
            }
            out.status = program.status();
            out.written = loop.sectorsWritten();
            out.errors = FileBytes(errors);
        }
        out.imageAsBefore = FileBytes(image) == before;
        return out;
    }

private:
    std::string m_binary;
};

// Each moment in a run of its own, three runs at a time.
std::vector<Ending> RunAll(const std::vector<Moment>& moments)
{
    // A copy of the program for each lane.
    QTemporaryDir installed;
    constexpr int kLanes = 3;
    std::vector<Ending> endings(moments.size());
    std::vector<std::thread> lanes;
    for (int l = 0; l < kLanes; ++l) {
        const QString folder = installed.filePath(QString::number(l));
        const QString binary = folder + QStringLiteral("/KVRaidMgr");
        if (!installed.isValid() || !QDir().mkpath(folder) || !QFile::copy(QStringLiteral(KV_MANAGER_BINARY), binary)) {
            for (Ending& e : endings)
                e.problem = "cannot copy the program";
            break;
        }
        lanes.emplace_back([&, l, binary] {
            Lane lane(binary.toStdString());
            for (size_t i = size_t(l); i < moments.size(); i += kLanes)
                endings[i] = lane.run(moments[i]);
        });
    }
    for (std::thread& t : lanes)
        t.join();
    return endings;
}

bool Skipped(const std::vector<Ending>& endings, std::string& why)
{
    for (const Ending& e : endings) {
        if (e.problem.rfind("SKIP ", 0) == 0) {
            why = e.problem.substr(5);
            return true;
        }
    }
    return false;
}

// The image as it was, and the end by the first signal sent, without a core.
void ExpectEndedByTheFirstSignal(const std::vector<Moment>& moments, const std::vector<Ending>& endings)
{
    for (size_t i = 0; i < moments.size(); ++i) {
        const Moment& m = moments[i];
        const Ending& e = endings[i];
        SCOPED_TRACE(Describe(m));
        EXPECT_TRUE(e.problem.empty()) << e.problem << "\n" << e.errors;
        EXPECT_TRUE(e.imageAsBefore) << e.written << " sectors written\n" << e.errors;
        EXPECT_TRUE(WIFSIGNALED(e.status)) << "exit status " << WEXITSTATUS(e.status);
        if (WIFSIGNALED(e.status)) {
            EXPECT_EQ(WTERMSIG(e.status), m.signal) << strsignal(WTERMSIG(e.status));
            EXPECT_FALSE(WCOREDUMP(e.status));
        }
    }
}

TEST(EndingSignals, ASignalAtAnyMomentOfAProbeLeavesTheDiskAsItWas)
{
    std::vector<Moment> moments;
    const int kinds[] = {SIGTERM, SIGINT, SIGHUP};
    int turn = 0;
    const auto next = [&] { return kinds[turn++ % 3]; };
    for (int s : kinds)
        moments.push_back({"start", s, 0, 0, false});
    // The first discovery runs before the window exists; a pass over a disk
    // without a controller takes some 0.5 s with its pauses.
    for (int ms = 0; ms <= 1000; ms += 100)
        moments.push_back({"first discovery", next(), 1, ms, false});
    moments.push_back({"window idle", next(), kWritesPerProbe, 1000, false});
    moments.push_back({"window hidden", next(), kWritesPerProbe, 1000, true});
    // The monitoring thread probes again 3 s after the window is there.
    for (int ms = 0; ms <= 1000; ms += 100)
        moments.push_back({"monitoring probe", next(), kWritesPerProbe + 1, ms, ms % 300 == 0});
    // A second signal does not cut the end short, and the status tells the
    // first, even where the second has the lower number and both came while
    // the first discovery kept the window's thread busy.
    moments.push_back({"first discovery", SIGTERM, 1, 100, false, SIGINT});
    moments.push_back({"first discovery", SIGALRM, 1, 300, false, SIGQUIT});
    moments.push_back({"monitoring probe", SIGHUP, kWritesPerProbe + 1, 300, false, SIGTERM});

    const std::vector<Ending> endings = RunAll(moments);
    std::string why;
    if (Skipped(endings, why))
        GTEST_SKIP() << why;
    ExpectEndedByTheFirstSignal(moments, endings);
}

// Every other signal whose default action would end the program (or end it
// with a core) and that a program may catch, each in turn in a pass of the
// first discovery or of the monitoring thread, sent to the process or to the
// thread that runs that pass.
void AddEveryOtherEndingSignal(std::vector<Moment>& moments, bool toThePassesThread)
{
    const int kinds[] = {SIGQUIT, SIGUSR1,  SIGUSR2, SIGALRM, SIGPIPE,  SIGXCPU,  SIGXFSZ,  SIGVTALRM, SIGPROF,
                         SIGIO,   SIGPWR,   SIGSYS,  SIGTRAP, SIGABRT, SIGSTKFLT, SIGRTMIN, SIGRTMAX};
    int turn = 0;
    for (int s : kinds) {
        const int ms = 100 + 100 * (turn % 4);
        if (turn++ % 2 == 0)
            moments.push_back({"first discovery", s, 1, ms, false, 0,
                               toThePassesThread ? Aim::MainThread : Aim::Process});
        else
            moments.push_back({"monitoring probe", s, kWritesPerProbe + 1, ms, false, 0,
                               toThePassesThread ? Aim::MonitoringThread : Aim::Process});
    }
}

TEST(EndingSignals, EveryOtherSignalThatWouldEndTheProgramLeavesTheDiskAsItWas)
{
    std::vector<Moment> moments;
    AddEveryOtherEndingSignal(moments, false);
    const std::vector<Ending> endings = RunAll(moments);
    std::string why;
    if (Skipped(endings, why))
        GTEST_SKIP() << why;
    ExpectEndedByTheFirstSignal(moments, endings);
}

// The program stopped by the signal only once the image was what it was, and
// continued, it ended by SIGTERM with the image as before.
void ExpectStoppedOnceTheSectorWasBack(const std::vector<Moment>& moments, const std::vector<Ending>& endings)
{
    for (size_t i = 0; i < moments.size(); ++i) {
        const Moment& m = moments[i];
        const Ending& e = endings[i];
        SCOPED_TRACE(Describe(m));
        EXPECT_TRUE(e.problem.empty()) << e.problem << "\n" << e.errors;
        EXPECT_EQ(e.stoppedBy, m.signal) << (e.stoppedBy ? strsignal(e.stoppedBy) : "it never stopped");
        EXPECT_TRUE(e.imageAsBeforeWhileStopped) << e.errors;
        // Continued, it was still the manager that ends as asked.
        EXPECT_TRUE(e.imageAsBefore) << e.written << " sectors written\n" << e.errors;
        EXPECT_TRUE(WIFSIGNALED(e.status) && WTERMSIG(e.status) == SIGTERM) << "status " << e.status;
    }
}

// Ctrl-Z (and the terminal's other stops) during a pass: the program stops,
// by that signal, only once the sector is back, and goes on when continued.
TEST(EndingSignals, AStopComesOnlyOnceTheSectorIsBack)
{
    std::vector<Moment> moments;
    for (int ms = 0; ms <= 1000; ms += 100)
        moments.push_back({"first discovery", SIGTSTP, 1, ms, false});
    for (int ms = 0; ms <= 600; ms += 200)
        moments.push_back({"monitoring probe", SIGTSTP, kWritesPerProbe + 1, ms, false});
    moments.push_back({"first discovery", SIGTTIN, 1, 200, false});
    moments.push_back({"monitoring probe", SIGTTOU, kWritesPerProbe + 1, 300, false});

    const std::vector<Ending> endings = RunAll(moments);
    std::string why;
    if (Skipped(endings, why))
        GTEST_SKIP() << why;
    ExpectStoppedOnceTheSectorWasBack(moments, endings);
}

// Sent to one thread alone, not to the process: to the main thread (which
// runs the first discovery and then the window) or to the monitoring thread
// (during its probe and while it waits between probes). Every kind of signal
// that ends the program does as it does sent to the process, a second one
// included.
TEST(EndingSignals, ASignalSentToOneOfItsThreadsEndsItAsOneSentToTheProcess)
{
    constexpr Aim kMain = Aim::MainThread;
    constexpr Aim kMonitor = Aim::MonitoringThread;
    std::vector<Moment> moments = {
        {"first discovery", SIGTERM, 1, 100, false, 0, kMain},
        {"first discovery", SIGINT, 1, 400, false, 0, kMain},
        {"window idle", SIGHUP, kWritesPerProbe, 1000, false, 0, kMain},
        {"window hidden", SIGTERM, kWritesPerProbe, 1000, true, 0, kMonitor},
        {"monitoring probe", SIGTERM, kWritesPerProbe + 1, 100, false, 0, kMonitor},
        {"monitoring probe", SIGINT, kWritesPerProbe + 1, 400, false, 0, kMain},
        {"first discovery", SIGTERM, 1, 100, false, SIGINT, kMain},
        {"monitoring probe", SIGHUP, kWritesPerProbe + 1, 300, false, SIGTERM, kMonitor},
    };
    AddEveryOtherEndingSignal(moments, true);
    const std::vector<Ending> endings = RunAll(moments);
    std::string why;
    if (Skipped(endings, why))
        GTEST_SKIP() << why;
    ExpectEndedByTheFirstSignal(moments, endings);
}

// The stops sent to one thread alone, and SIGCONT and SIGTERM after them
// too: as sent to the process.
TEST(EndingSignals, AStopSentToOneOfItsThreadsComesOnlyOnceTheSectorIsBack)
{
    const std::vector<Moment> moments = {
        {"first discovery", SIGTSTP, 1, 100, false, 0, Aim::MainThread},
        {"first discovery", SIGTTIN, 1, 400, false, 0, Aim::MainThread},
        {"monitoring probe", SIGTSTP, kWritesPerProbe + 1, 200, false, 0, Aim::MonitoringThread},
        {"monitoring probe", SIGTTOU, kWritesPerProbe + 1, 300, false, 0, Aim::MainThread},
    };
    const std::vector<Ending> endings = RunAll(moments);
    std::string why;
    if (Skipped(endings, why))
        GTEST_SKIP() << why;
    ExpectStoppedOnceTheSectorWasBack(moments, endings);
}

// The socket the manager listens on for close requests, once it is there
// (after the first discovery, with the window); empty when the program ends
// first or nothing comes within a minute.
QString ListeningSocket(Program& program, const QString& runtime)
{
    for (int waited = 0; waited < 60000; waited += 2) {
        const QStringList sockets = QDir(runtime).entryList({QStringLiteral("*.sock")}, QDir::System);
        if (!sockets.isEmpty())
            return QDir(runtime).filePath(sockets.first());
        if (program.ended(2))
            break;
    }
    return {};
}

// The simulated enclosure, without loop devices: a signal ends the running
// program through the Quit path (the window's end takes its close socket
// away, which the signal's default action would leave behind), and the status
// tells the signal, with no core for those whose default would write one. A
// signal the program was started with ignored (nohup, a shell's trap) stays
// ignored. Sent to one of its threads alone, each does the same.
TEST(EndingSignals, TheProgramOverTheSimulatedEnclosureEndsAsThroughQuit)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QFile scenario(data.filePath(QStringLiteral("enclosure.json")));
    ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
    scenario.write(R"({"controllers":[{"featureWord":29364337,
        "disks":[{"port":0,"model":"A","serial":"1","capacity":500}]}],"drives":[{"controller":0}]})");
    scenario.close();
    const QString binary = data.filePath(QStringLiteral("KVRaidMgr"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV_MANAGER_BINARY), binary));

    const std::vector<std::string> nohup = {"/usr/bin/nohup"};
    const std::vector<std::string> trap = {"/bin/sh", "-c", "trap '' QUIT USR2; exec \"$0\""};
    const struct {
        const char* name;
        std::vector<int> sent;
        int told;
        std::vector<std::string> startedBy;
        Aim to = Aim::Process;
    } cases[] = {
        {"SIGTERM", {SIGTERM}, SIGTERM, {}},
        {"SIGINT", {SIGINT}, SIGINT, {}},
        {"SIGHUP", {SIGHUP}, SIGHUP, {}},
        {"SIGQUIT", {SIGQUIT}, SIGQUIT, {}},
        {"SIGUSR1", {SIGUSR1}, SIGUSR1, {}},
        // Taken together, SIGHUP would come first.
        {"SIGHUP under nohup, then SIGTERM", {SIGHUP, SIGTERM}, SIGTERM, nohup},
        {"SIGQUIT and SIGUSR2 under a trap, then SIGUSR1", {SIGQUIT, SIGUSR2, SIGUSR1}, SIGUSR1, trap},
        {"SIGTERM to the main thread", {SIGTERM}, SIGTERM, {}, Aim::MainThread},
        {"SIGQUIT to the monitoring thread", {SIGQUIT}, SIGQUIT, {}, Aim::MonitoringThread},
        {"SIGHUP under nohup, then SIGTERM, to the monitoring thread", {SIGHUP, SIGTERM}, SIGTERM, nohup,
         Aim::MonitoringThread},
        {"SIGQUIT and SIGUSR2 under a trap, then SIGUSR1, to the main thread", {SIGQUIT, SIGUSR2, SIGUSR1}, SIGUSR1,
         trap, Aim::MainThread},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir runtime;
        ASSERT_TRUE(runtime.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
        std::vector<std::string> args = c.startedBy;
        args.push_back(binary.toStdString());
        Program program;
        ASSERT_TRUE(program.start(args,
                                  {"QT_QPA_PLATFORM=offscreen", "LANG=C.UTF-8",
                                   "KVRAID_DRIVES=sim:" + scenario.fileName().toStdString(),
                                   "XDG_DATA_HOME=" + data.path().toStdString(),
                                   "XDG_RUNTIME_DIR=" + runtime.path().toStdString()},
                                  data.filePath(QStringLiteral("errors")).toStdString(), data.path().toStdString()));
        const QString socket = ListeningSocket(program, runtime.path());
        ASSERT_FALSE(socket.isEmpty()) << FileBytes(data.filePath(QStringLiteral("errors")).toStdString());
        for (int signal : c.sent)
            ASSERT_TRUE(program.send(signal, c.to)) << strsignal(signal);
        ASSERT_TRUE(program.ended(60000));
        ASSERT_TRUE(WIFSIGNALED(program.status())) << "exit status " << WEXITSTATUS(program.status());
        EXPECT_EQ(WTERMSIG(program.status()), c.told) << strsignal(WTERMSIG(program.status()));
        EXPECT_FALSE(WCOREDUMP(program.status()));
        EXPECT_FALSE(QFileInfo::exists(socket));
    }
}

// Standard error is a pipe no one reads: the notice the manager writes there
// at its start (its enclosure's state folder cannot be made) fails with
// EPIPE, and the SIGPIPE the kernel sends the writing thread ends nothing.
// The manager runs on, and a SIGTERM then ends it.
TEST(EndingSignals, TheManagersOwnWriteToAClosedPipeEndsNothing)
{
    QTemporaryDir data;
    QTemporaryDir runtime;
    ASSERT_TRUE(data.isValid() && runtime.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    QFile scenario(data.filePath(QStringLiteral("enclosure.json")));
    ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
    scenario.write(R"({"controllers":[{"featureWord":29364337,
        "disks":[{"port":0,"model":"A","serial":"1","capacity":500}]}],"drives":[{"controller":0}]})");
    scenario.close();
    const QString binary = data.filePath(QStringLiteral("KVRaidMgr"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV_MANAGER_BINARY), binary));
    // The data home's folder of the manager is a file.
    const QString dataHome = data.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(dataHome));
    QFile blocking(dataHome + QStringLiteral("/KVRaidMgr"));
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    Program program;
    const bool started = program.start({binary.toStdString()},
                                       {"QT_QPA_PLATFORM=offscreen", "LANG=C.UTF-8",
                                        "KVRAID_DRIVES=sim:" + scenario.fileName().toStdString(),
                                        "XDG_DATA_HOME=" + dataHome.toStdString(),
                                        "XDG_RUNTIME_DIR=" + runtime.path().toStdString()},
                                       {}, data.path().toStdString(), ends[1]);
    ::close(ends[1]);
    ASSERT_TRUE(started);
    const QString socket = ListeningSocket(program, runtime.path());
    ASSERT_FALSE(socket.isEmpty()) << "status " << program.status();
    ASSERT_TRUE(program.send(SIGTERM));
    ASSERT_TRUE(program.ended(60000));
    ASSERT_TRUE(WIFSIGNALED(program.status())) << "exit status " << WEXITSTATUS(program.status());
    EXPECT_EQ(WTERMSIG(program.status()), SIGTERM) << strsignal(WTERMSIG(program.status()));
}

// The signals caught as main catches them, a fault of the program's own
// meets its default action all the same: a trap its instruction raises,
// abort(). Each in a child of its own, without a core.
TEST(EndingSignals, TheProgramsOwnFaultsMeetTheirDefaultAction)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto faultWhileCaught = [](void (*fault)()) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::prctl(PR_SET_DUMPABLE, 0);
        app::CatchEndingSignals();
        fault();
        // The fault was taken for a signal sent from outside.
        std::_Exit(0);
    };
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_EXIT(faultWhileCaught([] { __asm__ volatile("int3"); }), testing::KilledBySignal(SIGTRAP), "");
#elif defined(__aarch64__)
    EXPECT_EXIT(faultWhileCaught([] { __asm__ volatile("brk #0"); }), testing::KilledBySignal(SIGTRAP), "");
#endif
    EXPECT_EXIT(faultWhileCaught([] { std::abort(); }), testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
