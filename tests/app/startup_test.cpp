// Start-up and shutdown: the translation key, the start argument, a second
// instance, close requests, quitting while the monitoring thread works, and
// the program without a display.

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/ending_signals.h"
#include "app/startup.h"
#include "app/translations.h"
#include "app/tray_query.h"
#include "controller/kvraid_api.h"
#include "controller/module_state.h"
#include "platform/instance_channel.h"
#include "platform/instance_lock.h"
#include "shell/message_box.h"
#include "shell/process_objects.h"
#include "simulator/scenario.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/displays.h"

namespace {

const QByteArray kOneDisk = R"({"controllers":[{"featureWord":29364337,
    "disks":[{"port":0,"model":"A","serial":"1","capacity":500}]}],"drives":[{"controller":0}]})";

TEST(Startup, TranslationKeyOfTheLocale)
{
    RegisterShellResources();
    const struct {
        const char* locale;
        const char* file;
    } cases[] = {
        {"zh_TW", "zh_TW"}, {"zh_CN", "zh_CN"}, {"zh_HK", "en"}, {"ja_JP", "ja"},
        {"fr_FR", "en"},    {"C", "en"},        {"en_GB", "en"}, {"zh_tw", "en"},
    };
    for (const auto& c : cases) {
        const QString expected = QStringLiteral(":/translations/KVRaidMgr_%1.qm").arg(QLatin1String(c.file));
        EXPECT_EQ(TranslationFileFor(QLatin1String(c.locale)), expected) << c.locale;
        EXPECT_TRUE(QFile::exists(expected)) << c.file;
    }
}

// The standard buttons come from Qt's own translation, loaded beside the
// manager's: a Japanese question is answered in Japanese, through the same
// message box every page shows.
TEST(Startup, AJapaneseYesNoQuestionHasJapaneseButtons)
{
    RegisterShellResources();
    EXPECT_TRUE(QtTranslationFileFor(QStringLiteral("en_US")).isEmpty());
    EXPECT_TRUE(QtTranslationFileFor(QStringLiteral("fr_FR")).isEmpty());
    EXPECT_TRUE(QtTranslationFileFor(QStringLiteral("zh_TW")).endsWith(QStringLiteral("/qtbase_zh_TW.qm")));

    auto askAndRead = [] {
        QStringList captions;
        QTimer::singleShot(0, [&captions] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No})
                captions << box->button(b)->text();
            box->button(QMessageBox::No)->click();
        });
        SetMessageBoxAsker({});
        const QMessageBox::StandardButton answer = ShowMessageBox(
            QMessageBox::Question, nullptr, QStringLiteral("KVRaidMgr"), QStringLiteral("?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        EXPECT_EQ(answer, QMessageBox::No);
        return captions;
    };

    {
        const ManagerTranslators japanese(QStringLiteral("ja_JP"));
        ASSERT_TRUE(japanese.hasQtTranslation()) << QtTranslationFileFor(QStringLiteral("ja_JP")).toStdString();
        EXPECT_EQ(QCoreApplication::translate("CKVRaidAPI", "Controller"), QStringLiteral("コントローラー"));
        const QStringList captions = askAndRead();
        ASSERT_EQ(captions.size(), 2);
        for (const QString& caption : captions) {
            EXPECT_FALSE(caption.contains(QStringLiteral("Yes"), Qt::CaseInsensitive)) << caption.toStdString();
            EXPECT_FALSE(caption.contains(QStringLiteral("No"), Qt::CaseInsensitive)) << caption.toStdString();
            EXPECT_TRUE(std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.unicode() > 0x3000; }))
                << caption.toStdString();
        }
    }
    // Gone with the translators: English again.
    EXPECT_EQ(askAndRead(), QStringList({QStringLiteral("&Yes"), QStringLiteral("&No")}));
}

TEST(Startup, OnlyAFirstArgumentMinStartsHidden)
{
    const struct {
        QStringList args;
        bool hidden;
    } cases[] = {
        {{"KVRaidMgr", "min"}, true},   {{"KVRaidMgr", "MIN"}, true},        {{"KVRaidMgr", "Min"}, true},
        {{"KVRaidMgr", "-min"}, false}, {{"KVRaidMgr", "/min"}, false},      {{"KVRaidMgr", "x", "min"}, false},
        {{"KVRaidMgr"}, false},         {{"KVRaidMgr", "minimal"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartsHidden(c.args), c.hidden) << c.args.join(QLatin1Char(' ')).toStdString();
}

class ManagerRunTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        writeSetupIni("[Startup]\nAppName=Run Test\n");
        QFile::link(QStringLiteral(KV_BUILD_IMAGES_DIR), folder.filePath(QStringLiteral("Images")));
        load(kOneDisk);
    }

    int run(const QStringList& args, std::function<void()> whileRunning)
    {
        QTimer::singleShot(0, whileRunning);
        return RunManager(args, folder.path());
    }

    static KVRaidMgrDlg* runningWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<KVRaidMgrDlg*>(w))
                return d;
        return nullptr;
    }
};

TEST_F(ManagerRunTest, ASecondInstanceEndsAtOnceWithoutOpeningADrive)
{
    platform::InstanceLock first;
    ASSERT_TRUE(first.acquire("Talmor_RAID_Manager"));
    enclosure.resetCounters();
    enclosure.clearCommandLog();
    EXPECT_EQ(RunManager({QStringLiteral("KVRaidMgr")}, folder.path()), 1);
    std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
    for (int d = 0; d < enclosure.driveCount(); ++d)
        EXPECT_EQ(enclosure.drive(d).opens, 0u) << d;
    EXPECT_TRUE(enclosure.commandLog().empty());
}

TEST_F(ManagerRunTest, ACloseRequestQuitsARunningManager)
{
    bool wasVisible = false;
    const int rc = run({QStringLiteral("KVRaidMgr")}, [&] {
        KVRaidMgrDlg* w = runningWindow();
        wasVisible = w && w->isVisible();
        EXPECT_TRUE(platform::SendInstanceMessage("Run Test", "something else"));
        EXPECT_TRUE(platform::SendInstanceMessage("Run Test", "close"));
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(wasVisible);
    EXPECT_EQ(runningWindow(), nullptr);
    EXPECT_FALSE(g_api.IsDeviceBusy());
    // The line is gone with the manager, and so is the instance lock.
    EXPECT_FALSE(platform::SendInstanceMessage("Run Test", "close", 100));
    platform::InstanceLock again;
    EXPECT_TRUE(again.acquire("Talmor_RAID_Manager"));
}

// One manager per user, whatever the session: a start from another runtime
// folder (an ssh or cron session) while the user's manager runs ends at once
// with 1, as a second start in the same session does, touching no drive.
TEST_F(ManagerRunTest, ASecondManagerOfTheUserInAnotherSessionEndsAtOnce)
{
    platform::InstanceLock first;
    ASSERT_TRUE(first.acquire("Talmor_RAID_Manager", platform::LockScope::User));
    QTemporaryDir ssh;
    ASSERT_TRUE(ssh.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(ssh.path()).constData(), 0700), 0);
    const QByteArray desktop = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ssh.path()));
    enclosure.resetCounters();
    // Ends a manager that did start after all.
    QObject untilTheEnd;
    bool ran = false;
    QTimer::singleShot(0, &untilTheEnd, [&] {
        ran = true;
        platform::SendInstanceMessage("Run Test", "close");
    });
    EXPECT_EQ(RunManager({QStringLiteral("KVRaidMgr")}, folder.path()), 1);
    qputenv("XDG_RUNTIME_DIR", desktop);
    EXPECT_FALSE(ran);
    std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
    for (int d = 0; d < enclosure.driveCount(); ++d)
        EXPECT_EQ(enclosure.drive(d).opens, 0u) << d;
}

// A request whose sender gave up on it before the manager read it (sent to a
// stopped manager, read once it was continued) is not acted on; one whose
// sender still waits is, as a plain "close" always is.
TEST_F(ManagerRunTest, AnAwaitedCloseIsActedOnOnlyWhileItsSenderWaits)
{
    struct QuitCounter : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            quits += event->type() == QEvent::Quit;
            return false;
        }
        int quits = 0;
    } counter;
    qApp->installEventFilter(&counter);
    int afterGivenUp = -1;
    bool served = false;
    const int rc = run({QStringLiteral("KVRaidMgr")}, [&] {
        // However the test ends, the manager does.
        struct EndAnyway {
            QuitCounter& counter;
            ~EndAnyway()
            {
                if (counter.quits == 0)
                    platform::SendInstanceMessage("Run Test", "close");
            }
        } endAnyway{counter};
        KVRaidMgrDlg* w = runningWindow();
        auto* server = w ? w->findChild<QLocalServer*>() : nullptr;
        ASSERT_NE(server, nullptr);
        // Once the manager has served the connection (after its own handler),
        // the end of its socket tells it has read all of it.
        QObject::connect(server, &QLocalServer::newConnection, &counter, [&] {
            for (QLocalSocket* socket : server->findChildren<QLocalSocket*>())
                QObject::connect(socket, &QLocalSocket::disconnected, &counter, [&] { served = true; });
        });
        const std::string channel = platform::InstanceChannelName("Run Test");
        {
            platform::AwaitedRequest givenUp;
            ASSERT_EQ(givenUp.offer(channel, "close"), platform::ChannelAnswer::Taken);
        }
        const auto until = [](const std::function<bool()>& done) {
            for (int i = 0; i < 3000 && !done(); ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        };
        until([&] { return served; });
        afterGivenUp = served ? counter.quits : -1;
        platform::AwaitedRequest waiting;
        ASSERT_EQ(waiting.offer(channel, "close"), platform::ChannelAnswer::Taken);
        until([&] { return counter.quits > afterGivenUp; });
    });
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(afterGivenUp, 0) << "the request given up on was acted on (-1: never read)";
    EXPECT_GE(counter.quits, 1);
    EXPECT_EQ(runningWindow(), nullptr);
}

TEST_F(ManagerRunTest, MinStartsHiddenAndAHiddenManagerStillCloses)
{
    bool wasHidden = false;
    const int rc = run({QStringLiteral("KVRaidMgr"), QStringLiteral("MIN")}, [&] {
        KVRaidMgrDlg* w = runningWindow();
        wasHidden = w && !w->isVisible();
        EXPECT_TRUE(platform::SendInstanceMessage("Run Test", "close"));
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(wasHidden);
    EXPECT_FALSE(g_api.IsStartVisible());
}

// The signals that end the manager, caught as main catches them (the first
// EndingSignals does so here), and sent to one thread of the manager alone:
// the thread of EndingSignals, the window's own thread (this one) or the
// monitoring thread. They reach the manager only through EndingSignals,
// never by their default action.
class SignalledManagerTest : public ManagerRunTest {
public:
    enum class To { Receiver, WindowThread, MonitoringThread };

    // To the EndingSignals of the run to come, made here when none is; back
    // once its thread has taken the signal, as a signal that has come.
    void send(int signal, To to = To::Receiver)
    {
        if (!endings)
            endings = std::make_unique<app::EndingSignals>();
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The window starts its monitoring thread, which names itself as it
        // runs.
        while (to == To::MonitoringThread && MonitoringThread() == 0 && std::chrono::steady_clock::now() < bound)
            std::this_thread::yield();
        if (to == To::Receiver)
            pthread_kill(endings->receiver(), signal);
        else if (to == To::WindowThread)
            pthread_kill(m_windowThread, signal);
        else
            ASSERT_EQ(::tgkill(::getpid(), MonitoringThread(), signal), 0);
        while (endings->received() == 0 && std::chrono::steady_clock::now() < bound)
            std::this_thread::yield();
    }
    std::unique_ptr<app::EndingSignals> endings;

protected:
    // The running window's monitoring thread, by the name Qt gives it.
    static pid_t MonitoringThread()
    {
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "StateMonitorThr")
                return static_cast<pid_t>(task.toInt());
        }
        return 0;
    }

    // whileRunning runs once the event loop runs, if it does. The run ends
    // with the signals sent before it or in it.
    int runEnding(const QStringList& args, const std::function<void()>& whileRunning)
    {
        if (!endings)
            endings = std::make_unique<app::EndingSignals>();
        QObject untilTheEnd;
        QTimer::singleShot(0, &untilTheEnd, whileRunning);
        return RunManager(args, folder.path(), {}, endings.get());
    }

    // The manager ended as Quit ends it: the window and its monitoring thread
    // gone, the device free, the close line and the instance lock given up.
    void expectEndedAsQuit(int rc, int signal)
    {
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(endings->received(), signal);
        EXPECT_EQ(runningWindow(), nullptr);
        EXPECT_FALSE(g_api.IsDeviceBusy());
        EXPECT_FALSE(platform::SendInstanceMessage("Run Test", "close", 100));
        platform::InstanceLock again;
        EXPECT_TRUE(again.acquire("Talmor_RAID_Manager"));
    }

private:
    const pthread_t m_windowThread = pthread_self();
};

// A window that refuses to close, as a message box without an escape
// button does: it holds up quit(), which a signal must not wait for.
class StubbornDialog : public QDialog {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

TEST_F(SignalledManagerTest, ASignalEndsTheManagerAsQuitDoesWhateverIsOpen)
{
    struct Case {
        const char* name;
        int signal;
        bool hidden;
        std::function<void(SignalledManagerTest&, bool& held)> whileRunning;
    };
    const Case cases[] = {
        {"the window shown", SIGTERM, false, [](SignalledManagerTest& t, bool&) { t.send(SIGTERM); }},
        {"hidden in the tray", SIGHUP, true, [](SignalledManagerTest& t, bool&) { t.send(SIGHUP); }},
        // Sent to one of the manager's other threads alone.
        {"the window shown, to the window's own thread", SIGTERM, false,
         [](SignalledManagerTest& t, bool&) { t.send(SIGTERM, To::WindowThread); }},
        {"hidden in the tray, to the monitoring thread", SIGHUP, true,
         [](SignalledManagerTest& t, bool&) { t.send(SIGHUP, To::MonitoringThread); }},
        {"a question box open", SIGINT, false,
         [](SignalledManagerTest& t, bool& held) {
             QTimer::singleShot(0, [&t] { t.send(SIGINT); });
             // The box ends without the answer its default would give.
             held = ShowMessageBox(QMessageBox::Question, runningWindow(), QStringLiteral("Run Test"),
                                   QStringLiteral("Apply?"), QMessageBox::Yes | QMessageBox::No,
                                   QMessageBox::Yes)
                    == QMessageBox::Yes;
         }},
        {"a window that refuses to close", SIGTERM, false,
         [](SignalledManagerTest& t, bool& held) {
             StubbornDialog dialog;
             QTimer::singleShot(0, &dialog, [&t] { t.send(SIGTERM); });
             // After the manager's own answer to the signal: a loop that goes
             // on running was held up (and is ended here, so the test ends).
             QObject::connect(t.endings.get(), &app::EndingSignals::endRequested, &dialog, [&dialog, &held] {
                 QTimer::singleShot(0, &dialog, [&dialog, &held] {
                     held = true;
                     dialog.reject();
                     QCoreApplication::exit(0);
                 });
             });
             dialog.exec();
         }},
    };
    SetMessageBoxAsker({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endings.reset();
        bool held = false;
        QStringList args = {QStringLiteral("KVRaidMgr")};
        if (c.hidden)
            args << QStringLiteral("min");
        const int rc = runEnding(args, [this, &c, &held] { c.whileRunning(*this, held); });
        EXPECT_FALSE(held);
        expectEndedAsQuit(rc, c.signal);
    }
}

// Before the window exists the first discovery looks for a signal between
// drives: one that comes while it wakes a disk lets that disk's sector go
// back, touches no further drive, and no window is made.
TEST_F(SignalledManagerTest, ASignalBeforeTheWindowEndsTheStartWithTheDisksAsTheyWere)
{
    // Behind the controller's drive of the fixture, a plain disk and a
    // second controller's drive.
    const QByteArray plainThenController = R"({"controllers":[{"featureWord":29364337,
        "disks":[{"port":0,"model":"B","serial":"2","capacity":500}]}],
        "drives":[{"layout":"mbr","sectors":65536},{"controller":0}]})";
    QString error;
    ASSERT_TRUE(sim::LoadScenarioJson(plainThenController, enclosure, &error)) << error.toStdString();
    ASSERT_EQ(enclosure.driveCount(), 3);
    sim::Sector original{};
    for (int i = 0; i < 512; ++i)
        original[i] = static_cast<uint8_t>(i * 3);
    enclosure.drive(1).sectors[39] = original;

    const struct {
        const char* name;
        bool inTheFirstPause;   // else the signal waits before the start
        To to;
    } cases[] = {{"before the start", false, To::Receiver},
                 {"in the first discovery", true, To::Receiver},
                 {"in the first discovery, to the thread that runs it", true, To::WindowThread}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        endings.reset();
        kvc::ResetDeviceLayer();
        enclosure.resetCounters();
        bool signalled = false;
        if (c.inTheFirstPause) {
            clock.setOnPause([&](int64_t) {
                if (!std::exchange(signalled, true))
                    send(SIGTERM, c.to);
            });
        } else {
            send(SIGTERM);
        }
        bool loopRan = false;
        const int rc = runEnding({QStringLiteral("KVRaidMgr")}, [&loopRan] { loopRan = true; });
        clock.setOnPause({});
        EXPECT_FALSE(loopRan);
        expectEndedAsQuit(rc, SIGTERM);
        EXPECT_EQ(enclosure.drive(1).read(39), original);
        EXPECT_EQ(enclosure.drive(0).opens > 0, c.inTheFirstPause);
        EXPECT_EQ(enclosure.drive(1).writes > 0, c.inTheFirstPause);
        EXPECT_EQ(enclosure.drive(2).opens, 0u);
    }
}

TEST_F(ManagerRunTest, AnInstallationTheUserCannotWriteKeepsItsFilesInTheDataHome)
{
    const QString dataHome = folder.filePath(QStringLiteral("data"));
    const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
    // A folder that is not there stands for one this user cannot write (the
    // tests may run as root, who can write every folder).
    const QString installed = folder.filePath(QStringLiteral("installed"));
    QString appFolder;
    QTimer::singleShot(0, [&] {
        appFolder = g_api.GetAppFolder();
        QCoreApplication::quit();
    });
    EXPECT_EQ(RunManager({QStringLiteral("KVRaidMgr")}, installed), 0);
    if (hadDataHome)
        qputenv("XDG_DATA_HOME", oldDataHome);
    else
        qunsetenv("XDG_DATA_HOME");

    EXPECT_EQ(appFolder, dataHome + QStringLiteral("/KVRaidMgr"));
    // Owner bits and the group and other bits: the folder is the owner's alone.
    EXPECT_EQ(QFileInfo(appFolder).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The skin and "setup.ini" are still looked for beside the program.
    EXPECT_EQ(g_programDir, installed);
    EXPECT_EQ(g_imagesDir, installed + QStringLiteral("/Images/"));
}

TEST_F(MainWindowTest, QuittingInTheMiddleOfAPollingCycleEndsCleanly)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    std::atomic<bool> inExchange{false};
    std::atomic<bool> quitting{false};
    {
        std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
        enclosure.controller(0).faults.failNext = 1;   // the poll's first attempt fails and is retried
    }
    clock.setOnPause([&](int64_t ms) {
        if (ms != 200 || inExchange.exchange(true))
            return;
        while (!quitting.load())
            QThread::yieldCurrentThread();
    });
    w.monitorThread().start();
    while (!inExchange.load())
        QThread::yieldCurrentThread();
    EXPECT_TRUE(g_api.IsDeviceBusy());
    quitting = true;
    close();
    clock.setOnPause({});
    EXPECT_FALSE(g_api.IsDeviceBusy());
}

TEST_F(MainWindowTest, QuittingWhileTheMonitorAsksAboutTheTrayDoesNotHang)
{
    g_api.SetStartVisible(false);
    load(sim::DemoScenarioJson());
    app::InstallTrayQuery();
    KVRaidMgrDlg& w = open();
    std::atomic<bool> paused{false};
    clock.setOnPause([&](int64_t) { paused = true; });
    w.monitorThread().start();
    while (!paused.load())
        QThread::yieldCurrentThread();
    // The monitor goes on to ask the GUI thread, which is busy closing.
    close();
    clock.setOnPause({});
    app::UninstallTrayQuery();
    EXPECT_FALSE(g_api.IsDeviceBusy());
}

struct ProgramEnd {
    int exitCode = -1;   // -1: did not end by itself
    QString errors;      // what it wrote on standard error
};

// Runs the built manager in this environment with the changes given; a null
// value removes a variable; the standard descriptors in closed are closed.
ProgramEnd RunManagerProgram(const std::map<QString, QString>& changes, const std::vector<int>& closed = {})
{
    QProcess program;
    // As a shell's "2>&-" starts it.
    program.setChildProcessModifier([closed] {
        for (int fd : closed)
            ::close(fd);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const auto& [name, value] : changes) {
        if (value.isNull())
            env.remove(name);
        else
            env.insert(name, value);
    }
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KV_MANAGER_BINARY), {});
    ProgramEnd end;
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
    } else {
        end.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
    end.errors = QString::fromUtf8(program.readAllStandardError());
    return end;
}

TEST(ManagerProgram, ASecondStartExitsWithOneAndABadDriveSettingWithTwo)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QFile scenario(data.filePath(QStringLiteral("enclosure.json")));
    ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
    scenario.write(kOneDisk);
    scenario.close();

    auto runProgram = [&](const QString& drives) {
        return RunManagerProgram({{QStringLiteral("XDG_DATA_HOME"), data.path()},
                                  {QStringLiteral("KVRAID_DRIVES"), drives}})
            .exitCode;
    };

    // The test holds the lock the program takes (both share the runtime
    // folder), so the program is the second instance.
    platform::InstanceLock first;
    ASSERT_TRUE(first.acquire("Talmor_RAID_Manager"));
    EXPECT_EQ(runProgram(QStringLiteral("sim:") + scenario.fileName()), 1);
    // A second instance never gets as far as the drives: even a bad setting
    // gives 1.
    EXPECT_EQ(runProgram(QStringLiteral("sim:") + data.filePath(QStringLiteral("missing.json"))), 1);
    first.release();
    EXPECT_EQ(runProgram(QStringLiteral("sim:") + data.filePath(QStringLiteral("missing.json"))), 2);

    // The same from another session of the user, with a runtime folder of
    // its own (ssh, cron), or none.
    QTemporaryDir ssh;
    ASSERT_TRUE(ssh.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(ssh.path()).constData(), 0700), 0);
    ASSERT_TRUE(first.acquire("Talmor_RAID_Manager", platform::LockScope::User));
    for (const QString& runtime : {ssh.path(), QString()}) {
        SCOPED_TRACE(runtime.toStdString());
        EXPECT_EQ(RunManagerProgram({{QStringLiteral("XDG_DATA_HOME"), data.path()},
                                     {QStringLiteral("XDG_RUNTIME_DIR"), runtime},
                                     {QStringLiteral("KVRAID_DRIVES"), "sim:" + scenario.fileName()}})
                      .exitCode,
                  1);
    }
}

// Where the folder every session of the user agrees on is not theirs to use
// (another user made it first), the manager says so and runs on with the
// lock of its session alone.
TEST(ManagerProgram, AFolderOfEverySessionTakenByAnotherIsSaid)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.filePath(QStringLiteral("KVRaidMgr-%1").arg(::getuid()));
    ASSERT_TRUE(QFile::link(tmp.path(), folder));
    const ProgramEnd end = RunManagerProgram({{QStringLiteral("TMPDIR"), tmp.path()},
                                              {QStringLiteral("XDG_DATA_HOME"), tmp.path()},
                                              {QStringLiteral("KVRAID_DRIVES"), "sim:" + tmp.filePath("missing.json")}});
    EXPECT_EQ(end.exitCode, 2) << "it went on to its drives";
    EXPECT_TRUE(end.errors.contains("KVRaidMgr: " + folder
                                      + " is a link; a second manager of this user is refused only in this "
                                        "session's runtime folder "))
        << end.errors.toStdString();
}

// A scenario that is no regular file is never read (a device would fill the
// memory, a FIFO block the start), and one with a field of the wrong type is
// refused by the field's name: each ends the start with 2 and says why.
TEST(ManagerProgram, AScenarioThatIsNoRegularFileOrHasAWrongFieldIsRefused)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const auto file = [&](const char* name, const QByteArray& content) {
        QFile f(data.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    const QString fifo = data.filePath(QStringLiteral("fifo.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = data.filePath(QStringLiteral("link.json"));
    ASSERT_TRUE(QFile::link(file("enclosure.json", kOneDisk), link));
    const QString huge = file("huge.json", "{}");
    ASSERT_TRUE(QFile::resize(huge, 64 * 1024 * 1024));   // sparse: nothing on the disk

    const struct {
        QString scenario;
        const char* said;
    } cases[] = {
        {QStringLiteral("/dev/zero"), "/dev/zero is not a regular file"},
        {fifo, "fifo.json is not a regular file"},
        {data.path(), "is a folder"},
        {link, "link.json is a link"},
        {huge, "huge.json is larger than"},
        {file("number.json", R"({"controllers": 5})"), "\"controllers\" must be a list"},
        {file("layout.json", R"({"drives": [{"layout": 3}]})"), "\"layout\" must be a text"},
        {file("entry.json", R"({"controllers": [{}, "second"]})"), "\"controllers\" must be an object"},
    };
    for (const auto& c : cases) {
        const ProgramEnd end = RunManagerProgram({{QStringLiteral("XDG_DATA_HOME"), data.path()},
                                                  {QStringLiteral("KVRAID_DRIVES"), "sim:" + c.scenario}});
        EXPECT_EQ(end.exitCode, 2) << c.said;
        EXPECT_TRUE(end.errors.contains(QString::fromUtf8(c.said))) << end.errors.toStdString();
    }
}

// Without a display, or with one set that does not open (a stale DISPLAY
// at log-in, a closed remote session), or on a platform that starts without
// a screen (linuxfb without a frame buffer), the toolkit would abort: the
// manager says which and exits with 1. Where the toolkit says why first, the
// manager's line comes last.
TEST(ManagerProgram, WithoutADisplayOrWithOneThatDoesNotOpenItSaysSoAndExitsWithOne)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString noServer = DisplayWithoutServer();
    const QString none;
    const QString noScreen = QStringLiteral("KVRaidMgr cannot start the display platform linuxfb: it has no screen.\n");
    const struct {
        QString display;
        QString wayland;
        QString platform;
        QString said;
        bool toolkitSaysFirst = false;
    } cases[] = {
        {none, none, none, "KVRaidMgr needs a graphical display (DISPLAY or WAYLAND_DISPLAY).\n"},
        {none, none, "wayland-egl", "KVRaidMgr needs a graphical display (DISPLAY or WAYLAND_DISPLAY).\n"},
        {noServer, none, none, "KVRaidMgr cannot open the display " + noServer + "\n"},
        {noServer, none, "xcb", "KVRaidMgr cannot open the display " + noServer + "\n"},
        {none, "wayland-stale", none, "KVRaidMgr cannot open the display wayland-stale\n"},
        {noServer, "wayland-stale", none, "KVRaidMgr cannot open the display wayland-stale\n"},
        {none, none, "linuxfb:fb=/dev/null", noScreen, true},
        {noServer, none, "linuxfb", noScreen, true},   // this machine's own frame buffer, if any, is not used
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform.toStdString());
        if (c.platform == QLatin1String("linuxfb") && QFileInfo::exists(QStringLiteral("/dev/fb0")))
            continue;
        const ProgramEnd end = RunManagerProgram({{QStringLiteral("DISPLAY"), c.display},
                                                  {QStringLiteral("WAYLAND_DISPLAY"), c.wayland},
                                                  {QStringLiteral("QT_QPA_PLATFORM"), c.platform},
                                                  {QStringLiteral("XDG_RUNTIME_DIR"), runtime.path()}});
        EXPECT_EQ(end.exitCode, 1) << c.said.toStdString();
        if (c.toolkitSaysFirst)
            EXPECT_TRUE(end.errors.endsWith(QLatin1Char('\n') + c.said)) << end.errors.toStdString();
        else
            EXPECT_EQ(end.errors.toStdString(), c.said.toStdString());
    }
}

// Started with standard streams closed ("2>&-", "<&- >&- 2>&-"), the
// manager has /dev/null on each, so its messages never land in a file it
// opens later: the lock file of the single instance stays empty, though a
// start that fails after taking the lock says why.
TEST(ManagerProgram, MessagesWithAStandardStreamClosedLandInNoFile)
{
    QTemporaryDir data;
    QTemporaryDir runtime;
    ASSERT_TRUE(data.isValid() && runtime.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    QFile scenario(data.filePath(QStringLiteral("enclosure.json")));
    ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
    scenario.write(kOneDisk);
    scenario.close();
    const QString lock = runtime.filePath(QStringLiteral("Talmor_RAID_Manager.lock"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("KVRAID_DRIVES"), "sim:" + scenario.fileName());

    const std::vector<int> closings[] = {{2}, {1, 2}, {0, 1, 2}};
    for (const std::vector<int>& closed : closings) {
        SCOPED_TRACE(testing::PrintToString(closed) + " closed");
        // Running, until its close socket is there.
        QProcess program;
        program.setProcessEnvironment(env);
        program.setChildProcessModifier([closed] {
            for (int fd : closed)
                ::close(fd);
        });
        program.start(QStringLiteral(KV_MANAGER_BINARY), {});
        ASSERT_TRUE(program.waitForStarted());
        bool listening = false;
        for (int waited = 0; waited < 60000 && !listening && program.state() == QProcess::Running; waited += 10) {
            listening = !QDir(runtime.path()).entryList({QStringLiteral("*.sock")}, QDir::System).isEmpty();
            program.waitForFinished(10);
        }
        ASSERT_TRUE(listening);
        for (int fd : closed) {
            const QString stream = QStringLiteral("/proc/%1/fd/%2").arg(program.processId()).arg(fd);
            EXPECT_EQ(QFile::symLinkTarget(stream).toStdString(), "/dev/null") << "descriptor " << fd;
        }
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(60000));

        QFile::remove(lock);
        const ProgramEnd end = RunManagerProgram(
            {{QStringLiteral("XDG_DATA_HOME"), data.path()},
             {QStringLiteral("XDG_RUNTIME_DIR"), runtime.path()},
             {QStringLiteral("KVRAID_DRIVES"), "sim:" + data.filePath(QStringLiteral("missing.json"))}},
            closed);
        EXPECT_EQ(end.exitCode, 2);
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(), "");
    }
}

}  // namespace
