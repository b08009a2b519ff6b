#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/user_paths.h"

namespace platform {

namespace {

// The descriptor of the lock file at path, locked; -1 when another holds it
// or it cannot be made. A link at the name is not followed.
int TakeLockFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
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
        const std::string path = userLockPath(name, &reason);
        if (path.empty()) {
            if (note)
                *note = reason;
        } else if ((m_userFd = TakeLockFile(path)) < 0) {
            return false;
        }
    }
    m_fd = TakeLockFile(lockPath(name));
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
