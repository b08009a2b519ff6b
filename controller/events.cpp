/*
 * Turns a controller's change bits and successive state records into events. PollControllerEvents
 * reads the bits, sorts them into a kind and acknowledges them; CollectControllerEvents takes that
 * kind, reads a fresh record and compares it with the one kept from before. The comparison runs
 * over disks, then leavers, then RAIDs, then settings, and the matched array filled by the disk
 * pass tells the leaver pass which old ports are accounted for. Last records, settings and
 * percentages live in the shared device state, which is used under the device lock.
 */
#include "controller/events.h"

#include <algorithm>
#include <cstring>

#include "controller/controller_operation.h"
#include "controller/state_reading.h"
#include "platform/clock.h"

namespace kvc {

namespace {

// Gives a blank entry instead of a null, so callers can read a status or compare names for a slot
// number taken straight from a disk page. The blank one is static because a reference to it is
// returned.
const RAID_PORT& raidAt(const CONTROLLER_PORT_INFO& rec, uint8_t slot)
{
    // A slot number outside 0 to 4 names no RAID.
    static const RAID_PORT none{};
    return slot < kRaidSlotCount ? rec.raid[slot] : none;
}

bool sameDisk(const DISK_PORT& a, const DISK_PORT& b)
{
    return std::memcmp(a.szModel, b.szModel, 40) == 0 && std::memcmp(a.szSerial, b.szSerial, 20) == 0;
}

bool sameRaid(const RAID_PORT& a, const RAID_PORT& b)
{
    return std::memcmp(a.szName, b.szName, 40) == 0 && std::memcmp(a.szId, b.szId, 20) == 0;
}

bool raidMatchesPage(const RAID_PORT& r, const DISK_PAGE_RAID& page)
{
    return std::memcmp(r.szName, page.szRaidName, 40) == 0 && std::memcmp(r.szId, page.szRaidId, 20) == 0;
}

bool isDisk(uint8_t state)
{
    return state == DISK_SINGLE || state == DISK_RAID_PAGES;
}

// Port p is member m of r on page g.
bool isMember(uint8_t p, uint8_t m, const RAID_PORT& r, uint8_t g)
{
    return r.nPresence == RAID_PRESENT && r.nMemberCount != 0 && m < 5 && r.member[m].nPort == p
           && r.member[m].nPage == g;
}

// The member entries of r that count, for the lists a disk may appear in.
int memberEntries(const RAID_PORT& r)
{
    return r.nMemberCount < 5 ? r.nMemberCount : 5;
}

bool hasMemberOnPort(const RAID_PORT& r, uint8_t port)
{
    for (int m = 0; m < memberEntries(r); ++m)
        if (r.member[m].nPort == port)
            return true;
    return false;
}

// Where a RAID of one record stands in the other: the same slot when it holds
// the same RAID, else the first present slot that does, else the same slot.
int findRaid(const CONTROLLER_PORT_INFO& in, int slot, const RAID_PORT& r)
{
    if (in.raid[slot].nPresence != 0 && sameRaid(in.raid[slot], r))
        return slot;
    for (int s = 0; s < kRaidSlotCount; ++s)
        if (in.raid[s].nPresence != 0 && sameRaid(in.raid[s], r))
            return s;
    // The slot returned here may be empty or hold another RAID, so a caller that needs the same
    // RAID checks with sameRaid, as compareRaids does for a finished rebuild.
    return slot;
}

// Appends to the caller's array, which must have room for kMaxBatchEvents entries. The meaning of
// raidByte depends on the code: for some it is a RAID slot, for others a page mask where 1 is page
// 0, 2 is page 1 and 3 is both.
class Batch {
public:
    Batch(int controller, CONTROLLER_EVENT* events) : m_controller(controller), m_events(events) {}

    // A batch holds ten events; what does not fit is dropped.
    void add(uint32_t code, uint8_t port, uint8_t raidByte = 0)
    {
        if (m_count >= kMaxBatchEvents)
            return;
        CONTROLLER_EVENT e;
        e.nCode = code;
        e.nController = static_cast<uint8_t>(m_controller);
        e.nRaidByte = raidByte;
        e.nPort = port;
        std::memcpy(&m_events[m_count++], &e, sizeof e);
    }
    int count() const { return m_count; }

private:
    int m_controller;
    CONTROLLER_EVENT* m_events;
    int m_count = 0;
};

void spareLookup(const CONTROLLER_PORT_INFO& rec, uint8_t p, Batch& batch)
{
    const DISK_PAGE_RAID& page = rec.disk[p].pageRaid[0];
    for (uint8_t r = 0; r < kRaidSlotCount; ++r) {
        if (raidMatchesPage(rec.raid[r], page)) {
            batch.add(EV_SPARE_ADDED, p, r);
            return;
        }
    }
}

uint8_t pageBits(const CONTROLLER_PORT_INFO& rec, uint8_t p)
{
    uint8_t bits = 0;
    GetDiskPageBits(rec, p, bits);
    return bits;
}

// A. Disks present in the new record.
void compareDisks(const CONTROLLER_PORT_INFO& nw, const CONTROLLER_PORT_INFO& old, bool matched[5], Batch& batch)
{
    for (uint8_t p = 0; p < kPortCount; ++p) {
        const DISK_PORT& a = nw.disk[p];
        if (!isDisk(a.nState))
            continue;
        const DISK_PORT& b = old.disk[p];
        if (isDisk(b.nState) && sameDisk(a, b)) {
            matched[p] = true;
            if (b.nState == DISK_SINGLE && a.nState == DISK_SINGLE)
                continue;
            if (b.nState == DISK_RAID_PAGES && a.nState == DISK_SINGLE) {
                if (raidAt(old, b.page[0].nRaidSlot).nPresence == RAID_PRESENT_AS_SINGLES)
                    continue;
                if (b.page[0].nRole == PAGE_SPARE)
                    batch.add(EV_SPARE_DELETED, p, 1);
                else
                    batch.add(EV_RAID_DELETED, p, pageBits(old, p));
                continue;
            }
            if (b.nState == DISK_SINGLE && a.nState == DISK_RAID_PAGES) {
                const bool nowSpare = a.page[0].nRole == PAGE_SPARE;
                // A single disk can still carry the spare role on page 0. When it then shows RAID
                // pages, its RAID's status decides: rebuilding or degraded gives a member event,
                // normal gives a spare or a created RAID, and any other status is reported just
                // for a spare.
                if (b.page[0].nRole == PAGE_SPARE) {
                    const uint8_t slot = a.page[0].nRaidSlot;
                    switch (raidAt(nw, slot).nStatus) {
                    case RAID_REBUILDING: batch.add(EV_MEMBER_PLUGGED_REBUILDING, p, slot); break;
                    case RAID_DEGRADED: batch.add(EV_MEMBER_PLUGGED_DEGRADED, p, slot); break;
                    case RAID_NORMAL:
                        if (nowSpare)
                            spareLookup(nw, p, batch);
                        else
                            batch.add(EV_RAID_CREATED, p, pageBits(nw, p));
                        break;
                    default:
                        if (nowSpare)
                            spareLookup(nw, p, batch);
                        break;
                    }
                } else if (nowSpare) {
                    spareLookup(nw, p, batch);
                } else {
                    batch.add(EV_RAID_CREATED, p, pageBits(nw, p));
                }
                continue;
            }
            // Both sides have RAID pages, so these are compared one by one. Plugged and
            // added-spare events carry the RAID slot; created, deleted and deleted-spare events
            // carry the page mask. If both pages gained new RAIDs, two events follow, with 1 and
            // 2.
            uint8_t slot[2], bits = 0, code[2];
            CompareDiskPages(nw, p, old, p, slot, bits, code);
            if (code[0] == EV_MEMBER_PLUGGED_REBUILDING)
                batch.add(code[0], p, a.page[0].nRaidSlot);
            else if (code[0] == EV_RAID_CREATED_ON_RAID_DISK || code[0] == EV_RAID_DELETED
                     || code[0] == EV_SPARE_DELETED)
                batch.add(code[0], p, 1);
            else if (code[0] == EV_SPARE_ADDED)
                batch.add(code[0], p, slot[0]);
            if (code[1] == EV_RAID_CREATED_ON_RAID_DISK || code[1] == EV_RAID_DELETED)
                batch.add(code[1], p, 2);
            continue;
        }

        // A2: the same disk at another old port.
        bool found = false;
        // Old ports already paired with a disk are passed over, so one old disk is not matched
        // twice.
        for (uint8_t q = 0; q < kPortCount && !found; ++q) {
            if (matched[q])
                continue;
            const DISK_PORT& bq = old.disk[q];
            if (!isDisk(bq.nState)) {
                matched[q] = true;
                continue;
            }
            if (!sameDisk(a, bq))
                continue;
            found = true;
            matched[q] = true;
            if (bq.nState == DISK_SINGLE && a.nState == DISK_SINGLE)
                break;
            if (bq.nState == DISK_RAID_PAGES && a.nState == DISK_SINGLE) {
                // A deletion is reported at the old port q, where the RAID pages were, and a
                // creation at the new port p.
                batch.add(EV_RAID_DELETED, q, pageBits(old, q));
                break;
            }
            if (bq.nState == DISK_SINGLE && a.nState == DISK_RAID_PAGES) {
                if (bq.page[0].nRole != PAGE_SPARE)
                    batch.add(EV_RAID_CREATED, p, pageBits(nw, p));
                break;
            }
            uint8_t slot[2], bits = 0, code[2];
            CompareDiskPages(nw, p, old, q, slot, bits, code);
            if (code[0] == EV_RAID_CREATED_ON_RAID_DISK)
                batch.add(code[0], p, 1);
            else if (code[0] == EV_RAID_DELETED)
                batch.add(code[0], q, 1);
            if (code[1] == EV_RAID_CREATED_ON_RAID_DISK)
                batch.add(code[1], p, 2);
            else if (code[1] == EV_RAID_DELETED)
                batch.add(code[1], q, 2);
        }
        if (found)
            continue;

        // A3: a newly plugged disk.
        if (a.nState == DISK_SINGLE || a.page[0].nRole == PAGE_SPARE) {
            batch.add(EV_DISK_PLUGGED, p);
            continue;
        }
        // A member is reported through the first present RAID that lists this port, with a code
        // chosen by that RAID's status. A disk with pages in two RAIDs thus gives one event, and a
        // disk that no RAID lists gives none.
        for (uint8_t r = 0; r < kRaidSlotCount; ++r) {
            const RAID_PORT& raid = nw.raid[r];
            if (raid.nPresence == 0 || raid.nMemberCount == 0 || !hasMemberOnPort(raid, p))
                continue;
            if (raid.nMemberCount == 1) {
                batch.add(EV_DISK_PLUGGED, p);
                break;
            }
            uint32_t code = EV_MEMBER_PLUGGED_BROKEN;
            switch (raid.nStatus) {
            case RAID_NORMAL: code = EV_MEMBER_PLUGGED_NORMAL; break;
            case RAID_REBUILDING: code = EV_MEMBER_PLUGGED_REBUILDING; break;
            case RAID_DEGRADED: code = EV_MEMBER_PLUGGED_DEGRADED; break;
            case RAID_BACKUP: code = EV_MEMBER_PLUGGED_BACKUP; break;
            default: break;
            }
            batch.add(code, p, r);
            break;
        }
    }
}

// B. Disks of the old record that are gone.
void findLeavers(const CONTROLLER_PORT_INFO& nw, const CONTROLLER_PORT_INFO& old, const bool matched[5], Batch& batch)
{
    for (uint8_t q = 0; q < kPortCount; ++q) {
        const DISK_PORT& b = old.disk[q];
        if (matched[q] || !isDisk(b.nState))
            continue;
        if (b.nState == DISK_SINGLE || b.page[0].nRole == PAGE_SPARE) {
            batch.add(EV_DISK_UNPLUGGED, q);
            continue;
        }
        for (uint8_t r = 0; r < kRaidSlotCount; ++r) {
            const RAID_PORT& was = old.raid[r];
            if (was.nPresence == 0 || was.nMemberCount == 0 || !hasMemberOnPort(was, q))
                continue;
            if (was.nMemberCount == 1) {
                batch.add(EV_DISK_UNPLUGGED, q, r);
                break;
            }
            // The RAID may stand in another slot now, so its new status is read through findRaid,
            // while the event keeps the old slot r.
            const RAID_PORT& now = nw.raid[findRaid(nw, r, was)];
            uint32_t code = 0;
            // The same new status gives a different code depending on the old one: degraded is
            // EV_MEMBER_UNPLUGGED_REBUILD_DEGRADED if the RAID was rebuilding and
            // EV_MEMBER_UNPLUGGED_DEGRADED if it was not. Still rebuilding gives the same code
            // either way.
            if (was.nStatus == RAID_REBUILDING) {
                // A rebuild that cannot go on now (state 0Fh) is still a
                // member leaving a rebuilding RAID.
                if (now.nStatus == RAID_DEGRADED)
                    code = EV_MEMBER_UNPLUGGED_REBUILD_DEGRADED;
                else if (now.nStatus == RAID_BROKEN)
                    code = EV_MEMBER_UNPLUGGED_REBUILD_BROKEN;
                else if (now.nStatus == RAID_REBUILDING)
                    code = EV_MEMBER_UNPLUGGED_REBUILDING;
            } else {
                if (now.nStatus == RAID_DEGRADED)
                    code = EV_MEMBER_UNPLUGGED_DEGRADED;
                else if (now.nStatus == RAID_BROKEN)
                    code = EV_MEMBER_UNPLUGGED_BROKEN;
                else if (now.nStatus == RAID_REBUILDING)
                    code = EV_MEMBER_UNPLUGGED_REBUILDING;
            }
            // Without a code, for example when the RAID is normal now, the loop goes on to the
            // next RAID that lists this port.
            if (code) {
                batch.add(code, q, r);
                break;
            }
        }
    }
}

// C. RAIDs that finished or continue a rebuild.
void compareRaids(const CONTROLLER_PORT_INFO& nw, const CONTROLLER_PORT_INFO& old, Batch& batch)
{
    for (uint8_t r = 0; r < kRaidSlotCount; ++r) {
        const RAID_PORT& now = nw.raid[r];
        if (now.nPresence == 0)
            continue;
        if (now.nStatus != RAID_REBUILDING && now.nStatus != RAID_NORMAL && now.nStatus != RAID_BACKUP)
            continue;
        const RAID_PORT& was = old.raid[findRaid(old, r, now)];
        if (now.nStatus == RAID_NORMAL) {
            // findRaid may fall back to an unrelated old entry, so sameRaid keeps a new RAID from
            // passing as rebuilt when the slot's former RAID was rebuilding.
            if ((was.nStatus == RAID_REBUILDING || was.nStatus == RAID_BACKUP) && sameRaid(old.raid[r], now))
                batch.add(EV_REBUILT, 0, r);
        } else if (was.nStatus == now.nStatus && now.nRebuildState != 0x0F
                   && now.nRebuildState == was.nRebuildState) {
            // Progress needs the same status and rebuild state in both records. State 0Fh is left
            // out, as such a rebuild is not moving.
            batch.add(EV_REBUILD_PROGRESS, 0, r);
        }
    }
}

// D. Settings against the last values seen for this controller.
void compareSettings(int controller, Batch& batch)
{
    // The value read replaces the last one at once: with a last priority of 0, reading 2 adds an
    // event, and reading 2 again adds none. Slots that cannot be read or hold no RAID keep their
    // last values.
    LastSettings* last = Device().lastSettings[controller];
    for (uint8_t r = 0; r < kRaidSlotCount; ++r) {
        RAID_PORT rp;
        std::memset(&rp, 0, sizeof rp);
        if (!ReadRaidPort(controller, r, rp))
            continue;
        if (rp.nPresence != RAID_PRESENT && rp.nPresence != RAID_PRESENT_AS_SINGLES)
            continue;
        if (rp.nRebuildPriority != last[r].priority) {
            batch.add(EV_PRIORITY_CHANGED, 0, r);
            last[r].priority = rp.nRebuildPriority;
        }
        if (rp.nStandbyTimer != last[r].standbyTimer) {
            batch.add(EV_STANDBY_CHANGED, 0, r);
            last[r].standbyTimer = rp.nStandbyTimer;
        }
        if (std::memcmp(rp.password, last[r].password, 8) != 0) {
            batch.add(EV_PASSWORD_CHANGED, 0, r);
            std::memcpy(last[r].password, rp.password, 8);
        }
    }
}

// The ten bytes after the two command bytes line up with reply bytes 496 to 505. For KIND_HIGH_BIT
// only bit 40h of the last one is sent, so other pending bits are left unacknowledged; for the
// other kinds all bits are sent.
bool ackEvents(const ControllerSession& session, uint8_t kind)
{
    uint8_t req[12] = {1, 3};
    if (kind == KIND_HIGH_BIT)
        req[2 + 9] = 0x40;
    else
        std::memset(req + 2, 0xFF, 10);
    SectorBuffer reply;
    return ExchangeVendorCommand(session.drive(), session.commandOffset(), CurrentSequence(), req, sizeof req, reply,
                                 512);
}

}  // namespace

// Returns true only when a kind was found and its acknowledgement went through. hw is filled as
// soon as the info command succeeds, so it also holds readings after a false that just means
// nothing is pending.
bool PollControllerEvents(int controller, uint8_t kind[2], HW_MONITOR_INFO& hw)
{
    kind[0] = kind[1] = 0;
    std::memset(&hw, 0, sizeof hw);
    ControllerSession session(controller);
    if (!session.isOpen())
        return false;

    uint8_t info[500];
    // If the kept LBA does not answer, one wake-up looks for a sector that does. The new LBA is
    // stored only after the command has worked there.
    if (!CommandControllerInfo(session.drive(), session.lba(), CurrentSequence(), info)) {
        WakeUpSequence wake(session.drive());
        if (!wake.found() || !CommandControllerInfo(session.drive(), wake.lba(), CurrentSequence(), info))
            return false;   // the kept sector goes back as the sequence ends
        session.moveCommandLba(wake.lba());
    }
    DecodeHwMonitor(info, hw);

    const uint8_t* e = &info[484];   // reply bytes 496-505
    uint8_t k = KIND_NONE;
    if (e[9] & 0x40) {
        k = KIND_HIGH_BIT;
    } else {
        // The order of the tests sets the rank: a change overrides disk errors, and progress
        // counts only when nothing else is set. For example, e[0] = 01h and e[2] = 04h go through
        // KIND_DISK_ERRORS and KIND_CHANGE to KIND_CHANGE_AND_ERRORS with kind[1] = 04h, which
        // later gives an error event for port 2.
        if (e[2] & 0x3F) {
            k = KIND_DISK_ERRORS;
            kind[1] = e[2];
        }
        if (e[0] & 0x3F)
            k = KIND_CHANGE;
        if (e[4] & 0x1F)
            k = KIND_CHANGE;
        if ((e[5] & 0x1F) && k == KIND_NONE)
            k = KIND_PROGRESS;
        if (k == KIND_CHANGE && e[2] != 0) {
            k = KIND_CHANGE_AND_ERRORS;
            kind[1] = e[2];
        }
    }
    kind[0] = k;
    if (k == KIND_NONE)
        return false;
    return ackEvents(session, k);
}

// record receives the old state from before the change, not the fresh one. Both record and count
// are written only when a known controller was compared; the early returns leave them as they
// were.
int CollectControllerEvents(int controller, CONTROLLER_PORT_INFO& record, const uint8_t kind[2],
                            CONTROLLER_EVENT events[kMaxBatchEvents], int& count)
{
    if (controller < 0 || controller >= kMaxControllers)
        return 0;
    DeviceLock lock(DeviceMutex());
    CONTROLLER_PORT_INFO fresh;
    std::memset(&fresh, 0, sizeof fresh);
    // Twelve failed reads add 3.6 s of pauses, all with the device lock held.
    for (int attempt = 0; attempt < 12; ++attempt) {
        if (ReadControllerInfo(controller, fresh))
            break;
        platform::Pause(300);
    }
    DeviceState& d = Device();
    int entry = -1;
    // The basis is found by controller number, not by index. The floor of 10 keeps a record that
    // is still zeroed after failed reads from matching an entry whose number is 0 too.
    for (int i = 0; i < kMaxControllers && entry < 0; ++i)
        if (fresh.nControllerNumber >= 10 && d.previous[i].nControllerNumber == fresh.nControllerNumber)
            entry = i;
    if (entry < 0)
        return 0;
    CONTROLLER_PORT_INFO old;
    std::memcpy(&old, &d.previous[entry], sizeof old);
    // The fresh record becomes the basis for the next call. The old one must be copied out first,
    // as the comparison and the caller still need it.
    std::memcpy(&d.previous[entry], &fresh, sizeof fresh);

    Batch batch(controller, events);
    auto errorEvents = [&] {
        for (uint8_t n = 0; n < kPortCount; ++n)
            if (kind[1] & (1u << n))
                batch.add(EV_DISK_ERRORS, n);
    };
    if (kind[0] == KIND_DISK_ERRORS) {
        errorEvents();
    } else {
        bool matched[kPortCount] = {};
        compareDisks(fresh, old, matched, batch);
        findLeavers(fresh, old, matched, batch);
        compareRaids(fresh, old, batch);
        if (kind[0] == KIND_CHANGE_AND_ERRORS)
            errorEvents();
        if (kind[0] == KIND_CHANGE || kind[0] == KIND_CHANGE_AND_ERRORS)
            compareSettings(controller, batch);
    }
    count = batch.count();
    std::memcpy(&record, &old, sizeof old);
    return count;
}

// The last percentage is kept per controller, not per slot, and is the answer when all three reads
// fail.
int GetRebuildProgress(int controller, uint8_t slot)
{
    if (controller < 0 || controller >= kMaxControllers)
        return 0;
    DeviceLock lock(DeviceMutex());
    int& last = Device().lastPercent[controller];
    bool failedBefore = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        RAID_PORT rp;
        std::memset(&rp, 0, sizeof rp);
        if (!ReadRaidPort(controller, slot, rp)) {
            failedBefore = true;
            continue;
        }
        // For RAID 1 with four members the amount runs against half the capacity: capacity 2000
        // gives a size of 1000, and an amount of 250 is then 25 percent.
        uint32_t size = rp.nCapacity;
        if (rp.nLevel == LEVEL_RAID1 && rp.nMemberCount == 4)
            size >>= 1;
        // This value stands when the size is zero or too large for a positive int32_t. Otherwise
        // the product is formed in 64 bits, as an amount above 42,949,672 times 100 would overflow
        // 32.
        int percent = failedBefore ? last : 0;
        // Bad controller data can report more done than there is: at most 100.
        if (static_cast<int32_t>(size) > 0)
            percent = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(rp.nRebuildAmount) * 100u / size, 100));
        last = percent;
        return percent;
    }
    return last;
}

// Gives at most one code for each page, with its RAID slot and a bit in pageBits, and returns
// whether there is any. The order of the branches matters: being a member now is tested before
// having been one, so a page that went from one RAID to another is reported as created, not as
// deleted.
bool CompareDiskPages(const CONTROLLER_PORT_INFO& nw, uint8_t newPort, const CONTROLLER_PORT_INFO& old, uint8_t oldPort,
                      uint8_t slot[2], uint8_t& pageBits, uint8_t code[2])
{
    slot[0] = slot[1] = 0;
    code[0] = code[1] = 0;
    pageBits = 0;
    if (newPort >= kPortCount || oldPort >= kPortCount)
        return false;
    const DISK_PORT& a = nw.disk[newPort];
    const DISK_PORT& b = old.disk[oldPort];
    const RAID_PORT& ra0 = raidAt(nw, a.page[0].nRaidSlot);
    const RAID_PORT& ra1 = raidAt(nw, a.page[1].nRaidSlot);
    const RAID_PORT& rb0 = raidAt(old, b.page[0].nRaidSlot);
    const RAID_PORT& rb1 = raidAt(old, b.page[1].nRaidSlot);
    auto find = [&](int page, uint8_t c, uint8_t s) {
        code[page] = c;
        slot[page] = s;
        pageBits |= static_cast<uint8_t>(1u << page);
    };

    // Page 0
    if (a.page[0].nRole == PAGE_SPARE && (b.page[0].nRole == PAGE_NONE || b.page[0].nRole == PAGE_MEMBER)) {
        for (uint8_t r = 0; r < kRaidSlotCount; ++r) {
            if (raidMatchesPage(nw.raid[r], a.pageRaid[0])) {
                find(0, EV_SPARE_ADDED, r);
                break;
            }
        }
    } else if (a.page[0].nRole == PAGE_MEMBER && a.nState == DISK_RAID_PAGES && ra0.nStatus == RAID_REBUILDING
               && b.nState == DISK_RAID_PAGES && b.page[0].nRole == PAGE_SPARE) {
        if (raidMatchesPage(ra0, b.pageRaid[0]))
            find(0, EV_MEMBER_PLUGGED_REBUILDING, a.page[0].nRaidSlot);
    } else if (a.page[0].nRole != PAGE_NONE && isMember(newPort, a.page[0].nMemberIndex, ra0, 0)) {
        // The same RAID on both sides gives no code. An old slot number out of range yields the
        // blank entry, so a RAID with a name counts as new then.
        if (!sameRaid(ra0, rb0))
            find(0, EV_RAID_CREATED_ON_RAID_DISK, a.page[0].nRaidSlot);
    } else if (b.page[0].nRole != PAGE_NONE && isMember(oldPort, b.page[0].nMemberIndex, rb0, 0)) {
        find(0, EV_RAID_DELETED, b.page[0].nRaidSlot);
    } else if (a.page[0].nRole == PAGE_MEMBER && ra0.nPresence == RAID_PRESENT_AS_SINGLES
               && b.page[0].nRole == PAGE_SPARE && b.nState == DISK_RAID_PAGES) {
        find(0, EV_SPARE_DELETED, b.page[0].nRaidSlot);
    }

    // Page 1
    if (a.page[1].nRole == PAGE_MEMBER && a.nState == DISK_RAID_PAGES && b.nState == DISK_RAID_PAGES
        && b.page[1].nRole == PAGE_SPARE && b.page[1].nRaidSlot == 5) {
        // nothing the comparison uses
    } else if (a.page[1].nRole != PAGE_NONE && isMember(newPort, a.page[1].nMemberIndex, ra1, 1)) {
        // Page 1 gives only created and deleted codes, the two that compareDisks tests code[1]
        // for. The empty branch above is needed: slot 5 names no RAID, so a former spare with that
        // slot could otherwise be taken here for a created RAID.
        if (!sameRaid(ra1, rb1))
            find(1, EV_RAID_CREATED_ON_RAID_DISK, a.page[1].nRaidSlot);
    } else if (b.page[1].nRole != PAGE_NONE && isMember(oldPort, b.page[1].nMemberIndex, rb1, 1)) {
        find(1, EV_RAID_DELETED, b.page[1].nRaidSlot);
    }
    return pageBits != 0;
}

void GetDiskPageBits(const CONTROLLER_PORT_INFO& rec, uint8_t port, uint8_t& bits)
{
    bits = 0;
    if (port >= kPortCount)
        return;
    const DISK_PORT& d = rec.disk[port];
    for (uint8_t g = 0; g < 2; ++g) {
        const uint8_t role = d.page[g].nRole;
        if ((role == 1 || role == PAGE_MEMBER || role == PAGE_SPARE)
            && isMember(port, d.page[g].nMemberIndex, raidAt(rec, d.page[g].nRaidSlot), g))
            bits |= static_cast<uint8_t>(1u << g);
    }
    // A spare is also tied to its RAID by the name and ID on its page, since the loop above finds
    // only disks listed in member[]. The bits are or-ed, so a page found both ways counts once.
    if (d.nState == DISK_RAID_PAGES) {
        for (uint8_t g = 0; g < 2; ++g) {
            if (d.page[g].nRole != PAGE_SPARE)
                continue;
            for (int r = 0; r < kRaidSlotCount; ++r)
                if (raidMatchesPage(rec.raid[r], d.pageRaid[g]))
                    bits |= static_cast<uint8_t>(1u << g);
        }
    }
}

}  // namespace kvc
