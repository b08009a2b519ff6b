#pragma once
// A main window over a simulated enclosure, with the fake clock, the skin of
// the build, a private application folder and a tray the test decides on.

#include <memory>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "tests/support/sim_fixture.h"

class MainWindowTest : public SimFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a scenario and makes the first scan, as start-up does.
    void load(const QByteArray& json);
    void writeSetupIni(const QByteArray& content);
    // The window, its monitoring thread not started.
    KVRaidMgrDlg& open();
    void close();

    QTemporaryDir folder;
    bool trayPresent = false;
    std::unique_ptr<KVRaidMgrDlg> window;
};

// A selection record of the status page.
QByteArray Selection(uint8_t type, uint8_t controller, uint8_t raid);
