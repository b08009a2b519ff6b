// The installer in the sessions users really have: run through Debian's sudo
// as it comes (env_reset: no XDG_RUNTIME_DIR, HOME root's) while the user's
// manager runs in their login session, and two installers of one user at once
// from two sessions (a desktop terminal and ssh or cron, each with a runtime
// folder of its own). The scratch user, the system's folders and the login's
// runtime folders live below the test's folder, mounted in private mount
// namespaces.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "platform/instance_channel.h"
#include "platform/registry_store.h"
#include "setup_app_fixture.h"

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
        KeepSanitizerOptions(env);
        return env;
    }

    ScratchUser m_user;
    Binds m_binds;
    QString m_loginRuntime;
};

TEST_F(SudoSessionTest, ASudoReinstallClosesTheUsersRunningManager)
{
    CopyBuiltPackage(package(), kIni.toUtf8());
    const QString setup = package() + "setup";
    QByteArray errors;
    ASSERT_EQ(runInNamespace(m_binds, setup, {"s"}, sudoEnvironment(setup + " s"), &errors), kSetupDone)
        << errors.toStdString();
    const QString installed = base() + "/system/opt/KVC69X/KVRaidMgr";
    ASSERT_TRUE(QFileInfo::exists(installed));
    struct stat first {};
    ASSERT_EQ(::stat(QFile::encodeName(installed).constData(), &first), 0);

    QProcess& manager = newProcess();
    startInNamespace(manager, m_binds, "/usr/bin/setpriv", AsUser(m_user, "/opt/KVC69X/KVRaidMgr", {"min"}),
                     sessionEnvironment());
    ASSERT_TRUE(manager.waitForStarted());
    const QString socket = QFile::decodeName(QByteArray::fromStdString(platform::InstanceChannelNameFor(
        m_user.name.toStdString(), m_loginRuntime.toStdString(), kApp.toStdString())));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(socket) || manager.state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(manager.state(), QProcess::Running) << manager.readAllStandardError().toStdString();

    EXPECT_EQ(runInNamespace(m_binds, setup, {"s"}, sudoEnvironment(setup + " s"), &errors), kSetupDone);
    EXPECT_EQ(errors, QByteArray());
    EXPECT_TRUE(manager.waitForFinished(10000)) << "the installer waited until the manager had gone";
    struct stat second {};
    ASSERT_EQ(::stat(QFile::encodeName(installed).constData(), &second), 0);
    EXPECT_NE(second.st_ino, first.st_ino) << "the manager was replaced";
}

}  // namespace
