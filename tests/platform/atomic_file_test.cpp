// Replacing a file whole through a temporary file beside it.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"

namespace {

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
    QString reason = QStringLiteral("untouched");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "first\r\nfile\r\n", &reason));
    EXPECT_EQ(reason, QStringLiteral("untouched"));
    EXPECT_EQ(Content(path), "first\r\nfile\r\n");

    ASSERT_TRUE(platform::WriteFileAtomically(path, "x"));
    EXPECT_EQ(Content(path), "x");
    ASSERT_TRUE(platform::WriteFileAtomically(path, QByteArray()));
    EXPECT_EQ(Content(path), "");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Cfg.kv")});
}

TEST(AtomicFile, AFailureIsReportedWithItsReasonAndChangesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/Cfg.kv"));
    QString reason;
    EXPECT_FALSE(platform::WriteFileAtomically(missing, "data", &reason));
    EXPECT_TRUE(reason.contains(missing)) << reason.toStdString();
    EXPECT_FALSE(QFile::exists(missing));

    // A folder where the file should be stays a folder, with what it holds.
    const QString folder = dir.filePath(QStringLiteral("BackupInfo.kv"));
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
    const auto mode = [&path] { return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser); };

    ASSERT_TRUE(platform::WriteFileAtomically(path, "secret", nullptr, platform::kOwnerOnly));
    EXPECT_EQ(mode(), ownerOnly);
    ASSERT_TRUE(QFile::setPermissions(path, shared));
    ASSERT_TRUE(platform::WriteFileAtomically(path, "secret 2", nullptr, platform::kOwnerOnly));
    EXPECT_EQ(mode(), ownerOnly);
    EXPECT_EQ(Content(path), "secret 2");

    // Without, a replaced file keeps its own.
    ASSERT_TRUE(QFile::setPermissions(path, shared));
    ASSERT_TRUE(platform::WriteFileAtomically(path, "plain"));
    EXPECT_EQ(mode(), shared);
}

}  // namespace
