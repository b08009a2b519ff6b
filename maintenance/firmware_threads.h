#pragma once
// The two workers of a firmware update: FirmwareThread loads the image and
// flashes it while it holds the device, FirmwareUpdateProgressThread follows
// the flash's progress for the page's bar. The page reuses both for every
// update and starts them again only after both have ended.

#include <cstdint>
#include <vector>

#include <QString>
#include <QThread>

#include "platform/clock.h"

// The worker's own result codes; every other code is the flash's.
constexpr int kFirmwareOpenFailed = -3;
constexpr int kFirmwareReadFailed = -4;

// Reads the whole image file. 0, kFirmwareOpenFailed when it cannot be opened
// (or is no regular file), kFirmwareReadFailed when it does not fit the
// flash's 32-bit length, no buffer can be had or fewer bytes come than sized.
int LoadFirmwareImage(const QString& path, std::vector<uint8_t>& image);

class FirmwareThread : public QThread {
    Q_OBJECT

public:
    explicit FirmwareThread(QObject* parent = nullptr);

    void setFirmwareUpdateData(const QString& path, uint8_t controller, uint8_t flashNumber);

signals:
    // Once, as the last step of a run.
    void UpdateFinish(int bResult);

protected:
    void run() override;

private:
    QString firmwarePath;
    uint8_t nController = 0;
    uint8_t nFlashNumber = 0;
};

class FirmwareUpdateProgressThread : public QThread {
    Q_OBJECT

public:
    explicit FirmwareUpdateProgressThread(QObject* parent = nullptr);

    // Clears an earlier stop request.
    void setProgressData(uint8_t controller);
    // Ends the polling within one pause; the caller then waits for the thread.
    void requestStop() { stopRequested.request(); }

signals:
    // Each new highest progress value.
    void StatusChanged(int percentage);

protected:
    void run() override;

private:
    uint8_t nController = 0;
    platform::StopToken stopRequested;
};
