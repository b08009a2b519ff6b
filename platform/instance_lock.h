#pragma once
// A named lock that only one process of this user can hold at a time. It is a
// lock file in a folder of the user's that no one else may enter, so another
// user can never hold the name, and the system drops it when the holding
// process ends.

#include <string>

namespace platform {

// How far the lock reaches.
enum class LockScope {
    // This session: a lock file in its runtime folder (platform/user_paths.h),
    // which another session of the user (ssh, cron) has apart.
    Session,
    // Every session of the user: a lock file in UserSessionsFolder, and the
    // session's too, which a holder of an earlier kind holds.
    User,
};

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of this name; false when another holder has it (or the
    // session's lock file cannot be made). Test and take are one step. Of a
    // User lock whose folder or lock file cannot be used (another user made
    // the folder first) only the session's part is taken, and note says why;
    // note is empty otherwise.
    bool acquire(const std::string& name, LockScope scope = LockScope::Session, std::string* note = nullptr);
    void release();
    bool held() const { return m_fd >= 0; }

    // Where the lock file of a name lives in this session.
    static std::string lockPath(const std::string& name);
    // Where it lives for every session of the user; empty, with the reason,
    // when that folder cannot be used.
    static std::string userLockPath(const std::string& name, std::string* reason = nullptr);

private:
    int m_fd = -1;
    int m_userFd = -1;
};

}  // namespace platform
