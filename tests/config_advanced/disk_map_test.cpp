// The advanced page's disk map in the present layout: one line per present
// disk in port order, the looks of every kind of area, the widths, the
// deletion marks and the bad-disk variants.

#include <cstring>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSlider>

#include "controller/kvraid_api.h"
#include "shell/disk_chart.h"
#include "tests/config_advanced/adv_page_fixture.h"

namespace {

void SetSpare(KVC61X_CONTROLLER_INFO& c, int port, int page, const char* raidName, uint32_t start, uint32_t size,
              uint8_t flag = 1)
{
    // A disk that already holds RAID pages is kept as it is, so a spare can be added beside a
    // member page; any other disk is first set up with 1000 units.
    if (c.portInfo.disk[port].nState != DISK_RAID_PAGES)
        SetDisk(c, port, "Spare disk", DISK_RAID_PAGES, 1000);
    SetPage(c, port, page, PAGE_SPARE, 0, 0, raidName, "ID");
    // Start, size and flag are written after SetPage, so the values given by the caller are the
    // ones that remain.
    c.portInfo.disk[port].pageArea[page].nStart = start;
    c.portInfo.disk[port].pageArea[page].nSize = size;
    c.portInfo.disk[port].nPageFlag[page] = flag;
}

// One enclosure and its expected map. An entry reads port and area, position, size, look and text.
// Area 0 is the disk itself, 1 and 2 hold its pages, 4 is the free space after the first page and
// 3 that after the second. A wholly free disk shows its space as area 1.
struct LayoutCase {
    const char* name;
    KVC61X_CONTROLLER_INFO (*make)();
    QStringList map;
};

KVC61X_CONTROLLER_INFO SingleDisk()
{
    return FreeDisks({1000});
}

KVC61X_CONTROLLER_INFO MemberOf600()
{
    // The member takes 600 of 1000 units, so its area gets 170 of the 284 pixels and the free rest
    // 114.
    KVC61X_CONTROLLER_INFO c = FreeDisks({});
    AddPair(c, 0, 0, 1, LEVEL_RAID1);
    return c;
}

KVC61X_CONTROLLER_INFO MemberOf50()
{
    KVC61X_CONTROLLER_INFO c = FreeDisks({});
    // A member of 50 units would be 14 pixels wide by its share of the disk, and is drawn 57 wide
    // so that it stays readable. Ports 2 and 3 take the first two lines, because absent disks
    // leave no gap.
    AddPair(c, 1, 2, 3, LEVEL_RAID1, 0, 50);
    return c;
}

KVC61X_CONTROLLER_INFO Spares()
{
    KVC61X_CONTROLLER_INFO c = FreeDisks({});
    // The last argument makes these disks hold back their last unit: 999 of 1000 units are shown
    // as 31.22 GB. The spares below keep the default flag and show the full 31.25 GB.
    AddPair(c, 2, 0, 1, LEVEL_RAID1, 0, 600, 0, "", 0);
    SetSpare(c, 3, 0, "Pair2", 0, 600);
    // No RAID is called "Gone", so this spare is drawn as a global one, with a look of its own and
    // no RAID in its label.
    SetSpare(c, 4, 0, "Gone", 0, 300);
    return c;
}

KVC61X_CONTROLLER_INFO TwoPages()
{
    KVC61X_CONTROLLER_INFO c = FreeDisks({});
    AddPair(c, 0, 0, 1, LEVEL_RAID0, 0, 400);
    // Page 1 starts at 500 while page 0 ends at 400, which leaves free space in two places: 100
    // units between the pages and 200 behind them. The gap is widened from 28 to 57 pixels at the
    // cost of the others, and 81, 57, 77 and 69 still add up to 284.
    AddPair(c, 3, 0, 1, LEVEL_RAID1, 1, 300, 500);
    return c;
}

KVC61X_CONTROLLER_INFO BadMember()
{
    KVC61X_CONTROLLER_INFO c = FreeDisks({});
    AddPair(c, 0, 0, 1, LEVEL_RAID1);
    // One disk of the pair is faulty. The (B) is expected on its member and free areas, while the
    // text of the disk itself stays unchanged and the healthy partner is untouched.
    c.portInfo.disk[1].nErrorBits = 4;
    return c;
}

KVC61X_CONTROLLER_INFO ShownAsSingles()
{
    KVC61X_CONTROLLER_INFO c = FreeDisks({});
    AddPair(c, 0, 1, 3, LEVEL_RAID0);
    // The page records stay on the disks and only the presence of the RAID changes, so the map has
    // to follow the RAID's state and not the pages alone.
    c.portInfo.raid[0].nPresence = RAID_PRESENT_AS_SINGLES;
    return c;
}

// Joins the page fixture with a parameter, so each layout runs as a test of its own on a new page.
class CurrentLayout : public AdvPageTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CurrentLayout, EachDiskOnItsLineWithItsAreas)
{
    install({GetParam().make()});
    ConfigurationAdvPage& page = build();
    EXPECT_EQ(DescribeMap(page), GetParam().map);
    // Every present disk's check box stands left of its line, unticked and
    // disabled; the capacity control is hidden.
    ConfigurationAdvPageProbe p = probe();
    for (int port = 0; port < kPortCount; ++port) {
        const DiskChart* disk = p.chart(port, 0);
        // isHidden tells whether the widget itself was hidden, so the comparison does not depend
        // on the page being shown on screen.
        EXPECT_EQ(p.diskBox(port)->isHidden(), disk->isHidden()) << port;
        if (disk->isHidden())
            continue;
        EXPECT_EQ(p.diskBox(port)->geometry(), QRect(173, disk->y() + 13, 14, 14)) << port;
        // Lines begin at 118 and follow every 43 pixels, so a disk at 204 is on row 2 whatever its
        // port number.
        EXPECT_EQ(disk->displayRow(), (disk->y() - 118) / 43) << port;
        EXPECT_FALSE(p.diskBox(port)->isEnabled());
    }
    EXPECT_TRUE(p.slider()->isHidden());
    EXPECT_TRUE(p.spinBox()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    AdvPage, CurrentLayout,
    ::testing::Values(
        LayoutCase{"SingleDisk", SingleDisk,
                   {"0.0 190,118 100x40 disk 'Disk1/31.25 GB'", "0.1 295,118 284x40 free 'Unreleased/31.25 GB'"}},
        LayoutCase{"MemberOf600", MemberOf600,
                   {"0.0 190,118 100x40 disk 'Disk1/31.25 GB'", "0.1 295,118 170x40 raid0 'M0(P1)/18.75 GB'",
                    "0.4 465,118 114x40 free 'Unreleased/12.50 GB'", "1.0 190,161 100x40 disk 'Disk2/31.25 GB'",
                    "1.1 295,161 170x40 raid0 'M1(P1)/18.75 GB'", "1.4 465,161 114x40 free 'Unreleased/12.50 GB'"}},
        LayoutCase{"MemberOf50", MemberOf50,
                   {"2.0 190,118 100x40 disk 'Disk3/31.25 GB'", "2.1 295,118 57x40 raid1 'M0(P2)/1.56 GB'",
                    "2.4 352,118 227x40 free 'Unreleased/29.69 GB'", "3.0 190,161 100x40 disk 'Disk4/31.25 GB'",
                    "3.1 295,161 57x40 raid1 'M1(P2)/1.56 GB'", "3.4 352,161 227x40 free 'Unreleased/29.69 GB'"}},
        // Members of a RAID holding its disks' last unit back, a dedicated
        // and a global spare.
        LayoutCase{"Spares", Spares,
                   {"0.0 190,118 100x40 disk 'Disk1/31.22 GB'", "0.1 295,118 170x40 raid2 'M0(P3)/18.75 GB'",
                    "0.4 465,118 114x40 free 'Unreleased/12.47 GB'", "1.0 190,161 100x40 disk 'Disk2/31.22 GB'",
                    "1.1 295,161 170x40 raid2 'M1(P3)/18.75 GB'", "1.4 465,161 114x40 free 'Unreleased/12.47 GB'",
                    "3.0 190,204 100x40 disk 'Disk4/31.25 GB'", "3.1 295,204 170x40 raid2 'Spare(P3)/18.75 GB'",
                    "3.4 465,204 114x40 free 'Unreleased/12.50 GB'", "4.0 190,247 100x40 disk 'Disk5/31.25 GB'",
                    "4.1 295,247 85x40 raid5 'Spare/9.38 GB'", "4.4 380,247 199x40 free 'Unreleased/21.88 GB'"}},
        LayoutCase{"TwoPages", TwoPages,
                   {"0.0 190,118 100x40 disk 'Disk1/31.25 GB'", "0.1 295,118 81x40 raid0 'M0(P1)/12.50 GB'",
                    "0.2 433,118 77x40 raid3 'M0(P4)/9.38 GB'", "0.3 510,118 69x40 free 'Unreleased/6.25 GB'",
                    "0.4 376,118 57x40 free 'Unreleased/3.13 GB'", "1.0 190,161 100x40 disk 'Disk2/31.25 GB'",
                    "1.1 295,161 81x40 raid0 'M1(P1)/12.50 GB'", "1.2 433,161 77x40 raid3 'M1(P4)/9.38 GB'",
                    "1.3 510,161 69x40 free 'Unreleased/6.25 GB'", "1.4 376,161 57x40 free 'Unreleased/3.13 GB'"}},
        LayoutCase{"BadMember", BadMember,
                   {"0.0 190,118 100x40 disk 'Disk1/31.25 GB'", "0.1 295,118 170x40 raid0 'M0(P1)/18.75 GB'",
                    "0.4 465,118 114x40 free 'Unreleased/12.50 GB'", "1.0 190,161 100x40 disk 'Disk2/31.25 GB'",
                    "1.1 295,161 170x40 raid0 'M1(P1)(B)/18.75 GB'",
                    "1.4 465,161 114x40 free 'Unreleased(B)/12.50 GB'"}},
        // The members of a RAID shown as single disks are wholly free.
        LayoutCase{"ShownAsSingles", ShownAsSingles,
                   {"1.0 190,118 100x40 disk 'Disk2/31.25 GB'", "1.1 295,118 284x40 free 'Unreleased/31.25 GB'",
                    "3.0 190,161 100x40 disk 'Disk4/31.25 GB'", "3.1 295,161 284x40 free 'Unreleased/31.25 GB'"}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Checks what the map description leaves out: the tooltips and the picture. The healthy disk of
// the same pair is compared as well, so a picture used for every disk would not pass.
TEST_F(AdvPageTest, ABadDiskShowsItsPictureAndTheWordBad)
{
    install({BadMember()});
    build();
    const DiskChart* bad = probe().chart(1, 0);
    EXPECT_EQ(bad->chartToolTip(), QStringLiteral("Disk2 (Bad)\nMember disk\n31.25 GB"));
    // Pixmaps have no comparison by content, so both sides are turned into images first.
    EXPECT_EQ(bad->icon().toImage(), QPixmap(QStringLiteral(KV_BUILD_IMAGES_DIR "/AbnormalDisk.png")).toImage());
    EXPECT_TRUE(probe().chart(1, 1)->chartToolTip().endsWith(QStringLiteral("\nBad")));
    EXPECT_EQ(probe().chart(0, 0)->icon().toImage(),
              QPixmap(QStringLiteral(KV_BUILD_IMAGES_DIR "/NormalDisk.png")).toImage());
}

// A disk whose page 0 is the dedicated spare of one RAID and whose page 1 is a
// member of another.
KVC61X_CONTROLLER_INFO SpareAndMember(int spareSlot, int memberSlot)
{
    KVC61X_CONTROLLER_INFO c = FreeDisks({});
    // The arguments choose which slot owns the spare and which the member, so the shared disk can
    // be tested with the lower slot on either page. Port 3 has its spare page at 0 to 300 and its
    // member page at 400 to 700.
    AddPair(c, spareSlot, 0, 1, LEVEL_RAID1, 0, 300);
    AddPair(c, memberSlot, 2, 3, LEVEL_RAID1, 1, 300, 400);
    // The spare is added last, when port 3 already holds the member page that SetSpare must keep.
    // The temporary text behind the pointer lives until the call has returned.
    SetSpare(c, 3, 0, QStringLiteral("Pair%1").arg(spareSlot).toLatin1().constData(), 0, 300);
    return c;
}

TEST_F(AdvPageTest, ADiskServingTwoTickedRaidsShowsBothPagesMarked)
{
    // Runs both slot orders, so that the result cannot depend on which of the two RAIDs is looked
    // at first.
    for (const auto& order : {std::pair<int, int>{0, 1}, std::pair<int, int>{1, 0}}) {
        install({SpareAndMember(order.first, order.second)});
        ConfigurationAdvPage& page = build();
        probe().deleteRadio()->setChecked(true);
        probe().raidBox(order.first)->setChecked(true);
        // The mark carries the slot and the label the slot plus one: slot 0 gives mark0 and P1.
        // Port 3 is on the fourth line, at 118 + 3 x 43 = 247.
        const QString spare = QStringLiteral("3.1 295,247 75x40 mark%1 'Spare(P%2)/9.38 GB'")
                                  .arg(order.first)
                                  .arg(order.first + 1);
        EXPECT_TRUE(DescribeMap(page).contains(spare)) << DescribeMap(page).join(QLatin1Char('\n')).toStdString();
        probe().raidBox(order.second)->setChecked(true);
        const QStringList map = DescribeMap(page);
        // The second tick must leave the first RAID's mark on the shared disk in place.
        EXPECT_TRUE(map.contains(spare));
        EXPECT_TRUE(map.contains(QStringLiteral("3.2 427,247 77x40 mark%1 'M1(P%2)/9.38 GB'")
                                     .arg(order.second)
                                     .arg(order.second + 1)))
            << map.join(QLatin1Char('\n')).toStdString();
        // Only what the ticked RAIDs hold is marked.
        EXPECT_EQ(map.filter(QStringLiteral(" mark")).size(), 5);
        // Taking back the first RAID leaves the second one's two members, one of them on the
        // shared disk.
        probe().raidBox(order.first)->setChecked(false);
        EXPECT_EQ(DescribeMap(page).filter(QStringLiteral(" mark")).size(), 2);
        page.slotCancel();
    }
}

}  // namespace
