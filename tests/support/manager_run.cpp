/*
 * Runs a copy of the manager in temporary folders and collects its exit code and standard error.
 * An inotify watch on the private runtime folder reports the socket the program creates;
 * ListeningSocket waits for it while also watching for the program's end. Once the socket is
 * known, a "close" message goes to it, and the run is then given a minute to finish before it is
 * killed.
 */
#include "tests/support/manager_run.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/instance_channel.h"

namespace {

// The socket the manager listens on, once it appears in the runtime folder
// watched; empty when the program ends first or nothing comes within a
// minute.
std::string ListeningSocket(int watch, const QString& runtime, const QProcess& program)
{
    // A pidfd becomes readable when the process ends. If it cannot be had, poll gets only the
    // first entry, and the second's revents stays 0.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(program.processId()), 0));
    std::string socket;
    while (socket.empty()) {
        pollfd fds[2] = {{watch, POLLIN, 0}, {ended, POLLIN, 0}};
        if (::poll(fds, ended >= 0 ? 2 : 1, 60000) <= 0 || (fds[1].revents & POLLIN))
            break;
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        if (n <= 0)
            break;
        // One read can return several events of different lengths; len counts the padded name that
        // follows each header.
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            const std::string name = e->len ? e->name : "";
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".sock") == 0)
                socket = runtime.toStdString() + "/" + name;
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    if (ended >= 0)
        ::close(ended);
    return socket;
}

}  // namespace

ManagerRun RunManagerOnDrives(const QString& binary, const std::string& drives, const QString& dataHome)
{
    // Declared before the process object, so the folder is removed only after that object is gone.
    QTemporaryDir installed;
    const QString copy = installed.filePath(QStringLiteral("KVRaidMgr"));
    if (!installed.isValid() || !QFile::copy(binary, copy))
        return {};
    QTemporaryDir runtime;
    const QByteArray folder = QFile::encodeName(runtime.path());
    // A runtime folder must be accessible to its owner alone.
    if (!runtime.isValid() || ::chmod(folder.constData(), 0700) != 0)
        return {};
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0)
        return {};
    // The watch is set before the program starts, so a socket created early is queued and not
    // missed.
    if (::inotify_add_watch(watch, folder.constData(), IN_CREATE | IN_MOVED_TO) < 0) {
        ::close(watch);
        return {};
    }
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("KVRAID_DRIVES"), QString::fromStdString(drives));
    program.setProcessEnvironment(env);
    program.start(copy, {});
    if (program.waitForStarted()) {
        const std::string socket = ListeningSocket(watch, runtime.path(), program);
        if (!socket.empty())
            platform::SendInstanceMessageTo(socket, "close");
    }
    ::close(watch);
    ManagerRun out;
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return out;
    }
    // A crash has no meaningful exit code and is reported as -1.
    out.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    out.errors = program.readAllStandardError().toStdString();
    return out;
}
