#pragma once
// StateMonitorThread: the one thread that polls the controllers for the whole
// run. It rescans when drives change or a configuration runs, polls every
// controller for events and enclosure readings, keeps the API's cache and
// enclosure records current, and reports what it found by queued signals.

#include <atomic>

#include <QString>
#include <QThread>

#include "controller/kvraid_api.h"
#include "platform/clock.h"
#include "shell/record_types.h"

class StateMonitorThread : public QThread {
    Q_OBJECT
public:
    explicit StateMonitorThread(QObject* parent = nullptr, CKVRaidAPI* api = nullptr);
    ~StateMonitorThread() override;

    // Asks the thread to end; it does at its next pause or step.
    void requestStop();

    // One polling cycle in the calling thread (the thread body repeats it);
    // false when a stop request ended it.
    bool pollOnce();

signals:
    void controllerStateChanged(bool bUpdate, EventInfoList eventsInfo, int nEvent);
    void RebuildProgressChanged(unsigned char nControllerID, unsigned char nRaidPort);
    void SmartInfoChanged();
    void SystemInfoChanged();
    void SystemInfoFault(unsigned char nControllerID, unsigned char nFault);
    void BackupButtonPressed(QString backupFilename, QString backupArgument);
    void createSystemTrayIcon();

protected:
    void run() override;

private:
    bool pause(int64_t ms);
    bool stopped() const { return m_stop.requested(); }

    CKVRaidAPI& m_api;
    platform::StopToken m_stop;
    int m_trayRequests = 1;
    int m_cycleCounter = 0;
    int64_t m_pauseMs = 3000;
};
