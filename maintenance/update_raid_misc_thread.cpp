/*
 * Writes one prepared settings job to a RAID on a thread of its own, sharing the device with other
 * users through the API's busy flag.
 */
#include "maintenance/update_raid_misc_thread.h"

#include "controller/kvraid_api.h"
#include "controller/settings.h"
#include "platform/clock.h"

namespace {

// The pause between two tries at the device while another holds it.
constexpr int64_t kDeviceRetryMs = 10;

}  // namespace

UpdateRaidMiscThread::UpdateRaidMiscThread(QObject* parent) : QThread(parent) {}

// The fields have no lock, so fill them before start() and leave them alone while run() works.
void UpdateRaidMiscThread::setRaidMiscData(unsigned char flags, unsigned char controller, unsigned char raid,
                                           unsigned short timer, unsigned char priority)
{
    m_flags = flags;
    m_controller = controller;
    m_raid = raid;
    m_timer = timer;
    m_priority = priority;
}

void UpdateRaidMiscThread::run()
{
    const unsigned char flags = m_flags & (kTimerBit | kPriorityBit);
    if (flags == 0) {
        emit UpdateFinish(0, 0);
        return;
    }
    while (!g_api.SetDeviceBusy(true))
        platform::clock().sleepMs(kDeviceRetryMs);

    unsigned char result = 0;
    // The timer goes first; its failure does not keep the priority back.
    if ((flags & kTimerBit) && kvc::SetStandbyTimer(m_controller, m_raid, m_timer))
        result |= kTimerBit;
    if ((flags & kPriorityBit) && kvc::SetRebuildPriority(m_controller, m_raid, m_priority))
        result |= kPriorityBit;
    // Only accepted values are marked for the cache: flags 3 with a refused timer give result 2,
    // so the timer's mark is 0.
    g_api.StoreRaidSettings(m_controller, m_raid, result & kTimerBit, m_timer, result & kPriorityBit, m_priority);

    // Released before the signal, so this job no longer holds the device when receivers react.
    g_api.SetDeviceBusy(false);
    emit UpdateFinish(flags, result);
}
