#pragma once
// A named lock that only one process of this user can hold at a time. It is a
// lock file in the user's private runtime folder, so another user can never
// hold the name, and the system drops it when the holding process ends.

#include <string>

namespace platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of this name; false when another holder has it (or the
    // lock file cannot be made). Test and take are one step.
    bool acquire(const std::string& name);
    void release();
    bool held() const { return m_fd >= 0; }

    // Where the lock file of a name lives.
    static std::string lockPath(const std::string& name);

private:
    int m_fd = -1;
};

}  // namespace platform
