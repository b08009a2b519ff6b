// The lock that serialises changes to a store across processes: nested
// within one process, exclusive between processes, waited for on the clock
// while another process holds it, and gone from the folder once its last
// holder lets go.

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/file_lock.h"
#include "tests/support/process_guard.h"

namespace {

using platform::FileLock;

class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setClock(&m_clock); }
    void TearDown() override { platform::setClock(nullptr); }

    QString path() const { return m_dir.path() + "/store/registry.json.lock"; }

    platform::FakeClock m_clock;
    QTemporaryDir m_dir;
};

TEST_F(FileLockTest, NestsWithinAProcessAndLeavesNothingBehind)
{
    FileLock outer;
    ASSERT_EQ(outer.acquire(path(), 1000), FileLock::Result::Held);
    EXPECT_EQ(QFileInfo(m_dir.path() + "/store").permissions() & QFile::ExeGroup, 0) << "its folder is made private";
    {
        FileLock inner;
        EXPECT_EQ(inner.acquire(path(), 1000), FileLock::Result::Held);
    }
    EXPECT_TRUE(QFileInfo::exists(path())) << "the outer holder still holds it";
    outer.release();
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_TRUE(m_clock.pauses().empty());
}

// Another process's hold is its own open file of the lock: this one waits
// in pauses of the clock, then gives up; once the other lets go it takes
// the lock at once.
TEST_F(FileLockTest, WaitsOnTheClockWhileAnotherHoldsIt)
{
    QDir().mkpath(m_dir.path() + "/store");
    const int other = ::open(QFile::encodeName(path()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    FileLock lock;
    EXPECT_EQ(lock.acquire(path(), 350), FileLock::Result::Busy);
    EXPECT_EQ(m_clock.steadyMs(), 350);
    EXPECT_FALSE(lock.held());
    ::close(other);
    EXPECT_EQ(lock.acquire(path(), 350), FileLock::Result::Held);
    EXPECT_EQ(m_clock.steadyMs(), 350);
}

// Two processes each taking the lock of one path: the second is told it is
// busy while the first holds it, and takes it once the first has let go.
TEST_F(FileLockTest, ASecondProcessIsToldItIsBusyWhileTheFirstHoldsIt)
{
    int held[2];
    int letGo[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(letGo), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Lets go when told, or when this test has gone.
        ::close(held[0]);
        ::close(letGo[1]);
        FileLock lock;
        const char said = lock.acquire(path(), 0) == FileLock::Result::Held ? 'H' : '-';
        char go = 0;
        if (::write(held[1], &said, 1) != 1 || ::read(letGo[0], &go, 1) != 1)
            ::_exit(2);
        lock.release();
        ::_exit(0);
    }
    ProcessGuard first(child);
    ::close(held[1]);
    ::close(letGo[0]);
    char said = 0;
    ASSERT_EQ(::read(held[0], &said, 1), 1);
    ASSERT_EQ(said, 'H');

    FileLock second;
    EXPECT_EQ(second.acquire(path(), 350), FileLock::Result::Busy);
    EXPECT_FALSE(second.held());
    ASSERT_EQ(::write(letGo[1], "x", 1), 1);
    const int status = first.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(second.acquire(path(), 350), FileLock::Result::Held);
    ::close(held[0]);
    ::close(letGo[1]);
}

TEST_F(FileLockTest, WhatIsNoRegularFileIsRefusedWithItsReason)
{
    QDir().mkpath(path());
    FileLock lock;
    QString reason;
    EXPECT_EQ(lock.acquire(path(), 1000, &reason), FileLock::Result::Failed);
    EXPECT_TRUE(reason.contains(path()) && reason.contains("folder")) << reason.toStdString();
    EXPECT_TRUE(m_clock.pauses().empty()) << "not waited on";
}

// A hard link at the lock's name to another file of the user's is no lock:
// refused with its reason, and the file keeps its mode and its names.
TEST_F(FileLockTest, ALockFileOfMoreThanOneNameIsRefusedAndLeftAsItIs)
{
    QDir().mkpath(m_dir.path() + "/store");
    const QString other = m_dir.path() + "/notes.txt";
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(other).constData(), 0644), 0);
    ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(path()).constData()), 0);

    FileLock lock;
    QString reason;
    EXPECT_EQ(lock.acquire(path(), 1000, &reason), FileLock::Result::Failed);
    EXPECT_TRUE(reason.contains(path()) && reason.contains("hard link")) << reason.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_TRUE(m_clock.pauses().empty()) << "not waited on";
}

}  // namespace
