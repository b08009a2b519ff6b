/*
 * Records and answers the message boxes and file dialogs of the pages, so that no test waits for a
 * user. SetUp installs the recorders after the base set-up and clears the busy flags and the flash
 * progress, which are shared between tests. firmwareImage and writeFile make the input for an
 * update, and waitFor runs the event loop so that queued results of worker threads arrive.
 */
#include "tests/maintenance/maintenance_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include "controller/kvraid_api.h"
#include "controller/module_state.h"
#include "controller/protocol_constants.h"
#include "controller/sectors.h"
#include "simulator/sim_controller.h"

void MaintenanceTest::SetUp()
{
    MainWindowTest::SetUp();
    g_api.SetFirmwareUpdating(false);
    g_api.SetMiscSettingBusy(false);
    g_api.SetDeviceBusy(false);
    kvc::Module().firmwareProgress.store(0);
    background.fill(Qt::white);
    SetMessageBoxAsker([this](const MessageBoxRequest& request) {
        boxes.push_back(request);
        if (answer)
            return answer(request);
        return (request.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    SetFileDialogAsker([this](const FileDialogRequest& request) {
        dialogs.push_back(request);
        return dialogAnswer;
    });
}

void MaintenanceTest::TearDown()
{
    // The base goes first, while the recorders are still in place to answer a box raised during
    // its teardown.
    MainWindowTest::TearDown();
    SetMessageBoxAsker({});
    SetFileDialogAsker({});
    g_api.SetFirmwareUpdating(false);
    g_api.SetMiscSettingBusy(false);
}

bool MaintenanceTest::waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer guard(60000);
    while (!done()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Inside a slot that a posted event ran, the dispatcher does not
        // always hand on the events posted meanwhile.
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

std::vector<uint8_t> MaintenanceTest::firmwareImage(const sim::SimController& chip, int length)
{
    // length must be at least 128, since the fixed fields below reach up to byte 127.
    std::vector<uint8_t> img(static_cast<size_t>(length));
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = static_cast<uint8_t>(i * 13 + 5);
    kvc::PutLe16(&img[0], kvc::kImageVendorWord);
    img[2] = chip.infoByte;
    img[3] = 0x32;
    img[4] = static_cast<uint8_t>(0x0C + (chip.featureWord & 3));
    // Carries the low two bits of the feature word: a word of 6 gives 0x0C + 2 = 0x0E.
    img[5] = 0x00;
    img[6] = 0x00;
    img[7] = 0x8F;
    img[11] = 0xE0;
    img[14] = img[15] = 0;
    kvc::PutLe32(&img[92], kvc::kCommandSignature);
    std::fill(img.begin() + 96, img.begin() + 128, 0);
    std::copy(chip.productName.begin(), chip.productName.end(), img.begin() + 96);
    return img;
}

QString MaintenanceTest::writeFile(const QString& name, const std::vector<uint8_t>& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}
