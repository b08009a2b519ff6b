// The selection record: what the page announces, what it follows silently,
// and what it keeps when the tree is rebuilt.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTreeWidget>

#include "tests/status/status_fixture.h"

namespace {

// Leaves gaps on purpose for the tests below: RAID slot 1 is empty between slots 0 and 2, and port
// 3 has no disk. Each call returns a fresh copy, so a test can change one without touching
// another.
KVC61X_CONTROLLER_INFO TwoRaids()
{
    // The number reappears in the controller's heading as [4242].
    KVC61X_CONTROLLER_INFO c = EmptyController(4242);
    SetRaid(c, 0, "Data", "R01", 1, RAID_NORMAL, LEVEL_RAID1);
    SetMemberDisk(c, 0, 0, 0, "Alpha");
    SetMemberDisk(c, 0, 1, 1, "Beta");
    SetRaid(c, 2, "Logs", "R03", 3, RAID_NORMAL, LEVEL_RAID0);
    SetMemberDisk(c, 2, 0, 2, "Gamma");
    // Port 4 is shown as Disk5, since the heading counts ports from one.
    SetDisk(c, 4, "Solo", DISK_SINGLE, 500, 5);
    return c;
}

// A record names the item and where it sits: kMemberBeta holds controller 0, RAID slot 0, member 1
// and port 1. Moving the disk to another port therefore makes it a different record.
const QByteArray kController = SelectionRecord(ITEM_CONTROLLER, 0, kNone, kNone, kNone, kNone);
const QByteArray kRaid0 = SelectionRecord(ITEM_RAID, 0, 0, kNone, kNone, kNone);
const QByteArray kRaid2 = SelectionRecord(ITEM_RAID, 0, 2, kNone, kNone, kNone);
const QByteArray kMemberBeta = SelectionRecord(ITEM_MEMBER_DISK, 0, 0, 1, 0, 1);
const QByteArray kSolo = SelectionRecord(ITEM_FREE_DISK, 0, kNone, kNone, kNone, 4);

// Walks the tree at all levels and compares whole records. Returns null if no item carries the
// record.
QTreeWidgetItem* ItemOf(QTreeWidget* tree, const QByteArray& record)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toByteArray() == record)
            return *it;
    return nullptr;
}

using SelectionTest = StatusPageTest;

// Builds a page for a given RAID slot and checks the stored record, the heading and the flag that
// keeps the next selection silent. With no controllers there is no item to select, so the flag
// must stay set for later.
TEST_F(SelectionTest, TheInitialSelectionIsDrawnButNotAnnounced)
{
    // Without controllers the record is built from the slot alone and not checked against a tree:
    // 3 gives a RAID record for slot 3, while 0xFF gives a controller record with 0xFF in byte 2.
    // The heading then has no item to name and stays plain.
    const struct {
        uint8_t raid;
        bool controllers;
        QByteArray record;
        const char* heading;
    } cases[] = {
        {0, true, kRaid0, "RAID Information"},
        {2, true, kRaid2, "RAID Information"},
        {kNone, true, kController, "Controller Information  [4242]"},
        // A slot without a present RAID falls back to the first controller.
        {1, true, kController, "Controller Information  [4242]"},
        // Byte 2 is the RAID slot given, whatever it is.
        {0xFF, false, SelectionRecord(ITEM_CONTROLLER, 0, 0xFF, kNone, kNone, kNone), "Information"},
        {3, false, SelectionRecord(ITEM_RAID, 0, 3, kNone, kNone, kNone), "Information"},
    };
    for (const auto& c : cases) {
        // The cast prints the slot as a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(int(c.raid));
        if (c.controllers)
            install({TwoRaids()});
        else
            install({});
        RaidDiskPage& p = build(0, c.raid);
        EXPECT_EQ(p.currentItem().toHex(' '), c.record.toHex(' '));
        EXPECT_EQ(p.identifyButton()->text(), QLatin1String(c.heading));
        // Consumed by the first selection; kept while there is none.
        EXPECT_EQ(p.suppressesNextSelection(), !c.controllers);
        // The page goes before the next case installs other data underneath it.
        page.reset();
    }
}

// setCurrentItem stands in for the user's click. A real change gives one announcement with the new
// record; selecting the same item or clearing the selection gives none.
TEST_F(SelectionTest, UserSelectionsAreAnnounced)
{
    install({TwoRaids()});
    RaidDiskPage& p = build(0, 0);
    QSignalSpy spy(&p, &RaidDiskPage::SelectedTreeItemChanged);
    p.treeWidget()->setCurrentItem(ItemOf(p.treeWidget(), kMemberBeta));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toByteArray(), kMemberBeta);
    EXPECT_EQ(p.currentItem(), kMemberBeta);
    EXPECT_EQ(p.identifyButton()->text(), QStringLiteral("Disk Information  [Disk2]"));

    // The selected item again: no change.
    p.treeWidget()->setCurrentItem(ItemOf(p.treeWidget(), kMemberBeta));
    // Qt reports no change when the current item is set again, so the count stays at one.
    EXPECT_EQ(spy.count(), 1);

    // A selection cleared without a new one keeps record and table.
    p.treeWidget()->clearSelection();
    // Clearing does change the selection, but to nothing. The page must ignore that and keep the
    // disk's five rows.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(p.currentItem(), kMemberBeta);
    EXPECT_EQ(p.infoTable()->rowCount(), 5);
}

// slotUpdateSelectedInfo moves the tree to a record chosen elsewhere. Setting the tree's item also
// triggers the page's own selection handling, so a flag suppresses the announcement for that one
// change.
TEST_F(SelectionTest, SelectionsMadeElsewhereAreFollowedSilently)
{
    install({TwoRaids()});
    RaidDiskPage& p = build(0, 0);
    QSignalSpy spy(&p, &RaidDiskPage::SelectedTreeItemChanged);

    // The stored record: nothing happens.
    p.slotUpdateSelectedInfo(kRaid0);
    EXPECT_TRUE(spy.isEmpty());

    // Another existing item: selected and drawn, not announced.
    p.slotUpdateSelectedInfo(kSolo);
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(p.currentItem(), kSolo);
    EXPECT_EQ(p.treeWidget()->currentItem(), ItemOf(p.treeWidget(), kSolo));
    EXPECT_EQ(p.identifyButton()->text(), QStringLiteral("Disk Information  [Disk5]"));
    // The flag must be used up by the change it was set for, or it would swallow the user's next
    // selection.
    EXPECT_FALSE(p.suppressesNextSelection());

    // Records no item carries change nothing, and leave the flag clear.
    const QByteArray strays[] = {
        SelectionRecord(ITEM_MEMBER_DISK, 0, 0, 3, 0, 3),   // no such member
        SelectionRecord(ITEM_RAID, 1, 0, kNone, kNone, kNone),   // no such controller
        SelectionRecord(ITEM_RAID, 0, 1, kNone, kNone, kNone),   // an empty slot
        SelectionRecord(9, 0, 0, 1, 0, 1),                       // no such item type
        kMemberBeta.left(5),
        kMemberBeta + char(0),
    };
    // Matching needs the complete record: one byte missing or one byte extra is as much a stray as
    // an unknown item. kSolo stays selected throughout, so each stray is tried from the same
    // state.
    for (const QByteArray& stray : strays) {
        p.slotUpdateSelectedInfo(stray);
        EXPECT_EQ(p.currentItem(), kSolo) << stray.toHex(' ').constData();
        EXPECT_FALSE(p.suppressesNextSelection());
    }
    EXPECT_TRUE(spy.isEmpty());

    // A member of another RAID, then the controller.
    p.slotUpdateSelectedInfo(kMemberBeta);
    EXPECT_EQ(p.currentItem(), kMemberBeta);
    // Upward in the tree as well, from a member to the controller above it.
    p.slotUpdateSelectedInfo(kController);
    EXPECT_EQ(p.currentItem(), kController);
    EXPECT_TRUE(spy.isEmpty());

    // The next user selection is announced.
    p.treeWidget()->setCurrentItem(ItemOf(p.treeWidget(), kRaid2));
    // Exactly one announcement after all the silent changes, so none was held back and sent late.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toByteArray(), kRaid2);
}

// Selecting the current item causes no change, so nothing would use up a flag set for it. It must
// be clear afterwards, which the user's selection of kSolo then confirms.
TEST_F(SelectionTest, SelectingTheItemAlreadyCurrentLeavesTheNextSelectionAnnounced)
{
    install({TwoRaids()});
    RaidDiskPage& p = build(0, 0);
    QSignalSpy spy(&p, &RaidDiskPage::SelectedTreeItemChanged);
    p.selectTreeItem(kRaid0);
    EXPECT_FALSE(p.suppressesNextSelection());
    p.treeWidget()->setCurrentItem(ItemOf(p.treeWidget(), kSolo));
    EXPECT_EQ(spy.count(), 1);
}

// Unlike a selection followed from elsewhere, one restored by a refresh is announced even if the
// record is unchanged. The test then refreshes with data in which the stored item no longer
// exists.
TEST_F(SelectionTest, ARefreshReselectsAndAnnouncesTheStoredItem)
{
    install({TwoRaids()});
    RaidDiskPage& p = build(0, 0);
    p.slotUpdateSelectedInfo(kMemberBeta);
    QSignalSpy spy(&p, &RaidDiskPage::SelectedTreeItemChanged);

    p.slotRefreshGUIData();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toByteArray(), kMemberBeta);
    // The item is looked up again by its record, because a rebuilt tree has new items and old
    // pointers cannot be compared.
    EXPECT_EQ(p.treeWidget()->currentItem(), ItemOf(p.treeWidget(), kMemberBeta));
    EXPECT_TRUE(p.treeWidget()->currentItem()->isSelected());

    // The member moved to another port: the first controller is selected.
    KVC61X_CONTROLLER_INFO moved = TwoRaids();
    // Beta stays member 1 of RAID slot 0, but its port byte changes from 1 to 3, so the stored
    // record matches no item. The selection falls back to the controller, not to the RAID that
    // still holds the disk.
    SetMemberDisk(moved, 0, 1, 3, "Beta");
    install({moved});
    p.slotRefreshGUIData();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[1][0].toByteArray(), kController);
    EXPECT_EQ(p.currentItem(), kController);
}

// The stored record and the flag outlast the time without controllers. The first refresh that
// finds some selects RAID slot 0, as asked when the page was built, and uses up the flag.
TEST_F(SelectionTest, APageBuiltWithoutControllersDrawsItsFirstSelectionSilently)
{
    install({});
    RaidDiskPage& p = build(0, 0);
    QSignalSpy spy(&p, &RaidDiskPage::SelectedTreeItemChanged);
    EXPECT_TRUE(p.suppressesNextSelection());
    // Nothing to identify without a controller.
    p.slotIdentifyDisk();
    // Without a controller the identify slot must return before it starts its thread.
    EXPECT_FALSE(p.identifyThread().isRunning());

    install({TwoRaids()});
    p.slotRefreshGUIData();
    // This refresh is silent because of the pending flag; with the flag clear, a refresh announces
    // its selection, as the test before this one shows.
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(p.currentItem(), kRaid0);
    EXPECT_EQ(p.identifyButton()->text(), QStringLiteral("RAID Information"));
    EXPECT_FALSE(p.suppressesNextSelection());

    p.treeWidget()->setCurrentItem(ItemOf(p.treeWidget(), kSolo));
    EXPECT_EQ(spy.count(), 1);
}

// A page without its widgets must ignore its slots even though controllers are installed, so the
// lack of widgets is the reason and not a lack of data.
TEST_F(SelectionTest, ABarePageDoesNothing)
{
    install({TwoRaids()});
    RaidDiskPage bare(nullptr);
    EXPECT_TRUE(bare.currentItem().isEmpty());
    EXPECT_EQ(bare.treeWidget(), nullptr);
    QSignalSpy spy(&bare, &RaidDiskPage::SelectedTreeItemChanged);
    bare.slotRefreshGUIData();
    bare.slotUpdateSelectedInfo(kRaid0);
    bare.slotUpdateData();
    bare.slotIdentifyDisk();
    // Copied into a local variable, since the array belongs to a temporary that is gone after this
    // line and the slot takes a pointer.
    RAID_PORT rp = TwoRaids().portInfo.raid[0];
    bare.slotUpdateRebuildProgress(0, 0, &rp);
    bare.updateInfoTable(kRaid0);
    EXPECT_TRUE(spy.isEmpty());
    // None of the calls may create widgets as a side effect.
    EXPECT_TRUE(bare.children().isEmpty());
}

}  // namespace
