// The two pages that no window of the manager places, each on the page
// background as a window would place it, over the simulated demo enclosure,
// for a look at the real thing on a desktop:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/status/status_pages_demo --quit-after 3000 &
//   import -window root shot.png
//
// Options: --lang KEY (en, ja, zh_CN, zh_TW), --quit-after MS. The advanced
// page shows the SMART table of the first member disk.

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>

#include "controller/kvraid_api.h"
#include "platform/drive_layer.h"
#include "shell/process_objects.h"
#include "simulator/scenario.h"
#include "simulator/sim_enclosure.h"
#include "status/raid_disk_adv_page.h"
#include "status/selection_record.h"
#include "status/sys_info_page.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString lang = QStringLiteral("en");
    int quitAfter = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--lang"))
            lang = args[++i];
        else if (args[i] == QLatin1String("--quit-after"))
            quitAfter = args[++i].toInt();
    }
    g_imagesDir = QStringLiteral(KV_BUILD_IMAGES_DIR "/");
    QTranslator translator;
    if (translator.load(QStringLiteral(":/translations/KVRaidMgr_%1.qm").arg(lang)))
        QCoreApplication::installTranslator(&translator);

    sim::SimEnclosure enclosure;
    QString error;
    if (!sim::LoadScenarioJson(sim::DemoScenarioJson(), enclosure, &error)) {
        qWarning("status_pages_demo: %s", qPrintable(error));
        return 1;
    }
    platform::setDriveLayer(&enclosure);
    g_api.SetHasController(g_api.ScanControllers() > 0);
    g_api.ReadHwMonitor(g_api.ControllerCount());

    const QPixmap background = LoadSkinPixmap("subpage_bg.bmp");
    RaidDiskAdvPage adv(&background, 0, kNone);
    adv.setWindowTitle(QStringLiteral("RaidDiskAdvPage"));
    adv.slotUpdateSelectedInfo(SelectionRecord(ITEM_MEMBER_DISK, 0, 0, 0, 0, 0));
    adv.move(10, 10);
    adv.show();
    SysInfoPage sys(&background, 0);
    sys.setWindowTitle(QStringLiteral("SysInfoPage"));
    sys.move(10, 420);
    sys.show();

    if (quitAfter > 0)
        QTimer::singleShot(quitAfter, &app, &QCoreApplication::quit);
    const int result = app.exec();
    platform::setDriveLayer(nullptr);
    return result;
}
