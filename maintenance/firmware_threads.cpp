#include "maintenance/firmware_threads.h"

#include <limits>
#include <new>

#include <QFile>
#include <QFileInfo>

#include "controller/kvraid_api.h"

namespace {

// Pauses of the flash worker while another holds the device, and of the
// poller while the flash runs and while it waits out an earlier run's 100.
constexpr int64_t kDeviceRetryMs = 10;
constexpr int64_t kPollMs = 50;
constexpr int64_t kStaleWaitMs = 1000;
constexpr int kStaleWaits = 30;

}  // namespace

int LoadFirmwareImage(const QString& path, std::vector<uint8_t>& image)
{
    image.clear();
    // A pipe or device would block the read or never end it.
    if (!QFileInfo(path).isFile())
        return kFirmwareOpenFailed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kFirmwareOpenFailed;
    const qint64 size = file.size();
    if (size < 0 || size > std::numeric_limits<int32_t>::max())
        return kFirmwareReadFailed;
    try {
        image.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return kFirmwareReadFailed;
    }
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(reinterpret_cast<char*>(image.data()) + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    if (got != size) {
        // The file shrank or failed since it was sized: no unread byte goes on.
        image.clear();
        return kFirmwareReadFailed;
    }
    return 0;
}

FirmwareThread::FirmwareThread(QObject* parent) : QThread(parent) {}

void FirmwareThread::setFirmwareUpdateData(const QString& path, uint8_t controller, uint8_t flashNumber)
{
    firmwarePath = path;
    nController = controller;
    nFlashNumber = flashNumber;
}

void FirmwareThread::run()
{
    std::vector<uint8_t> image;
    const int loaded = LoadFirmwareImage(firmwarePath, image);
    if (loaded != 0) {
        emit UpdateFinish(loaded);
        return;
    }
    while (!g_api.SetDeviceBusy(true))
        platform::clock().sleepMs(kDeviceRetryMs);
    const int result =
        g_api.FlashControllerFirmware(nController, nFlashNumber, static_cast<int>(image.size()), image.data());
    g_api.SetDeviceBusy(false);
    image.clear();
    image.shrink_to_fit();
    emit UpdateFinish(result);
}

FirmwareUpdateProgressThread::FirmwareUpdateProgressThread(QObject* parent) : QThread(parent) {}

void FirmwareUpdateProgressThread::setProgressData(uint8_t controller)
{
    nController = controller;
    stopRequested.reset();
}

void FirmwareUpdateProgressThread::run()
{
    platform::Clock& clock = platform::clock();
    if (stopRequested.requested())
        return;
    // A 100 left by an earlier run: the new flash has not begun yet.
    int value = g_api.GetFirmwareProgress(nController);
    for (int i = 0; value == 100 && i < kStaleWaits; ++i) {
        if (!clock.sleepMs(kStaleWaitMs, &stopRequested) || stopRequested.requested())
            return;
        value = g_api.GetFirmwareProgress(nController);
    }
    int highest = value;
    if (value > 0)
        emit StatusChanged(value);
    // A retried copy starts its share again, so only new highs move the bar.
    for (;;) {
        if (stopRequested.requested())
            return;
        value = g_api.GetFirmwareProgress(nController);
        if (value > highest) {
            highest = value;
            emit StatusChanged(value);
        }
        if (value >= 100)
            return;
        if (!clock.sleepMs(kPollMs, &stopRequested))
            return;
    }
}
