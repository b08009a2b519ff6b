#pragma once
// A lock that serialises the changes of processes to something kept in files,
// whatever session each runs in: flock on a lock file beside what it guards,
// in a folder of its owner's, taken by whoever changes it, as that owner. No
// shared name elsewhere (another user could hold one in /tmp), and none that
// depends on the session (two sessions of one user have two runtime
// folders). The holder deletes the file before it lets go, so nothing stays
// behind; whoever takes the lock checks that the file it locked is still the
// one at the name. The system drops the lock of a process that ends.

#include <cstdint>
#include <string>

#include <QString>

namespace platform {

class FileLock {
public:
    enum class Result {
        Held,    // this process holds the lock
        Busy,    // another process held it for the whole wait
        Failed,  // the lock file cannot be made or opened (the reason says why)
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock of the file at path, made with mode 0600 when missing
    // (its missing folders with mode 0700). A file there with more than one
    // name (a hard link to another file) fails, left as it is. While another
    // process holds it, tries again in short pauses of the clock
    // (platform/clock.h) for at most waitMs. Within one process, locks of the same path nest: a function
    // that takes it inside another that holds it goes on at once.
    Result acquire(const QString& path, int64_t waitMs, QString* reason = nullptr);
    void release();
    bool held() const { return !m_key.empty(); }

private:
    std::string m_key;
};

}  // namespace platform
