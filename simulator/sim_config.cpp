// How the simulated chip executes configuration tables.
//
// (3,4) carries a table of up to 20 entries (sector bytes 16-335, read up to
// the first entry whose op code is 0) and five RAID headers (bytes 336-495).
// The chip checks the whole table against its state first and carries it out
// only when every entry is acceptable; a refused table changes nothing and
// raises no event. The reply status (also kept in lastConfigStatus) is 00h,
// 01h for an op code the chip does not know, or 02h for an entry that does
// not fit its state. Sector byte 12 (the partial-deletion mark) is accepted
// and not needed: every entry says what it does.
//
// The table is carried out in this order:
//   1. deletions, D8h, 98h and 99h (and the second-list forms 48h, 08h, 09h):
//      each entry names a member (port, page, member index) of a present RAID;
//      that RAID is deleted whole: its slot empties, its members' pages clear,
//      and its dedicated spares are released. An entry may also name a
//      dedicated spare page of a present RAID (a deletion lists a RAID's
//      spares after its members); that page is released;
//   2. creations, F4h and B5h, grouped by RAID index with header k: the
//      members' areas must lie on present disks, on pages that are free (or
//      held by the slot-0 group of presence 81h, which gives them up), and
//      fit their disks; the RAID takes the first empty slot, status Normal,
//      the header's level, capacity and password, a name "<level>-<n>" and
//      the id "<serial>-<n>" (n counts the chip's RAIDs, never reused). The
//      04h form (member kind 2) is refused;
//   3. 90h: the disk leaves the slot-0 group and drops pages of RAIDs that
//      no longer hold it; a disk left without pages is a single disk.
//      Memberships of present RAIDs and spare pages stay. An empty port is
//      skipped;
//   4. spares: 92h adds a dedicated spare of the RAID in the entry's RAID
//      index (page role 3, the RAID's name and id); 93h a global spare (slot
//      byte 5, no name); C8h and C9h remove a spare page. An area of size 0
//      means the whole disk.
// Every disk that changed raises E0 bit <port>, every slot that changed E4
// bit <slot>, and any change E0 bit 5.
//
// Drives the chip exports: one per present RAID (model "<product> Volume",
// serial the RAID's id) and one per single disk or disk of the slot-0 group
// (its own model and serial); member and spare disks are not exported. What a
// table changes in that set is queued in exportChanges and reaches the host
// at its next re-enumeration.
//
// (2,4) takes a port and page (sector bytes 12, 13) and a 32-byte block; the
// chip accepts it for a present disk and keeps nothing of it.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "controller/records.h"
#include "controller/sectors.h"
#include "simulator/sim_controller.h"

namespace sim {

namespace {


constexpr uint8_t kGlobalSpareSlot = 5;
constexpr uint8_t kStatusNormal = 3;
constexpr uint64_t kSectorsPerUnit = 65536;

struct Entry {
    uint8_t op = 0;
    uint8_t raidIndex = 0;
    uint8_t memberIndex = 0;
    uint8_t port = 0;
    uint8_t page = 0;
    uint32_t start = 0;
    uint32_t size = 0;
};

struct Header {
    uint8_t inUse = 0;
    uint8_t level = 0;
    uint8_t memberCount = 0;
    uint32_t capacity = 0;
    std::array<uint8_t, 8> password{};
};

bool isDeletion(uint8_t op)
{
    return op == 0xD8 || op == 0x98 || op == 0x99 || op == 0x48 || op == 0x08 || op == 0x09;
}

bool isCreation(uint8_t op) { return op == 0xF4 || op == 0xB5; }
bool isSpareAdd(uint8_t op) { return op == 0x92 || op == 0x93; }
bool isSpareRemove(uint8_t op) { return op == 0xC8 || op == 0xC9; }

const char* levelName(uint8_t level, size_t members)
{
    static const char* names[] = {"RAID0", "RAID1", "LARGE", "RAID3", "CLONE", "RAID5"};
    if (level == 1 && members >= 4)
        return "RAID10";
    return level < 6 ? names[level] : "RAID";
}

// The fewest members of each level the chip builds (RAID 1 with four or
// more members is a RAID 10).
size_t minimumMembers(uint8_t level)
{
    static const size_t least[] = {2, 2, 1, 3, 2, 3};
    return level < 6 ? least[level] : 99;
}

// The drives a configuration exports, by serial: each present RAID, each
// single disk and each disk of the slot-0 group.
std::map<std::string, SimExportChange> exportedDrives(const SimDisk (&disks)[5], const SimRaid (&raids)[5],
                                                      const std::string& product)
{
    std::map<std::string, SimExportChange> out;
    for (const SimRaid& r : raids)
        if (r.presence == RAID_PRESENT)
            out[r.id] = {true, product + " Volume", r.id, uint64_t(r.capacity) * kSectorsPerUnit};
    for (const SimDisk& d : disks) {
        bool shown = d.state == 1;
        for (const SimPage& p : d.page)
            shown = shown || (d.state == 2 && p.role == PAGE_MEMBER && p.slot <= 4
                              && raids[p.slot].presence == RAID_PRESENT_AS_SINGLES);
        if (shown)
            out[d.serial] = {true, d.model, d.serial, uint64_t(d.capacity) * kSectorsPerUnit};
    }
    return out;
}

// The chip's configuration while a table is carried out; committed only when
// every entry was accepted.
class Job {
public:
    explicit Job(const SimController& chip) : m_chip(chip)
    {
        std::copy(std::begin(chip.disks), std::end(chip.disks), std::begin(disks));
        std::copy(std::begin(chip.raids), std::end(chip.raids), std::begin(raids));
        nextVolume = chip.nextVolume;
    }

    SimDisk disks[5];
    SimRaid raids[5];
    uint32_t nextVolume;
    uint8_t changedPorts = 0;
    uint8_t changedSlots = 0;
    bool changed = false;

    bool deleteMembersRaid(const Entry& e, std::vector<int>& raidSlots, std::vector<Entry>& spares)
    {
        const SimDisk& d = disks[e.port];
        if (d.state != 2 || e.page > 1)
            return false;
        const SimPage& p = d.page[e.page];
        if (p.role == PAGE_SPARE) {
            for (const SimRaid& r : raids)
                if (r.presence == RAID_PRESENT && !r.name.empty() && r.name == p.raidName && r.id == p.raidId) {
                    spares.push_back(e);
                    return true;
                }
            return false;
        }
        if (p.role != PAGE_MEMBER || p.slot > 4)
            return false;
        const SimRaid& r = raids[p.slot];
        if (r.presence == 0 || e.memberIndex >= r.members.size())
            return false;
        const SimMember& m = r.members[e.memberIndex];
        if (m.port != e.port || m.page != e.page)
            return false;
        if (std::find(raidSlots.begin(), raidSlots.end(), p.slot) == raidSlots.end())
            raidSlots.push_back(p.slot);
        return true;
    }

    // A spare of a RAID deleted in the same table is released already.
    void releaseSpare(uint8_t port, uint8_t g)
    {
        if (disks[port].page[g].role == PAGE_SPARE)
            clearPage(port, g);
    }

    void deleteRaid(int slot)
    {
        const SimRaid r = raids[slot];
        for (const SimMember& m : r.members) {
            if (m.port > 4 || m.page > 1)
                continue;
            SimPage& p = disks[m.port].page[m.page];
            if (p.role == PAGE_MEMBER && p.slot == slot)
                clearPage(m.port, m.page);
        }
        for (uint8_t port = 0; port < 5; ++port)
            for (uint8_t g = 0; g < 2; ++g) {
                const SimPage& p = disks[port].page[g];
                if (p.role == PAGE_SPARE && p.raidName == r.name && p.raidId == r.id)
                    clearPage(port, g);
            }
        raids[slot] = SimRaid{};
        raids[slot].presence = 0;
        markSlot(slot);
    }

    // A page is free for a new area when nothing uses it, or when it belongs
    // to the slot-0 group or to a RAID that no longer holds it.
    bool pageFree(uint8_t port, uint8_t g) const
    {
        const SimDisk& d = disks[port];
        if (d.state == 1)
            return true;
        const SimPage& p = d.page[g];
        if (p.role == PAGE_NONE)
            return true;
        return p.role == PAGE_MEMBER && !holdsLive(port, g);
    }

    // The area [start, start + size) fits the disk and leaves the other page's area alone.
    bool areaFits(uint8_t port, uint8_t g, uint32_t start, uint32_t size) const
    {
        const SimDisk& d = disks[port];
        if (size == 0 || uint64_t(start) + size > d.capacity)
            return false;
        const SimPage& other = d.page[g ^ 1];
        if (d.state != 2 || other.role == PAGE_NONE || (other.role == PAGE_MEMBER && !holdsLive(port, g ^ 1)))
            return true;
        return uint64_t(start) + size <= other.start || uint64_t(other.start) + other.size <= start;
    }

    bool create(const Header& h, const std::vector<Entry>& members)
    {
        if (!h.inUse || h.level > 5 || h.memberCount != members.size() || members.size() > 5
            || members.size() < minimumMembers(h.level))
            return false;
        bool seenIndex[5] = {};
        bool seenPort[5] = {};
        for (const Entry& e : members) {
            if (e.memberIndex >= members.size() || seenIndex[e.memberIndex] || seenPort[e.port])
                return false;
            seenIndex[e.memberIndex] = seenPort[e.port] = true;
            const SimDisk& d = disks[e.port];
            if ((d.state != 1 && d.state != 2) || e.page > 1 || !pageFree(e.port, e.page)
                || !areaFits(e.port, e.page, e.start, e.size))
                return false;
        }
        for (const Entry& e : members)
            if (disks[e.port].state == 2)
                clearPage(e.port, e.page);   // gives it up to the new RAID
        dropEmptyGroup();
        int slot = -1;
        for (int s = 0; s < 5 && slot < 0; ++s)
            if (raids[s].presence == 0)
                slot = s;
        if (slot < 0)
            return false;

        SimRaid r;
        r.presence = RAID_PRESENT;
        r.status = kStatusNormal;
        r.level = h.level;
        r.capacity = h.capacity;
        r.password = h.password;
        r.members.resize(members.size());
        bool reserveKept = true;
        for (const Entry& e : members) {
            SimMember& m = r.members[e.memberIndex];
            m.byte0 = 1;
            m.port = e.port;
            m.page = e.page;
            m.start = e.start;
            m.size = e.size;
            reserveKept = reserveKept && uint64_t(e.start) + e.size < disks[e.port].capacity;
        }
        r.flagWord = reserveKept ? 1 : 0;
        char text[48];
        std::snprintf(text, sizeof text, "%s-%u", levelName(h.level, members.size()), unsigned(nextVolume));
        r.name = text;
        std::snprintf(text, sizeof text, "%08X-%04X", unsigned(m_chip.serial), unsigned(nextVolume & 0xFFFF));
        r.id = text;
        ++nextVolume;

        for (const Entry& e : members) {
            SimDisk& d = disks[e.port];
            SimPage& p = d.page[e.page];
            p.role = PAGE_MEMBER;
            p.slot = static_cast<uint8_t>(slot);
            p.member = e.memberIndex;
            p.raidName = r.name;
            p.raidId = r.id;
            p.start = e.start;
            p.size = e.size;
            p.flag = r.flagWord & 1;
            d.state = 2;
            markPort(e.port);
        }
        raids[slot] = r;
        markSlot(slot);
        return true;
    }

    void makeSingle(uint8_t port)
    {
        const SimDisk& d = disks[port];
        if (d.state != 2)
            return;   // single already, or no disk
        for (uint8_t g = 0; g < 2; ++g) {
            const SimPage& p = d.page[g];
            if (p.role == PAGE_MEMBER && !holdsLive(port, g))
                clearPage(port, g);
        }
        dropEmptyGroup();
    }

    bool addSpare(const Entry& e)
    {
        const bool global = e.op == 0x93;
        if (!global && (e.raidIndex > 4 || raids[e.raidIndex].presence != RAID_PRESENT))
            return false;
        SimDisk& d = disks[e.port];
        if ((d.state != 1 && d.state != 2) || e.page > 1 || !pageFree(e.port, e.page))
            return false;
        const uint32_t size = e.size == 0 && e.start == 0 && d.capacity > 0 ? d.capacity - 1 : e.size;
        if (!areaFits(e.port, e.page, e.start, size))
            return false;
        if (d.state == 2)
            clearPage(e.port, e.page);
        SimPage& p = d.page[e.page];
        p = SimPage{};
        p.role = PAGE_SPARE;
        p.slot = global ? kGlobalSpareSlot : e.raidIndex;
        if (!global) {
            p.raidName = raids[e.raidIndex].name;
            p.raidId = raids[e.raidIndex].id;
            markSlot(e.raidIndex);
        }
        p.start = e.start;
        p.size = size;
        d.state = 2;
        markPort(e.port);
        dropEmptyGroup();
        return true;
    }

    bool removeSpare(const Entry& e)
    {
        const SimDisk& d = disks[e.port];
        if (d.state != 2 || e.page > 1 || d.page[e.page].role != PAGE_SPARE)
            return false;
        const uint8_t slot = d.page[e.page].slot;
        clearPage(e.port, e.page);
        if (slot <= 4)
            markSlot(slot);
        return true;
    }

private:
    // Whether a present RAID (presence 1) lists this page among its members.
    bool holdsLive(uint8_t port, uint8_t g) const
    {
        const SimPage& p = disks[port].page[g];
        if (p.slot > 4)
            return false;
        const SimRaid& r = raids[p.slot];
        if (r.presence != RAID_PRESENT)
            return false;
        return std::any_of(r.members.begin(), r.members.end(),
                           [&](const SimMember& m) { return m.port == port && m.page == g; });
    }

    // Clears one page and takes the disk out of the slot-0 group's member
    // list; a disk left without pages becomes a single disk.
    void clearPage(uint8_t port, uint8_t g)
    {
        SimDisk& d = disks[port];
        SimRaid& group = raids[0];
        if (group.presence == RAID_PRESENT_AS_SINGLES) {
            auto& ms = group.members;
            const size_t before = ms.size();
            ms.erase(std::remove_if(ms.begin(), ms.end(),
                                    [&](const SimMember& m) { return m.port == port && m.page == g; }),
                     ms.end());
            if (ms.size() != before)
                markSlot(0);
        }
        d.page[g] = SimPage{};
        markPort(port);
        if (d.state == 2 && d.page[0].role == PAGE_NONE && d.page[1].role == PAGE_NONE)
            d.state = 1;
    }

    void dropEmptyGroup()
    {
        if (raids[0].presence == RAID_PRESENT_AS_SINGLES && raids[0].members.empty()) {
            raids[0] = SimRaid{};
            raids[0].presence = 0;
            markSlot(0);
        }
    }

    void markPort(uint8_t port)
    {
        changedPorts |= static_cast<uint8_t>(1u << port);
        changed = true;
    }

    void markSlot(int slot)
    {
        changedSlots |= static_cast<uint8_t>(1u << slot);
        changed = true;
    }

    const SimController& m_chip;
};

}  // namespace

uint8_t SimController::executeConfigCommand(const Sector& c, Sector&)
{
    if (c[9] == 2) {   // (2,4): the pre-write block
        const uint8_t port = c[12];
        const uint8_t page = c[13];
        if (port > 4 || page > 1 || (disks[port].state != 1 && disks[port].state != 2))
            return kStatusBadParameter;
        return kStatusOk;
    }

    std::vector<Entry> entries;
    for (int i = 0; i < 20; ++i) {
        const uint8_t* p = &c[16 + 16 * i];
        if (p[0] == 0)
            break;
        Entry e;
        e.op = p[0];
        e.raidIndex = p[1];
        e.memberIndex = p[2];
        e.port = p[4];
        e.page = p[5];
        e.start = kvc::Le32(&p[8]);
        e.size = kvc::Le32(&p[12]);
        entries.push_back(e);
    }
    Header headers[5];
    for (int k = 0; k < 5; ++k) {
        const uint8_t* h = &c[16 + 320 + 32 * k];
        headers[k].inUse = h[0];
        headers[k].level = h[1];
        headers[k].memberCount = h[2];
        headers[k].capacity = kvc::Le32(&h[12]);
        std::copy(h + 24, h + 32, headers[k].password.begin());
    }

    Job job(*this);
    const auto refuse = [this](uint8_t status) { return lastConfigStatus = status; };
    for (const Entry& e : entries) {
        const bool known = isDeletion(e.op) || isCreation(e.op) || isSpareAdd(e.op) || isSpareRemove(e.op)
                           || e.op == 0x90;
        if (!known)
            return refuse(kStatusUnsupported);
        if (e.port > 4)
            return refuse(kStatusBadParameter);
    }

    std::vector<int> doomed;
    std::vector<Entry> spares;
    for (const Entry& e : entries)
        if (isDeletion(e.op) && !job.deleteMembersRaid(e, doomed, spares))
            return refuse(kStatusBadParameter);
    for (int slot : doomed)
        job.deleteRaid(slot);
    for (const Entry& e : spares)
        job.releaseSpare(e.port, e.page);

    std::map<uint8_t, std::vector<Entry>> created;
    for (const Entry& e : entries)
        if (isCreation(e.op))
            created[e.raidIndex].push_back(e);
    for (const auto& [k, members] : created)
        if (k > 4 || !job.create(headers[k], members))
            return refuse(kStatusBadParameter);

    for (const Entry& e : entries)
        if (e.op == 0x90)
            job.makeSingle(e.port);

    for (const Entry& e : entries) {
        if (isSpareAdd(e.op) && !job.addSpare(e))
            return refuse(kStatusBadParameter);
        if (isSpareRemove(e.op) && !job.removeSpare(e))
            return refuse(kStatusBadParameter);
    }

    const auto before = exportedDrives(disks, raids, productName);
    const auto after = exportedDrives(job.disks, job.raids, productName);
    for (const auto& [serial, drive] : before)
        if (!after.count(serial))
            exportChanges.push_back({false, drive.model, serial, drive.sectors});
    for (const auto& [serial, drive] : after)
        if (!before.count(serial))
            exportChanges.push_back(drive);
    std::copy(std::begin(job.disks), std::end(job.disks), std::begin(disks));
    std::copy(std::begin(job.raids), std::end(job.raids), std::begin(raids));
    nextVolume = job.nextVolume;
    if (job.changed) {
        eventBits[0] |= static_cast<uint8_t>(job.changedPorts | 0x20);
        eventBits[4] |= job.changedSlots;
    }
    return refuse(kStatusOk);
}

}  // namespace sim
