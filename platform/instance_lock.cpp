#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/user_paths.h"

namespace platform {

namespace {

// The descriptor of the lock file name in the folder (AT_FDCWD: a path),
// locked; -1 with errno set when it cannot be made, EWOULDBLOCK when another
// holds it. A link at the name is not followed.
int TakeLockFile(int folder, const std::string& name)
{
    const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// The lock file of a name in the folder of every session of the user. The
// folder is opened and looked at once more, so that the lock file lands in
// the one UserSessionsFolder took, whatever stands at its name by then. -1
// with errno EWOULDBLOCK when another holds it; -1 with the reason when it
// cannot be had.
int TakeUserLockFile(const std::string& name, std::string& reason)
{
    const std::string path = UserSessionsFolder(&reason);
    errno = 0;
    if (path.empty())
        return -1;
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (folder < 0 || ::fstat(folder, &st) != 0 || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        reason = path + " changed while it was taken";
        if (folder >= 0)
            ::close(folder);
        errno = 0;
        return -1;
    }
    const int fd = TakeLockFile(folder, name);
    const int error = errno;
    ::close(folder);
    if (fd < 0 && error != EWOULDBLOCK)
        reason = "cannot make the lock file in " + path + ": " + std::strerror(error);
    errno = error;
    return fd;
}

void Release(int& fd)
{
    if (fd < 0)
        return;
    ::flock(fd, LOCK_UN);
    ::close(fd);
    fd = -1;
}

}  // namespace

InstanceLock::~InstanceLock()
{
    release();
}

std::string InstanceLock::lockPath(const std::string& name)
{
    return RuntimeFolder() + "/" + SafeFileName(name) + ".lock";
}

std::string InstanceLock::userLockPath(const std::string& name, std::string* reason)
{
    const std::string folder = UserSessionsFolder(reason);
    return folder.empty() ? folder : folder + "/" + SafeFileName(name) + ".lock";
}

bool InstanceLock::acquire(const std::string& name, LockScope scope, std::string* note)
{
    if (note)
        note->clear();
    if (m_fd >= 0)
        return true;
    if (scope == LockScope::User) {
        std::string reason;
        m_userFd = TakeUserLockFile(SafeFileName(name) + ".lock", reason);
        if (m_userFd < 0 && errno == EWOULDBLOCK)
            return false;
        if (m_userFd < 0 && note)
            *note = reason;
    }
    m_fd = TakeLockFile(AT_FDCWD, lockPath(name));
    if (m_fd < 0)
        Release(m_userFd);
    return m_fd >= 0;
}

void InstanceLock::release()
{
    Release(m_fd);
    Release(m_userFd);
}

}  // namespace platform
