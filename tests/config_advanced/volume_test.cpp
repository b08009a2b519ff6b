// Choosing the disks and the size of a new RAID on the advanced page: the
// new-volume builder, the Apply/Cancel rule of the disk selection, the
// capacity control and the preview on the disk map.

#include <cstring>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>

#include "controller/kvraid_api.h"
#include "shell/disk_chart.h"
#include "tests/config_advanced/adv_page_fixture.h"

namespace {

// "port:page:start:size" for each member of the new volume, then its total.
QString Members(const RAID_VOLUME& v)
{
    // The loop below stops after five entries even when the count claims more, which bounds the
    // read. An empty volume gives " = 0" with its leading blank, the form the checks compare with.
    QStringList parts;
    for (int k = 0; k < v.nMemberCount && k < 5; ++k)
        parts << QStringLiteral("%1:%2:%3:%4")
                     .arg(v.memberPort[k])
                     .arg(v.memberPage[k])
                     .arg(v.memberStart[k])
                     .arg(v.memberSize[k]);
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" = %1").arg(v.nTotalCapacity);
}

// Opens a page on one controller with a type already chosen, then drives it mostly through its own
// widgets, so the page's signal connections are part of what is tested. Volume and map are
// compared as text.
class VolumeTest : public AdvPageTest {
protected:
    ConfigurationAdvPage& openWith(const KVC61X_CONTROLLER_INFO& c, int level)
    {
        install({c});
        ConfigurationAdvPage& p = build();
        chooseLevel(level);
        return p;
    }
    void tick(int port, bool on = true) { probe().diskBox(port)->setChecked(on); }
    QString members() { return Members(probe().newVolume()); }
    // The map lines of one port.
    QStringList row(int port)
    {
        // Anchored at the start, as "1." alone would also match inside a size such as 31.25 GB.
        return DescribeMap(*page).filter(QRegularExpression(QStringLiteral("^%1\\.").arg(port)));
    }
    // Drags the slider to gb and lets it go.
    void drag(int gb, bool release = true)
    {
        // With the handle down Qt reports moves as sliderMoved, and lifting it emits
        // sliderReleased. With release false the handle stays down, so a following drag() goes on
        // from the same press.
        QSlider* s = probe().slider();
        s->setSliderDown(true);
        s->setSliderPosition(gb);
        if (release)
            s->setSliderDown(false);
    }
};

// The smaller disk sets the size, less one unit kept back at the end of the disk: 600 gives 599
// units or 18.72 GB, and two members make 1198 units or 37.44 GB. On the larger disk 999 - 599
// leaves 400 units, the 12.50 GB shown free.
TEST_F(VolumeTest, TwoFreeDisksMakeARaid0OfTheSmallerRoom)
{
    ConfigurationAdvPage& page = openWith(FreeDisks({1000, 600}), LEVEL_RAID0);
    // The offer: every free disk on its line, the capacity control under
    // them, shown and disabled.
    const QStringList offer = DescribeMap(page);
    // A map line reads port.column, position, size, kind and caption. The number after # in the
    // later lists is port * 5 + column, so 1.1 is #6.
    EXPECT_EQ(offer, QStringList({"0.0 190,118 100x40 disk 'Disk1/31.25 GB'",
                                  "0.1 295,118 284x40 free 'Unreleased/31.25 GB'",
                                  "1.0 190,161 100x40 disk 'Disk2/18.75 GB'",
                                  "1.1 295,161 284x40 free 'Unreleased/18.75 GB'"}));
    EXPECT_FALSE(probe().slider()->isHidden());
    EXPECT_FALSE(probe().slider()->isEnabled());
    // Rows are 43 pixels apart, at 118 and 161, so the control takes the next place at 204; with
    // three disks it moves to 247.
    EXPECT_EQ(probe().slider()->geometry(), QRect(295, 204, 284, 20));
    EXPECT_EQ(probe().spinBox()->geometry(), QRect(210, 204, 80, 20));
    EXPECT_TRUE(probe().diskBox(0)->isEnabled());
    EXPECT_TRUE(probe().passwordGroup()->isEnabled());

    tick(0);
    EXPECT_EQ(DescribeMap(page), offer);
    EXPECT_EQ(members(), QStringLiteral(" = 0"));
    EXPECT_FALSE(probe().apply()->isEnabled());

    tick(1);
    EXPECT_EQ(members(), QStringLiteral("0:0:0:599 1:0:0:599 = 1198"));
    // The member fills 599 of 999 units, so its segment gets 284 * 599 / 999 = 170 pixels and the
    // free rest 114. The disk captions drop by one unit too, from 31.25 to 31.22 GB.
    EXPECT_EQ(DescribeMap(page),
              QStringList({"0.0 190,118 100x40 disk 'Disk1/31.22 GB'", "0.1 295,118 170x40 new 'New Volume/(M0) 18.72 GB' #1",
                           "0.4 465,118 114x40 free 'Unreleased/12.50 GB'",
                           "1.0 190,161 100x40 disk 'Disk2/18.72 GB'",
                           "1.1 295,161 284x40 new 'New Volume/(M1) 18.72 GB' #6"}));
    EXPECT_EQ(DescribeTable(probe().table()), QStringList({"1#blue | New Volume#blue | RAID 0#blue | 37.44 GB#blue | "
                                                           "D1, D2#blue"}));
    EXPECT_TRUE(probe().apply()->isEnabled());
    EXPECT_TRUE(probe().cancel()->isEnabled());

    // Unticking down to one disk empties the volume.
    tick(0, false);
    EXPECT_EQ(members(), QStringLiteral(" = 0"));
    EXPECT_EQ(probe().newVolume().nLevel, LEVEL_RAID0);
    EXPECT_EQ(DescribeMap(page), offer);
    EXPECT_EQ(probe().table()->rowCount(), 1);   // "No RAID!"
    EXPECT_FALSE(probe().apply()->isEnabled());
}

// RAID 5 counts one member less than it has and shows 0 below three: with 599 units, three members
// give 1198 and four give 1797. LARGE adds the sizes up. Members stand in the order they were
// ticked, so port 1 comes first in the second case.
TEST_F(VolumeTest, TheBuilderAddsShrinksAndRemovesMembers)
{
    struct Step {
        int port;
        bool on;
        const char* members;
        const char* repainted;   // the ports whose lines changed
    };
    struct Case {
        int level;
        std::vector<uint32_t> disks;
        std::vector<Step> steps;
    };
    // Port 1 with 800 units cuts both members to 799, port 2 cuts them to 599, and port 3 joins at
    // 599 although it has room for 899. The last RAID 5 step leaves one ticked disk, too few for a
    // volume, so both lines are repainted.
    const Case cases[] = {
        // A smaller disk shrinks every member; a larger one takes member 0's
        // size; unticking keeps the sizes and moves later members up.
        {LEVEL_RAID5, {1000, 800, 600, 900},
         {{0, true, " = 0", ""},
          {1, true, "0:0:0:799 1:0:0:799 = 0", "0 1"},
          {2, true, "0:0:0:599 1:0:0:599 2:0:0:599 = 1198", "0 1 2"},
          {3, true, "0:0:0:599 1:0:0:599 2:0:0:599 3:0:0:599 = 1797", "3"},
          {2, false, "0:0:0:599 1:0:0:599 3:0:0:599 = 1198", "2"},
          {0, false, "1:0:0:599 3:0:0:599 = 0", "0"},
          {1, false, " = 0", "1 3"}}},
        // LARGE: one disk is a volume; each member keeps its own room.
        {LEVEL_LARGE, {1000, 600},
         {{1, true, "1:0:0:599 = 599", "1"},
          {0, true, "1:0:0:599 0:0:0:999 = 1598", "0"},
          {1, false, "0:0:0:999 = 999", "1"},
          {0, false, " = 0", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ConfigurationAdvPage& page = openWith(FreeDisks(c.disks), c.level);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(QStringLiteral("port %1 %2").arg(s.port).arg(s.on).toStdString());
            // Marks every chart so that a repainted line shows.
            for (int port = 0; port < kPortCount; ++port)
                probe().chart(port, 0)->setChartToolTip(QStringLiteral("old"));
            tick(s.port, s.on);
            EXPECT_EQ(members(), QString::fromLatin1(s.members));
            // Column 0 stands for the whole line: a repaint replaces its tool tip, so a line still
            // reading "old" was left alone.
            QStringList repainted;
            for (int port = 0; port < kPortCount; ++port)
                if (probe().chart(port, 0)->chartToolTip() != QLatin1String("old"))
                    repainted << QString::number(port);
            EXPECT_EQ(repainted.join(QLatin1Char(' ')), QString::fromLatin1(s.repainted));
        }
        // The same list again changes nothing.
        const RAID_VOLUME before = probe().newVolume();
        page.slotSelectDisk(true);
        EXPECT_EQ(std::memcmp(&before, &probe().newVolume(), sizeof before), 0);
        page.slotCancel();
    }
}

TEST_F(VolumeTest, AMemberGoesBesideTheAreaAnotherRaidHolds)
{
    KVC61X_CONTROLLER_INFO c = FreeDisks({});
    c.systemInfo.nCapability = 0x85;
    // Port 0 holds a page-0 area of 400 units, port 1 a page-1 area at 600.
    AddPair(c, 0, 0, 3, LEVEL_RAID1, 0, 400);
    AddPair(c, 1, 1, 4, LEVEL_RAID1, 1, 300, 600);
    ConfigurationAdvPage& page = openWith(c, LEVEL_LARGE);
    tick(0);
    tick(1);
    // Port 0 is held from 0 to 399, so the member takes page 1 from 400 and loses the last unit:
    // 999 - 400 = 599. On port 1 the other RAID starts at 600, so the member takes page 0 with 600
    // full units, and the 99 units behind the held area stay free.
    EXPECT_EQ(members(), QStringLiteral("0:1:400:599 1:0:0:600 = 1199"));
    EXPECT_EQ(row(0), QStringList({"0.0 190,118 100x40 disk 'Disk1/31.22 GB'",
                                   "0.1 295,118 113x40 raid0 'M0(P1)/12.50 GB'",
                                   "0.2 408,118 171x40 new 'New Volume/(M0) 18.72 GB' #2"}));
    EXPECT_EQ(row(1), QStringList({"1.0 190,161 100x40 disk 'Disk2/31.22 GB'",
                                   "1.1 295,161 132x40 new 'New Volume/(M1) 18.75 GB' #6",
                                   "1.2 427,161 95x40 raid1 'M0(P2)/9.38 GB'",
                                   "1.3 522,161 57x40 free 'Unreleased/3.09 GB'"}));
    // The control opens on both.
    page.slotShowSlider(2);
    EXPECT_EQ(probe().sliderChart(), 2);
    EXPECT_EQ(probe().slider()->maximum(), 599 / 32);
    page.slotShowSlider(6);
    EXPECT_EQ(probe().sliderChart(), 6);
    EXPECT_EQ(probe().slider()->maximum(), 600 / 32);
    // 600 is 18 * 32 + 24 and 599 is 18 * 32 + 23. The maximum is the same for both segments, so
    // the remainder is what tells them apart.
    EXPECT_EQ(probe().remainder(), 600 % 32);
}

// The slider counts whole GB of 32 units; the units left over are kept as the remainder and added
// back, so size = value * 32 + remainder. 599 units give value 18 and remainder 23, so position 10
// means 343 units a member and position 1 means 55.
TEST_F(VolumeTest, TheSliderSetsTheMemberSizeOnRelease)
{
    ConfigurationAdvPage& page = openWith(FreeDisks({1000, 600, 800}), LEVEL_RAID0);
    tick(0);
    tick(1);
    // A press on a segment whose line holds no member, or without a volume
    // segment, opens nothing.
    page.slotShowSlider(11);
    EXPECT_EQ(probe().sliderChart(), -1);
    EXPECT_FALSE(probe().slider()->isEnabled());

    page.slotShowSlider(1);
    EXPECT_EQ(probe().sliderChart(), 1);
    EXPECT_EQ(probe().remainder(), 23);
    EXPECT_EQ(probe().slider()->minimum(), 1);
    EXPECT_EQ(probe().slider()->maximum(), 18);
    EXPECT_EQ(probe().slider()->value(), 18);
    EXPECT_TRUE(probe().slider()->isEnabled());
    EXPECT_EQ(probe().slider()->geometry(), QRect(295, 247, 284, 20));
    EXPECT_EQ(probe().spinBox()->geometry(), QRect(208, 247, 80, 20));
    // The tolerance leaves room for rounding to two decimals: 55 units are 1.71875 GB.
    EXPECT_NEAR(probe().spinBox()->minimum(), 55 * 0.03125, 0.006);
    EXPECT_NEAR(probe().spinBox()->maximum(), 599 * 0.03125, 0.006);
    EXPECT_EQ(row(0)[1], QStringLiteral("0.1 295,118 170x40 sel 'New Volume/(M0) 18.72 GB' #1"));
    EXPECT_EQ(row(1)[1], QStringLiteral("1.1 295,161 284x40 new 'New Volume/(M1) 18.72 GB' #6"));
    // The same segment again changes nothing.
    page.slotShowSlider(1);
    EXPECT_EQ(probe().sliderChart(), 1);

    // Dragging moves the box only; the release applies.
    probe().chart(2, 0)->setChartToolTip(QStringLiteral("old"));
    drag(10, false);
    EXPECT_NEAR(probe().spinBox()->value(), 10 + 23 * 0.03125, 0.006);
    EXPECT_EQ(members(), QStringLiteral("0:0:0:599 1:0:0:599 = 1198"));
    drag(10);
    EXPECT_EQ(members(), QStringLiteral("0:0:0:343 1:0:0:343 = 686"));
    EXPECT_EQ(DescribeTable(probe().table()), QStringList({"1#blue | New Volume#blue | RAID 0#blue | 21.44 GB#blue | "
                                                           "D1, D2#blue"}));
    EXPECT_EQ(row(0), QStringList({"0.0 190,118 100x40 disk 'Disk1/31.22 GB'",
                                   "0.1 295,118 97x40 sel 'New Volume/(M0) 10.72 GB' #1",
                                   "0.4 392,118 187x40 free 'Unreleased/20.50 GB'"}));
    EXPECT_EQ(row(1), QStringList({"1.0 190,161 100x40 disk 'Disk2/18.72 GB'",
                                   "1.1 295,161 162x40 new 'New Volume/(M1) 10.72 GB' #6",
                                   "1.4 457,161 122x40 free 'Unreleased/8.00 GB'"}));
    // The disk that takes no part keeps its line untouched.
    EXPECT_EQ(row(2).size(), 2);
    EXPECT_EQ(probe().chart(2, 0)->chartToolTip(), QStringLiteral("old"));

    // Page steps and jumps apply at once.
    probe().slider()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(probe().slider()->value(), 1);
    EXPECT_EQ(members(), QStringLiteral("0:0:0:55 1:0:0:55 = 110"));
    probe().slider()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(members(), QStringLiteral("0:0:0:599 1:0:0:599 = 1198"));
    // Single steps move the box only.
    probe().slider()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(probe().slider()->value(), 17);
    EXPECT_EQ(members(), QStringLiteral("0:0:0:599 1:0:0:599 = 1198"));

    // A change of the disks closes the control and gives the segment its
    // look back.
    tick(2);
    EXPECT_EQ(probe().sliderChart(), -1);
    EXPECT_FALSE(probe().slider()->isEnabled());
    EXPECT_EQ(probe().slider()->value(), 1);
    EXPECT_FALSE(probe().spinBox()->isEnabled());
    EXPECT_TRUE(probe().spinBox()->text().trimmed() == QStringLiteral("GB"));
    // The new disk has 799 units of room, so the members keep 599 and the caption reads as before;
    // what changes is the selected look, which goes back to the plain one.
    EXPECT_EQ(row(0)[1], QStringLiteral("0.1 295,118 170x40 new 'New Volume/(M0) 18.72 GB' #1"));
}

TEST_F(VolumeTest, TypingInTheBoxKeepsTheRemainderAndMovesTheSlider)
{
    ConfigurationAdvPage& page = openWith(FreeDisks({1000, 593}), LEVEL_RAID1);
    tick(0);
    tick(1);
    page.slotShowSlider(1);
    // The smaller disk offers 592 units, which is 18 * 32 + 16. Typing 10.7 GB would mean 342.4
    // units, but the typed fraction gives way to the remainder: 10 * 32 + 16 = 336, or 10.5 GB. A
    // RAID 1 counts one member as its total.
    EXPECT_EQ(probe().remainder(), 16);
    probe().spinBox()->setValue(10.7);
    EXPECT_EQ(members(), QStringLiteral("0:0:0:336 1:0:0:336 = 336"));
    EXPECT_EQ(probe().slider()->value(), 10);
    // The slider's echo applied nothing more, and the next drag works.
    drag(12, false);
    EXPECT_NEAR(probe().spinBox()->value(), 12.5, 0.006);
    EXPECT_EQ(members(), QStringLiteral("0:0:0:336 1:0:0:336 = 336"));
    drag(12);
    EXPECT_EQ(members(), QStringLiteral("0:0:0:400 1:0:0:400 = 400"));
}

// 101 units leave 100, or 3 * 32 + 4, so the slider ends at 3 and position 2 gives 68. On RAID 0
// the same drag would resize both members; here port 1 keeps its 999 and the total becomes 1067.
TEST_F(VolumeTest, OnLargeOnlyThePressedMemberChanges)
{
    ConfigurationAdvPage& page = openWith(FreeDisks({101, 1000}), LEVEL_LARGE);
    tick(0);
    tick(1);
    EXPECT_EQ(members(), QStringLiteral("0:0:0:100 1:0:0:999 = 1099"));
    page.slotShowSlider(1);
    EXPECT_EQ(probe().remainder(), 4);
    EXPECT_EQ(probe().slider()->maximum(), 3);
    EXPECT_NEAR(probe().spinBox()->minimum(), 1.125, 0.006);
    EXPECT_NEAR(probe().spinBox()->maximum(), 3.125, 0.006);
    drag(2);
    EXPECT_NEAR(probe().spinBox()->value(), 2.125, 0.006);
    EXPECT_EQ(members(), QStringLiteral("0:0:0:68 1:0:0:999 = 1067"));
    // The other disk's own room counts for its segment.
    page.slotShowSlider(6);
    // 999 units are 31 * 32 + 7: the maximum comes from the pressed disk and not from the smaller
    // one.
    EXPECT_EQ(probe().slider()->maximum(), 31);
    EXPECT_EQ(probe().remainder(), 7);
    EXPECT_EQ(row(0)[1], QStringLiteral("0.1 295,118 193x40 new 'New Volume/(M0) 2.13 GB' #1"));
}

TEST_F(VolumeTest, ThePreviewKeepsTheSelectedSegmentAndReservesTheLastUnit)
{
    ConfigurationAdvPage& page = openWith(FreeDisks({1000, 501}), LEVEL_RAID0);
    EXPECT_EQ(row(0)[0], QStringLiteral("0.0 190,118 100x40 disk 'Disk1/31.25 GB'"));
    tick(0);
    tick(1);
    EXPECT_EQ(members(), QStringLiteral("0:0:0:500 1:0:0:500 = 1000"));
    EXPECT_EQ(row(0), QStringList({"0.0 190,118 100x40 disk 'Disk1/31.22 GB'",
                                   "0.1 295,118 142x40 new 'New Volume/(M0) 15.63 GB' #1",
                                   "0.4 437,118 142x40 free 'Unreleased/15.59 GB'"}));
    page.slotShowSlider(6);
    // The two positions give two layouts: 12 means 404 units and leaves a free area on port 1, 15
    // means 500 and fills the line. The mark has to survive the redraw in both.
    for (int gb : {12, 15}) {
        drag(gb);
        EXPECT_TRUE(row(1)[1].contains(QStringLiteral(" sel "))) << row(1)[1].toStdString();
        EXPECT_EQ(probe().chart(1, 1)->penWidth(), 3);
        EXPECT_EQ(probe().chart(1, 1)->penStyle(), int(Qt::DashDotLine));
        EXPECT_TRUE(row(0)[1].contains(QStringLiteral(" new "))) << row(0)[1].toStdString();
    }
    // Another segment takes the mark.
    page.slotShowSlider(1);
    EXPECT_TRUE(row(0)[1].contains(QStringLiteral(" sel ")));
    EXPECT_TRUE(row(1)[1].contains(QStringLiteral(" new ")));
}

TEST_F(VolumeTest, WithoutAnEditedSegmentTheCapacityChangesNoMember)
{
    ConfigurationAdvPage& page = openWith(FreeDisks({1000, 600}), LEVEL_RAID0);
    tick(0);
    tick(1);
    // The slot is called with no segment open, so there is no member a new size could go to and
    // the slider's value must be ignored.
    page.slotUpdateRaidInfo();
    EXPECT_EQ(members(), QStringLiteral("0:0:0:599 1:0:0:599 = 1198"));
}

TEST_F(VolumeTest, ApplyAndCancelFollowTheTickedDisks)
{
    struct Case {
        int level;
        int disks;
        bool passwordDemanded;
        bool enabled;
    };
    // The rows put the smallest number of disks at one for LARGE, two for RAID 0 and three for
    // RAID 5. A ticked password group goes with a single LARGE disk but keeps Apply and Cancel off
    // for two LARGE disks and for the RAID 1 pair.
    const Case cases[] = {
        {LEVEL_LARGE, 1, true, true},  {LEVEL_LARGE, 2, true, false}, {LEVEL_RAID0, 1, false, false},
        {LEVEL_RAID0, 2, false, true}, {LEVEL_RAID1, 2, true, false}, {LEVEL_RAID5, 2, false, false},
        {LEVEL_RAID5, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("level %1, %2 disks").arg(c.level).arg(c.disks).toStdString());
        openWith(FreeDisks({1000, 1000, 1000}), c.level);
        // The group is enabled once a type is chosen, and it is ticked before the disks so that
        // the disk selection finds the demand in place.
        if (c.passwordDemanded)
            probe().passwordGroup()->setChecked(true);
        for (int port = 0; port < c.disks; ++port)
            tick(port);
        EXPECT_EQ(probe().apply()->isEnabled(), c.enabled);
        EXPECT_EQ(probe().cancel()->isEnabled(), c.enabled);
        page.reset();
    }
}

TEST_F(VolumeTest, ARefreshThatMovesTheDisksLeavesNoVolumeAndNoStrayLine)
{
    ConfigurationAdvPage& page = openWith(FreeDisks({1000, 1000, 1000}), LEVEL_LARGE);
    tick(1);
    tick(2);
    EXPECT_EQ(members(), QStringLiteral("1:0:0:999 2:0:0:999 = 1998"));
    // Port 0 leaves: the free disks move up one line.
    KVC61X_CONTROLLER_INFO moved = FreeDisks({1000, 1000, 1000});
    moved.portInfo.disk[0].nState = DISK_NONE;
    install({moved});
    page.slotRefreshGUIData();
    EXPECT_EQ(probe().currentRaidType(), LEVEL_LARGE);
    EXPECT_EQ(members(), QStringLiteral(" = 0"));
    // Two free disks still allow LARGE, so the type stays. The ticked ports have moved from the
    // second and third line to the first two, so their members are dropped. The four lines are the
    // complete map: a segment left at an old place would show up as a fifth.
    EXPECT_EQ(DescribeMap(page), QStringList({"1.0 190,118 100x40 disk 'Disk2/31.25 GB'",
                                              "1.1 295,118 284x40 free 'Unreleased/31.25 GB'",
                                              "2.0 190,161 100x40 disk 'Disk3/31.25 GB'",
                                              "2.1 295,161 284x40 free 'Unreleased/31.25 GB'"}));
    EXPECT_FALSE(probe().diskBox(1)->isChecked());
    EXPECT_FALSE(probe().apply()->isEnabled());
}

}  // namespace
