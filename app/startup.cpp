#include "app/startup.h"

#include <cstdio>
#include <string>

#include <QApplication>
#include <QLocale>

#include "app/ending_signals.h"
#include "app/main_window.h"
#include "app/translations.h"
#include "app/tray_query.h"
#include "controller/kvraid_api.h"
#include "controller/protocol_constants.h"
#include "controller/system_ops.h"
#include "notification/smtp.h"
#include "platform/user_paths.h"
#include "shell/process_objects.h"

bool StartsHidden(const QStringList& arguments)
{
    return arguments.size() > 1 && arguments.at(1).compare(QLatin1String("min"), Qt::CaseInsensitive) == 0;
}

int RunManager(const QStringList& arguments, const QString& programFolder,
               const std::function<bool()>& installDrives, app::EndingSignals* endings)
{
    g_programDir = programFolder;
    g_imagesDir = programFolder + QStringLiteral("/Images/");
    // An installation this user cannot write still logs its events; a folder
    // others may write is never used, and said so.
    std::string reason;
    const std::string appFolder = platform::ApplicationFolder(programFolder.toStdString(), "KVRaidMgr", &reason);
    if (appFolder.empty())
        std::fprintf(stderr, "KVRaidMgr: %s; events and settings are not written to a file.\n", reason.c_str());
    else if (!reason.empty())
        std::fprintf(stderr, "KVRaidMgr: %s; the event log and settings are kept in %s.\n", reason.c_str(),
                     appFolder.c_str());
    g_api.SetAppFolder(QString::fromStdString(appFolder));

    // One manager per user, whatever the session: a second one would poll
    // the same controllers and write the same files.
    std::string note;
    if (!kvc::CreateSingleInstanceMutex("Talmor_RAID_Manager", {}, &note))
        return 1;
    if (!note.empty())
        std::fprintf(stderr,
                     "KVRaidMgr: %s; a second manager of this user is refused only in this session's runtime "
                     "folder %s.\n",
                     note.c_str(), platform::RuntimeFolder().c_str());
    if (installDrives && !installDrives()) {
        kvc::CloseSingleInstanceMutex();
        return 2;
    }

    g_api.SetCommandSignature(kvc::kCommandSignature);

    // Before the event loop runs, the signals are looked for between drives.
    const auto signalled = [endings] { return endings && endings->take(); };
    const int found = g_api.ScanControllers(signalled);
    if (signalled()) {
        kvc::CloseSingleInstanceMutex();
        return 0;
    }
    g_api.SetHasController(found > 0);

    const ManagerTranslators translators(QLocale::system().name());

    g_api.SetStartVisible(true);
    if (StartsHidden(arguments))
        g_api.SetStartVisible(false);

    const SmtpMailClientInstaller mailClient;
    app::InstallTrayQuery();
    int rc = 0;
    {
        KVRaidMgrDlg window;
        if (endings) {
            // As the tray's Quit. A window that refuses to close holds up
            // quit(), never a signal: the loops end all the same.
            QObject::connect(endings, &app::EndingSignals::endRequested, &window, [] {
                QCoreApplication::quit();
                QCoreApplication::exit(0);
            });
        }
        window.setVisible(g_api.IsStartVisible());
        // exec() would forget a signal taken in a box the window showed as it
        // was made.
        if (!(endings && endings->received()))
            rc = QApplication::exec();
        // The window stops the monitoring thread, waits for a job or a flash
        // under way and gives up the instance lock as it goes.
    }
    app::UninstallTrayQuery();
    return rc;
}
