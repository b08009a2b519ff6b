#pragma once
// Starting a program the way the installer does: without a shell, detached
// (a session of its own, not a child of this process), never waited for.
// Tests install a starter that records what would have been started.

#include <sys/types.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/setup_query.h"

namespace platform {

struct StartRequest {
    QString program;  // full path; run as it is, never looked up or passed to a shell
    QStringList arguments;
    // Runs as this user: their groups and ids, and HOME, USER, LOGNAME and
    // XDG_RUNTIME_DIR of theirs; the sudo variables are dropped.
    std::optional<InvokingUser> user;
    QString workingFolder;      // empty: this process's own
    bool quietStreams = false;  // standard input, output and error on /dev/null
};

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // The process id, or 0 when the program could not be started (it is
    // missing, cannot be run, or the user could not be taken on).
    virtual pid_t start(const StartRequest& request) = 0;
};

// fork and exec with the normal priority this process has; never real-time.
class LinuxProcessStarter : public ProcessStarter {
public:
    pid_t start(const StartRequest& request) override;
};

// Records every request. The answer is the hook's, else a new made-up id.
class FakeProcessStarter : public ProcessStarter {
public:
    pid_t start(const StartRequest& request) override;

    std::vector<StartRequest> requests;
    std::function<pid_t(const StartRequest&)> onStart;

private:
    pid_t m_next = 41000;
};

// Runs work as the user: in a child process that takes on the user's groups,
// group and user id first, so that whatever work writes is written by that
// user and lands only where that user may write. Gives work's result (0 to
// 125), or -1 when the user could not be taken on. A process that is not
// root can only be the user it already is; work then runs in this process.
// work must not wait on other threads of this process: only the calling
// thread lives on in the child.
int RunAsUser(const InvokingUser& user, const std::function<int()>& work);

// Whether an environment entry ("NAME=value") sets one of the names.
bool EnvironmentEntryNamed(const char* entry, std::initializer_list<const char*> names);

// The process-wide starter. setProcessStarter(nullptr) restores the system's;
// the caller keeps ownership of the starter it installs.
ProcessStarter& processStarter();
void setProcessStarter(ProcessStarter* starter);

}  // namespace platform
