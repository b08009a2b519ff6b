#include "app/ending_signals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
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

// Those whose default action ends the program. SIGTRAP and SIGSYS a fault
// raises are forced through the mask by the kernel, and abort() unblocks
// SIGABRT itself, so only those sent from outside wait for the thread.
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
    sigset_t set{};
    int signalFd = -1;
    Event quit;
    Event wake;   // to the thread that made it
    // Written by whichever thread ends the last sector change; it may
    // outlive the receiver.
    std::shared_ptr<Event> noneOpen = std::make_shared<Event>();
    std::atomic<int> first{0};
    int stopping = 0;   // a stop that waits for the sectors
    std::thread thread;
    pthread_t id{};

    ~Receiver()
    {
        if (signalFd >= 0)
            ::close(signalFd);
    }

    bool ready() const { return signalFd >= 0 && quit.fd >= 0 && wake.fd >= 0 && noneOpen->fd >= 0; }

    void run()
    {
        pollfd fds[3] = {{signalFd, POLLIN, 0}, {noneOpen->fd, POLLIN, 0}, {quit.fd, POLLIN, 0}};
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
        signalfd_siginfo info;
        while (::read(signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            const int s = static_cast<int>(info.ssi_signo);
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
    }

    void cancelStop()
    {
        if (std::exchange(stopping, 0))
            platform::ReleaseSectorChanges();
    }

    // No sector is changed and none can be until the process goes on: it
    // stops as by the signal's default action (which the kernel drops in a
    // process group no shell controls).
    void stop()
    {
        const int s = std::exchange(stopping, 0);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, s);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        ::raise(s);
        pthread_sigmask(SIG_BLOCK, &one, nullptr);
        platform::ReleaseSectorChanges();
    }
};

void BlockEndingSignals()
{
    const sigset_t set = TakenSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

EndingSignals::EndingSignals(QObject* parent) : QObject(parent), m_receiver(std::make_unique<Receiver>())
{
    Receiver& r = *m_receiver;
    r.set = TakenSet();
    r.signalFd = ::signalfd(-1, &r.set, SFD_NONBLOCK | SFD_CLOEXEC);
    std::string failure;
    if (r.ready()) {
        // Blocked from its first instruction, whatever this thread blocks.
        sigset_t previous;
        pthread_sigmask(SIG_BLOCK, &r.set, &previous);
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
        // Left blocked, the signals could never end the manager: they end it
        // at once, as they would any program.
        std::fprintf(stderr, "KVRaidMgr: cannot receive ending signals (%s); they end the manager at once.\n",
                     failure.c_str());
        pthread_sigmask(SIG_UNBLOCK, &r.set, nullptr);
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
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Raised while still blocked, it waits for this thread alone; unblocked,
    // it ends the process.
    ::raise(signal);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::_Exit(128 + signal);
}

}  // namespace app
