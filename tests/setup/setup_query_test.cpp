// The installer's questions to the system: scope, folders and the Windows
// roads, which this system never takes.

#include <pwd.h>
#include <unistd.h>

#include <map>
#include <optional>

#include <QFile>

#include "setup/engine_flags.h"
#include "setup_fixture.h"

namespace {

using platform::InstallScope;

// The fields up to xdgConfigHome are the input, the rest is what must come out. The home folder is
// the same for all rows, /home/u.
struct ScopeCase {
    const char* name;
    bool root;
    const char* scopeOverride;
    const char* xdgDataHome;
    const char* xdgConfigHome;
    InstallScope scope;
    const char* installRoot;
    const char* storePath;
    const char* menuFolder;
    const char* autostartFolder;
};

// The scope word is compared without regard to case or outer blanks, so " System " counts, while
// the misspelt "sytem" falls back to the default of a plain user. In the system scope the XDG
// folders have no say: the row "root" sets both and still gets /opt.
const ScopeCase kScopeCases[] = {
    {"user with XDG folders", false, "", "/x/data", "/x/conf", InstallScope::User, "/x/data",
     "/x/conf/KVSetup/registry.json", "/x/data/applications", "/x/conf/autostart"},
    {"user without XDG folders", false, "", "", "", InstallScope::User, "/home/u/.local/share",
     "/home/u/.config/KVSetup/registry.json", "/home/u/.local/share/applications", "/home/u/.config/autostart"},
    {"relative XDG folders are ignored", false, "", "data", "./conf", InstallScope::User, "/home/u/.local/share",
     "/home/u/.config/KVSetup/registry.json", "/home/u/.local/share/applications", "/home/u/.config/autostart"},
    {"final slashes dropped", false, "", "/x/data//", "/x/conf/", InstallScope::User, "/x/data",
     "/x/conf/KVSetup/registry.json", "/x/data/applications", "/x/conf/autostart"},
    {"root", true, "", "/x/data", "/x/conf", InstallScope::System, "/opt", "/var/lib/KVSetup/registry.json",
     "/usr/local/share/applications", "/etc/xdg/autostart"},
    {"root asking for user", true, "user", "/x/data", "/x/conf", InstallScope::User, "/x/data",
     "/x/conf/KVSetup/registry.json", "/x/data/applications", "/x/conf/autostart"},
    {"user asking for system", false, " System ", "/x/data", "", InstallScope::System, "/opt",
     "/var/lib/KVSetup/registry.json", "/usr/local/share/applications", "/etc/xdg/autostart"},
    {"unknown scope word: the default", false, "sytem", "/x/data", "", InstallScope::User, "/x/data",
     "/home/u/.config/KVSetup/registry.json", "/x/data/applications", "/home/u/.config/autostart"},
};

// The environment is handed over as a plain record, so the answers for root can be checked by any
// user and without touching a folder.
TEST(SetupPathsTest, ScopeAndFoldersFollowTheEnvironment)
{
    for (const ScopeCase& c : kScopeCases) {
        platform::SetupEnvironment env;
        env.root = c.root;
        env.scopeOverride = c.scopeOverride;
        env.home = "/home/u";
        env.xdgDataHome = c.xdgDataHome;
        env.xdgConfigHome = c.xdgConfigHome;
        const platform::SetupPaths p = platform::ComputeSetupPaths(env);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(p.scope, c.scope);
        EXPECT_EQ(p.installRoot, c.installRoot);
        EXPECT_EQ(p.storePath, c.storePath);
        EXPECT_EQ(p.menuFolder, c.menuFolder);
        EXPECT_EQ(p.autostartFolder, c.autostartFolder);
    }
}

// The function gets the text of user-dirs.dirs, not its path. $HOME is replaced by the given home
// and a final slash is dropped, so "$HOME/" means the home folder itself. A missing or relative
// entry falls back to Desktop.
TEST(SetupPathsTest, DesktopFolderFromUserDirs)
{
    const struct {
        const char* file;
        const char* desktop;
    } cases[] = {
        {"", "/home/u/Desktop"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/home/u/Schreibtisch"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DESKTOP_DIR=\"/data/desk/\"\n", "/data/desk"},
        {"XDG_DESKTOP_DIR=\"$HOME/\"\n", "/home/u"},
        {"XDG_DESKTOP_DIR=\"relative\"\n", "/home/u/Desktop"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::DesktopFolderFromUserDirs(c.file, "/home/u"), c.desktop) << c.file;
}

// The installation folder D from the process's own environment.
TEST_F(SetupTest, InstallationFolderPerScopeAndEnvironment)
{
    // No useFakes() in this test: the answers have to come from the real environment, which
    // changes between the readings.
    writePackage();
    EXPECT_EQ(readInfo().installFolder, home() + "/.local/share/KVC69X");

    ::setenv("XDG_DATA_HOME", QFile::encodeName(base() + "/data").constData(), 1);
    // The same process gets another answer as soon as the variable changes, so the folder must not
    // be remembered from an earlier reading.
    EXPECT_EQ(readInfo().installFolder, base() + "/data/KVC69X");

    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    // A relative path counts as no path at all: the result is the same as with the variable unset.
    EXPECT_EQ(readInfo().installFolder, home() + "/.local/share/KVC69X");

    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(readInfo().installFolder, home() + "/.local/share/KVC69X");

    // Only computed: nothing is installed there.
    ::setenv("KVSETUP_SCOPE", "system", 1);
    EXPECT_EQ(readInfo().installFolder, "/opt/KVC69X");
    // The store has to move together with the installation folder, or a system installation would
    // be recorded among the user's own.
    EXPECT_EQ(platform::setupQuery().storePath(), "/var/lib/KVSetup/registry.json");
}

TEST_F(SetupTest, ThisSystemIsNeverWow64NorNT6)
{
    // These two ask the real query and so have to come before useFakes().
    EXPECT_EQ(IsWow64(), 0);
    EXPECT_EQ(IsWindowsNT6(), 0);
    useFakes();
    // With the fake in place the same two functions follow its flags. That is how other tests can
    // reach the Windows branches on this system.
    m_query->m_wow64 = true;
    m_query->m_nt6 = true;
    EXPECT_EQ(IsWow64(), 1);
    EXPECT_EQ(IsWindowsNT6(), 1);
}

// Goes from the weakest source to the strongest: the built-in Desktop, then user-dirs.dirs, then
// the variable XDG_DESKTOP_DIR, which wins although the file is still there. One query object
// answers throughout, so it has to look again at each call.
TEST_F(SetupTest, DesktopOfTheUser)
{
    platform::LinuxSetupQuery query;
    EXPECT_EQ(query.desktopFolder(), home() + "/Desktop");
    writeFile(home() + "/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Arbeitsfläche\"\n");
    EXPECT_EQ(query.desktopFolder(), home() + "/Arbeitsfläche");
    ::setenv("XDG_DESKTOP_DIR", QFile::encodeName(base() + "/desk").constData(), 1);
    EXPECT_EQ(query.desktopFolder(), base() + "/desk");
    EXPECT_FALSE(query.sudoUser().has_value());  // no SUDO_* variables here
}

// A removal pins the scope of the installation it belongs to: the answers
// follow the pin until it is let go, whatever the environment says. Only
// computed: nothing is written there.
TEST_F(SetupTest, APinnedScopeHoldsUntilLetGo)
{
    platform::LinuxSetupQuery query;
    query.pinScope(InstallScope::System);
    EXPECT_EQ(query.scope(), InstallScope::System);
    EXPECT_EQ(query.storePath(), "/var/lib/KVSetup/registry.json");
    EXPECT_EQ(query.menuFolder(), "/usr/local/share/applications");
    // The install root is asked for with the scope as an argument, so this answer does not depend
    // on the pin.
    EXPECT_EQ(platform::InstallRootOf(InstallScope::System, platform::CurrentSetupEnvironment()), "/opt");
    // An empty optional lets go of the pin, and the scope comes from the environment again, which
    // is the user's in this fixture.
    query.pinScope(std::nullopt);
    EXPECT_EQ(query.scope(), InstallScope::User);
    EXPECT_EQ(query.storePath(), home() + "/.config/KVSetup/registry.json");
}

// The user who ran the installer as root: sudo's by name and id, doas's by
// name, each only as the password database confirms it; root is none.
TEST_F(SetupTest, TheInvokingUserIsSudosOrDoasAsThePasswordDatabaseHasThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root sees an invoking user";
    const passwd* pw = ::getpwnam("nobody");
    ASSERT_NE(pw, nullptr);
    const QString nobody = QString::fromLocal8Bit(pw->pw_name);
    const QString id = QString::number(pw->pw_uid);
    const struct {
        const char* name;
        // The map is only walked through, never searched, so it does no harm that const char* keys
        // are ordered by address and not by text.
        std::map<const char*, QString> environment;
        // Whether a user is expected at all. With SUDO_UID at 0 the name is known but the id is
        // not its own, and the two must match.
        bool invoked;
    } cases[] = {
        {"sudo", {{"SUDO_USER", nobody}, {"SUDO_UID", id}}, true},
        {"sudo with an id of another user", {{"SUDO_USER", nobody}, {"SUDO_UID", "0"}}, false},
        {"doas", {{"DOAS_USER", nobody}}, true},
        {"doas run by root", {{"DOAS_USER", "root"}}, false},
        {"doas run by a user the system does not know", {{"DOAS_USER", "kv-no-such-user"}}, false},
        {"neither", {}, false},
    };
    const char* names[] = {"SUDO_USER", "SUDO_UID", "DOAS_USER"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without any of the three; otherwise the variables of the sudo rows would
        // still be set when the doas rows run.
        for (const char* name : names)
            ::unsetenv(name);
        for (const auto& [name, value] : c.environment)
            ::setenv(name, QFile::encodeName(value).constData(), 1);
        const std::optional<platform::InvokingUser> user = platform::LinuxSetupQuery().sudoUser();
        ASSERT_EQ(user.has_value(), c.invoked);
        if (user) {
            EXPECT_EQ(user->name, nobody);
            EXPECT_EQ(user->uid, pw->pw_uid);
            EXPECT_EQ(user->gid, pw->pw_gid);
            EXPECT_EQ(user->home, QFile::decodeName(pw->pw_dir));
        }
    }
    // The environment belongs to the process and outlasts this test, and DesktopOfTheUser, for
    // one, expects to find no SUDO_* variable.
    for (const char* name : names)
        ::unsetenv(name);
}

}  // namespace
