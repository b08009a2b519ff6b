// The application folder: the program's own when this user can write it,
// else a private folder in the user's data home.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/user_paths.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

int ModeOf(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

class ApplicationFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string path(const char* relative) const { return dir.filePath(QString::fromLatin1(relative)).toStdString(); }

    QTemporaryDir dir;
};

TEST_F(ApplicationFolderTest, AProgramFolderTheUserCanWriteIsTheApplicationFolder)
{
    ScopedEnv data("XDG_DATA_HOME", path("data").c_str());
    std::string reason = "untouched";
    EXPECT_EQ(platform::ApplicationFolder(dir.path().toStdString(), "KVRaidMgr", &reason), dir.path().toStdString());
    EXPECT_EQ(reason, "untouched");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("data"))));
}

TEST_F(ApplicationFolderTest, OtherwiseAPrivateFolderInTheDataHome)
{
    // A folder that is not there (or is a file) cannot take the files.
    const std::string installed = path("install");
    const std::string file = path("KVRaidMgr.bin");
    QFile(QString::fromStdString(file)).open(QIODevice::WriteOnly);
    {
        ScopedEnv data("XDG_DATA_HOME", path("data/home").c_str());
        EXPECT_EQ(platform::ApplicationFolder(installed, "KVRaidMgr"), path("data/home/KVRaidMgr"));
        EXPECT_EQ(ModeOf(path("data/home/KVRaidMgr")), 0700);
        EXPECT_EQ(ModeOf(path("data/home")), 0700);   // made as the data home would be
        EXPECT_EQ(platform::ApplicationFolder(file, "KVRaidMgr"), path("data/home/KVRaidMgr"));
    }
    // A relative XDG_DATA_HOME is ignored, as an unset one is: ~/.local/share.
    ScopedEnv home("HOME", path("home").c_str());
    for (const char* xdg : {"relative/data", "", static_cast<const char*>(nullptr)}) {
        ScopedEnv data("XDG_DATA_HOME", xdg);
        EXPECT_EQ(platform::ApplicationFolder(installed, "KVRaidMgr"), path("home/.local/share/KVRaidMgr"))
            << (xdg ? xdg : "unset");
    }
    EXPECT_EQ(ModeOf(path("home/.local/share/KVRaidMgr")), 0700);
    EXPECT_FALSE(QDir(QStringLiteral("relative")).exists());
}

TEST_F(ApplicationFolderTest, AnExistingDataFolderIsKeptAsItIs)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("data/KVRaidMgr"))));
    ::chmod(path("data/KVRaidMgr").c_str(), 0750);
    ScopedEnv data("XDG_DATA_HOME", path("data").c_str());
    EXPECT_EQ(platform::ApplicationFolder(path("install"), "KVRaidMgr"), path("data/KVRaidMgr"));
    EXPECT_EQ(ModeOf(path("data/KVRaidMgr")), 0750);
}

// Another user could put their own settings (a mail server among them) in a
// folder they may write: such a folder is passed over, and the reason says so.
TEST_F(ApplicationFolderTest, AFolderOthersMayWriteOrOwnIsNeverUsed)
{
    const struct {
        const char* name;
        int programMode;   // 0: no program folder this user can write
        int dataMode;      // 0: none yet, made
        bool othersOwn;    // the folders with a mode belong to another user
        const char* chosen;
        std::vector<const char*> reasons;
    } cases[] = {
        {"a data folder open to all", 0, 0777, false, "", {"data/KVRaidMgr may be written by other users (mode 0777)"}},
        {"a data folder open to its group", 0, 0770, false, "", {"data/KVRaidMgr may be written by other users (mode 0770)"}},
        {"a data folder of another user", 0, 0700, true, "", {"data/KVRaidMgr belongs to another user"}},
        {"a program folder open to all", 0777, 0, false, "data/KVRaidMgr", {"program may be written by other users"}},
        {"a program folder of another user", 0777, 0, true, "data/KVRaidMgr", {"program belongs to another user"}},
        {"both open to all", 0777, 0777, false, "", {"program may be written", "data/KVRaidMgr may be written"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.othersOwn && ::geteuid() != 0) {
            std::printf("skipped \"%s\": only root can give a folder to another user\n", c.name);
            continue;
        }
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const auto at = [&](const char* relative) { return root.filePath(QLatin1String(relative)).toStdString(); };
        const auto prepare = [&](const char* relative, int mode) {
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(at(relative))));
            ASSERT_EQ(::chmod(at(relative).c_str(), mode_t(mode)), 0);
            if (c.othersOwn) {
                ASSERT_EQ(::chown(at(relative).c_str(), 65534, 65534), 0);
            }
        };
        if (c.programMode)
            prepare("program", c.programMode);
        if (c.dataMode)
            prepare("data/KVRaidMgr", c.dataMode);
        ScopedEnv data("XDG_DATA_HOME", at("data").c_str());
        std::string reason;
        const std::string chosen = platform::ApplicationFolder(at("program"), "KVRaidMgr", &reason);
        EXPECT_EQ(chosen, *c.chosen ? at(c.chosen) : std::string());
        for (const char* part : c.reasons)
            EXPECT_NE(reason.find(root.path().toStdString() + "/" + part), std::string::npos) << reason;
        // Nothing is made in a folder passed over, nor is its mode changed.
        if (c.dataMode) {
            EXPECT_TRUE(QDir(QString::fromStdString(at("data/KVRaidMgr"))).isEmpty());
            EXPECT_EQ(ModeOf(at("data/KVRaidMgr")), c.dataMode);
        }
    }
}

TEST_F(ApplicationFolderTest, NoUsableFolderGivesNoneWithTheReason)
{
    // The data home runs through a file, so no folder can be made there.
    QFile(QString::fromStdString(path("file"))).open(QIODevice::WriteOnly);
    ScopedEnv data("XDG_DATA_HOME", path("file/data").c_str());
    std::string reason;
    EXPECT_EQ(platform::ApplicationFolder(path("install"), "KVRaidMgr", &reason), "");
    EXPECT_NE(reason.find(path("file/data")), std::string::npos) << reason;
}

TEST_F(ApplicationFolderTest, TheConfigHomeFollowsXdgConfigHome)
{
    ScopedEnv home("HOME", path("home").c_str());
    {
        ScopedEnv config("XDG_CONFIG_HOME", path("config").c_str());
        EXPECT_EQ(platform::ConfigHome(), path("config"));
    }
    for (const char* xdg : {"relative/config", "", static_cast<const char*>(nullptr)}) {
        ScopedEnv config("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(platform::ConfigHome(), path("home/.config")) << (xdg ? xdg : "unset");
    }
}

// A runtime folder holds the sockets and locks of the user's programs: only
// a folder of the user's own, not a link to one, that no one else may enter.
TEST_F(ApplicationFolderTest, APrivateFolderIsTheUsersOwnFolderThatNoOneElseMayEnter)
{
    const struct {
        const char* name;
        const char* path;
        bool isPrivate;
    } cases[] = {
        {"the user's own folder, mode 0700", "own", true},
        {"a link to it", "link", false},
        {"the user's own folder, mode 0750", "group", false},
        {"another user's folder, mode 0700", "other", false},
        {"a file of the user's, mode 0700", "file", false},
    };
    for (const char* folder : {"own", "group", "other"})
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path(folder))));
    QFile file(QString::fromStdString(path("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const char* entry : {"own", "other", "file"})
        ASSERT_EQ(::chmod(path(entry).c_str(), 0700), 0);
    ASSERT_EQ(::chmod(path("group").c_str(), 0750), 0);
    ASSERT_EQ(::symlink(path("own").c_str(), path("link").c_str()), 0);
    const bool othersOwn = ::geteuid() == 0 && ::chown(path("other").c_str(), 65534, 65534) == 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.path) == "other" && !othersOwn) {
            std::printf("skipped \"%s\": only root can give a folder to another user\n", c.name);
            continue;
        }
        EXPECT_EQ(platform::IsPrivateFolderOf(path(c.path), ::getuid()), c.isPrivate);
    }
}

}  // namespace
