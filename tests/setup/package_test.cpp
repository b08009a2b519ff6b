// The built package, end to end: what it holds, "setup s" run from it into a
// private home without a display, a second copy that ends at once, and the
// removal wizard run in process from the installation's Uninstall folder,
// whose script finishes once the stand-in for the program has ended; the
// real manager started, reached and closed by it; names it refuses; the
// wizard without a display that opens.

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "platform/instance_channel.h"
#include "platform/instance_lock.h"
#include "platform/program_processes.h"
#include "platform/registry_store.h"
#include "platform/setup_query.h"
#include "platform/user_paths.h"
#include "setup/package_layout.h"
#include "tests/support/displays.h"
#include "fake_manager_channel.h"
#include "setup_app_fixture.h"

namespace {

const QString kPackage = QStringLiteral(KV_PACKAGE_DIR);

class PackageTest : public SetupAppTest {
protected:
    void TearDown() override
    {
        // Managers the runs started end with the test.
        for (const QString& program : m_managers)
            for (const pid_t pid : platform::ProcessesRunning(program))
                ::kill(pid, SIGKILL);
        SetupAppTest::TearDown();
    }

    // Runs the package's setup in the private home, the environment changed
    // as given (a null value removes a variable); its exit status, or -1
    // when it did not end within a minute.
    int runBuilt(const QStringList& params, bool withDisplay, const QString& program = kPackage + "/setup",
                 const std::map<QString, QString>& changes = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        if (withDisplay)
            env.insert("QT_QPA_PLATFORM", "offscreen");
        for (const auto& [name, value] : changes) {
            if (value.isNull())
                env.remove(name);
            else
                env.insert(name, value);
        }
        QProcess setup;
        setup.setProcessEnvironment(env);
        setup.start(program, params);
        if (!setup.waitForFinished(60000)) {
            setup.kill();
            setup.waitForFinished();
            return -1;
        }
        m_stderr = setup.readAllStandardError();
        return setup.exitStatus() == QProcess::NormalExit ? setup.exitCode() : -1;
    }

    // "setup s" of the package in package() as a shell runs it with its
    // output into a pipe, "setup s 2>&1 | cat", a manager it starts on the
    // offscreen platform in the runtime folder given: the exit status, or -1
    // when the pipe did not end within 30 s. What came through is in
    // m_stderr.
    int runSilentIntoPipe(const QString& runtime)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "KVRAID_DRIVES"})
            env.remove(name);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime);
        QProcess shell;
        shell.setProcessEnvironment(env);
        shell.start("/bin/sh", {"-c", "{ \"$0\" s 2>&1; echo \"status $?\"; } | cat", package() + "setup"});
        const bool ended = shell.waitForFinished(30000);
        if (!ended) {
            shell.kill();
            shell.waitForFinished();
        }
        m_stderr = shell.readAllStandardOutput();
        const int at = m_stderr.lastIndexOf("status ");
        return ended && at >= 0 ? m_stderr.mid(at + 7).trimmed().toInt() : -1;
    }

    // The built package copied into package(), with this setup.ini; the
    // managers its installation starts are ended with the test.
    void copyBuiltPackage(const QByteArray& ini)
    {
        QDir(package()).removeRecursively();
        QDir().mkpath(package() + "Application/Images");
        for (const char* file : {"setup", "setupCHS.dll", "setupCHT.dll", "setupDEU.dll", "setupENU.dll",
                                 "setupJPN.dll", "Application/KVRaidMgr"})
            ASSERT_TRUE(QFile::copy(kPackage + "/" + file, package() + file)) << file;
        for (const char* image : kImageList)
            ASSERT_TRUE(QFile::copy(kPackage + "/Application/Images/" + image, package() + "Application/Images/" + image));
        writeFile(package() + "setup.ini", ini);
        m_managers << installFolder() + "/KVRaidMgr";
    }

    // The one manager running from the installation, once there is one.
    pid_t runningManager()
    {
        std::vector<pid_t> pids;
        WaitFor([&] { return (pids = platform::ProcessesRunning(installFolder() + "/KVRaidMgr")).size() == 1; },
                30000);
        return pids.size() == 1 ? pids[0] : 0;
    }

    QByteArray m_stderr;
    QStringList m_managers;
};

// Where a standard stream of a process leads.
QString StreamOf(pid_t pid, int fd)
{
    return QFileInfo(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd)).symLinkTarget();
}

TEST_F(PackageTest, HoldsTheInstallerTheManagerAndEveryImage)
{
    QStringList images;
    for (const char* image : kImageList)
        images << image;
    images.sort();
    QStringList present = QDir(kPackage + "/Application/Images").entryList(QDir::Files);
    present.sort();
    EXPECT_EQ(present, images);
    // The list names every picture the manager loads, beyond the 104 of the
    // original list: an installed manager must not lack any.
    EXPECT_EQ(present.size(), 109);
    QStringList drawn = QDir(QStringLiteral(KV_SOURCE_IMAGES_DIR)).entryList(QDir::Files);
    drawn.sort();
    EXPECT_EQ(present, drawn);
    EXPECT_EQ(QDir(kPackage).entryList(QDir::Files, QDir::Name),
              QStringList({"setup", "setup.ini", "setupCHS.dll", "setupCHT.dll", "setupDEU.dll", "setupENU.dll",
                           "setupJPN.dll"}));
    EXPECT_TRUE(QFileInfo(kPackage + "/setup").isExecutable());
    EXPECT_TRUE(QFileInfo(kPackage + "/Application/KVRaidMgr").isExecutable());
    EXPECT_TRUE(readFile(kPackage + "/setup.ini").contains("\nAPPFileName=KVRaidMgr\n"));
}

TEST_F(PackageTest, InstalledSilentlyAndRemovedByTheWizard)
{
    // A second copy ends at once and does nothing, saying why: on standard
    // error, and the wizard's in a box too.
    {
        platform::InstanceLock first;
        ASSERT_TRUE(first.acquire(CSetupApp::kMutexName));
        const QByteArray said =
            "Another copy of the setup program is already running; this one ends without changing anything.\n";
        EXPECT_EQ(runBuilt({"s"}, false), kSetupAnotherCopy);
        EXPECT_EQ(m_stderr, said);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QByteArray errors;
        EXPECT_EQ(RunToEnd(QStringLiteral(KV_WIZARD_RUNNER), {kPackage + "/setup"}, env, &errors), kSetupAnotherCopy);
        EXPECT_EQ(errors, said + "box: " + said);
        EXPECT_FALSE(QFileInfo::exists(installFolder()));
    }

    // Without a display only the silent installation can run.
    EXPECT_EQ(runBuilt({}, false), kSetupFailed);
    EXPECT_TRUE(m_stderr.contains("needs a display")) << m_stderr.toStdString();
    EXPECT_FALSE(QFileInfo::exists(installFolder()));

    ASSERT_EQ(runBuilt({"s"}, false), kSetupDone) << m_stderr.toStdString();
    EXPECT_TRUE(m_stderr.isEmpty()) << m_stderr.toStdString();
    const QString d = installFolder();
    QStringList expected = {"Images/", "KVRaidMgr 755", "Uninstall/", "Uninstall/setup 755",
                            "Uninstall/setup.ini 644", "setup.ini 644"};
    for (const char* lang : {"CHS", "CHT", "DEU", "ENU", "JPN"})
        expected << QStringLiteral("Uninstall/setup%1.dll 644").arg(lang);
    for (const char* image : kImageList)
        expected << QStringLiteral("Images/%1 644").arg(image);
    expected.sort();
    EXPECT_EQ(TreeWithModes(d), expected);
    platform::FileRegistryStore store(home() + "/.config/KVSetup/registry.json");
    EXPECT_TRUE(dump(store).contains(kBase + "Uninstall\\KVC69X | UninstallString | REG_SZ | \"" + d
                                     + "/Uninstall/setup\" delpkg"));

    // The removal wizard, as the removal entry starts it.
    QProcess standIn;
    standIn.start("/bin/sleep", {"60"});
    ASSERT_TRUE(standIn.waitForStarted());
    QString message;
    const int status = runRemovalWizard(d + "/Uninstall/setup", pid_t(standIn.processId()), message);
    EXPECT_EQ(status, kSetupDone);
    EXPECT_EQ(m_road, SetupRoad::RemoveWizard);
    EXPECT_EQ(message, "The wizard has completed the removal successfully.");
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_FALSE(dump(store).join('\n').contains("KVC69X"));
    // Until the program has ended, its folder stays.
    EXPECT_TRUE(QFileInfo::exists(d + "/Uninstall/setup"));
    EXPECT_TRUE(QFileInfo::exists(d + "/KvUninst.sh"));
    standIn.kill();
    ASSERT_TRUE(standIn.waitForFinished());
    EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(d); }));
}

// "setup s" over a store that cannot be read ends at once with the store's
// path: no folder, no entry, no wait on a pipe.
TEST_F(PackageTest, AStoreThatCannotBeReadEndsTheSilentInstallationBeforeAnyChange)
{
    const QString store = home() + "/.config/KVSetup/registry.json";
    QDir().mkpath(home() + "/.config/KVSetup");
    const struct {
        const char* name;
        std::function<void()> put;
    } kinds[] = {
        {"not JSON", [&] { writeFile(store, "not a store"); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(store).constData(), 0600), 0); }},
        {"a folder", [&] { QDir().mkpath(store); }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        k.put();
        const QStringList before = listTree(home());
        EXPECT_EQ(runBuilt({"s"}, false), kSetupFailed);
        EXPECT_TRUE(m_stderr.contains(store.toUtf8())) << m_stderr.toStdString();
        EXPECT_EQ(listTree(home()), before);
        QDir(store).removeRecursively();
        QFile::remove(store);
    }
}

// The package is looked at before the first change: without setup.ini, with
// a pipe there, or without a file to copy, "setup s" of a new version is
// refused naming the path, and the installation already there stays as it
// was, file by file. Keys missing inside setup.ini keep their built-in
// values.
TEST_F(PackageTest, AnIncompletePackageIsRefusedBeforeAnyChange)
{
    const struct {
        const char* name;
        QString missing;  // the package file made missing, or a pipe
        bool pipe;
    } cases[] = {
        {"no setup.ini", "setup.ini", false},
        {"a pipe for setup.ini", "setup.ini", true},
        {"no manager", "Application/KVRaidMgr", false},
        {"no language file", "setupJPN.dll", false},
    };
    // Every file below the home with its mode and content.
    const auto snapshot = [this] {
        QStringList out;
        for (const QString& entry : TreeWithModes(home()))
            out << entry + " " + QCryptographicHash::hash(readFile(home() + "/" + entry.section(' ', 0, 0)),
                                                          QCryptographicHash::Sha256)
                                     .toHex();
        return out;
    };
    const QString ini = "[Customized_Setting]\nAPPFolderName=KVC70X\n[Startup]\nVersion=";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home()).removeRecursively();
        QDir().mkpath(home() + "/Desktop");
        QDir(package()).removeRecursively();
        writeBuiltPackage(ini + "1.00.00\n");
        ASSERT_EQ(runBuilt({"s"}, false, package() + "setup"), kSetupDone) << m_stderr.toStdString();
        const QStringList installed = snapshot();

        writeBuiltPackage(ini + "2.00.00\n");
        writeFile(package() + "Application/KVRaidMgr", "manager 2\n");
        const QString path = package() + c.missing;
        QFile::remove(path);
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        EXPECT_EQ(runBuilt({"s"}, false, package() + "setup"), kSetupFailed);
        EXPECT_TRUE(m_stderr.contains("The package is incomplete: " + path.toUtf8() + " is missing"))
            << m_stderr.toStdString();
        EXPECT_EQ(snapshot(), installed);
    }

    QDir(home()).removeRecursively();
    QDir(package()).removeRecursively();
    writeBuiltPackage("[Startup]\nVersion=2.00.00\n");
    ASSERT_EQ(runBuilt({"s"}, false, package() + "setup"), kSetupDone) << m_stderr.toStdString();
    EXPECT_TRUE(QFileInfo::exists(installFolder() + "/KVRaidMgr"));
    EXPECT_TRUE(QFileInfo::exists(home() + "/.config/autostart/" + kApp + ".desktop"));
}

// Each name's bound counts the longest file name made from it, temporaries
// included: at the bound "setup s" installs whole (the manager, the store's
// entries, the desktop, menu and autostart entries); one byte past it, it
// is refused before any change.
TEST_F(PackageTest, NamesAtTheirBoundsInstallWholeAndOneBytePastAreRefused)
{
    const struct {
        const char* key;
        int bytes;
        int status;
    } cases[] = {
        {"AppName", 239, kSetupDone},
        {"AppName", 240, kSetupRefused},
        {"APPFileName", 247, kSetupDone},
        {"APPFileName", 248, kSetupRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 of %2 bytes").arg(c.key).arg(c.bytes).toStdString());
        const bool app = QLatin1String(c.key) == QLatin1String("AppName");
        const QString name = QString(c.bytes, app ? 'n' : 'm');
        const QString appName = app ? name : kApp;
        const QString manager = app ? QStringLiteral("KVRaidMgr") : name;
        QDir(home()).removeRecursively();
        QDir().mkpath(home() + "/Desktop");
        QDir(package()).removeRecursively();
        writeBuiltPackage("[Customized_Setting]\nAPPFolderName=KVC69X\nAPPFileName=" + manager + "\n[Startup]\nAppName="
                              + appName + "\n",
                          manager);
        const QStringList before = listTree(home());

        ASSERT_EQ(runBuilt({"s"}, false, package() + "setup"), c.status) << m_stderr.toStdString();
        if (c.status == kSetupRefused) {
            EXPECT_TRUE(m_stderr.contains(c.key) && m_stderr.contains("too long")) << m_stderr.toStdString();
            EXPECT_EQ(listTree(home()), before);
            continue;
        }
        EXPECT_TRUE(m_stderr.isEmpty()) << m_stderr.toStdString();
        const QString entry = appName + ".desktop";
        const QString menu = home() + "/.local/share/applications/" + appName + "/";
        for (const QString& made : {installFolder() + "/" + manager, home() + "/Desktop/" + entry, menu + entry,
                                    menu + "Uninstall.desktop", home() + "/.config/autostart/" + entry})
            EXPECT_TRUE(QFileInfo(made).isFile()) << made.toStdString();
        platform::FileRegistryStore store(home() + "/.config/KVSetup/registry.json");
        EXPECT_TRUE(store.value(kBase + "Uninstall\\KVC69X", "UninstallString").has_value());
        EXPECT_EQ(store.value(kBase + "Run", appName)->text, "\"" + installFolder() + "/" + manager + "\" min");
    }
}

// Names that cannot be installed safely are refused before anything is
// written, with exit status 2 and a message naming what is wrong.
TEST_F(PackageTest, NamesThatCannotBeInstalledEndBeforeAnyChange)
{
    QDir().mkpath(package());
    ASSERT_TRUE(QFile::copy(kPackage + "/setup", package() + "setup"));
    const QString percentHome = home() + "/100%";
    const struct {
        const char* name;
        QString ini;
        QString dataHome;
        const char* named;
    } cases[] = {
        {"a backquote in the folder name", "[Customized_Setting]\nAPPFolderName=KV`id`\n", "", "APPFolderName"},
        {"a backquote in the file name", "[Customized_Setting]\nAPPFileName=`id`\n", "", "APPFileName"},
        {"a product name too long for an entry", "[Startup]\nAppName=" + QString(248, 'n') + "\n", "", "AppName"},
        {"a product name of one dot", "[Startup]\nAppName=.\n", "", "AppName"},
        {"a percent sign in the installation folder", kIni, percentHome, "\"%\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(package() + "setup.ini", c.ini.toUtf8());
        ::setenv("XDG_DATA_HOME", QFile::encodeName(c.dataHome.isEmpty() ? home() + "/.local/share" : c.dataHome), 1);
        const QStringList before = listTree(home());
        EXPECT_EQ(runBuilt({"s"}, false, package() + "setup"), kSetupRefused);
        EXPECT_TRUE(m_stderr.contains(c.named)) << m_stderr.toStdString();
        EXPECT_EQ(listTree(home()), before);
    }
}

// A name holding a control character, C0 or C1, also as a stray Latin-1
// byte, or U+FEFF, is refused as the manager leaves it out of its mail
// subject: exit status 2, the name shown with '?', nothing changed.
TEST_F(PackageTest, ControlCharactersInNamesEndBeforeAnyChange)
{
    QDir().mkpath(package());
    ASSERT_TRUE(QFile::copy(kPackage + "/setup", package() + "setup"));
    const struct {
        const char* name;
        QByteArray ini;
        const char* shown;
    } cases[] = {
        {"a C1 control in UTF-8", "[Startup]\nAppName=A\xC2\x85" "B\n", "\"A?B\" of AppName"},
        {"a C1 control as a Latin-1 byte", "[Startup]\nAppName=A\x86" "B\n", "\"A?B\" of AppName"},
        {"a mark inside the name", "[Startup]\nAppName=A\xEF\xBB\xBF" "B\n", "\"A?B\" of AppName"},
        {"a C1 control in the folder name", "[Customized_Setting]\nAPPFolderName=KV\xC2\x9B" "1\n",
         "\"KV?1\" of APPFolderName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(package() + "setup.ini", c.ini);
        const QStringList before = listTree(home());
        EXPECT_EQ(runBuilt({"s"}, false, package() + "setup"), kSetupRefused);
        EXPECT_TRUE(m_stderr.contains(c.shown)) << m_stderr.toStdString();
        EXPECT_EQ(listTree(home()), before);
    }
}

// A manager started by "setup s" holds none of the installer's streams and
// has a session of its own, so "setup s 2>&1 | cat" ends with the installer.
// It listens for close requests whatever the length of its runtime folder,
// under the title it reads from the same setup.ini as the installer (a stray
// Latin-1 byte the same character in the store, the entries and the title),
// and the next installation closes it.
TEST_F(PackageTest, AManagerStartedBySetupHoldsNoPipeListensAndIsClosedByTheNext)
{
    QDir().mkpath(home() + "/Desktop");
    ASSERT_LT(base().size(), 80);
    const struct {
        const char* name;
        QByteArray appName;  // as setup.ini holds it
        QString title;       // as both programs read it
        QString runtime;
    } cases[] = {
        {"an 85-character runtime folder", "Kavrion HW RAID Manager", kApp,
         base() + "/" + QString(84 - base().size(), 'r')},
        {"a Latin-1 byte in the name", "Caf\xE9 RAID", QStringLiteral("Café RAID"), base() + "/run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(c.runtime);
        ::chmod(QFile::encodeName(c.runtime).constData(), 0700);
        copyBuiltPackage("[Customized_Setting]\nLaunchAPInSilentMode=1\n[Startup]\nAppName=" + c.appName + "\n");
        ASSERT_EQ(runSilentIntoPipe(c.runtime), kSetupDone) << m_stderr.toStdString();
        const pid_t first = runningManager();
        ASSERT_GT(first, 0);
        for (const int fd : {0, 1, 2})
            EXPECT_EQ(StreamOf(first, fd), "/dev/null") << fd;
        EXPECT_NE(::getsid(first), ::getsid(0));
        const std::string channel =
            platform::InstanceChannelNameFor(platform::UserName(), c.runtime.toStdString(), c.title.toStdString());
        EXPECT_TRUE(WaitFor([&] { return platform::InstanceChannelOpen(channel); }, 30000)) << channel;

        platform::FileRegistryStore store(home() + "/.config/KVSetup/registry.json");
        EXPECT_TRUE(dump(store).contains(kBase + "Uninstall\\KVC69X | DisplayName | REG_SZ | " + c.title));
        EXPECT_TRUE(readFile(home() + "/Desktop/" + c.title + ".desktop").contains(("\nName=" + c.title + "\n").toUtf8()));
        EXPECT_TRUE(QFileInfo::exists(home() + "/.local/share/applications/" + c.title + "/" + c.title + ".desktop"));

        ASSERT_EQ(runSilentIntoPipe(c.runtime), kSetupDone) << m_stderr.toStdString();
        EXPECT_TRUE(WaitFor([&] { return Ended(first); })) << "closed by the next installation";
        const pid_t second = runningManager();
        ASSERT_GT(second, 0);
        ::kill(second, SIGKILL);
        EXPECT_TRUE(WaitFor([&] { return Ended(second); }));
    }
}

// A manager that cannot listen (a folder stands at its socket's name) cannot
// be closed: the next installation and the removal end with a message that
// names it, and replace or delete nothing.
TEST_F(PackageTest, AManagerThatCannotBeClosedFailsTheInstallationAndTheRemoval)
{
    const QString runtime = base() + "/run";
    QDir().mkpath(runtime);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    const std::string channel =
        platform::InstanceChannelNameFor(platform::UserName(), runtime.toStdString(), kApp.toStdString());
    QDir().mkpath(QString::fromStdString(channel));
    copyBuiltPackage(("[Customized_Setting]\nLaunchAPInSilentMode=1\n[Startup]\nAppName=" + kApp + "\n").toUtf8());
    ASSERT_EQ(runSilentIntoPipe(runtime), kSetupDone) << m_stderr.toStdString();
    const pid_t manager = runningManager();
    ASSERT_GT(manager, 0);
    const QString program = installFolder() + "/KVRaidMgr";
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(program).constData(), &before), 0);
    const QString said = "The manager " + program + " is still running and could not be closed.";

    EXPECT_EQ(runSilentIntoPipe(runtime), kSetupFailed);
    EXPECT_TRUE(m_stderr.contains(said.toUtf8())) << m_stderr.toStdString();

    QString message;
    EXPECT_EQ(runRemovalWizard(installFolder() + "/Uninstall/setup", 0, message), kSetupFailed);
    QStringList shown;
    for (const auto& box : m_boxes)
        shown << box.second;
    for (const auto& m : m_messages)
        shown << m.second;
    EXPECT_TRUE(shown.join('\n').contains(said)) << shown.join('\n').toStdString();

    EXPECT_FALSE(Ended(manager));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(program).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the manager's program was not replaced";
    EXPECT_TRUE(QFileInfo::exists(installFolder() + "/setup.ini"));
}

// Run through sudo, the installer never connects as root to a socket in the
// invoking user's folders: a link that user put at the close socket's name
// leads nowhere, not even to a socket only root may reach.
TEST_F(PackageTest, UnderSudoALinkAtTheCloseSocketReachesNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "running as another user needs root";
    const passwd* pw = ::getpwnam("nobody");
    if (!pw || !platform::LoginRuntimeFolder(pw->pw_uid).empty())
        GTEST_SKIP() << "no user without a session of its own to run as";
    const QString tmp = base() + "/tmp";
    const QString runtime = tmp + "/runtime-" + QString::fromLocal8Bit(pw->pw_name);  // the user's, as sudo finds it
    giveTo(runtime, pw->pw_uid, pw->pw_gid);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    const QString rootOnly = base() + "/root-only";
    QDir().mkpath(rootOnly);
    ::chmod(QFile::encodeName(rootOnly).constData(), 0700);
    FakeManagerChannel target((rootOnly + "/manager.sock").toStdString(), {});
    ASSERT_TRUE(target.listening());
    const std::string channel = platform::InstanceChannelNameFor(pw->pw_name, runtime.toStdString(), kApp.toStdString());
    ASSERT_EQ(::symlink(QFile::encodeName(rootOnly + "/manager.sock").constData(), channel.c_str()), 0);
    copyBuiltPackage(kIni.toUtf8());

    const int status = runBuilt({"s"}, false, package() + "setup",
                                {{"SUDO_USER", QString::fromLocal8Bit(pw->pw_name)},
                                 {"SUDO_UID", QString::number(pw->pw_uid)},
                                 {"SUDO_GID", QString::number(pw->pw_gid)},
                                 {"TMPDIR", tmp}});
    EXPECT_EQ(status, kSetupDone) << m_stderr.toStdString();
    EXPECT_EQ(target.connections(), 0);
    EXPECT_FALSE(target.closed());
}

// The wizard without a display, with one set that does not open, or on a
// platform that starts without a screen (linuxfb without a frame buffer),
// says which and ends with status 1, before anything is read or changed.
// The installation's points to "s", which needs none; a removal has no
// such road.
TEST_F(PackageTest, TheWizardWithoutADisplayOrWithOneThatDoesNotOpenSaysSo)
{
    const QString noServer = DisplayWithoutServer();
    const QString none;
    const QString setup = kPackage + "/setup";
    const struct {
        QStringList params;
        QString display;
        QString wayland;
        QString platform;
        QString said;
    } cases[] = {
        {{}, none, none, none, "The wizard needs a display; \"" + setup + " s\" installs without one."},
        {{}, none, none, "xcb", "The wizard needs a display; \"" + setup + " s\" installs without one."},
        {{}, noServer, none, none,
         "The wizard cannot open the display " + noServer + "; \"" + setup + " s\" installs without one."},
        {{"delpkg"}, none, none, none, "The removal wizard needs a display.\n"},
        {{"delpkg"}, noServer, none, none, "The removal wizard cannot open the display " + noServer + ".\n"},
        {{}, none, "wayland-stale", none, "The wizard cannot open the display wayland-stale;"},
        {{}, none, none, "linuxfb:fb=/dev/null",
         "The wizard cannot start the display platform linuxfb: it has no screen; \"" + setup
             + " s\" installs without one."},
        {{"delpkg"}, none, none, "linuxfb:fb=/dev/null",
         "The removal wizard cannot start the display platform linuxfb: it has no screen.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        EXPECT_EQ(runBuilt(c.params, false, setup,
                           {{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", c.wayland}, {"QT_QPA_PLATFORM", c.platform}}),
                  kSetupFailed);
        EXPECT_TRUE(m_stderr.contains(c.said.toUtf8())) << m_stderr.toStdString();
        EXPECT_FALSE(QFileInfo::exists(installFolder()));
    }
}

// Started with standard streams closed ("setup s 2>&-", "<&- >&- 2>&-"),
// the installer's messages land in no file it opens: the lock file that lets
// one copy run stays empty, though the run says why it fails.
TEST_F(PackageTest, MessagesWithAStandardStreamClosedLandInNoFile)
{
    writeBuiltPackage("[Startup]\nVersion=1.00.00\n");
    QFile::remove(package() + "Application/KVRaidMgr");   // said on standard error
    const QString lock = QString::fromStdString(platform::InstanceLock::lockPath(CSetupApp::kMutexName));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    const std::vector<int> closings[] = {{2}, {1, 2}, {0, 1, 2}};
    for (const std::vector<int>& closed : closings) {
        SCOPED_TRACE(testing::PrintToString(closed) + " closed");
        QFile::remove(lock);
        QProcess setup;
        setup.setProcessEnvironment(env);
        setup.setChildProcessModifier([closed] {
            for (int fd : closed)
                ::close(fd);
        });
        setup.start(package() + "setup", {"s"});
        ASSERT_TRUE(setup.waitForFinished(60000));
        EXPECT_EQ(setup.exitCode(), kSetupFailed);
        EXPECT_EQ(readFile(lock).toStdString(), "");
        EXPECT_FALSE(QFileInfo::exists(installFolder()));
    }
}

}  // namespace
