// Display and configuration rules that every page applies to a controller
// record: texts, lists, disk capacities, RAID capacities, basic RAID volumes,
// offered RAID levels and the password check before a deletion.
//
// Every RAID slot, member index and member count read from the record is
// checked before it is used: a disk page that names a slot or member outside
// the tables, or a RAID claiming more members than it has entries, counts as
// not holding a valid membership.

#include <algorithm>
#include <cstring>
#include <limits>

#include "controller/kvraid_api.h"
#include "controller/state_reading.h"

namespace {

// Turns a controller record into the answers the pages show: text fields, packed lists, free room
// per disk, RAID sizes and a ready-made volume for a basic RAID. Free room is built in layers:
// ValidMemberPage decides whether a member page counts, DescribePage says what a page occupies,
// and FreeCapacity subtracts that from the disk. GetDiskCapacityInfo publishes the result, and
// PrepareBasicRaidVolume builds its members from it. The record is passed in as const and the
// results go to the caller's buffers. The shared state is the controller cache, which
// StoreController writes under a mutex.
constexpr int kMemberEntries = 5;
constexpr uint8_t kNoSlot = 0xFF;

bool IsSparePage(uint8_t role)
{
    return role == PAGE_SPARE;
}

// Any role but none and spare describes a membership that must be confirmed.
bool IsMemberPage(uint8_t role)
{
    return role != PAGE_NONE && role != PAGE_SPARE;
}

// Gives null for a slot outside the table, so callers test the pointer instead of the range before
// they read the RAID.
const RAID_PORT* SlotRaid(const CONTROLLER_PORT_INFO& info, uint8_t slot)
{
    return slot < kRaidSlotCount ? &info.raid[slot] : nullptr;
}

// A member page is valid when its RAID is present and its member entry is
// in use and names this port and page.
bool ValidMemberPage(const CONTROLLER_PORT_INFO& info, uint8_t port, int page, RAID_MEMBER* member = nullptr)
{
    // The port and page are used as indexes before any check, so the caller must have made sure
    // that port is below kPortCount and page is 0 or 1.
    const DISK_PAGE_REF ref = info.disk[port].page[page];
    const RAID_PORT* rp = SlotRaid(info, ref.nRaidSlot);
    if (!rp || ref.nMemberIndex >= kMemberEntries)
        return false;
    if (rp->nPresence != RAID_PRESENT || rp->nMemberCount == 0 || rp->nMemberCount > kMemberEntries)
        return false;
    // The link must hold in both directions: the disk page points at the member entry, and the
    // entry must point back at the same port and page. The caller's member is written only after
    // this test has passed.
    const RAID_MEMBER m = rp->member[ref.nMemberIndex];
    if (m.nByte0 != 1 || m.nPort != port || m.nPage != page)
        return false;
    if (member)
        *member = m;
    return true;
}

// Whether a RAID has the name and id that a spare page records.
bool ServesRaid(const DISK_PORT& disk, int page, const RAID_PORT& rp)
{
    // The whole fields are compared as raw bytes, not as strings, so two names that read alike but
    // differ after their terminator do not match.
    return std::memcmp(rp.szName, disk.pageRaid[page].szRaidName, sizeof rp.szName) == 0 &&
           std::memcmp(rp.szId, disk.pageRaid[page].szRaidId, sizeof rp.szId) == 0;
}

// The first present RAID that a spare page serves, or FFh.
uint8_t SpareRaidSlot(const CONTROLLER_PORT_INFO& info, uint8_t port, int page)
{
    uint8_t present[kRaidSlotCount];
    const int n = kvc::ListRaidPorts(info, present);
    for (int i = 0; i < n; ++i) {
        if (ServesRaid(info.disk[port], page, info.raid[present[i]]))
            return present[i];
    }
    return kNoSlot;
}

// How a page in use (a spare page or a valid member page) occupies its disk.
struct PageUse {
    // These defaults are also the answer for a page that is neither spare nor a valid member:
    // nothing used, no slot, no reserve.
    uint32_t used = 0;
    uint32_t start = 0;
    uint8_t slot = kNoSlot;
    uint8_t memberIndex = 0;
    bool reserve = false;
};

// Spare pages take their area from the disk's own page table, member pages from the RAID's member
// entry. An invalid member page comes back as the defaults and would look like an area of size 0,
// so FreeCapacity and GetDiskCapacityInfoEx test validity before they call this.
PageUse DescribePage(const CONTROLLER_PORT_INFO& info, uint8_t port, int page)
{
    PageUse use;
    const DISK_PORT& d = info.disk[port];
    const DISK_PAGE_REF ref = d.page[page];
    if (IsSparePage(ref.nRole)) {
        const DISK_PAGE_AREA area = d.pageArea[page];
        use.used = area.nSize;
        use.start = area.nStart;
        use.slot = SpareRaidSlot(info, port, page);
        // The flag that the end unit is held in reserve sits in a different place for each kind:
        // per page on the disk for a spare, on the RAID for a member.
        use.reserve = d.nPageFlag[page] == 1;
        return use;
    }
    RAID_MEMBER m{};
    if (ValidMemberPage(info, port, page, &m)) {
        use.used = m.nSize;
        use.start = m.nStart;
        use.slot = ref.nRaidSlot;
        use.memberIndex = ref.nMemberIndex;
        use.reserve = info.raid[ref.nRaidSlot].nRaidFlag == 1;
    }
    return use;
}

// The outputs of the free-capacity walk.
struct DiskUse {
    // Bit 0 stands for page 0 and bit 1 for page 1, so 3 means that both pages are in use.
    uint8_t flags = 0;
    uint32_t used[2] = {0, 0};
    uint32_t start[2] = {0, 0};
    uint8_t slot[2] = {kNoSlot, kNoSlot};
    uint8_t memberIndex[2] = {0, 0};

    // A spare page has no member index; its entry keeps its starting value.
    void take(int page, const PageUse& use)
    {
        flags |= uint8_t(1u << page);
        used[page] = use.used;
        start[page] = use.start;
        slot[page] = use.slot;
        memberIndex[page] = use.memberIndex;
    }
};

// Works out the room left on a disk and fills use on the way. A return of 0 does not mean that use
// is empty: when page 0 is good but page 1 is an invalid member, page 0 has already been recorded.
uint32_t FreeCapacity(const CONTROLLER_PORT_INFO& info, uint8_t port, DiskUse& use)
{
    if (port >= kPortCount)
        return 0;
    const DISK_PORT& d = info.disk[port];
    const uint32_t capacity = d.nCapacity;
    // A single disk gives its full capacity with no page taken and no unit held back;
    // PrepareBasicRaidVolume subtracts that unit itself.
    if (d.nState == DISK_SINGLE)
        return capacity;
    if (d.nState != DISK_RAID_PAGES)
        return 0;

    const uint8_t role0 = d.page[0].nRole;
    const uint8_t role1 = d.page[1].nRole;
    int64_t free = 0;
    bool reserve = false;
    if (role0 == PAGE_NONE) {
        if (role1 == PAGE_NONE)
            return 0;
        if (IsMemberPage(role1) && !ValidMemberPage(info, port, 1))
            return 0;
        const PageUse p1 = DescribePage(info, port, 1);
        use.take(1, p1);
        free = int64_t(capacity) - p1.used;
        reserve = p1.reserve;
    } else {
        if (IsMemberPage(role0) && !ValidMemberPage(info, port, 0)) {
            // A page 0 whose RAID is present as singles does not occupy the disk, so the full
            // capacity is returned with the flags still 0, just as for a single disk.
            const RAID_PORT* rp = SlotRaid(info, d.page[0].nRaidSlot);
            return rp && rp->nPresence == RAID_PRESENT_AS_SINGLES ? capacity : 0;
        }
        const PageUse p0 = DescribePage(info, port, 0);
        use.take(0, p0);
        if (role1 == PAGE_NONE) {
            free = int64_t(capacity) - p0.used;
            reserve = p0.reserve;
        } else {
            if (IsMemberPage(role1) && !ValidMemberPage(info, port, 1))
                return 0;
            const PageUse p1 = DescribePage(info, port, 1);
            use.take(1, p1);
            // The subtraction is signed and 64 bits wide because the used sizes come from the
            // record. With a capacity of 100 and areas of 70 and 50 it gives -20, which the test
            // below turns into 0; unsigned arithmetic would wrap to a huge value.
            free = int64_t(capacity) - p0.used - p1.used;
            // With two pages in use, both must hold the reserve; if one does not, a unit is still
            // withheld below.
            reserve = p0.reserve && p1.reserve;
        }
    }
    // Pages that claim more than the disk holds leave nothing free.
    if (free <= 0)
        return 0;
    // One unit is kept back unless the pages already hold it. A disk of 1000 with 400 used gives
    // 599 without the reserve and 600 with it.
    return uint32_t(reserve ? free : free - 1);
}

// Caps a 64-bit product or sum at the largest 32-bit value, so an oversized RAID does not wrap
// round to a small capacity.
uint32_t Saturate(uint64_t value)
{
    return value > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : uint32_t(value);
}

// Apart from LEVEL_LARGE, which sums the members, the levels count on equal members and read only
// memberSize[0]. With members of 100, four in RAID 5 give 300, and five in RAID 10 give 200
// because n / 2 rounds down. The loop trusts nMemberCount, so callers must limit it to
// kMemberEntries first.
uint32_t CapacityByLevel(const RAID_VOLUME& v)
{
    const uint64_t n = v.nMemberCount;
    const uint64_t s = v.memberSize[0];
    switch (v.nLevel) {
    case LEVEL_RAID0:
        return Saturate(n * s);
    case LEVEL_RAID1:
    case LEVEL_CLONE:
        return uint32_t(s);
    case LEVEL_LARGE: {
        uint64_t sum = 0;
        for (uint64_t i = 0; i < n; ++i)
            sum += v.memberSize[i];
        return Saturate(sum);
    }
    case LEVEL_RAID3:
    case LEVEL_RAID5:
        return n >= 3 ? Saturate((n - 1) * s) : 0;
    case LEVEL_RAID10:
        return n >= 4 ? Saturate((n / 2) * s) : 0;
    default:
        return 0;
    }
}

}  // namespace

// --- texts -------------------------------------------------------------------

void CKVRaidAPI::CharsToString(const char* field, QString& out, uint8_t length) const
{
    // A field of 42 bytes or more is answered with an empty text and not cut, since buf needs its
    // last byte for the terminator.
    if (!field || length >= 42) {
        out.clear();
        return;
    }
    char buf[42];
    std::memcpy(buf, field, length);
    buf[length] = 0;
    out = QString::fromLatin1(buf).trimmed();
}

// Differs from CharsToString in how it treats a long field: the text is shortened instead of being
// left empty.
void CKVRaidAPI::CharsToStringAny(const char* field, QString& out, uint8_t length) const
{
    if (!field) {
        out.clear();
        return;
    }
    // Room for 47 bytes; a longer field is cut there.
    char buf[48];
    const size_t n = std::min<size_t>(length, sizeof buf - 1);
    std::memcpy(buf, field, n);
    buf[n] = 0;
    out = QString::fromLatin1(buf).trimmed();
}

int CKVRaidAPI::FormatCapacity(bool fromSectors, uint32_t value, QString& out) const
{
    // Sectors are divided by 2097152, the number of 512-byte sectors in 1 GB; other values count
    // units of 1/32 GB. So 2097152 sectors and 32 units both read "1.00 GB".
    const double gb = fromSectors ? double(value) * (1.0 / 2097152.0) : double(value) * (1.0 / 32.0);
    out = QString::asprintf("%.2f GB", gb);
    return int(out.length());
}

// --- lists -------------------------------------------------------------------

int CKVRaidAPI::GetDiskPorts(const CONTROLLER_PORT_INFO& info, DISK_LIST* out) const
{
    // The list is packed: entry i is the i-th disk found, not the disk on port i, and out->port[i]
    // leads back to the port. Entries from n on keep what the caller had in them, and a null out
    // gives just the count.
    uint8_t ports[kPortCount];
    const int n = kvc::ListDiskPorts(info, ports);
    if (out) {
        for (int i = 0; i < n; ++i) {
            std::memcpy(&out->disk[i], &info.disk[ports[i]], sizeof(DISK_PORT));
            out->port[i] = ports[i];
        }
    }
    return n;
}

// Packed like the disk list, with out->slot[i] giving the place of entry i in the record's table.
int CKVRaidAPI::GetRaidPorts(const CONTROLLER_PORT_INFO& info, RAID_LIST* out) const
{
    uint8_t present[kRaidSlotCount];
    const int n = kvc::ListRaidPorts(info, present);
    if (out) {
        for (int i = 0; i < n; ++i) {
            std::memcpy(&out->raid[i], &info.raid[present[i]], sizeof(RAID_PORT));
            out->slot[i] = present[i];
        }
    }
    return n;
}

// Rebuilds RAIDs from the disks alone: disks whose page 0 is a spare page with the same name and
// id fall into one group, without a look at the RAID table. Only the name, id, member count and
// members' page, port, start and size are filled in; other fields, such as level and capacity,
// stay 0.
int CKVRaidAPI::GroupRaidMembers(const CONTROLLER_PORT_INFO& info, RAID_LIST* out) const
{
    RAID_LIST groups;
    std::memset(&groups, 0, sizeof groups);
    int g = 0;
    for (uint8_t p = 0; p < kPortCount; ++p) {
        const DISK_PORT& d = info.disk[p];
        // A page with an empty name is passed over, as unnamed disks with equal ids would
        // otherwise be put together in one group.
        if (d.nState != DISK_RAID_PAGES || d.page[0].nRole != PAGE_SPARE || d.pageRaid[0].szRaidName[0] == 0)
            continue;
        RAID_MEMBER m{};
        m.nPage = 0;
        m.nPort = p;
        m.nStart = d.pageArea[0].nStart;
        m.nSize = d.pageArea[0].nSize;
        int k = 0;
        // A linear search through the groups made so far; k ends equal to g when none matches, and
        // that starts a new group in order of the lowest port.
        while (k < g && !ServesRaid(d, 0, groups.raid[k]))
            ++k;
        if (k < g) {
            // At most five ports, so a group never holds more than five members.
            const uint8_t index = groups.raid[k].nMemberCount;
            groups.raid[k].member[index] = m;
            groups.raid[k].nMemberCount = uint8_t(index + 1);
        } else {
            std::memcpy(groups.raid[g].szName, d.pageRaid[0].szRaidName, sizeof groups.raid[g].szName);
            std::memcpy(groups.raid[g].szId, d.pageRaid[0].szRaidId, sizeof groups.raid[g].szId);
            groups.raid[g].nMemberCount = 1;
            groups.raid[g].member[0] = m;
            ++g;
        }
    }
    if (out)
        std::memcpy(out, &groups, sizeof groups);
    return g;
}

int CKVRaidAPI::ListFreeDisks(const KVC61X_CONTROLLER_INFO& info, FREE_DISK_LIST* out) const
{
    FREE_DISK_LIST list;
    // Cleared first because the whole struct is copied out, including the entries past the count.
    std::memset(&list, 0, sizeof list);
    const int n = kvc::ListFreeDisks(info.portInfo, info.systemInfo.nCapability, &list);
    if (out)
        std::memcpy(out, &list, sizeof list);
    return n;
}

int CKVRaidAPI::ListSpareCandidates(const KVC61X_CONTROLLER_INFO& info, uint8_t raidSlot, FREE_DISK_LIST* out) const
{
    const CONTROLLER_PORT_INFO& pi = info.portInfo;
    // This call also checks the slot, so it must come before pi.raid[raidSlot] is formed. It gives
    // 0 for levels without a member size here, such as RAID 0, and then there are no candidates.
    const uint32_t need = GetRaidMemberSize(pi, raidSlot);
    if (need == 0)
        return 0;   // also every slot outside the table
    const RAID_PORT& raid = pi.raid[raidSlot];

    FREE_DISK_LIST free;
    std::memset(&free, 0, sizeof free);
    const int n = kvc::ListFreeDisks(pi, info.systemInfo.nCapability, &free);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t p = free.port[i];
        const DISK_PORT& d = pi.disk[p];
        // Of the free disks only wholly unused ones qualify: a single disk, or one whose page 0
        // belongs to a RAID that is present as singles. A disk with room beside a live area is
        // left out.
        bool blank = d.nState == DISK_SINGLE;
        if (!blank && d.nState == DISK_RAID_PAGES && d.page[0].nRole == PAGE_MEMBER) {
            const RAID_PORT* rp = SlotRaid(pi, d.page[0].nRaidSlot);
            blank = rp && rp->nPresence == RAID_PRESENT_AS_SINGLES;
        }
        const uint32_t capacity = d.nCapacity;
        if (!blank || capacity < need)
            continue;
        const uint16_t raidWord = raid.nRaidWord;
        const uint16_t portWord = d.nPortWord;
        // Only an exact fit can be turned down here. With a need of 500, a disk of 501 passes
        // whatever the two words hold.
        if (raid.nLevel == LEVEL_RAID1 && raid.nRaidFlag == 1 && capacity == need && raidWord > portWord)
            continue;
        if (out) {
            out->port[count] = p;
            out->kind[count] = 0;
            out->size[count] = capacity;
        }
        ++count;
    }
    return count;
}

int CKVRaidAPI::ListSameRaidDisks(const CONTROLLER_PORT_INFO& info, uint8_t port, uint8_t page,
                                  FREE_DISK_LIST* out) const
{
    if (port >= kPortCount || page > 1)
        return 0;
    const DISK_PORT& spare = info.disk[port];
    if (spare.nState != DISK_RAID_PAGES || spare.page[page].nRole != PAGE_SPARE)
        return 0;
    // The identity may come from either page of the given disk, but the other disks are compared
    // by their page 0 only. The given disk is itself listed when its page 0 carries this identity
    // and a name.
    const DISK_PAGE_RAID identity = spare.pageRaid[page];
    int count = 0;
    for (uint8_t j = 0; j < kPortCount; ++j) {
        const DISK_PORT& d = info.disk[j];
        if (d.nState != DISK_RAID_PAGES || d.page[0].nRole != PAGE_SPARE || d.pageRaid[0].szRaidName[0] == 0)
            continue;
        if (std::memcmp(d.pageRaid[0].szRaidName, identity.szRaidName, sizeof identity.szRaidName) != 0 ||
            std::memcmp(d.pageRaid[0].szRaidId, identity.szRaidId, sizeof identity.szRaidId) != 0)
            continue;
        const uint8_t role1 = d.page[1].nRole;
        if (out) {
            out->port[count] = j;
            // The kind follows the page bits: 1 when only page 0 is in use, 3 when page 1 is as
            // well. The size is the room still free, not the disk's capacity.
            out->kind[count] = (role1 == PAGE_MEMBER || role1 == PAGE_SPARE) ? 3 : 1;
            out->size[count] = GetDiskCapacityInfo(info, j);
        }
        ++count;
    }
    return count;
}

// --- capacities --------------------------------------------------------------

uint32_t CKVRaidAPI::GetDiskCapacityInfo(const CONTROLLER_PORT_INFO& info, uint8_t port, uint8_t* pageFlags,
                                         uint32_t* used, uint32_t* start, uint8_t* raidSlot,
                                         uint8_t* memberIndex) const
{
    // The walk fills a local DiskUse, so any output may be null, and those given are written even
    // for a bad port: flags 0 and slots FFh. Each array needs room for two entries.
    DiskUse use;
    const uint32_t free = FreeCapacity(info, port, use);
    if (pageFlags)
        *pageFlags = use.flags;
    for (int q = 0; q < 2; ++q) {
        if (used)
            used[q] = use.used[q];
        if (start)
            start[q] = use.start[q];
        if (raidSlot)
            raidSlot[q] = use.slot[q];
        if (memberIndex)
            memberIndex[q] = use.memberIndex[q];
    }
    return free;
}

// Returns the capacity of the disk less its reserve unit, not the room left: a disk of 1000 with
// 400 used gives 999 here and 599 from GetDiskCapacityInfo. Slots are reported for spare pages
// only; a member page sets its flag but leaves its slot at FFh.
uint32_t CKVRaidAPI::GetDiskCapacityInfoEx(const CONTROLLER_PORT_INFO& info, uint8_t port, uint32_t* pageFlags,
                                           uint8_t* raidSlot) const
{
    uint32_t flags = 0;
    uint8_t slot[2] = {kNoSlot, kNoSlot};
    // Every return goes through this lambda, so the outputs are set on the early exits too.
    auto publish = [&](uint32_t result) {
        if (pageFlags)
            *pageFlags = flags;
        if (raidSlot) {
            raidSlot[0] = slot[0];
            raidSlot[1] = slot[1];
        }
        return result;
    };
    if (port >= kPortCount)
        return publish(0);
    const DISK_PORT& d = info.disk[port];
    const uint32_t capacity = d.nCapacity;
    if (d.nState == DISK_SINGLE)
        return publish(capacity);
    if (d.nState != DISK_RAID_PAGES)
        return publish(0);

    const uint8_t role0 = d.page[0].nRole;
    const uint8_t role1 = d.page[1].nRole;
    bool reserve = false;
    if (role0 == PAGE_NONE) {
        if (role1 == PAGE_NONE || (IsMemberPage(role1) && !ValidMemberPage(info, port, 1)))
            return publish(capacity);
        flags |= 2;
        const PageUse p1 = DescribePage(info, port, 1);
        reserve = p1.reserve;
        if (IsSparePage(role1))
            slot[1] = p1.slot;
    } else {
        if (IsMemberPage(role0) && !ValidMemberPage(info, port, 0))
            return publish(capacity);
        flags |= 1;
        const PageUse p0 = DescribePage(info, port, 0);
        reserve = p0.reserve;
        if (IsSparePage(role0))
            slot[0] = p0.slot;
        // An invalid member on page 1 is ignored here, and page 0 alone then decides about the
        // reserve; FreeCapacity returns 0 for the same disk.
        if (role1 != PAGE_NONE && (IsSparePage(role1) || ValidMemberPage(info, port, 1))) {
            flags |= 2;
            const PageUse p1 = DescribePage(info, port, 1);
            reserve = reserve && p1.reserve;
            if (IsSparePage(role1))
                slot[1] = p1.slot;
        }
    }
    if (reserve)
        return publish(capacity);
    // The test keeps a capacity of 0 from wrapping and leaves a capacity of 1 as it is.
    return publish(capacity > 1 ? capacity - 1 : capacity);
}

// Accepts a single member, where CalcRaidCapacityStrict asks for two: a RAID 0 of one member of
// 100 gives 100 here and 0 there.
uint32_t CKVRaidAPI::CalcRaidCapacity(const RAID_VOLUME& volume) const
{
    if (volume.nMemberCount == 0 || volume.nMemberCount > kMemberEntries)
        return 0;
    return CapacityByLevel(volume);
}

uint32_t CKVRaidAPI::CalcRaidCapacityStrict(const RAID_VOLUME& volume) const
{
    if (volume.nMemberCount < 2 || volume.nMemberCount > kMemberEntries)
        return 0;
    return CapacityByLevel(volume);
}

// Works back from the RAID's capacity to the size of one member. A RAID 1 of four or more members
// is taken as a RAID 10, so 200 over 4 members gives 200 * 2 / 4 = 100; a RAID 5 of 300 over 4
// gives 300 / 3 = 100. A result of 0 means that no size can be given.
uint32_t CKVRaidAPI::GetRaidMemberSize(const CONTROLLER_PORT_INFO& info, uint8_t raidSlot) const
{
    const RAID_PORT* rp = SlotRaid(info, raidSlot);
    if (!rp)
        return 0;
    const uint64_t c = rp->nCapacity;
    const uint64_t n = rp->nMemberCount;
    if (n > kMemberEntries)
        return 0;
    switch (rp->nLevel) {
    case LEVEL_RAID1:
        return n < 4 ? uint32_t(c) : uint32_t(c * 2 / n);
    case LEVEL_CLONE:
        return uint32_t(c);
    case LEVEL_RAID3:
    case LEVEL_RAID5:
        // Parity needs two members at least; fewer leave no member size.
        return n >= 2 ? uint32_t(c / (n - 1)) : 0;
    default:
        return 0;
    }
}

// --- configuration -------------------------------------------------------------

bool CKVRaidAPI::PrepareBasicRaidVolume(const KVC61X_CONTROLLER_INFO& info, uint32_t level, RAID_VOLUME& out) const
{
    if (level > LEVEL_RAID10)
        return false;
    FREE_DISK_LIST free;
    const int n = ListFreeDisks(info, &free);
    if (n < 2)
        return false;

    const CONTROLLER_PORT_INFO& pi = info.portInfo;
    std::memset(&out, 0, sizeof out);
    int k = 0;
    uint32_t smallest = 0;
    uint8_t smallestPort = kNoSlot;
    for (int i = 0; i < n && k < kMemberEntries; ++i) {
        const uint8_t p = free.port[i];
        uint8_t flags = 0;
        uint32_t used[2];
        uint32_t start[2];
        uint8_t slot[2];
        uint8_t member[2];
        const uint32_t room = GetDiskCapacityInfo(pi, p, &flags, used, start, slot, member);
        // PreviewDiskLine applies the same limit of 32 units, so the two must change together, or
        // the disk map would leave out a member chosen here.
        if (room <= 32 || flags == 3)
            continue;
        uint8_t page = 0;
        uint32_t memberStart = 0;
        uint32_t size = 0;
        if (flags == 0) {
            // With no page in use the room is the full capacity, so the reserve unit is taken off
            // here: 1000 gives 999.
            size = room - 1;
        } else if (flags == 1) {
            page = 1;
            memberStart = used[0];
            // FreeCapacity has already withheld the unit unless page 0 holds the reserve. For a
            // disk of 1000 with 400 used, 600 - 1 with the reserve and 599 without it give the
            // same size.
            size = DescribePage(pi, p, 0).reserve ? room - 1 : room;
        } else {
            const uint64_t capacity = pi.disk[p].nCapacity;
            if (capacity <= uint64_t(start[1]) + used[1])
                continue;
            // The room also counts the space behind page 1's area, which cannot join the space
            // before it. On a disk of 1000 with an area of 400 at 300 the room is 599 without a
            // reserve, but the member gets 300.
            size = start[1];   // the space before page 1's area
        }
        out.memberPort[k] = p;
        out.memberPage[k] = page;
        out.memberStart[k] = memberStart;
        out.memberSize[k] = size;
        if (smallest == 0 || size < smallest) {
            smallest = size;
            smallestPort = p;
        }
        ++k;
    }
    out.nMemberCount = uint8_t(k);
    if (k < 2)
        return false;

    if (k % 2 == 1 && (level == LEVEL_RAID1 || level == LEVEL_RAID10)) {
        // Mirrors pair their members: the last one taken stays out.
        const bool droppedSmallest = out.memberPort[k - 1] == smallestPort;
        // Clearing the entry keeps the slots past nMemberCount at zero, as the memset left them.
        out.memberPort[k - 1] = 0;
        out.memberPage[k - 1] = 0;
        out.memberStart[k - 1] = 0;
        out.memberSize[k - 1] = 0;
        --k;
        if (droppedSmallest) {
            smallest = out.memberSize[0];
            for (int i = 1; i < k; ++i) {
                const uint32_t size = out.memberSize[i];
                smallest = std::min(smallest, size);
            }
        }
        for (int i = 0; i < k; ++i)
            out.memberSize[i] = smallest;
        out.nMemberCount = uint8_t(k);
    } else if (level != LEVEL_LARGE) {
        for (int i = 0; i < k; ++i)
            out.memberSize[i] = smallest;
    }

    // Three free disks pass because the odd one was dropped, but four or five leave k at 4 and
    // fail.
    if (level == LEVEL_RAID1 && k != 2)
        return false;
    if (level == LEVEL_RAID10 && (k < 4 || k % 2 != 0))
        return false;
    out.nLevel = uint8_t(level);
    // nLevel and nMemberCount must be set before this call, because the capacity is worked out
    // from them.
    out.nTotalCapacity = CalcRaidCapacity(out);
    return true;
}

int CKVRaidAPI::GetSupportedRaidLevels(int controller, uint8_t levels[4]) const
{
    if (controller < 0 || controller >= kMaxControllers)
        return 0;
    const KVC61X_CONTROLLER_INFO entry = CopyController(controller);
    // With a single free disk, LEVEL_LARGE is the one level offered, whatever the capability bits
    // say.
    if (ListFreeDisks(entry, nullptr) == 1) {
        levels[0] = LEVEL_LARGE;
        return 1;
    }
    const uint32_t capability = entry.systemInfo.nCapability;
    int n = 0;
    // Bit 0 brings three levels and bit 2 one more, which just fills the caller's four entries; a
    // further level would need a larger array.
    if (capability & 0x01u) {
        levels[n++] = LEVEL_RAID0;
        levels[n++] = LEVEL_RAID1;
        levels[n++] = LEVEL_LARGE;
    }
    if (capability & 0x04u)
        levels[n++] = LEVEL_RAID5;
    return n;
}

// Returns true when the chosen RAIDs that are present and have members share one password, so a
// single entry can cover them. A RAID without a password next to one with a password counts as a
// mismatch. On false neither output is written.
bool CKVRaidAPI::CheckRaidPasswords(const CONTROLLER_PORT_INFO& info, const int32_t* raidSlots, int count,
                                    uint8_t* hasPassword, uint8_t password[8]) const
{
    // A count of 0 stands for the whole RAID table, and raidSlots is then not read.
    const int total = count == 0 ? kRaidSlotCount : (raidSlots && count > 0 ? count : 0);
    bool first = true;
    bool has = false;
    uint8_t reference[8] = {};
    for (int i = 0; i < total; ++i) {
        const int32_t slot = count == 0 ? i : raidSlots[i];
        if (slot < 0 || slot >= kRaidSlotCount)
            continue;
        const RAID_PORT& rp = info.raid[slot];
        if (rp.nPresence != RAID_PRESENT || rp.nMemberCount == 0)
            continue;
        if (first) {
            std::memcpy(reference, rp.password, sizeof reference);
            first = false;
        } else if (std::memcmp(reference, rp.password, sizeof reference) != 0) {
            return false;
        }
        // A zero first byte means that no password is set; password is filled only when one is
        // found.
        if (rp.password[0] != 0)
            has = true;
    }
    if (hasPassword)
        *hasPassword = has ? 1 : 0;
    if (has && password)
        std::memcpy(password, reference, sizeof reference);
    return true;
}

// --- offered, unused by the application ----------------------------------------

uint8_t CKVRaidAPI::GetMemberPageBits(const CONTROLLER_PORT_INFO& info, uint8_t port) const
{
    if (port >= kPortCount)
        return 0;
    uint8_t bits = 0;
    for (int q = 0; q < 2; ++q) {
        const DISK_PAGE_REF ref = info.disk[port].page[q];
        const RAID_PORT* rp = SlotRaid(info, ref.nRaidSlot);
        // The role must be exactly PAGE_MEMBER and the RAID must have at least two members, which
        // is stricter than ValidMemberPage; nByte0, on the other hand, is not looked at.
        if (ref.nRole != PAGE_MEMBER || !rp || ref.nMemberIndex >= kMemberEntries)
            continue;
        if (rp->nPresence != RAID_PRESENT || rp->nMemberCount <= 1 || rp->nMemberCount > kMemberEntries)
            continue;
        const RAID_MEMBER m = rp->member[ref.nMemberIndex];
        if (m.nPort == port && m.nPage == q)
            bits |= uint8_t(1u << q);
    }
    return bits;
}

// Reports the lowest port that matches; port is written in both cases, with FFh when there is
// none.
bool CKVRaidAPI::FindDiskInState7(const CONTROLLER_PORT_INFO& info, uint8_t& port) const
{
    for (uint8_t p = 0; p < kPortCount; ++p) {
        if (info.disk[p].nState == 7) {
            port = p;
            return true;
        }
    }
    port = 0xFF;
    return false;
}

// --- the cache ---------------------------------------------------------------

void CKVRaidAPI::StoreController(int controller, const KVC61X_CONTROLLER_INFO& info, int count)
{
    if (controller < 0 || controller >= kMaxControllers)
        return;
    // The entry and the count change under one lock, so a reader holding the same mutex does not
    // see one without the other. An index out of range has returned above and changes neither.
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    std::memcpy(&m_cache[controller], &info, sizeof info);
    m_controllerCount = std::clamp(count, 0, kMaxControllers);
}
