#pragma once
// The setup program in process, in the private home of the engine's tests:
// its wizard driven by the test, its message boxes answered and recorded.

#include <sys/types.h>

#include <functional>
#include <utility>
#include <vector>

#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "setup/setup_app.h"
#include "setup/setup_dlg.h"
#include "setup_fixture.h"

class SetupAppTest : public SetupTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program with these parameters from modulePath (the package's
    // setup by default); the runner stands in for the wizard's modal run.
    int runSetup(const QStringList& params, const CSetupApp::DialogRunner& runner,
                 const QString& modulePath = QString(), pid_t ownProcess = 0);

    // "setup delpkg" from modulePath, its removal started and finished with
    // Finish; the wizard's last message in message.
    int runRemovalWizard(const QString& modulePath, pid_t ownProcess, QString& message);

    // D of the package's settings in the private home.
    QString installFolder() const;

    // Writes a language file "id=T<id>" for the ids 1 to 20 beside the
    // package's setup.
    void writeLanguage(const QString& abbreviation);

    // Shows the dialog, clicks its start button and lets the worker run
    // until its end message has arrived.
    static void RunTheWork(CSetupDlg& dlg);
    // Clicks the button (IDOK or IDCANCEL) and gives the dialog's end.
    static int clickAndEnd(CSetupDlg& dlg, int button);
    // Lets the GUI thread run until done() holds (at most 30 s).
    static bool ProcessEventsUntil(const std::function<bool()>& done);

    // The environment of a program run in its own process with this home:
    // HOME and the XDG folders below it, the toolkit's cache apart, no
    // display but the offscreen one.
    QProcessEnvironment homeEnvironment(const QString& home) const;
    // Runs a program to its end: its exit status, kKilled when a signal
    // ended it, kHung when it did not end within a minute. What it wrote on
    // standard error goes into errors.
    static constexpr int kKilled = -1;
    static constexpr int kHung = -2;
    static int RunToEnd(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                        QByteArray* errors = nullptr);
    // A package of the built setup, the built language files, setup.ini of
    // the given text and a stand-in manager of the given name.
    void writeBuiltPackage(const QString& ini, const QString& manager = QStringLiteral("KVRaidMgr"));

    // Users of the test's own, and programs run where the system sees them:
    // as root, in a private mount namespace of the program's own. Empty, with
    // the reason, when this test can have them; the test then skips.
    static QString WhyNoScratchUsers();
    struct ScratchUser {
        uid_t uid = 0;  // also the group's id
        QString name;
        QString home;
    };
    // A user with an id the system does not use and this home, given to
    // them; base()/passwd is the system's password file with each such user
    // added.
    ScratchUser addScratchUser(const QString& home);
    // Folders or files mounted over others (source, target) in a namespace.
    using Binds = QList<QPair<QString, QString>>;
    // Runs a program (as RunToEnd) in a private mount namespace in which
    // base()/passwd, when there is one, stands at /etc/passwd and each bind
    // is mounted first.
    int runInNamespace(const Binds& binds, const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment, QByteArray* errors = nullptr) const;
    // The same started, not waited for; the process is the program's.
    void startInNamespace(QProcess& process, const Binds& binds, const QString& program,
                          const QStringList& arguments, const QProcessEnvironment& environment) const;
    // The arguments of /usr/bin/setpriv that run a program as that user:
    // groups cleared, ids set.
    static QStringList AsUser(const ScratchUser& user, const QString& program, const QStringList& arguments);

    SetupRoad m_road = SetupRoad::None;
    std::vector<std::pair<QString, QString>> m_boxes;  // caption, text of each message box
};
