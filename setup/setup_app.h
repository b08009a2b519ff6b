#pragma once
// The setup program's start-up: one copy at a time, the command line, the
// package's settings, then one of three roads: a silent installation without
// any window, the wizard installing, or the wizard removing. After the
// wizard it starts the manager when the user asked for it, and after a
// removal that ran and succeeded it leaves the removal script to delete the
// folder it ran from. Started as "<D>/Uninstall/setup", a removal removes
// that installation D, in the scope whose store registers it, and only
// then (setup/registered_installation.h).

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/instance_lock.h"
#include "setup/language_file.h"
#include "setup/setup_info.h"

class CSetupDlg;
class QTranslator;

// The command line: each parameter after the program's name, compared
// without regard to case. "delpkg" asks for the removal wizard, "s" for the
// silent installation (unless "delpkg" is given too), "SilentDel" is known
// and does nothing; anything else is passed over.
class CSetupCommandLineInfo {
public:
    // param: the parameter without its one leading '-' or '/'; flag: there
    // was one.
    void ParseParam(const QString& param, bool flag, bool last);

    int m_bRemove = 0;
    int m_bSilentDel = 0;
    int m_bSilent = 0;
    int m_nParams = 0;
};

// Hands each parameter to ParseParam, one leading '-' or '/' removed.
void ParseCommandLine(const QStringList& params, CSetupCommandLineInfo& info);

// Whether the parameters choose the silent installation, which runs without
// a display.
bool IsSilentCommandLine(const QStringList& params);

// The name of the lock that lets one copy run at a time in a session:
// CSetupApp::kMutexName, in this user's runtime folder; through sudo or doas
// "<kMutexName>-<uid of the invoking user>", in root's, so that the
// installers of two users are not one another's second copy.
std::string InstallerLockName();

// The program's exit status.
enum SetupExitStatus : int {
    kSetupDone = 0,
    kSetupFailed = 1,       // the installation or removal failed, is not this user's to make or not of the
                            // registered installation, no language file loads, or no display
    kSetupRefused = 2,      // setup.ini names what cannot be installed
    kSetupAnotherCopy = 3,  // another copy runs; this one did nothing
};

// NotPermitted: a removal this user may not make (the installation is
// another user's or everyone's), refused before the wizard. NotRegistered:
// a removal started from an Uninstall folder whose installation is not the
// one registered (a copy, a renamed one), refused before the wizard.
// UserScopeWork: a copy started by a removal under sudo to work as the user
// whose installation it is (setup/user_scope_work.h).
enum class SetupRoad {
    None,
    SecondCopy,
    Refused,
    NotPermitted,
    NotRegistered,
    Silent,
    NoLanguage,
    InstallWizard,
    RemoveWizard,
    UserScopeWork
};

class CSetupApp {
public:
    // The name of the lock that lets one copy run at a time.
    static constexpr char kMutexName[] = "KVC61X_INSTALL";

    // params: the command line after the program's name; modulePath: the
    // program's own full path, beside which lie setup.ini and the language
    // files.
    CSetupApp(const QStringList& params, const QString& modulePath);
    ~CSetupApp();
    CSetupApp(const CSetupApp&) = delete;
    CSetupApp& operator=(const CSetupApp&) = delete;

    // What keeps the wizard's windows from being shown.
    struct DisplayFailure {
        QByteArray unopened;   // the display set that cannot be opened
        QString screenless;    // the platform that started without a screen
    };
    // Makes the application object once the road is known: with windows
    // for the wizard, without a display for the silent installation. False
    // when windows were asked for and there is no display to show them on
    // (a plain application object is made instead), the display set cannot
    // be opened (likewise), or the platform started without a screen (its
    // application object is kept, and no window is made); failure then says
    // which. Where one exists already (tests), none is needed.
    using ApplicationMaker = std::function<bool(bool withWindows, DisplayFailure& failure)>;
    void SetApplicationMaker(ApplicationMaker maker) { m_makeApplication = std::move(maker); }
    // Runs the wizard and gives its end: IDOK or IDCANCEL. By default it
    // runs modally; tests drive it.
    using DialogRunner = std::function<int(CSetupDlg&)>;
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    // The process the removal script waits for: this one, or a stand-in.
    void SetOwnProcess(pid_t pid) { m_ownPid = pid; }

    // The start-up; always false, as the program has no loop of its own.
    bool InitInstance();
    // The exit step, on every road; gives the exit status.
    int ExitInstance();
    int Run();

    SetupRoad Road() const { return m_road; }
    const SETUP_INFO& Settings() const { return m_info; }

private:
    void UseEngineTranslation(const QString& abbreviation);
    // The engine's translation of the first locale of tries that names one.
    void UseLocaleTranslation(const QStringList& tries);

    QStringList m_params;
    QString m_modulePath;
    platform::InstanceLock m_mutex;
    SETUP_INFO m_info;
    int m_nRemoveMode = 0;

    std::optional<SetupLanguage> m_language;
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<QTranslator> m_qtTranslator;
    ApplicationMaker m_makeApplication;
    DialogRunner m_runDialog;
    pid_t m_ownPid;
    SetupRoad m_road = SetupRoad::None;
    int m_status = kSetupDone;
    bool m_removalDone = false;
    bool m_scopePinned = false;
};

// The setup program's pictures and translations, compiled in.
void InitSetupResources();
