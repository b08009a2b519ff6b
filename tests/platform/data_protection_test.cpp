// Data protection for the current user: AES-256-GCM under a key file that
// only this user may read. Every test uses key files in its own folder.

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/data_protection.h"
#include "platform/user_paths.h"

namespace {

// Seals and opens bytes through the real file system, then damages the sealed data, the key file
// or its folder and expects a refusal with a reason. The key path is process-wide state: the
// fixture points it into a fresh temporary folder before each test and resets it afterwards. The
// first ProtectForUser call creates the key, so tests that tamper with the key file make such a
// call first.
int ModeOf(const QString& path)
{
    struct stat st{};
    // lstat describes a link itself, not its target. The mask drops the file type bits, so a
    // private file gives exactly 0600; -1 means the path could not be examined.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QByteArray Content(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened looks the same as an empty one, so callers compare with a known
    // size or content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DataProtectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        keyPath = dir.filePath(QStringLiteral("config/KVRaidMgr/user.key"));
        platform::SetUserKeyPath(keyPath);
    }
    // An empty path brings back the default, so no later test in this process keeps a path into
    // the deleted folder.
    void TearDown() override { platform::SetUserKeyPath(QString()); }

    QTemporaryDir dir;
    QString keyPath;
};

TEST_F(DataProtectionTest, TheDefaultKeyFileLiesInTheConfigHome)
{
    platform::SetUserKeyPath(QString());
    EXPECT_EQ(platform::UserKeyPath(),
              QString::fromStdString(platform::ConfigHome()) + QStringLiteral("/KVRaidMgr/user.key"));
    platform::SetUserKeyPath(keyPath);
    EXPECT_EQ(platform::UserKeyPath(), keyPath);
}

TEST_F(DataProtectionTest, ProtectedBytesOpenAgainUnderTheSameKeyOnly)
{
    // The explicit length keeps the zero byte inside the text, where a plain C string would end.
    // The 11 bytes include the literal's closing zero, so the sealed form below is 12 + 11 + 16 =
    // 39 bytes.
    const QByteArray secret("p\xc3\xa4ss w\0rd", 11);
    QString reason;
    const auto first = platform::ProtectForUser(secret, &reason);
    ASSERT_TRUE(first) << reason.toStdString();
    // The key file and its folder were made private, the key is 32 bytes.
    EXPECT_EQ(ModeOf(keyPath), 0600);
    EXPECT_EQ(ModeOf(QFileInfo(keyPath).absolutePath()), 0700);
    const QByteArray key = Content(keyPath);
    EXPECT_EQ(key.size(), 32);
    // Listing hidden files too proves that creating the key left no temporary file beside it.
    EXPECT_EQ(QDir(QFileInfo(keyPath).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("user.key")});

    // Nonce, cipher text and tag; a fresh nonce each time.
    EXPECT_EQ(first->size(), 12 + secret.size() + 16);
    EXPECT_FALSE(first->contains(secret));
    const auto second = platform::ProtectForUser(secret);
    ASSERT_TRUE(second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(Content(keyPath), key);  // the existing key is used, never replaced

    for (const QByteArray& sealed : {*first, *second}) {
        const auto opened = platform::UnprotectForUser(sealed, &reason);
        ASSERT_TRUE(opened) << reason.toStdString();
        EXPECT_EQ(*opened, secret);
    }
    const auto empty = platform::ProtectForUser(QByteArray());
    ASSERT_TRUE(empty);
    // The result is an optional, so this tells a successfully opened empty value from a refusal,
    // which would hold no value and compare unequal.
    EXPECT_EQ(platform::UnprotectForUser(*empty), QByteArray());

    // Another user's key cannot open it, and unprotecting never makes a key.
    platform::SetUserKeyPath(dir.filePath(QStringLiteral("other/KVRaidMgr/user.key")));
    // Clearing the text first ensures that a reason found afterwards comes from this call.
    reason.clear();
    EXPECT_FALSE(platform::UnprotectForUser(*first, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(QFile::exists(platform::UserKeyPath()));
    ASSERT_TRUE(platform::ProtectForUser("theirs"));
    reason.clear();
    EXPECT_FALSE(platform::UnprotectForUser(*first, &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("another key"))) << reason.toStdString();
}

TEST_F(DataProtectionTest, ChangedOrShortDataIsRefused)
{
    const auto sealed = platform::ProtectForUser("secret");
    ASSERT_TRUE(sealed);
    // A changed byte in the nonce, the cipher text or the tag fails the tag check.
    for (const int at : {0, 11, 12, 17, int(sealed->size()) - 1}) {
        QByteArray changed = *sealed;
        changed[at] = char(changed[at] ^ 0x01);
        EXPECT_FALSE(platform::UnprotectForUser(changed)) << "byte " << at;
    }
    EXPECT_FALSE(platform::UnprotectForUser(sealed->left(sealed->size() - 1)));
    // Nonce and tag alone take 28 bytes, so 27 is one below the smallest possible sealed value.
    EXPECT_FALSE(platform::UnprotectForUser(sealed->left(27)));
    EXPECT_FALSE(platform::UnprotectForUser(QByteArray()));
}

TEST_F(DataProtectionTest, AKeyFileOthersCouldReachOrReplaceIsRefusedAndKept)
{
    ASSERT_TRUE(platform::ProtectForUser("make the key"));
    const QString folder = QFileInfo(keyPath).absolutePath();
    const QByteArray key = Content(keyPath);
    const QString real = dir.filePath(QStringLiteral("real.key"));
    ASSERT_TRUE(QFile::copy(keyPath, real));
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));

    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    const std::string keyName = QFile::encodeName(keyPath).toStdString();
    const std::string folderName = QFile::encodeName(folder).toStdString();
    // QFile::copy does not overwrite, so the path must be cleared first. remove takes away a file,
    // link or pipe and rmdir an empty folder; whichever does not fit simply fails. The mode is
    // then set back to 0600.
    const auto restore = [&] {
        QFile::remove(keyPath);
        QDir().rmdir(keyPath);
        ASSERT_TRUE(QFile::copy(real, keyPath));
        ::chmod(keyName.c_str(), 0600);
    };
    const Case cases[] = {
        {"readable by others", [&] { ::chmod(keyName.c_str(), 0644); }, restore},
        {"read-only", [&] { ::chmod(keyName.c_str(), 0400); }, restore},
        {"a link to a good key",
         [&] {
             QFile::remove(keyPath);
             ASSERT_TRUE(QFile::link(real, keyPath));
         },
         restore},
        {"short",
         [&] {
             // One byte below the 32-byte key, with the mode left alone, so only the length is
             // wrong.
             QFile file(keyPath);
             ASSERT_TRUE(file.resize(31));
         },
         restore},
        {"a folder",
         [&] {
             QFile::remove(keyPath);
             ASSERT_TRUE(QDir().mkdir(keyPath));
         },
         restore},
        {"a pipe",
         [&] {
             QFile::remove(keyPath);
             // The pipe has the right owner and mode, so only its type can give it away. A plain
             // blocking open for reading would wait for a writer and hang the test.
             ASSERT_EQ(::mkfifo(keyName.c_str(), 0600), 0);
         },
         restore},
        {"in a folder open to others", [&] { ::chmod(folderName.c_str(), 0755); },
         [&] { ::chmod(folderName.c_str(), 0700); }},
    };
    // Sealed while the key is still good, so each refusal below stems from the spoiled key file or
    // folder and not from the data.
    const auto sealed = platform::ProtectForUser("secret");
    ASSERT_TRUE(sealed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        QString reason;
        EXPECT_FALSE(platform::ProtectForUser("secret", &reason));
        EXPECT_FALSE(reason.isEmpty());
        reason.clear();
        EXPECT_FALSE(platform::UnprotectForUser(*sealed, &reason));
        EXPECT_FALSE(reason.isEmpty());
        c.mend();
        // The same key bytes and a successful opening show that the case was fully mended before
        // the next one starts.
        EXPECT_EQ(Content(keyPath), key);
        EXPECT_EQ(platform::UnprotectForUser(*sealed), QByteArray("secret"));
    }
}

TEST_F(DataProtectionTest, AKeyFileOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    ASSERT_TRUE(platform::ProtectForUser("make the key"));
    const std::string keyName = QFile::encodeName(keyPath).toStdString();
    ASSERT_EQ(::chown(keyName.c_str(), 65534, 65534), 0);
    QString reason;
    EXPECT_FALSE(platform::ProtectForUser("secret", &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("another user"))) << reason.toStdString();
    const std::string folderName = QFile::encodeName(QFileInfo(keyPath).absolutePath()).toStdString();
    // Root gets the key file back first, so that the folder's owner is the only thing left to
    // refuse.
    ASSERT_EQ(::chown(keyName.c_str(), 0, 0), 0);
    ASSERT_EQ(::chown(folderName.c_str(), 65534, 65534), 0);
    reason.clear();
    EXPECT_FALSE(platform::ProtectForUser("secret", &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("another user"))) << reason.toStdString();
}

}  // namespace
