// The installer in the sessions users really have: run through Debian's sudo
// as it comes (env_reset: no XDG_RUNTIME_DIR, HOME root's) while the user's
// manager runs in their login session, and two installers of one user at once
// from two sessions (a desktop terminal and ssh or cron, each with a runtime
// folder of its own). The scratch user, the system's folders and the login's
// runtime folders live below the test's folder, mounted in private mount
// namespaces.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "platform/instance_channel.h"
#include "platform/program_processes.h"
#include "platform/registry_store.h"
#include "setup_app_fixture.h"
#include "tests/support/process_guard.h"

namespace {

const QString kPackage = QStringLiteral(KV_PACKAGE_DIR);

class SessionTest : public SetupAppTest {
protected:
    void TearDown() override
    {
        for (const auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                ::kill(pid_t(process->processId()), SIGKILL);
                process->waitForFinished();
            }
        }
        SetupAppTest::TearDown();
    }

    // A process the test starts; one still running at the end is killed.
    QProcess& newProcess()
    {
        m_processes.push_back(std::make_unique<QProcess>());
        return *m_processes.back();
    }

    // The built package, the real manager among it, in folder, with this
    // setup.ini.
    static void CopyBuiltPackage(const QString& folder, const QByteArray& ini)
    {
        QDir().mkpath(folder + "/Application/Images");
        for (const QString& file : QDir(kPackage).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(kPackage + "/" + file, folder + "/" + file)) << file.toStdString();
        ASSERT_TRUE(QFile::copy(kPackage + "/Application/KVRaidMgr", folder + "/Application/KVRaidMgr"));
        for (const QString& image : QDir(kPackage + "/Application/Images").entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(kPackage + "/Application/Images/" + image, folder + "/Application/Images/" + image));
        QFile::remove(folder + "/setup.ini");
        writeFile(folder + "/setup.ini", ini);
    }

    // The sanitizers' settings of the test run, which sudo would not pass.
    static void KeepSanitizerOptions(QProcessEnvironment& env)
    {
        const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (system.contains(name))
                env.insert(name, system.value(name));
    }

    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// "sudo ./setup s" from the user's terminal: the environment Debian 12's
// sudo leaves (env_reset, its secure_path, HOME and the rest root's, the
// SUDO_ variables), installing for all users while the manager the user's
// login started (from the system's autostart entry) runs in their session
// with its runtime folder /run/user/<uid>. The installer closes it, as that
// user, through that folder, replaces it and ends with 0, saying nothing:
// no word of the toolkit's about a missing XDG_RUNTIME_DIR either.
class SudoSessionTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (const QString why = WhyNoScratchUsers(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        m_user = addScratchUser(base() + "/user");
        giveTo(m_user.home + "/Desktop", m_user.uid, m_user.uid);
        // The system's folders the installation writes, and the login's
        // runtime folders, kept below the test's folder.
        for (const char* target : {"/run/user", "/opt", "/var/lib", "/usr/local/share", "/etc/xdg", "/root"}) {
            const QString source = base() + "/system" + QLatin1String(target);
            QDir().mkpath(source);
            m_binds.append({source, QLatin1String(target)});
        }
        m_loginRuntime = base() + "/system/run/user/" + QString::number(m_user.uid);
        giveTo(m_loginRuntime, m_user.uid, m_user.uid);
        ::chmod(QFile::encodeName(m_loginRuntime).constData(), 0700);
        QDir().mkpath(base() + "/tmp");
        ::chmod(QFile::encodeName(base() + "/tmp").constData(), 01777);
    }

    // What Debian's sudo passes to the program. TMPDIR only keeps the
    // toolkit's fallback folders, should anything look there, in the
    // test's folder.
    QProcessEnvironment sudoEnvironment(const QString& command) const
    {
        QProcessEnvironment env;
        env.insert("TERM", "dumb");
        env.insert("PATH", "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin");
        env.insert("HOME", "/root");
        env.insert("LOGNAME", "root");
        env.insert("USER", "root");
        env.insert("MAIL", "/var/mail/root");
        env.insert("SHELL", "/bin/bash");
        env.insert("LANG", "C.UTF-8");
        env.insert("SUDO_COMMAND", command);
        env.insert("SUDO_USER", m_user.name);
        env.insert("SUDO_UID", QString::number(m_user.uid));
        env.insert("SUDO_GID", QString::number(m_user.uid));
        env.insert("TMPDIR", base() + "/tmp");
        KeepSanitizerOptions(env);
        return env;
    }

    // The environment of the user's login session.
    QProcessEnvironment sessionEnvironment() const
    {
        QProcessEnvironment env;
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("HOME", m_user.home);
        env.insert("USER", m_user.name);
        env.insert("LOGNAME", m_user.name);
        env.insert("LANG", "C.UTF-8");
        env.insert("XDG_RUNTIME_DIR", "/run/user/" + QString::number(m_user.uid));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", base() + "/tmp");
        KeepSanitizerOptions(env);
        return env;
    }

    // What doas passes to the program: no sudo variables, DOAS_USER.
    QProcessEnvironment doasEnvironment(const ScratchUser& user, const QString& command) const
    {
        QProcessEnvironment env = sudoEnvironment(command);
        for (const char* name : {"SUDO_COMMAND", "SUDO_USER", "SUDO_UID", "SUDO_GID"})
            env.remove(name);
        env.insert("DOAS_USER", user.name);
        return env;
    }

    // A root shell that kept the user's session ("su" without "-"): HOME
    // and SHELL root's, the rest, XDG_RUNTIME_DIR among it, the user's.
    QProcessEnvironment rootShellEnvironment() const
    {
        QProcessEnvironment env = sessionEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.insert("HOME", "/root");
        env.insert("SHELL", "/bin/bash");
        return env;
    }

    // The built package installed for all users through sudo, as the
    // user's reinstalls find it.
    void installThroughSudo()
    {
        CopyBuiltPackage(package(), kIni.toUtf8());
        const QString setup = package() + "setup";
        QByteArray errors;
        ASSERT_EQ(runInNamespace(m_binds, setup, {"s"}, sudoEnvironment(setup + " s"), &errors), kSetupDone)
            << errors.toStdString();
    }

    // The user's manager, started as their login session starts it, once it
    // listens in their runtime folder (a socket left by one killed before
    // takes no connection).
    QProcess& startUsersManager()
    {
        QProcess& manager = newProcess();
        startInNamespace(manager, m_binds, "/usr/bin/setpriv", AsUser(m_user, "/opt/KVC69X/KVRaidMgr", {"min"}),
                         sessionEnvironment());
        EXPECT_TRUE(manager.waitForStarted());
        // Named as the user's session names it, found where the test keeps
        // the login's runtime folders.
        const QString login = "/run/user/" + QString::number(m_user.uid);
        const QString socket = m_loginRuntime
                               + QFile::decodeName(QByteArray::fromStdString(platform::InstanceChannelNameFor(
                                                       m_user.name.toStdString(), login.toStdString(),
                                                       kApp.toStdString())))
                                     .mid(login.size());
        EXPECT_TRUE(WaitFor(
            [&] {
                return platform::ListenerOf(QFile::encodeName(socket).toStdString()) == pid_t(manager.processId())
                       || manager.state() == QProcess::NotRunning;
            },
            60000));
        EXPECT_EQ(manager.state(), QProcess::Running) << manager.readAllStandardError().toStdString();
        return manager;
    }

    ScratchUser m_user;
    Binds m_binds;
    QString m_loginRuntime;
};

// A reinstall as root while the user's manager runs: through sudo, through
// doas (DOAS_USER alone), or from a root shell that kept the user's session
// ("su" without "-", the user's XDG_RUNTIME_DIR still set). The user's
// manager is found by its process, whoever runs it, and closed through the
// socket it listens on, by a process that has become the user: the
// reinstall ends 0, saying nothing, only once the old program has gone.
TEST_F(SudoSessionTest, AReinstallAsRootClosesTheUsersRunningManager)
{
    const QString setup = package() + "setup";
    ASSERT_NO_FATAL_FAILURE(installThroughSudo());
    QByteArray errors;
    const QString installed = base() + "/system/opt/KVC69X/KVRaidMgr";
    ASSERT_TRUE(QFileInfo::exists(installed));
    const struct {
        const char* name;
        QProcessEnvironment environment;
    } cases[] = {
        {"sudo", sudoEnvironment(setup + " s")},
        {"doas", doasEnvironment(m_user, setup + " s")},
        {"a root shell that kept the user's session", rootShellEnvironment()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(installed).constData(), &before), 0);
        QProcess& manager = startUsersManager();
        ASSERT_EQ(manager.state(), QProcess::Running);

        EXPECT_EQ(runInNamespace(m_binds, setup, {"s"}, c.environment, &errors), kSetupDone) << errors.toStdString();
        EXPECT_EQ(errors, QByteArray());
        EXPECT_TRUE(manager.waitForFinished(10000)) << "the installer waited until the manager had gone";
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(installed).constData(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino) << "the manager was replaced";
    }
}

// Two users' installers through sudo are two sessions: one user's open
// wizard keeps the other's "sudo ./setup s" back no more than their own
// installers would (the store's lock orders their changes); a second copy of
// the same user's is refused, and says why.
TEST_F(SudoSessionTest, TwoUsersSudoInstallersAreNotOneAnothersSecondCopy)
{
    CopyBuiltPackage(package(), kIni.toUtf8());
    const QString setup = package() + "setup";
    const ScratchUser other = addScratchUser(base() + "/other");
    QProcessEnvironment otherWizard = sudoEnvironment(setup);
    otherWizard.insert("SUDO_USER", other.name);
    otherWizard.insert("SUDO_UID", QString::number(other.uid));
    otherWizard.insert("SUDO_GID", QString::number(other.uid));
    otherWizard.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess& wizard = newProcess();
    startInNamespace(wizard, m_binds, setup, {}, otherWizard);
    ASSERT_TRUE(wizard.waitForStarted());
    // Until the wizard holds its lock in root's runtime folder.
    const QString runtime = base() + "/tmp/runtime-root";
    const auto locked = [&] {
        for (const QString& name : QDir(runtime).entryList({"KVC61X_INSTALL*.lock"}, QDir::Files)) {
            const int fd = ::open(QFile::encodeName(runtime + "/" + name).constData(), O_RDONLY | O_CLOEXEC);
            const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            if (fd >= 0)
                ::close(fd);
            if (held)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(WaitFor([&] { return locked() || wizard.state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(wizard.state(), QProcess::Running) << wizard.readAllStandardError().toStdString();

    QByteArray errors;
    EXPECT_EQ(runInNamespace(m_binds, setup, {"s"}, sudoEnvironment(setup + " s"), &errors), kSetupDone)
        << errors.toStdString();
    QProcessEnvironment otherSilent = otherWizard;
    otherSilent.remove("QT_QPA_PLATFORM");
    EXPECT_EQ(runInNamespace(m_binds, setup, {"s"}, otherSilent, &errors), kSetupAnotherCopy);
    EXPECT_EQ(errors, "Another copy of the setup program is already running; this one ends without changing anything.\n");
}

// A link at /run/user/<uid>, even to a folder of the user's, is no runtime
// folder of theirs: the manager the installer starts as the user afterwards
// is given none through it, and finds its own. The manager that ran behind
// the link is still found by its process and closed.
TEST_F(SudoSessionTest, ALinkAtTheLoginRuntimeFolderIsGivenToNoChildOfTheInstaller)
{
    const QString setup = package() + "setup";
    ASSERT_NO_FATAL_FAILURE(installThroughSudo());
    QByteArray errors;
    const QString installed = base() + "/system/opt/KVC69X/KVRaidMgr";
    const QString linked = base() + "/linked-runtime";
    ASSERT_TRUE(QDir().rename(m_loginRuntime, linked));
    ASSERT_TRUE(QFile::link(linked, m_loginRuntime));

    QProcess& manager = startUsersManager();
    ASSERT_EQ(manager.state(), QProcess::Running);

    // This time the installer starts the new manager as the user.
    QFile::remove(package() + "setup.ini");
    writeFile(package() + "setup.ini",
              kIni.toUtf8().replace("APPFileName=KVRaidMgr\n", "APPFileName=KVRaidMgr\nLaunchAPInSilentMode=1\n"));
    QProcessEnvironment launching = sudoEnvironment(setup + " s");
    launching.insert("QT_QPA_PLATFORM", "offscreen");
    EXPECT_EQ(runInNamespace(m_binds, setup, {"s"}, launching, &errors), kSetupDone) << errors.toStdString();
    EXPECT_TRUE(manager.waitForFinished(10000)) << "the manager behind the link was closed";
    std::vector<platform::ProgramProcess> running;
    WaitFor([&] { return !(running = platform::ProgramProcesses(installed)).empty(); }, 10000);
    std::vector<std::unique_ptr<ProcessGuard>> launched;
    for (const platform::ProgramProcess& p : running)
        launched.push_back(std::make_unique<ProcessGuard>(p.pid));
    ASSERT_EQ(running.size(), 1u) << "the installer started the new manager";
    EXPECT_EQ(running.front().uid, m_user.uid);
    QFile environ(QStringLiteral("/proc/%1/environ").arg(running.front().pid));
    ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
    for (const QByteArray& entry : environ.readAll().split('\0'))
        EXPECT_FALSE(entry.startsWith("XDG_RUNTIME_DIR=/run/user/")) << entry.toStdString();
}

// The wizard through sudo, which keeps no XDG_RUNTIME_DIR, or sudo -E, which
// keeps the user's, gives the toolkit root's own runtime folder: nothing is
// said of one. Without a language file beside it, the wizard ends at once,
// its toolkit started, saying only that.
TEST_F(SudoSessionTest, TheWizardThroughSudoSaysNothingOfARuntimeFolder)
{
    CopyBuiltPackage(package(), kIni.toUtf8());
    for (const char* language : {"ENU", "CHT", "CHS", "JPN", "DEU"})
        ASSERT_TRUE(QFile::remove(package() + "setup" + language + ".dll"));
    const QString setup = package() + "setup";
    for (const bool keepsUsers : {false, true}) {
        SCOPED_TRACE(keepsUsers ? "sudo -E" : "sudo");
        QProcessEnvironment env = sudoEnvironment(setup);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (keepsUsers)
            env.insert("XDG_RUNTIME_DIR", "/run/user/" + QString::number(m_user.uid));
        QByteArray errors;
        EXPECT_EQ(runInNamespace(m_binds, setup, {}, env, &errors), kSetupFailed);
        EXPECT_EQ(errors, "No language file of the setup program can be read beside " + setup.toUtf8() + ".\n");
    }
}

// Two products installed by one user at the same moment from two sessions,
// each with a runtime folder of its own (so the single-copy lock keeps
// neither back), then removed at the same moment, round after round: every
// run ends 0 and no registration is lost, as each change to the store waits
// for the other's to end.
TEST_F(SessionTest, TwoInstallersOfOneUserAtOnceKeepBothRegistrations)
{
    const struct {
        QString folder;
        QString app;
    } products[] = {{"KVC69X", kApp}, {"KVC70X", "Other RAID Manager"}};
    for (const auto& p : products)
        CopyBuiltPackage(base() + "/pkg-" + p.folder,
                         "[Customized_Setting]\nAPPFolderName=" + p.folder.toUtf8() + "\n[Startup]\nAppName=" + p.app.toUtf8()
                             + "\n");
    // Both at once, each in a session of its own: their exit statuses, each
    // with what it told the user (the wizard's end, message boxes, the
    // silent installation's messages), not what the toolkit says.
    const auto together = [&](const QString& home, const std::function<QStringList(const QString& folder)>& command) {
        std::vector<QProcess*> runs;
        for (const auto& p : products) {
            QProcessEnvironment env = homeEnvironment(home);
            const QString runtime = base() + "/run-" + p.folder;
            QDir().mkpath(runtime);
            ::chmod(QFile::encodeName(runtime).constData(), 0700);
            env.insert("XDG_RUNTIME_DIR", runtime);
            QProcess& run = newProcess();
            run.setProcessEnvironment(env);
            const QStringList line = command(p.folder);
            run.start(line.first(), line.mid(1));
            runs.push_back(&run);
        }
        QStringList statuses;
        for (QProcess* run : runs) {
            EXPECT_TRUE(run->waitForFinished(60000));
            QStringList said = QString::fromUtf8(run->readAllStandardError()).split('\n', Qt::SkipEmptyParts);
            said = said.filter(QRegularExpression("^(wizard|box|Fail): "));
            statuses << QString::number(run->exitCode()) + " " + said.join(" | ");
        }
        return statuses;
    };
    const auto registered = [&](const QString& home) {
        platform::FileRegistryStore store(home + "/.config/KVSetup/registry.json");
        QStringList out;
        for (const auto& p : products) {
            if (store.value(kBase + "Uninstall\\" + p.folder, "UninstallString"))
                out << p.folder;
            if (store.value(kBase + "Run", p.app))
                out << p.app;
        }
        return out;
    };

    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const QString home = base() + QStringLiteral("/round-%1").arg(round);
        QDir().mkpath(home + "/Desktop");
        EXPECT_EQ(together(home, [&](const QString& folder) { return QStringList{base() + "/pkg-" + folder + "/setup", "s"}; }),
                  QStringList({"0 ", "0 "}));
        EXPECT_EQ(registered(home), QStringList({"KVC69X", kApp, "KVC70X", "Other RAID Manager"}));

        const QString wizard = "wizard: The wizard has completed the removal successfully.";
        EXPECT_EQ(together(home,
                           [&](const QString& folder) {
                               return QStringList{QStringLiteral(KV_WIZARD_RUNNER),
                                                  home + "/.local/share/" + folder + "/Uninstall/setup", "delpkg"};
                           }),
                  QStringList({"0 " + wizard, "0 " + wizard}));
        EXPECT_EQ(registered(home), QStringList());
        EXPECT_EQ(listTree(home + "/Desktop") + listTree(home + "/.local/share/applications")
                      + listTree(home + "/.config/autostart"),
                  QStringList());
    }
}

}  // namespace
