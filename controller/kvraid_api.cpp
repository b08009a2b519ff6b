#include "controller/kvraid_api.h"

#include <cstring>

CKVRaidAPI g_api;

QReadWriteLock& ConfiguringLock()
{
    static QReadWriteLock lock;
    return lock;
}

QReadWriteLock& DeviceBusyLock()
{
    static QReadWriteLock lock;
    return lock;
}

QReadWriteLock& FirmwareUpdatingLock()
{
    static QReadWriteLock lock;
    return lock;
}

QReadWriteLock& MiscSettingBusyLock()
{
    static QReadWriteLock lock;
    return lock;
}

CKVRaidAPI::CKVRaidAPI()
{
    std::memset(m_cache, 0, sizeof m_cache);
    std::memset(m_hwMonitor, 0, sizeof m_hwMonitor);
}

CKVRaidAPI::~CKVRaidAPI() = default;

void CKVRaidAPI::SetAppFolder(const QString& folder)
{
    m_appFolder = folder;
}

QString CKVRaidAPI::GetAppFolder() const
{
    return m_appFolder;
}

// --- flags -------------------------------------------------------------------

void CKVRaidAPI::SetConfiguring(bool on)
{
    QWriteLocker lock(&ConfiguringLock());
    m_configuring = on;
}

bool CKVRaidAPI::IsConfiguring()
{
    QReadLocker lock(&ConfiguringLock());
    return m_configuring;
}

bool CKVRaidAPI::SetDeviceBusy(bool busy)
{
    QWriteLocker lock(&DeviceBusyLock());
    if (!busy) {
        m_deviceBusy = false;
        return true;
    }
    if (m_deviceBusy)
        return false;
    m_deviceBusy = true;
    return true;
}

bool CKVRaidAPI::IsDeviceBusy()
{
    QReadLocker lock(&DeviceBusyLock());
    return m_deviceBusy;
}

void CKVRaidAPI::SetFirmwareUpdating(bool on)
{
    QWriteLocker lock(&FirmwareUpdatingLock());
    m_firmwareUpdating = on;
}

bool CKVRaidAPI::IsFirmwareUpdating()
{
    QReadLocker lock(&FirmwareUpdatingLock());
    return m_firmwareUpdating;
}

void CKVRaidAPI::SetMiscSettingBusy(bool on)
{
    QWriteLocker lock(&MiscSettingBusyLock());
    m_miscSettingBusy = on;
}

bool CKVRaidAPI::IsMiscSettingBusy()
{
    QReadLocker lock(&MiscSettingBusyLock());
    return m_miscSettingBusy;
}

void CKVRaidAPI::SetHasController(bool on) { m_hasController = on; }
bool CKVRaidAPI::HasController() const { return m_hasController; }
void CKVRaidAPI::SetStartVisible(bool on) { m_startVisible = on; }
bool CKVRaidAPI::IsStartVisible() const { return m_startVisible; }

// --- selection ---------------------------------------------------------------

void CKVRaidAPI::SelectController(uint8_t& controller, uint8_t& raid)
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const uint8_t k = controller <= 3 ? controller : 0;
    m_currentController = k;
    controller = k;
    const CONTROLLER_PORT_INFO& info = m_cache[k].portInfo;
    const uint8_t r = raid;
    if (r <= 4 && info.raid[r].nPresence == RAID_PRESENT) {
        m_currentRaid = r;
        return;
    }
    if (r == kNone) {
        m_currentRaid = kNone;
        return;
    }
    for (uint8_t s = 0; s < kRaidSlotCount; ++s) {
        if (info.raid[s].nPresence == RAID_PRESENT && info.raid[s].nMemberCount > 1) {
            m_currentRaid = s;
            raid = s;
            return;
        }
    }
    m_currentRaid = kNone;
    raid = kNone;
}

bool CKVRaidAPI::IsCurrentRaidRebuildable()
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    if (m_currentRaid > 4 || m_currentController > 3)
        return false;
    const RAID_PORT& rp = m_cache[m_currentController].portInfo.raid[m_currentRaid];
    return (rp.nStatus == RAID_REBUILDING || rp.nStatus == RAID_BACKUP) && rp.nRebuildState != 0x0F;
}

uint8_t CKVRaidAPI::CurrentController() const
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    return m_currentController;
}

uint8_t CKVRaidAPI::CurrentRaid() const
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    return m_currentRaid;
}

// --- the cache ---------------------------------------------------------------

int CKVRaidAPI::CopyControllerCache(KVC61X_CONTROLLER_INFO out[kMaxControllers]) const
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    std::memcpy(out, m_cache, sizeof m_cache);
    return m_controllerCount;
}

int CKVRaidAPI::ControllerCount() const
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    return m_controllerCount;
}

KVC61X_CONTROLLER_INFO CKVRaidAPI::CopyController(int controller) const
{
    KVC61X_CONTROLLER_INFO out;
    std::memset(&out, 0, sizeof out);
    if (controller < 0 || controller >= kMaxControllers)
        return out;
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    std::memcpy(&out, &m_cache[controller], sizeof out);
    return out;
}

void CKVRaidAPI::CopyHwMonitor(HW_MONITOR_INFO out[kMaxControllers]) const
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    std::memcpy(out, m_hwMonitor, sizeof m_hwMonitor);
}

HW_MONITOR_INFO CKVRaidAPI::CopyHwMonitor(int controller) const
{
    HW_MONITOR_INFO out;
    std::memset(&out, 0, sizeof out);
    if (controller < 0 || controller >= kMaxControllers)
        return out;
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    std::memcpy(&out, &m_hwMonitor[controller], sizeof out);
    return out;
}

void CKVRaidAPI::StoreHwMonitor(int controller, const HW_MONITOR_INFO& hw)
{
    if (controller < 0 || controller >= kMaxControllers)
        return;
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    std::memcpy(&m_hwMonitor[controller], &hw, sizeof hw);
}

void CKVRaidAPI::StoreSmartTables(int controller, const SMART_ATTRIBUTE tables[kPortCount][kSmartEntries])
{
    if (controller < 0 || controller >= kMaxControllers)
        return;
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    std::memcpy(m_cache[controller].smart, tables, sizeof m_cache[controller].smart);
}

void CKVRaidAPI::StoreRaidPort(int controller, uint8_t slot, const RAID_PORT& rp)
{
    if (controller < 0 || controller >= kMaxControllers || slot >= kRaidSlotCount)
        return;
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    std::memcpy(&m_cache[controller].portInfo.raid[slot], &rp, sizeof rp);
}

void CKVRaidAPI::StoreDiskPort(int controller, uint8_t port, const DISK_PORT& dp)
{
    if (controller < 0 || controller >= kMaxControllers || port >= kPortCount)
        return;
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    std::memcpy(&m_cache[controller].portInfo.disk[port], &dp, sizeof dp);
}

void CKVRaidAPI::StoreRaidSettings(int controller, uint8_t slot, bool timerSet, uint16_t timer, bool prioritySet,
                                   uint8_t priority)
{
    if (controller < 0 || controller >= kMaxControllers || slot >= kRaidSlotCount)
        return;
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    RAID_PORT& rp = m_cache[controller].portInfo.raid[slot];
    if (timerSet)
        rp.nStandbyTimer = timer;
    if (prioritySet)
        rp.nRebuildPriority = priority;
}

// --- event queue and mail settings (GUI thread) -------------------------------

QList<EVENT_LOG_INFO> CKVRaidAPI::TakeEventQueue()
{
    QList<EVENT_LOG_INFO> out;
    out.swap(m_eventQueue);
    return out;
}

const MAIL_INFO& CKVRaidAPI::MailSettings() const
{
    return m_mail;
}

// --- offered, unused by the application ----------------------------------------

bool CKVRaidAPI::IsTenthCall()
{
    m_callCounter = (m_callCounter + 1) % 10;
    return m_callCounter == 0;
}
