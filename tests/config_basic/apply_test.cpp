// Apply of the basic configuration page over records in the API's cache: the
// checks in their order with every message box, the two jobs as the main
// window and the worker receive them, and the worker's end with the page.
// The device is held as the monitoring thread would hold it, so a job handed
// over waits in its worker and can be read there.

#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "controller/kvraid_api.h"
#include "platform/clock.h"
#include "tests/config_basic/config_page_fixture.h"
#include "tests/support/config_page_support.h"
#include "texts/shared_texts.h"

namespace {

// The tests compare whole box texts, line breaks included, so a change of wording on the page has
// to be made here too.
const char* const kCreateConfirm =
    "Specifying a basic RAID configuration will result in all previous volumes being deleted and the data will be "
    "lost.\nDo you want to continue it?";
const char* const kDeleteConfirm =
    "Selecting <DELETE ALL RAID(s)> will result in all previous volumes being deleted and the data will be lost.\n"
    "Do you want to continue it?";
const char* const kCreatePasswordMissing =
    "Please enter the password for this newly created RAID before doing the RAID configuration.";

// Holds the device for the length of a test, so that a job handed over stays waiting in its worker
// and its fields do not change while they are read. Message boxes are recorded and answered at
// once instead of blocking. A test opens a page, chooses on it through the probe, calls
// slotConfigureRaid and then compares boxes, announcements and worker.
class ApplyTest : public ConfigPageTest {
protected:
    void SetUp() override
    {
        ConfigPageTest::SetUp();
        platform::setClock(&clock);
        // Called when code pauses on the fake clock. Yielding there keeps a worker that waits in a
        // loop of pauses from crowding out the test's own thread.
        clock.setOnPause([](int64_t) { std::this_thread::yield(); });
        // The monitoring thread's cycle: a job handed over waits for it.
        ASSERT_TRUE(g_api.SetDeviceBusy(true));
        // Requests are stored before they are answered, in the order asked. A box that offers Yes
        // gets yesAnswer, which a test may set to No; other boxes get Ok.
        SetMessageBoxAsker([this](const MessageBoxRequest& request) {
            boxes.push_back(request);
            return request.buttons.testFlag(QMessageBox::Yes) ? yesAnswer : QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        // The waiting worker must end while the device is still held: with the device released
        // first, it could take it and start the job. A test may have destroyed its page already,
        // hence the check.
        if (page)
            page->configureWorker().giveUpAndWait();
        ConfigPageTest::TearDown();
        g_api.SetDeviceBusy(false);
        // The hook and the clock go last, after the worker has ended. The clock is a member of
        // this fixture, so the global pointer to it must not outlive the test.
        clock.setOnPause({});
        platform::setClock(nullptr);
    }

    ConfigurationPage& open(const KVC61X_CONTROLLER_INFO& c)
    {
        // The record has to be in the cache before the page is built from it, and connect comes
        // last because it attaches to the page that build has just made.
        install({c});
        ConfigurationPage& p = build();
        connect();
        return p;
    }
    void connect() { KeepAnnouncements(page.get(), announced); }

    platform::FakeClock clock;
    // The answer to a box that offers Yes.
    QMessageBox::StandardButton yesAnswer = QMessageBox::Yes;
    std::vector<Announced> announced;
};

// A RAID 1 "Mirror0" over ports 0 and 1 with the password "pw1", on a
// controller whose override password is "master".
KVC61X_CONTROLLER_INFO LockedMirror()
{
    // Six characters are copied without a terminator, so the rest of the field stays as FreeDisks
    // left it.
    KVC61X_CONTROLLER_INFO c = FreeDisks(0);
    AddMirror(c, 0, 0, 1, "pw1");
    std::memcpy(c.portInfo.overridePassword, "master", 6);
    return c;
}

// A present RAID none of whose disks carries RAID pages.
KVC61X_CONTROLLER_INFO RaidWithoutPages()
{
    KVC61X_CONTROLLER_INFO c = FreeDisks(0);
    AddMirror(c, 0, 0, 1);
    // AddMirror marked both disks as carrying pages. Overwriting the states leaves the RAID entry
    // present while neither disk counts as a page carrier any more.
    c.portInfo.disk[0].nState = DISK_SINGLE;
    c.portInfo.disk[1].nState = DISK_NO_FREE_SPACE;
    return c;
}

struct Box {
    QMessageBox::Icon icon;
    QString text;
};

std::vector<Box> Confirm(const char* text)
{
    return {{QMessageBox::Information, QString::fromLatin1(text)}};
}

// Each case opens a new page, sets it up, applies once and checks how far the apply came. The busy
// delete, for example, has the right password typed and Yes as the answer, yet it stops at the
// busy box, so that check comes before both.
TEST_F(ApplyTest, TheChecksComeInTheirOrderWithTheirBoxes)
{
    enum Setup { ThreeFree, Locked, NoPages };
    struct Case {
        const char* name;
        Setup setup;
        int type;
        bool withPassword;   // a level: the password group checked
        const char* typed;
        bool configuring;
        QMessageBox::StandardButton answer;
        std::vector<Box> boxes;
        bool handedOver;
    };
    // The order differs between the two jobs. A create stops at an empty password before the
    // confirmation, but finds the nine characters of "abcdefghi" too long only after Yes, so that
    // case expects two boxes. A delete compares the password first and confirms afterwards; that
    // there is nothing to delete shows up last, after Yes.
    const std::vector<Case> cases = {
        {"busy", ThreeFree, LEVEL_RAID0, false, "", true, QMessageBox::Yes,
         {{QMessageBox::Warning, SharedText(g_szConfigMessage[0])}}, false},
        {"busy before a delete", Locked, LEVEL_DELETE_ALL, false, "pw1", true, QMessageBox::Yes,
         {{QMessageBox::Warning, SharedText(g_szConfigMessage[0])}}, false},
        {"create, password asked but empty", ThreeFree, LEVEL_RAID5, true, "", false, QMessageBox::Yes,
         {{QMessageBox::Warning, QString::fromLatin1(kCreatePasswordMissing)}}, false},
        {"create, No", ThreeFree, LEVEL_RAID0, false, "", false, QMessageBox::No, Confirm(kCreateConfirm), false},
        {"create, Yes", ThreeFree, LEVEL_RAID0, false, "", false, QMessageBox::Yes, Confirm(kCreateConfirm), true},
        {"create with a password", ThreeFree, LEVEL_RAID5, true, "abc", false, QMessageBox::Yes,
         Confirm(kCreateConfirm), true},
        {"create, password too long", ThreeFree, LEVEL_RAID5, true, "abcdefghi", false, QMessageBox::Yes,
         {{QMessageBox::Information, QString::fromLatin1(kCreateConfirm)},
          {QMessageBox::Warning, SharedText(g_szConfigMessage[5])}},
         false},
        {"delete, password empty", Locked, LEVEL_DELETE_ALL, false, "", false, QMessageBox::Yes,
         {{QMessageBox::Warning, SharedText(g_szConfigMessage[3])}}, false},
        {"delete, password wrong", Locked, LEVEL_DELETE_ALL, false, "pw2", false, QMessageBox::Yes,
         {{QMessageBox::Warning, SharedText(g_szConfigMessage[4])}}, false},
        {"delete, a password beyond the alphabet", Locked, LEVEL_DELETE_ALL, false, "pw\xc3\xa9", false,
         QMessageBox::Yes, {{QMessageBox::Warning, SharedText(g_szConfigMessage[4])}}, false},
        {"delete, the RAIDs' password", Locked, LEVEL_DELETE_ALL, false, "pw1", false, QMessageBox::Yes,
         Confirm(kDeleteConfirm), true},
        {"delete, the override password", Locked, LEVEL_DELETE_ALL, false, "master", false, QMessageBox::Yes,
         Confirm(kDeleteConfirm), true},
        {"delete, No", Locked, LEVEL_DELETE_ALL, false, "pw1", false, QMessageBox::No, Confirm(kDeleteConfirm),
         false},
        {"delete, no RAID with a disk that carries pages", NoPages, LEVEL_DELETE_ALL, false, "", false,
         QMessageBox::Yes,
         {{QMessageBox::Information, QString::fromLatin1(kDeleteConfirm)},
          {QMessageBox::Warning, QStringLiteral("Detect no RAID!")}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        announced.clear();
        yesAnswer = c.answer;
        ConfigurationPage& p = open(c.setup == ThreeFree ? FreeDisks(3)
                                    : c.setup == Locked  ? LockedMirror()
                                                         : RaidWithoutPages());
        ConfigurationPageProbe probe(p);
        probe.radio(c.type)->setChecked(true);
        ASSERT_EQ(probe.currentRaidType(), c.type);
        if (c.withPassword)
            probe.passwordGroup()->setChecked(true);
        // Longer than the field allows, as only a program could put it.
        probe.password()->setMaxLength(32);
        // Read as UTF-8 because one case types a two-byte sequence: it arrives as "pw" and one
        // character outside ASCII.
        probe.password()->setText(QString::fromUtf8(c.typed));
        // Set after the page is built and taken back at the end of the loop, so that the next
        // case's page starts with no configuration running.
        g_api.SetConfiguring(c.configuring);
        const QStringList shown = DescribeTable(probe.table());
        const QStringList map = DescribeMap(p);

        p.slotConfigureRaid();

        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(i);
            // The icon tells the two kinds of box apart: Information marks the question with Yes
            // and No, where No must be the default, and Warning a notice with Ok and no default.
            const bool confirmation = c.boxes[i].icon == QMessageBox::Information;
            EXPECT_EQ(boxes[i].icon, c.boxes[i].icon);
            EXPECT_EQ(boxes[i].parent, &p);
            EXPECT_EQ(boxes[i].title, QStringLiteral("Basic RAID Configuration"));
            EXPECT_EQ(boxes[i].text, c.boxes[i].text);
            EXPECT_EQ(boxes[i].buttons, confirmation ? (QMessageBox::Yes | QMessageBox::No)
                                                     : QMessageBox::StandardButtons(QMessageBox::Ok));
            EXPECT_EQ(boxes[i].defaultButton, confirmation ? QMessageBox::No : QMessageBox::NoButton);
        }
        EXPECT_EQ(announced.size(), c.handedOver ? 1u : 0u);
        // Running means waiting here: the held device keeps a handed-over job from going further,
        // so the result does not depend on timing.
        EXPECT_EQ(p.configureWorker().isRunning(), c.handedOver);
        if (c.handedOver) {
            // The page is reset; the worker has the job.
            EXPECT_EQ(probe.currentRaidType(), -1);
            EXPECT_TRUE(probe.password()->text().isEmpty());
            EXPECT_FALSE(probe.apply()->isEnabled());
            EXPECT_EQ(p.configureWorker().jobType(), c.type == LEVEL_DELETE_ALL ? 2 : 1);
        } else {
            // A stop leaves the choice, the typed password and the view.
            EXPECT_EQ(probe.currentRaidType(), c.type);
            EXPECT_EQ(probe.password()->text(), QString::fromUtf8(c.typed));
            EXPECT_EQ(DescribeTable(probe.table()), shown);
            EXPECT_EQ(DescribeMap(p), map);
        }
        EXPECT_EQ(g_api.IsConfiguring(), c.configuring) << "the waiting worker sets nothing";
        p.configureWorker().giveUpAndWait();
        g_api.SetConfiguring(false);
    }
}

TEST_F(ApplyTest, TheCreateJobIsThePreviewedVolumeWithItsPassword)
{
    ConfigurationPage& p = open(FreeDisks(4));
    ConfigurationPageProbe probe(p);
    probe.radio(LEVEL_RAID5)->setChecked(true);
    // A copy, taken before the apply resets the page.
    const RAID_VOLUME preview = probe.newVolume();
    ASSERT_EQ(preview.nMemberCount, 4);
    probe.passwordGroup()->setChecked(true);
    probe.password()->setText(QStringLiteral("a1~"));

    p.slotConfigureRaid();

    ASSERT_EQ(announced.size(), 1u);
    const Announced& a = announced[0];
    EXPECT_TRUE(a.hasVolume);
    EXPECT_FALSE(a.hasDeleteInfo);
    EXPECT_EQ(a.deleteCount, -1);
    EXPECT_EQ(a.type, 1);
    RAID_VOLUME expected = preview;
    // Three typed characters and five zero bytes make up the eight bytes compared, so leftovers
    // behind a short password would be noticed.
    std::memcpy(expected.password, "a1~\0\0\0\0\0", 8);
    EXPECT_EQ(std::memcmp(&a.volume, &expected, sizeof expected), 0);

    const ConfigureRaidThread& worker = p.configureWorker();
    EXPECT_EQ(worker.jobController(), 0);
    EXPECT_EQ(worker.jobCount(), 1);
    EXPECT_EQ(worker.jobCount2(), 0);
    EXPECT_EQ(std::memcmp(&worker.jobVolumes()[0], &expected, sizeof expected), 0);
}

TEST_F(ApplyTest, ARaid10VolumeGoesOutAsLevel1AndAnEmptyVolumeNotAtAll)
{
    ConfigurationPage& p = open(FreeDisks(4));
    ConfigurationPageProbe probe(p);
    probe.radio(LEVEL_RAID0)->setChecked(true);
    RAID_VOLUME raid10 = probe.newVolume();
    // Changed in the volume, not by a radio: RAID 0 stays chosen, so the level sent must come from
    // the volume itself.
    raid10.nLevel = LEVEL_RAID10;
    probe.setNewVolume(raid10);
    p.slotConfigureRaid();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].volume.nLevel, LEVEL_RAID1);
    EXPECT_EQ(announced[0].volume.nMemberCount, 4);
    p.configureWorker().giveUpAndWait();

    // A preview that built nothing sends nothing, silently.
    announced.clear();
    boxes.clear();
    open(FreeDisks(4));
    ConfigurationPageProbe again(*page);
    again.radio(LEVEL_RAID0)->setChecked(true);
    RAID_VOLUME empty = again.newVolume();
    // No members is what makes the volume empty here. The question comes before that check, so it
    // is asked and answered with Yes, and still no job starts.
    empty.nMemberCount = 0;
    again.setNewVolume(empty);
    page->slotConfigureRaid();
    EXPECT_EQ(boxes.size(), 1u) << "only the confirmation";
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(page->configureWorker().isRunning());
}

QString Field(const char* field, size_t width)
{
    // strnlen stops at the width, so a name that fills its field without a terminator is not read
    // past the end.
    return QString::fromLatin1(field, int(strnlen(field, width)));
}

TEST_F(ApplyTest, TheDeleteAllJobListsEachRaidWithItsMembersAndDedicatedSpares)
{
    // Mirror1 over ports 0 and 3 with the spare on port 2 (page 0); Mirror3
    // over ports 1 and 4 with the spare on port 2 (page 1).
    KVC61X_CONTROLLER_INFO c = FreeDisks(0);
    // Slots 1 and 3 leave gaps, so the job's entries 0 and 1 cannot be mistaken for slot numbers.
    AddMirror(c, 1, 0, 3);
    // A start other than 0 on one member shows that starts are taken over per member: Mirror1 must
    // list 0, 40 and then 0 for the spare.
    SetMemberStart(c, 1, 1, 40);
    AddMirror(c, 3, 1, 4);
    SetDisk(c, 2, "Spare disk", DISK_RAID_PAGES, 1000);
    // One disk serves both RAIDs, so it must appear in both lists with port 2, under page 0 for
    // the first and page 1 for the second.
    SetPage(c, 2, 0, PAGE_SPARE, 1, 0, "Mirror1", "ID");
    SetPage(c, 2, 1, PAGE_SPARE, 3, 0, "Mirror3", "ID");
    ConfigurationPage& p = open(c);
    ConfigurationPageProbe probe(p);
    probe.radio(LEVEL_DELETE_ALL)->setChecked(true);

    p.slotConfigureRaid();

    ASSERT_EQ(announced.size(), 1u);
    const Announced& a = announced[0];
    EXPECT_FALSE(a.hasVolume);
    EXPECT_EQ(a.deleteCount, 2);
    EXPECT_EQ(a.type, 2);
    const RAID_DELETEINFO& d = a.deleteInfo;
    EXPECT_EQ(d.count, 0) << "the main window writes the count";
    // Members come first, in entry order, then the spare, which enters with size and start 0.
    struct Expected {
        const char* name;
        int ports[3];
        int pages[3];
        uint32_t sizes[3];
        uint32_t starts[3];
    };
    const Expected raids[2] = {{"Mirror1", {0, 3, 2}, {0, 0, 0}, {600, 600, 0}, {0, 40, 0}},
                               {"Mirror3", {1, 4, 2}, {0, 0, 1}, {600, 600, 0}, {0, 0, 0}}};
    const RAID_VOLUME* job = p.configureWorker().jobVolumes();
    EXPECT_EQ(p.configureWorker().jobCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(raids[i].name);
        EXPECT_EQ(Field(d.szRaidName[i], 41), QString::fromLatin1(raids[i].name));
        EXPECT_EQ(Field(d.szRaidId[i], 21), QStringLiteral("ID"));
        // The delete record counts members and disks apart, 2 and 3; the worker's volume has one
        // count, which includes the spare.
        EXPECT_EQ(d.memberCount[i], 2);
        EXPECT_EQ(d.diskCount[i], 3);
        EXPECT_EQ(job[i].nLevel, LEVEL_RAID1);
        EXPECT_EQ(job[i].nMemberCount, 3);
        // The plus passes a plain value; EXPECT_EQ would otherwise bind a reference to the
        // record's own field.
        EXPECT_EQ(+job[i].nTotalCapacity, 600u);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(d.raid[i].port[k], raids[i].ports[k]);
            EXPECT_EQ(d.raid[i].page[k], raids[i].pages[k]);
            EXPECT_EQ(d.raid[i].confirmed[k], 0);
            EXPECT_EQ(Field(d.raid[i].szModel[k], 41), QString::fromLatin1(k == 2 ? "Spare disk" : "Member disk"));
            EXPECT_EQ(Field(d.raid[i].szSerial[k], 21), QStringLiteral("SN"));
            EXPECT_EQ(job[i].memberPort[k], raids[i].ports[k]);
            EXPECT_EQ(job[i].memberPage[k], raids[i].pages[k]);
            EXPECT_EQ(+job[i].memberSize[k], raids[i].sizes[k]);
            EXPECT_EQ(+job[i].memberStart[k], raids[i].starts[k]);
        }
    }
    RAID_VOLUME zero;
    std::memset(&zero, 0, sizeof zero);
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(std::memcmp(&job[i], &zero, sizeof zero), 0) << i;
}

TEST_F(ApplyTest, ARaidOfMoreThanFiveDisksEntersItsFirstFive)
{
    // Only a damaged record names a sixth: five members and a spare page of
    // the same RAID on one of them.
    KVC61X_CONTROLLER_INFO c = FreeDisks(0);
    // Five members and one spare make six entries for lists of five. Both counts come out as 5, so
    // the members fill the list and the spare on port 4, page 1 drops out.
    SetRaid(c, 0, "Wide", "ID", 1, RAID_NORMAL, LEVEL_RAID5, 4000);
    for (int port = 0; port < 5; ++port)
        SetMemberDisk(c, 0, port, port, "Member disk");
    SetPage(c, 4, 1, PAGE_SPARE, 0, 0, "Wide", "ID");
    ConfigurationPage& p = open(c);
    ConfigurationPageProbe probe(p);
    probe.radio(LEVEL_DELETE_ALL)->setChecked(true);
    p.slotConfigureRaid();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].deleteInfo.diskCount[0], 5);
    EXPECT_EQ(announced[0].deleteInfo.memberCount[0], 5);
    EXPECT_EQ(p.configureWorker().jobVolumes()[0].nMemberCount, 5);
}

TEST_F(ApplyTest, APageThatGoesGivesUpItsWaitingJob)
{
    ConfigurationPage& p = open(FreeDisks(3));
    ConfigurationPageProbe probe(p);
    probe.radio(LEVEL_RAID0)->setChecked(true);
    p.slotConfigureRaid();
    ASSERT_TRUE(p.configureWorker().isRunning());
    // Destroys the page with its job still waiting, so its end has to stop the worker. The
    // reference and the probe dangle from here on, and TearDown finds no page.
    page.reset();
    EXPECT_FALSE(g_api.IsConfiguring());
    EXPECT_TRUE(g_api.IsDeviceBusy()) << "the holder keeps the device";
}

}  // namespace
