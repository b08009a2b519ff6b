// A removal started from an Uninstall folder removes that installation only
// when it is the one registered: a copy, a renamed installation or a stray
// Uninstall folder is refused before the wizard. Under sudo, a user's own
// installation is removed whole by processes that have become that user.

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>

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

    // "sudo <D>/Uninstall/setup delpkg", the wizard gone through.
    int removeThroughSudo(QByteArray& errors, const QString& d = QString())
    {
        QProcessEnvironment env = homeEnvironment(home());
        env.insert("SUDO_USER", m_name);
        env.insert("SUDO_UID", QString::number(m_uid));
        env.insert("SUDO_GID", QString::number(m_uid));
        env.insert("TMPDIR", base() + "/tmp");
        return runInNamespace({}, QStringLiteral(KV_WIZARD_RUNNER),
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
    QStringList entriesLeft() const
    {
        QStringList out;
        QDirIterator it(m_home, {"*.desktop"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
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
        EXPECT_EQ(removeThroughSudo(errors, c.d), kSetupDone) << errors.toStdString();
        EXPECT_TRUE(errors.contains("wizard: The wizard has completed the removal successfully."))
            << errors.toStdString();
        EXPECT_EQ(entriesLeft(), QStringList());
        EXPECT_FALSE(readFile(userStore()).contains("KVC69X"));
        EXPECT_FALSE(QFileInfo::exists(c.d + "/KVRaidMgr"));
        EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(c.d); }));
    }
}

// A removal that cannot delete an entry that starts the manager (its folder
// is not the user's to write) stops there: the manager, its registration and
// the removal entry stay, the message names the entry, status 1. Once the
// folder can be written again, the next removal leaves nothing.
TEST_F(SudoRemovalTest, ARemovalThatCannotDeleteWhatStartsTheManagerStopsThere)
{
    const QString entry = kApp + ".desktop";
    const struct {
        const char* name;
        QString folder;  // made unwritable
        QString path;    // the entry that stays
        bool sudo;
    } cases[] = {
        {"a desktop the user cannot write", m_home + "/Desktop", m_home + "/Desktop/" + entry, false},
        {"an autostart folder the user cannot write", m_home + "/.config/autostart",
         m_home + "/.config/autostart/" + entry, false},
        {"a menu folder the user cannot write", m_home + "/.local/share/applications/" + kApp,
         m_home + "/.local/share/applications/" + kApp + "/" + entry, false},
        {"a desktop the user cannot write, through sudo", m_home + "/Desktop", m_home + "/Desktop/" + entry, true},
    };
    writeBuiltPackage(kIni);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_home).removeRecursively();
        installAsUser();
        ASSERT_TRUE(QFileInfo::exists(c.path));
        ASSERT_EQ(::chmod(QFile::encodeName(c.folder).constData(), 0555), 0);

        QByteArray errors;
        EXPECT_EQ(c.sudo ? removeThroughSudo(errors) : removeAsUser(errors), kSetupFailed);
        EXPECT_TRUE(errors.contains("box: Fail to remove ")) << errors.toStdString();
        EXPECT_TRUE(errors.contains(c.path.toUtf8() + "!") || errors.contains("\n" + c.path.toUtf8() + "\n"))
            << errors.toStdString();
        EXPECT_TRUE(QFileInfo::exists(c.path));
        for (const QString& stays : {userD() + "/KVRaidMgr", userD() + "/setup.ini", userD() + "/Uninstall/setup"})
            EXPECT_TRUE(QFileInfo::exists(stays)) << stays.toStdString();
        platform::FileRegistryStore store(userStore());
        EXPECT_TRUE(store.value(kBase + "Uninstall\\KVC69X", "UninstallString").has_value());
        for (const QString& line : entriesLeft())
            EXPECT_FALSE(line.contains("names the missing")) << line.toStdString();

        ASSERT_EQ(::chmod(QFile::encodeName(c.folder).constData(), 0755), 0);
        EXPECT_EQ(c.sudo ? removeThroughSudo(errors) : removeAsUser(errors), kSetupDone) << errors.toStdString();
        EXPECT_TRUE(errors.contains("wizard: The wizard has completed the removal successfully."))
            << errors.toStdString();
        EXPECT_EQ(entriesLeft(), QStringList());
        EXPECT_FALSE(store.value(kBase + "Uninstall\\KVC69X", "UninstallString").has_value());
        EXPECT_FALSE(store.value(kBase + "Run", kApp).has_value());
        EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(userD()); }));
    }
}

}  // namespace
