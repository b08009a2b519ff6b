// The real manager, installed from a package and started from the
// installation folder on the demo enclosure (offscreen), is closed by the
// next installation and by the removal.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include "platform/instance_channel.h"
#include "platform/process_start.h"
#include "platform/user_paths.h"
#include "setup/manager_close.h"
#include "setup/package_layout.h"
#include "setup/setup_engine.h"
#include "tests/support/process_guard.h"
#include "texts/setup_ini.h"
#include "setup_fixture.h"

namespace {

// The product's name is the manager's title, from which the close channel's
// name is made; the long one would pass a socket address's limit as it is.
class ManagerTest : public SetupTest, public ::testing::WithParamInterface<QString> {
protected:
    struct RecordingStarter : platform::ProcessStarter {
        pid_t start(const platform::StartRequest& r) override
        {
            const pid_t pid = real.start(r);
            if (pid > 0)
                pids.push_back(pid);
            return pid;
        }
        platform::LinuxProcessStarter real;
        std::vector<pid_t> pids;
    };

    void SetUp() override
    {
        SetupTest::SetUp();
        ::unsetenv("KVRAID_DRIVES");  // the demo enclosure
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        platform::setProcessStarter(&m_started);
        // The engine waits for the manager in steps of 100 ms; each step
        // gives the real process a moment.
        m_clock.setOnPause([](int64_t ms) {
            if (ms == 100)
                QThread::msleep(50);
        });
        writePackage("[Customized_Setting]\nLaunchAPInSilentMode=1\n[Startup]\nAppName=" + GetParam() + "\n", {});
        QFile::remove(package() + "Application/KVRaidMgr");
        ASSERT_TRUE(QFile::copy(KV_MANAGER_BINARY, package() + "Application/KVRaidMgr"));
        QDir().mkpath(package() + "Application/Images");
        for (const char* image : kImageList) {
            const QString built = QStringLiteral(KV_BUILD_IMAGES_DIR "/") + image;
            if (QFileInfo::exists(built)) {
                ASSERT_TRUE(QFile::copy(built, package() + "Application/Images/" + image));
            }
        }
    }

    void TearDown() override
    {
        for (const pid_t pid : m_started.pids) {
            if (!Ended(pid))
                ::kill(pid, SIGKILL);
        }
        SetupTest::TearDown();
    }

    // Until the manager has come up far enough to listen, or has ended.
    bool managerListening(const SETUP_INFO& info, pid_t pid)
    {
        WaitFor([&] { return platform::InstanceChannelOpen(ManagerChannel(info)) || Ended(pid); }, 60000);
        return !Ended(pid) && platform::InstanceChannelOpen(ManagerChannel(info));
    }

    RecordingStarter m_started;
};

TEST_P(ManagerTest, AManagerStartedFromTheInstallationIsClosedByTheNextInstallationAndTheRemoval)
{
    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(SilentInstall(package()));
    ASSERT_EQ(m_started.pids.size(), 1u) << "started after the silent installation";
    const pid_t first = m_started.pids[0];
    ASSERT_TRUE(managerListening(info, first));

    ASSERT_TRUE(SilentInstall(package()));
    EXPECT_TRUE(WaitFor([&] { return Ended(first); }, 10000)) << "closed by the second installation";
    ASSERT_EQ(m_started.pids.size(), 2u);
    const pid_t second = m_started.pids[1];
    ASSERT_TRUE(managerListening(info, second));

    ASSERT_TRUE(UninstallProduct(info));
    EXPECT_TRUE(WaitFor([&] { return Ended(second); }, 10000)) << "closed by the removal";
    EXPECT_FALSE(QFileInfo::exists(ManagerPath(info)));
    EXPECT_TRUE(m_messages.empty());
}

// A stopped manager (SIGSTOP) keeps its channel but takes no connection: it
// is refused with the message within the 10 s of the close, on the clock,
// and no look at its channel waits in real time (each used to block, 63 s
// in all). The stopped manager is killed on every path, before the
// installation is waited for: a close that blocks on it then ends too.
TEST_P(ManagerTest, AStoppedManagerIsRefusedWithinTheBoundOfTheClose)
{
    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(SilentInstall(package()));
    ASSERT_EQ(m_started.pids.size(), 1u);
    const pid_t manager = m_started.pids[0];
    ASSERT_TRUE(managerListening(info, manager));
    std::future<bool> installed;  // goes after the guard: waited for once the manager has gone
    const ProcessGuard stopped(manager);
    ASSERT_EQ(::kill(manager, SIGSTOP), 0);
    m_clock.setOnPause({});
    m_messages.clear();

    const int64_t start = m_clock.steadyMs();
    installed = std::async(std::launch::async, [&] { return InstallProduct(package(), info); });
    // Only a close that blocks ever waits here.
    ASSERT_EQ(installed.wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "the close waited in real time";
    EXPECT_FALSE(installed.get());
    EXPECT_LE(m_clock.steadyMs() - start, 10000);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].second, "The manager " + ManagerPath(info)
                                         + " is still running and could not be closed. Close it, then try again.");
    EXPECT_FALSE(Ended(manager));
}

// A stopped manager of another folder that holds the title's channel (the
// system's manager, while the user installs for themselves) is the one the
// refusal names, not the manager of the installation.
TEST_P(ManagerTest, TheRefusalNamesTheManagerThatRuns)
{
    const SETUP_INFO info = readInfo();
    const QString other = package() + "Application/KVRaidMgr";
    writeFile(package() + "Application/setup.ini", readFile(package() + "setup.ini"));
    platform::StartRequest request;
    request.program = other;
    request.quietStreams = true;
    const pid_t manager = m_started.start(request);
    ASSERT_GT(manager, 0);
    ASSERT_TRUE(managerListening(info, manager));
    ASSERT_EQ(::kill(manager, SIGSTOP), 0);
    m_clock.setOnPause({});

    EXPECT_FALSE(InstallProduct(package(), info));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].second,
              "The manager " + other + " is still running and could not be closed. Close it, then try again.");
    EXPECT_FALSE(QFileInfo::exists(ManagerPath(info)));
}

INSTANTIATE_TEST_SUITE_P(Titles, ManagerTest,
                         ::testing::Values(QStringLiteral("Kavrion HW RAID Manager"),
                                           QStringLiteral("Kavrion HW RAID Manager ").repeated(9)),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return info.param.size() < 100 ? std::string("Short") : std::string("Long");
                         });

// A manager that cannot listen for close requests (a folder stands at its
// socket's name) says so on standard error.
class ManagerChannelTest : public SetupTest {};

TEST_F(ManagerChannelTest, AManagerThatCannotListenSaysSo)
{
    QTemporaryDir dir(QDir::tempPath() + "/kvsetup-runtime-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString runtime = dir.path() + "/run";
    ASSERT_TRUE(QDir().mkpath(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    ProductIdentity identity;
    ReadSetupIni(QFileInfo(KV_MANAGER_BINARY).absolutePath() + "/setup.ini", identity);
    const std::string channel = platform::InstanceChannelNameFor(platform::UserName(), runtime.toStdString(),
                                                                 identity.appName.toStdString());
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(channel)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", dir.path());
    env.insert("XDG_DATA_HOME", dir.path() + "/data");
    env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
    env.remove("KVRAID_DRIVES");
    QProcess manager;
    manager.setProcessEnvironment(env);
    manager.start(KV_MANAGER_BINARY, {"min"});
    ASSERT_TRUE(manager.waitForStarted());
    QByteArray err;
    const bool said = WaitFor(
        [&] {
            manager.waitForReadyRead(100);
            err += manager.readAllStandardError();
            return err.contains("cannot listen for close requests") || manager.state() == QProcess::NotRunning;
        },
        60000);
    manager.kill();
    manager.waitForFinished();
    EXPECT_TRUE(said && err.contains("cannot listen for close requests on " + QByteArray::fromStdString(channel)))
        << err.toStdString();
}

}  // namespace
