// The display and configuration rules the pages apply to a controller record.

#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "controller/kvraid_api.h"
#include "controller/state_reading.h"

namespace {

// Reads a packed field by value; the assertions take references.
template <typename T>
T Val(T value)
{
    return value;
}

// The starting point of the tests here: with all bytes zero, no disk and no RAID counts as
// present, so a test only has to set what it is about.
KVC61X_CONTROLLER_INFO Blank()
{
    KVC61X_CONTROLLER_INFO c;
    std::memset(&c, 0, sizeof c);
    return c;
}

// Writes the state and capacity only, leaving the pages as they were. Like the other helpers it
// does not check `port`, which has to stay within the table's five entries (0 to 4).
void SingleDisk(CONTROLLER_PORT_INFO& info, uint8_t port, uint32_t capacity)
{
    info.disk[port].nState = DISK_SINGLE;
    info.disk[port].nCapacity = capacity;
}

void RaidPagesDisk(CONTROLLER_PORT_INFO& info, uint8_t port, uint32_t capacity)
{
    info.disk[port].nState = DISK_RAID_PAGES;
    info.disk[port].nCapacity = capacity;
}

// Fills the disk's side of a membership. The RAID's side is written by Member, and the disk state
// is left alone, so a page set up with this helper alone points at a RAID entry that may not
// exist. Several rows below rely on that.
void Page(CONTROLLER_PORT_INFO& info, uint8_t port, int page, uint8_t role, uint8_t slot, uint8_t index)
{
    info.disk[port].page[page].nRole = role;
    info.disk[port].page[page].nRaidSlot = slot;
    info.disk[port].page[page].nMemberIndex = index;
}

// Sets the header fields of a slot and leaves its members, names and password untouched. A test
// can therefore call it again to change the member count and keep the members it has already
// entered.
void Raid(CONTROLLER_PORT_INFO& info, uint8_t slot, uint8_t level, uint8_t members, uint32_t capacity,
          uint8_t raidFlag = 0, uint8_t presence = RAID_PRESENT)
{
    info.raid[slot].nPresence = presence;
    info.raid[slot].nLevel = level;
    info.raid[slot].nMemberCount = members;
    info.raid[slot].nCapacity = capacity;
    info.raid[slot].nRaidFlag = raidFlag;
}

void Member(CONTROLLER_PORT_INFO& info, uint8_t slot, uint8_t index, uint8_t port, uint8_t page, uint32_t start,
            uint32_t size)
{
    // Marks the entry as in use. With this byte at 0 the capacity functions ignore the membership,
    // as the row "member entry not in use" shows.
    info.raid[slot].member[index].nByte0 = 1;
    info.raid[slot].member[index].nPort = port;
    info.raid[slot].member[index].nPage = page;
    info.raid[slot].member[index].nStart = start;
    info.raid[slot].member[index].nSize = size;
}

// Page `page` of the disk on `port` as a valid member of the RAID in `slot`.
void MemberDisk(CONTROLLER_PORT_INFO& info, uint8_t port, int page, uint8_t slot, uint8_t index, uint32_t start,
                uint32_t size)
{
    // Links the page and the RAID entry in both directions. The disk capacity is not set here and
    // stays 0 on a blank record, so a test that needs free space has to assign it. The RAID itself
    // must come from a call of Raid.
    info.disk[port].nState = DISK_RAID_PAGES;
    Page(info, port, page, PAGE_MEMBER, slot, index);
    Member(info, slot, index, port, uint8_t(page), start, size);
}

void Name(char* field, size_t size, const char* text)
{
    // Clearing the whole field and copying at most `size - 1` characters leaves the last byte
    // zero, so even a text that is too long ends inside the field.
    std::memset(field, 0, size);
    std::strncpy(field, text, size - 1);
}

void RaidName(CONTROLLER_PORT_INFO& info, uint8_t slot, const char* name, const char* id)
{
    Name(info.raid[slot].szName, sizeof info.raid[slot].szName, name);
    Name(info.raid[slot].szId, sizeof info.raid[slot].szId, id);
}

// A spare is tied to its RAID by name and ID, not by slot and member index, so no RAID entry is
// needed and the RAID may even be gone. `reserveFlag` belongs to the page, whereas members take
// theirs from the RAID's `nRaidFlag`. The capacity of the disk is left to the caller.
void SparePage(CONTROLLER_PORT_INFO& info, uint8_t port, int page, const char* name, const char* id, uint32_t start,
               uint32_t size, uint8_t reserveFlag = 0)
{
    info.disk[port].nState = DISK_RAID_PAGES;
    info.disk[port].page[page].nRole = PAGE_SPARE;
    Name(info.disk[port].pageRaid[page].szRaidName, 41, name);
    Name(info.disk[port].pageRaid[page].szRaidId, 21, id);
    info.disk[port].pageArea[page].nStart = start;
    info.disk[port].pageArea[page].nSize = size;
    info.disk[port].nPageFlag[page] = reserveFlag;
}

// One object shared by the tests that pass their record in with each call. It is handed out as
// const, and tests that store a controller build their own object, so no stored record leaks from
// one test into another.
const CKVRaidAPI& Api()
{
    static CKVRaidAPI api;
    return api;
}

}  // namespace

// --- texts -------------------------------------------------------------------

TEST(ApiTexts, FormatCapacityWritesGigabytesWithTwoDecimals)
{
    // `value` counts either sectors, 2097152 to the gigabyte, or units of which 32 make a
    // gigabyte. So 1000 units give 1000 / 32 = 31.25, and the largest value gives 134217727.97
    // without wrapping.
    struct Case {
        bool fromSectors;
        uint32_t value;
        const char* text;
    } cases[] = {
        {false, 32, "1.00 GB"},          {true, 2097152, "1.00 GB"}, {false, 0, "0.00 GB"},
        {false, 1000, "31.25 GB"},       {true, 4194304, "2.00 GB"}, {false, 0xFFFFFFFFu, "134217727.97 GB"},
    };
    for (const Case& c : cases) {
        // The old text shows that the call replaces the string instead of appending to it. The
        // return value has to equal the length of the new text.
        QString out = QStringLiteral("stale");
        const int n = Api().FormatCapacity(c.fromSectors, c.value, out);
        EXPECT_EQ(out, QString::fromLatin1(c.text)) << c.value;
        EXPECT_EQ(n, out.size());
    }
}

TEST(ApiTexts, CharsToStringTrimsAFixedFieldAndRefusesLongOnes)
{
    char field[64];
    // Blanks surround the text and the terminator sits at offset 40, the last byte of a 41-byte
    // field. A length of 41 is accepted and trimmed on both sides; 42 is refused, and the refusal
    // must also clear the old text.
    std::memset(field, ' ', sizeof field);
    std::memcpy(field + 2, "DISK A", 6);
    field[40] = 0;
    QString out;
    Api().CharsToString(field, out, 41);
    EXPECT_EQ(out, "DISK A");
    out = "stale";
    Api().CharsToString(field, out, 42);
    EXPECT_EQ(out, "");

    // A field without terminator ends at its length.
    char full[41];
    // The array is exactly as long as the length passed, so looking for a terminator beyond it
    // would read outside the array.
    std::memset(full, 'A', sizeof full);
    Api().CharsToString(full, out, 41);
    EXPECT_EQ(out, QString(41, QLatin1Char('A')));

    // The longer form takes product names whole and cuts beyond 47 bytes.
    std::memset(field, 'P', sizeof field);
    Api().CharsToStringAny(field, out, 32);
    EXPECT_EQ(out, QString(32, QLatin1Char('P')));
    Api().CharsToStringAny(field, out, 60);
    EXPECT_EQ(out, QString(47, QLatin1Char('P')));
}

// --- lists -------------------------------------------------------------------

TEST(ApiLists, DiskAndRaidPortsListPresentEntriesInOrder)
{
    KVC61X_CONTROLLER_INFO c = Blank();
    CONTROLLER_PORT_INFO& info = c.portInfo;
    SingleDisk(info, 1, 100);
    info.disk[2].nState = DISK_NO_FREE_SPACE;
    // Port 3 lies between two accepted ports, so the result also shows that the list closes the
    // gap: port 4 ends up at index 2 with its capacity of 300.
    info.disk[3].nState = 7;   // not a disk state the lists know
    RaidPagesDisk(info, 4, 300);
    Raid(info, 0, LEVEL_RAID1, 2, 100);
    Raid(info, 1, LEVEL_RAID0, 2, 100, 0, RAID_PRESENT_AS_SINGLES);
    Raid(info, 2, LEVEL_RAID5, 3, 100);
    RaidName(info, 2, "Two", "R2");

    DISK_LIST disks;
    // The 0xEE pattern makes untouched entries recognisable. This call writes the entries it
    // counts and no more, unlike the API form of ListFreeDisks, which clears the rest.
    std::memset(&disks, 0xEE, sizeof disks);
    ASSERT_EQ(Api().GetDiskPorts(info, &disks), 3);
    EXPECT_EQ(std::vector<int>(disks.port, disks.port + 3), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(+Val(disks.disk[2].nCapacity), 300u);
    EXPECT_EQ(disks.port[3], 0xEE);   // the rest is not written

    // Slot 1 is shown as single disks and is therefore no RAID for this list. A null list is
    // allowed and returns the count alone.
    RAID_LIST raids;
    ASSERT_EQ(Api().GetRaidPorts(info, &raids), 2);
    EXPECT_EQ(raids.slot[0], 0);
    EXPECT_EQ(raids.slot[1], 2);
    EXPECT_STREQ(raids.raid[1].szName, "Two");
    EXPECT_EQ(Api().GetRaidPorts(info, nullptr), 2);
}

TEST(ApiLists, FreeDisksFollowTheMembershipRules)
{
    // `build` receives only the port part of the record; the capability word comes from `flags`.
    // Each inner vector of `listed` must hold port, kind and free size in this order, since the
    // checks index it.
    struct Case {
        const char* name;
        std::function<void(CONTROLLER_PORT_INFO&)> build;
        uint32_t flags;
        std::vector<std::vector<uint32_t>> listed;   // port, kind, free
    };
    // Kind tells which pages are taken: 0 for a whole disk, 1 when page 0 is in use, 2 when page 1
    // is. Half-used disks appear only with capability 0x80. The sizes are raw: 1000 - 400 = 600,
    // without the reserve unit that GetDiskCapacityInfo would take off the same disk. At least 33
    // units must be free.
    const std::vector<Case> cases = {
        {"a 1-GB disk is too small", [](auto& i) { SingleDisk(i, 0, 32); }, 0, {}},
        {"33 units are free", [](auto& i) { SingleDisk(i, 0, 33); }, 0, {{0, 0, 33}}},
        {"half used without the capability",
         [](auto& i) {
             Raid(i, 0, LEVEL_RAID1, 2, 400);
             MemberDisk(i, 0, 0, 0, 0, 0, 400);
             MemberDisk(i, 1, 0, 0, 1, 0, 400);
             i.disk[0].nCapacity = 1000;
             i.disk[1].nCapacity = 400;
         },
         0, {}},
        {"half used with the capability",
         [](auto& i) {
             Raid(i, 0, LEVEL_RAID1, 2, 400);
             MemberDisk(i, 0, 0, 0, 0, 0, 400);
             MemberDisk(i, 1, 0, 0, 1, 0, 400);
             i.disk[0].nCapacity = 1000;
             i.disk[1].nCapacity = 400;
         },
         0x80, {{0, 1, 600}}},
        {"only page 1 used",
         [](auto& i) {
             Raid(i, 3, LEVEL_RAID0, 2, 800);
             MemberDisk(i, 2, 1, 3, 1, 100, 400);
             i.disk[2].nCapacity = 900;
         },
         0x80, {{2, 2, 500}}},
        {"both pages used is never listed",
         [](auto& i) {
             Raid(i, 0, LEVEL_RAID0, 2, 800);
             Raid(i, 1, LEVEL_RAID0, 2, 800);
             MemberDisk(i, 0, 0, 0, 0, 0, 100);
             MemberDisk(i, 0, 1, 1, 0, 100, 100);
             i.disk[0].nCapacity = 1000;
         },
         0x80, {}},
        {"a member of a RAID shown as single disks is whole",
         [](auto& i) {
             Raid(i, 1, LEVEL_RAID0, 1, 500, 0, RAID_PRESENT_AS_SINGLES);
             MemberDisk(i, 3, 0, 1, 0, 0, 500);
             i.disk[3].nCapacity = 500;
         },
         0, {{3, 0, 500}}},
        {"spares and stand-alone disks are skipped",
         [](auto& i) {
             SparePage(i, 0, 0, "Data", "R01", 0, 10);
             i.disk[0].nCapacity = 500;
             RaidPagesDisk(i, 1, 500);
             Page(i, 1, 0, PAGE_STANDALONE, 0, 0);
             RaidPagesDisk(i, 2, 500);
             Page(i, 2, 1, PAGE_STANDALONE, 0, 0);
         },
         0x80, {}},
        {"a page naming RAID slot 9 holds nothing",
         [](auto& i) {
             RaidPagesDisk(i, 0, 500);
             Page(i, 0, 0, PAGE_MEMBER, 9, 0);
             Page(i, 0, 1, PAGE_MEMBER, 200, 200);
         },
         0x80, {}},
        {"a member index beyond the table holds nothing",
         [](auto& i) {
             Raid(i, 0, LEVEL_RAID0, 2, 800);
             RaidPagesDisk(i, 0, 500);
             Page(i, 0, 0, PAGE_MEMBER, 0, 7);
         },
         0x80, {}},
        {"a RAID claiming seven members holds nothing",
         [](auto& i) {
             Raid(i, 0, LEVEL_RAID0, 7, 800);
             MemberDisk(i, 0, 0, 0, 0, 0, 100);
             i.disk[0].nCapacity = 500;
         },
         0x80, {}},
        {"a member larger than the disk leaves nothing free",
         [](auto& i) {
             Raid(i, 0, LEVEL_RAID0, 2, 800);
             MemberDisk(i, 0, 0, 0, 0, 0, 600);
             i.disk[0].nCapacity = 500;
         },
         0x80, {}},
    };
    for (const Case& c : cases) {
        KVC61X_CONTROLLER_INFO rec = Blank();
        c.build(rec.portInfo);
        // The flags are set in the record as well, because the API form further down reads them
        // from there, while the free function gets them as an argument.
        rec.systemInfo.nCapability = c.flags;
        // Left uninitialised, so only the first `n` entries may be read. The count is asserted
        // before the loop to keep the index inside `c.listed`.
        FREE_DISK_LIST list;
        const int n = kvc::ListFreeDisks(rec.portInfo, c.flags, &list);
        ASSERT_EQ(n, int(c.listed.size())) << c.name;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(list.port[i], c.listed[i][0]) << c.name;
            EXPECT_EQ(list.kind[i], c.listed[i][1]) << c.name;
            EXPECT_EQ(Val(list.size[i]), c.listed[i][2]) << c.name;
        }
        EXPECT_EQ(kvc::ListFreeDisks(rec.portInfo, c.flags, nullptr), n) << c.name;

        // The API form takes the flags from the record and clears the rest.
        FREE_DISK_LIST apiList;
        std::memset(&apiList, 0xEE, sizeof apiList);
        EXPECT_EQ(Api().ListFreeDisks(rec, &apiList), n) << c.name;
        // The buffer was filled with 0xEE, so a zero port behind the last entry proves that the
        // call cleared it. Five is the size of the port table.
        for (int i = n; i < 5; ++i)
            EXPECT_EQ(apiList.port[i], 0) << c.name;
    }
}

TEST(ApiLists, RaidListCountsOnlyPresentSlots)
{
    CONTROLLER_PORT_INFO info = Blank().portInfo;
    Raid(info, 0, LEVEL_RAID0, 2, 100);
    Raid(info, 1, LEVEL_RAID0, 2, 100, 0, RAID_PRESENT_AS_SINGLES);
    Raid(info, 2, LEVEL_RAID0, 2, 100);
    // Receives slot numbers, not a flag per slot: slots 0 and 2 are stored at indexes 0 and 1.
    uint8_t present[5] = {};
    EXPECT_EQ(kvc::ListRaidPorts(info, present), 2);
    EXPECT_EQ(present[0], 0);
    EXPECT_EQ(present[1], 2);
}

TEST(ApiLists, DedicatedSparesAreGroupedByTheRaidTheyServe)
{
    // The spares of one RAID are not on neighbouring ports, so grouping has to search the groups
    // already opened. Port 0 opens the first group, port 2 joins it, and port 3 opens the second.
    // Ports 1 and 4 carry the same ID but must stay out, one for its missing name, the other for
    // sitting on page 1.
    CONTROLLER_PORT_INFO info = Blank().portInfo;
    SparePage(info, 0, 0, "Data", "R01", 10, 200);
    SparePage(info, 1, 0, "", "R01", 0, 100);   // no name: not a dedicated spare
    SparePage(info, 2, 0, "Data", "R01", 20, 300);
    SparePage(info, 3, 0, "Back", "R02", 30, 400);
    SparePage(info, 4, 1, "Data", "R01", 0, 100);   // only page 0 counts

    RAID_LIST groups;
    std::memset(&groups, 0xEE, sizeof groups);
    ASSERT_EQ(Api().GroupRaidMembers(info, &groups), 2);
    EXPECT_STREQ(groups.raid[0].szName, "Data");
    EXPECT_STREQ(groups.raid[0].szId, "R01");
    ASSERT_EQ(groups.raid[0].nMemberCount, 2);
    EXPECT_EQ(groups.raid[0].member[0].nPort, 0);
    EXPECT_EQ(groups.raid[0].member[1].nPort, 2);
    EXPECT_EQ(+Val(groups.raid[0].member[1].nStart), 20u);
    EXPECT_EQ(+Val(groups.raid[0].member[1].nSize), 300u);
    EXPECT_EQ(groups.raid[0].member[1].nPage, 0);
    EXPECT_STREQ(groups.raid[1].szName, "Back");
    EXPECT_EQ(groups.raid[1].nMemberCount, 1);
    EXPECT_EQ(groups.raid[1].member[0].nPort, 3);
    // The list was filled with 0xEE beforehand, so a zero count in the third entry shows that
    // unused groups are cleared and can serve as an end mark.
    EXPECT_EQ(groups.raid[2].nMemberCount, 0);
    EXPECT_EQ(groups.slot[0], 0);
}

TEST(ApiLists, SpareCandidatesNeedRoomForOneMember)
{
    struct Case {
        const char* name;
        std::function<void(KVC61X_CONTROLLER_INFO&)> build;
        uint8_t slot;
        std::vector<int> ports;
    };
    // The room needed is the size of one member: the full capacity of a two-disk RAID 1, and 900 /
    // (4 - 1) = 300 for RAID 5 over four disks. The words matter only for an exact fit: port 2
    // with 8 against 9 is refused and port 3 with 9 passes, while port 4 has one unit more and
    // passes although its word is 0.
    const std::vector<Case> cases = {
        {"RAID 0 has no spares",
         [](auto& c) {
             Raid(c.portInfo, 0, LEVEL_RAID0, 2, 1000);
             SingleDisk(c.portInfo, 2, 900);
         },
         0, {}},
        {"RAID 1 takes disks of its size or larger",
         [](auto& c) {
             Raid(c.portInfo, 0, LEVEL_RAID1, 2, 500);
             SingleDisk(c.portInfo, 2, 499);
             SingleDisk(c.portInfo, 3, 500);
             SingleDisk(c.portInfo, 4, 800);
         },
         0, {3, 4}},
        {"an exact fit is refused when the RAID word is higher",
         [](auto& c) {
             Raid(c.portInfo, 0, LEVEL_RAID1, 2, 500, 1);
             c.portInfo.raid[0].nRaidWord = 9;
             SingleDisk(c.portInfo, 2, 500);
             c.portInfo.disk[2].nPortWord = 8;
             SingleDisk(c.portInfo, 3, 500);
             c.portInfo.disk[3].nPortWord = 9;
             SingleDisk(c.portInfo, 4, 501);
         },
         0, {3, 4}},
        {"RAID 5 needs a third of its capacity",
         [](auto& c) {
             Raid(c.portInfo, 1, LEVEL_RAID5, 4, 900);
             SingleDisk(c.portInfo, 0, 299);
             SingleDisk(c.portInfo, 4, 300);
         },
         1, {4}},
        {"a one-member RAID 5 has no member size",
         [](auto& c) {
             Raid(c.portInfo, 1, LEVEL_RAID5, 1, 900);
             SingleDisk(c.portInfo, 4, 3000);
         },
         1, {}},
        {"a member of a RAID shown as single disks counts as blank",
         [](auto& c) {
             Raid(c.portInfo, 0, LEVEL_RAID1, 2, 500);
             Raid(c.portInfo, 2, LEVEL_RAID0, 1, 600, 0, RAID_PRESENT_AS_SINGLES);
             MemberDisk(c.portInfo, 3, 0, 2, 0, 0, 600);
             c.portInfo.disk[3].nCapacity = 600;
         },
         0, {3}},
        {"a slot outside the table", [](auto& c) { SingleDisk(c.portInfo, 4, 3000); }, 9, {}},
    };
    for (const Case& c : cases) {
        KVC61X_CONTROLLER_INFO rec = Blank();
        c.build(rec);
        FREE_DISK_LIST out;
        std::memset(&out, 0, sizeof out);
        const int n = Api().ListSpareCandidates(rec, c.slot, &out);
        ASSERT_EQ(n, int(c.ports.size())) << c.name;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(out.port[i], c.ports[i]) << c.name;
            EXPECT_EQ(out.kind[i], 0) << c.name;
            // A candidate is offered as a whole disk of kind 0, so its size is the capacity from
            // the record with no reserve unit taken off.
            EXPECT_EQ(Val(out.size[i]), +Val(rec.portInfo.disk[c.ports[i]].nCapacity)) << c.name;
        }
    }
}

TEST(ApiLists, SameRaidDisksMatchTheSparesIdentity)
{
    CONTROLLER_PORT_INFO info = Blank().portInfo;
    // Ports 0 and 2 are the matches. Port 3 has the same name but another ID, port 4 holds its
    // spare on page 1, and port 1 is a plain single disk. Port 2 also has a spare on page 1, so
    // its kind is 3, both pages in use, and it is still listed, which ListFreeDisks would not do.
    SparePage(info, 0, 0, "Data", "R01", 0, 300);
    info.disk[0].nCapacity = 1000;
    SparePage(info, 2, 0, "Data", "R01", 0, 200, 1);
    info.disk[2].nCapacity = 800;
    Page(info, 2, 1, PAGE_SPARE, 0, 0);
    SparePage(info, 3, 0, "Data", "R02", 0, 200);
    SparePage(info, 4, 1, "Data", "R01", 0, 200);
    info.disk[4].nCapacity = 800;
    SingleDisk(info, 1, 500);

    FREE_DISK_LIST out;
    ASSERT_EQ(Api().ListSameRaidDisks(info, 0, 0, &out), 2);
    EXPECT_EQ(out.port[0], 0);
    EXPECT_EQ(out.kind[0], 1);
    EXPECT_EQ(Val(out.size[0]), 699u);   // 1000 - 300, less the reserve unit
    EXPECT_EQ(out.port[1], 2);
    EXPECT_EQ(out.kind[1], 3);
    // Asking through a page-1 spare finds the page-0 spares of that RAID.
    EXPECT_EQ(Api().ListSameRaidDisks(info, 4, 1, nullptr), 2);
    // Nothing matches when the page asked about is no spare, and a page or port outside the tables
    // gives 0 instead of reading beyond them.
    EXPECT_EQ(Api().ListSameRaidDisks(info, 1, 0, &out), 0);
    EXPECT_EQ(Api().ListSameRaidDisks(info, 0, 2, &out), 0);
    EXPECT_EQ(Api().ListSameRaidDisks(info, 5, 0, &out), 0);
}

// --- capacities --------------------------------------------------------------

TEST(ApiCapacities, FreeAndUsableCapacityFollowThePages)
{
    // The first group of expectations, `free` to `member`, belongs to GetDiskCapacityInfo;
    // `usable`, `exFlags` and `exSlot` belong to GetDiskCapacityInfoEx. Free is what the pages
    // leave over, usable is the whole disk less a reserve unit still to be held back. Bit 0 of the
    // flags stands for page 0, bit 1 for page 1.
    struct Case {
        const char* name;
        uint8_t port;
        std::function<void(CONTROLLER_PORT_INFO&)> build;
        uint32_t free;
        uint8_t flags;
        std::vector<uint32_t> used, start;
        std::vector<uint8_t> slot, member;
        uint32_t usable;
        uint32_t exFlags;
        std::vector<uint8_t> exSlot;
    };
    // Without a reserve, 1000 - 400 - 1 = 599 units are free; with it, 600. Two members with one
    // lacking the reserve cost one unit in total: 1000 - 200 - 300 - 1 = 499. A slot of 0xFF means
    // none. `exSlot` is filled for a spare whose RAID is found by name and ID, but not for
    // members. A broken link gives 0 free units yet leaves the usable size at the full capacity.
    const std::vector<Case> cases = {
        {"single disk", 0, [](auto& i) { SingleDisk(i, 0, 1000); }, 1000, 0, {0, 0}, {0, 0}, {0xFF, 0xFF}, {0, 0},
         1000, 0, {0xFF, 0xFF}},
        {"no disk", 0, [](auto&) {}, 0, 0, {0, 0}, {0, 0}, {0xFF, 0xFF}, {0, 0}, 0, 0, {0xFF, 0xFF}},
        {"member without reserve", 0,
         [](auto& i) {
             Raid(i, 2, LEVEL_RAID1, 2, 400);
             MemberDisk(i, 0, 0, 2, 1, 50, 400);
             i.disk[0].nCapacity = 1000;
         },
         599, 0x01, {400, 0}, {50, 0}, {2, 0xFF}, {1, 0}, 999, 0x01, {0xFF, 0xFF}},
        {"member with reserve", 0,
         [](auto& i) {
             Raid(i, 2, LEVEL_RAID1, 2, 400, 1);
             MemberDisk(i, 0, 0, 2, 1, 50, 400);
             i.disk[0].nCapacity = 1000;
         },
         600, 0x01, {400, 0}, {50, 0}, {2, 0xFF}, {1, 0}, 1000, 0x01, {0xFF, 0xFF}},
        {"two members, one without reserve", 0,
         [](auto& i) {
             Raid(i, 0, LEVEL_RAID0, 2, 400, 1);
             Raid(i, 3, LEVEL_RAID0, 2, 400, 0);
             MemberDisk(i, 0, 0, 0, 0, 0, 200);
             MemberDisk(i, 0, 1, 3, 1, 200, 300);
             i.disk[0].nCapacity = 1000;
         },
         499, 0x03, {200, 300}, {0, 200}, {0, 3}, {0, 1}, 999, 0x03, {0xFF, 0xFF}},
        {"spare page 1 of a present RAID", 1,
         [](auto& i) {
             Raid(i, 4, LEVEL_RAID1, 2, 400);
             RaidName(i, 4, "Data", "R01");
             SparePage(i, 1, 1, "Data", "R01", 10, 300, 1);
             i.disk[1].nCapacity = 800;
         },
         500, 0x02, {0, 300}, {0, 10}, {0xFF, 4}, {0, 0}, 800, 0x02, {0xFF, 4}},
        {"spare of a RAID that is gone", 1,
         [](auto& i) {
             SparePage(i, 1, 0, "Data", "R01", 0, 300);
             i.disk[1].nCapacity = 800;
         },
         499, 0x01, {300, 0}, {0, 0}, {0xFF, 0xFF}, {0, 0}, 799, 0x01, {0xFF, 0xFF}},
        {"member of a RAID shown as single disks", 0,
         [](auto& i) {
             Raid(i, 1, LEVEL_RAID0, 1, 500, 0, RAID_PRESENT_AS_SINGLES);
             MemberDisk(i, 0, 0, 1, 0, 0, 500);
             i.disk[0].nCapacity = 700;
         },
         700, 0, {0, 0}, {0, 0}, {0xFF, 0xFF}, {0, 0}, 700, 0, {0xFF, 0xFF}},
        {"member entry not in use", 0,
         [](auto& i) {
             Raid(i, 0, LEVEL_RAID1, 2, 400);
             MemberDisk(i, 0, 0, 0, 0, 0, 400);
             i.raid[0].member[0].nByte0 = 0;
             i.disk[0].nCapacity = 700;
         },
         0, 0, {0, 0}, {0, 0}, {0xFF, 0xFF}, {0, 0}, 700, 0, {0xFF, 0xFF}},
        {"page naming RAID slot 9", 0,
         [](auto& i) {
             RaidPagesDisk(i, 0, 700);
             Page(i, 0, 0, PAGE_MEMBER, 9, 0);
         },
         0, 0, {0, 0}, {0, 0}, {0xFF, 0xFF}, {0, 0}, 700, 0, {0xFF, 0xFF}},
        {"members larger than the disk", 0,
         [](auto& i) {
             Raid(i, 0, LEVEL_RAID0, 2, 400);
             MemberDisk(i, 0, 0, 0, 0, 0, 900);
             i.disk[0].nCapacity = 700;
         },
         0, 0x01, {900, 0}, {0, 0}, {0, 0xFF}, {0, 0}, 699, 0x01, {0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        CONTROLLER_PORT_INFO info = Blank().portInfo;
        c.build(info);
        const uint8_t port = c.port;
        // The outputs start with values that the table does not expect, so a case fails if the
        // call leaves one unwritten, even for a port without a disk.
        uint8_t flags = 0xEE;
        uint32_t used[2] = {7, 7}, start[2] = {7, 7};
        uint8_t slot[2] = {7, 7}, member[2] = {7, 7};
        EXPECT_EQ(Api().GetDiskCapacityInfo(info, port, &flags, used, start, slot, member), c.free) << c.name;
        EXPECT_EQ(flags, c.flags) << c.name;
        EXPECT_EQ(std::vector<uint32_t>(used, used + 2), c.used) << c.name;
        EXPECT_EQ(std::vector<uint32_t>(start, start + 2), c.start) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(slot, slot + 2), c.slot) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(member, member + 2), c.member) << c.name;
        // The detail outputs can be left out, and the result must be the same.
        EXPECT_EQ(Api().GetDiskCapacityInfo(info, port), c.free) << c.name;

        uint32_t exFlags = 0xEE;
        uint8_t exSlot[2] = {7, 7};
        EXPECT_EQ(Api().GetDiskCapacityInfoEx(info, port, &exFlags, exSlot), c.usable) << c.name;
        EXPECT_EQ(exFlags, c.exFlags) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(exSlot, exSlot + 2), c.exSlot) << c.name;
    }
    // Ports beyond the table give 0 rather than a read past its end.
    CONTROLLER_PORT_INFO info = Blank().portInfo;
    EXPECT_EQ(Api().GetDiskCapacityInfo(info, 5), 0u);
    EXPECT_EQ(Api().GetDiskCapacityInfoEx(info, 200), 0u);
}

TEST(ApiCapacities, RaidCapacityByLevel)
{
    // `strict` differs from `capacity` in one row: a RAID 1 with a single member counts as 100
    // normally and as nothing in the strict form.
    struct Case {
        uint8_t level;
        uint8_t members;
        std::vector<uint32_t> sizes;
        uint32_t capacity;
        uint32_t strict;
    } cases[] = {
        {LEVEL_RAID0, 3, {100, 50, 50}, 300, 300},
        {LEVEL_RAID1, 2, {100, 200}, 100, 100},
        {LEVEL_RAID1, 1, {100}, 100, 0},
        {LEVEL_LARGE, 3, {100, 50, 70}, 220, 220},
        {LEVEL_RAID3, 3, {100, 100, 100}, 200, 200},
        {LEVEL_CLONE, 2, {80, 80}, 80, 80},
        {LEVEL_RAID5, 4, {100, 100, 100, 100}, 300, 300},
        {LEVEL_RAID5, 2, {100, 100}, 0, 0},
        {LEVEL_RAID10, 5, {100, 100, 100, 100, 100}, 200, 200},
        {LEVEL_RAID10, 2, {100, 100}, 0, 0},
        {LEVEL_DELETE_ALL, 2, {100, 100}, 0, 0},
        {LEVEL_RAID0, 0, {}, 0, 0},
        {LEVEL_RAID0, 7, {100}, 0, 0},
        {LEVEL_RAID0, 5, {0xFFFFFFFFu}, 0xFFFFFFFFu, 0xFFFFFFFFu},   // saturates, never wraps
    };
    // RAID 0 counts the first size for each member, 3 x 100 = 300, although the others are
    // smaller, whereas LARGE adds the real sizes. RAID 5 gives one member away, (4 - 1) x 100 =
    // 300. RAID 10 halves the count and drops an odd disk: five members make two pairs, so 200.
    // Too few members, or a count of 0 or 7, yield 0.
    for (const Case& c : cases) {
        RAID_VOLUME v;
        std::memset(&v, 0, sizeof v);
        v.nLevel = c.level;
        v.nMemberCount = c.members;
        // The row that claims seven members supplies only one size, so the loop goes by the sizes
        // and never writes outside the member table.
        for (size_t i = 0; i < c.sizes.size(); ++i)
            v.memberSize[i] = c.sizes[i];
        EXPECT_EQ(Api().CalcRaidCapacity(v), c.capacity) << int(c.level) << "/" << int(c.members);
        EXPECT_EQ(Api().CalcRaidCapacityStrict(v), c.strict) << int(c.level) << "/" << int(c.members);
    }
}

TEST(ApiCapacities, MemberSizeOfAnExistingRaid)
{
    // The reverse of the capacity calculation. For RAID 1 the size is capacity x 2 / members, so
    // four members of 1000 give 500; the doubling needs more than 32 bits for the largest
    // capacity. RAID 3 and RAID 5 divide by members - 1, which is why member counts of 0 and 1
    // have to be caught and give 0.
    struct Case {
        uint8_t slot;
        uint8_t level;
        uint8_t members;
        uint32_t capacity;
        uint32_t size;
    } cases[] = {
        {0, LEVEL_RAID1, 2, 500, 500},
        {0, LEVEL_RAID1, 4, 1000, 500},
        {0, LEVEL_RAID1, 5, 0xFFFFFFFFu, 1717986918u},   // c x 2 does not wrap
        {1, LEVEL_CLONE, 2, 700, 700},
        {2, LEVEL_RAID5, 3, 1000, 500},
        {3, LEVEL_RAID3, 4, 900, 300},
        {4, LEVEL_RAID5, 1, 1000, 0},
        {4, LEVEL_RAID5, 0, 1000, 0},
        {0, LEVEL_RAID0, 2, 1000, 0},
        {0, LEVEL_LARGE, 2, 1000, 0},
        {0, LEVEL_RAID10, 4, 1000, 0},
        {0, LEVEL_RAID5, 7, 1200, 0},
        {9, LEVEL_RAID1, 2, 500, 0},
    };
    for (const Case& c : cases) {
        CONTROLLER_PORT_INFO info = Blank().portInfo;
        // The helper writes straight into the table of five slots, so the row for slot 9 must skip
        // it and only pass the bad number to the call under test.
        if (c.slot < 5)
            Raid(info, c.slot, c.level, c.members, c.capacity);
        EXPECT_EQ(Api().GetRaidMemberSize(info, c.slot), c.size)
            << int(c.slot) << " " << int(c.level) << "/" << int(c.members);
    }
}

// --- configuration -------------------------------------------------------------

TEST(ApiConfiguration, BasicRaidVolumeOverTheFreeDisks)
{
    struct Case {
        const char* name;
        uint32_t level;
        std::function<void(KVC61X_CONTROLLER_INFO&)> build;
        bool ok;
        std::vector<uint8_t> ports, pages;
        std::vector<uint32_t> starts, sizes;
        uint32_t total;
    };
    // Both factories capture by value, because the functions they return are stored in the table
    // and run after the factory's own parameters are gone.
    auto blanks = [](std::vector<uint32_t> caps) {
        return [caps](KVC61X_CONTROLLER_INFO& c) {
            for (size_t p = 0; p < caps.size(); ++p)
                SingleDisk(c.portInfo, uint8_t(p), caps[p]);
        };
    };
    auto halfUsed = [](uint8_t raidFlag, uint32_t capacity = 1000) {
        return [raidFlag, capacity](KVC61X_CONTROLLER_INFO& c) {
            // Bit 0x80 lets half-used disks into the free list; without it the disks built here
            // would not be offered at all.
            c.systemInfo.nCapability = 0x81;
            Raid(c.portInfo, 0, LEVEL_RAID1, 2, 300, raidFlag);
            MemberDisk(c.portInfo, 0, 0, 0, 0, 0, 300);
            MemberDisk(c.portInfo, 1, 0, 0, 1, 0, 300);
            c.portInfo.disk[0].nCapacity = capacity;
            c.portInfo.disk[1].nCapacity = capacity;
        };
    };
    // One unit is held back per member. Sizes are levelled to the smallest disk that is kept, so
    // 500, 600 and 300 under RAID 1 give 499, the 300 having been dropped first. LARGE keeps 499 +
    // 399 = 898. Behind a member of 300 on a disk of 1000 the size is 699 with or without the
    // reserve, since the unit comes off only once. New members start at 300 on page 1 there.
    const std::vector<Case> cases = {
        {"RAID 1 drops the last of three", LEVEL_RAID1, blanks({500, 400, 600}), true, {0, 1}, {0, 0}, {0, 0},
         {399, 399}, 399},
        {"RAID 1 drops the smallest when it came last", LEVEL_RAID1, blanks({500, 600, 300}), true, {0, 1}, {0, 0},
         {0, 0}, {499, 499}, 499},
        {"RAID 1 over four disks", LEVEL_RAID1, blanks({500, 400, 600, 700}), false, {0, 1, 2, 3}, {0, 0, 0, 0},
         {0, 0, 0, 0}, {399, 399, 399, 399}, 0},
        {"LARGE keeps each size", LEVEL_LARGE, blanks({500, 400}), true, {0, 1}, {0, 0}, {0, 0}, {499, 399}, 898},
        {"RAID 0 over three", LEVEL_RAID0, blanks({500, 400, 600}), true, {0, 1, 2}, {0, 0, 0}, {0, 0, 0},
         {399, 399, 399}, 1197},
        {"RAID 5 over three", LEVEL_RAID5, blanks({500, 400, 600}), true, {0, 1, 2}, {0, 0, 0}, {0, 0, 0},
         {399, 399, 399}, 798},
        {"RAID 10 over five keeps four", LEVEL_RAID10, blanks({500, 400, 600, 700, 800}), true, {0, 1, 2, 3},
         {0, 0, 0, 0}, {0, 0, 0, 0}, {399, 399, 399, 399}, 798},
        {"small disks are left out", LEVEL_RAID0, blanks({500, 32, 400}), true, {0, 2}, {0, 0}, {0, 0},
         {399, 399}, 798},
        {"a disk of exactly the smallest room is taken", LEVEL_LARGE, blanks({500, 33, 400}), true, {0, 1, 2},
         {0, 0, 0}, {0, 0, 0}, {499, 32, 399}, 930},
        {"exactly the smallest room behind a member", LEVEL_LARGE, halfUsed(1, 333), true, {0, 1}, {1, 1},
         {300, 300}, {32, 32}, 64},
        // 33 units behind the member, one held back without reserve: the
        // list offers the disk, but 32 of room is too little to take.
        {"exactly 32 of room behind a member is left out", LEVEL_LARGE,
         [&](KVC61X_CONTROLLER_INFO& c) {
             halfUsed(0, 333)(c);
             SingleDisk(c.portInfo, 2, 500);
             SingleDisk(c.portInfo, 3, 400);
         },
         true, {2, 3}, {0, 0}, {0, 0}, {499, 399}, 898},
        {"behind a member with reserve", LEVEL_LARGE, halfUsed(1), true, {0, 1}, {1, 1}, {300, 300}, {699, 699},
         1398},
        {"behind a member without reserve", LEVEL_LARGE, halfUsed(0), true, {0, 1}, {1, 1}, {300, 300},
         {699, 699}, 1398},
    };
    for (const Case& c : cases) {
        KVC61X_CONTROLLER_INFO rec = Blank();
        c.build(rec);
        RAID_VOLUME v;
        // The pattern shows that a successful call clears the password and the marker flag itself
        // instead of relying on a zeroed volume.
        std::memset(&v, 0xAB, sizeof v);
        // A refusal can come late: RAID 1 over four disks returns false with the members already
        // entered. That is why the member fields are compared for each row, but the level and the
        // total only for accepted ones.
        ASSERT_EQ(Api().PrepareBasicRaidVolume(rec, c.level, v), c.ok) << c.name;
        ASSERT_EQ(v.nMemberCount, c.ports.size()) << c.name;
        for (size_t i = 0; i < c.ports.size(); ++i) {
            EXPECT_EQ(v.memberPort[i], c.ports[i]) << c.name << " " << i;
            EXPECT_EQ(v.memberPage[i], c.pages[i]) << c.name << " " << i;
            EXPECT_EQ(Val(v.memberStart[i]), c.starts[i]) << c.name << " " << i;
            EXPECT_EQ(Val(v.memberSize[i]), c.sizes[i]) << c.name << " " << i;
        }
        if (c.ok) {
            EXPECT_EQ(v.nLevel, c.level) << c.name;
            EXPECT_EQ(+Val(v.nTotalCapacity), c.total) << c.name;
            EXPECT_EQ(v.password[0], 0) << c.name;
            EXPECT_EQ(v.nMarkerFlag, 0) << c.name;
        }
    }
}

TEST(ApiConfiguration, BasicRaidVolumeLeavesTheVolumeAloneWhenItCannotStart)
{
    KVC61X_CONTROLLER_INFO rec = Blank();
    SingleDisk(rec.portInfo, 0, 500);
    RAID_VOLUME v;
    std::memset(&v, 0xAB, sizeof v);
    // The copy allows a byte-by-byte comparison. With a single free disk or an unknown level the
    // call has to give up before its first write, unlike the late refusal of four disks under RAID
    // 1.
    RAID_VOLUME before = v;
    EXPECT_FALSE(Api().PrepareBasicRaidVolume(rec, LEVEL_RAID0, v));   // one free disk
    EXPECT_EQ(std::memcmp(&v, &before, sizeof v), 0);
    // The second disk removes the first reason for refusing, so the next call can fail only
    // because of level 7.
    SingleDisk(rec.portInfo, 1, 500);
    EXPECT_FALSE(Api().PrepareBasicRaidVolume(rec, 7, v));
    EXPECT_EQ(std::memcmp(&v, &before, sizeof v), 0);
}

TEST(ApiConfiguration, SupportedLevelsComeFromTheCachedController)
{
    // Bit 0x01 brings RAID 0, RAID 1 and LARGE, bit 0x04 brings RAID 5. Exactly one free disk
    // narrows the offer to LARGE, while no free disk at all does not narrow it.
    struct Case {
        uint32_t capability;
        int freeDisks;
        std::vector<uint8_t> levels;
    } cases[] = {
        {0x05, 1, {LEVEL_LARGE}},
        {0x05, 3, {LEVEL_RAID0, LEVEL_RAID1, LEVEL_LARGE, LEVEL_RAID5}},
        {0x01, 2, {LEVEL_RAID0, LEVEL_RAID1, LEVEL_LARGE}},
        {0x04, 2, {LEVEL_RAID5}},
        {0x05, 0, {LEVEL_RAID0, LEVEL_RAID1, LEVEL_LARGE, LEVEL_RAID5}},
        {0x00, 2, {}},
    };
    for (const Case& c : cases) {
        // A fresh object per row, because the levels are read from the controller stored in it and
        // a record from the previous row must not remain.
        CKVRaidAPI api;
        KVC61X_CONTROLLER_INFO rec = Blank();
        rec.systemInfo.nCapability = c.capability;
        for (int p = 0; p < c.freeDisks; ++p)
            SingleDisk(rec.portInfo, uint8_t(p), 1000);
        // Stores the record at index 1 and sets the count to 2, so index 0 exists but stays empty.
        // Asking for it must return no levels.
        api.StoreController(1, rec, 2);
        EXPECT_EQ(api.ControllerCount(), 2);
        uint8_t levels[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        // Four entries are enough, as four levels are the most that the table expects. Only the
        // first `n` are compared.
        const int n = api.GetSupportedRaidLevels(1, levels);
        EXPECT_EQ(std::vector<uint8_t>(levels, levels + n), c.levels) << c.capability << "/" << c.freeDisks;
        EXPECT_EQ(api.GetSupportedRaidLevels(0, levels), 0);   // empty entry
    }
    // Nothing has been stored in this object, and -1 must not be used as an index.
    CKVRaidAPI api;
    uint8_t levels[4];
    EXPECT_EQ(api.GetSupportedRaidLevels(4, levels), 0);
    EXPECT_EQ(api.GetSupportedRaidLevels(-1, levels), 0);
}

TEST(ApiConfiguration, RaidsDeletedTogetherShareOnePassword)
{
    struct Raid_ {
        uint8_t slot;
        uint8_t presence;
        uint8_t members;
        const char* password;
    };
    struct Case {
        const char* name;
        std::vector<Raid_> raids;
        std::vector<int32_t> chosen;   // empty: all present
        bool ok;
        uint8_t has;
    };
    // The value 0xEE in the last column means that a failed check leaves `has` unwritten. In the
    // row with absent RAIDs, slots 1 to 3 have no password; if one of them took part, it would
    // clash with slot 0 and the check would fail. Chosen slots 9 and -1 are passed over, so slot 0
    // alone decides.
    const std::vector<Case> cases = {
        {"no passwords", {{0, 1, 2, ""}, {2, 1, 2, ""}}, {}, true, 0},
        {"one with, one without", {{0, 1, 2, "abc"}, {2, 1, 2, ""}}, {}, false, 0xEE},
        {"the same password", {{0, 1, 2, "abc"}, {3, 1, 3, "abc"}}, {}, true, 1},
        {"different passwords", {{0, 1, 2, "abc"}, {3, 1, 3, "abd"}}, {}, false, 0xEE},
        {"only the chosen count", {{0, 1, 2, "abc"}, {3, 1, 3, ""}}, {3}, true, 0},
        {"absent and memberless RAIDs take no part",
         {{0, 1, 2, "abc"}, {1, 0x81, 2, ""}, {2, 0, 2, ""}, {3, 1, 0, ""}},
         {},
         true,
         1},
        {"present outside the table are skipped", {{0, 1, 2, "abc"}}, {9, -1, 0}, true, 1},
        {"nothing takes part", {}, {}, true, 0},
    };
    for (const Case& c : cases) {
        CONTROLLER_PORT_INFO info = Blank().portInfo;
        for (const Raid_& r : c.raids) {
            Raid(info, r.slot, LEVEL_RAID1, r.members, 100, 0, r.presence);
            // Clears the field because memcpy brings no terminator along. The password text must
            // not be longer than the eight bytes of the field.
            std::memset(info.raid[r.slot].password, 0, 8);
            std::memcpy(info.raid[r.slot].password, r.password, std::strlen(r.password));
        }
        uint8_t has = 0xEE;
        uint8_t password[8];
        std::memset(password, 0xEE, sizeof password);
        // A null pointer asks for all present RAIDs, which differs from a list whose entries are
        // all skipped. An empty vector in the table stands for that null.
        const bool ok = Api().CheckRaidPasswords(info, c.chosen.empty() ? nullptr : c.chosen.data(),
                                                 int(c.chosen.size()), &has, password);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(has, c.has) << c.name;
        // The password is handed out only when there is one to share, and then as the full eight
        // bytes with zero padding. Otherwise the caller's buffer keeps its old content.
        if (c.has == 1)
            EXPECT_EQ(std::memcmp(password, "abc\0\0\0\0\0", 8), 0) << c.name;
        else
            EXPECT_EQ(password[0], 0xEE) << c.name;   // not written
    }
}

// --- offered, unused by the application ----------------------------------------

TEST(ApiOffered, MemberPageBitsAndTheFirstDiskInState7)
{
    CONTROLLER_PORT_INFO info = Blank().portInfo;
    Raid(info, 0, LEVEL_RAID0, 2, 400);
    Raid(info, 1, LEVEL_RAID0, 1, 400);
    MemberDisk(info, 2, 0, 0, 1, 0, 200);
    MemberDisk(info, 2, 1, 1, 0, 200, 200);   // a one-member RAID does not count
    EXPECT_EQ(Api().GetMemberPageBits(info, 2), 0x01);
    // Raising the member count is enough for page 1 to count, since the member entry made above is
    // still in place. The bits go from 0x01 to 0x03.
    Raid(info, 1, LEVEL_RAID0, 2, 400);
    EXPECT_EQ(Api().GetMemberPageBits(info, 2), 0x03);
    // Breaks the link of page 0 only: slot 9 does not exist, so bit 0 disappears and bit 1 stays.
    Page(info, 2, 0, PAGE_MEMBER, 9, 1);
    EXPECT_EQ(Api().GetMemberPageBits(info, 2), 0x02);
    EXPECT_EQ(Api().GetMemberPageBits(info, 5), 0);

    uint8_t port = 0;
    EXPECT_FALSE(Api().FindDiskInState7(info, port));
    // Without a match the port is set to 0xFF, so the caller's earlier 0 cannot be mistaken for a
    // find on port 0.
    EXPECT_EQ(port, 0xFF);
    // Two disks share the state, so the answer 3 shows that the search starts at the lowest port
    // and stops at the first match.
    info.disk[3].nState = 7;
    info.disk[4].nState = 7;
    EXPECT_TRUE(Api().FindDiskInState7(info, port));
    EXPECT_EQ(port, 3);
}
