// Shows the advanced configuration page in the main window for a look on a
// real desktop, on the demo enclosure or the one KVRAID_DRIVES names:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/config_advanced/adv_page_demo
//       --delete 0 --quit-after 8000 &   (one line)
//   import -window root shot.png
//
// Options: --delete SLOT (ticks that RAID for deletion), --level L (chooses
// the RAID type), --disks 0,1,2 (ticks those disks), --press ID (presses the
// disk-map segment of that chart id), --gb N (moves the slider there and
// releases it), --lang KEY (en, ja, zh_CN, zh_TW), --quit-after MS. Set
// XDG_DATA_HOME and XDG_RUNTIME_DIR to private folders: the simulated
// enclosure keeps its state there.

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include "app/main_window.h"
#include "config_advanced/configuration_adv_page.h"
#include "controller/kvraid_api.h"
#include "shell/process_objects.h"
#include "shell/skin_button.h"
#include "tests/support/demo_manager.h"

// The page's widgets this program works.
class ConfigurationAdvPageProbe {
public:
    explicit ConfigurationAdvPageProbe(ConfigurationAdvPage& page) : p(page) {}
    void tickRaid(int slot) const
    {
        p.deleteRaidRadio->click();
        if (slot >= 0 && slot < kRaidSlotCount)
            p.deleteRaidCheckBoxes[slot]->click();
    }
    void chooseLevel(int level) const
    {
        const int index = p.raidTypeComboBox->findData(level);
        if (index >= 0)
            p.raidTypeComboBox->setCurrentIndex(index);
    }
    void tickDisk(int port) const
    {
        if (port >= 0 && port < kPortCount)
            p.diskCheckBoxes[port]->click();
    }
    void press(int id) const { p.slotShowSlider(id); }
    void slide(int gb) const
    {
        p.capacitySlider->setSliderDown(true);
        p.capacitySlider->setSliderPosition(gb);
        p.capacitySlider->setSliderDown(false);
    }

private:
    ConfigurationAdvPage& p;
};

int main(int argc, char** argv)
{
    RegisterShellResources();
    QApplication app(argc, argv);
    int deleteSlot = -1;
    int level = -1;
    QString disks;
    int press = -1;
    int gb = 0;
    QString lang = QStringLiteral("en");
    int quitAfter = 0;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--delete"))
            deleteSlot = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--level"))
            level = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--disks"))
            disks = args[i + 1];
        else if (args[i] == QLatin1String("--press"))
            press = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--gb"))
            gb = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--lang"))
            lang = args[i + 1];
        else if (args[i] == QLatin1String("--quit-after"))
            quitAfter = args[i + 1].toInt();
    }

    DemoManager manager("adv_page_demo", lang, quitAfter);
    if (!manager.ok())
        return 2;

    int rc = 0;
    {
        KVRaidMgrDlg window;
        window.move(20, 20);
        window.show();
        window.advancedModeButton()->click();
        window.tabButton(KVRaidMgrDlg::ID_CONFIG_RAID_ADV_TAB)->click();
        ConfigurationAdvPageProbe probe(*window.configurationAdvPage());
        if (deleteSlot >= 0)
            probe.tickRaid(deleteSlot);
        if (level >= 0) {
            probe.chooseLevel(level);
            for (const QString& port : disks.split(QLatin1Char(','), Qt::SkipEmptyParts))
                probe.tickDisk(port.toInt());
            if (press >= 0)
                probe.press(press);
            if (gb > 0)
                probe.slide(gb);
        }
        rc = QApplication::exec();
    }
    return rc;
}
