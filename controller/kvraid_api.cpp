/*
 * Gives the application one object, g_api, for working with the controllers. Device work is
 * forwarded to the kvc functions, while this class keeps the last known records, hardware readings
 * and current selection under m_cacheMutex. Scans and refreshes read the device into local records
 * first and take the mutex only to publish them, so readers of the cache do not wait for device
 * traffic. Getters hand out copies, which callers may keep without a lock. The event queue and
 * mail settings have no lock and belong to the GUI thread.
 */
#include "controller/kvraid_api.h"

#include <cstring>

#include "controller/config_write.h"
#include "controller/discovery.h"
#include "controller/events.h"
#include "controller/firmware.h"
#include "controller/settings.h"
#include "controller/state_reading.h"
#include "controller/transport.h"

CKVRaidAPI g_api;

// Until the first scan, copies of the cache come out as zeroed records. Clearing and copying with
// memset and memcpy requires the record types to stay trivially copyable.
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

// --- scan, refresh and readings ----------------------------------------------------

bool CKVRaidAPI::ApplySmartRule(int controller, const CONTROLLER_PORT_INFO& info,
                                SMART_ATTRIBUTE tables[kPortCount][kSmartEntries])
{
    // The size is spelled out because tables is a pointer here, and sizeof tables would clear only
    // a few bytes. Ports skipped below keep these zeros.
    std::memset(tables, 0, sizeof(SMART_ATTRIBUTE) * kPortCount * kSmartEntries);
    bool any = false;
    for (uint8_t p = 0; p < kPortCount; ++p) {
        const DISK_PORT& d = info.disk[p];
        if (d.nState != DISK_RAID_PAGES)
            continue;
        // The only member of a RAID shown as single disks is left alone.
        const uint8_t slot = d.page[0].nRaidSlot;
        // The slot is range-checked before it indexes info.raid, so the order of these tests
        // matters.
        if (d.page[0].nRole == PAGE_MEMBER && slot < kRaidSlotCount
            && info.raid[slot].nPresence == RAID_PRESENT_AS_SINGLES && info.raid[slot].nMemberCount == 1)
            continue;
        // A failed read may have filled part of the table, so it is cleared again. The result is
        // true as soon as one port could be read.
        if (kvc::ReadSmartData(controller, p, tables[p]))
            any = true;
        else
            std::memset(tables[p], 0, sizeof(SMART_ATTRIBUTE) * kSmartEntries);
    }
    return any;
}

int CKVRaidAPI::ScanControllers(const std::function<bool()>& stop)
{
    CONTROLLER_PORT_INFO found[kMaxControllers];
    bool cut = false;
    kvc::StopCheck noted;
    // Remembers that the scan was stopped: once stop() has returned true, cut stays true and
    // stop() is not called again. The lambda refers to locals, so it must not be kept beyond the
    // scan.
    if (stop)
        noted = [&] { return cut = cut || stop(); };
    const int n = kvc::ScanControllers(found, noted);
    // A stopped scan may have found only some controllers, so the cache stays as it was and the
    // old count is returned.
    if (cut)
        return ControllerCount();
    KVC61X_CONTROLLER_INFO fresh[kMaxControllers];
    std::memset(fresh, 0, sizeof fresh);
    for (int k = 0; k < n && k < kMaxControllers; ++k) {
        std::memcpy(&fresh[k].portInfo, &found[k], sizeof found[k]);
        // The results of the system and SMART reads are not checked: a controller stays in the
        // list even if only its port information could be read.
        kvc::ReadSystemInfo(k, fresh[k].systemInfo);
        ApplySmartRule(k, fresh[k].portInfo, fresh[k].smart);
    }
    // Count and records change under one lock, so CopyControllerCache cannot pair the count of one
    // scan with the records of another. The current selection is not adjusted here.
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_controllerCount = n;
    std::memcpy(m_cache, fresh, sizeof fresh);
    return n;
}

bool CKVRaidAPI::RefreshController(int controller)
{
    if (controller < 0 || controller >= kMaxControllers)
        return false;
    KVC61X_CONTROLLER_INFO fresh;
    std::memset(&fresh, 0, sizeof fresh);
    // Only a failure here abandons the refresh, and the cached entry then stays unchanged.
    if (!kvc::ReadControllerInfo(controller, fresh.portInfo))
        return false;
    kvc::ReadSystemInfo(controller, fresh.systemInfo);
    ApplySmartRule(controller, fresh.portInfo, fresh.smart);
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    std::memcpy(&m_cache[controller], &fresh, sizeof fresh);
    return true;
}

// Decides which ports to read from the cached port record, not from a new one, so a stale cache
// gives a stale choice. The tables go only to the caller; StoreSmartTables puts them into the
// cache.
bool CKVRaidAPI::ReadSmartTables(int controller, SMART_ATTRIBUTE tables[kPortCount][kSmartEntries])
{
    const KVC61X_CONTROLLER_INFO entry = CopyController(controller);
    return ApplySmartRule(controller, entry.portInfo, tables);
}

bool CKVRaidAPI::ReadSystemInfo(int controller, CONTROLLER_SYSTEM_INFO& out)
{
    return kvc::ReadSystemInfo(controller, out);
}

void CKVRaidAPI::ReadHwMonitor(int count)
{
    HW_MONITOR_INFO fresh[kMaxControllers];
    std::memset(fresh, 0, sizeof fresh);
    for (int i = 0; i < count && i < kMaxControllers; ++i) {
        HW_MONITOR_INFO hw;
        std::memset(&hw, 0, sizeof hw);
        // Reads into a scratch record so that a failed read leaves zeros rather than partial
        // values. Entries from count upwards are zeroed too, since the whole array is replaced.
        if (kvc::ReadHwMonitor(i, hw))
            std::memcpy(&fresh[i], &hw, sizeof hw);
    }
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    std::memcpy(m_hwMonitor, fresh, sizeof fresh);
}

// Reports only alarms that are new compared with the stored reading. It does not store the fresh
// one: until StoreHwMonitor or ReadHwMonitor does, the same alarm is reported on each call. With
// no alarm bits set it returns early and leaves *fault untouched.
bool CKVRaidAPI::CheckHwMonitorAlarm(const HW_MONITOR_INFO& fresh, int controller, uint8_t* fault)
{
    if (fresh.nAlarmBits == 0)
        return false;
    const HW_MONITOR_INFO stored = CopyHwMonitor(controller);
    uint8_t f = 0;
    if (fresh.nAlarmBits & 0x01) {
        static const uint8_t lineFault[4] = {0x08, 0x10, 0x20, 0x40};
        for (int b = 0; b < 4; ++b) {
            const uint8_t bit = static_cast<uint8_t>(1u << b);
            if ((fresh.nVoltagePresentBits & bit) && (fresh.nVoltageRangeBits & bit)
                && !(stored.nVoltageRangeBits & bit))
                f |= static_cast<uint8_t>(0x01 | lineFault[b]);
        }
    }
    if ((fresh.nAlarmBits & 0x02) && !(stored.nAlarmBits & 0x02))
        f |= 0x02;
    if ((fresh.nAlarmBits & 0x04) && !(stored.nAlarmBits & 0x04))
        f |= 0x04;
    // The fault pointer is optional; if given, it receives 0 when the alarms were already known.
    if (fault)
        *fault = f;
    return f != 0;
}

bool CKVRaidAPI::DetectDriveChange()
{
    return kvc::DetectDriveChange();
}

bool CKVRaidAPI::SetForceRescan(uint8_t request)
{
    return kvc::SetForceRescan(request);
}

void CKVRaidAPI::SetCommandSignature(uint32_t signature)
{
    // Holding the device mutex keeps the signature from changing in the middle of work done under
    // that same mutex.
    kvc::DeviceLock lock(kvc::DeviceMutex());
    kvc::SetCommandSignature(signature);
}

// --- forwarders -----------------------------------------------------------------

bool CKVRaidAPI::PollControllerEvents(int controller, uint8_t kind[2], HW_MONITOR_INFO& hw)
{
    return kvc::PollControllerEvents(controller, kind, hw);
}

// The event array is a bare pointer here and must have room for kvc::kMaxBatchEvents entries.
int CKVRaidAPI::CollectControllerEvents(int controller, CONTROLLER_PORT_INFO& record, const uint8_t kind[2],
                                        CONTROLLER_EVENT* events, int& count)
{
    return kvc::CollectControllerEvents(controller, record, kind, events, count);
}

int CKVRaidAPI::GetRebuildProgress(int controller, uint8_t slot)
{
    return kvc::GetRebuildProgress(controller, slot);
}

bool CKVRaidAPI::ConfigureRaid(uint8_t controller, int count, const RAID_VOLUME* list, int secondCount,
                               const RAID_VOLUME* second, uint8_t mode)
{
    return kvc::ConfigureRaid(controller, count, list, secondCount, second, mode);
}

bool CKVRaidAPI::ConfigureSpare(int controller, uint8_t count, const SPARE_DISK_INFO* spares, uint8_t slot,
                                uint8_t mode)
{
    return kvc::ConfigureSpare(controller, count, spares, slot, mode);
}

// The image is not const because the update writes the controller's serial number into it.
int CKVRaidAPI::FlashControllerFirmware(int controller, int flashCopies, int imageLength, uint8_t* image)
{
    return kvc::FlashControllerFirmware(controller, flashCopies, imageLength, image);
}

// The controller number is ignored, as one progress value serves the whole module.
int CKVRaidAPI::GetFirmwareProgress(int)
{
    return kvc::GetFirmwareProgress();
}

bool CKVRaidAPI::SetDiskLocateLed(bool on, uint8_t controller, const uint8_t* ports, int count)
{
    return kvc::SetDiskLocateLed(on ? 1 : 0, controller, ports, count);
}

bool CKVRaidAPI::RefreshRaidPort(int controller, uint8_t slot)
{
    if (controller < 0 || controller >= kMaxControllers || slot >= kRaidSlotCount)
        return false;
    // Starts from the cached slot, so a field the read does not fill keeps its known value. The
    // copy also lets the device read run without the cache mutex, and a failed read leaves the
    // cache alone.
    RAID_PORT rp = CopyController(controller).portInfo.raid[slot];
    if (!kvc::ReadRaidPort(controller, slot, rp))
        return false;
    StoreRaidPort(controller, slot, rp);
    return true;
}

bool CKVRaidAPI::RefreshDiskPort(int controller, uint8_t port)
{
    if (controller < 0 || controller >= kMaxControllers || port >= kPortCount)
        return false;
    // Works like RefreshRaidPort: copy the cached port, read over the copy, and store it only on
    // success.
    DISK_PORT dp = CopyController(controller).portInfo.disk[port];
    if (!kvc::ReadDiskPort(controller, port, dp))
        return false;
    StoreDiskPort(controller, port, dp);
    return true;
}

bool CKVRaidAPI::ReadAllRaidPorts(int controller, RAID_PORT out[kRaidSlotCount])
{
    // Stops at the first failing slot: entries before it are filled and later ones untouched, so
    // after false the array is not a full set. The cache is not updated.
    for (uint8_t s = 0; s < kRaidSlotCount; ++s)
        if (!kvc::ReadRaidPort(controller, s, out[s]))
            return false;
    return true;
}

bool CKVRaidAPI::ReadAllDiskPorts(int controller, DISK_PORT out[kPortCount])
{
    for (uint8_t p = 0; p < kPortCount; ++p)
        if (!kvc::ReadDiskPort(controller, p, out[p]))
            return false;
    return true;
}

bool CKVRaidAPI::SetRaidOptionValue(int controller, uint8_t slot, const uint8_t value[8])
{
    // The call below is given a 72-byte record: the 8 value bytes come first and the other 64 stay
    // zero.
    uint8_t record[72] = {};
    std::memcpy(record, value, 8);
    return kvc::SetRaidOptionValue(controller, slot, record);
}

// --- flags -------------------------------------------------------------------

void CKVRaidAPI::SetConfiguring(bool on) { m_configuring.set(on); }
bool CKVRaidAPI::IsConfiguring() { return m_configuring.get(); }

// Clearing is unconditional and returns true. Setting goes through a single testAndSet, so that
// checking and taking the flag cannot be split by another thread; the caller has to look at the
// result.
bool CKVRaidAPI::SetDeviceBusy(bool busy)
{
    if (!busy) {
        m_deviceBusy.set(false);
        return true;
    }
    return m_deviceBusy.testAndSet();
}

bool CKVRaidAPI::IsDeviceBusy() { return m_deviceBusy.get(); }
void CKVRaidAPI::SetFirmwareUpdating(bool on) { m_firmwareUpdating.set(on); }
bool CKVRaidAPI::IsFirmwareUpdating() { return m_firmwareUpdating.get(); }
void CKVRaidAPI::SetMiscSettingBusy(bool on) { m_miscSettingBusy.set(on); }
bool CKVRaidAPI::IsMiscSettingBusy() { return m_miscSettingBusy.get(); }
void CKVRaidAPI::SetHasController(bool on) { m_hasController = on; }
bool CKVRaidAPI::HasController() const { return m_hasController; }
void CKVRaidAPI::SetStartVisible(bool on) { m_startVisible = on; }
bool CKVRaidAPI::IsStartVisible() const { return m_startVisible; }

// --- selection ---------------------------------------------------------------

void CKVRaidAPI::SelectController(uint8_t& controller, uint8_t& raid)
{
    // Both arguments are input and output, corrected to what was really selected. For example,
    // controller 7 becomes 0; if raid 2 is not present there and slot 1 is the first present one
    // with two or more members, raid becomes 1.
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const uint8_t k = controller <= 3 ? controller : 0;
    m_currentController = k;
    controller = k;
    const CONTROLLER_PORT_INFO& info = m_cache[k].portInfo;
    const uint8_t r = raid;
    // A slot asked for by number is accepted even with a single member; only the search below
    // insists on more than one.
    if (r <= 4 && info.raid[r].nPresence == RAID_PRESENT) {
        m_currentRaid = r;
        return;
    }
    // An explicit request for no RAID is honoured and does not fall through to the search.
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
    // The selection may hold kNone instead of a slot, so the indexes are tested before they reach
    // the cache.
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

// Takes the lock separately from CurrentController, so a selection made between the two calls can
// change the pair.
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

// An index out of range gives a zeroed record, not an error. Like the other accessors it locks a
// non-recursive mutex, so it must not be called with m_cacheMutex held; SelectController therefore
// reads m_cache directly.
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

// The stored reading is what CheckHwMonitorAlarm compares with, so store a new one only after
// checking it, or its alarms no longer count as new.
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
    // The size comes from the cached member, which is a real array; the tables parameter is only a
    // pointer.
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

// Updates only the cached copy and sends nothing to the controller. A value whose flag is false is
// ignored, so one setting can change without disturbing the other.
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
    // The swap hands over the queued events and leaves the queue empty, so an event is taken only
    // once.
    out.swap(m_eventQueue);
    return out;
}

// Returns a reference to the member itself, so later changes show through it; copy it to keep a
// fixed state.
const MAIL_INFO& CKVRaidAPI::MailSettings() const
{
    return m_mail;
}

// --- offered, unused by the application ----------------------------------------

bool CKVRaidAPI::IsTenthCall()
{
    // The counter runs from 0 to 9 and wraps: starting at 0, nine calls return false and the tenth
    // returns true.
    m_callCounter = (m_callCounter + 1) % 10;
    return m_callCounter == 0;
}
