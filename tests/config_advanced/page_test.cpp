// The advanced configuration page: construction with and without a
// controller, the RAID type filter, the RAID check list, the table, and the
// option, Cancel, refresh and selection slots.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableWidget>

#include "controller/kvraid_api.h"
#include "tests/app/main_window_fixture.h"
#include "tests/config_advanced/adv_page_fixture.h"

namespace {

// No controller is installed before build(). The create option is checked first, then delete; on
// both, Apply has to stay disabled and the label for an empty RAID list stay shown.
TEST_F(AdvPageTest, BuiltWithoutAControllerShowsNothingToChoose)
{
    ConfigurationAdvPage& page = build();
    ConfigurationAdvPageProbe p = probe();
    EXPECT_EQ(p.controllerLabel()->text(), QStringLiteral("No Controller"));
    EXPECT_EQ(p.controllerCount(), 0);
    // Index 0 is already out of range when the count is 0, yet the call has to hand back a whole
    // record of zeros. Counting the zero bytes and comparing with the object's size checks the
    // fields together, so a field added later is covered too.
    const KVC61X_CONTROLLER_INFO& info = p.controllerInfo(0);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&info);
    EXPECT_EQ(std::count(bytes, bytes + sizeof info, 0), long(sizeof info));
    EXPECT_EQ(p.typeLabel()->text(), QStringLiteral("No available disks for creating RAID!"));
    EXPECT_EQ(p.typeCombo()->count(), 0);
    for (int slot = 0; slot < kRaidSlotCount; ++slot)
        EXPECT_TRUE(p.raidBox(slot)->isHidden());
    EXPECT_FALSE(p.noRaidLabel()->isHidden());
    EXPECT_EQ(p.table()->rowCount(), 0);
    EXPECT_TRUE(DescribeMap(page).isEmpty());
    EXPECT_FALSE(p.apply()->isEnabled());
    EXPECT_FALSE(p.cancel()->isEnabled());
    EXPECT_TRUE(p.createRadio()->isChecked());
    EXPECT_FALSE(p.createGroup()->isHidden());
    EXPECT_TRUE(p.deleteGroup()->isHidden());

    // Delete RAID without a controller: only "No RAID!".
    p.deleteRadio()->setChecked(true);
    EXPECT_FALSE(p.deleteGroup()->isHidden());
    EXPECT_TRUE(p.createGroup()->isHidden());
    EXPECT_FALSE(p.noRaidLabel()->isHidden());
    EXPECT_FALSE(p.apply()->isEnabled());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AdvPageTest, BuiltWithAControllerOffersCreateAndDeleteOnly)
{
    KVC61X_CONTROLLER_INFO c = FreeDisks({1000, 1000, 1000});
    AddPair(c, 0, 3, 4, LEVEL_RAID1);
    // The empty record comes first, so build(1) proves that the index is used. The label counts
    // from one and reads Controller 2.
    install({EmptyController(), c});
    ConfigurationAdvPage& page = build(1);
    ConfigurationAdvPageProbe p = probe();
    EXPECT_EQ(p.controllerLabel()->text(), QStringLiteral("Controller 2"));
    EXPECT_EQ(p.controllerCount(), 2);
    EXPECT_TRUE(p.createRadio()->isChecked());
    EXPECT_FALSE(p.deleteRadio()->isChecked());
    EXPECT_TRUE(p.addSpareRadio()->isHidden());
    EXPECT_TRUE(p.deleteSpareRadio()->isHidden());
    EXPECT_FALSE(p.addSpareRadio()->isChecked());
    EXPECT_TRUE(p.slider()->isHidden());
    EXPECT_TRUE(p.spinBox()->isHidden());
    EXPECT_EQ(p.currentRaidType(), -1);
    EXPECT_EQ(p.typeLabel()->text(), QStringLiteral("Select a RAID type:"));
    EXPECT_FALSE(p.passwordGroup()->isEnabled());
    EXPECT_FALSE(p.passwordGroup()->isChecked());
    EXPECT_FALSE(p.apply()->isEnabled());
    // The pair sits on ports 3 and 4, which the table names D4 and D5 because it counts disks from
    // one. Sizes are in units of 1/32 GB: 18.75 GB is 600 units, and a RAID 1 shows the size of
    // one member.
    EXPECT_EQ(DescribeTable(p.table()), QStringList({"1 | Pair0 | RAID 1 | 18.75 GB | D4, D5"}));
    // The three free disks take two lines apiece, one for the disk and one for its free area,
    // which leaves six lines for the two disks of the pair.
    EXPECT_EQ(DescribeMap(page).size(), 12);   // the five present disks and their areas

    // The worker's report changes nothing.
    const QStringList map = DescribeMap(page);
    page.slotUpdateFinish(false, 4);
    page.slotUpdateFinish(true, 3);
    EXPECT_EQ(DescribeMap(page), map);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AdvPageTest, WidgetsAnchoredRightAndBottomFollowTheBackground)
{
    install({FreeDisks({1000, 1000})});
    // The pixmap has to be set before build(), because the geometry is expected to follow its
    // size. 700 by 450 puts Apply at x 510 and y 428, while the title and the controller label
    // keep fixed places.
    background = QPixmap(700, 450);
    build();
    ConfigurationAdvPageProbe p = probe();
    EXPECT_EQ(p.createGroup()->geometry(), QRect(10, 167, 160, 450 - 262));
    EXPECT_EQ(p.passwordGroup()->geometry(), QRect(10, 450 - 94, 160, 64));
    EXPECT_EQ(p.table()->geometry(), QRect(180, 38, 700 - 211, 73));
    EXPECT_EQ(p.apply()->geometry(), QRect(700 - 190, 450 - 22, 80, 22));
    EXPECT_EQ(p.cancel()->geometry(), QRect(700 - 100, 450 - 22, 80, 22));
    EXPECT_EQ(p.title()->geometry(), QRect(35, 8, 300, 24));
    EXPECT_EQ(p.controllerLabel()->geometry(), QRect(10, 35, 160, 25));
}

struct TypeFilterCase {
    int freeDisks;
    uint32_t capability;
    const char* offered;
    const char* label;
};

class TypeFilter : public AdvPageTest, public ::testing::WithParamInterface<TypeFilterCase> {};

TEST_P(TypeFilter, FreeDisksAndCapabilityBitsDecideTheTypes)
{
    const TypeFilterCase& t = GetParam();
    // The parentheses pick the vector constructor that takes a count and a value, so 3 gives three
    // disks of 1000 units. Braces would turn the same arguments into a list of two elements.
    install({FreeDisks(std::vector<uint32_t>(size_t(t.freeDisks), 1000), t.capability)});
    build();
    EXPECT_EQ(offeredLevels(), QString::fromLatin1(t.offered));
    EXPECT_EQ(probe().typeLabel()->text(), QString::fromLatin1(t.label));
    EXPECT_EQ(probe().currentRaidType(), -1);
    // The lower bound of 1 covers the rows that offer nothing, where the item count is 0.
    EXPECT_EQ(probe().typeCombo()->maxVisibleItems(), std::max(1, probe().typeCombo()->count()));
}

// Bit 0x01 brings levels 0, 1 and 2, and bit 0x04 brings 5, which also needs three free disks:
// 0x04 alone gives nothing with two disks and 5 with four. A single free disk leaves just 2.
// Having 0x80 set as well adds no type in the row with five disks.
INSTANTIATE_TEST_SUITE_P(
    AdvPage, TypeFilter,
    ::testing::Values(TypeFilterCase{1, 0x05, "2", "Select a RAID type:"},
                      TypeFilterCase{2, 0x05, "0 1 2", "Select a RAID type:"},
                      TypeFilterCase{3, 0x05, "0 1 2 5", "Select a RAID type:"},
                      TypeFilterCase{5, 0x85, "0 1 2 5", "Select a RAID type:"},
                      TypeFilterCase{0, 0x01, "0 1 2", "Select a RAID type:"},
                      TypeFilterCase{2, 0x00, "", "No suitable RAID type could be selected!"},
                      TypeFilterCase{2, 0x04, "", "No suitable RAID type could be selected!"},
                      TypeFilterCase{4, 0x04, "5", "Select a RAID type:"}));

TEST_F(AdvPageTest, ARefreshKeepsAChosenTypeWhileItIsOffered)
{
    install({FreeDisks({1000, 1000, 1000})});
    ConfigurationAdvPage& page = build();
    chooseLevel(LEVEL_RAID5);
    EXPECT_TRUE(probe().passwordGroup()->isEnabled());
    // emit expands to nothing in Qt, so this runs the slot directly, like the plain call further
    // down. The volume record holds the level again afterwards but no members, and so Apply stays
    // disabled.
    emit page.slotRefreshGUIData();
    EXPECT_EQ(probe().currentRaidType(), LEVEL_RAID5);
    EXPECT_EQ(probe().newVolume().nLevel, LEVEL_RAID5);
    EXPECT_EQ(probe().newVolume().nMemberCount, 0);
    EXPECT_TRUE(probe().passwordGroup()->isEnabled());
    EXPECT_FALSE(probe().apply()->isEnabled());

    // One disk leaves: RAID 5 is no longer offered, the view is shown.
    install({FreeDisks({1000, 1000})});
    page.slotRefreshGUIData();
    EXPECT_EQ(offeredLevels(), QStringLiteral("0 1 2"));
    // Two free disks are too few for RAID 5, so the choice falls back to -1, the value for no
    // type, and the controls that depend on a type close again.
    EXPECT_EQ(probe().currentRaidType(), -1);
    EXPECT_FALSE(probe().passwordGroup()->isEnabled());
    EXPECT_FALSE(probe().apply()->isEnabled());
    EXPECT_TRUE(probe().slider()->isHidden());
}

TEST_F(AdvPageTest, ARefreshEndsAFinishedJobOnlyWithAController)
{
    install({FreeDisks({1000, 1000})});
    ConfigurationAdvPage& page = build();
    g_api.SetConfiguring(true);
    install({});
    // The flag is set again after each install(), so the outcome rests on the refresh and not on
    // what installing does to the flag. Without a controller the refresh leaves it up; with one it
    // has to clear it.
    g_api.SetConfiguring(true);
    page.slotRefreshGUIData();
    EXPECT_TRUE(g_api.IsConfiguring());
    install({FreeDisks({1000, 1000})});
    g_api.SetConfiguring(true);
    page.slotRefreshGUIData();
    EXPECT_FALSE(g_api.IsConfiguring());
    EXPECT_EQ(probe().controllerLabel()->text(), QStringLiteral("Controller 1"));
}

TEST_F(AdvPageTest, SelectingAnotherControllerClearsTheJobAndKeepsTheOption)
{
    KVC61X_CONTROLLER_INFO first = FreeDisks({1000, 1000, 1000});
    KVC61X_CONTROLLER_INFO second = FreeDisks({1000, 1000});
    AddPair(second, 2, 3, 4, LEVEL_RAID0);
    install({first, second});
    ConfigurationAdvPage& page = build();
    chooseLevel(LEVEL_RAID0);
    probe().diskBox(0)->setChecked(true);
    probe().diskBox(1)->setChecked(true);
    EXPECT_EQ(probe().newVolume().nMemberCount, 2);

    // The same controller again: nothing changes.
    page.slotUpdateSelectedInfo(Selection(1, 0, 0x7F));
    EXPECT_EQ(probe().newVolume().nMemberCount, 2);
    EXPECT_TRUE(probe().apply()->isEnabled());

    // The second argument is the controller's index counted from zero, so 1 becomes Controller 2.
    // The two ticked disks belong to the first controller, so type, members and password group go
    // back to the start while the create option stays.
    page.slotUpdateSelectedInfo(Selection(2, 1, 2));
    EXPECT_EQ(page.controller(), 1);
    EXPECT_EQ(probe().controllerLabel()->text(), QStringLiteral("Controller 2"));
    EXPECT_TRUE(probe().createRadio()->isChecked());
    EXPECT_EQ(probe().currentRaidType(), -1);
    EXPECT_EQ(probe().newVolume().nMemberCount, 0);
    EXPECT_FALSE(probe().apply()->isEnabled());
    EXPECT_FALSE(probe().passwordGroup()->isEnabled());
    EXPECT_EQ(DescribeTable(probe().table()), QStringList({"1 | Pair2 | RAID 0 | 37.50 GB | D4, D5"}));
    // Records too short or naming no controller are ignored.
    page.slotUpdateSelectedInfo(QByteArray(1, '\x01'));
    page.slotUpdateSelectedInfo(Selection(1, 9, 0x7F));
    EXPECT_EQ(page.controller(), 1);
}

TEST_F(AdvPageTest, TheTableNamesEachRaidAndItsDisks)
{
    KVC61X_CONTROLLER_INFO c = FreeDisks({});
    c.systemInfo.nCapability = 0x85;
    // The level stored is RAID 1, but with four member disks the table has to read RAID 10. 1600
    // units divided by 32 give the 50.00 GB.
    SetRaid(c, 1, "Ten", "T", 2, RAID_NORMAL, LEVEL_RAID1, 1600);
    for (int k = 0; k < 4; ++k)
        SetMemberDisk(c, 1, k, k, "Disk", 1000);
    SetRaid(c, 3, "Gone", "G", 4, RAID_NORMAL, LEVEL_RAID0, 100, RAID_PRESENT_AS_SINGLES);
    install({c});
    build();
    EXPECT_EQ(DescribeTable(probe().table()), QStringList({"1 | Ten | RAID 10 | 50.00 GB | D1, D2, D3, D4"}));
    // Only the present RAID can be ticked.
    for (int slot = 0; slot < kRaidSlotCount; ++slot)
        EXPECT_EQ(probe().raidBox(slot)->isHidden(), slot != 1) << slot;
    EXPECT_EQ(probe().raidBox(1)->text(), QStringLiteral("Ten\n(50.00 GB)"));
    EXPECT_TRUE(probe().noRaidLabel()->isHidden());
}

TEST_F(AdvPageTest, TheDeleteListShowsTheBoxesOfThePresentSlots)
{
    KVC61X_CONTROLLER_INFO c = FreeDisks({});
    AddPair(c, 0, 0, 1, LEVEL_RAID0);
    AddPair(c, 3, 2, 3, LEVEL_RAID1);
    install({c});
    build();
    // Slots 0 and 3 leave a gap: the boxes keep their slot numbers, while the table rows are
    // counted through as 1 and 2.
    for (int slot = 0; slot < kRaidSlotCount; ++slot)
        EXPECT_EQ(probe().raidBox(slot)->isHidden(), slot != 0 && slot != 3) << slot;
    EXPECT_EQ(DescribeTable(probe().table()),
              QStringList({"1 | Pair0 | RAID 0 | 37.50 GB | D1, D2", "2 | Pair3 | RAID 1 | 18.75 GB | D3, D4"}));
}

// Missing width goes to the name and the last column. The last gets half of it, rounded down, and
// the name gets the rest: a sum of 300 lacks 96, which gives 48 and 48; a sum of 395 lacks 1,
// which gives 0 and 1. A sum of 396 or more stays as it is.
TEST(AdvPageTable, ColumnsGrowToTheTableWidth)
{
    struct Case {
        int widths[kRaidListHeaderCount];
        int expected[kRaidListHeaderCount];
    };
    const Case cases[] = {
        {{32, 80, 60, 60, 68}, {32, 128, 60, 60, 116}},   // 300: +48 and +48
        {{32, 116, 83, 83, 81}, {32, 117, 83, 83, 81}},   // 395: +1 on the name
        {{32, 116, 83, 83, 82}, {32, 116, 83, 83, 82}},   // 396: as they are
        {{40, 150, 90, 90, 90}, {40, 150, 90, 90, 90}},   // wider: as they are
    };
    for (const Case& c : cases) {
        int widths[kRaidListHeaderCount];
        std::copy(c.widths, c.widths + kRaidListHeaderCount, widths);
        ConfigurationAdvPageProbe::spreadColumnWidths(widths, 396);
        EXPECT_TRUE(std::equal(widths, widths + kRaidListHeaderCount, c.expected)) << c.widths[1];
    }
}

TEST_F(AdvPageTest, CancelRestartsTheChoiceOnTheSameOption)
{
    install({FreeDisks({1000, 1000, 1000})});
    ConfigurationAdvPage& page = build();
    chooseLevel(LEVEL_RAID0);
    probe().diskBox(0)->setChecked(true);
    probe().diskBox(1)->setChecked(true);
    EXPECT_TRUE(probe().cancel()->isEnabled());
    // Cancel keeps the option but drops the type. Without a type there is nothing to pick disks
    // for, so the boxes end up both unticked and disabled.
    probe().cancel()->click();
    EXPECT_TRUE(probe().createRadio()->isChecked());
    EXPECT_EQ(probe().currentRaidType(), -1);
    EXPECT_EQ(probe().newVolume().nMemberCount, 0);
    EXPECT_FALSE(probe().apply()->isEnabled());
    EXPECT_FALSE(probe().cancel()->isEnabled());
    for (int port = 0; port < 3; ++port) {
        EXPECT_FALSE(probe().diskBox(port)->isChecked());
        EXPECT_FALSE(probe().diskBox(port)->isEnabled());
    }
    // Three disks with one free area apiece make six lines, so no segment of the cancelled volume
    // is left.
    EXPECT_EQ(DescribeMap(page).size(), 6);
    // Unchecking a radio changes nothing.
    const QStringList map = DescribeMap(page);
    page.slotSelectConfigureRaidOption(false);
    EXPECT_EQ(DescribeMap(page), map);
}

}  // namespace
