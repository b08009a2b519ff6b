// The main window's handling of the monitoring thread's reports and of the
// configuration jobs the pages start: it keeps the two controller snapshots,
// re-selects after a rescan, switches the rebuild strip, reports events and
// confirms a pending job from the events the controller raises for it.

#include <cstring>

#include "app/main_window.h"
#include "controller/events.h"
#include "controller/kvraid_api.h"
#include "shell/progress_message.h"

namespace {

constexpr int kListRoom = 16;

// Serves created and deleted RAIDs alike. For a deleted one the slot may be 0xFF, meaning that its
// RAID could not be identified.
struct Created {
    uint8_t controller;
    uint8_t slot;
};

// For a deleted spare the slot is just 0, as its report names the disk and no RAID.
struct SpareChange {
    uint8_t controller;
    uint8_t slot;
    uint8_t port;
};

// A list of the routing step; what does not fit is dropped.
template <typename T>
struct RoutingList {
    T item[kListRoom];
    int count = 0;

    void add(const T& v)
    {
        if (count < kListRoom)
            item[count++] = v;
    }
    bool hasSlot(uint8_t slot) const
    {
        for (int i = 0; i < count; ++i)
            if (item[i].slot == slot)
                return true;
        return false;
    }
};

// Compares all n bytes and does not stop at a terminator, so two fields are equal only if the
// bytes after their text agree as well.
bool sameText(const char* a, const char* b, size_t n)
{
    return std::memcmp(a, b, n) == 0;
}

// Limits the count to the five entries that the member loops and memberMatched can hold: a count
// of 7 gives 5.
int memberCount(const RAID_VOLUME& v)
{
    return v.nMemberCount < 5 ? v.nMemberCount : 5;
}

// Valid only for events whose nRaidByte is a slot number; for creations and deletions that byte is
// a page mask. A current RAID above 4 means none is selected, and then no event matches.
bool concernsCurrentRaid(const CONTROLLER_EVENT& e)
{
    const uint8_t raid = g_api.CurrentRaid();
    return raid <= 4 && g_api.CurrentController() == e.nController && raid == e.nRaidByte;
}

}  // namespace

// Works in a fixed order: snapshots first, then the events, which only collect created and deleted
// RAIDs and spares, then the verdict on a pending job, and last the reports of what was collected.
// Losing the controllers, a rescan and a lone settings change each return early.
void KVRaidMgrDlg::slotUpdateControllerState(bool bUpdate, EventInfoList event, int nCount)
{
    // 1. No controller any more.
    if (!bUpdate) {
        // The snapshots and counts are cleared before the strip and the mute button are updated,
        // so that the mute rule already finds an empty record.
        g_api.SetHasController(false);
        std::memset(m_controllerInfo, 0, sizeof m_controllerInfo);
        std::memset(m_previousControllerInfo, 0, sizeof m_previousControllerInfo);
        m_nControllerCount = 0;
        m_nPreviousControllerCount = 0;
        setRebuildDisplay(false);
        applyMuteButtonRule(0);
        emit InfoChanged();
        return;
    }

    // 2. Snapshots.
    std::memcpy(m_previousControllerInfo, m_controllerInfo, sizeof m_controllerInfo);
    // The old state must be saved before CopyControllerCache overwrites it, because reports of
    // removed disks and RAIDs take their names from it.
    m_nPreviousControllerCount = m_nControllerCount;
    m_nControllerCount = g_api.CopyControllerCache(m_controllerInfo);

    // The count is held to the list's real size, so a count that is too large or negative cannot
    // lead to an index outside it.
    nCount = qBound(0, nCount, static_cast<int>(event.size()));
    // True only if the whole call carries exactly one event and it has this code. The count is
    // tested first, so an empty list is never indexed.
    auto single = [&](uint32_t code) {
        return nCount == 1 && event[0].count == 1 && event[0].events[0].nCode == code;
    };

    // 3. After a rescan: select anew.
    if (single(kvc::EV_RESCAN)) {
        g_api.SetHasController(true);
        uint8_t c = 0;
        // 0xFF stands for no RAID until a slot is selected; the test for r <= 4 below tells the
        // two cases apart.
        uint8_t r = 0xFF;
        g_api.SelectController(c, r);
        applyMuteButtonRule(c);
        emit InfoChanged();
        // Selection item of six bytes, those not set staying kNone. The first byte is 2 when a
        // controller and a RAID follow, and 1 when only a controller does. Controller 0 with RAID
        // 3 gives 2, 0, 3.
        QByteArray item(6, char(kNone));
        if (r <= 4) {
            item[0] = 2;
            item[1] = char(c);
            item[2] = char(r);
            setRebuildDisplay(m_controllerInfo[c].portInfo.raid[r].nStatus == RAID_REBUILDING);
        } else {
            item[0] = 1;
            item[1] = char(c);
        }
        emit CurrentControllerUnplugged(item);
        return;
    }

    // 4. A settings change alone refreshes the settings page only.
    if (single(kvc::EV_PRIORITY_CHANGED) || single(kvc::EV_STANDBY_CHANGED)) {
        emit RaidMiscSettingChanged();
        return;
    }

    // 5. The events.
    RoutingList<Created> created;
    RoutingList<Created> deleted;
    RoutingList<SpareChange> sparesAdded;
    RoutingList<SpareChange> sparesDeleted;
    // Index k stands for member k of m_pendingVolume. The array starts empty on each call, so
    // creations and spare changes are judged by the events of a single call.
    bool memberMatched[5] = {};
    bool allHealthy = true;

    // Takes the port information delivered with the event as the controller's previous state, so
    // that reports marked as previous name things from that record.
    auto renewPrevious = [&](const KVC61X_EVENTINFO& record, uint8_t controller) {
        std::memcpy(&m_previousControllerInfo[controller].portInfo, &record.portInfo, sizeof record.portInfo);
    };

    // A creation's member on this port and page of RAID s.
    auto matchCreation = [&](uint8_t controller, uint8_t port, uint8_t s) {
        // Types 1 and 3 are the creation jobs. A slot above 4 means the page belongs to no RAID in
        // the records.
        if ((m_nConfigureType != 1 && m_nConfigureType != 3) || s > 4)
            return;
        const RAID_PORT& r = m_controllerInfo[controller].portInfo.raid[s];
        const int n = memberCount(m_pendingVolume);
        // Capacity and member count must both equal the pending job's before single members are
        // compared, so a different RAID created at the same time does not confirm it.
        if (r.nCapacity != m_pendingVolume.nTotalCapacity || r.nMemberCount != m_pendingVolume.nMemberCount || n == 0)
            return;
        for (int k = 0; k < n; ++k) {
            const RAID_MEMBER& m = r.member[k];
            // Port, page and size must all agree at the same position k, since one disk can give
            // its two pages to different RAIDs.
            if (m_pendingVolume.memberPort[k] == port && m.nByte0 == 1 && m.nPort == port
                && m.nPage == m_pendingVolume.memberPage[k] && m.nSize == m_pendingVolume.memberSize[k]) {
                memberMatched[k] = true;
                // A new RAID counts as healthy when normal, or when a RAID 1 is still in its
                // backup state. Any other status makes the job end as failed even if every member
                // matched.
                if (!(r.nStatus == RAID_NORMAL || (r.nStatus == RAID_BACKUP && r.nLevel == LEVEL_RAID1)))
                    allHealthy = false;
                return;
            }
        }
    };

    // A deletion's disks that carried this page.
    auto confirmDeletion = [&](const KVC61X_CONTROLLER_INFO* snapshot, uint8_t controller, uint8_t port,
                               uint8_t pageBits) {
        // Types 2 and 4 are the deletion jobs. The caller chooses the snapshot: the previous one
        // for a deleted RAID, the current one for a deleted spare.
        if ((m_nConfigureType != 2 && m_nConfigureType != 4) || m_pendingDeleteInfo.count == 0)
            return;
        const DISK_PORT& d = snapshot[controller].portInfo.disk[port];
        const int raids = m_pendingDeleteInfo.count < 5 ? m_pendingDeleteInfo.count : 5;
        for (int i = 0; i < raids; ++i) {
            // A reference, so the marks go into the pending record itself and remain for later
            // calls, unlike memberMatched.
            RAID_DELETE_DISKS& disks = m_pendingDeleteInfo.raid[i];
            const int n = m_pendingDeleteInfo.diskCount[i] < 5 ? m_pendingDeleteInfo.diskCount[i] : 5;
            for (int j = 0; j < n; ++j) {
                // The disk is recognised by model and serial, as the pending record is not
                // searched by port.
                if (!sameText(disks.szModel[j], d.szModel, 41) || !sameText(disks.szSerial[j], d.szSerial, 21))
                    continue;
                // Bit 0 of the mask stands for page 0 and bit 1 for page 1, so a mask of 3
                // confirms the disk's entries for both pages.
                if (((pageBits & 1) && disks.page[j] == 0) || ((pageBits & 2) && disks.page[j] == 1))
                    disks.confirmed[j] = 1;
            }
        }
    };

    auto findSpareMember = [&](uint8_t port) {
        const int n = memberCount(m_pendingVolume);
        for (int k = 0; k < n; ++k)
            if (m_pendingVolume.memberPort[k] == port)
                return k;
        return -1;
    };

    for (int i = 0; i < nCount; ++i) {
        const KVC61X_EVENTINFO& record = event[i];
        // Limits the record's own count to the size of its event array before the loop uses it.
        const int events = qBound(0, record.count, kvc::kMaxBatchEvents);
        for (int j = 0; j < events; ++j) {
            const CONTROLLER_EVENT e = record.events[j];
            const uint8_t c = e.nController;
            const uint8_t port = e.nPort;
            // Events without a valid controller are skipped here, because c indexes both snapshots
            // below.
            if (c >= kMaxControllers)
                continue;
            switch (e.nCode) {
            case kvc::EV_REBUILD_PROGRESS:
                if (concernsCurrentRaid(e))
                    setRebuildDisplay(true);
                break;
            case kvc::EV_REBUILT:
            case kvc::EV_MEMBER_UNPLUGGED_REBUILD_BROKEN:
            case kvc::EV_MEMBER_UNPLUGGED_REBUILD_DEGRADED:
                // Only the RAID selected at the moment switches the strip; the event is reported
                // whichever RAID it concerns.
                if (concernsCurrentRaid(e))
                    setRebuildDisplay(false);
                reportEvent(int(e.nCode), c, e.nRaidByte, port);
                break;
            case kvc::EV_MEMBER_PLUGGED_REBUILDING:
                if (concernsCurrentRaid(e))
                    setRebuildDisplay(true);
                reportEvent(int(e.nCode), c, e.nRaidByte, port);
                break;
            case kvc::EV_RAID_CREATED_ON_RAID_DISK:
            case kvc::EV_RAID_CREATED:
                // In creation and deletion events nRaidByte is a mask of the disk's pages: 1 is
                // page 0, 2 is page 1 and 3 is both. A mask of 0 names no page.
                if (e.nRaidByte == 0 || port >= kPortCount)
                    break;
                for (int g = 0; g < 2; ++g) {
                    if (!(e.nRaidByte & (1u << g)))
                        continue;
                    // The new RAID's slot is read from the current snapshot, which was refreshed
                    // before the events were walked.
                    const uint8_t s = m_controllerInfo[c].portInfo.disk[port].page[g].nRaidSlot;
                    matchCreation(c, port, s);
                    // Member disks of one RAID lead to the same slot, so it is listed once and
                    // gives one report, while matchCreation still runs for each port.
                    if (!created.hasSlot(s))
                        created.add({c, s});
                }
                break;
            case kvc::EV_RAID_DELETED:
                if (e.nRaidByte == 0 || port >= kPortCount)
                    break;
                // Must come before confirmDeletion and the slot lookup, as both read the previous
                // snapshot that this renews.
                renewPrevious(record, c);
                confirmDeletion(m_previousControllerInfo, c, port, e.nRaidByte);
                for (int g = 0; g < 2; ++g) {
                    if (!(e.nRaidByte & (1u << g)))
                        continue;
                    const CONTROLLER_PORT_INFO& prev = m_previousControllerInfo[c].portInfo;
                    const DISK_PORT& d = prev.disk[port];
                    uint8_t s = d.page[g].nRaidSlot;
                    // For a spare page the slot is searched by the RAID name and id stored with
                    // the page. If no present RAID carries both, s stays 0xFF and the report says
                    // "Unknown RAID".
                    if (d.page[g].nRole == PAGE_SPARE) {
                        s = 0xFF;
                        for (uint8_t r = 0; r < kRaidSlotCount && s == 0xFF; ++r)
                            if (prev.raid[r].nPresence == RAID_PRESENT
                                && sameText(prev.raid[r].szName, d.pageRaid[g].szRaidName, 41)
                                && sameText(prev.raid[r].szId, d.pageRaid[g].szRaidId, 21))
                                s = r;
                    }
                    if (!deleted.hasSlot(s))
                        deleted.add({c, s});
                }
                break;
            case kvc::EV_SPARE_ADDED:
                // In a spare job the first password byte of the pending volume holds the slot of
                // the RAID that gets the spare. Only spares of such a pending job are collected
                // and reported.
                if (m_nConfigureType == 5 && m_pendingVolume.password[0] == e.nRaidByte) {
                    const int k = findSpareMember(port);
                    if (k >= 0) {
                        memberMatched[k] = true;
                        sparesAdded.add({c, e.nRaidByte, port});
                    }
                }
                break;
            case kvc::EV_SPARE_DELETED:
                if (m_nConfigureType == 6) {
                    const int k = findSpareMember(port);
                    if (k >= 0) {
                        memberMatched[k] = true;
                        sparesDeleted.add({c, 0, port});
                    }
                } else if ((m_nConfigureType == 2 || m_nConfigureType == 4) && port < kPortCount) {
                    confirmDeletion(m_controllerInfo, c, port, e.nRaidByte);
                }
                break;
            case kvc::EV_PRIORITY_CHANGED:
            case kvc::EV_STANDBY_CHANGED:
            case kvc::EV_PASSWORD_CHANGED:
                break;
            default:
                // Codes handled nowhere above end here; reportEvent drops those without a rule.
                renewPrevious(record, c);
                reportEvent(int(e.nCode), c, e.nRaidByte, port);
                break;
            }
        }
    }

    // 8. Completion.
    const bool progressShown = m_pProgressMessage && m_pProgressMessage->isVisible();
    auto matchedMembers = [&] {
        int m = 0;
        for (int k = 0; k < memberCount(m_pendingVolume); ++k)
            m += memberMatched[k] ? 1 : 0;
        return m;
    };
    if (created.count > 0) {
        if (m_nConfigureType == 1 || m_nConfigureType == 3) {
            const int m = matchedMembers();
            // A job is concluded only when at least one member matched and the progress window is
            // visible; otherwise it stays pending.
            if (m > 0 && progressShown) {
                // Success needs every member: with 4 pending and 3 matched the window gets false.
                // The pending volume is cleared only afterwards, because memberCount still reads
                // it here.
                emit closeProgressMessage(m == memberCount(m_pendingVolume) && allHealthy);
                m_nConfigureType = 0;
                std::memset(&m_pendingVolume, 0, sizeof m_pendingVolume);
            }
        }
        // Reported with or without a pending job, so RAIDs created by other means are shown too.
        for (int i = 0; i < created.count; ++i)
            reportEvent(kvc::EV_RAID_CREATED, created.item[i].controller, created.item[i].slot, 0);
    }
    if (deleted.count > 0) {
        if (m_nConfigureType == 2 || m_nConfigureType == 4) {
            int set = 0;
            // Starts true and would stay so with no disks to check, which is why set > 0 is
            // required as well before the job is concluded.
            bool all = true;
            const int raids = m_pendingDeleteInfo.count < 5 ? m_pendingDeleteInfo.count : 5;
            for (int i = 0; i < raids; ++i) {
                const int n = m_pendingDeleteInfo.diskCount[i] < 5 ? m_pendingDeleteInfo.diskCount[i] : 5;
                for (int j = 0; j < n; ++j) {
                    const bool confirmed = m_pendingDeleteInfo.raid[i].confirmed[j] != 0;
                    set += confirmed ? 1 : 0;
                    all = all && confirmed;
                }
            }
            if (set > 0 && progressShown) {
                emit closeProgressMessage(all);
                m_nConfigureType = 0;
                std::memset(&m_pendingDeleteInfo, 0, sizeof m_pendingDeleteInfo);
            }
        }
        for (int i = 0; i < deleted.count; ++i)
            reportEvent(kvc::EV_RAID_DELETED, deleted.item[i].controller, deleted.item[i].slot, 0);
    }
    if (sparesAdded.count > 0 || sparesDeleted.count > 0) {
        if ((sparesAdded.count > 0 && m_nConfigureType == 5) || (sparesDeleted.count > 0 && m_nConfigureType == 6)) {
            const int m = matchedMembers();
            if (m > 0 && progressShown) {
                emit closeProgressMessage(m == memberCount(m_pendingVolume));
                m_nConfigureType = 0;
                std::memset(&m_pendingVolume, 0, sizeof m_pendingVolume);
            }
        }
        // Slot and port are both passed on, because this report names the RAID as well as the
        // disk.
        for (int i = 0; i < sparesAdded.count; ++i)
            reportEvent(kvc::EV_SPARE_ADDED, sparesAdded.item[i].controller, sparesAdded.item[i].slot,
                        sparesAdded.item[i].port);
        for (int i = 0; i < sparesDeleted.count; ++i)
            reportEvent(kvc::EV_SPARE_DELETED, sparesDeleted.item[i].controller, 0, sparesDeleted.item[i].port);
    }
    emit InfoChanged();
}

void KVRaidMgrDlg::slotUpdateRebuildingProgress(unsigned char nController, unsigned char nRaidPort)
{
    if (nController >= kMaxControllers || nRaidPort >= kRaidSlotCount)
        return;
    // A fresh copy of this one RAID is put into the current snapshot; the previous snapshot and
    // the other slots keep their state.
    RAID_PORT rp = g_api.CopyController(nController).portInfo.raid[nRaidPort];
    std::memcpy(&m_controllerInfo[nController].portInfo.raid[nRaidPort], &rp, sizeof rp);
    if (nController == g_api.CurrentController() && nRaidPort == g_api.CurrentRaid())
        setRebuildDisplay(true);
    // The signal passes the address of a local variable, so a receiver must use it during the call
    // and must not keep it.
    emit RebuildDataChanged(nController, nRaidPort, &rp);
}

void KVRaidMgrDlg::slotShowSystemInfoFault(unsigned char nController, unsigned char nSystemInfoFault)
{
    if (nController >= kMaxControllers || g_api.CopyHwMonitor(nController).nPresent != 1)
        return;
    // The whole fault byte goes along as the raid argument, because its higher bits tell which
    // voltages are out of range. The other two alarms need no such detail and pass 0.
    if (nSystemInfoFault & 0x01)
        reportEvent(kvc::EV_VOLTAGE_ALARM, nController, nSystemInfoFault, 0);
    if (nSystemInfoFault & 0x02)
        reportEvent(kvc::EV_FAN_ALARM, nController, 0, 0);
    if (nSystemInfoFault & 0x04)
        reportEvent(kvc::EV_TEMPERATURE_ALARM, nController, 0, 0);
    emit EventLogChanged();
    if (nController == g_api.CurrentController())
        emit SystemInfoDataChanged();
}

void KVRaidMgrDlg::slotShowProgressMessage(RAID_VOLUME* raidVolume, int deleteRaidCount, RAID_DELETEINFO* del,
                                           unsigned char nConfigureType)
{
    // A negative count marks a job described by raidVolume, such as a creation or a spare change;
    // zero or more marks a deletion described by del. The records are copied, so the caller's need
    // not outlive the call.
    if (deleteRaidCount < 0) {
        if (raidVolume)
            std::memcpy(&m_pendingVolume, raidVolume, sizeof m_pendingVolume);
    } else if (del) {
        std::memcpy(&m_pendingDeleteInfo, del, sizeof m_pendingDeleteInfo);
        // The record describes five RAIDs at most.
        m_pendingDeleteInfo.count = static_cast<uint8_t>(deleteRaidCount < 5 ? deleteRaidCount : 5);
    }
    // The type is what arms the matching of events, and it is set even when there is no progress
    // window to show.
    m_nConfigureType = nConfigureType;
    if (!m_pProgressMessage)
        return;
    m_pProgressMessage->move(popupPosition());
    m_pProgressMessage->show();
    m_pProgressMessage->startProgress();
}

// Drops the pending job completely: type, both records and the API's configuring flag. Events that
// arrive later then find no job to confirm.
void KVRaidMgrDlg::slotUpdateProgressWindowState()
{
    m_nConfigureType = 0;
    std::memset(&m_pendingDeleteInfo, 0, sizeof m_pendingDeleteInfo);
    std::memset(&m_pendingVolume, 0, sizeof m_pendingVolume);
    if (g_api.IsConfiguring())
        g_api.SetConfiguring(false);
}

void KVRaidMgrDlg::slotConfigureJobFinished(bool bSuccess, int nConfigureType)
{
    // A late result of another job type must not end the one now pending, so the types have to
    // agree.
    if (bSuccess || m_nConfigureType == 0 || m_nConfigureType != nConfigureType)
        return;
    // The controller did not take the job, so no event will confirm it: it
    // ends now, not in the time-out and its restart question. The job is
    // cleared before the failure box, which lets other events run.
    slotUpdateProgressWindowState();
    emit closeProgressMessage(false);
}
