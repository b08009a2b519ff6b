#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/user_paths.h"

namespace platform {

InstanceLock::~InstanceLock()
{
    release();
}

std::string InstanceLock::lockPath(const std::string& name)
{
    return RuntimeFolder() + "/" + SafeFileName(name) + ".lock";
}

bool InstanceLock::acquire(const std::string& name)
{
    if (m_fd >= 0)
        return true;
    const std::string path = lockPath(name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

}  // namespace platform
