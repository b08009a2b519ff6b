/*
 * Turns RAID and spare jobs into the controller's configuration table and writes that table to the
 * device. ConfigureRaid checks the job's ranges, then writeJob opens a session, reads the present
 * state, lets buildDelete or buildCreate fill a TableBuilder, and sends any pre-writes before the
 * table. The later steps index arrays by port and member without checks, so the range check must
 * come first. After a successful RAID job the session is closed before the pause and the search
 * for drives. ConfigureSpare needs no present state and writes its table through
 * RunControllerOperation.
 */
#include "controller/config_write.h"

#include <cstring>
#include <limits>
#include <vector>

#include "controller/controller_operation.h"
#include "controller/sectors.h"
#include "controller/state_reading.h"
#include "platform/clock.h"
#include "platform/drive_layer.h"

namespace kvc {

namespace {

// Op codes of the configuration table.
constexpr uint8_t kOpCreate = 0xF4;
constexpr uint8_t kOpCreateKind2 = 0x04;
constexpr uint8_t kOpCreateMarked = 0xB5;
constexpr uint8_t kOpSingle = 0x90;
constexpr uint8_t kOpDelete = 0xD8;
constexpr uint8_t kOpDeleteMirror = 0x98;
constexpr uint8_t kOpDeleteMarked = 0x99;
constexpr uint8_t kOpDropWithCreate = 0x48;
constexpr uint8_t kOpDropMirrorWithCreate = 0x08;
constexpr uint8_t kOpDropMarkedWithCreate = 0x09;
// The spare op codes are base values: ConfigureSpare adds 1 for a spare of kind 1, giving 0x93 and
// 0xC9.
constexpr uint8_t kOpAddSpare = 0x92;
constexpr uint8_t kOpRemoveSpare = 0xC8;

// Stands in place of a member position for kind 2 members and for spares.
constexpr uint8_t kMemberIndexNone = 0x0F;
constexpr uint8_t kMemberKind2 = 2;
constexpr uint16_t kHeaderMarkFlag = 0xA1;
constexpr uint16_t kHeaderBlankNameFlag = 0x04;

constexpr int kMaxEntries = 20;
// Also bounds the header index, as setHeader does not check it.
constexpr int kMaxRaidsPerJob = 5;
constexpr uint8_t kCreate = 1;
constexpr uint8_t kDelete = 2;

constexpr int kReadAttempts = 3;
constexpr int kReadRetryPauseMs = 100;
constexpr int kSettlePauseMs = 2000;

// A member entry as the job record gives it (copied out of the packed record).
struct Member {
    uint8_t port;
    uint8_t page;
    uint32_t start;
    uint32_t size;
};

// Does not check m; volumeInRange must have accepted the volume before.
Member memberOf(const RAID_VOLUME& v, int m)
{
    return {v.memberPort[m], v.memberPage[m], v.memberStart[m], v.memberSize[m]};
}

// A job record whose member count, ports, pages or level lie outside what the
// controller has is refused as a whole: a partial job would do something the
// user did not ask for.
bool volumeInRange(const RAID_VOLUME& v)
{
    // The count is checked first because the loop below uses it as its bound on the member arrays.
    if (v.nLevel > LEVEL_RAID10 || v.nMemberCount > kPortCount)
        return false;
    for (int m = 0; m < v.nMemberCount; ++m)
        if (v.memberPort[m] >= kPortCount || v.memberPage[m] > 1)
            return false;
    return true;
}

// Fills the configuration table entry by entry; never past its 20 entries.
class TableBuilder {
public:
    // Entries and headers that a job does not use go to the controller as zeros.
    TableBuilder() { std::memset(&m_table, 0, sizeof m_table); }

    void add(uint8_t op, uint8_t raidIndex, uint8_t memberIndex, const Member& m, uint16_t kindWord)
    {
        // A full table only raises the flag and drops the entry, so the builders need not check
        // each call; writeJob asks overflow() once at the end.
        if (m_count >= kMaxEntries) {
            m_overflow = true;
            return;
        }
        ConfigEntry e;
        std::memset(&e, 0, sizeof e);
        e.op = op;
        e.raidIndex = raidIndex;
        e.memberIndex = memberIndex;
        e.port = m.port;
        e.page = m.page;
        e.kindWord = kindWord;
        e.start = m.start;
        e.size = m.size;
        m_table.entry[m_count++] = e;
    }

    // A single entry names only the port; RAID index, member index, page, start and size are all
    // 0.
    void addSingle(uint8_t port)
    {
        add(kOpSingle, 0, 0, Member{port, 0, 0, 0}, 0);
    }

    void setHeader(int k, const ConfigRaidHeader& h) { m_table.header[k] = h; }
    bool overflow() const { return m_overflow; }
    // Copies the whole table, so ConfigTable must not grow beyond 480 bytes.
    void copyTo(uint8_t out[480]) const { std::memcpy(out, &m_table, sizeof m_table); }

private:
    ConfigTable m_table;
    int m_count = 0;
    bool m_overflow = false;
};

// A (2,4) block to send before the table.
struct PreWrite {
    uint8_t port;
    uint8_t page;
    uint8_t block[32];
};

// Adds one entry per member of each RAID to delete, then decides from the present state whether
// other RAIDs remain. partialDeletion is only ever set here, so the caller has to start it at 0.
void buildDelete(TableBuilder& t, const CONTROLLER_PORT_INFO& info, int count, const RAID_VOLUME* list,
                 uint8_t& partialDeletion)
{
    for (int k = 0; k < count; ++k) {
        const RAID_VOLUME& v = list[k];
        uint8_t op = kOpDelete;
        // The marker takes precedence over the level. A RAID1 counts as a mirror here only with
        // two members; with three it gets the general delete op.
        if (v.nMarkerFlag == 1)
            op = kOpDeleteMarked;
        else if (v.nLevel == LEVEL_CLONE || (v.nLevel == LEVEL_RAID1 && v.nMemberCount == 2))
            op = kOpDeleteMirror;
        for (int m = 0; m < v.nMemberCount; ++m)
            t.add(op, static_cast<uint8_t>(k), static_cast<uint8_t>(m), memberOf(v, m), 0);
    }
    int present = 0;
    for (int s = 0; s < kRaidSlotCount; ++s)
        if (info.raid[s].nPresence == RAID_PRESENT)
            ++present;
    // Only the numbers are compared: with three RAIDs present and one in the job, the deletion is
    // partial and no single disks are listed. When the job covers all of them, each disk in the
    // single state gets its own entry.
    if (present > count) {
        partialDeletion = 1;
        return;
    }
    for (uint8_t p = 0; p < kPortCount; ++p)
        if (info.disk[p].nState == DISK_SINGLE)
            t.addSingle(p);
}

// Fills one header per new RAID and one entry per member, and collects the pre-writes for the
// caller to send. False means a RAID without members; a table that ran full is reported by
// overflow() instead.
bool buildCreate(TableBuilder& t, const CONTROLLER_PORT_INFO& info, int count, const RAID_VOLUME* list,
                 int secondCount, const RAID_VOLUME* second, std::vector<PreWrite>& preWrites)
{
    // A port that carries a member of any RAID of the job never gets a 90h
    // entry, and no port gets two.
    bool jobPort[kPortCount] = {};
    // Collected over all RAIDs beforehand, since the single entries are already added during the
    // first RAID's turn, when the ports of later ones would not be known yet.
    for (int k = 0; k < count; ++k)
        for (int m = 0; m < list[k].nMemberCount; ++m)
            jobPort[list[k].memberPort[m]] = true;
    // The search for singles runs again for every RAID of the job; this remembers the ports
    // already listed.
    bool singled[kPortCount] = {};

    for (int k = 0; k < count; ++k) {
        const RAID_VOLUME& v = list[k];
        if (v.nMemberCount == 0)
            return false;   // a RAID of no disks
        for (int m = 0; m < v.nMemberCount; ++m) {
            const bool kind2 = v.memberKind[m] == kMemberKind2;
            uint8_t op = kOpCreate;
            uint16_t kindWord = 0;
            // The marker decides op and kind word even for a kind 2 member, but such a member
            // still gets kMemberIndexNone below.
            if (v.nMarkerFlag == 1) {
                op = kOpCreateMarked;
                kindWord = 1;
            } else if (kind2) {
                op = kOpCreateKind2;
                kindWord = 2;
            }
            t.add(op, static_cast<uint8_t>(k), kind2 ? kMemberIndexNone : static_cast<uint8_t>(m), memberOf(v, m),
                  kindWord);
        }

        ConfigRaidHeader h;
        std::memset(&h, 0, sizeof h);
        h.inUse = 1;
        // The header carries RAID10 as RAID1, with the full member count beside it.
        h.level = v.nLevel == LEVEL_RAID10 ? uint8_t(LEVEL_RAID1) : v.nLevel;
        h.memberCount = v.nMemberCount;
        h.totalCapacity = v.nTotalCapacity;
        h.port0 = v.memberPort[0];
        h.page0 = v.memberPage[0];
        std::memcpy(h.password, v.password, sizeof h.password);
        if (v.nMarkerFlag == 1) {
            h.marker = 1;
            h.flagWord = kHeaderMarkFlag;
            h.markerWord = v.nMarkerWord;
        }
        // Added to the marker flag, not put in its place: a marked RAID with the blank-name flag
        // has 0xA1 | 0x04 = 0xA5.
        if (info.nBlankNameFlag != 0)
            h.flagWord = static_cast<uint16_t>(h.flagWord | kHeaderBlankNameFlag);
        t.setHeader(k, h);

        if (info.raid[0].nPresence == RAID_PRESENT_AS_SINGLES) {
            for (uint8_t q = 0; q < kPortCount; ++q) {
                const uint8_t state = info.disk[q].nState;
                if ((state == DISK_SINGLE || state == DISK_RAID_PAGES) && !jobPort[q] && !singled[q]) {
                    t.addSingle(q);
                    singled[q] = true;
                }
            }
        }

        // A first byte of 0 means that the volume has no block to send.
        if (v.preWrite[0] != 0) {
            PreWrite pw;
            pw.port = v.memberPort[0];
            pw.page = v.memberPage[0];
            std::memcpy(pw.block, v.preWrite, sizeof pw.block);
            preWrites.push_back(pw);
        }
    }

    // RAIDs dropped by the same job get entries but no header. Their indexes follow those of the
    // new RAIDs: with two created, the first dropped one is number 2.
    for (int w = 0; w < secondCount; ++w) {
        const RAID_VOLUME& v = second[w];
        uint8_t op = kOpDropWithCreate;
        if (v.nMarkerFlag == 1)
            op = kOpDropMarkedWithCreate;
        else if (v.nLevel == LEVEL_RAID1)
            op = kOpDropMirrorWithCreate;
        for (int m = 0; m < v.nMemberCount; ++m)
            t.add(op, static_cast<uint8_t>(count + w), static_cast<uint8_t>(m), memberOf(v, m), 0);
    }
    return true;
}

// The request is 36 bytes: the command pair 2 and 4, port, page, then the 32-byte block.
bool sendPreWrite(const ControllerSession& session, const PreWrite& pw)
{
    uint8_t req[2 + 2 + 32];
    req[0] = 2;
    req[1] = 4;
    req[2] = pw.port;
    req[3] = pw.page;
    std::memcpy(req + 4, pw.block, sizeof pw.block);
    SectorBuffer reply;
    return ExchangeVendorCommand(session.drive(), session.commandOffset(), CurrentSequence(), req, sizeof req, reply,
                                 512);
}

// Writes the job under the device lock; true when the table was written.
bool writeJob(int controller, int count, const RAID_VOLUME* list, int secondCount, const RAID_VOLUME* second,
              uint8_t mode)
{
    // The session lives until this function returns, so state reading, pre-writes and table all
    // fall under one lock.
    ControllerSession session(controller, 10);
    if (!session.isOpen())
        return false;
    CONTROLLER_PORT_INFO info;
    bool read = false;
    // The table depends on the present state, so without a successful read nothing is written.
    // Each failed attempt is followed by a pause.
    for (int a = 0; a < kReadAttempts && !read; ++a) {
        read = ReadControllerInfo(controller, info);
        if (!read)
            platform::Pause(kReadRetryPauseMs);
    }
    if (!read)
        return false;

    TableBuilder table;
    uint8_t partialDeletion = 0;
    std::vector<PreWrite> preWrites;
    if (mode == kDelete)
        buildDelete(table, info, count, list, partialDeletion);
    else if (!buildCreate(table, info, count, list, secondCount, second, preWrites))
        return false;
    // Must stay ahead of the pre-writes, or a job that does not fit would already have changed
    // something on the device.
    if (table.overflow())
        return false;   // the job needs more than the table holds: nothing is written

    // The first failure ends the job before the table goes out; blocks sent before it are not
    // taken back.
    for (const PreWrite& pw : preWrites)
        if (!sendPreWrite(session, pw))
            return false;
    uint8_t raw[480];
    table.copyTo(raw);
    if (!WriteRaidConfig(session.drive(), session.lba(), CurrentSequence(), raw, partialDeletion))
        return false;

    // The controller may come back as new drives after the re-enumeration;
    // the next probe gives it its present number again.
    const uint16_t number = Device().table[controller].nControllerNumber;
    if (number >= 10) {
        Device().reuseNumber = number;
        Device().reuseSet = true;
    }
    return true;
}

}  // namespace

// True means that the table was written, not that the controller has finished the work or that the
// new drives have appeared.
bool ConfigureRaid(int controller, int count, const RAID_VOLUME* list, int secondCount, const RAID_VOLUME* second,
                   uint8_t mode)
{
    if (controller < 0 || controller >= kMaxControllers)
        return false;
    if (mode != kCreate && mode != kDelete)
        return false;   // a job of no known kind writes nothing
    // A null list is accepted only together with a count of 0.
    if (count < 0 || count > kMaxRaidsPerJob || (count > 0 && !list))
        return false;
    for (int k = 0; k < count; ++k)
        if (!volumeInRange(list[k]))
            return false;
    if (mode == kCreate) {
        if (secondCount < 0 || secondCount > kMaxEntries || (secondCount > 0 && !second))
            return false;
        for (int w = 0; w < secondCount; ++w)
            if (!volumeInRange(second[w]))
                return false;
    } else {
        // A deletion ignores the second list, so it is neither checked nor used.
        secondCount = 0;
    }

    if (!writeJob(controller, count, list, secondCount, second, mode))
        return false;
    // The drive is closed and the device lock released: let the controller
    // settle, then have the system look for the drives it now exports.
    platform::Pause(kSettlePauseMs);
    // Without a drive layer the search is skipped, and the job still counts as done.
    if (platform::DriveLayer* layer = platform::driveLayer())
        layer->reenumerate();
    return true;
}

// Adds spares to a RAID slot when mode is 1 and removes them with any other mode. All checks come
// before the device is touched.
bool ConfigureSpare(int controller, uint8_t count, const SPARE_DISK_INFO* spares, uint8_t slot, uint8_t mode)
{
    if (controller < 0 || controller >= kMaxControllers)
        return false;
    // With at most 20 spares and one entry for each, the table cannot run full, so overflow() is
    // not asked here.
    if (count > kMaxEntries || (count > 0 && !spares) || slot >= kRaidSlotCount)
        return false;
    for (int i = 0; i < count; ++i)
        if (spares[i].nPort >= kPortCount || spares[i].nPage > 1)
            return false;

    TableBuilder table;
    for (int i = 0; i < count; ++i) {
        const SPARE_DISK_INFO s = spares[i];
        const bool kind1 = s.nKind == 1;
        // Adding a kind 1 spare gives op 0x93 with kind word 3; any other kind gives 0x92 with
        // kind word 2.
        const uint8_t op = static_cast<uint8_t>((mode == 1 ? kOpAddSpare : kOpRemoveSpare) + (kind1 ? 1 : 0));
        table.add(op, slot, kMemberIndexNone, Member{s.nPort, s.nPage, s.nStart, s.nSize}, kind1 ? 3 : 2);
    }

    return RunControllerOperation(controller, 0, [&](ControllerSession& session) {
        uint8_t raw[480];
        table.copyTo(raw);
        return WriteRaidConfig(session.drive(), session.lba(), CurrentSequence(), raw, 0);
    });
}

// The result is in the unit of memberSize. It is 0 for fewer than two members, too many members,
// or too few for the level.
uint32_t CalcRaidCapacity(const RAID_VOLUME& volume)
{
    const int64_t n = volume.nMemberCount;
    if (n < 2 || n > kPortCount)
        return 0;
    // Every level but LEVEL_LARGE counts with the first member's size alone, so the members are
    // taken to be equally large. The 64-bit type keeps the products and sums below exact.
    const int64_t s = volume.memberSize[0];
    int64_t capacity = 0;
    switch (volume.nLevel) {
    case LEVEL_RAID0:
        capacity = n * s;
        break;
    case LEVEL_RAID1:
    case LEVEL_CLONE:
        capacity = s;
        break;
    case LEVEL_LARGE:
        for (int m = 0; m < n; ++m)
            capacity += volume.memberSize[m];
        break;
    case LEVEL_RAID3:
    case LEVEL_RAID5:
        // One member's worth goes to parity: three members of 100 give 200.
        capacity = n >= 3 ? (n - 1) * s : 0;
        break;
    case LEVEL_RAID10:
        // The division drops an odd member: five members of 100 give 200, the same as four.
        capacity = n >= 4 ? (n / 2) * s : 0;
        break;
    default:
        capacity = 0;
    }
    // Five large members can exceed the 32-bit field: report the most it holds.
    const int64_t most = std::numeric_limits<uint32_t>::max();
    // Five members of 1,000,000,000 in a RAID0 make 5,000,000,000, which is returned as
    // 4,294,967,295 instead of wrapping round to a small number.
    return static_cast<uint32_t>(capacity > most ? most : capacity);
}

}  // namespace kvc
