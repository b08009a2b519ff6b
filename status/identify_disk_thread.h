#pragma once
// IdentifyDiskThread: lights the identification (locate) lights of the disks
// behind a tree item for three seconds, then puts them back as they were.
// The status page starts it from its identify button with copies of its
// selection record and of the controller's record, so the job never reads
// the page. The pause runs on the process clock and a stop request cuts it
// short; the lights are switched back in every case.

#include <cstdint>

#include <QByteArray>
#include <QThread>

#include "controller/records.h"
#include "platform/clock.h"
#include "status/selection_record.h"

class IdentifyDiskThread : public QThread {
    Q_OBJECT

public:
    static constexpr int64_t kLightMs = 3000;

    explicit IdentifyDiskThread(QObject* parent = nullptr);
    // Stops a running job and waits for it.
    ~IdentifyDiskThread() override;

    // Copies the six-byte selection record and the port and RAID records of
    // the controller. Called only while the thread is not running.
    void setIdentifyData(const QByteArray& record, const KVC61X_CONTROLLER_INFO* controllerInfo);
    // Cuts the pause of a running job short and waits for the job to end.
    void stopAndWait();

    // The ports whose lights a job switches, in order; false when the job
    // sends nothing at all.
    static bool ListIdentifyPorts(const uint8_t record[kSelectionSize], const CONTROLLER_PORT_INFO& info,
                                  uint8_t ports[kPortCount], int& count);

protected:
    void run() override;

private:
    uint8_t m_item[kSelectionSize] = {};
    CONTROLLER_PORT_INFO m_controller{};
    platform::StopToken m_stop;
};
