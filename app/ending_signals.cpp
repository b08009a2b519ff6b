#include "app/ending_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <QSocketNotifier>

#include "platform/sector_changes.h"

namespace app {

namespace {

constexpr int kStops[] = {SIGTSTP, SIGTTIN, SIGTTOU};

bool IsStop(int signal)
{
    for (int s : kStops)
        if (s == signal)
            return true;
    return false;
}

// Those whose default action ends the program. SIGTRAP, SIGSYS and SIGABRT
// that a fault of the program's own raises meet that action all the same.
bool Ends(int signal)
{
    switch (signal) {
    case SIGHUP: case SIGINT: case SIGQUIT: case SIGTRAP: case SIGABRT: case SIGUSR1: case SIGUSR2:
    case SIGPIPE: case SIGALRM: case SIGTERM: case SIGSTKFLT: case SIGXCPU: case SIGXFSZ: case SIGVTALRM:
    case SIGPROF: case SIGIO: case SIGPWR: case SIGSYS:
        return true;
    default:
        return signal >= SIGRTMIN && signal <= SIGRTMAX;
    }
}

// Those a fault of the program's own raises: a trap or a refused system call
// the kernel makes from its instruction, abort().
bool IsFault(int signal)
{
    return signal == SIGTRAP || signal == SIGSYS || signal == SIGABRT;
}

// Those the kernel sends a thread whose own write fails; the write then
// fails with EPIPE or EFBIG.
bool IsWriteFailure(int signal)
{
    return signal == SIGPIPE || signal == SIGXFSZ;
}

bool AtDefault(int signal)
{
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
}

sigset_t TakenSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s = 1; s <= SIGRTMAX; ++s)
        if ((Ends(s) || IsStop(s) || s == SIGCONT) && AtDefault(s))
            sigaddset(&set, s);
    return set;
}

// What the handler reads, all set before it is installed.
struct Catcher {
    sigset_t taken{};
    int notes[2] = {-1, -1};   // a byte for each signal, in the order they came
    pid_t pid = 0;             // the manager's own; a forked child has another
    bool installed = false;
    std::string failure;
};

Catcher g_catcher;

void ToDefault(int signal)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
}

// Runs in whichever thread the signal came to, so async-signal-safe only: it
// notes the signal for the receiver and returns.
void Note(int signal, siginfo_t* info, void*)
{
    const int saved = errno;
    // Sent by this process to itself, or made by the kernel from what it did.
    const bool own = info && (info->si_code > 0 || info->si_pid == ::getpid());
    if (IsWriteFailure(signal) && own) {
        // The write fails as it would with the signal ignored.
    } else if ((IsFault(signal) && own) || ::getpid() != g_catcher.pid) {
        // A fault, and a child forked and not yet on its own program, meet
        // the default action: raised again, the signal waits until the
        // handler returns.
        ToDefault(signal);
        ::raise(signal);
    } else {
        const unsigned char note = static_cast<unsigned char>(signal);
        // Full only after 64 KiB of signals left unread: the first has long
        // been taken then.
        [[maybe_unused]] const ssize_t n = ::write(g_catcher.notes[1], &note, 1);
    }
    errno = saved;
}

void Install()
{
    Catcher& c = g_catcher;
    c.taken = TakenSet();
    c.pid = ::getpid();
    if (::pipe2(c.notes, O_NONBLOCK | O_CLOEXEC) == 0) {
        struct sigaction note {};
        note.sa_sigaction = Note;
        note.sa_flags = SA_SIGINFO | SA_RESTART;
        note.sa_mask = c.taken;
        for (int s = 1; s <= SIGRTMAX; ++s)
            if (sigismember(&c.taken, s))
                ::sigaction(s, &note, nullptr);
        c.installed = true;
    } else {
        c.failure = std::strerror(errno);
    }
    // Caught, or else at their default where they end the manager at once;
    // never held by a mask that the manager was started with.
    pthread_sigmask(SIG_UNBLOCK, &c.taken, nullptr);
}

// An eventfd, closed with its last user.
struct Event {
    Event() : fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~Event()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    void post() const
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
    }
    bool clear() const
    {
        uint64_t count = 0;
        return ::read(fd, &count, sizeof count) == static_cast<ssize_t>(sizeof count) && count > 0;
    }
    const int fd;
};

}  // namespace

struct EndingSignals::Receiver {
    Event quit;
    Event wake;   // to the thread that made it
    // Written by whichever thread ends the last sector change; it may
    // outlive the receiver.
    std::shared_ptr<Event> noneOpen = std::make_shared<Event>();
    std::atomic<int> first{0};
    int stopping = 0;   // a stop that waits for the sectors
    std::thread thread;
    pthread_t id{};

    bool ready() const { return quit.fd >= 0 && wake.fd >= 0 && noneOpen->fd >= 0; }

    void run()
    {
        pollfd fds[3] = {{g_catcher.notes[0], POLLIN, 0}, {noneOpen->fd, POLLIN, 0}, {quit.fd, POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 3, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (fds[2].revents)
                break;
            if (fds[1].revents)
                noneOpen->clear();
            if (fds[0].revents)
                takeAll();
            const std::weak_ptr<Event> tell = noneOpen;
            if (stopping && platform::HoldSectorChanges([tell] {
                    if (const auto e = tell.lock())
                        e->post();
                }))
                stop();
        }
        cancelStop();
    }

    void takeAll()
    {
        unsigned char notes[64];
        ssize_t n;
        while ((n = ::read(g_catcher.notes[0], notes, sizeof notes)) > 0) {
            for (ssize_t i = 0; i < n; ++i)
                take(notes[i]);
        }
    }

    void take(int s)
    {
        if (IsStop(s)) {
            if (!stopping)
                stopping = s;
        } else if (s == SIGCONT) {
            // As the kernel drops a stop that waits when SIGCONT comes.
            cancelStop();
        } else {
            int none = 0;
            first.compare_exchange_strong(none, s);
            // Ending comes before stopping.
            cancelStop();
            wake.post();
        }
    }

    void cancelStop()
    {
        if (std::exchange(stopping, 0))
            platform::ReleaseSectorChanges();
    }

    // No sector is changed and none can be until the process goes on: it
    // stops as by the signal's default action (which the kernel drops in a
    // process group no shell controls). Raised while blocked, the signal
    // waits for this thread alone, and the handler is back once it goes on.
    void stop()
    {
        const int s = std::exchange(stopping, 0);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, s);
        pthread_sigmask(SIG_BLOCK, &one, nullptr);
        struct sigaction caught {};
        ::sigaction(s, nullptr, &caught);
        ToDefault(s);
        ::raise(s);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        ::sigaction(s, &caught, nullptr);
        platform::ReleaseSectorChanges();
    }
};

void CatchEndingSignals()
{
    static const bool installed = (Install(), true);
    (void)installed;
}

EndingSignals::EndingSignals(QObject* parent) : QObject(parent), m_receiver(std::make_unique<Receiver>())
{
    CatchEndingSignals();
    Receiver& r = *m_receiver;
    std::string failure = g_catcher.failure;
    if (!g_catcher.installed) {
        if (failure.empty())
            failure = "already given up";
    } else if (r.ready()) {
        // Able to take one sent to it alone, whatever this thread blocks.
        sigset_t previous;
        pthread_sigmask(SIG_UNBLOCK, &g_catcher.taken, &previous);
        try {
            r.thread = std::thread(&Receiver::run, &r);
            r.id = r.thread.native_handle();
        } catch (const std::system_error& e) {
            failure = e.what();
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    } else {
        failure = std::strerror(errno);
    }
    if (!failure.empty()) {
        // Noted and never taken, the signals could never end the manager:
        // they end it at once, as they would any program.
        std::fprintf(stderr, "KVRaidMgr: cannot receive ending signals (%s); they end the manager at once.\n",
                     failure.c_str());
        for (int s = 1; s <= SIGRTMAX; ++s)
            if (sigismember(&g_catcher.taken, s))
                ToDefault(s);
        g_catcher.installed = false;
        m_receiver.reset();
        return;
    }
    m_notifier = new QSocketNotifier(r.wake.fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { take(); });
}

EndingSignals::~EndingSignals()
{
    delete m_notifier;
    if (m_receiver) {
        m_receiver->quit.post();
        m_receiver->thread.join();
    }
}

bool EndingSignals::take()
{
    if (!m_receiver)
        return false;
    if (m_receiver->wake.clear())
        emit endRequested();
    return received() != 0;
}

int EndingSignals::received() const
{
    return m_receiver ? m_receiver->first.load() : 0;
}

pthread_t EndingSignals::receiver() const
{
    return m_receiver ? m_receiver->id : pthread_t{};
}

void EndBySignal(int signal)
{
    std::fflush(nullptr);
    // The status tells the signal; a core of a manager that ended as asked
    // would tell nothing more.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::prctl(PR_SET_DUMPABLE, 0);
    // Raised while blocked, it waits for this thread alone; unblocked at its
    // default, it ends the process.
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_BLOCK, &one, nullptr);
    ToDefault(signal);
    ::raise(signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::_Exit(128 + signal);
}

}  // namespace app
