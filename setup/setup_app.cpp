#include "setup/setup_app.h"

#include <unistd.h>

#include <cstdio>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

#include "platform/setup_query.h"
#include "setup/engine_flags.h"
#include "setup/message_box.h"
#include "setup/program_start.h"
#include "setup/registered_installation.h"
#include "setup/removal_script.h"
#include "setup/setup_dlg.h"
#include "setup/setup_engine.h"
#include "setup/setup_message.h"
#include "setup/setup_registry.h"
#include "setup/user_scope.h"
#include "setup/user_scope_work.h"

void InitSetupResources()
{
    Q_INIT_RESOURCE(setup_images);
    Q_INIT_RESOURCE(setup_translations);
}

void CSetupCommandLineInfo::ParseParam(const QString& param, bool /*flag*/, bool /*last*/)
{
    ++m_nParams;
    if (param.compare(QLatin1String("delpkg"), Qt::CaseInsensitive) == 0)
        m_bRemove = 1;
    else if (param.compare(QLatin1String("s"), Qt::CaseInsensitive) == 0)
        m_bSilent = 1;
    else if (param.compare(QLatin1String("SilentDel"), Qt::CaseInsensitive) == 0)
        m_bSilentDel = 1;
}

void ParseCommandLine(const QStringList& params, CSetupCommandLineInfo& info)
{
    for (int i = 0; i < params.size(); ++i) {
        QString param = params.at(i);
        const bool flag = param.startsWith(QLatin1Char('-')) || param.startsWith(QLatin1Char('/'));
        if (flag)
            param.remove(0, 1);
        info.ParseParam(param, flag, i + 1 == params.size());
    }
}

std::string InstallerLockName()
{
    // Root's runtime folder is every invoking user's alike: through sudo or
    // doas the lock is the invoking user's.
    if (const auto user = platform::setupQuery().sudoUser())
        return std::string(CSetupApp::kMutexName) + "-" + std::to_string(user->uid);
    return CSetupApp::kMutexName;
}

bool IsSilentCommandLine(const QStringList& params)
{
    CSetupCommandLineInfo info;
    ParseCommandLine(params, info);
    return info.m_bSilent && !info.m_bRemove;
}

CSetupApp::CSetupApp(const QStringList& params, const QString& modulePath)
    : m_params(params), m_modulePath(modulePath), m_ownPid(::getpid())
{
    InitSetupResources();
}

CSetupApp::~CSetupApp()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator.get());
}

int CSetupApp::Run()
{
    InitInstance();
    return ExitInstance();
}

// The engine's own messages speak the language of the wizard's texts; the
// languages without a translation of them get English. Qt's own texts (the
// message boxes' Yes and No) follow the same language.
void CSetupApp::UseEngineTranslation(const QString& abbreviation)
{
    if (!QCoreApplication::instance())
        return;
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator = std::make_unique<QTranslator>();
    if (m_translator->load(EngineTranslationFile(abbreviation)))
        QCoreApplication::installTranslator(m_translator.get());
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator.get());
    m_qtTranslator = std::make_unique<QTranslator>();
    const QString qtFile = QtTranslationFile(abbreviation);
    if (!qtFile.isEmpty() && m_qtTranslator->load(qtFile))
        QCoreApplication::installTranslator(m_qtTranslator.get());
}

void CSetupApp::UseLocaleTranslation(const QStringList& tries)
{
    for (const QString& locale : tries) {
        const QString abbreviation = LanguageAbbreviation(locale);
        if (!abbreviation.isEmpty()) {
            UseEngineTranslation(abbreviation);
            break;
        }
    }
}

bool CSetupApp::InitInstance()
{
    // Started by a removal under sudo as the user whose installation it is,
    // this copy does that work alone: no lock, no window, no settings of
    // its own (setup/user_scope_work.h).
    if (m_params == QStringList{QLatin1String(kUserScopeParameter)}) {
        DisplayFailure unused;
        if (m_makeApplication && !QCoreApplication::instance())
            m_makeApplication(false, unused);
        UseLocaleTranslation(LanguageTries());
        m_road = SetupRoad::UserScopeWork;
        m_status = ServeUserScopeWork();
        return false;
    }

    // One copy at a time: a second one ends at once, changing nothing. A
    // lock that cannot be made at all does not keep the program from
    // running.
    const std::string lockName = InstallerLockName();
    const bool secondCopy = !m_mutex.acquire(lockName)
                            && QFileInfo::exists(QString::fromStdString(platform::InstanceLock::lockPath(lockName)));

    const QString sourceFolder = GetFolderOfPath(m_modulePath);
    CSetupCommandLineInfo cmdInfo;
    ParseCommandLine(m_params, cmdInfo);
    const bool silent = cmdInfo.m_bSilent && !cmdInfo.m_bRemove;
    bool windows = true;
    DisplayFailure failure;
    if (m_makeApplication && !QCoreApplication::instance())
        windows = m_makeApplication(!silent, failure);

    // Until a language file is chosen, the engine's messages follow the
    // locale.
    const QStringList tries = LanguageTries();
    UseLocaleTranslation(tries);
    if (secondCopy) {
        // Said on standard error, and in a box where the wizard would have
        // shown.
        m_road = SetupRoad::SecondCopy;
        m_status = kSetupAnotherCopy;
        const QString text = SetupEngine::tr(
            "Another copy of the setup program is already running; this one ends without changing anything.");
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::fflush(stderr);
        if (!silent && windows)
            ShowSetupMessageBox(QStringLiteral("Fail"), text);
        return false;
    }

    SetEngineFlags(IsWow64(), IsWindowsNT6());
    if (NT6Flag())
        MarkCompatibilityPersisted(m_modulePath.toLower());
    if (!windows) {
        m_status = kSetupFailed;
        // "s" installs without a display; a removal has no such road.
        QString text;
        if (cmdInfo.m_bRemove && !failure.screenless.isEmpty())
            text = SetupEngine::tr("The removal wizard cannot start the display platform %1: it has no screen.")
                       .arg(failure.screenless);
        else if (cmdInfo.m_bRemove && !failure.unopened.isEmpty())
            text = SetupEngine::tr("The removal wizard cannot open the display %1.")
                       .arg(QString::fromLocal8Bit(failure.unopened));
        else if (cmdInfo.m_bRemove)
            text = SetupEngine::tr("The removal wizard needs a display.");
        else if (!failure.screenless.isEmpty())
            text = SetupEngine::tr("The wizard cannot start the display platform %1: it has no screen; \"%2 s\" "
                                   "installs without one.")
                       .arg(failure.screenless, m_modulePath);
        else if (!failure.unopened.isEmpty())
            text = SetupEngine::tr("The wizard cannot open the display %1; \"%2 s\" installs without one.")
                       .arg(QString::fromLocal8Bit(failure.unopened), m_modulePath);
        else
            text = SetupEngine::tr("The wizard needs a display; \"%1 s\" installs without one.").arg(m_modulePath);
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return false;
    }
    if (!silent)
        InstallMessageBoxSink();

    // Nothing is installed or removed for settings that would reach beyond
    // the installation's own files.
    m_nRemoveMode = cmdInfo.m_bRemove ? 1 : 0;
    ReadSetupIniFor(m_nRemoveMode, sourceFolder, m_info);
    QString refusal;
    if (!ValidateSetupInfo(m_info, &refusal)) {
        ShowFailMessage(refusal);
        m_road = SetupRoad::Refused;
        m_status = kSetupRefused;
        return false;
    }

    // Started from an installation's Uninstall folder, a removal removes that
    // installation only when it is the one registered, in the scope whose
    // store registers it; either way it says at once when it will not.
    if (m_nRemoveMode && InstallationOfUninstallFolder(sourceFolder)) {
        const RemovalFinding finding = FindRegisteredInstallation(m_info);
        m_scopePinned = finding == RemovalFinding::Registered;
        if (finding != RemovalFinding::Registered) {
            m_road = finding == RemovalFinding::NotRegistered ? SetupRoad::NotRegistered : SetupRoad::NotPermitted;
            m_status = kSetupFailed;
            return false;
        }
    } else if (m_nRemoveMode && !MayRemoveInstallation(m_info)) {
        m_road = SetupRoad::NotPermitted;
        m_status = kSetupFailed;
        return false;
    }

    if (silent) {
        m_road = SetupRoad::Silent;
        m_status = SilentInstall(sourceFolder) ? kSetupDone : kSetupFailed;
        return false;
    }

    m_language = LoadLanguageLibrary(m_modulePath, tries);
    if (!m_language) {
        m_road = SetupRoad::NoLanguage;
        m_status = kSetupFailed;
        std::fprintf(stderr, "%s\n",
                     qPrintable(SetupEngine::tr("No language file of the setup program can be read beside %1.")
                                    .arg(m_modulePath)));
        return false;
    }
    UseEngineTranslation(m_language->Abbreviation());

    m_road = m_nRemoveMode ? SetupRoad::RemoveWizard : SetupRoad::InstallWizard;
    int result = CSetupDlg::IDCANCEL;
    int launch = 0;
    {
        CSetupDlg dlg(sourceFolder, m_nRemoveMode, &*m_language);
        dlg.UseSettings(m_info);
        result = m_runDialog ? m_runDialog(dlg) : dlg.DoModal();
        launch = dlg.LaunchFlag();
        if (dlg.Result() == CSetupDlg::WorkResult::Failed)
            m_status = kSetupFailed;
        m_removalDone = m_nRemoveMode && dlg.Result() == CSetupDlg::WorkResult::Succeeded;
    }
    if (result == CSetupDlg::IDOK && launch)
        LaunchManager(sourceFolder, nullptr);
    return false;
}

int CSetupApp::ExitInstance()
{
    m_mutex.release();
    m_language.reset();
    // The removal script deletes the folder this program runs from, once it
    // has ended: only after a removal that ran and succeeded. A removal left
    // with Cancel, or one that failed, leaves the folder to run it again.
    if (m_removalDone && !WriteRemovalBatch(m_info, m_ownPid))
        m_status = kSetupFailed;
    if (m_scopePinned)
        platform::setupQuery().pinScope(std::nullopt);
    SetInstallationOwner(std::nullopt);
    return m_status;
}
