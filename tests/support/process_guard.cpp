#include "tests/support/process_guard.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

namespace {

// The child's wait status; -1 for a process that is no child of this one.
int Reap(pid_t pid)
{
    int status = 0;
    pid_t got = -1;
    do {
        got = ::waitpid(pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    return got == pid ? status : -1;
}

}  // namespace

ProcessGuard::~ProcessGuard()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    Reap(m_pid);
}

int ProcessGuard::wait()
{
    const int status = m_pid > 0 ? Reap(m_pid) : -1;
    m_pid = 0;
    return status;
}
