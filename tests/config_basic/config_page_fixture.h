#pragma once
// The basic configuration page over controller records the test writes into
// the API's cache (record builders of the status page's tests), with the
// skin of the build and message boxes answered by the test; and readable
// descriptions of its disk map.

#include <QStringList>

#include "config_basic/configuration_page.h"
#include "tests/status/status_fixture.h"
#include "tests/support/config_page_support.h"

class DiskChart;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The page's widgets and private steps, as the tests see them.
class ConfigurationPageProbe {
public:
    explicit ConfigurationPageProbe(ConfigurationPage& page) : p(page) {}

    QRadioButton* radio(int code) const { return p.raidTypeRadios[code]; }
    QTableWidget* table() const { return p.raidTable; }
    QPushButton* apply() const { return p.applyButton; }
    QPushButton* cancel() const { return p.cancelButton; }
    QLabel* title() const { return p.titleLabel; }
    QLabel* controllerLabel() const { return p.controllerLabel; }
    QGroupBox* passwordGroup() const { return p.passwordGroupBox; }
    QLineEdit* password() const { return p.passwordLineEdit; }
    DiskChart* chart(int port, int column) const { return p.diskCharts[port * kDiskMapColumns + column]; }
    const RAID_VOLUME& newVolume() const { return p.newVolume; }
    void setNewVolume(const RAID_VOLUME& volume) { p.newVolume = volume; }
    int tableWidth() const { return p.nTableWidth; }
    int currentRaidType() const { return p.currentRaidType(); }
    void refreshRaidView(bool currentLayout, int raidType, bool deleteAll)
    {
        p.refreshRaidView(currentLayout, p.nCurrentController, raidType, deleteAll);
    }

private:
    ConfigurationPage& p;
};

class ConfigPageTest : public ConfigPageTestOf<ConfigurationPage> {
protected:
    ConfigurationPageProbe probe() { return ConfigurationPageProbe(*page); }

    // The codes of the radios shown, and of those enabled, "0 1 2 5 7".
    QString shownTypes();
    QString enabledTypes();
};

// A controller with capability bits 0 and 2 and free single disks of 1000
// units on the first `freeDisks` ports.
KVC61X_CONTROLLER_INFO FreeDisks(int freeDisks, uint32_t capability = 0x05);
// A present RAID 1 named "Mirror<slot>" with P number slot + 1 over the disks
// on two ports (1000 units, page 0 a member area of 600 units at 0), with
// the given password and reserve flag.
void AddMirror(KVC61X_CONTROLLER_INFO& c, int slot, int firstPort, int secondPort, const char* password = "",
               uint8_t reserve = 1);
// The start of a member entry.
void SetMemberStart(KVC61X_CONTROLLER_INFO& c, int slot, int entry, uint32_t start);

// One line per shown chart of the map, in port and column order:
// "port.column x,y wxh fill 'text'" with the text's line break as "/"; the
// fill is "disk", "raid<n>", "mark<n>" (cross-hatched entry n), "free",
// "new" or "?". With tips, the tooltip follows after " | ".
QStringList DescribeMap(ConfigurationPage& page, bool tips = false);
