#include "status/identify_disk_thread.h"

#include <algorithm>
#include <cstring>

#include "controller/kvraid_api.h"
#include "controller/state_reading.h"

IdentifyDiskThread::IdentifyDiskThread(QObject* parent) : QThread(parent)
{
}

IdentifyDiskThread::~IdentifyDiskThread()
{
    stopAndWait();
}

void IdentifyDiskThread::setIdentifyData(const QByteArray& record, const KVC61X_CONTROLLER_INFO* controllerInfo)
{
    std::memset(m_item, 0, sizeof m_item);
    // A record of another length names nothing: type 0 sends no command.
    if (record.size() == kSelectionSize)
        std::memcpy(m_item, record.constData(), sizeof m_item);
    if (controllerInfo)
        std::memcpy(&m_controller, &controllerInfo->portInfo, sizeof m_controller);
    else
        std::memset(&m_controller, 0, sizeof m_controller);
    m_stop.reset();
}

void IdentifyDiskThread::stopAndWait()
{
    m_stop.request();
    wait();
}

bool IdentifyDiskThread::ListIdentifyPorts(const uint8_t record[kSelectionSize], const CONTROLLER_PORT_INFO& info,
                                           uint8_t ports[kPortCount], int& count)
{
    count = 0;
    if (record[1] >= kMaxControllers)
        return false;
    switch (record[0]) {
    case ITEM_CONTROLLER:
        count = kvc::ListDiskPorts(info, ports);
        return count > 0;
    case ITEM_RAID: {
        const uint8_t slot = record[2];
        if (slot >= kRaidSlotCount)
            return false;
        const RAID_PORT& raid = info.raid[slot];
        const int members = std::min<int>(raid.nMemberCount, 5);
        // A RAID without a present member still gets both commands, with
        // an empty list; an entry naming no port is skipped.
        for (int j = 0; j < members; ++j) {
            const uint8_t present = raid.member[j].nByte0;
            const uint8_t port = raid.member[j].nPort;
            if (present == 1 && port < kPortCount)
                ports[count++] = port;
        }
        return true;
    }
    case ITEM_MEMBER_DISK:
    case ITEM_SINGLES_RAID_DISK:
    case ITEM_FREE_DISK:
    case ITEM_DEDICATED_SPARE:
        if (record[5] >= kPortCount)
            return false;
        ports[count++] = record[5];
        return true;
    default:
        return false;
    }
}

void IdentifyDiskThread::run()
{
    uint8_t ports[kPortCount] = {};
    int count = 0;
    if (!ListIdentifyPorts(m_item, m_controller, ports, count))
        return;
    const uint8_t controller = m_item[1];
    // Each call holds the device lock for its own exchange only; the pause
    // between them holds nothing, so the monitoring thread goes on polling.
    g_api.SetDiskLocateLed(true, controller, ports, count);
    platform::clock().sleepMs(kLightMs, &m_stop);
    g_api.SetDiskLocateLed(false, controller, ports, count);
}
