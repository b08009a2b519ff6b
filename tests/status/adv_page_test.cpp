// The advanced RAID and disk page, placed on the page background as a
// window that wants it would place it: its tree with the status-only RAID
// look, the SMART table of the selected disk, and its selection protocol.

#include <memory>

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>

#include "controller/kvraid_api.h"
#include "status/raid_disk_adv_page.h"
#include "tests/status/info_test_support.h"
#include "tests/status/status_fixture.h"

namespace {

// Extends the shared status fixture with the advanced page. The tests install controller records
// first, build the page from them, and then compare two views of the selection: the record the
// page has stored, from currentItem(), and the one on the tree's current item, from
// currentRecord(). Where the records change later, install() is followed by slotRefreshGUIData().
class AdvPageTest : public StatusPageTest {
protected:
    void TearDown() override
    {
        // The page is a child of background and is owned by the unique_ptr too. Deleting it here
        // takes it off its parent's list of children, so background cannot delete it a second
        // time, and it is gone before the base fixture tears down.
        adv.reset();
        StatusPageTest::TearDown();
    }
    // Pass kNone as raid to start on the controller, or a slot number to start on that RAID. The
    // reference holds until the next buildAdv() or adv.reset().
    RaidDiskAdvPage& buildAdv(uint8_t controller, uint8_t raid)
    {
        // The new page is constructed before the assignment frees the old one, so a second call
        // without adv.reset() has two pages on background for a moment. The loops below reset at
        // the end of each pass.
        adv = std::make_unique<RaidDiskAdvPage>(&background, controller, raid);
        return *adv;
    }
    // Asks the tree and not the page, so that a test can tell a record that is merely stored from
    // one that is drawn as selected. Empty when no item is current. A page must have been built,
    // since adv is dereferenced unchecked.
    QByteArray currentRecord() const
    {
        const QTreeWidgetItem* item = adv->treeWidget()->currentItem();
        return item ? item->data(0, Qt::UserRole).toByteArray() : QByteArray();
    }
    std::unique_ptr<RaidDiskAdvPage> adv;
};

// RAID 5 "Data" in slot 0 over ports 0 and 1 with a dedicated spare on port
// 2; an empty RAID "Two" in slot 2; a single disk on port 3 and a free spare
// on port 4. Every disk reports SMART data.
KVC61X_CONTROLLER_INFO Reference()
{
    KVC61X_CONTROLLER_INFO c = EmptyController(4242);
    SetRaid(c, 0, "Data", "R01", 1, RAID_NORMAL, LEVEL_RAID5);
    SetMemberDisk(c, 0, 0, 0, "Alpha");
    SetMemberDisk(c, 0, 1, 1, "Beta");
    SetDisk(c, 2, "Spare", DISK_RAID_PAGES, 1000);
    // The spare's page carries the name and id of the RAID it serves. The page on port 4 below
    // leaves them out, and that disk is expected at the top level of the tree instead of under a
    // RAID.
    SetPage(c, 2, 0, PAGE_SPARE, 0, 0, "Data", "R01");
    SetRaid(c, 2, "Two", "R02", 2, RAID_NORMAL, LEVEL_RAID1);
    SetDisk(c, 3, "Solo", DISK_SINGLE, 500, 4);
    SetDisk(c, 4, "Free", DISK_SINGLE, 500, 5);
    SetPage(c, 4, 0, PAGE_SPARE, 0, 0);
    // Entries with id 0 and id 250 are expected to give no row, so these five entries make the
    // three rows of kMember0Rows.
    const uint8_t ids[5] = {9, 0, 194, 250, 5};
    // The last three arguments are value, worst and threshold. Entry 2 has id 194, value 102,
    // worst 92 and threshold 2, which the table shows as 102, 2, 92 because Threshold stands
    // before Worst.
    for (int i = 0; i < 5; ++i)
        SetSmart(c, 0, i, ids[i], uint8_t(100 + i), uint8_t(90 + i), uint8_t(i));
    // The other ports get one attribute whose three numbers all equal the port, so a table read
    // from the wrong disk shows up at once.
    for (int port = 1; port < kPortCount; ++port)
        SetSmart(c, port, 0, 1, uint8_t(port), uint8_t(port), uint8_t(port));
    return c;
}

// The six bytes are item type, controller, RAID slot, member entry, page and port. A field that
// does not apply holds kNone, which prints as 7f in the tree dumps.
const QByteArray kController = SelectionRecord(ITEM_CONTROLLER, 0, kNone, kNone, kNone, kNone);
const QByteArray kRaid0 = SelectionRecord(ITEM_RAID, 0, 0, kNone, kNone, kNone);
const QByteArray kMember0 = SelectionRecord(ITEM_MEMBER_DISK, 0, 0, 0, 0, 0);
const QByteArray kMember1 = SelectionRecord(ITEM_MEMBER_DISK, 0, 0, 1, 0, 1);
const QByteArray kSpare = SelectionRecord(ITEM_DEDICATED_SPARE, 0, 0, kNone, 0, 2);
const QByteArray kSolo = SelectionRecord(ITEM_FREE_DISK, 0, kNone, kNone, kNone, 3);
// A free spare has the same item type as a single disk, so only the port byte separates this
// record from kSolo.
const QByteArray kFree = SelectionRecord(ITEM_FREE_DISK, 0, kNone, kNone, kNone, 4);

// A message row has its text in the second of the five cells; the empty cells still print their
// separators.
QString Message(const char* text)
{
    return QStringLiteral(" | %1 |  |  | ").arg(QLatin1String(text));
}

const QStringList kMember0Rows = {"9 | Power-On Hours | 100#blue | 0 | 90", "194 | Temperature | 102#blue | 2 | 92",
                                  "5 | Reallocated sectors Count | 104#blue | 4 | 94"};

}  // namespace

TEST_F(AdvPageTest, LayoutOnThePageBackground)
{
    install({Reference()});
    RaidDiskAdvPage& p = buildAdv(0, kNone);
    EXPECT_EQ(p.size(), QSize(609, 391));
    EXPECT_EQ(p.titleLabel()->geometry(), QRect(35, 8, 300, 24));
    EXPECT_EQ(PlainText(p.titleLabel()), QStringLiteral("SMART Information"));
    EXPECT_EQ(p.splitter()->geometry(), QRect(0, 34, 590, 333));
    EXPECT_EQ(p.splitter()->orientation(), Qt::Horizontal);
    ASSERT_EQ(p.splitter()->count(), 2);
    EXPECT_EQ(p.splitter()->widget(0), p.treeWidget());
    EXPECT_EQ(p.splitter()->widget(1), p.smartTable());
    // The style sheet as written; its selector matches no widget.
    EXPECT_EQ(p.splitter()->styleSheet(), QStringLiteral("handle { image: url(Images/splitter.bmp); }"));
    // The page has not been shown yet, so isVisible() would be false for everything. isVisibleTo()
    // tells whether the header would appear once the page does.
    EXPECT_FALSE(p.treeWidget()->header()->isVisibleTo(&p));
    EXPECT_EQ(p.treeWidget()->columnWidth(0), 305);
    EXPECT_EQ(HeaderLabels(p.smartTable()), QStringList({"ID", "Attribute Name", "Value", "Threshold", "Worst"}));
    EXPECT_EQ(ColumnWidths(p.smartTable()), QList<int>({40, 185, 50, 70, 62}));
    EXPECT_TRUE(p.smartTable()->horizontalHeader()->isVisibleTo(&p));
    EXPECT_FALSE(p.smartTable()->verticalHeader()->isVisibleTo(&p));
    EXPECT_TRUE(p.smartTable()->showGrid());

    // The panes as the splitter was given them: 180 and the rest of the
    // background (419); shown, the handle takes its share.
    p.show();
    const QList<int> sizes = p.splitter()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // The two panes and the handle between them must fill the splitter's 590 pixels exactly.
    EXPECT_EQ(sizes[0] + sizes[1] + p.splitter()->handleWidth(), 590);
    // The requested 180 and 419 add up to more than 590, so the splitter scales them. The ratio,
    // about 0.43, is compared with a tolerance because the panes are whole pixels.
    EXPECT_NEAR(double(sizes[0]) / sizes[1], 180.0 / 419.0, 0.01);
}

TEST_F(AdvPageTest, TheInitialSelectionIsDrawnButNotAnnounced)
{
    // A spy can be attached only after construction, so silence is checked through the flag: an
    // initial selection that finds its item uses the flag up, and one that finds none leaves it
    // set.
    const struct {
        uint8_t raid;
        QByteArray record;
        bool current;
        QStringList table;
    } cases[] = {
        {kNone, kController, true, {Message("No SMART info for the controller")}},
        // Matches no item: nothing is current and the flag waits.
        {0xFF, SelectionRecord(ITEM_CONTROLLER, 0, 0xFF, kNone, kNone, kNone), false, {}},
        {2, SelectionRecord(ITEM_RAID, 0, 2, kNone, kNone, kNone), true, {Message("No SMART info for this RAID")}},
        // A slot without a present RAID: no other item stands in.
        {1, SelectionRecord(ITEM_RAID, 0, 1, kNone, kNone, kNone), false, {}},
    };
    install({Reference()});
    for (const auto& c : cases) {
        // Converted to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(int(c.raid));
        RaidDiskAdvPage& p = buildAdv(0, c.raid);
        // The requested record is stored even when no item carries it. For slot 1 currentItem()
        // holds that RAID's record while the tree has no current item and the table is empty.
        EXPECT_EQ(p.currentItem().toHex(' '), c.record.toHex(' '));
        EXPECT_EQ(currentRecord().toHex(' '), c.current ? c.record.toHex(' ') : QByteArray());
        EXPECT_EQ(DescribeTable(p.smartTable()), c.table);
        EXPECT_EQ(p.suppressesNextSelection(), !c.current);
        adv.reset();
    }
}

TEST_F(AdvPageTest, TheTableFollowsTheSelectedItem)
{
    install({Reference()});
    RaidDiskAdvPage& p = buildAdv(0, kNone);
    // Attached after the page is built, so the count covers only the selections made in the loop.
    QSignalSpy announced(&p, &RaidDiskAdvPage::SelectedTreeItemChanged);
    const struct {
        QByteArray record;
        QStringList table;
    } cases[] = {
        {kMember0, kMember0Rows},
        {kMember1, {"1 | Raw Read Error Rate | 1#blue | 1 | 1"}},
        {kSpare, {"1 | Raw Read Error Rate | 2#blue | 2 | 2"}},
        // Disks outside RAIDs have no SMART table here, whatever the copy holds.
        {kSolo, {Message("No SMART info for this disk")}},
        {kFree, {Message("No SMART info for this disk")}},
        {kRaid0, {Message("No SMART info for this RAID")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.toHex(' ').toStdString());
        // Stands for a selection made in another view: the tree and the table follow, but no
        // signal goes back, which would otherwise let two views answer each other.
        p.slotUpdateSelectedInfo(c.record);
        EXPECT_EQ(p.currentItem().toHex(' '), c.record.toHex(' '));
        EXPECT_EQ(currentRecord().toHex(' '), c.record.toHex(' '));
        EXPECT_EQ(DescribeTable(p.smartTable()), c.table);
    }
    // Followed silently.
    EXPECT_EQ(announced.count(), 0);

    // The message cell is centred, enabled only; attribute cells have no flags.
    p.slotUpdateSelectedInfo(kSolo);
    const QTableWidgetItem* message = p.smartTable()->item(0, 1);
    EXPECT_EQ(message->flags(), Qt::ItemIsEnabled);
    EXPECT_EQ(message->textAlignment(), int(Qt::AlignCenter));
    EXPECT_EQ(p.smartTable()->item(0, 0)->flags(), Qt::NoItemFlags);
    p.slotUpdateSelectedInfo(kMember0);
    EXPECT_EQ(p.smartTable()->item(0, 2)->flags(), Qt::NoItemFlags);
    EXPECT_EQ(p.smartTable()->item(0, 2)->textAlignment(), int(Qt::AlignCenter));
}

TEST_F(AdvPageTest, RaidItemsGoByStatusAlone)
{
    // Encryption is switched on in some rows to show that it does not change the icon. A normal
    // and a degraded RAID, both encrypted, still use NormalRaid.png.
    const struct {
        uint8_t status;
        bool encrypted;
        const char* line;
    } cases[] = {
        {RAID_NORMAL, true, "  P1 : Data {blue,NormalRaid.png} 02 00 00 7f 7f 7f"},
        {RAID_DEGRADED, true, "  P1 : Data {magenta,NormalRaid.png} 02 00 00 7f 7f 7f"},
        {RAID_REBUILDING, false, "  P1 : Data {darkGreen,NormalRaid.png} 02 00 00 7f 7f 7f"},
        {RAID_BROKEN, true, "  P1 : Data {red,AbnormalRaid.png} 02 00 00 7f 7f 7f"},
        {RAID_EXPANSION, false, "  P1 : Data {-,-} 02 00 00 7f 7f 7f"},
        {RAID_BACKUP, false, "  P1 : Data {-,-} 02 00 00 7f 7f 7f"},
        {RAID_UNNAMED_STATE, true, "  P1 : Data {-,-} 02 00 00 7f 7f 7f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.status));
        KVC61X_CONTROLLER_INFO r = Reference();
        r.portInfo.raid[0].nStatus = c.status;
        r.portInfo.raid[0].nEncrypted = c.encrypted ? 4 : 0;
        install({r});
        RaidDiskAdvPage& p = buildAdv(0, kNone);
        const QStringList tree = DescribeTree(p.treeWidget());
        ASSERT_GE(tree.size(), 2);
        EXPECT_EQ(tree[1], QLatin1String(c.line));
        adv.reset();
    }
    // The rest of the tree is the information page's.
    install({Reference()});
    EXPECT_EQ(DescribeTree(buildAdv(0, kNone).treeWidget()),
              QStringList({"Controller 1 {-,Controller.png} 01 00 7f 7f 7f 7f",
                           "  P1 : Data {blue,NormalRaid.png} 02 00 00 7f 7f 7f",
                           "    M0 : Alpha {black,NormalDisk.png} 03 00 00 00 00 00",
                           "    M1 : Beta {black,NormalDisk.png} 03 00 00 01 00 01",
                           "    S0 : Spare {black,NormalDisk.png} 06 00 00 7f 00 02",
                           "  P2 : Two {blue,NormalRaid.png} 02 00 02 7f 7f 7f",
                           "  P4 : Solo {black,NormalDisk.png} 05 00 7f 7f 7f 03",
                           "  S0 : Free {black,NormalDisk.png} 05 00 7f 7f 7f 04"}));
}

TEST_F(AdvPageTest, SelectionsMadeElsewhere)
{
    install({Reference()});
    RaidDiskAdvPage& p = buildAdv(0, kNone);
    QSignalSpy announced(&p, &RaidDiskAdvPage::SelectedTreeItemChanged);
    // Moves off the controller first, so that the records below have a member's table to leave
    // alone and the last step is a real change of item.
    p.slotUpdateSelectedInfo(kMember0);
    const QStringList table = DescribeTable(p.smartTable());

    // The stored record, a record of no item and a malformed one change nothing.
    for (const QByteArray& record :
         {kMember0, SelectionRecord(ITEM_MEMBER_DISK, 0, 0, 3, 0, 3), SelectionRecord(ITEM_RAID, 1, 0, kNone, kNone, kNone),
          QByteArray("\x03\x00", 2)}) {
        p.slotUpdateSelectedInfo(record);
        EXPECT_EQ(p.currentItem(), kMember0);
        EXPECT_EQ(currentRecord(), kMember0);
        EXPECT_EQ(DescribeTable(p.smartTable()), table);
    }
    // A silent selection that ends without a change must not leave the flag set, or the user's
    // next click would be swallowed by it.
    EXPECT_FALSE(p.suppressesNextSelection());
    EXPECT_EQ(announced.count(), 0);

    // The user's next selection is announced.
    p.treeWidget()->setCurrentItem(p.treeWidget()->topLevelItem(0));
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced[0][0].toByteArray(), kController);
}

TEST_F(AdvPageTest, ARefreshReselectsTheStoredItemOrLeavesNoneCurrent)
{
    install({Reference()});
    RaidDiskAdvPage& p = buildAdv(0, kNone);
    p.slotUpdateSelectedInfo(kMember0);
    QSignalSpy announced(&p, &RaidDiskAdvPage::SelectedTreeItemChanged);

    // The copy is taken again: a new SMART value shows.
    KVC61X_CONTROLLER_INFO changed = Reference();
    // Entry 0 of port 0 is the Power-On Hours row, so the new value has to appear in the first
    // line of the table.
    changed.smart[0][0].nCurrent = 42;
    install({changed});
    p.slotRefreshGUIData();
    EXPECT_EQ(currentRecord(), kMember0);
    EXPECT_EQ(DescribeTable(p.smartTable())[0], QStringLiteral("9 | Power-On Hours | 42#blue | 0 | 90"));
    // A refresh that selects the stored item again does announce it, unlike
    // slotUpdateSelectedInfo(), even though the record is the same as before.
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced[0][0].toByteArray(), kMember0);

    // The member is gone: nothing is current, the table and the record stay.
    KVC61X_CONTROLLER_INFO gone = Reference();
    // Clearing this byte makes the member entry absent, so the rebuilt tree has no item that
    // matches the stored record.
    gone.portInfo.raid[0].member[0].nByte0 = 0;
    install({gone});
    p.slotRefreshGUIData();
    EXPECT_EQ(p.treeWidget()->currentItem(), nullptr);
    EXPECT_EQ(p.currentItem(), kMember0);
    // The new records hold 100 for this attribute again. The 42 shows that the table was left as
    // it was and not filled anew.
    EXPECT_EQ(DescribeTable(p.smartTable())[0], QStringLiteral("9 | Power-On Hours | 42#blue | 0 | 90"));
    EXPECT_EQ(announced.count(), 1);
}

TEST_F(AdvPageTest, WithoutControllersTheFirstLaterSelectionIsSilent)
{
    install({});
    RaidDiskAdvPage& p = buildAdv(0, kNone);
    EXPECT_EQ(p.treeWidget()->topLevelItemCount(), 0);
    EXPECT_EQ(p.smartTable()->rowCount(), 0);
    // The controller record could not be matched in an empty tree, so the flag set for the initial
    // selection is still waiting.
    EXPECT_TRUE(p.suppressesNextSelection());
    QSignalSpy announced(&p, &RaidDiskAdvPage::SelectedTreeItemChanged);

    install({Reference()});
    p.slotRefreshGUIData();
    // The record stored at construction finds its item now. That selection uses up the waiting
    // flag, which is why no signal is counted, while the selection of the RAID after it is
    // announced.
    EXPECT_EQ(currentRecord(), kController);
    EXPECT_EQ(DescribeTable(p.smartTable()), QStringList({Message("No SMART info for the controller")}));
    EXPECT_EQ(announced.count(), 0);
    p.treeWidget()->setCurrentItem(p.treeWidget()->topLevelItem(0)->child(0));
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced[0][0].toByteArray(), kRaid0);

    // Controllers gone: tree and table empty, no message.
    install({});
    p.slotRefreshGUIData();
    EXPECT_EQ(p.treeWidget()->topLevelItemCount(), 0);
    EXPECT_EQ(p.smartTable()->rowCount(), 0);
}

TEST_F(AdvPageTest, RecordsOfTheWrongShapeLeaveTheTable)
{
    install({Reference()});
    RaidDiskAdvPage& p = buildAdv(0, kNone);
    // Fills the table first, so that a record which is ignored can be told from one which empties
    // it.
    p.slotUpdateSelectedInfo(kMember0);
    // A record of five bytes and one of the unknown type 7 are ignored. The records after the loop
    // have a valid shape but lead to no disk, and those empty the table.
    for (const QByteArray& record : {QByteArray("\x03\x00\x00\x00\x00", 5), SelectionRecord(7, 0, 0, 0, 0, 0)}) {
        p.updateSmartTable(record);
        EXPECT_EQ(DescribeTable(p.smartTable()), kMember0Rows);
    }
    // A port or controller outside the records names no disk.
    p.updateSmartTable(SelectionRecord(ITEM_MEMBER_DISK, 0, 0, 0, 0, 9));
    EXPECT_EQ(p.smartTable()->rowCount(), 0);
    p.updateSmartTable(SelectionRecord(ITEM_DEDICATED_SPARE, 4, 0, kNone, 0, 0));
    EXPECT_EQ(p.smartTable()->rowCount(), 0);
    // Type 0: empty.
    p.updateSmartTable(SelectionRecord(ITEM_NONE, 0, 0, 0, 0, 0));
    EXPECT_EQ(p.smartTable()->rowCount(), 0);
}

TEST_F(AdvPageTest, ABarePageDoesNothing)
{
    install({Reference()});
    // Built without controller and RAID arguments, the page has no tree, as checked below, so each
    // slot has to return before touching a widget. It is a local object, so currentRecord(), which
    // reads adv, cannot be used here.
    RaidDiskAdvPage p(nullptr);
    QSignalSpy announced(&p, &RaidDiskAdvPage::SelectedTreeItemChanged);
    p.slotRefreshGUIData();
    p.slotUpdateSelectedInfo(kMember0);
    p.slotUpdateData();
    p.updateSmartTable(kMember0);
    p.updateTreeWidget(kMember0);
    EXPECT_TRUE(p.currentItem().isEmpty());
    EXPECT_EQ(p.treeWidget(), nullptr);
    EXPECT_EQ(announced.count(), 0);
}
