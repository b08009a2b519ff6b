// The basic configuration page over records in the API's cache: its widgets,
// the offered levels, the password rules, selection and refresh, and the
// RAID table.

#include <cstring>

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "controller/kvraid_api.h"
#include "shell/disk_chart.h"
#include "shell/process_objects.h"
#include "tests/app/main_window_fixture.h"
#include "tests/config_basic/config_page_fixture.h"
#include "texts/shared_texts.h"

namespace {

// The state a user sees: the chosen type, the password group and the buttons.
struct PageState {
    // The code of the chosen radio, or -1 when none is chosen. 7 is DELETE ALL RAID.
    int type;
    bool groupEnabled;
    bool groupChecked;
    QString password;
    bool applyEnabled;
    bool cancelEnabled;
};

// Lets EXPECT_EQ compare whole states. A new field has to be added here, in PrintTo() and in
// StateOf(), or a difference in it would go unnoticed.
bool operator==(const PageState& a, const PageState& b)
{
    return a.type == b.type && a.groupEnabled == b.groupEnabled && a.groupChecked == b.groupChecked &&
           a.password == b.password && a.applyEnabled == b.applyEnabled && a.cancelEnabled == b.cancelEnabled;
}

// GoogleTest finds this by its name and argument type, so it must stay in the namespace of
// PageState. Without it a failed comparison would print raw bytes instead of the fields.
void PrintTo(const PageState& s, std::ostream* os)
{
    *os << "{type " << s.type << ", group " << (s.groupEnabled ? "enabled" : "disabled") << " "
        << (s.groupChecked ? "checked" : "unchecked") << ", password '" << s.password.toStdString() << "', apply "
        << s.applyEnabled << ", cancel " << s.cancelEnabled << "}";
}

// Takes a snapshot: later changes on the page do not alter the returned value. The values are
// matched to the fields by position, so their order must follow the struct.
PageState StateOf(ConfigurationPageProbe p)
{
    return {p.currentRaidType(),         p.passwordGroup()->isEnabled(), p.passwordGroup()->isChecked(),
            p.password()->text(),        p.apply()->isEnabled(),         p.cancel()->isEnabled()};
}

// The state before any choice and after a cancel: no type, password group off and empty, both
// buttons disabled.
const PageState kIdle = {-1, false, false, QString(), false, false};

// Each disk in use shows two charts, one for the disk and one for what lies on it, so two free
// disks give 4. Counting by isHidden() works even when the page itself is not on screen.
int VisibleCharts(ConfigurationPageProbe p)
{
    int n = 0;
    for (int port = 0; port < kPortCount; ++port) {
        for (int column = 0; column < kDiskMapColumns; ++column)
            n += p.chart(port, column)->isHidden() ? 0 : 1;
    }
    return n;
}

int ColumnSum(const QTableWidget* table)
{
    int sum = 0;
    for (int c = 0; c < table->columnCount(); ++c)
        sum += table->columnWidth(c);
    return sum;
}

// The columns fitted to the target: each as wide as its contents, the name
// and disk columns sharing what is left, the name column the smaller half.
void ExpectFitted(QTableWidget* table, int target)
{
    // The present widths are saved first because measuring the contents below overwrites them in
    // the table itself.
    int fitted[kRaidListHeaderCount];
    for (int c = 0; c < kRaidListHeaderCount; ++c)
        fitted[c] = table->columnWidth(c);
    table->resizeColumnsToContents();
    int contents = 0;
    for (int c = 0; c < kRaidListHeaderCount; ++c)
        contents += table->columnWidth(c);
    // The shares below only make sense when something is left over. If this fails, the function
    // returns at once and the table keeps the measured widths.
    ASSERT_LT(contents, target);
    // Integer division rounds down, which makes the name column's share the smaller one. With 101
    // pixels left, column 1 gets 50 and column 4 gets 101 - 50 = 51, so the total is exactly the
    // target.
    const int half = (target - contents) / 2;
    EXPECT_EQ(fitted[0], table->columnWidth(0));
    EXPECT_EQ(fitted[1], table->columnWidth(1) + half);
    EXPECT_EQ(fitted[2], table->columnWidth(2));
    EXPECT_EQ(fitted[3], table->columnWidth(3));
    EXPECT_EQ(fitted[4], table->columnWidth(4) + target - contents - half);
    // Puts the page's own widths back, so that a later check sees the table as the page left it.
    for (int c = 0; c < kRaidListHeaderCount; ++c)
        table->setColumnWidth(c, fitted[c]);
}

// A RAID 5 of slot 0 over the disks on ports 0 to 2, with a password.
KVC61X_CONTROLLER_INFO LockedRaid5()
{
    // Starts without free disks, so the only thing a page over this record can offer is DELETE ALL
    // RAID, and that needs the password.
    KVC61X_CONTROLLER_INFO c = FreeDisks(0);
    SetRaid(c, 0, "Data", "ID", 1, RAID_NORMAL, LEVEL_RAID5, 3000);
    std::memcpy(c.portInfo.raid[0].password, "pw", 2);
    for (int port = 0; port < 3; ++port)
        SetMemberDisk(c, 0, port, port, "Member disk", 2000);
    return c;
}

// ---------------------------------------------------------------- construction

TEST_F(ConfigPageTest, ConstructionPlacesTheWidgetsOnThePagePicture)
{
    install({FreeDisks(2)});
    ConfigurationPage& page = build();
    ConfigurationPageProbe p = probe();
    EXPECT_EQ(page.size(), QSize(609, 391));
    // One row for each widget; the name is printed with a failure to tell which one is misplaced.
    // The group box is reached as the parent of a radio.
    const struct {
        const char* name;
        QWidget* widget;
        QRect rect;
    } cases[] = {
        {"title", p.title(), QRect(35, 8, 300, 24)},
        {"controller", p.controllerLabel(), QRect(10, 43, 160, 25)},
        {"group", p.radio(0)->parentWidget(), QRect(10, 76, 160, 208)},
        {"password", p.passwordGroup(), QRect(10, 291, 160, 65)},
        {"table", p.table(), QRect(180, 45, 398, 73)},
        {"apply", p.apply(), QRect(419, 369, 80, 22)},
        {"cancel", p.cancel(), QRect(509, 369, 80, 22)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.widget->geometry(), c.rect) << c.name;
        EXPECT_FALSE(c.widget->isHidden()) << c.name;
    }
    EXPECT_EQ(p.title()->text(), QStringLiteral("<h3><font face=Verdana color=black>Basic RAID Configuration</font></h3>"));
    EXPECT_EQ(p.controllerLabel()->text(), QStringLiteral("Controller 1"));
    // The parent is known here only as a QWidget, so the title is read as a Qt property instead of
    // through a cast.
    EXPECT_EQ(p.radio(0)->parentWidget()->property("title").toString(), QStringLiteral("Configure RAID"));
    EXPECT_EQ(p.passwordGroup()->title(), QStringLiteral("Support Password"));
    EXPECT_EQ(p.password()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(p.password()->maxLength(), 8);
    EXPECT_EQ(p.apply()->text(), QStringLiteral("&Apply"));
    EXPECT_EQ(p.apply()->toolTip(), QStringLiteral("Apply the specified RAID configuration..."));
    EXPECT_EQ(p.cancel()->toolTip(), QStringLiteral("Cancel the specified RAID configuration..."));

    QStringList headers;
    for (int c = 0; c < p.table()->columnCount(); ++c)
        headers << p.table()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, QStringList({"No.", "Raid Name", "Raid Level", "Capacity", "Disk No."}));
    // Two less than the 398 pixels of the widget. This is the width that the columns fill
    // together.
    EXPECT_EQ(p.tableWidth(), 396);
    EXPECT_TRUE(p.table()->verticalHeader()->isHidden());

    // The radios in the group in their order; RAID 3, CLONE and RAID 10 are
    // never placed.
    QStringList order;
    // The layout is walked instead of the radio codes, because a radio that was never placed
    // exists but is not an item of the layout.
    const QLayout* layout = p.radio(0)->parentWidget()->layout();
    for (int i = 0; i < layout->count(); ++i) {
        // Items that hold no radio, such as spacers, give a null pointer here and are passed over.
        if (const QRadioButton* radio = qobject_cast<QRadioButton*>(layout->itemAt(i)->widget()))
            order << radio->text();
    }
    EXPECT_EQ(order, QStringList({"RAID 0", "RAID 1", "LARGE", "RAID 5", "DELETE ALL RAID"}));
    // The codes of the radios not hidden, in the order of the texts above: 2 is LARGE and 7 is
    // DELETE ALL RAID.
    EXPECT_EQ(shownTypes(), QStringLiteral("0 1 2 5 7"));
    EXPECT_EQ(StateOf(p), kIdle);
    // Two free disks on the map.
    EXPECT_EQ(VisibleCharts(p), 4);
}

// The page is built without installing any record, so the cache is empty. DELETE ALL RAID stays
// visible but cannot be chosen.
TEST_F(ConfigPageTest, WithoutAControllerNothingCanBeChosenOrSeen)
{
    ConfigurationPage& page = build();
    ConfigurationPageProbe p = probe();
    EXPECT_EQ(page.controller(), 0);
    EXPECT_EQ(p.controllerLabel()->text(), QStringLiteral("No Controller"));
    EXPECT_EQ(p.table()->rowCount(), 0);
    EXPECT_EQ(p.table()->horizontalHeaderItem(1)->text(), QStringLiteral("Raid Name"));
    EXPECT_EQ(VisibleCharts(p), 0);
    EXPECT_EQ(shownTypes(), QStringLiteral("7"));
    EXPECT_EQ(enabledTypes(), QString());
    EXPECT_EQ(StateOf(p), kIdle);

    // A refresh that still finds none keeps it so.
    page.slotRefreshGUIData();
    EXPECT_EQ(p.controllerLabel()->text(), QStringLiteral("No Controller"));
    EXPECT_EQ(VisibleCharts(p), 0);
}

// ---------------------------------------------------------------- offered levels

TEST_F(ConfigPageTest, TheFreeDisksDecideWhichLevelsCanBeChosen)
{
    // The capability bits decide which levels exist: 0x05 shows 0, 1, 2 and 5, 0x01 lacks RAID 5,
    // and 0 leaves only the delete choice. The number of free disks decides which can be chosen:
    // RAID 0 and LARGE from two, RAID 1 with two or three, RAID 5 from three. With exactly one
    // free disk only LARGE remains visible, disabled.
    const struct {
        int freeDisks;
        uint32_t capability;
        const char* shown;
        const char* enabled;
    } cases[] = {
        {0, 0x05, "0 1 2 5 7", ""},      {1, 0x05, "2 7", ""},           {2, 0x05, "0 1 2 5 7", "0 1 2"},
        {3, 0x05, "0 1 2 5 7", "0 1 2 5"}, {4, 0x05, "0 1 2 5 7", "0 2 5"}, {5, 0x05, "0 1 2 5 7", "0 2 5"},
        {3, 0x01, "0 1 2 7", "0 1 2"},   {3, 0x00, "7", ""},
    };
    // Each case builds a new page over its own record, so no choice or hidden radio carries over
    // from the case before.
    for (const auto& c : cases) {
        install({FreeDisks(c.freeDisks, c.capability)});
        build();
        EXPECT_EQ(shownTypes(), QString::fromLatin1(c.shown)) << c.freeDisks << " free, bits " << c.capability;
        EXPECT_EQ(enabledTypes(), QString::fromLatin1(c.enabled)) << c.freeDisks << " free, bits " << c.capability;
        EXPECT_EQ(probe().currentRaidType(), -1);
    }
}

// One password entered on the page has to serve for all RAIDs, so two different ones rule the
// choice out. No password at all counts as shared.
TEST_F(ConfigPageTest, DeleteAllRaidNeedsRaidsThatShareOnePassword)
{
    KVC61X_CONTROLLER_INFO none = FreeDisks(1);
    KVC61X_CONTROLLER_INFO open = FreeDisks(1);
    AddMirror(open, 0, 1, 2);
    // The two mirrors lie in slots 0 and 3, with unused slots between them, so the comparison has
    // to look past the gap.
    KVC61X_CONTROLLER_INFO same = FreeDisks(1);
    AddMirror(same, 0, 1, 2, "secret");
    AddMirror(same, 3, 3, 4, "secret");
    KVC61X_CONTROLLER_INFO different = FreeDisks(1);
    AddMirror(different, 0, 1, 2, "secret");
    AddMirror(different, 3, 3, 4, "other");
    const struct {
        const char* name;
        KVC61X_CONTROLLER_INFO record;
        bool enabled;
    } cases[] = {{"no RAID", none, false},
                 {"no password", open, true},
                 {"one password", same, true},
                 {"different passwords", different, false}};
    for (const auto& c : cases) {
        install({c.record});
        build();
        // The radio is visible in all four cases; only whether it can be chosen differs.
        EXPECT_FALSE(probe().radio(ConfigurationPage::kDeleteAll)->isHidden()) << c.name;
        EXPECT_EQ(probe().radio(ConfigurationPage::kDeleteAll)->isEnabled(), c.enabled) << c.name;
    }
}

// ---------------------------------------------------------------- choices and passwords

TEST_F(ConfigPageTest, ChoosingALevelOffersThePasswordAndFollowsItsRules)
{
    install({FreeDisks(3)});
    ConfigurationPage& page = build();
    ConfigurationPageProbe p = probe();

    // setChecked() makes the page react as a click would. The password is offered but not
    // demanded, so Apply is enabled at once.
    p.radio(LEVEL_RAID5)->setChecked(true);
    EXPECT_EQ(StateOf(p), (PageState{5, true, false, QString(), true, true}));
    EXPECT_EQ(p.newVolume().nMemberCount, 3);

    // Asking for a password waits for one.
    p.passwordGroup()->setChecked(true);
    EXPECT_EQ(StateOf(p), (PageState{5, true, true, QString(), false, false}));
    // The characters arrive one by one, so the page judges the field after each key.
    QTest::keyClicks(p.password(), QStringLiteral("ab"));
    EXPECT_EQ(StateOf(p), (PageState{5, true, true, QStringLiteral("ab"), true, true}));

    // One character outside the alphabet empties the field, with the
    // alphabet shown; the buttons keep their state.
    QTest::keyClicks(p.password(), QStringLiteral(" "));
    // Message boxes are recorded by the fixture. The count is asserted first because the lines
    // below index into the list.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[0].parent, &page);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Basic RAID Configuration"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Please enter the following characters for the password.\n{") +
                                 QString::fromLatin1(g_szPasswordChars) + QLatin1Char('}'));
    EXPECT_EQ(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(boxes[0].defaultButton, QMessageBox::NoButton);
    EXPECT_EQ(StateOf(p), (PageState{5, true, true, QString(), true, true}));

    // Emptied by the user, the field disables the buttons.
    QTest::keyClicks(p.password(), QStringLiteral("x"));
    QTest::keyClick(p.password(), Qt::Key_Backspace);
    // The field is as empty as after the refused space, yet both buttons are off now. Who emptied
    // it makes the difference, so the handler cannot judge by the text alone.
    EXPECT_EQ(StateOf(p), (PageState{5, true, true, QString(), false, false}));
    // Letting the password go empties it and allows Apply again.
    QTest::keyClicks(p.password(), QStringLiteral("x"));
    p.passwordGroup()->setChecked(false);
    EXPECT_EQ(StateOf(p), (PageState{5, true, false, QString(), true, true}));

    // Another level: a fresh preview, the password emptied.
    p.passwordGroup()->setChecked(true);
    QTest::keyClicks(p.password(), QStringLiteral("pw"));
    p.radio(LEVEL_RAID0)->setChecked(true);
    // The password group is unchecked as well, so the new level starts without a password and
    // Apply needs none.
    EXPECT_EQ(StateOf(p), (PageState{0, true, false, QString(), true, true}));

    page.slotCancel();
    EXPECT_EQ(StateOf(p), kIdle);
    EXPECT_EQ(enabledTypes(), QStringLiteral("0 1 2 5"));
    // Still only the warning about the space: emptying the field by a new choice or by cancel
    // brings up no box.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ConfigPageTest, DeleteAllRaidWithAPasswordKeepsThePasswordAsked)
{
    install({LockedRaid5()});
    ConfigurationPage& page = build();
    ConfigurationPageProbe p = probe();
    p.radio(ConfigurationPage::kDeleteAll)->setChecked(true);
    // The group is checked by the page itself, and both buttons wait for text in the field.
    EXPECT_EQ(StateOf(p), (PageState{7, true, true, QString(), false, false}));

    // It cannot be let go.
    p.passwordGroup()->setChecked(false);
    // The group is checked again by the time setChecked() returns, so the page takes the change
    // back while handling it.
    EXPECT_TRUE(p.passwordGroup()->isChecked());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[0].parent, &page);
    EXPECT_EQ(boxes[0].text, QStringLiteral("The deleted RAID(s) have the password.\nYou could NOT uncheck it and "
                                            "should enter the password."));
    EXPECT_EQ(boxes[0].defaultButton, QMessageBox::NoButton);

    QTest::keyClicks(p.password(), QStringLiteral("pw"));
    EXPECT_EQ(StateOf(p), (PageState{7, true, true, QStringLiteral("pw"), true, true}));
}

// The counterpart of the locked RAID: the mirror has no password, so the group is disabled and the
// buttons need no text.
TEST_F(ConfigPageTest, DeleteAllRaidWithoutAPasswordCanBeAppliedAtOnce)
{
    KVC61X_CONTROLLER_INFO c = FreeDisks(0);
    AddMirror(c, 0, 0, 1);
    install({c});
    build();
    ConfigurationPageProbe p = probe();
    p.radio(ConfigurationPage::kDeleteAll)->setChecked(true);
    EXPECT_EQ(StateOf(p), (PageState{7, false, false, QString(), true, true}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ConfigPageTest, RefreshesKeepAChoiceThatIsStillPossible)
{
    // install() only replaces the cached records. The page goes on showing the old ones until
    // slotRefreshGUIData() is called, so each step below does both in that order.
    install({FreeDisks(3)});
    ConfigurationPage& page = build();
    ConfigurationPageProbe p = probe();
    p.radio(LEVEL_RAID0)->setChecked(true);
    p.passwordGroup()->setChecked(true);
    QTest::keyClicks(p.password(), QStringLiteral("pw"));

    // Four free disks now: RAID 0 is still possible; a fresh preview over
    // them, the password emptied.
    install({FreeDisks(4)});
    page.slotRefreshGUIData();
    EXPECT_EQ(StateOf(p), (PageState{0, true, false, QString(), true, true}));
    EXPECT_EQ(p.newVolume().nMemberCount, 4);
    // RAID 0 adds up all members: 4 x 31.22 GB = 124.88 GB. The new volume is the last row and is
    // numbered 1, as there is no other RAID.
    EXPECT_EQ(DescribeTable(p.table()).last(),
              QStringLiteral("1.#blue | New Volume#blue | RAID 0#blue | 124.88 GB#blue | D1, D2, D3, D4#blue"));

    // One free disk left: back to idle, the present layout.
    install({FreeDisks(1)});
    page.slotRefreshGUIData();
    // RAID 0 needs two free disks, so the choice cannot be kept and the page drops it with its
    // password.
    EXPECT_EQ(StateOf(p), kIdle);
    EXPECT_EQ(DescribeTable(p.table()), QStringList({" | No RAID! |  |  | "}));
    EXPECT_EQ(VisibleCharts(p), 2);

    // DELETE ALL RAID survives a refresh that keeps the RAIDs.
    install({LockedRaid5()});
    // This refresh brings the locked RAID onto the page; only then can DELETE ALL RAID be chosen.
    page.slotRefreshGUIData();
    p.radio(ConfigurationPage::kDeleteAll)->setChecked(true);
    QTest::keyClicks(p.password(), QStringLiteral("pw"));
    page.slotRefreshGUIData();
    // The type and the checked group survive, but the password has to be typed again, so the
    // buttons are off.
    EXPECT_EQ(StateOf(p), (PageState{7, true, true, QString(), false, false}));
    // The refresh empties the field and sets the group anew without causing either of the password
    // warnings.
    EXPECT_EQ(boxes.size(), 0u);
}

TEST_F(ConfigPageTest, SelectionsOfTheShownControllerChangeNothing)
{
    install({FreeDisks(3), FreeDisks(2)});
    ConfigurationPage& page = build();
    ConfigurationPageProbe p = probe();
    p.radio(LEVEL_RAID5)->setChecked(true);
    // State and table are kept from before the selections, so each one is compared with the same
    // starting point and not with the result of the previous one.
    const PageState chosen = StateOf(p);
    const QStringList table = DescribeTable(p.table());

    // Controller 9 is outside the two installed, and the last record has a single byte. Both must
    // be ignored, just like a selection within controller 0.
    const struct {
        const char* name;
        QByteArray record;
    } same[] = {{"a RAID", Selection(2, 0, 0)},
                {"the controller", Selection(1, 0, 0x7F)},
                {"controller 9", Selection(1, 9, 0x7F)},
                {"a record too short", QByteArray(1, '\x01')}};
    for (const auto& c : same) {
        page.slotUpdateSelectedInfo(c.record);
        EXPECT_EQ(StateOf(p), chosen) << c.name;
        EXPECT_EQ(DescribeTable(p.table()), table) << c.name;
        EXPECT_EQ(page.controller(), 0) << c.name;
    }

    // Another controller: its layout, no choice.
    page.slotUpdateSelectedInfo(Selection(1, 1, 0x7F));
    // The index counts from 0 and the label from 1. This controller has two free disks, so RAID 5
    // is not among the enabled types below.
    EXPECT_EQ(page.controller(), 1);
    EXPECT_EQ(p.controllerLabel()->text(), QStringLiteral("Controller 2"));
    EXPECT_EQ(StateOf(p), kIdle);
    EXPECT_EQ(enabledTypes(), QStringLiteral("0 1 2"));
    EXPECT_EQ(VisibleCharts(p), 4);
}

// The configuring state may end only when a refresh finds the controller back, since it can be
// absent while a job is at work.
TEST_F(ConfigPageTest, TheFirstRefreshThatFindsAControllerEndsTheConfiguringState)
{
    install({FreeDisks(2)});
    ConfigurationPage& page = build();

    // No controller and none counted: the job is still going on.
    install({});
    g_api.SetConfiguring(true);
    page.slotRefreshGUIData();
    EXPECT_TRUE(g_api.IsConfiguring());

    // A count of controllers is enough.
    install({FreeDisks(2)});
    g_api.SetConfiguring(true);
    // Turned off after the install, so that the count alone has to end the configuring state.
    g_api.SetHasController(false);
    page.slotRefreshGUIData();
    EXPECT_FALSE(g_api.IsConfiguring());

    g_api.SetConfiguring(true);
    install({FreeDisks(2)});
    page.slotRefreshGUIData();
    EXPECT_FALSE(g_api.IsConfiguring());
    EXPECT_EQ(probe().controllerLabel()->text(), QStringLiteral("Controller 1"));
}

// ---------------------------------------------------------------- the RAID table

TEST_F(ConfigPageTest, TheTableListsThePresentRaids)
{
    KVC61X_CONTROLLER_INFO c = FreeDisks(0);
    SetRaid(c, 1, "Four", "ID", 2, RAID_NORMAL, LEVEL_RAID1, 64000);
    // Member 0 is on port 3, member 1 on port 2 and so on. The disk column must therefore read D4,
    // D3, D2, D1: it follows the members, not the ports. The size of 64000 is shown as 2000.00 GB,
    // that is 32 units to the GB.
    for (int port = 0; port < 4; ++port)
        SetMemberDisk(c, 1, port, 3 - port, "Member disk", 64000);
    // A RAID in this state gets no row. The rows are numbered one after the other, so slots 1 and
    // 4 appear as 1 and 2.
    SetRaid(c, 3, "Gone", "ID", 4, RAID_NORMAL, LEVEL_RAID0, 100, RAID_PRESENT_AS_SINGLES);
    SetRaid(c, 4, "Odd level", "ID", 5, RAID_NORMAL, 9, 32);
    SetMember(c, 4, 0, 4);
    SetMember(c, 4, 1, 9);   // a port outside the disks is left out
    // With the last values at zero this member is not listed either: port 2 would be D3, but the
    // row shows only D5.
    SetMember(c, 4, 2, 2, 0, 0, 0);
    install({c});
    ConfigurationPage& page = build();
    ConfigurationPageProbe p = probe();
    // A RAID 1 of four members is a RAID 10; a level outside the names
    // shows none.
    EXPECT_EQ(DescribeTable(p.table()), QStringList({"1. | Four | RAID 10 | 2000.00 GB | D4, D3, D2, D1",
                                                     "2. | Odd level |  | 1.00 GB | D5"}));
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 5; ++column) {
            const QTableWidgetItem* item = p.table()->item(row, column);
            // Enabled and nothing else, so the cells can be neither selected nor edited.
            EXPECT_EQ(item->flags(), Qt::ItemIsEnabled);
            EXPECT_EQ(item->textAlignment(), int(Qt::AlignCenter));
        }
        EXPECT_TRUE(p.table()->item(row, 0)->icon().isNull());
    }
    EXPECT_EQ(ColumnSum(p.table()), 396);

    // DELETE ALL RAID: every row red, with the delete icon.
    p.radio(ConfigurationPage::kDeleteAll)->setChecked(true);
    // The level cell of the second row is empty and is described without a colour, unlike the
    // others in its row.
    EXPECT_EQ(DescribeTable(p.table()),
              QStringList({"1.#red | Four#red | RAID 10#red | 2000.00 GB#red | D4, D3, D2, D1#red",
                           "2.#red | Odd level#red |  | 1.00 GB#red | D5#red"}));
    // Icons cannot be compared directly, so both are turned into images and compared by their
    // pixels.
    const QImage icon = p.table()->item(0, 0)->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(icon, QPixmap(SkinImagePath(QStringLiteral("Delete.png"))).toImage());
    EXPECT_FALSE(p.table()->item(1, 0)->icon().isNull());
    page.slotCancel();
    EXPECT_TRUE(p.table()->item(0, 0)->icon().isNull());
}

TEST_F(ConfigPageTest, ThePreviewAddsTheNewVolumeInBlue)
{
    // The free disks take ports 0 to 2 and the mirror ports 3 and 4, so the present RAID and the
    // preview share no disk.
    KVC61X_CONTROLLER_INFO c = FreeDisks(3);
    AddMirror(c, 2, 3, 4);
    install({c});
    build();
    ConfigurationPageProbe p = probe();
    EXPECT_EQ(DescribeTable(p.table()), QStringList({"1. | Mirror2 | RAID 1 | 18.75 GB | D4, D5"}));
    ExpectFitted(p.table(), 396);

    p.radio(LEVEL_RAID5)->setChecked(true);
    // The preview comes after the present RAIDs and continues their numbers. RAID 5 of three disks
    // holds two: 2 x 31.22 GB = 62.44 GB.
    EXPECT_EQ(DescribeTable(p.table()),
              QStringList({"1. | Mirror2 | RAID 1 | 18.75 GB | D4, D5",
                           "2.#blue | New Volume#blue | RAID 5#blue | 62.44 GB#blue | D1, D2, D3#blue"}));
    ExpectFitted(p.table(), 396);

    // A preview that cannot be built keeps the present rows, fitted wider.
    p.refreshRaidView(false, LEVEL_RAID10, false);
    // The view was refreshed directly because the page offers no radio for RAID 10. The blue row
    // of the earlier preview must be gone.
    EXPECT_EQ(DescribeTable(p.table()), QStringList({"1. | Mirror2 | RAID 1 | 18.75 GB | D4, D5"}));
    ExpectFitted(p.table(), 399);
    // Three pixels more than the 396 of the other two views, so a change to the fitting has to
    // keep both targets apart.
    EXPECT_EQ(ColumnSum(p.table()), 399);
    // Nothing is left of the failed volume to draw or apply.
    EXPECT_EQ(p.newVolume().nMemberCount, 0);
    // The map is checked besides the volume itself, as charts drawn for the earlier RAID 5 preview
    // could otherwise stay behind.
    EXPECT_EQ(DescribeMap(*page).filter(QStringLiteral(" new ")).size(), 0);
}

TEST_F(ConfigPageTest, WithoutRaidsTheTableSaysSoOrStaysEmpty)
{
    install({FreeDisks(1)});
    build();
    ConfigurationPageProbe p = probe();
    EXPECT_EQ(DescribeTable(p.table()), QStringList({" | No RAID! |  |  | "}));
    // The placeholder is black, not the blue of a preview, though both fill the name column.
    EXPECT_EQ(p.table()->item(0, 1)->foreground().color(), QColor(Qt::black));
    // A preview that fails on a controller without RAIDs leaves it empty.
    p.refreshRaidView(false, LEVEL_RAID0, false);
    // No row at all, not even the "No RAID!" one. Code that reads the first row must allow for
    // this case.
    EXPECT_EQ(p.table()->rowCount(), 0);
}

}  // namespace
