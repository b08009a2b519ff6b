// A removal started from an Uninstall folder removes that installation only
// when it is the one registered: a copy, a renamed installation or a stray
// Uninstall folder is refused before the wizard. The folder is the one the
// registered path leads to at the removal, whatever path reached it. Under
// sudo, a user's own installation is removed whole by processes that have
// become that user.

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/registry_store.h"
#include "setup_app_fixture.h"

namespace {

class RegisteredRemovalTest : public SetupAppTest {
protected:
    QString d() const { return installFolder(); }
    QString store() const { return home() + "/.config/KVSetup/registry.json"; }

    static void Copy(const QString& from, const QString& to)
    {
        ASSERT_EQ(RunToEnd("/bin/cp", {"-a", "--", from, to}, QProcessEnvironment::systemEnvironment()), 0);
    }

    // A symbolic link at path to target, in place of any there.
    static void Link(const QString& target, const QString& path)
    {
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
    }

    // The folder as setup's main finds its own when started from below it:
    // /proc/self/exe, links resolved; a bind mount stays the path it is
    // reached through.
    static QString Resolved(const QString& folder) { return QFileInfo(folder).canonicalFilePath(); }

    // The session of a user whose home is named as given, changed as given.
    QProcessEnvironment session(const QString& home, const std::map<QString, QString>& changes = {}) const
    {
        QProcessEnvironment env = homeEnvironment(home);
        for (const auto& [name, value] : changes)
            env.insert(name, value);
        return env;
    }

    // "<folder>/Uninstall/setup delpkg" started by the user in that session,
    // the wizard gone through; where folders are mounted over others first,
    // in a mount namespace of its own. What it said goes into errors.
    int removeFrom(const QString& folder, const QProcessEnvironment& env, const Binds& binds, QByteArray& errors) const
    {
        const QStringList arguments = {Resolved(folder) + "/Uninstall/setup", "delpkg"};
        return binds.isEmpty() ? RunToEnd(QStringLiteral(KV_WIZARD_RUNNER), arguments, env, &errors)
                               : runInNamespace(binds, QStringLiteral(KV_WIZARD_RUNNER), arguments, env, &errors);
    }

    // A value of the store at storePath, read from a copy in a folder of
    // the test's own: root takes no store in a folder of another user's.
    std::optional<platform::RegValue> StoredValue(const QString& storePath, const QString& key,
                                                  const QString& name) const
    {
        const QString copy = base() + "/store-read/registry.json";
        QDir(base() + "/store-read").removeRecursively();
        QDir().mkpath(base() + "/store-read");
        if (QFileInfo::exists(storePath)) {
            EXPECT_TRUE(QFile::copy(storePath, copy));
        }
        return platform::FileRegistryStore(copy).value(key, name);
    }

    // The folder the store's removal entry names, as it names it.
    QString RegisteredFolder(const QString& storePath) const
    {
        const auto value = StoredValue(storePath, kBase + "Uninstall\\KVC69X", "UninstallString");
        const QString program = value ? value->text.section('"', 1, 1) : QString();
        const QString tail = "/Uninstall/setup";
        return program.endsWith(tail) ? program.chopped(tail.size()) : program;
    }

    // The desktop entries below a home, and what of the programs and icons
    // they name is missing.
    static QStringList EntriesLeft(const QString& home)
    {
        QStringList out;
        QDirIterator it(home, {"*.desktop"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            out << path;
            for (const QString& line : QString::fromUtf8(readFile(path)).split('\n')) {
                const QString named = line.startsWith("Exec=\"") ? line.section('"', 1, 1)
                                      : line.startsWith("Icon=") ? line.mid(5)
                                                                 : QString();
                if (!named.isEmpty() && !QFileInfo::exists(named))
                    out << "  names the missing " + named;
            }
        }
        return out;
    }

    // A removal that went through: said so, the store and the entries below
    // home rid of the product, its manager gone, and its folder too once the
    // removal script has run.
    static void ExpectRemovedWhole(int status, const QByteArray& errors, const QString& storePath,
                                   const QString& home, const QString& d)
    {
        EXPECT_EQ(status, kSetupDone) << errors.toStdString();
        EXPECT_TRUE(errors.contains("wizard: The wizard has completed the removal successfully."))
            << errors.toStdString();
        EXPECT_FALSE(readFile(storePath).contains("KVC69X"));
        EXPECT_EQ(EntriesLeft(home), QStringList());
        EXPECT_FALSE(QFileInfo::exists(d + "/KVRaidMgr"));
        EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(d); }));
    }
};

TEST_F(RegisteredRemovalTest, AnythingButTheRegisteredInstallationIsRefusedBeforeTheWizard)
{
    const QString backup = home() + "/Backup-KVC";
    const QString renamed = home() + "/.local/share/KVC69X-old";
    const QString stray = home() + "/Other";
    const struct {
        const char* name;
        std::function<void()> make;
        QString folder;  // the one whose Uninstall/setup is started
        QString says;  // the message's start
    } cases[] = {
        {"a copy made with cp -a", [&] { Copy(d(), backup); }, backup,
         "The installation of " + kApp + " registered in " + store() + " is " + d() + "."},
        {"a renamed installation", [&] { ASSERT_TRUE(QDir().rename(d(), renamed)); }, renamed,
         "The installation of " + kApp + " registered in " + store() + " is " + d() + "."},
        {"an Uninstall folder without setup.ini",
         [&] {
             QDir().mkpath(stray + "/Uninstall");
             ASSERT_TRUE(QFile::copy(d() + "/Uninstall/setup", stray + "/Uninstall/setup"));
         },
         stray, "The installation of " + kApp + " registered in " + store() + " is " + d() + "."},
        {"a copy when none is registered",
         [&] {
             Copy(d(), backup);
             ASSERT_TRUE(QFile::remove(store()));
         },
         backup, "No installation of " + kApp + " is registered in " + store()},  // and the system's store
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home()).removeRecursively();
        QDir().mkpath(home() + "/Desktop");
        writeBuiltPackage(kIni);
        ASSERT_EQ(RunToEnd(package() + "setup", {"s"}, homeEnvironment(home())), kSetupDone);
        c.make();
        const QStringList before = TreeWithModes(home());
        const QByteArray storeBefore = readFile(store());

        m_boxes.clear();
        bool wizard = false;
        EXPECT_EQ(runSetup({"delpkg"}, [&](CSetupDlg&) { return wizard = true, int(CSetupDlg::IDCANCEL); },
                           c.folder + "/Uninstall/setup"),
                  kSetupFailed);
        EXPECT_EQ(m_road, SetupRoad::NotRegistered);
        EXPECT_FALSE(wizard);
        ASSERT_EQ(m_boxes.size(), 1u);
        const QString said = m_boxes[0].second;
        const QString start = "Nothing was removed: " + c.folder + " is not a registered installation. " + c.says;
        EXPECT_TRUE(said.startsWith(start)) << said.toStdString();
        EXPECT_EQ(TreeWithModes(home()), before);
        EXPECT_EQ(readFile(store()), storeBefore);
    }
}

// The store names an installation as its session named it: through a link
// where the home or the data folder is one. The removal knows its own folder
// with links resolved, or as the bind mount it was started through. Either
// way it is the registered folder, and it is removed whole.
TEST_F(RegisteredRemovalTest, TheRegisteredInstallationReachedByAnotherPathIsRemovedWhole)
{
    const QString homeLink = base() + "/home-link";
    const QString mounted = base() + "/mnt/KVC69X";
    const QString linkD = homeLink + "/.local/share/KVC69X";
    const struct {
        const char* name;
        QString home;                        // the session's, as it names it
        std::map<QString, QString> changes;  // to the session
        QString registered;                  // the installation, as the store names it
        QString started;                     // the folder whose Uninstall/setup is started
        Binds binds;
        QString d;  // the installation, links resolved
    } cases[] = {
        {"a home that is a link", homeLink, {}, linkD, linkD, {}, d()},
        {"a data folder through a link", home(), {{"XDG_DATA_HOME", home() + "/share"}}, home() + "/share/KVC69X",
         home() + "/share/KVC69X", {}, home() + "/data/KVC69X"},
        {"a bind mount of the installation", home(), {}, d(), mounted, {{d(), mounted}}, d()},
    };
    writeBuiltPackage(kIni);
    const QString noNamespace = WhyNoScratchUsers();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.binds.isEmpty() && !noNamespace.isEmpty()) {
            std::printf("Left out, %s: %s\n", c.name, qPrintable(noNamespace));
            continue;
        }
        QDir(home()).removeRecursively();
        for (const QString& folder : {home() + "/Desktop", home() + "/data", mounted})
            QDir().mkpath(folder);
        Link(home(), homeLink);
        Link(home() + "/data", home() + "/share");
        const QProcessEnvironment env = session(c.home, c.changes);
        ASSERT_EQ(RunToEnd(package() + "setup", {"s"}, env), kSetupDone);
        ASSERT_EQ(RegisteredFolder(store()), c.registered);
        ASSERT_NE(Resolved(c.started), c.registered) << "the removal's folder is named otherwise";
        ASSERT_EQ(EntriesLeft(home()).size(), 4);

        QByteArray errors;
        const int status = removeFrom(c.started, env, c.binds, errors);
        EXPECT_FALSE(errors.contains("box:")) << errors.toStdString();
        ExpectRemovedWhole(status, errors, store(), home(), c.d);
    }
}

// Once another folder stands at the registered path, the installation that
// stood there is no longer the registered one: a removal started from it is
// refused before the wizard and changes nothing, though that folder bears
// its name, its contents and its device, and whether it came by a move, by
// a link on the path turned elsewhere or by a mount. (Comparing the paths'
// text refuses these too; they hold a comparison that accepts too much.)
TEST_F(RegisteredRemovalTest, AnInstallationNoLongerAtTheRegisteredPathIsRefused)
{
    const QString homeLink = base() + "/home-link";
    const QString otherHome = base() + "/home2";
    const QString moved = home() + "/moved/KVC69X";
    const QString mounted = base() + "/mnt/KVC69X";
    const QString other = base() + "/other/KVC69X";
    const struct {
        const char* name;
        QString home;                // the session's, as it names it
        std::function<void()> make;  // after the installation
        QString started;             // the folder whose Uninstall/setup is started
        Binds binds;
        QString registered;  // as the store names it
    } cases[] = {
        {"the installation moved aside and a copy put in its place", home(),
         [&] {
             ASSERT_TRUE(QDir().rename(d(), moved));
             Copy(moved, d());
         },
         moved, {}, d()},
        {"the home's link turned to a copy of the home", homeLink,
         [&] {
             Copy(home(), otherHome);
             Link(otherHome, homeLink);
         },
         d(), {}, homeLink + "/.local/share/KVC69X"},
        {"a copy mounted over the installation, which is mounted elsewhere", home(), [&] { Copy(d(), other); },
         mounted, {{d(), mounted}, {other, d()}}, d()},
    };
    // What the removal could change: the trees and the stores' bytes.
    const auto snapshot = [&] {
        QStringList out;
        for (const QString& folder : {home(), otherHome, base() + "/other"})
            for (const QString& entry : TreeWithModes(folder))
                out << folder + "/" + entry;
        for (const QString& folder : {home(), otherHome})
            out << QString::fromLatin1(readFile(folder + "/.config/KVSetup/registry.json").toBase64());
        return out;
    };
    writeBuiltPackage(kIni);
    const QString noNamespace = WhyNoScratchUsers();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.binds.isEmpty() && !noNamespace.isEmpty()) {
            std::printf("Left out, %s: %s\n", c.name, qPrintable(noNamespace));
            continue;
        }
        for (const QString& folder : {home(), otherHome, base() + "/other"})
            QDir(folder).removeRecursively();
        for (const QString& folder : {home() + "/Desktop", home() + "/moved", base() + "/other", mounted})
            QDir().mkpath(folder);
        Link(home(), homeLink);
        const QProcessEnvironment env = session(c.home);
        ASSERT_EQ(RunToEnd(package() + "setup", {"s"}, env), kSetupDone);
        c.make();
        const QString storePath = c.home + "/.config/KVSetup/registry.json";
        ASSERT_EQ(RegisteredFolder(storePath), c.registered);
        const QStringList before = snapshot();

        QByteArray errors;
        EXPECT_EQ(removeFrom(c.started, env, c.binds, errors), kSetupFailed) << errors.toStdString();
        EXPECT_FALSE(errors.contains("wizard:")) << "refused before the wizard";
        const QString says = "box: Nothing was removed: " + Resolved(c.started)
                             + " is not a registered installation. The installation of " + kApp + " registered in "
                             + storePath + " is " + c.registered + ".";
        EXPECT_TRUE(errors.contains(says.toUtf8())) << errors.toStdString();
        EXPECT_EQ(snapshot(), before);
    }
}

// Under sudo ("sudo ~/.local/share/KVC69X/Uninstall/setup delpkg") the
// removal of an installation the user made for themselves is made in their
// scope by processes that have become them: the program, the store's
// entries and the desktop, menu and autostart entries all go, and nothing in
// their home is root's. Where that user cannot change it, it is refused
// before anything changes. The scratch user lives in a private copy of the
// password file, in a mount namespace of the removal's own.
class SudoRemovalTest : public RegisteredRemovalTest {
protected:
    void SetUp() override
    {
        RegisteredRemovalTest::SetUp();
        if (const QString why = WhyNoScratchUsers(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        const ScratchUser user = addScratchUser(base() + "/user");
        m_uid = user.uid;
        m_name = user.name;
        m_home = user.home;
        ASSERT_EQ(::getpwnam(m_name.toUtf8().constData()), nullptr);
    }

    QString userD() const { return m_home + "/.local/share/KVC69X"; }
    QString userStore() const { return m_home + "/.config/KVSetup/registry.json"; }

    // The environment of the user's own session, changed as given.
    QProcessEnvironment userEnvironment(const std::map<QString, QString>& changes = {}) const
    {
        QProcessEnvironment env = homeEnvironment(m_home);
        env.insert("XDG_CACHE_HOME", m_home + "/.cache");
        env.insert("XDG_RUNTIME_DIR", base() + "/tmp/runtime-" + m_name);
        for (const auto& [name, value] : changes)
            env.insert(name, value);
        return env;
    }

    // "setup s" run by the user, with a home of their own, in their session
    // changed as given; the manager lands in d.
    void installAsUser(const std::map<QString, QString>& changes = {}, const QString& d = QString())
    {
        for (const QString& folder : {m_home, m_home + "/Desktop", base() + "/tmp/runtime-" + m_name})
            giveTo(folder, m_uid, m_uid);
        ::chmod(QFile::encodeName(base() + "/tmp/runtime-" + m_name).constData(), 0700);
        QByteArray errors;
        ASSERT_EQ(RunToEnd("/usr/bin/setpriv", AsUser({m_uid, m_name, m_home}, package() + "setup", {"s"}),
                           userEnvironment(changes), &errors),
                  kSetupDone)
            << errors.toStdString();
        ASSERT_TRUE(QFileInfo::exists((d.isEmpty() ? userD() : d) + "/KVRaidMgr"));
    }

    // "sudo <D>/Uninstall/setup delpkg", the wizard gone through; where
    // folders are mounted over others, in that namespace. The environment
    // is sudo's, changed as given.
    int removeThroughSudo(QByteArray& errors, const QString& d = QString(), const Binds& binds = {},
                          const std::map<QString, QString>& changes = {})
    {
        QProcessEnvironment env = homeEnvironment(home());
        for (const auto& [name, value] : changes)
            env.insert(name, value);
        env.insert("SUDO_USER", m_name);
        env.insert("SUDO_UID", QString::number(m_uid));
        env.insert("SUDO_GID", QString::number(m_uid));
        env.insert("TMPDIR", base() + "/tmp");
        return runInNamespace(binds, QStringLiteral(KV_WIZARD_RUNNER),
                              {(d.isEmpty() ? userD() : d) + "/Uninstall/setup", "delpkg"}, env, &errors);
    }

    // "<D>/Uninstall/setup delpkg" run by the user in their session, the
    // wizard gone through.
    int removeAsUser(QByteArray& errors)
    {
        return runInNamespace({}, "/usr/bin/setpriv",
                              AsUser({m_uid, m_name, m_home}, QStringLiteral(KV_WIZARD_RUNNER),
                                     {userD() + "/Uninstall/setup", "delpkg"}),
                              userEnvironment(), &errors);
    }

    // The desktop entries below the user's home, and what of the programs
    // and icons they name is missing.
    QStringList entriesLeft() const { return EntriesLeft(m_home); }

    // What below the user's home is not the user's.
    QStringList notTheUsers() const
    {
        QStringList out;
        QDirIterator it(m_home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat st {};
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid != m_uid)
                out << path;
        }
        return out;
    }

    uid_t m_uid = 0;
    QString m_name;
    QString m_home;
};

TEST_F(SudoRemovalTest, AUsersOwnInstallationIsRemovedWholeAsThatUserOrRefused)
{
    enum Outcome { Removed, Refused };
    const struct {
        const char* name;
        std::function<void()> spoil;
        Outcome outcome;
        QString says;
    } cases[] = {
        {"the user's installation", [] {}, Removed, "wizard: The wizard has completed the removal successfully."},
        {"a folder the user cannot write",
         [&] { ASSERT_EQ(::chown(QFile::encodeName(userD()).constData(), 0, 0), 0); }, Refused,
         "box: Nothing was removed: " + m_name + " cannot change the installation " + userD()
             + " or the settings store " + userStore() + "."},
        {"a damaged store of the user's",
         [&] {
             QFile file(userStore());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("{ damaged");
         },
         Refused, "box: The settings store " + userStore() + " is damaged"},
    };
    writeBuiltPackage(kIni);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_home).removeRecursively();
        installAsUser();
        c.spoil();
        const QStringList before = TreeWithModes(m_home);
        const QByteArray storeBefore = readFile(userStore());

        QByteArray errors;
        const int status = removeThroughSudo(errors);
        EXPECT_TRUE(errors.contains(c.says.toUtf8())) << errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home() + "/.config/KVSetup")) << "root's own store is not touched";
        if (c.outcome == Refused) {
            EXPECT_EQ(status, kSetupFailed);
            EXPECT_FALSE(errors.contains("wizard:")) << "refused before the wizard";
            EXPECT_EQ(TreeWithModes(m_home), before);
            EXPECT_EQ(readFile(userStore()), storeBefore);
            continue;
        }
        EXPECT_EQ(status, kSetupDone);
        EXPECT_FALSE(errors.contains("box:")) << errors.toStdString();
        const QByteArray left = readFile(userStore());
        EXPECT_FALSE(left.isEmpty());
        EXPECT_FALSE(left.contains("KVC69X")) << left.toStdString();
        for (const QString& gone :
             {m_home + "/Desktop/" + kApp + ".desktop", m_home + "/.local/share/applications/" + kApp,
              m_home + "/.config/autostart/" + kApp + ".desktop", userD() + "/KVRaidMgr"})
            EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
        EXPECT_EQ(notTheUsers(), QStringList());
        // The removal script, the user's too, ends the folder once the
        // installer has ended.
        EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(userD()); }));
    }
}

// An installation made where the user's session named other folders than
// the defaults (its data home, so its menu entries, or its desktop) is
// removed through sudo, where that session's variables are gone, with every
// entry it made: the registration keeps their folders.
TEST_F(SudoRemovalTest, AnInstallationInFoldersOfItsOwnIsRemovedWholeThroughSudo)
{
    const QString dataHome = m_home + "/data";
    const struct {
        const char* name;
        std::map<QString, QString> session;
        QString d;
    } cases[] = {
        {"its own XDG_DATA_HOME", {{"XDG_DATA_HOME", dataHome}}, dataHome + "/KVC69X"},
        {"its own XDG_DESKTOP_DIR", {{"XDG_DESKTOP_DIR", m_home + "/Schreibtisch"}}, userD()},
    };
    writeBuiltPackage(kIni);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_home).removeRecursively();
        giveTo(m_home + "/Schreibtisch", m_uid, m_uid);
        installAsUser(c.session, c.d);
        const QStringList made = entriesLeft();
        ASSERT_EQ(made.size(), 4) << made.join('\n').toStdString();

        QByteArray errors;
        const int status = removeThroughSudo(errors, c.d);
        ExpectRemovedWhole(status, errors, userStore(), m_home, c.d);
    }
}

// A removal that cannot delete an entry that starts the manager (its folder
// is not the user's to write, or the entry is one the user cannot read, so
// it may be the installation's) stops there: the manager, its registration
// and the removal entry stay, the message names the entry, status 1. So
// does one that cannot delete the menu's Uninstall entry: that entry, what
// it runs and the registration stay. Once the cause is gone, the next
// removal leaves nothing. The Run value stays as long as its autostart entry
// does.
TEST_F(SudoRemovalTest, ARemovalThatCannotDeleteItsEntriesStopsThere)
{
    const QString entry = kApp + ".desktop";
    const QString menu = m_home + "/.local/share/applications/" + kApp;
    const QString autostart = m_home + "/.config/autostart/" + entry;
    const auto runValue = [this] { return StoredValue(userStore(), kBase + "Run", kApp); };
    const struct {
        const char* name;
        QString blocked;  // given the mode below for the first removal
        int mode;
        QString path;  // the entry that stays
        bool sudo;
        bool managerStays;
    } cases[] = {
        {"a desktop the user cannot write", m_home + "/Desktop", 0555, m_home + "/Desktop/" + entry, false, true},
        {"an autostart folder the user cannot write", m_home + "/.config/autostart", 0555,
         m_home + "/.config/autostart/" + entry, false, true},
        {"a menu folder the user cannot write", menu, 0555, menu + "/" + entry, false, true},
        {"a desktop the user cannot write, through sudo", m_home + "/Desktop", 0555, m_home + "/Desktop/" + entry, true,
         true},
        {"a desktop entry the user cannot read", m_home + "/Desktop/" + entry, 0, m_home + "/Desktop/" + entry, false,
         true},
        {"a desktop entry the user cannot read, through sudo", m_home + "/Desktop/" + entry, 0,
         m_home + "/Desktop/" + entry, true, true},
        {"an autostart entry the user cannot read", m_home + "/.config/autostart/" + entry, 0,
         m_home + "/.config/autostart/" + entry, false, true},
        {"a menu Uninstall entry the user cannot read", menu + "/Uninstall.desktop", 0, menu + "/Uninstall.desktop",
         false, false},
    };
    writeBuiltPackage(kIni);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_home).removeRecursively();
        installAsUser();
        ASSERT_TRUE(QFileInfo::exists(c.path));
        const std::optional<platform::RegValue> run = runValue();
        ASSERT_TRUE(run.has_value());
        const int mode = modeOf(c.blocked);
        ASSERT_EQ(::chmod(QFile::encodeName(c.blocked).constData(), mode_t(c.mode)), 0);

        QByteArray errors;
        EXPECT_EQ(c.sudo ? removeThroughSudo(errors) : removeAsUser(errors), kSetupFailed);
        EXPECT_TRUE(errors.contains("box: Fail to remove " + c.path.toUtf8() + "!\n")) << errors.toStdString();
        EXPECT_FALSE(errors.contains("wizard: The wizard has completed the removal successfully."));
        EXPECT_TRUE(QFileInfo::exists(c.path));
        QStringList stays = {userD() + "/Uninstall/setup", userD() + "/Images/Raidlogo.png"};
        if (c.managerStays)
            stays << userD() + "/KVRaidMgr" << userD() + "/setup.ini";
        for (const QString& path : stays)
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_TRUE(StoredValue(userStore(), kBase + "Uninstall\\KVC69X", "UninstallString").has_value());
        for (const QString& line : entriesLeft())
            EXPECT_FALSE(line.contains("names the missing")) << line.toStdString();
        const std::optional<platform::RegValue> runLeft = runValue();
        EXPECT_EQ(runLeft.has_value(), QFileInfo::exists(autostart));
        if (runLeft) {
            EXPECT_EQ(runLeft->text, run->text);
        }

        ASSERT_EQ(::chmod(QFile::encodeName(c.blocked).constData(), mode_t(mode)), 0);
        EXPECT_EQ(c.sudo ? removeThroughSudo(errors) : removeAsUser(errors), kSetupDone) << errors.toStdString();
        EXPECT_TRUE(errors.contains("wizard: The wizard has completed the removal successfully."))
            << errors.toStdString();
        EXPECT_EQ(entriesLeft(), QStringList());
        EXPECT_FALSE(StoredValue(userStore(), kBase + "Uninstall\\KVC69X", "UninstallString").has_value());
        EXPECT_FALSE(StoredValue(userStore(), kBase + "Run", kApp).has_value());
        EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(userD()); }));
    }
}

// Through sudo, the wizard of a removal left on its last page while the
// user installs the product again, then finished: that installation stays
// whole, its program, entries and registration, and no removal script is
// put in its folder.
TEST_F(SudoRemovalTest, ARemovalFinishedAfterTheUserInstalledAgainLeavesThatInstallationWhole)
{
    writeBuiltPackage(kIni);
    installAsUser();
    // The user's "setup s" in their session, run while the wizard waits.
    QByteArray again = "#!/bin/sh\nexec /usr/bin/setpriv --reuid " + QByteArray::number(m_uid) + " --regid "
                       + QByteArray::number(m_uid) + " --clear-groups -- /usr/bin/env -i";
    const QProcessEnvironment session = userEnvironment();
    for (const char* name : {"PATH", "LANG", "QT_QPA_PLATFORM", "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                             "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "KVSETUP_SCOPE"})
        again += " '" + QFile::encodeName(QString(name) + "=" + session.value(name)) + "'";
    again += " '" + QFile::encodeName(package()) + "setup' s\n";
    const QString program = base() + "/install-again";
    writeFile(program, again);
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0755), 0);

    QByteArray errors;
    const int status = removeThroughSudo(errors, QString(), {}, {{"KV_WIZARD_BEFORE_FINISH", program}});
    EXPECT_EQ(status, kSetupDone) << errors.toStdString();
    EXPECT_TRUE(errors.contains("wizard: The wizard has completed the removal successfully.\nmeanwhile: 0\n"))
        << errors.toStdString();
    EXPECT_EQ(TreeWithModes(userD()), InstalledTree()) << "no removal script either";
    const QStringList entries = entriesLeft();
    EXPECT_EQ(entries.size(), 4) << entries.join('\n').toStdString();
    for (const QString& line : entries)
        EXPECT_FALSE(line.contains("names the missing")) << line.toStdString();
    EXPECT_EQ(RegisteredFolder(userStore()), userD());
    EXPECT_EQ(notTheUsers(), QStringList());
}

// Through sudo too, the user's installation started by another path than
// the one their store names is the registered one, and is removed whole as
// that user.
TEST_F(SudoRemovalTest, AUsersInstallationReachedByAnotherPathIsRemovedWholeThroughSudo)
{
    const QString homeLink = base() + "/user-link";
    const QString mounted = base() + "/mnt/KVC69X";
    const QString linkD = homeLink + "/.local/share/KVC69X";
    const struct {
        const char* name;
        std::map<QString, QString> session;  // of the installation
        QString registered;                  // as the store names it
        QString started;                     // the folder whose Uninstall/setup is started
        Binds binds;
    } cases[] = {
        {"a home named through a link",
         {{"HOME", homeLink},
          {"XDG_DATA_HOME", homeLink + "/.local/share"},
          {"XDG_CONFIG_HOME", homeLink + "/.config"},
          {"XDG_CACHE_HOME", homeLink + "/.cache"}},
         linkD, linkD, {}},
        {"a bind mount of the installation", {}, userD(), mounted, {{userD(), mounted}}},
    };
    writeBuiltPackage(kIni);
    Link(m_home, homeLink);
    QDir().mkpath(mounted);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_home).removeRecursively();
        installAsUser(c.session);
        ASSERT_EQ(RegisteredFolder(userStore()), c.registered);
        ASSERT_NE(Resolved(c.started), c.registered) << "the removal's folder is named otherwise";
        ASSERT_EQ(entriesLeft().size(), 4);

        QByteArray errors;
        const int status = removeThroughSudo(errors, Resolved(c.started), c.binds);
        EXPECT_FALSE(errors.contains("box:")) << errors.toStdString();
        EXPECT_EQ(notTheUsers(), QStringList());
        ExpectRemovedWhole(status, errors, userStore(), m_home, userD());
    }
}

}  // namespace
