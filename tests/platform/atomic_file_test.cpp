// Replacing a file whole through a temporary file beside it.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"

namespace {

// The marker text keeps a missing file from passing as an empty one, which matters where a test
// expects "".
QByteArray Content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(AtomicFile, WritesAndReplacesWholeAndLeavesNothingBeside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Cfg.kv"));
    // A preset text shows that success leaves the caller's reason alone.
    QString reason = QStringLiteral("untouched");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "first\r\nfile\r\n", &reason));
    EXPECT_EQ(reason, QStringLiteral("untouched"));
    EXPECT_EQ(Content(path), "first\r\nfile\r\n");

    // One byte replaces thirteen: writing in place without truncating would leave the old tail
    // behind. The empty write after it checks that no data still means an empty file, not a
    // skipped write.
    ASSERT_TRUE(platform::WriteFileAtomically(path, "x"));
    EXPECT_EQ(Content(path), "x");
    ASSERT_TRUE(platform::WriteFileAtomically(path, QByteArray()));
    EXPECT_EQ(Content(path), "");
    // Hidden entries are listed too, so a leftover temporary file shows even if its name starts
    // with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Cfg.kv")});
}

TEST(AtomicFile, AFailureIsReportedWithItsReasonAndChangesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The parent folder does not exist, so not even a temporary file can be made beside the
    // target.
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/Cfg.kv"));
    QString reason;
    EXPECT_FALSE(platform::WriteFileAtomically(missing, "data", &reason));
    EXPECT_TRUE(reason.contains(missing)) << reason.toStdString();
    EXPECT_FALSE(QFile::exists(missing));

    // A folder where the file should be stays a folder, with what it holds.
    const QString folder = dir.filePath(QStringLiteral("BackupInfo.kv"));
    // The folder is given content, so that replacing it by deleting it first would show.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    reason.clear();
    EXPECT_FALSE(platform::WriteFileAtomically(folder, "data", &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(QDir(folder + QStringLiteral("/inside")).exists());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("BackupInfo.kv")});
}

TEST(AtomicFile, GivenPermissionsReplaceAnyOldOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("MailInfo.kv"));
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const auto shared = ownerOnly | QFile::ReadGroup | QFile::ReadOther;
    // Qt reports the current user's rights beside the owner's. They are masked out, so the
    // comparison covers only owner, group and others.
    const auto mode = [&path] { return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser); };

    ASSERT_TRUE(platform::WriteFileAtomically(path, "secret", nullptr, platform::kOwnerOnly));
    EXPECT_EQ(mode(), ownerOnly);
    // Loosens the file on purpose: keeping the old permissions would now fail the next check.
    ASSERT_TRUE(QFile::setPermissions(path, shared));
    ASSERT_TRUE(platform::WriteFileAtomically(path, "secret 2", nullptr, platform::kOwnerOnly));
    EXPECT_EQ(mode(), ownerOnly);
    EXPECT_EQ(Content(path), "secret 2");

    // Without, a replaced file keeps its own.
    ASSERT_TRUE(QFile::setPermissions(path, shared));
    ASSERT_TRUE(platform::WriteFileAtomically(path, "plain"));
    EXPECT_EQ(mode(), shared);
}

int ModeOf(const QString& path)
{
    // lstat looks at a link itself and not at its target. The mask keeps the setuid, setgid and
    // sticky bits, and -1 for a missing file equals no mode.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Modes given are set exactly (whatever the umask), a replaced file keeps its
// own, and a new one gets the umask's.
TEST(AtomicFile, ModesGivenKeptOrFromTheUmask)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("KVRaidMgr"));
    // With this umask a new file gets 0666 & ~027 = 0640, while a requested 0755 would shrink to
    // 0750 unless the mode is set explicitly. The checks up to the restoring call are EXPECT,
    // because a failing ASSERT would return and leave the umask changed for later tests.
    const mode_t old = ::umask(027);
    EXPECT_TRUE(platform::WriteFileAtomically(path, "new"));
    EXPECT_EQ(ModeOf(path), 0640);
    EXPECT_TRUE(platform::WriteFileAtomically(path, "program", nullptr, platform::PermissionsOfMode(0755)));
    EXPECT_EQ(ModeOf(path), 0755);
    // Without a given mode the file keeps 0755; treated as new it would fall back to 0640.
    EXPECT_TRUE(platform::WriteFileAtomically(path, "again"));
    EXPECT_EQ(ModeOf(path), 0755);
    EXPECT_TRUE(platform::WriteFileAtomically(path, "secret", nullptr, platform::kOwnerOnly));
    EXPECT_EQ(ModeOf(path), 0600);
    ::umask(old);
    EXPECT_EQ(Content(path), "secret");
    // The extra user flags are there because PermissionsOfMode sets Qt's owner and user bits
    // together, while kOwnerOnly is combined with both here to reach the same set.
    EXPECT_EQ(platform::PermissionsOfMode(0700), platform::kOwnerOnly | QFileDevice::ExeOwner | QFileDevice::ExeUser
                                                      | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

// A link at the target's name is replaced by the file; what it pointed to
// stays as it was.
TEST(AtomicFile, ALinkAtTheTargetIsReplacedNeverFollowed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    const QString path = dir.filePath(QStringLiteral("entry.desktop"));
    ASSERT_TRUE(platform::WriteFileAtomically(elsewhere, "keep"));
    ASSERT_TRUE(QFile::link(elsewhere, path));
    ASSERT_TRUE(platform::WriteFileAtomically(path, "entry", nullptr, platform::PermissionsOfMode(0644)));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(Content(path), "entry");
    // Had the write gone through the link, this file would now hold "entry".
    EXPECT_EQ(Content(elsewhere), "keep");
}

// A streamed write that is never committed leaves nothing behind.
TEST(AtomicFile, AnUncommittedWriterLeavesTheTargetAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("setup"));
    ASSERT_TRUE(platform::WriteFileAtomically(path, "old"));
    {
        // The inner scope destroys the writer without a commit, and the checks after it see what
        // its destructor left.
        platform::AtomicFileWriter writer(path);
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.write("new", 3));
    }
    EXPECT_EQ(Content(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("setup")});
}

}  // namespace
