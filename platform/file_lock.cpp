#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include <QFile>
#include <QFileInfo>

#include "platform/clock.h"
#include "platform/regular_file.h"
#include "platform/user_paths.h"

namespace platform {

namespace {

constexpr int64_t kRetryMs = 100;

// The locks this process holds, by path, each with its depth of nesting.
struct Holding {
    int fd = -1;
    int depth = 0;
};
std::mutex g_mutex;
std::map<std::string, Holding> g_held;

// Whether the descriptor is still the file at the name: a holder that let
// go deleted the file it locked, and a newer one may stand there.
bool StillAtName(int fd, const QByteArray& name)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

// One try that never waits: the descriptor that holds the lock, or -1 with
// busy set when another process holds it, or -1 with the reason.
int TryLock(const QString& path, bool& busy, QString* reason)
{
    busy = false;
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        const int fd = OpenRegularDescriptor(path, O_RDWR | O_CREAT, reason);
        if (fd < 0)
            return -1;
        // A second name of another file (a hard link put there) is no lock
        // of ours: its mode is that file's.
        struct stat st {};
        const bool examined = ::fstat(fd, &st) == 0;
        if (!examined || st.st_nlink > 1) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            if (reason && !examined)
                *reason = QStringLiteral("cannot examine %1: %2").arg(path, why);
            else if (reason)
                *reason = QStringLiteral("%1 has more than one name (a hard link); it was left as it is").arg(path);
            ::close(fd);
            return -1;
        }
        ::fchmod(fd, 0600);
        int locked = -1;
        do {
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int error = errno;
            ::close(fd);
            busy = error == EWOULDBLOCK;
            if (!busy && reason)
                *reason = QStringLiteral("cannot lock %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
            return -1;
        }
        if (StillAtName(fd, name))
            return fd;
        ::close(fd);  // deleted by the holder before: the next file is the lock
    }
}

}  // namespace

FileLock::~FileLock()
{
    release();
}

FileLock::Result FileLock::acquire(const QString& path, int64_t waitMs, QString* reason)
{
    if (held())
        return Result::Held;
    const std::string key = QFile::encodeName(path).toStdString();
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        const auto it = g_held.find(key);
        if (it != g_held.end()) {
            ++it->second.depth;
            m_key = key;
            return Result::Held;
        }
    }
    std::string why;
    if (!MakePrivateFolders(QFile::encodeName(QFileInfo(path).absolutePath()).toStdString(), why)) {
        if (reason)
            *reason = QString::fromLocal8Bit(why.c_str());
        return Result::Failed;
    }
    Clock& time = clock();
    const int64_t deadline = time.steadyMs() + waitMs;
    for (;;) {
        bool busy = false;
        const int fd = TryLock(path, busy, reason);
        if (fd >= 0) {
            std::lock_guard<std::mutex> guard(g_mutex);
            g_held[key] = Holding{fd, 1};
            m_key = key;
            return Result::Held;
        }
        const int64_t left = deadline - time.steadyMs();
        if (!busy)
            return Result::Failed;
        if (left <= 0)
            return Result::Busy;
        Pause(std::min(kRetryMs, left));
    }
}

void FileLock::release()
{
    if (m_key.empty())
        return;
    std::lock_guard<std::mutex> guard(g_mutex);
    const auto it = g_held.find(m_key);
    if (it != g_held.end() && --it->second.depth == 0) {
        // Deleted while still held: whoever opened it meanwhile finds it gone
        // from the name once they hold it, and takes the next one.
        ::unlink(m_key.c_str());
        ::close(it->second.fd);
        g_held.erase(it);
    }
    m_key.clear();
}

}  // namespace platform
