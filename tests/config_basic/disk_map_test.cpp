// The basic page's disk map: the present layout, the deletion marks and the
// preview, read through the charts.

#include <functional>
#include <random>

#include <gtest/gtest.h>

#include <QPixmap>

#include "shell/disk_chart.h"
#include "shell/process_objects.h"
#include "tests/config_basic/config_page_fixture.h"

namespace {

// Both views stand below zero so that a value of 0 or more can be taken as the level of a preview.
constexpr int kCurrent = -1;
constexpr int kDeleteAll = -2;

// Page 1 of the disk on port: a member area of a second RAID (slot 1, P2,
// reserve flag 1) at start with size.
void AddPage1Member(KVC61X_CONTROLLER_INFO& c, int port, uint32_t start, uint32_t size)
{
    SetRaid(c, 1, "Second", "ID2", 2, RAID_NORMAL, LEVEL_LARGE, size);
    c.portInfo.raid[1].nRaidFlag = 1;
    SetMember(c, 1, 0, uint8_t(port), 1, size);
    SetMemberStart(c, 1, 0, start);
    SetPage(c, port, 1, PAGE_MEMBER, 1, 0, "Second", "ID2");
}

// A dedicated spare on port whose page 0 records the RAID name, 600 units of
// a 1000-unit disk.
void AddSpare(KVC61X_CONTROLLER_INFO& c, int port, const char* raidName, uint16_t errors = 0)
{
    SetDisk(c, port, "Spare disk", DISK_RAID_PAGES, 1000, 0, errors);
    // Slot 0xFF names no RAID, so the map has to find the spare's RAID by the recorded name:
    // "Mirror2" leads to slot 2 and its colour, "Gone" to no slot and entry 5.
    SetPage(c, port, 0, PAGE_SPARE, 0xFF, 0, raidName, "ID");
    c.portInfo.disk[port].pageArea[0].nStart = 0;
    c.portInfo.disk[port].pageArea[0].nSize = 600;
    c.portInfo.disk[port].nPageFlag[0] = 1;
}

struct MapCase {
    const char* name;
    std::function<KVC61X_CONTROLLER_INFO()> record;
    int view;   // kCurrent, kDeleteAll or the level of the preview
    bool tips;
    QStringList map;
};

// The expected figures follow from the record. 32 units make 1 GB, so 1000 units read 31.25 GB. A
// line has its disk chart at x 180 and its areas from 285, 294 pixels wide together; lines are 45
// pixels apart. A RAID area of 600 units on a 1000-unit disk gets 294 * 600 / 1000 = 176 pixels
// and the free room the remaining 118.
const MapCase kCases[] = {
    {"no disk", [] { return FreeDisks(0); }, kCurrent, false, {}},
    {"ports 1 and 3 only: lines in port order",
     [] {
         // The height follows the number of disks drawn so far, not the port: port 3 comes second
         // and stands at 130 + 45 = 175, while its name stays Disk4.
         KVC61X_CONTROLLER_INFO c = FreeDisks(0);
         SetDisk(c, 1, "Free disk", DISK_SINGLE, 1000);
         SetDisk(c, 3, "Free disk", DISK_SINGLE, 1000);
         return c;
     },
     kCurrent, false,
     {"1.0 180,130 100x40 disk 'Disk2/31.25 GB'", "1.1 285,130 294x40 free 'Unreleased/31.25 GB'",
      "3.0 180,175 100x40 disk 'Disk4/31.25 GB'", "3.1 285,175 294x40 free 'Unreleased/31.25 GB'"}},
    {"a wholly free 500 GB disk",
     [] {
         // 16000 / 32 = 500 GB. The free area is still 294 pixels wide, since widths are shares of
         // the disk and not of a common scale.
         KVC61X_CONTROLLER_INFO c = FreeDisks(0);
         SetDisk(c, 0, "Free disk", DISK_SINGLE, 16000);
         return c;
     },
     kCurrent, true,
     {"0.0 180,130 100x40 disk 'Disk1/500.00 GB' | Disk1/Free disk/500.00 GB",
      "0.1 285,130 294x40 free 'Unreleased/500.00 GB' | Unreleased/500.00 GB"}},
    {"member areas with reserve flag 1",
     [] {
         KVC61X_CONTROLLER_INFO c = FreeDisks(0);
         // The label counts by member entry, so port 2 is M1. The page-0 area is drawn in column 1
         // and the free room behind it in column 4; columns 2 and 3 serve disks with a second
         // area.
         AddMirror(c, 0, 0, 2);
         return c;
     },
     kCurrent, true,
     {"0.0 180,130 100x40 disk 'Disk1/31.25 GB' | Disk1/Member disk/31.25 GB",
      "0.1 285,130 176x40 raid0 'M0(P1)/18.75 GB' | Mirror0(P1)/(M0) 18.75 GB",
      "0.4 461,130 118x40 free 'Unreleased/12.50 GB' | Unreleased/12.50 GB",
      "2.0 180,175 100x40 disk 'Disk3/31.25 GB' | Disk3/Member disk/31.25 GB",
      "2.1 285,175 176x40 raid0 'M1(P1)/18.75 GB' | Mirror0(P1)/(M1) 18.75 GB",
      "2.4 461,175 118x40 free 'Unreleased/12.50 GB' | Unreleased/12.50 GB"}},
    {"reserve flag 0: one unit held back from the free room and the disk",
     [] {
         KVC61X_CONTROLLER_INFO c = FreeDisks(0);
         // With the flag at 0 one unit is held back: 1000 - 1 = 999 units are 31.22 GB and 999 -
         // 600 = 399 units are 12.47 GB. The member area keeps its 600.
         AddMirror(c, 3, 0, 1, "", 0);
         return c;
     },
     kCurrent, false,
     {"0.0 180,130 100x40 disk 'Disk1/31.22 GB'", "0.1 285,130 176x40 raid3 'M0(P4)/18.75 GB'",
      "0.4 461,130 118x40 free 'Unreleased/12.47 GB'", "1.0 180,175 100x40 disk 'Disk2/31.22 GB'",
      "1.1 285,175 176x40 raid3 'M1(P4)/18.75 GB'", "1.4 461,175 118x40 free 'Unreleased/12.47 GB'"}},
    {"an area narrower than 52 pixels is drawn 52 wide",
     [] {
         KVC61X_CONTROLLER_INFO c = FreeDisks(0);
         AddMirror(c, 0, 0, 1);
         // 50 of 1000 units would be 14 pixels, so the area is widened to 52 and the free room
         // gets 294 - 52 = 242. The texts keep the real sizes, 1.56 GB and 950 / 32 = 29.69 GB.
         c.portInfo.raid[0].member[0].nSize = 50;
         SetDisk(c, 1, "Free disk", DISK_SINGLE, 1000);
         return c;
     },
     kCurrent, false,
     {"0.0 180,130 100x40 disk 'Disk1/31.25 GB'", "0.1 285,130 52x40 raid0 'M0(P1)/1.56 GB'",
      "0.4 337,130 242x40 free 'Unreleased/29.69 GB'", "1.0 180,175 100x40 disk 'Disk2/31.25 GB'",
      "1.1 285,175 294x40 free 'Unreleased/31.25 GB'"}},
    {"spare areas: of a present RAID in its colour, of a gone one in entry 5",
     [] {
         KVC61X_CONTROLLER_INFO c = FreeDisks(0);
         AddMirror(c, 2, 0, 1);
         // The spare's P number comes from the RAID it is matched to, P3 for slot 2. The spare of
         // the gone RAID has no number to show, and its error value 4 adds the (B).
         AddSpare(c, 2, "Mirror2");
         AddSpare(c, 3, "Gone", 4);
         return c;
     },
     kCurrent, true,
     {"0.0 180,130 100x40 disk 'Disk1/31.25 GB' | Disk1/Member disk/31.25 GB",
      "0.1 285,130 176x40 raid2 'M0(P3)/18.75 GB' | Mirror2(P3)/(M0) 18.75 GB",
      "0.4 461,130 118x40 free 'Unreleased/12.50 GB' | Unreleased/12.50 GB",
      "1.0 180,175 100x40 disk 'Disk2/31.25 GB' | Disk2/Member disk/31.25 GB",
      "1.1 285,175 176x40 raid2 'M1(P3)/18.75 GB' | Mirror2(P3)/(M1) 18.75 GB",
      "1.4 461,175 118x40 free 'Unreleased/12.50 GB' | Unreleased/12.50 GB",
      "2.0 180,220 100x40 disk 'Disk3/31.25 GB' | Disk3/Spare disk/31.25 GB",
      "2.1 285,220 176x40 raid2 'Spare(P3)/18.75 GB' | Mirror2(P3)/(Spare) 18.75 GB",
      "2.4 461,220 118x40 free 'Unreleased/12.50 GB' | Unreleased/12.50 GB",
      "3.0 180,265 100x40 disk 'Disk4/31.25 GB' | Disk4 (Bad)/Spare disk/31.25 GB",
      "3.1 285,265 176x40 raid5 'Spare(B)/18.75 GB' | Gone/(Spare) 18.75 GB/Bad",
      "3.4 461,265 118x40 free 'Unreleased(B)/12.50 GB' | Unreleased/12.50 GB/Bad"}},
    {"DELETE ALL RAID: RAID areas cross-hatched, the rest unchanged",
     [] {
         KVC61X_CONTROLLER_INFO c = FreeDisks(0);
         AddMirror(c, 1, 0, 1);
         // The spare of a RAID that is gone is marked as well, with entry 5 cross-hatched; the
         // free disk added next is not.
         AddSpare(c, 2, "Gone");
         SetDisk(c, 3, "Free disk", DISK_SINGLE, 1000);
         return c;
     },
     kDeleteAll, false,
     {"0.0 180,130 100x40 disk 'Disk1/31.25 GB'", "0.1 285,130 176x40 mark1 'M0(P2)/18.75 GB'",
      "0.4 461,130 118x40 free 'Unreleased/12.50 GB'", "1.0 180,175 100x40 disk 'Disk2/31.25 GB'",
      "1.1 285,175 176x40 mark1 'M1(P2)/18.75 GB'", "1.4 461,175 118x40 free 'Unreleased/12.50 GB'",
      "2.0 180,220 100x40 disk 'Disk3/31.25 GB'", "2.1 285,220 176x40 mark5 'Spare/18.75 GB'",
      "2.4 461,220 118x40 free 'Unreleased/12.50 GB'", "3.0 180,265 100x40 disk 'Disk4/31.25 GB'",
      "3.1 285,265 294x40 free 'Unreleased/31.25 GB'"}},
    {"a bad disk: (B) in every area, Bad in every tooltip",
     [] {
         KVC61X_CONTROLLER_INFO c = FreeDisks(0);
         AddMirror(c, 0, 0, 1);
         // Different error values, 0x100 here and 1 on port 2, both make a disk bad. The disk's
         // own chart tells it in the tooltip but not in its text; areas tell it in both.
         c.portInfo.disk[0].nErrorBits = 0x100;
         SetDisk(c, 2, "Free disk", DISK_SINGLE, 1000, 0, 1);
         return c;
     },
     kCurrent, true,
     {"0.0 180,130 100x40 disk 'Disk1/31.25 GB' | Disk1 (Bad)/Member disk/31.25 GB",
      "0.1 285,130 176x40 raid0 'M0(P1)(B)/18.75 GB' | Mirror0(P1)/(M0) 18.75 GB/Bad",
      "0.4 461,130 118x40 free 'Unreleased(B)/12.50 GB' | Unreleased/12.50 GB/Bad",
      "1.0 180,175 100x40 disk 'Disk2/31.25 GB' | Disk2/Member disk/31.25 GB",
      "1.1 285,175 176x40 raid0 'M1(P1)/18.75 GB' | Mirror0(P1)/(M1) 18.75 GB",
      "1.4 461,175 118x40 free 'Unreleased/12.50 GB' | Unreleased/12.50 GB",
      "2.0 180,220 100x40 disk 'Disk3/31.25 GB' | Disk3 (Bad)/Free disk/31.25 GB",
      "2.1 285,220 294x40 free 'Unreleased(B)/31.25 GB' | Unreleased/31.25 GB/Bad"}},
    {"a page-1 area beginning inside the page-0 area: side by side",
     [] {
         KVC61X_CONTROLLER_INFO c = FreeDisks(0);
         AddMirror(c, 0, 0, 1);
         // The second area covers 500 to 800 and overlaps the first, which ends at 600. It is
         // drawn from the first one's right edge: 176 + 60 + 58 = 294. Its text keeps the full 300
         // units, 9.38 GB, and the free room is the 200 units after 800.
         AddPage1Member(c, 0, 500, 300);
         return c;
     },
     kCurrent, false,
     {"0.0 180,130 100x40 disk 'Disk1/31.25 GB'", "0.1 285,130 176x40 raid0 'M0(P1)/18.75 GB'",
      "0.2 461,130 60x40 raid1 'M0(P2)/9.38 GB'", "0.3 521,130 58x40 free 'Unreleased/6.25 GB'",
      "1.0 180,175 100x40 disk 'Disk2/31.25 GB'", "1.1 285,175 176x40 raid0 'M1(P1)/18.75 GB'",
      "1.4 461,175 118x40 free 'Unreleased/12.50 GB'"}},
    {"a one-unit gap between the two areas counts as none",
     [] {
         KVC61X_CONTROLLER_INFO c = FreeDisks(0);
         AddMirror(c, 0, 0, 1);
         // The first area ends at 600 and the second starts at 601, and no chart appears for the
         // unit between. The 99 units after 901 would be 29 pixels wide and get 52, which leaves
         // 242 for the two areas, 143 and 99.
         AddPage1Member(c, 0, 601, 300);
         return c;
     },
     kCurrent, false,
     {"0.0 180,130 100x40 disk 'Disk1/31.25 GB'", "0.1 285,130 143x40 raid0 'M0(P1)/18.75 GB'",
      "0.2 428,130 99x40 raid1 'M0(P2)/9.38 GB'", "0.3 527,130 52x40 free 'Unreleased/3.09 GB'",
      "1.0 180,175 100x40 disk 'Disk2/31.25 GB'", "1.1 285,175 176x40 raid0 'M1(P1)/18.75 GB'",
      "1.4 461,175 118x40 free 'Unreleased/12.50 GB'"}},
    {"parts that fit no case: the disk alone",
     [] {
         KVC61X_CONTROLLER_INFO c = FreeDisks(0);
         SetDisk(c, 0, "Member disk", DISK_RAID_PAGES, 1000);
         // Nothing puts an area on page 0, and the page-1 area starts at 0, so there is neither an
         // area nor room in front of it. No layout applies and the strip beside the disk stays
         // empty.
         AddPage1Member(c, 0, 0, 300);
         return c;
     },
     kCurrent, false, {"0.0 180,130 100x40 disk 'Disk1/31.25 GB'"}},
    {"preview: a free disk left out of a RAID 1 is drawn as it is",
     [] { return FreeDisks(3); }, LEVEL_RAID1, true,
     {"0.0 180,130 100x40 disk 'Disk1/31.22 GB' | Disk1/Free disk/31.22 GB",
      "0.1 285,130 294x40 new 'New Volume/(M0) 31.22 GB' | New Volume/(M0) 31.22 GB",
      "1.0 180,175 100x40 disk 'Disk2/31.22 GB' | Disk2/Free disk/31.22 GB",
      "1.1 285,175 294x40 new 'New Volume/(M1) 31.22 GB' | New Volume/(M1) 31.22 GB",
      "2.0 180,220 100x40 disk 'Disk3/31.25 GB' | Disk3/Free disk/31.25 GB",
      "2.1 285,220 294x40 free 'Unreleased/31.25 GB' | Unreleased/31.25 GB"}},
    {"preview after page-0 areas (capability bit 7), bad disks",
     [] {
         KVC61X_CONTROLLER_INFO c = FreeDisks(0, 0x85);
         // Behind the mirror 399 units are left, and the RAID 0 takes that much from each member,
         // so port 2 keeps 999 - 399 = 600 units free, 18.75 GB. Its new area is 294 * 399 / 999 =
         // 117 pixels wide.
         AddMirror(c, 0, 0, 1);
         c.portInfo.disk[0].nErrorBits = 1;
         SetDisk(c, 2, "Free disk", DISK_SINGLE, 1000, 0, 1);
         // The full disk is no member of the preview and so keeps its 1000 units, 31.25 GB, where
         // the members give up one unit and read 31.22 GB.
         SetDisk(c, 3, "Full disk", DISK_NO_FREE_SPACE, 1000);
         return c;
     },
     LEVEL_RAID0, false,
     {"0.0 180,130 100x40 disk 'Disk1/31.22 GB'", "0.1 285,130 176x40 raid0 'M0(P1)(B)/18.75 GB'",
      "0.2 461,130 118x40 new 'New Volume/(M0) 12.47 GB'", "1.0 180,175 100x40 disk 'Disk2/31.22 GB'",
      "1.1 285,175 176x40 raid0 'M1(P1)/18.75 GB'", "1.2 461,175 118x40 new 'New Volume/(M1) 12.47 GB'",
      "2.0 180,220 100x40 disk 'Disk3/31.22 GB'", "2.1 285,220 117x40 new 'New Volume/(M2) 12.47 GB'",
      "2.4 402,220 177x40 free 'Unreleased/18.75 GB'", "3.0 180,265 100x40 disk 'Disk4/31.25 GB'",
      "3.1 285,265 294x40 free 'Unreleased/31.25 GB'"}},
    {"preview before page-1 areas",
     [] {
         KVC61X_CONTROLLER_INFO c = FreeDisks(0, 0x85);
         SetRaid(c, 0, "Second", "ID2", 1, RAID_NORMAL, LEVEL_RAID1, 500);
         // The flag alone would hold nothing back; the preview takes one unit off its member disks
         // even so, hence 31.22 GB.
         c.portInfo.raid[0].nRaidFlag = 1;
         for (int port = 0; port < 2; ++port) {
             SetDisk(c, port, "Member disk", DISK_RAID_PAGES, 1000, 0, port == 0 ? 2 : 0);
             SetMember(c, 0, port, uint8_t(port), 1, 500);
             // Starting at 300 leaves 300 units in front, where the new area goes: 300 / 32 = 9.38
             // GB. Behind the RAID area 999 - 800 = 199 units stay free, 6.22 GB.
             SetMemberStart(c, 0, port, 300);
             SetPage(c, port, 1, PAGE_MEMBER, 0, uint8_t(port), "Second", "ID2");
         }
         return c;
     },
     LEVEL_RAID0, false,
     {"0.0 180,130 100x40 disk 'Disk1/31.22 GB'", "0.1 285,130 88x40 new 'New Volume/(M0) 9.38 GB'",
      "0.2 373,130 148x40 raid0 'M0(P1)(B)/15.63 GB'", "0.3 521,130 58x40 free 'Unreleased(B)/6.22 GB'",
      "1.0 180,175 100x40 disk 'Disk2/31.22 GB'", "1.1 285,175 88x40 new 'New Volume/(M1) 9.38 GB'",
      "1.2 373,175 148x40 raid0 'M1(P1)/15.63 GB'", "1.3 521,175 58x40 free 'Unreleased/6.22 GB'"}},
};

TEST_F(ConfigPageTest, TheDiskMapDrawsEveryCase)
{
    for (const MapCase& c : kCases) {
        install({c.record()});
        ConfigurationPage& page = build();
        ConfigurationPageProbe p = probe();
        // The present layout needs no call, being what build has drawn. The deletion marks are the
        // present layout with a flag and no type, -1; a preview passes a level instead.
        if (c.view == kDeleteAll)
            p.refreshRaidView(true, -1, true);
        else if (c.view >= 0)
            p.refreshRaidView(false, c.view, false);
        EXPECT_EQ(DescribeMap(page, c.tips), c.map) << c.name;
    }
}

TEST_F(ConfigPageTest, DiskPicturesShowWhetherADiskIsBad)
{
    KVC61X_CONTROLLER_INFO c = FreeDisks(2);
    c.portInfo.disk[1].nErrorBits = 1;
    install({c});
    build();
    ConfigurationPageProbe p = probe();
    const QImage normal = QPixmap(SkinImagePath(QStringLiteral("NormalDisk.png"))).toImage();
    const QImage bad = QPixmap(SkinImagePath(QStringLiteral("AbnormalDisk.png"))).toImage();
    // A picture that fails to load is a null image, and two of them would compare equal, so both
    // checks are needed before the charts can be compared with the files.
    ASSERT_FALSE(normal.isNull());
    ASSERT_NE(normal, bad);
    EXPECT_EQ(p.chart(0, 0)->icon().toImage(), normal);
    EXPECT_EQ(p.chart(1, 0)->icon().toImage(), bad);
    EXPECT_EQ(p.chart(0, 0)->textMode(), DiskChart::IconAndText);
    EXPECT_EQ(p.chart(0, 0)->color(), QColor(Qt::white));
    EXPECT_EQ(p.chart(0, 1)->color(), QColor(QStringLiteral("darkslateblue")));
    EXPECT_EQ(p.chart(0, 1)->textMode(), DiskChart::TextOnly);
    EXPECT_EQ(p.chart(0, 1)->shapeRect(), QRect(0, 0, 294, 40));
    EXPECT_FALSE(p.chart(0, 1)->isClickable());
}

TEST_F(ConfigPageTest, EveryRedrawStartsFromAnEmptyMap)
{
    KVC61X_CONTROLLER_INFO c = FreeDisks(3);
    install({c});
    ConfigurationPage& page = build();
    ConfigurationPageProbe p = probe();
    p.refreshRaidView(false, LEVEL_RAID0, false);
    // Three disks with two charts each, the disk and its new area; a RAID 0 over equal disks
    // leaves no free room to draw.
    EXPECT_EQ(DescribeMap(page).size(), 6);
    // Two disks gone: their lines are not left behind.
    install({FreeDisks(1)});
    // The page reads the cache again at this call. It also goes back from the preview to the
    // present layout, so the disk reads its full 31.25 GB.
    page.slotRefreshGUIData();
    EXPECT_EQ(DescribeMap(page), QStringList({"0.0 180,130 100x40 disk 'Disk1/31.25 GB'",
                                              "0.1 285,130 294x40 free 'Unreleased/31.25 GB'"}));
    // Without a controller the page hides the whole map.
    install({});
    page.slotRefreshGUIData();
    EXPECT_TRUE(DescribeMap(page).isEmpty());
}

TEST_F(ConfigPageTest, RecordsOfRandomBytesDrawOnlyWhatFits)
{
    // The fixed seed repeats the same rounds, as the standard defines the output of mt19937
    // exactly. A remainder is used instead of a distribution, whose results may differ between
    // libraries.
    std::mt19937 random(19);
    auto pick = [&random](uint32_t below) { return uint32_t(random() % below); };
    // Sizes small and large, up to the largest count.
    auto units = [&]() -> uint32_t { return pick(4) == 0 ? uint32_t(random()) : pick(2000); };
    install({FreeDisks(0)});
    ConfigurationPage& page = build();
    ConfigurationPageProbe p = probe();
    for (int round = 0; round < 150; ++round) {
        KVC61X_CONTROLLER_INFO c;
        auto* bytes = reinterpret_cast<uint8_t*>(&c);
        for (size_t i = 0; i < sizeof c; ++i)
            bytes[i] = uint8_t(random());
        // Pages that mostly name what is there, so that areas are drawn.
        for (uint8_t port = 0; port < kPortCount; ++port) {
            DISK_PORT& d = c.portInfo.disk[port];
            d.nState = uint8_t(pick(3));
            d.nCapacity = units();
            for (uint8_t page = 0; page < 2; ++page) {
                const uint8_t roles[] = {PAGE_NONE, PAGE_MEMBER, PAGE_SPARE};
                // Slot and member index run from 0 to 5, so some references point past the five
                // member entries, and the map has to cope with them.
                d.page[page] = {roles[pick(3)], uint8_t(pick(6)), uint8_t(pick(6))};
                d.pageArea[page] = {units(), units()};
                d.nPageFlag[page] = uint8_t(pick(2));
                const DISK_PAGE_REF ref = d.page[page];
                // The range checks keep the writes below inside the arrays. One in four valid
                // references, where pick(4) gives 0, gets no matching entry written for it.
                if (ref.nRole == PAGE_MEMBER && ref.nRaidSlot < kRaidSlotCount && ref.nMemberIndex < 5 && pick(4)) {
                    RAID_PORT& r = c.portInfo.raid[ref.nRaidSlot];
                    r.member[ref.nMemberIndex] = {1, 0, page, port, units(), units()};
                    // The count reaches the entry just written or one beyond it, which may hold
                    // nothing but random bytes.
                    r.nMemberCount = uint8_t(ref.nMemberIndex + 1 + pick(2));
                    r.nPresence = RAID_PRESENT;
                }
            }
        }
        install({c});
        page.slotRefreshGUIData();
        for (int view : {kCurrent, kDeleteAll, int(LEVEL_RAID0), int(LEVEL_LARGE), int(LEVEL_RAID5)}) {
            if (view == kDeleteAll)
                p.refreshRaidView(true, -1, true);
            else
                p.refreshRaidView(view == kCurrent, view, false);
            for (int port = 0; port < kPortCount; ++port) {
                // Column 0 is the disk picture at x 180, outside the strip from 285 to 579, so the
                // check begins at 1.
                for (int column = 1; column < kDiskMapColumns; ++column) {
                    const DiskChart* chart = p.chart(port, column);
                    if (chart->isHidden())
                        continue;
                    EXPECT_GT(chart->width(), 0);
                    EXPECT_GE(chart->x(), 285);
                    EXPECT_LE(chart->x() + chart->width(), 285 + 294);
                }
            }
        }
        // The checks above do not stop the loop; this one ends the test after the first failing
        // round and names it, so one fault is not reported round after round.
        ASSERT_FALSE(HasFailure()) << "round " << round;
    }
}

}  // namespace
