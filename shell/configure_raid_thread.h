#pragma once
// ConfigureRaidThread: the worker that carries one RAID configuration job of
// a configuration page to the controller, so that the slow device exchange
// never runs on the GUI thread. It waits for the device, marks the API as
// configuring, makes the one API call of the job, releases the device and
// reports the call's result. Each configuration page holds one by value.

#include <cstdint>

#include <QThread>

#include "controller/records.h"
#include "platform/clock.h"

// What a job does; the main window judges the outcome by it, and 0 there
// means that no job is pending.
enum ConfigureType : int {
    CONFIGURE_BASIC_CREATE = 1,
    CONFIGURE_BASIC_DELETE = 2,
    CONFIGURE_ADV_CREATE = 3,
    CONFIGURE_ADV_DELETE = 4,
    CONFIGURE_ADD_SPARE = 5,
    CONFIGURE_DELETE_SPARE = 6,
};

class ConfigureRaidThread : public QThread {
    Q_OBJECT

public:
    static constexpr int kMaxVolumes = 5;
    // The pause between two tries at the device while another holds it.
    static constexpr int64_t kDeviceRetryMs = 10;

    explicit ConfigureRaidThread(QObject* parent = nullptr);
    // Gives up a job still waiting for the device and waits for one past it.
    ~ConfigureRaidThread() override;

    // Copies the job; the thread is not running. Counts outside 0 to 5 are
    // kept as given (run refuses them) and copy nothing; a null list copies
    // nothing.
    void setConfigureData(unsigned char nController, const RAID_VOLUME* list, int count, const RAID_VOLUME* list2,
                          int count2, int nConfigureType);

    // Ends the earlier job before a new one is set or the owner goes: a job
    // still waiting for the device returns at once without taking it or
    // setting anything; a job past that point is waited for until its run
    // has returned. Called on the owner's thread.
    void giveUpAndWait();

    // The job, as the last setConfigureData left it (run zeroes the
    // password bytes when it ends).
    unsigned char jobController() const { return nController; }
    const RAID_VOLUME* jobVolumes() const { return raidVolumeList; }
    int jobCount() const { return nRaidVolumeCount; }
    int jobCount2() const { return nRaidVolumeCount2; }
    int jobType() const { return nConfigureType; }

signals:
    // After the API call of a job, with its result: types 1 and 2 report
    // on the first, 3 to 6 on the second. A refused job reports failure; a
    // job given up reports nothing.
    void UpdateFinishForBasicConfigure(bool bSuccess, int nConfigureType);
    void UpdateFinishForAdvancedConfigure(bool bSuccess, int nConfigureType);

protected:
    void run() override;

    // The API calls of a job, on the one API object; tests replace them (a
    // class that does ends the job in its own destructor).
    virtual bool configureRaid(uint8_t controller, int count, const RAID_VOLUME* list, int count2,
                               const RAID_VOLUME* list2, uint8_t mode);
    virtual bool configureSpare(int controller, uint8_t count, const SPARE_DISK_INFO* spares, uint8_t slot,
                                uint8_t mode);

private:
    // Takes the device-busy flag, pausing between tries; false when the job
    // was given up first.
    bool takeDevice();
    bool callApi();
    void report(bool success);
    void wipePasswords();

    uint8_t nController = 0;
    RAID_VOLUME raidVolumeList[kMaxVolumes];
    RAID_VOLUME raidVolumeList2[kMaxVolumes];
    int32_t nConfigureType = 0;
    int32_t nRaidVolumeCount = 0;
    int32_t nRaidVolumeCount2 = 0;
    platform::StopToken giveUp;
};
