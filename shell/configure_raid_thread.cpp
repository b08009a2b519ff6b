/*
 * Runs one RAID or spare-disk job on a worker thread and reports its outcome by signal. The owner
 * calls giveUpAndWait, then setConfigureData, then start, because the job fields are shared with
 * run without a lock and may change only while the thread is stopped. run checks the job, takes
 * the device, makes the API call through callApi, frees the device, wipes the passwords and
 * reports. The two early exits wipe the passwords as well.
 */
#include "shell/configure_raid_thread.h"

#include <cstring>

#include <string.h>   // explicit_bzero

#include "controller/kvraid_api.h"

namespace {

constexpr uint8_t kModeCreate = 1;
constexpr uint8_t kModeDelete = 2;

bool IsSpareJob(int type)
{
    return type == CONFIGURE_ADD_SPARE || type == CONFIGURE_DELETE_SPARE;
}

// Zero passes, so a list may be empty. A count above kMaxVolumes would describe more records than
// the arrays hold.
bool CountFits(int count)
{
    return count >= 0 && count <= ConfigureRaidThread::kMaxVolumes;
}

}  // namespace

ConfigureRaidThread::ConfigureRaidThread(QObject* parent) : QThread(parent)
{
    std::memset(raidVolumeList, 0, sizeof raidVolumeList);
    std::memset(raidVolumeList2, 0, sizeof raidVolumeList2);
}

ConfigureRaidThread::~ConfigureRaidThread()
{
    // The wait has to come first: run uses the arrays until it returns, and Qt aborts the program
    // when a QThread is destroyed while still running.
    giveUpAndWait();
    wipePasswords();
}

void ConfigureRaidThread::setConfigureData(unsigned char controller, const RAID_VOLUME* list, int count,
                                           const RAID_VOLUME* list2, int count2, int type)
{
    nController = controller;
    std::memset(raidVolumeList, 0, sizeof raidVolumeList);
    if (list && count > 0 && count <= kMaxVolumes)
        std::memcpy(raidVolumeList, list, sizeof(RAID_VOLUME) * size_t(count));
    nRaidVolumeCount = count;
    std::memset(raidVolumeList2, 0, sizeof raidVolumeList2);
    nRaidVolumeCount2 = count2;
    if (list2 && count2 > 0 && count2 <= kMaxVolumes)
        std::memcpy(raidVolumeList2, list2, sizeof(RAID_VOLUME) * size_t(count2));
    nConfigureType = type;
    // Clears an earlier request; otherwise takeDevice would return false at once and the new job
    // would end without a report.
    giveUp.reset();
}

void ConfigureRaidThread::giveUpAndWait()
{
    if (!isRunning())
        return;
    // Ask before waiting: a job in takeDevice would otherwise go on retrying while the device
    // stays busy, and wait would block just as long.
    giveUp.request();
    wait();
}

bool ConfigureRaidThread::takeDevice()
{
    platform::Clock& clock = platform::clock();
    for (;;) {
        // Checked ahead of each try, so a job given up before its first try never takes the
        // device.
        if (giveUp.requested())
            return false;
        if (g_api.SetDeviceBusy(true))
            return true;
        clock.sleepMs(kDeviceRetryMs, &giveUp);
    }
}

void ConfigureRaidThread::run()
{
    // The range test relies on the job types running from 1 to 6 without a gap. A spare job also
    // needs its member count limited, because callApi uses it to index arrays of kMaxVolumes
    // entries.
    const bool fits = nController < kMaxControllers && CountFits(nRaidVolumeCount) && CountFits(nRaidVolumeCount2)
                      && nConfigureType >= CONFIGURE_BASIC_CREATE && nConfigureType <= CONFIGURE_DELETE_SPARE
                      && (!IsSpareJob(nConfigureType) || raidVolumeList[0].nMemberCount <= kMaxVolumes);
    if (!fits) {
        wipePasswords();
        report(false);
        return;
    }
    if (!takeDevice()) {
        // Given up for a newer job: that job reports, this one never began.
        wipePasswords();
        return;
    }
    // Set only once the device is held, so a job given up earlier leaves this flag untouched.
    g_api.SetConfiguring(true);
    const bool success = callApi();
    g_api.SetDeviceBusy(false);
    // Wiped before the signal goes out, so a receiver that reads jobVolumes finds the password
    // bytes zeroed. The device is already released by then too.
    wipePasswords();
    report(success);
}

bool ConfigureRaidThread::callApi()
{
    if (IsSpareJob(nConfigureType)) {
        // A spare job uses only the first record and turns its member arrays into one entry per
        // disk, all with the same nKind. With nMemberCount 2, spares[0] and spares[1] are filled
        // and the other three stay zero.
        const RAID_VOLUME& v = raidVolumeList[0];
        const uint8_t n = v.nMemberCount;
        SPARE_DISK_INFO spares[kMaxVolumes];
        std::memset(spares, 0, sizeof spares);
        for (int j = 0; j < n; ++j) {
            spares[j].nKind = v.nMarkerFlag;
            spares[j].nPage = v.memberPage[j];
            spares[j].nPort = v.memberPort[j];
            spares[j].nStart = v.memberStart[j];
            spares[j].nSize = v.memberSize[j];
        }
        // An add-spare selection carries the RAID slot in the password's
        // first byte.
        const bool add = nConfigureType == CONFIGURE_ADD_SPARE;
        const uint8_t slot = add ? v.password[0] : 0;
        return configureSpare(nController, n, spares, slot, add ? kModeCreate : kModeDelete);
    }
    const bool create = nConfigureType == CONFIGURE_BASIC_CREATE || nConfigureType == CONFIGURE_ADV_CREATE;
    return configureRaid(nController, nRaidVolumeCount, raidVolumeList, nRaidVolumeCount2,
                         nRaidVolumeCount2 > 0 ? raidVolumeList2 : nullptr, create ? kModeCreate : kModeDelete);
}

bool ConfigureRaidThread::configureRaid(uint8_t controller, int count, const RAID_VOLUME* list, int count2,
                                        const RAID_VOLUME* list2, uint8_t mode)
{
    return g_api.ConfigureRaid(controller, count, list, count2, list2, mode);
}

bool ConfigureRaidThread::configureSpare(int controller, uint8_t count, const SPARE_DISK_INFO* spares, uint8_t slot,
                                         uint8_t mode)
{
    return g_api.ConfigureSpare(controller, count, spares, slot, mode);
}

void ConfigureRaidThread::report(bool success)
{
    // A refused job may carry a type outside the enum; 0 or 7, for example, goes out on the
    // advanced signal with its number unchanged.
    if (nConfigureType == CONFIGURE_BASIC_CREATE || nConfigureType == CONFIGURE_BASIC_DELETE)
        emit UpdateFinishForBasicConfigure(success, nConfigureType);
    else
        emit UpdateFinishForAdvancedConfigure(success, nConfigureType);
}

void ConfigureRaidThread::wipePasswords()
{
    // Covers every slot of both arrays whatever the counts say, since a refused job's counts may
    // be out of range. explicit_bzero is used because a compiler may drop a plain memset whose
    // result is not read.
    for (int i = 0; i < kMaxVolumes; ++i) {
        explicit_bzero(raidVolumeList[i].password, sizeof raidVolumeList[i].password);
        explicit_bzero(raidVolumeList2[i].password, sizeof raidVolumeList2[i].password);
    }
}
