// Lists derived from a controller's main record: present disks, present RAIDs
// and disks with room for a new RAID member. Pure functions, no I/O.

#include "controller/state_reading.h"

namespace kvc {

namespace {

// The RAID a disk page names, or nullptr when the slot number is out of range.
const RAID_PORT* PageRaid(const CONTROLLER_PORT_INFO& info, uint8_t slot)
{
    return slot < kRaidSlotCount ? &info.raid[slot] : nullptr;
}

// Whether page q of the disk on port p holds a membership of a present RAID
// with more than one member that lists this port and page at the page's
// member index. A RAID whose member count exceeds the member table is
// treated as unreadable.
bool PageHoldsMembership(const CONTROLLER_PORT_INFO& info, uint8_t p, int q)
{
    const DISK_PAGE_REF ref = info.disk[p].page[q];
    if (ref.nRole == PAGE_NONE)
        return false;
    const RAID_PORT* rp = PageRaid(info, ref.nRaidSlot);
    if (!rp || rp->nPresence != RAID_PRESENT || rp->nMemberCount <= 1 || rp->nMemberCount > 5)
        return false;
    if (ref.nMemberIndex >= 5)
        return false;
    const RAID_MEMBER m = rp->member[ref.nMemberIndex];
    return m.nPort == p && m.nPage == q;
}

// capacity - a - b, never below zero: a member table that claims more than
// the disk holds must not turn into a huge free space.
uint32_t Remaining(uint32_t capacity, uint32_t a, uint32_t b)
{
    const int64_t left = int64_t(capacity) - int64_t(a) - int64_t(b);
    return left > 0 ? uint32_t(left) : 0;
}

}  // namespace

int ListDiskPorts(const CONTROLLER_PORT_INFO& info, uint8_t* out)
{
    int n = 0;
    for (uint8_t p = 0; p < kPortCount; ++p) {
        const uint8_t state = info.disk[p].nState;
        if (state == DISK_SINGLE || state == DISK_RAID_PAGES || state == DISK_NO_FREE_SPACE) {
            if (out)
                out[n] = p;
            ++n;
        }
    }
    return n;
}

int ListRaidPorts(const CONTROLLER_PORT_INFO& info, uint8_t* out)
{
    int n = 0;
    for (uint8_t s = 0; s < kRaidSlotCount; ++s) {
        if (info.raid[s].nPresence == RAID_PRESENT) {
            if (out)
                out[n] = s;
            ++n;
        }
    }
    return n;
}

int ListFreeDisks(const CONTROLLER_PORT_INFO& info, uint32_t flags, FREE_DISK_LIST* out)
{
    int n = 0;
    for (uint8_t p = 0; p < kPortCount; ++p) {
        const DISK_PORT& d = info.disk[p];
        const uint8_t state = d.nState;
        if (state != DISK_SINGLE && state != DISK_RAID_PAGES)
            continue;
        const uint32_t capacity = d.nCapacity;
        uint32_t free = 0;
        uint8_t kind = 0;
        if (state == DISK_SINGLE) {
            free = capacity;
        } else {
            const DISK_PAGE_REF page0 = d.page[0];
            const DISK_PAGE_REF page1 = d.page[1];
            if (page0.nRole == PAGE_SPARE || page0.nRole == PAGE_STANDALONE || page1.nRole == PAGE_STANDALONE)
                continue;
            const bool valid0 = PageHoldsMembership(info, p, 0);
            const bool valid1 = PageHoldsMembership(info, p, 1);
            // Member sizes are read only for valid pages, whose indexes were checked.
            const uint32_t size0 = valid0 ? info.raid[page0.nRaidSlot].member[page0.nMemberIndex].nSize : 0;
            const uint32_t size1 = valid1 ? info.raid[page1.nRaidSlot].member[page1.nMemberIndex].nSize : 0;
            if (valid0 && valid1) {
                free = Remaining(capacity, size0, size1);
                kind = 3;
            } else if (valid0) {
                free = Remaining(capacity, size0, 0);
                kind = 1;
            } else if (valid1) {
                free = Remaining(capacity, size1, 0);
                kind = 2;
            } else {
                const RAID_PORT* rp = PageRaid(info, page0.nRaidSlot);
                free = rp && rp->nPresence == RAID_PRESENT_AS_SINGLES ? capacity : 0;
                kind = 0;
            }
        }
        const bool listed = (flags & 0x80u) ? (free > 32 && kind <= 2) : (free > 32 && kind == 0);
        if (!listed)
            continue;
        if (out) {
            out->port[n] = p;
            out->kind[n] = kind;
            out->size[n] = free;
        }
        ++n;
    }
    return n;
}

}  // namespace kvc
