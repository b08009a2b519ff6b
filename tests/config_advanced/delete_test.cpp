// Deleting RAIDs on the advanced page: ticking RAIDs, their password rules,
// Apply's checks and confirmation, and the job the main window and the
// worker receive.

#include <cstring>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "controller/kvraid_api.h"
#include "shell/disk_chart.h"
#include "shell/process_objects.h"
#include "tests/config_advanced/apply_fixture.h"

namespace {

const char* const kDeleteConfirm =
    "Deleting RAID will result in the specified volumes being deleted and the data will be lost.\n"
    "Do you want to continue it?";
const char* const kPasswordMissing =
    "Please enter the password of the deleted RAID(s) before doing the RAID configuration.";
const char* const kPasswordWrong = "The password is wrong. Please enter the correct password for the deleted RAID(s).";
const char* const kBusy =
    "The previous RAID Configuration has not finished yet.\nPlease do it again when the previous RAID "
    "Configuration has finished.";
const char* const kDifferent =
    "You could NOT delete these RAIDs together since they have different passwords.\nPlease delete them one by one.";
const char* const kCannotUncheck =
    "The deleted RAID(s) have the password.\nYou could NOT uncheck it and should enter the password.";

// RAID 1 "Pair0" over ports 0 and 1 with a dedicated spare on port 2, and
// RAID 0 "Pair3" over ports 3 and 4; passwords as given, the controller's
// override password "master".
KVC61X_CONTROLLER_INFO TwoRaids(const char* first = "", const char* second = "")
{
    // The two RAIDs sit in slots 0 and 3 rather than side by side, so a test that mixes up a slot
    // with a table row or a list index fails. Pair3 is in the second row of the table but its
    // check box is raidBox(3).
    KVC61X_CONTROLLER_INFO c = FreeDisks({});
    AddPair(c, 0, 0, 1, LEVEL_RAID1, 0, 600, 0, first);
    SetDisk(c, 2, "Spare disk", DISK_RAID_PAGES, 1000);
    // The spare belongs to Pair0 through the name and ID recorded on its page, which repeat those
    // of the RAID. That link is what brings port 2 into the deletion when only Pair0 is ticked.
    SetPage(c, 2, 0, PAGE_SPARE, 0, 0, "Pair0", "ID");
    c.portInfo.disk[2].pageArea[0].nSize = 600;
    // Sizes are in units of which 32 make a GB. Each member here gives 500 units, and RAID 0 adds
    // them up to 1000, which the table shows as 31.25 GB; the mirrored pair above stays at 600
    // units, or 18.75 GB.
    AddPair(c, 3, 3, 4, LEVEL_RAID0, 0, 500, 100, second);
    // Copies exactly the six letters and not the terminating null of the literal.
    std::memcpy(c.portInfo.overridePassword, "master", 6);
    return c;
}

// Follows one deletion from the tick to the running worker: first the enabled controls and the red
// marks, then what Apply announces, then the job itself and last the page after its reset. With no
// password set, the password group stays disabled throughout.
TEST_F(AdvApplyTest, ARaidWithoutPasswordIsMarkedAndDeletedWithItsSpare)
{
    ConfigurationAdvPage& page = open(TwoRaids());
    ConfigurationAdvPageProbe p = probe();
    p.deleteRadio()->setChecked(true);
    EXPECT_FALSE(p.apply()->isEnabled());
    EXPECT_FALSE(p.passwordGroup()->isEnabled());

    p.raidBox(0)->setChecked(true);
    EXPECT_TRUE(p.apply()->isEnabled());
    EXPECT_TRUE(p.cancel()->isEnabled());
    EXPECT_FALSE(p.passwordGroup()->isEnabled());
    // Only the row of the ticked RAID turns red. The disks column names its two members and not
    // the spare, although the map below marks all three disks.
    EXPECT_EQ(DescribeTable(p.table()), QStringList({"1#red | Pair0#red | RAID 1#red | 18.75 GB#red | D1, D2#red",
                                                     "2 | Pair3 | RAID 0 | 31.25 GB | D4, D5"}));
    const QSize iconSize(16, 16);
    // QIcon has no comparison of its own, so both icons are rendered at the same size and compared
    // as images.
    EXPECT_EQ(p.table()->item(0, 0)->icon().pixmap(iconSize).toImage(),
              QIcon(SkinImagePath(QStringLiteral("Delete.png"))).pixmap(iconSize).toImage());
    EXPECT_TRUE(p.table()->item(1, 0)->icon().isNull());
    const QStringList marked = DescribeMap(page).filter(QStringLiteral(" mark0 "));
    EXPECT_EQ(marked, QStringList({"0.1 295,118 170x40 mark0 'M0(P1)/18.75 GB'",
                                   "1.1 295,161 170x40 mark0 'M1(P1)/18.75 GB'",
                                   "2.1 295,204 170x40 mark0 'Spare(P1)/18.75 GB'"}));

    p.apply()->click();
    // The confirmation is the one box on this path. Taking the boxes also empties the list, which
    // lets the check near the end prove that nothing further was shown.
    EXPECT_EQ(takeBoxes(), QStringList({kDeleteConfirm}));
    ASSERT_EQ(announced.size(), 1u);
    const Announced& a = announced[0];
    EXPECT_FALSE(a.hasVolume);
    ASSERT_TRUE(a.hasDeleteInfo);
    // The number of RAIDs travels beside the structure, whose own count is still 0 at this point.
    // The main window's pending copy, checked in the end to end test, has its count at 1.
    EXPECT_EQ(a.deleteCount, 1);
    EXPECT_EQ(a.type, 4);
    EXPECT_EQ(a.deleteInfo.count, 0);
    // The disk count includes the dedicated spare and the member count does not: ports 0 and 1 are
    // members and port 2 follows them, so 3 disks stand against 2 members.
    EXPECT_EQ(a.deleteInfo.diskCount[0], 3);
    EXPECT_EQ(a.deleteInfo.memberCount[0], 2);
    EXPECT_STREQ(a.deleteInfo.szRaidName[0], "Pair0");
    EXPECT_STREQ(a.deleteInfo.szRaidId[0], "ID");
    const RAID_DELETE_DISKS disks = a.deleteInfo.raid[0];
    EXPECT_EQ(std::vector<int>(disks.port, disks.port + 3), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(std::vector<int>(disks.page, disks.page + 3), std::vector<int>({0, 0, 0}));
    EXPECT_STREQ(disks.szModel[2], "Spare disk");
    EXPECT_STREQ(disks.szSerial[0], "SN");

    const ConfigureRaidThread& worker = page.configureWorker();
    // The worker can be inspected at leisure because its job is still waiting for the device,
    // which the monitoring side holds in this fixture.
    EXPECT_TRUE(worker.isRunning());
    EXPECT_EQ(worker.jobType(), 4);
    EXPECT_EQ(worker.jobCount(), 1);
    EXPECT_EQ(worker.jobCount2(), 0);
    const RAID_VOLUME job = worker.jobVolumes()[0];
    EXPECT_EQ(job.nLevel, LEVEL_RAID1);
    // In the worker's job the spare is counted as a member, so this is 3 where the announced
    // memberCount was 2.
    EXPECT_EQ(job.nMemberCount, 3);
    // The unary plus hands the macro a plain value instead of a reference to the structure's
    // field.
    EXPECT_EQ(+job.nTotalCapacity, 600u);
    EXPECT_EQ(std::vector<int>(job.memberPort, job.memberPort + 3), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(+job.memberSize[1], 600u);
    EXPECT_EQ(+job.memberSize[2], 0u);   // a spare's size and start stay 0

    // The page is reset: the boxes unticked and disabled until the next
    // refresh, the view unmarked.
    for (int slot : {0, 3}) {
        EXPECT_FALSE(p.raidBox(slot)->isChecked());
        EXPECT_FALSE(p.raidBox(slot)->isEnabled());
    }
    EXPECT_TRUE(DescribeMap(page).filter(QStringLiteral(" mark")).isEmpty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(p.apply()->isEnabled());
    EXPECT_FALSE(p.passwordGroup()->isEnabled());
    EXPECT_FALSE(p.passwordGroup()->isChecked());
}

// Each case opens a fresh page over a RAID protected by "pw1". A beginning of the password ("pw")
// and a longer text starting with it ("pw1x") are both refused, so the comparison must cover the
// whole text; the controller's override password passes just like the RAID's own.
TEST_F(AdvApplyTest, AProtectedRaidTakesItsOwnOrTheOverridePassword)
{
    struct Case {
        const char* typed;
        const char* box;
        bool handedOver;
    };
    const Case cases[] = {
        {"", kPasswordMissing, false},
        {"pw", kPasswordWrong, false},
        {"pw1x", kPasswordWrong, false},
        {"pw1", kDeleteConfirm, true},
        {"master", kDeleteConfirm, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ConfigurationAdvPage& page = open(TwoRaids("pw1"));
        ConfigurationAdvPageProbe p = probe();
        p.deleteRadio()->setChecked(true);
        p.raidBox(0)->setChecked(true);
        EXPECT_TRUE(p.passwordGroup()->isEnabled());
        // Ticking a protected RAID enables and checks the group by itself, and Apply stays
        // disabled until a password is entered.
        EXPECT_TRUE(p.passwordGroup()->isChecked());
        EXPECT_FALSE(p.apply()->isEnabled());
        p.password()->setText(QString::fromLatin1(c.typed));
        const QStringList map = DescribeMap(page);
        // Calls the slot directly because the button may be disabled, as it is for the empty
        // password, and a click on a disabled button would never reach the check.
        page.slotConfigureRaid();
        EXPECT_EQ(takeBoxes(), QStringList({c.box}));
        EXPECT_EQ(announced.size(), c.handedOver ? 1u : 0u);
        EXPECT_EQ(page.configureWorker().isRunning(), c.handedOver);
        if (!c.handedOver) {
            // A refusal leaves the page as it was.
            EXPECT_TRUE(p.raidBox(0)->isChecked());
            EXPECT_EQ(p.password()->text(), QString::fromLatin1(c.typed));
            EXPECT_TRUE(p.passwordGroup()->isChecked());
            EXPECT_EQ(DescribeMap(page), map);
        } else {
            EXPECT_TRUE(p.password()->text().isEmpty());
        }
        // Ends the waiting worker and forgets the announcement before the next case, which expects
        // to start from an idle job and an empty list.
        page.configureWorker().giveUpAndWait();
        announced.clear();
    }
}

// Both RAIDs share "pw1", so they may be ticked together. The test shows that ticking a further
// RAID judges the text already typed, silently, while Apply judges it with a message.
TEST_F(AdvApplyTest, TheTypedPasswordIsCheckedWhenRaidsAreTicked)
{
    KVC61X_CONTROLLER_INFO c = TwoRaids("pw1", "pw1");
    ConfigurationAdvPage& page = open(c);
    ConfigurationAdvPageProbe p = probe();
    p.deleteRadio()->setChecked(true);
    p.raidBox(0)->setChecked(true);
    // Any text of the alphabet enables Apply; Apply judges it.
    page.slotPasswordChanged(QStringLiteral("master"));
    p.password()->setText(QStringLiteral("master"));
    EXPECT_TRUE(p.apply()->isEnabled());
    // The override password stays accepted for a further RAID.
    p.raidBox(3)->setChecked(true);
    EXPECT_TRUE(p.apply()->isEnabled());
    EXPECT_EQ(p.password()->text(), QStringLiteral("master"));
    // A wrong one is cleared without a word.
    p.raidBox(3)->setChecked(false);
    // The wrong text is set while only RAID 0 is ticked; the tick that follows is what triggers
    // the check and clears it.
    p.password()->setText(QStringLiteral("nope"));
    p.raidBox(3)->setChecked(true);
    EXPECT_TRUE(p.password()->text().isEmpty());
    EXPECT_FALSE(p.apply()->isEnabled());
    EXPECT_TRUE(takeBoxes().isEmpty());

    // The box cannot be unchecked while protected RAIDs are ticked.
    p.passwordGroup()->setChecked(false);
    EXPECT_TRUE(p.passwordGroup()->isChecked());
    EXPECT_EQ(takeBoxes(), QStringList({kCannotUncheck}));

    // Cancel drops them without that word.
    page.slotCancel();
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_FALSE(p.raidBox(3)->isChecked());
    EXPECT_FALSE(p.passwordGroup()->isEnabled());
    EXPECT_FALSE(p.passwordGroup()->isChecked());
    EXPECT_TRUE(p.deleteRadio()->isChecked());
}

// The second tick undoes the first as well: both boxes, the count, the password group and the
// marks all return to the state before any tick, so no half selection is left behind.
TEST_F(AdvApplyTest, RaidsOfDifferentPasswordsCannotBeTickedTogether)
{
    ConfigurationAdvPage& page = open(TwoRaids("pw1", "other"));
    ConfigurationAdvPageProbe p = probe();
    p.deleteRadio()->setChecked(true);
    p.raidBox(0)->setChecked(true);
    p.raidBox(3)->setChecked(true);
    EXPECT_EQ(takeBoxes(), QStringList({kDifferent}));
    EXPECT_FALSE(p.raidBox(0)->isChecked());
    EXPECT_FALSE(p.raidBox(3)->isChecked());
    EXPECT_EQ(p.deleteCount(), 0);
    EXPECT_FALSE(p.passwordGroup()->isEnabled());
    EXPECT_FALSE(p.passwordGroup()->isChecked());
    EXPECT_FALSE(p.apply()->isEnabled());
    EXPECT_TRUE(DescribeMap(page).filter(QStringLiteral(" mark")).isEmpty());
}

TEST_F(AdvApplyTest, RefusalsBeforeTheJobLeaveThePageAsItWas)
{
    ConfigurationAdvPage& page = open(TwoRaids());
    ConfigurationAdvPageProbe p = probe();
    p.deleteRadio()->setChecked(true);

    // With nothing ticked Apply is disabled, so the slot is called directly to reach its own check
    // for an empty selection.
    page.slotConfigureRaid();
    EXPECT_EQ(takeBoxes(), QStringList({"No RAID is selected for removal."}));

    p.raidBox(3)->setChecked(true);
    // Answers the confirmation with No from here on. The RAID must stay ticked and Apply enabled,
    // so that the user can press it again.
    answer = [](const MessageBoxRequest&) { return QMessageBox::No; };
    p.apply()->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Advanced RAID Configuration"));
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes[0].defaultButton, QMessageBox::No);
    // Empties the list, since the busy check below counts its boxes from zero.
    takeBoxes();
    EXPECT_TRUE(p.raidBox(3)->isChecked());
    EXPECT_TRUE(p.apply()->isEnabled());
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(page.configureWorker().isRunning());

    // While a job runs only the busy warning shows.
    g_api.SetConfiguring(true);
    p.apply()->click();
    // A single box means that the busy check comes before the confirmation; otherwise the question
    // would have been recorded too.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[0].text, QString::fromLatin1(kBusy));
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(p.raidBox(3)->isChecked());
}

TEST_F(AdvApplyTest, APasswordOutsideTheAlphabetIsRefusedAndCleared)
{
    ConfigurationAdvPage& page = open(TwoRaids("pw1"));
    ConfigurationAdvPageProbe p = probe();
    p.deleteRadio()->setChecked(true);
    p.raidBox(0)->setChecked(true);
    // The first text fails on its space and the second on the accented letter. The escape takes
    // exactly four hexadecimal digits, so the final 1 is a character of its own.
    for (const QString& text : {QStringLiteral("a b"), QStringLiteral("pw\u00e91")}) {
        p.password()->setText(text);
        // Setting the text raises no warning by itself: one box is expected after both calls, so
        // the slot is run by hand.
        page.slotPasswordChanged(text);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Please enter the following characters for the password.\n{%1}")
                                     .arg(QString::fromLatin1(g_szPasswordChars)));
        takeBoxes();
        EXPECT_TRUE(p.password()->text().isEmpty());
        EXPECT_FALSE(p.apply()->isEnabled());
    }
    page.slotPasswordChanged(QString());
    EXPECT_FALSE(p.apply()->isEnabled());
}

TEST_F(AdvApplyTest, ADamagedRecordEntersAtMostFiveDisksOfARaid)
{
    KVC61X_CONTROLLER_INFO c = FreeDisks({});
    // The only RAID is in slot 1, yet its data is expected at index 0 below, because the delete
    // information is filled in the order of the ticked RAIDs and not by slot.
    SetRaid(c, 1, "Five", "F5", 2, RAID_NORMAL, LEVEL_RAID5, 4000);
    for (int port = 0; port < kPortCount; ++port)
        SetMemberDisk(c, 1, port, port, "Disk", 1000);
    // Port 0 also records a spare of the same RAID on page 1.
    SetPage(c, 0, 1, PAGE_SPARE, 0, 0, "Five", "F5");
    ConfigurationAdvPage& page = open(c);
    probe().deleteRadio()->setChecked(true);
    probe().raidBox(1)->setChecked(true);
    probe().apply()->click();
    ASSERT_EQ(announced.size(), 1u);
    // The spare record of port 0 comes on top of the member records and finds no room: disks and
    // members both end at 5, and so does the worker's job.
    EXPECT_EQ(announced[0].deleteInfo.diskCount[1 - 1], 5);
    EXPECT_EQ(announced[0].deleteInfo.memberCount[0], 5);
    EXPECT_EQ(page.configureWorker().jobVolumes()[0].nMemberCount, 5);
}

TEST_F(AdvApplyTest, ThePageGivesUpAJobStillWaitingForTheDeviceWhenItGoes)
{
    // There is no local reference here as in the other tests: the name page means the fixture's
    // owning pointer, which the test needs in order to destroy the page.
    open(TwoRaids());
    probe().deleteRadio()->setChecked(true);
    probe().raidBox(3)->setChecked(true);
    probe().apply()->click();
    ASSERT_TRUE(page->configureWorker().isRunning());
    // The monitoring thread still holds the device: the job waits, and the
    // page's end gives it up without it setting anything.
    page.reset();
    EXPECT_FALSE(g_api.IsConfiguring());
    // The device is still busy, which shows that the abandoned job did not release a hold it never
    // had.
    EXPECT_TRUE(g_api.IsDeviceBusy());
}

}  // namespace
