// The single-instance lock, within one process and across processes, in
// one session and across a user's sessions.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "controller/system_ops.h"
#include "platform/instance_lock.h"
#include "platform/user_paths.h"
#include "tests/support/process_guard.h"

namespace {

// Sets an environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// A private folder standing for another session's runtime folder (ssh,
// cron).
std::string PrivateFolder(const QTemporaryDir& dir, const char* name)
{
    const std::string path = QFile::encodeName(dir.filePath(QLatin1String(name))).toStdString();
    ::mkdir(path.c_str(), 0700);
    return path;
}

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstReleases)
{
    platform::InstanceLock first, second;
    ASSERT_TRUE(first.acquire("Talmor_RAID_Manager"));
    EXPECT_FALSE(second.acquire("Talmor_RAID_Manager"));
    EXPECT_TRUE(second.acquire("Another_Name"));
    second.release();
    first.release();
    EXPECT_TRUE(second.acquire("Talmor_RAID_Manager"));
}

TEST(InstanceLock, LivesInThePrivateRuntimeFolder)
{
    const std::string folder = getenv("XDG_RUNTIME_DIR");
    const std::string path = platform::InstanceLock::lockPath("a/../b c");
    ASSERT_EQ(path.rfind(folder + "/", 0), 0u);
    EXPECT_EQ(path.find('/', folder.size() + 1), std::string::npos);
}

TEST(InstanceLock, IsFreedWhenTheHoldingProcessDies)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::InstanceLock lock;
        const char ok = lock.acquire("Talmor_RAID_Manager") ? '1' : '0';
        if (write(ready[1], &ok, 1) != 1)
            _exit(2);
        for (;;)
            pause();
    }
    ProcessGuard holder(child);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    EXPECT_FALSE(kvc::CreateSingleInstanceMutex("Talmor_RAID_Manager"));
    kill(child, SIGKILL);
    holder.wait();
    EXPECT_TRUE(kvc::CreateSingleInstanceMutex("Talmor_RAID_Manager"));
    kvc::CloseSingleInstanceMutex();
    close(ready[0]);
    close(ready[1]);
}

// A User lock is one for every session of the user, whatever runtime folder
// each has; a holder of the session's lock alone (an earlier manager) keeps
// it back too.
TEST(InstanceLock, AUserLockIsOneForEverySessionOfTheUser)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::InstanceLock first, second, session;
    std::string note = "stale";
    ASSERT_TRUE(first.acquire("Talmor_RAID_Manager", platform::LockScope::User, &note));
    EXPECT_EQ(note, "");
    {
        const ScopedEnv ssh("XDG_RUNTIME_DIR", PrivateFolder(dir, "ssh"));
        EXPECT_FALSE(second.acquire("Talmor_RAID_Manager", platform::LockScope::User));
        EXPECT_TRUE(session.acquire("Talmor_RAID_Manager")) << "a session's lock is that session's alone";
        session.release();
    }
    first.release();
    ASSERT_TRUE(session.acquire("Talmor_RAID_Manager"));
    EXPECT_FALSE(second.acquire("Talmor_RAID_Manager", platform::LockScope::User));
    session.release();
    EXPECT_TRUE(second.acquire("Talmor_RAID_Manager", platform::LockScope::User));
}

// Where another user (or a link) stands at the user's folder of every
// session, the lock is the session's alone, and the note says why; nothing
// is made through the link.
TEST(InstanceLock, AUserFolderTakenByAnotherIsSaidAndTheSessionStillLocks)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const ScopedEnv temporary("TMPDIR", QFile::encodeName(tmp.path()).toStdString());
    const std::string folder = QFile::encodeName(tmp.path()).toStdString() + "/KVRaidMgr-" + std::to_string(::getuid());
    const std::string target = PrivateFolder(tmp, "target");
    enum Kind { Link, Open, Others, FolderAtTheLock };
    const struct {
        const char* name;
        Kind kind;
        const char* said;
    } cases[] = {
        {"a link to a folder of the user's", Link, " is a link"},
        {"a folder others may enter", Open, " may be entered by other users"},
        {"a folder of another user's", Others, " belongs to another user"},
        {"a folder at the lock file's name", FolderAtTheLock, ": Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == Others && ::geteuid() != 0)
            continue;
        QDir(QString::fromStdString(folder)).removeRecursively();
        ::unlink(folder.c_str());
        if (c.kind == Link) {
            ASSERT_EQ(::symlink(target.c_str(), folder.c_str()), 0);
        } else {
            ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        }
        if (c.kind == Open) {
            ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
        } else if (c.kind == Others) {
            ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        } else if (c.kind == FolderAtTheLock) {
            ASSERT_EQ(::mkdir((folder + "/Talmor_RAID_Manager.lock").c_str(), 0700), 0);
        }
        platform::InstanceLock lock, again;
        std::string note;
        ASSERT_TRUE(lock.acquire("Talmor_RAID_Manager", platform::LockScope::User, &note));
        EXPECT_EQ(note.rfind(c.kind == FolderAtTheLock ? "cannot make the lock file in " + folder : folder, 0), 0u)
            << note;
        EXPECT_NE(note.find(c.said), std::string::npos) << note;
        EXPECT_FALSE(again.acquire("Talmor_RAID_Manager")) << "the session's lock is held";
        EXPECT_TRUE(QDir(QString::fromStdString(target)).isEmpty());
    }
}

// A TMPDIR that leads nowhere leaves the toolkit without a temporary
// folder: the folder of every session is then the one in /tmp.
TEST(InstanceLock, ATemporaryFolderThatLeadsNowhereMeansTmp)
{
    const ScopedEnv nowhere("TMPDIR", "/nonexistent/kvtest");
    std::string reason;
    EXPECT_EQ(platform::UserSessionsFolder(&reason), "/tmp/KVRaidMgr-" + std::to_string(::getuid())) << reason;
}

}  // namespace
