/*
 * Puts a main window on a simulated enclosure and takes it down again for a test. SetUp points the
 * application's globals at a temporary folder and the built images and reports no controller;
 * load() then fills the enclosure and scans it. A test calls load() and writeSetupIni() before
 * open(), so that the window is built over what they left.
 */
#include "tests/app/main_window_fixture.h"

#include <QFile>

#include "controller/kvraid_api.h"
#include "platform/tray.h"
#include "shell/process_objects.h"
#include "simulator/scenario.h"

void MainWindowTest::SetUp()
{
    SimFixture::SetUp();
    RegisterShellResources();
    ASSERT_TRUE(folder.isValid());
    g_imagesDir = QStringLiteral(KV_BUILD_IMAGES_DIR "/");
    g_programDir = folder.path();
    g_api.SetAppFolder(folder.path());
    g_api.SetStartVisible(true);
    g_api.SetConfiguring(false);
    g_api.SetHasController(false);
    platform::setTrayQuery([this] { return trayPresent; });
}

void MainWindowTest::TearDown()
{
    close();
    // The query's lambda captures this fixture, so it is taken out before the fixture goes.
    platform::setTrayQuery({});
    SimFixture::TearDown();
}

void MainWindowTest::load(const QByteArray& json)
{
    QString error;
    ASSERT_TRUE(sim::LoadScenarioJson(json, enclosure, &error)) << error.toStdString();
    const int found = g_api.ScanControllers();
    g_api.SetHasController(found > 0);
}

void MainWindowTest::writeSetupIni(const QByteArray& content)
{
    QFile file(folder.filePath(QStringLiteral("setup.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

KVRaidMgrDlg& MainWindowTest::open()
{
    window = std::make_unique<KVRaidMgrDlg>(nullptr, false);
    return *window;
}

void MainWindowTest::close()
{
    window.reset();
}

QByteArray Selection(uint8_t type, uint8_t controller, uint8_t raid)
{
    const char bytes[6] = {char(type), char(controller), char(raid), char(0x7F), char(0x7F), char(0x7F)};
    return QByteArray(bytes, 6);
}
