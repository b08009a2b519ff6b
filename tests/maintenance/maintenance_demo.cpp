// Shows the maintenance pages for a look on a real desktop: the main window
// on the demo enclosure (or the one KVRAID_DRIVES names) on its firmware or
// RAID settings tab, or the one-button backup page, which no window offers,
// alone over the sub-page background:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/maintenance/maintenance_demo
//       --page firmware --image update.bin --quit-after 8000 &   (one line)
//   import -window root shot.png
//
// Options: --page firmware|settings|backup, --image FILE (starts an update
// from it on the firmware page), --lang KEY (en, ja, zh_CN, zh_TW),
// --quit-after MS. Set XDG_DATA_HOME and XDG_RUNTIME_DIR to private folders:
// the simulated enclosure keeps its state there.

#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include "app/main_window.h"
#include "controller/kvraid_api.h"
#include "maintenance/button_backup_page.h"
#include "maintenance/firmware_page.h"
#include "shell/process_objects.h"
#include "shell/skin_button.h"
#include "tests/support/demo_manager.h"

int main(int argc, char** argv)
{
    RegisterShellResources();
    QApplication app(argc, argv);
    QString page = QStringLiteral("firmware");
    QString image;
    QString lang = QStringLiteral("en");
    int quitAfter = 0;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--page"))
            page = args[i + 1];
        else if (args[i] == QLatin1String("--image"))
            image = args[i + 1];
        else if (args[i] == QLatin1String("--lang"))
            lang = args[i + 1];
        else if (args[i] == QLatin1String("--quit-after"))
            quitAfter = args[i + 1].toInt();
    }

    DemoManager manager("maintenance_demo", lang, quitAfter);
    if (!manager.ok())
        return 2;

    int rc = 0;
    if (page == QLatin1String("backup")) {
        const QPixmap background(SkinImagePath(QStringLiteral("subpage_bg.bmp")));
        ButtonBackupPage backup(&background, 0);
        backup.setWindowTitle(QStringLiteral("ButtonBackupPage"));
        backup.move(40, 40);
        backup.show();
        rc = QApplication::exec();
    } else {
        KVRaidMgrDlg window;
        window.move(20, 20);
        window.show();
        window.advancedModeButton()->click();
        const bool settings = page == QLatin1String("settings");
        window.tabButton(settings ? KVRaidMgrDlg::ID_RAID_MISC_TAB : KVRaidMgrDlg::ID_FIRMWARE_TAB)->click();
        if (!settings && !image.isEmpty()) {
            window.firmwarePage()->firmwareFileEdit()->setText(image);
            QTimer::singleShot(500, window.firmwarePage()->updateButton(), &QPushButton::click);
        }
        rc = QApplication::exec();
    }
    return rc;
}
