/*
 * Runs the setup program inside the test process with a lambda in the user's place, and other
 * programs as processes of their own in a prepared environment. In process, SetUp hooks the
 * message boxes, runSetup builds a fresh application object for each run, and the lambda drives
 * the dialog, usually through RunTheWork and then clickAndEnd. Out of process, addScratchUser
 * writes a password file that the namespace helpers mount over the system's, so a user has to be
 * added before the program is started.
 */
#include "setup_app_fixture.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "setup/message_box.h"
#include "setup/setup_message.h"

void SetupAppTest::SetUp()
{
    SetupTest::SetUp();
    // These three outrank LANG when a message language is chosen, so one left in the developer's
    // shell would defeat the LANG set below, or the one a test sets later.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
    SetMessageBoxHook([this](const QString& caption, const QString& text) { m_boxes.emplace_back(caption, text); });
}

void SetupAppTest::TearDown()
{
    // Both can hold lambdas that refer to the fixture or to a test's locals, so they are emptied
    // before those objects are gone.
    SetSetupWork({});
    SetMessageBoxHook({});
    SetupTest::TearDown();
}

int SetupAppTest::runSetup(const QStringList& params, const CSetupApp::DialogRunner& runner,
                           const QString& modulePath, pid_t ownProcess)
{
    // Each run starts with the engine's messages recorded, as a silent run
    // leaves them.
    SetSetupMessageSink([this](const QString& caption, const QString& text) { m_messages.emplace_back(caption, text); });
    CSetupApp app(params, modulePath.isEmpty() ? package() + "setup" : modulePath);
    app.SetDialogRunner(runner);
    if (ownProcess > 0)
        app.SetOwnProcess(ownProcess);
    const int status = app.Run();
    // Overwritten by each run, while m_boxes and m_messages keep growing: a test that counts them
    // over several runs clears them in between.
    m_road = app.Road();
    return status;
}

int SetupAppTest::runRemovalWizard(const QString& modulePath, pid_t ownProcess, QString& message)
{
    return runSetup(
        {"delpkg"},
        [&message](CSetupDlg& dlg) {
            RunTheWork(dlg);
            // Read after the work has ended and before the click closes the dialog. If the run
            // ends before the wizard, message keeps what the caller had in it.
            message = static_cast<CLabelCtrl*>(dlg.GetDlgItem(CSetupDlg::IDC_MESSAGE))->GetCaption();
            return clickAndEnd(dlg, CSetupDlg::IDOK);
        },
        modulePath, ownProcess);
}

QString SetupAppTest::installFolder() const
{
    return home() + "/.local/share/KVC69X";
}

void SetupAppTest::writeLanguage(const QString& abbreviation)
{
    // The text names its id, so a test can tell which one is shown: a label reading "T15" shows
    // text 15.
    QByteArray text;
    for (int id = 1; id <= 20; ++id)
        text += QByteArray::number(id) + "=T" + QByteArray::number(id) + "\n";
    writeFile(package() + "setup" + abbreviation + ".dll", text);
}

bool SetupAppTest::ProcessEventsUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds without
    // handling an event.
    while (!done()) {
        if (timer.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::yieldCurrentThread();
    }
    return true;
}

void SetupAppTest::RunTheWork(CSetupDlg& dlg)
{
    dlg.show();
    static_cast<QAbstractButton*>(dlg.GetDlgItem(CSetupDlg::IDC_START))->click();
    // Success and failure both move the result away from NotRun; the caller has to tell them
    // apart. A timeout is recorded as a test failure, but the lambda goes on.
    EXPECT_TRUE(ProcessEventsUntil([&dlg] { return dlg.Result() != CSetupDlg::WorkResult::NotRun; }));
}

int SetupAppTest::clickAndEnd(CSetupDlg& dlg, int button)
{
    dlg.show();
    static_cast<QAbstractButton*>(dlg.GetDlgItem(button))->click();
    // A click that does not close the dialog, as on a disabled button, shows up here.
    EXPECT_FALSE(dlg.isVisible());
    return dlg.result() == QDialog::Accepted ? CSetupDlg::IDOK : CSetupDlg::IDCANCEL;
}

QProcessEnvironment SetupAppTest::homeEnvironment(const QString& home) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Under sudo or doas the last four name the invoking user, whom the program started here must
    // not see.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_DESKTOP_DIR", "SUDO_USER", "SUDO_UID", "SUDO_GID", "DOAS_USER"})
        env.remove(name);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_CACHE_HOME", base() + "/cache");
    env.insert("KVSETUP_SCOPE", "user");
    return env;
}

int SetupAppTest::RunToEnd(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment, QByteArray* errors)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Also false when the program could not be started, so that gives kHung too. In both cases
    // errors is left as it was.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return kHung;
    }
    if (errors)
        *errors = process.readAllStandardError();
    // Exit codes are never negative on Linux, so kKilled and kHung cannot be mistaken for one.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : kKilled;
}

void SetupAppTest::writeBuiltPackage(const QString& ini, const QString& manager)
{
    const QString built = QStringLiteral(KV_PACKAGE_DIR) + "/";
    writePackage(ini, {"Raidlogo.png", "Info.png"}, manager);
    for (const QString& name : {QString("setup"), QString("setupENU.dll"), QString("setupCHT.dll"),
                                QString("setupCHS.dll"), QString("setupJPN.dll"), QString("setupDEU.dll")}) {
        // QFile::copy does not overwrite, so a file already there has to go first.
        QFile::remove(package() + name);
        ASSERT_TRUE(QFile::copy(built + name, package() + name)) << name.toStdString();
    }
}

QString SetupAppTest::WhyNoScratchUsers()
{
    if (::geteuid() != 0)
        return QStringLiteral("taking on another user needs root");
    // Tried once per test process and remembered; the root check above comes first, so the trial
    // is made as root.
    static const bool namespaces = RunToEnd("/usr/bin/unshare", {"--mount", "--propagation", "private", "/bin/true"},
                                            QProcessEnvironment::systemEnvironment())
                                   == 0;
    return namespaces ? QString() : QStringLiteral("a private mount namespace cannot be made here");
}

SetupAppTest::ScratchUser SetupAppTest::addScratchUser(const QString& home)
{
    const QString passwd = base() + "/passwd";
    // A second call goes on from the file of the first, so earlier scratch users stay in it.
    QByteArray users = QFileInfo::exists(passwd) ? readFile(passwd) : readFile("/etc/passwd");
    ScratchUser user;
    user.home = home;
    // The lookups ask the system's own database, which lacks this run's users; the search for
    // ":61345:" in the text finds those.
    const auto taken = [&users](uid_t id) {
        return ::getpwuid(id) || ::getgrgid(id) || users.contains(":" + QByteArray::number(id) + ":");
    };
    // From a place of this run's own: runs of the tests side by side, each
    // with a password file of its own, would otherwise take the same id, and
    // one would find the other's programs among its user's processes.
    for (user.uid = 61000 + uid_t(::getpid() % 2000); taken(user.uid); ++user.uid) {
    }
    // Process 12345 starts at 61000 + 345, giving kvscratch61345, or kvscratch61346 if that id is
    // taken.
    user.name = QStringLiteral("kvscratch%1").arg(user.uid);
    users += QStringLiteral("%1:x:%2:%2::%3:/bin/sh\n").arg(user.name).arg(user.uid).arg(home).toUtf8();
    writeFile(passwd, users);
    giveTo(home, user.uid, user.uid);
    return user;
}

namespace {

// sh -c: mounts each pair of arguments up to "--" (source over target),
// then becomes the rest.
const char kMountThenRun[] =
    "while [ \"$1\" != -- ]; do mount --bind \"$1\" \"$2\" || exit 125; shift 2; done; shift; exec \"$@\"";

QStringList NamespaceArguments(const QString& passwd, const QList<QPair<QString, QString>>& binds, const QString& program,
                               const QStringList& arguments)
{
    // The last "sh" becomes $0, so the pairs start at $1. A failed mount ends the shell with 125
    // before the program runs.
    QStringList out = {"--mount", "--propagation", "private", "/bin/sh", "-c", kMountThenRun, "sh"};
    if (QFileInfo::exists(passwd))
        out << passwd << "/etc/passwd";
    // Mounted in list order after the password file, so a later bind can cover an earlier one.
    for (const auto& [source, target] : binds)
        out << source << target;
    return out << "--" << program << arguments;
}

}  // namespace

int SetupAppTest::runInNamespace(const Binds& binds, const QString& program, const QStringList& arguments,
                                 const QProcessEnvironment& environment, QByteArray* errors) const
{
    return RunToEnd("/usr/bin/unshare", NamespaceArguments(base() + "/passwd", binds, program, arguments), environment,
                    errors);
}

void SetupAppTest::startInNamespace(QProcess& process, const Binds& binds, const QString& program,
                                    const QStringList& arguments, const QProcessEnvironment& environment) const
{
    process.setProcessEnvironment(environment);
    // Without --fork, unshare becomes the shell and the shell becomes the program, so the process
    // id stays the same and a signal sent through process reaches the program itself.
    process.start("/usr/bin/unshare", NamespaceArguments(base() + "/passwd", binds, program, arguments));
}

QStringList SetupAppTest::AsUser(const ScratchUser& user, const QString& program, const QStringList& arguments)
{
    // The ids are dropped by setpriv after the mounts, which need root. The "--" keeps the
    // program's own options from being read as setpriv's.
    return QStringList{"--reuid", QString::number(user.uid), "--regid", QString::number(user.uid), "--clear-groups",
                       "--", program}
           + arguments;
}
