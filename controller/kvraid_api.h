#pragma once
// CKVRaidAPI: the one object through which the manager reaches the
// controllers. It keeps the controller cache, the enclosure readings, the
// flags that keep the threads apart, the selection, the application folder,
// the queue of reported events and the mail settings.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include <QList>
#include <QString>

#include "controller/locked_flag.h"
#include "controller/records.h"

class QFile;

// Receives one notification mail: the arguments of the mail client, in order.
using MailClientFactory =
    std::function<void(const QString& server, quint16 port, const QString& from, const QString& recipients,
                       const QString& user, const QString& password, const QString& subject, const QString& body,
                       bool popBeforeSmtp, const QString& popServer, quint16 popPort)>;

class CKVRaidAPI {
public:
    CKVRaidAPI();
    virtual ~CKVRaidAPI();
    CKVRaidAPI(const CKVRaidAPI&) = delete;
    CKVRaidAPI& operator=(const CKVRaidAPI&) = delete;

    // --- folder ---
    void SetAppFolder(const QString& folder);
    QString GetAppFolder() const;

    // --- scan, refresh, readings ---
    // stop is asked before each drive a probe touches; a scan it cuts short
    // leaves the cache as it was and returns the count held there.
    int ScanControllers(const std::function<bool()>& stop = {});
    bool RefreshController(int controller);
    bool ReadSmartTables(int controller, SMART_ATTRIBUTE tables[kPortCount][kSmartEntries]);
    bool ReadSystemInfo(int controller, CONTROLLER_SYSTEM_INFO& out);
    void ReadHwMonitor(int count);
    bool CheckHwMonitorAlarm(const HW_MONITOR_INFO& fresh, int controller, uint8_t* fault);
    bool DetectDriveChange();
    bool SetForceRescan(uint8_t request);
    void SetCommandSignature(uint32_t signature);

    // --- events and jobs (forwarders) ---
    bool PollControllerEvents(int controller, uint8_t kind[2], HW_MONITOR_INFO& hw);
    int CollectControllerEvents(int controller, CONTROLLER_PORT_INFO& record, const uint8_t kind[2],
                                CONTROLLER_EVENT* events, int& count);
    int GetRebuildProgress(int controller, uint8_t slot);
    bool ConfigureRaid(uint8_t controller, int count, const RAID_VOLUME* list, int secondCount,
                       const RAID_VOLUME* second, uint8_t mode);
    bool ConfigureSpare(int controller, uint8_t count, const SPARE_DISK_INFO* spares, uint8_t slot, uint8_t mode);
    int FlashControllerFirmware(int controller, int flashCopies, int imageLength, uint8_t* image);
    int GetFirmwareProgress(int controller);
    bool SetDiskLocateLed(bool on, uint8_t controller, const uint8_t* ports, int count);

    // --- flags ---
    void SetConfiguring(bool on);
    bool IsConfiguring();
    // With true: takes the device in one step; false when another holder has it.
    bool SetDeviceBusy(bool busy);
    bool IsDeviceBusy();
    void SetFirmwareUpdating(bool on);
    bool IsFirmwareUpdating();
    void SetMiscSettingBusy(bool on);
    bool IsMiscSettingBusy();
    void SetHasController(bool on);
    bool HasController() const;
    void SetStartVisible(bool on);
    bool IsStartVisible() const;

    // --- selection ---
    void SelectController(uint8_t& controller, uint8_t& raid);
    bool IsCurrentRaidRebuildable();
    uint8_t CurrentController() const;
    uint8_t CurrentRaid() const;

    // --- the cache, read through copies and written under the cache lock ---
    int CopyControllerCache(KVC61X_CONTROLLER_INFO out[kMaxControllers]) const;
    int ControllerCount() const;
    KVC61X_CONTROLLER_INFO CopyController(int controller) const;
    void CopyHwMonitor(HW_MONITOR_INFO out[kMaxControllers]) const;
    HW_MONITOR_INFO CopyHwMonitor(int controller) const;
    void StoreHwMonitor(int controller, const HW_MONITOR_INFO& hw);
    void StoreSmartTables(int controller, const SMART_ATTRIBUTE tables[kPortCount][kSmartEntries]);
    void StoreRaidPort(int controller, uint8_t slot, const RAID_PORT& rp);
    void StoreDiskPort(int controller, uint8_t port, const DISK_PORT& dp);
    // Replaces one whole cache entry and sets the controller count (0 to 4).
    void StoreController(int controller, const KVC61X_CONTROLLER_INFO& info, int count);
    // Re-reads one RAID slot or disk port from the controller into the cache.
    bool RefreshRaidPort(int controller, uint8_t slot);
    bool RefreshDiskPort(int controller, uint8_t port);
    // Writes the settings the settings worker changed into the cached RAID.
    void StoreRaidSettings(int controller, uint8_t slot, bool timerSet, uint16_t timer, bool prioritySet,
                           uint8_t priority);

    // --- display and configuration operations ---
    void CharsToString(const char* field, QString& out, uint8_t length) const;
    void CharsToStringAny(const char* field, QString& out, uint8_t length) const;
    int FormatCapacity(bool fromSectors, uint32_t value, QString& out) const;
    int GetDiskPorts(const CONTROLLER_PORT_INFO& info, DISK_LIST* out) const;
    int GetRaidPorts(const CONTROLLER_PORT_INFO& info, RAID_LIST* out) const;
    int GroupRaidMembers(const CONTROLLER_PORT_INFO& info, RAID_LIST* out) const;
    int ListFreeDisks(const KVC61X_CONTROLLER_INFO& info, FREE_DISK_LIST* out) const;
    int ListSpareCandidates(const KVC61X_CONTROLLER_INFO& info, uint8_t raidSlot, FREE_DISK_LIST* out) const;
    int ListSameRaidDisks(const CONTROLLER_PORT_INFO& info, uint8_t port, uint8_t page, FREE_DISK_LIST* out) const;
    uint32_t GetDiskCapacityInfo(const CONTROLLER_PORT_INFO& info, uint8_t port, uint8_t* pageFlags = nullptr,
                                 uint32_t* used = nullptr, uint32_t* start = nullptr, uint8_t* raidSlot = nullptr,
                                 uint8_t* memberIndex = nullptr) const;
    uint32_t GetDiskCapacityInfoEx(const CONTROLLER_PORT_INFO& info, uint8_t port, uint32_t* pageFlags = nullptr,
                                   uint8_t* raidSlot = nullptr) const;
    uint32_t CalcRaidCapacity(const RAID_VOLUME& volume) const;
    uint32_t CalcRaidCapacityStrict(const RAID_VOLUME& volume) const;
    uint32_t GetRaidMemberSize(const CONTROLLER_PORT_INFO& info, uint8_t raidSlot) const;
    bool PrepareBasicRaidVolume(const KVC61X_CONTROLLER_INFO& info, uint32_t level, RAID_VOLUME& out) const;
    int GetSupportedRaidLevels(int controller, uint8_t levels[4]) const;
    bool CheckRaidPasswords(const CONTROLLER_PORT_INFO& info, const int32_t* raidSlots, int count,
                            uint8_t* hasPassword, uint8_t password[8]) const;
    bool EvaluateDiskCounts(int32_t layout[9], bool reserveHeld, int width, int minimum) const;
    // The same on the packed record, copied in and out (no pointer into it).
    bool EvaluateDiskCounts(DISK_LAYOUT& layout, bool reserveHeld, int width, int minimum) const;

    // --- mail ---
    void SetMailSettings(const MAIL_INFO& settings);
    void SendMailNotification(const QString& body, const MAIL_INFO* settings = nullptr);
    const MAIL_INFO& MailSettings() const;
    static void SetMailClientFactory(MailClientFactory factory);
    // The product name that ends the subject of every mail.
    static void SetMailProductName(const QString& name);
    static QString MailProductName();

    // --- event texts, event log, application-folder files ---
    void BuildEventText(const EVENT_LOG_INFO& event, QString& displayText, QString& sourceText) const;
    // Queues the event and appends its line to the log, a regular file only
    // (never a link, a pipe or a device); a log that cannot take it is told
    // once on standard error.
    void AppendEventLog(const EVENT_LOG_INFO& event);
    // Opens the log for reading when it is a regular file, never through a
    // link and never waiting on a pipe; false otherwise.
    bool OpenEventLog(QFile& log) const;
    // The events reported since the viewer last took them; emptied by the call.
    QList<EVENT_LOG_INFO> TakeEventQueue();
    bool AccessBackupInfo(uint8_t mode, BACKUP_INFO& info);
    bool WriteHeartbeat(uint8_t mode);

    // --- offered, unused by the application ---
    bool ReadAllRaidPorts(int controller, RAID_PORT out[kRaidSlotCount]);
    bool ReadAllDiskPorts(int controller, DISK_PORT out[kPortCount]);
    bool SetRaidOptionValue(int controller, uint8_t slot, const uint8_t value[8]);
    uint8_t GetMemberPageBits(const CONTROLLER_PORT_INFO& info, uint8_t port) const;
    bool IsTenthCall();
    bool FindDiskInState7(const CONTROLLER_PORT_INFO& info, uint8_t& port) const;

private:
    // Reads the SMART tables of the ports that qualify; true when any was read.
    static bool ApplySmartRule(int controller, const CONTROLLER_PORT_INFO& info,
                               SMART_ATTRIBUTE tables[kPortCount][kSmartEntries]);

    // The flags that keep the threads apart.
    LockedFlag m_configuring;
    LockedFlag m_deviceBusy;
    LockedFlag m_firmwareUpdating;
    LockedFlag m_miscSettingBusy;
    std::atomic<bool> m_hasController{false};
    int32_t m_callCounter = 0;
    QString m_appFolder;
    std::atomic<bool> m_startVisible{false};

    mutable std::mutex m_cacheMutex;   // guards the members below up to m_hwMonitor
    int32_t m_controllerCount = 0;
    uint8_t m_currentController = 0;
    uint8_t m_currentRaid = kNone;
    KVC61X_CONTROLLER_INFO m_cache[kMaxControllers];
    HW_MONITOR_INFO m_hwMonitor[kMaxControllers];

    // GUI thread only.
    QList<EVENT_LOG_INFO> m_eventQueue;
    // The log whose refusal was told on standard error; cleared by a write.
    QString m_refusedEventLog;
    MAIL_INFO m_mail;
};

extern CKVRaidAPI g_api;
