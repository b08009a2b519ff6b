// Installation and removal in their order of steps, through a fake starter,
// the fake clock and a stand-in for the manager's close channel.

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/instance_channel.h"
#include "platform/program_processes.h"
#include "setup/desktop_entry.h"
#include "setup/engine_flags.h"
#include "setup/manager_close.h"
#include "setup/package_layout.h"
#include "setup/program_start.h"
#include "setup/setup_engine.h"
#include "setup/setup_message.h"
#include "setup/setup_registry.h"
#include "fake_manager_channel.h"
#include "setup_fixture.h"

namespace {

using platform::RegStatus;

// A package that names no publisher and no version.
const QString kShortIni =
    "[Customized_Setting]\nAPPFolderName=KVC69X\nAPPFileName=KVRaidMgr\n"
    "[Startup]\nAppName=Kavrion HW RAID Manager\n";

class InstallProductTest : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        useFakes();
        useFakeStarter();
        QDir().mkpath(m_query->m_desktop);
        // One log of what the engine does, in its order: starts, pauses (the
        // 100 ms steps of waiting for the manager are left out, their number
        // depends on when the stand-in stops listening) and messages.
        m_starter->onStart = [this](const platform::StartRequest& r) {
            log(QFileInfo(r.program).fileName() + " " + r.arguments.join(' '));
            if (onStart)
                return onStart(r);
            return pid_t(4242);
        };
        m_clock.setOnPause([this](int64_t ms) {
            if (ms != 100)
                log(QStringLiteral("pause %1").arg(ms));
            else if (!m_channel.empty())
                WaitFor([this] { return ::access(m_channel.c_str(), F_OK) != 0; });
        });
        SetSetupMessageSink([this](const QString&, const QString& text) { log("message " + text); });
    }

    void log(const QString& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_log << line;
    }

    QStringList takeLog()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QStringList out = m_log;
        m_log.clear();
        return out;
    }

    // The entries of the desktop and the menu, relative to the fake base.
    QStringList entries()
    {
        QStringList out;
        for (const QString& e : listTree(m_query->m_desktop))
            out << "Desktop/" + e;
        for (const QString& e : listTree(m_query->m_menu))
            out << "applications/" + e;
        for (const QString& e : listTree(m_query->m_autostart))
            out << "autostart/" + e;
        return out;
    }

    bool compatibilityMarked(const SETUP_INFO& info)
    {
        return m_store->value(CompatibilityPersistedKey(), ManagerPath(info)).has_value();
    }

    std::function<pid_t(const platform::StartRequest&)> onStart;
    // The engine's steps of waiting for a manager asked to close pass in no
    // time: each gives the stand-in at this socket (its thread, or the
    // process that asked) the moment to stop listening.
    std::string m_channel;

private:
    std::mutex m_mutex;
    QStringList m_log;
};

const QStringList kAllEntries = {"Desktop/Kavrion HW RAID Manager.desktop", "applications/Kavrion HW RAID Manager/",
                                 "applications/Kavrion HW RAID Manager/Kavrion HW RAID Manager.desktop",
                                 "applications/Kavrion HW RAID Manager/Uninstall.desktop"};

TEST_F(InstallProductTest, NT6InstallationTakesItsStepsInOrder)
{
    SetEngineFlags(0, 1);
    writePackage(kShortIni);
    const SETUP_INFO info = readInfo();

    // A first installation has no service installer of an earlier one to
    // stop, and no manager runs.
    ASSERT_TRUE(InstallProduct(package(), info));
    EXPECT_EQ(takeLog(), QStringList({"Ulvasetup -i"}));
    EXPECT_EQ(entries(), kAllEntries);
    EXPECT_TRUE(compatibilityMarked(info));

    // Again, over a running manager and with a new manager in the package.
    writeFile(package() + "Application/KVRaidMgr", "manager 2\n");
    m_channel = ManagerChannel(info);
    FakeManagerChannel manager(m_channel, [&] {
        log("close");
        EXPECT_EQ(readFile(ManagerPath(info)), "manager program\n") << "closed before the copy";
    });
    ASSERT_TRUE(manager.listening());
    onStart = [&](const platform::StartRequest& r) {
        if (r.arguments == QStringList{"-i"}) {
            EXPECT_EQ(readFile(ManagerPath(info)), "manager 2\n") << "-i after the copy";
        }
        return pid_t(4242);
    };
    ASSERT_TRUE(InstallProduct(package(), info));
    EXPECT_EQ(takeLog(), QStringList({"Ulvasetup -k", "pause 1000", "Ulvasetup -u", "pause 1000", "close", "pause 1000",
                                      "Ulvasetup -i"}));
    EXPECT_TRUE(manager.closed());
    EXPECT_EQ(entries(), kAllEntries);

    // Every service installer run is D's own, with one argument, as root.
    for (const platform::StartRequest& r : m_starter->requests) {
        EXPECT_EQ(r.program, ServiceInstallerPath(info));
        EXPECT_EQ(r.arguments.size(), 1);
        EXPECT_FALSE(r.user.has_value());
    }
}

// A manager stopped while it is asked takes no connection: the close gives
// up after its 10 s of the clock. Continued later, the manager reads the
// request, but its sender no longer waits: the installer dropped it as it
// gave up, so it is not acted on.
TEST_F(InstallProductTest, ARequestGivenUpOnIsNotActedOnOnceTheManagerIsContinued)
{
    writePackage(kShortIni);
    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(InstallProduct(package(), info));
    takeLog();
    FakeManagerChannel stopped(ManagerChannel(info), [&] { log("close"); }, true);
    ASSERT_TRUE(stopped.listening());
    const int64_t start = m_clock.steadyMs();
    EXPECT_FALSE(InstallProduct(package(), info));
    EXPECT_EQ(m_clock.steadyMs() - start, 10000);
    const QStringList log = takeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("message The manager ") && log[0].contains(" is still running"))
        << log[0].toStdString();

    stopped.resume();
    ASSERT_TRUE(stopped.drained());
    EXPECT_GE(stopped.closesGivenUp(), 1);
    EXPECT_FALSE(stopped.closed());
    EXPECT_EQ(takeLog(), QStringList());
}

// As root, a manager running from D is found whoever runs it: another
// user's that cannot be closed (it listens nowhere) refuses the
// installation, named by its real path, and nothing is replaced.
TEST_F(InstallProductTest, AsRootAnotherUsersManagerOfTheInstallationIsFoundAndRefuses)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's processes are root's to see";
    writePackage(kShortIni);
    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(InstallProduct(package(), info));
    takeLog();
    const QString manager = ManagerPath(info);
    QFile::remove(manager);
    ASSERT_TRUE(QFile::copy("/bin/sleep", manager));
    ::chmod(QFile::encodeName(manager).constData(), 0755);
    for (QString above = info.installFolder; above.startsWith(base()); above = QFileInfo(above).absolutePath())
        ::chmod(QFile::encodeName(above).constData(), 0755);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(manager).constData(), &before), 0);

    struct Running {
        pid_t pid = ::fork();
        ~Running()
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } nobody;
    if (nobody.pid == 0) {
        if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0)
            ::execl(QFile::encodeName(manager).constData(), "KVRaidMgr", "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(nobody.pid, 0);
    ASSERT_TRUE(WaitFor([&] { return QString::fromStdString(platform::ProgramOf(nobody.pid)) == manager; }));

    EXPECT_FALSE(InstallProduct(package(), info));
    EXPECT_EQ(takeLog(), QStringList({"message The manager " + manager
                                      + " is still running and could not be closed. Close it, then try again."}));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(manager).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(InstallProductTest, AServiceInstallerThatCannotStartEndsTheInstallationBeforeItsEntries)
{
    SetEngineFlags(0, 1);
    writePackage(kShortIni);
    const SETUP_INFO info = readInfo();
    onStart = [](const platform::StartRequest&) { return pid_t(0); };

    EXPECT_FALSE(InstallProduct(package(), info));
    EXPECT_EQ(takeLog(), QStringList({"Ulvasetup -i", "message Fail to install the service!"}));
    EXPECT_EQ(entries(), QStringList());
    EXPECT_FALSE(compatibilityMarked(info));
    // What was copied and written stays.
    EXPECT_EQ(readFile(ManagerPath(info)), "manager program\n");
    EXPECT_EQ(m_store->value(RemovalEntryKey(info), "DisplayName")->text, kApp);
}

TEST_F(InstallProductTest, APackageWithoutServiceInstallerRunsNone)
{
    SetEngineFlags(0, 1);
    writePackage(kShortIni);
    QFile::remove(package() + "Application/Ulvasetup");
    const SETUP_INFO info = readInfo();

    EXPECT_TRUE(InstallProduct(package(), info));
    EXPECT_EQ(takeLog(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(ServiceInstallerPath(info)));
    EXPECT_EQ(entries(), kAllEntries);
}

TEST_F(InstallProductTest, PlainRoadMakesTheAutostartEntryWithTheRunValue)
{
    writePackage(kShortIni);
    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(InstallProduct(package(), info));
    EXPECT_EQ(takeLog(), QStringList()) << "no service installer, no pause";
    EXPECT_EQ(entries(), kAllEntries + QStringList{"autostart/Kavrion HW RAID Manager.desktop"});
    EXPECT_FALSE(compatibilityMarked(info));

    ASSERT_TRUE(UninstallProduct(info));
    EXPECT_EQ(takeLog(), QStringList());
    EXPECT_EQ(entries(), QStringList());
    EXPECT_FALSE(m_store->value(RunKey(), kApp).has_value());
}

TEST_F(InstallProductTest, AnAutostartEntryThatCannotBeWrittenIsTheRunValuesFailure)
{
    writePackage(kShortIni);
    const SETUP_INFO info = readInfo();
    writeFile(m_query->m_autostart, "a file where the folder belongs");

    EXPECT_FALSE(InstallProduct(package(), info));
    EXPECT_EQ(takeLog(), QStringList({"message Fail to write the Run registry key!"}));
    EXPECT_EQ(entries().mid(0, 4), kAllEntries) << "the installation goes on";
}

TEST_F(InstallProductTest, NT6RemovalTakesItsStepsInOrder)
{
    SetEngineFlags(0, 1);
    writePackage(kShortIni);
    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(InstallProduct(package(), info));
    takeLog();
    m_starter->requests.clear();

    m_channel = ManagerChannel(info);
    FakeManagerChannel manager(m_channel, [&] {
        log("close");
        EXPECT_TRUE(QFileInfo::exists(ManagerPath(info))) << "closed before the deletion";
    });
    ASSERT_TRUE(UninstallProduct(info));
    EXPECT_EQ(takeLog(),
              QStringList({"Ulvasetup -k", "pause 1000", "Ulvasetup -u", "pause 1000", "close", "pause 1000"}));
    EXPECT_FALSE(QFileInfo::exists(ManagerPath(info)));
    EXPECT_EQ(m_store->openKey(RemovalEntryKey(info)), RegStatus::NotFound);
    EXPECT_EQ(entries(), QStringList());
    EXPECT_TRUE(compatibilityMarked(info)) << "never removed";
    // The Uninstall folder is the removal script's.
    EXPECT_TRUE(QFileInfo::exists(InstalledSetupPath(info)));

    // The service installer is run whether it is there or not.
    takeLog();
    EXPECT_TRUE(UninstallProduct(info));
    EXPECT_EQ(takeLog(), QStringList({"Ulvasetup -k", "pause 1000", "Ulvasetup -u", "pause 1000"}));
}

// What starts the manager goes before its files; what removes the
// installation stays until they are gone, to run the removal again.
TEST_F(InstallProductTest, AFailedRemovalKeepsWhatRemovesItAgain)
{
    writePackage(kShortIni);
    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(InstallProduct(package(), info));
    QFile::remove(ManagerPath(info));
    QDir().mkpath(ManagerPath(info) + "/inside");  // cannot be deleted as a file

    EXPECT_FALSE(UninstallProduct(info));
    EXPECT_EQ(takeLog(), QStringList({"message Fail to remove the installed files!"}));
    EXPECT_EQ(entries(), QStringList({"applications/Kavrion HW RAID Manager/",
                                      "applications/Kavrion HW RAID Manager/Uninstall.desktop"}));
    EXPECT_EQ(m_store->openKey(RemovalEntryKey(info)), RegStatus::Ok);
    EXPECT_FALSE(m_store->value(RunKey(), kApp).has_value());
}

TEST_F(InstallProductTest, AnInvalidRecordTouchesNothing)
{
    SetEngineFlags(0, 1);
    writePackage(kShortIni);
    SETUP_INFO info = readInfo();
    ASSERT_TRUE(InstallProduct(package(), info));
    takeLog();
    m_starter->requests.clear();

    info.appName = "a/b";
    EXPECT_FALSE(InstallProduct(package(), info));
    EXPECT_FALSE(UninstallProduct(info));
    EXPECT_EQ(LaunchManager(package(), &info), 0);
    const QStringList log = takeLog();
    ASSERT_EQ(log.size(), 3);
    for (const QString& line : log)
        EXPECT_TRUE(line.startsWith("message ") && line.contains("a/b")) << line.toStdString();
    EXPECT_TRUE(m_starter->requests.empty());
    EXPECT_EQ(entries(), kAllEntries);
}

TEST_F(InstallProductTest, SilentInstallationStartsTheManagerOnlyWhenAsked)
{
    for (const bool launch : {false, true}) {
        SCOPED_TRACE(launch);
        writePackage(launch ? QString(kShortIni).replace("KVRaidMgr\n", "KVRaidMgr\nLaunchAPInSilentMode=7\n") : kShortIni);
        m_starter->requests.clear();
        takeLog();
        ASSERT_TRUE(SilentInstall(package()));
        EXPECT_EQ(takeLog(), launch ? QStringList({"KVRaidMgr "}) : QStringList());
        if (launch) {
            ASSERT_EQ(m_starter->requests.size(), 1u);
            EXPECT_EQ(m_starter->requests[0].program, ManagerPath(readInfo()));
            EXPECT_TRUE(m_starter->requests[0].arguments.isEmpty()) << "shown: no \"min\"";
            EXPECT_TRUE(m_starter->requests[0].quietStreams) << "no stream of the installer's held on to";
        }
    }

    // A failed installation starts nothing.
    m_store->failValueWrites("UninstallString");
    m_starter->requests.clear();
    EXPECT_FALSE(SilentInstall(package()));
    EXPECT_TRUE(m_starter->requests.empty());
}

// Through sudo the manager is the invoking user's: it is started as them
// and closed on their channel, by a process that has become them (only root
// can take on another user; any other runs as itself); the service
// installer stays root's.
TEST_F(InstallProductTest, AFakeSudoHandsTheInvokingUsersIdsToTheManagersStartOnly)
{
    SetEngineFlags(0, 1);
    const bool root = ::geteuid() == 0;
    const uid_t uid = root ? 4321 : ::getuid();
    const gid_t gid = root ? 4322 : ::getgid();
    const QString runtime = base() + "/alice-runtime";
    QDir().mkpath(runtime);
    platform::InvokingUser alice{"alice", uid, gid, base() + "/alice", runtime};
    m_query->m_sudoUser = alice;
    if (root) {
        giveTo(m_query->m_desktop, uid, gid);
        giveTo(runtime, uid, gid);
    }
    writePackage(kShortIni);
    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(InstallProduct(package(), info));

    const std::string channel = platform::InstanceChannelNameFor("alice", runtime.toStdString(), kApp.toStdString());
    EXPECT_EQ(ManagerChannel(info), channel);
    m_channel = channel;
    FakeManagerChannel manager(channel, [&] { log("close"); });
    manager.giveTo(uid, gid);
    ASSERT_TRUE(InstallProduct(package(), info));
    EXPECT_TRUE(manager.closed());
    EXPECT_EQ(manager.peers(), std::vector<uid_t>(size_t(manager.connections()), uid)) << "only alice connected";
    EXPECT_NE(LaunchManager(package(), nullptr), 0);

    ASSERT_EQ(m_starter->requests.size(), 5u);  // -i; -k, -u, -i; the manager
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(m_starter->requests[i].user.has_value()) << i;
    const platform::StartRequest& start = m_starter->requests[4];
    EXPECT_EQ(start.program, ManagerPath(info));
    ASSERT_TRUE(start.user.has_value());
    EXPECT_EQ(start.user->name, "alice");
    EXPECT_EQ(start.user->uid, uid);
    EXPECT_EQ(start.user->gid, gid);
    EXPECT_EQ(start.user->home, base() + "/alice");
    EXPECT_EQ(start.user->runtimeFolder, runtime);

    // The desktop entry is the invoking user's: they wrote it (only root can
    // take on another user).
    if (::geteuid() == 0) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(m_query->m_desktop + "/" + kApp + ".desktop").constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
}

// Through sudo the desktop is named by the invoking user's own settings:
// the entry there is written by a process that has become that user, so it
// lands only where that user may write, and a folder only root can write
// (the system's autostart folder among them) is skipped with a message.
TEST_F(InstallProductTest, UnderSudoTheDesktopEntryIsWrittenByTheInvokingUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "taking on another user needs root";
    const uid_t scratch = 65534;  // no files of its own anywhere here
    enum Desktop { RootOnly, Users, SystemAutostart };
    const struct {
        const char* name;
        Desktop desktop;
        bool written;
    } cases[] = {
        {"a folder only root can write", RootOnly, false},
        {"a folder the user owns", Users, true},
        {"the system's autostart folder", SystemAutostart, false},
    };
    writePackage(kShortIni);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(base() + "/fake").removeRecursively();
        useFakes();
        m_query->m_scope = platform::InstallScope::System;
        m_query->m_sudoUser = platform::InvokingUser{"scratch", scratch, scratch, base() + "/scratch", base() + "/run"};
        QDir().mkpath(m_query->m_desktop);
        QDir().mkpath(m_query->m_autostart);
        giveTo(m_query->m_desktop, c.desktop == Users ? scratch : 0, c.desktop == Users ? scratch : 0);
        if (c.desktop == SystemAutostart)
            m_query->m_desktop = m_query->m_autostart;
        const SETUP_INFO info = readInfo();
        const QString entry = m_query->m_desktop + "/" + kApp + ".desktop";
        takeLog();

        ASSERT_TRUE(InstallProduct(package(), info)) << "a skipped desktop entry fails nothing";
        const QStringList log = takeLog();
        struct stat st {};
        if (c.written) {
            EXPECT_EQ(log, QStringList());
            ASSERT_EQ(::stat(QFile::encodeName(entry).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, scratch);
            EXPECT_EQ(DesktopEntryInstallation(readFile(entry)), info.installFolder);
            ASSERT_TRUE(UninstallProduct(info));
            EXPECT_FALSE(QFileInfo::exists(entry));
            continue;
        }
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].contains("desktop entry was skipped") && log[0].contains(m_query->m_desktop))
            << log[0].toStdString();
        if (c.desktop == RootOnly) {
            EXPECT_EQ(listTree(m_query->m_desktop), QStringList());
        } else {
            // The system's own entry stays as root wrote it: with "min", root's.
            ASSERT_EQ(::stat(QFile::encodeName(entry).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, 0u);
            EXPECT_TRUE(readFile(entry).contains("KVRaidMgr\" min\n"));
        }
    }
}

}  // namespace
