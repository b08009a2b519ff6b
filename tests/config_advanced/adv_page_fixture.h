#pragma once
// The advanced configuration page over controller records the test writes
// into the API's cache (record builders of the status page's tests), with the
// skin of the build and message boxes answered by the test; and readable
// descriptions of its disk map.

#include <QStringList>

#include "config_advanced/configuration_adv_page.h"
#include "shell/config_page_widgets.h"
#include "tests/status/status_fixture.h"
#include "tests/support/config_page_support.h"

class DiskChart;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableWidget;

// The page's widgets, fields and private steps, as the tests see them.
class ConfigurationAdvPageProbe {
public:
    explicit ConfigurationAdvPageProbe(ConfigurationAdvPage& page) : p(page) {}

    QLabel* title() const { return p.titleLabel; }
    QLabel* controllerLabel() const { return p.controllerLabel; }
    QRadioButton* createRadio() const { return p.createRaidRadio; }
    QRadioButton* deleteRadio() const { return p.deleteRaidRadio; }
    QRadioButton* addSpareRadio() const { return p.addSpareRadio; }
    QRadioButton* deleteSpareRadio() const { return p.deleteSpareRadio; }
    QComboBox* typeCombo() const { return p.raidTypeComboBox; }
    QLabel* typeLabel() const { return p.raidTypeLabel; }
    QLabel* noRaidLabel() const { return p.noRaidLabel; }
    QCheckBox* raidBox(int slot) const { return p.deleteRaidCheckBoxes[slot]; }
    QCheckBox* diskBox(int port) const { return p.diskCheckBoxes[port]; }
    QGroupBox* createGroup() const { return p.createRaidGroupBox; }
    QGroupBox* deleteGroup() const { return p.deleteRaidGroupBox; }
    QTableWidget* table() const { return p.raidTableWidget; }
    DiskChart* chart(int port, int column) const { return p.diskCharts[port][column]; }
    QPushButton* apply() const { return p.applyButton; }
    QPushButton* cancel() const { return p.cancelButton; }
    QSlider* slider() const { return p.capacitySlider; }
    QDoubleSpinBox* spinBox() const { return p.capacitySpinBox; }
    QGroupBox* passwordGroup() const { return p.passwordGroupBox; }
    QLineEdit* password() const { return p.passwordEdit; }
    const RAID_VOLUME& newVolume() const { return p.newVolume; }
    const KVC61X_CONTROLLER_INFO& controllerInfo(int c) const { return p.controllerInfo[c]; }
    int controllerCount() const { return p.nControllerCount; }
    int sliderChart() const { return p.nSliderChartID; }
    int remainder() const { return p.nCapacityRemainder; }
    int deleteCount() const { return p.nDeleteRaidCount; }
    int selectedDiskCount() const { return p.nSelectedDiskCount; }
    int tableWidth() const { return p.nTableWidth; }
    int currentRaidType() const { return p.currentRaidType(); }
    static void spreadColumnWidths(int widths[kRaidListHeaderCount], int target)
    {
        SpreadRaidColumnWidths(widths, target);
    }

private:
    ConfigurationAdvPage& p;
};

class AdvPageTest : public ConfigPageTestOf<ConfigurationAdvPage> {
protected:
    ConfigurationAdvPageProbe probe() { return ConfigurationAdvPageProbe(*page); }
    // Chooses the RAID type of that level in the combo box.
    void chooseLevel(int level);
    // The levels the type combo offers, "0 1 2 5".
    QString offeredLevels();
};

// A controller with the capability bits and free single disks of the
// capacities on ports 0, 1, ...
KVC61X_CONTROLLER_INFO FreeDisks(std::vector<uint32_t> capacities, uint32_t capability = 0x85);
// A present two-member RAID in slot with P number slot + 1: its member areas
// of `size` units on `page` of the two ports (disks of 1000 units), starting
// at `start`; password and reserve flag as given.
void AddPair(KVC61X_CONTROLLER_INFO& c, int slot, int firstPort, int secondPort, uint8_t level, int page = 0,
             uint32_t size = 600, uint32_t start = 0, const char* password = "", uint8_t reserve = 1);

// One line per shown chart of the map, in port and column order:
// "port.column x,y wxh fill 'text'" with the text's line break as "/"; the
// fill is "disk", "raid<n>", "mark<n>" (cross-hatched entry n), "free",
// "new", "sel" (the selected new volume, with its pen width and style) or
// "?". A clickable chart adds "#id". With tips, the tooltip follows after
// " | ".
QStringList DescribeMap(ConfigurationAdvPage& page, bool tips = false);
