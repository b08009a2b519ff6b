#include "app/ending_signals.h"

#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QSocketNotifier>

namespace app {

namespace {

// A signal ignored when the manager was started (nohup ignores SIGHUP) stays
// ignored: blocked, it would be kept for the signalfd instead.
sigset_t EndingSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(s, nullptr, &current) != 0 || current.sa_handler != SIG_IGN)
            sigaddset(&set, s);
    }
    return set;
}

}  // namespace

void BlockEndingSignals()
{
    const sigset_t set = EndingSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

EndingSignals::EndingSignals(QObject* parent) : QObject(parent)
{
    const sigset_t set = EndingSet();
    m_fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0) {
        // Left blocked, the signals could never end the manager: they end it
        // at once, as they would any program.
        std::fprintf(stderr, "KVRaidMgr: cannot receive ending signals (%s); they end the manager at once.\n",
                     std::strerror(errno));
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { take(); });
}

EndingSignals::~EndingSignals()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

bool EndingSignals::take()
{
    if (m_fd < 0)
        return false;
    bool came = false;
    signalfd_siginfo info;
    while (::read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        came = true;
        if (m_received == 0)
            m_received = static_cast<int>(info.ssi_signo);
    }
    if (came)
        emit endRequested();
    return m_received != 0;
}

void EndBySignal(int signal)
{
    std::fflush(nullptr);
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
