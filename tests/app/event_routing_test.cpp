// The main window's event routing and reporting: log lines, message windows
// and mails of every reportable code, the confirmation of a configuration
// job, and the demo enclosure end to end.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/state_monitor_thread.h"
#include "controller/events.h"
#include "controller/kvraid_api.h"
#include "shell/message_box.h"
#include "shell/message_window.h"
#include "shell/process_objects.h"
#include "shell/progress_message.h"
#include "simulator/scenario.h"
#include "tests/support/sim_fixture.h"

namespace {

// One controller with serial 77 whose RAID 5 spans three members of 999, so its capacity is 2 x
// 999 = 1998. Only the disk on port 2 has an error word, 129 = 128 + 1, that is bits 7 and 0; the
// tests expect to find the raw number in the log and the error's wording in the window. The names,
// serials and the temperature of 45 come back word for word in the expected log lines, so a change
// here must be carried over to the table of cases.
const char* const kScenario = R"({"controllers":[{"serial":77,
    "monitor":{"temperature":45,"k":100,"v3_3":{"value":33,"low":30,"high":36,"factor":16},
      "v5":{"value":50,"low":45,"high":55,"factor":16},"v12":{"value":120,"low":108,"high":132,"factor":16},
      "fanExponent":2,"fanCount":135},
    "disks":[{"port":0,"model":"M0","serial":"S0","capacity":1000},{"port":1,"model":"M1","serial":"S1","capacity":1000},
             {"port":2,"model":"DiskModel","serial":"SN1","capacity":1000,"errorBits":129}],
    "raids":[{"slot":0,"name":"Data","id":"R01","level":5,"capacity":1998,
              "members":[{"port":0,"size":999},{"port":1,"size":999},{"port":2,"size":999}]}]}],
    "drives":[{"controller":0}]})";

// Each test loads an enclosure with start(), then drives the window at one of three depths:
// reportEvent() for a single code, slotUpdateControllerState() for a ready-made batch, or
// monitorThread().pollOnce() for the whole path from the simulated chip. The results are read back
// from the log file, the child message windows and the captured mail bodies. Calling pollOnce()
// directly lets a test decide exactly when the window learns of a change in the chip.
class RoutingTest : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Sends the event log into this test's own temporary folder, where logLines() looks for
        // it.
        g_api.SetAppFolder(folder.path());
        g_imagesDir = QStringLiteral(KV_BUILD_IMAGES_DIR "/");
        // g_api is shared by the tests, so whatever is queued is taken out and dropped before this
        // test looks at events.
        g_api.TakeEventQueue();
        // The fixed time is built and later printed as local time, so the expected stamp
        // "2010/03/07 14:05:09" holds in every time zone.
        clock.setWallMs(QDateTime(QDate(2010, 3, 7), QTime(14, 5, 9)).toMSecsSinceEpoch());
        // Stands in for the mail client and keeps nothing but the body of each mail. The lambda
        // holds this fixture's pointer, which is why TearDown() must take it out again.
        CKVRaidAPI::SetMailClientFactory([this](const QString&, quint16, const QString&, const QString&,
                                                const QString&, const QString&, const QString&, const QString& body,
                                                bool, const QString&, quint16) { mails << body; });
        // With every choice on, a missing mail means that the event was not reported, not that it
        // was filtered.
        setMailChoices(true);
    }

    // The window goes first, while the mail factory, the log folder and the simulated enclosure it
    // may still use are in place. After that the global settings are put back for the next test,
    // and the base fixture is taken down last.
    void TearDown() override
    {
        dlg.reset();
        CKVRaidAPI::SetMailClientFactory({});
        setMailChoices(false);
        g_api.SetAppFolder(QString());
        SimFixture::TearDown();
    }

    // Must run before anything touches dlg, which is null until then. The scan comes ahead of the
    // window's construction so that the window starts with the controllers already known to g_api.
    void start(const QByteArray& json)
    {
        QString error;
        // A fatal assertion returns from the function it stands in, so start() has to be void.
        ASSERT_TRUE(sim::LoadScenarioJson(json, enclosure, &error)) << error.toStdString();
        g_api.SetHasController(g_api.ScanControllers() > 0);
        g_api.SetStartVisible(true);
        dlg = std::make_unique<KVRaidMgrDlg>(nullptr, false);
        dlg->setVisible(true);
    }

    // Starts from a fresh MAIL_INFO, so a call replaces all mail settings and not just the
    // choices. A test that wants to keep the rest reads MailSettings(), changes the copy and
    // stores it, as MailChoicesGateTheirCodes does.
    static void setMailChoices(bool on)
    {
        MAIL_INFO m;
        for (int& c : m.eventChoice)
            c = on ? 1 : 0;
        g_api.SetMailSettings(m);
    }

    QStringList logLines() const
    {
        QFile f(folder.filePath(QStringLiteral("KVRaidEvent.log")));
        // No file means that nothing has been logged yet, which the tests treat as zero lines and
        // not as an error.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Entries end in CRLF, so splitting leaves an empty piece after the last one; skipping
        // empty parts makes the size equal to the number of events logged.
        QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return lines;
    }

    // Counts the windows that are still children of dlg, shown or not. Tests that report several
    // events compare the count before and after.
    QList<MessageWindow*> windows() const { return dlg->findChildren<MessageWindow*>(); }

    // A batch of one controller's events, as the monitoring thread sends it.
    static EventInfoList batch(std::initializer_list<CONTROLLER_EVENT> events)
    {
        EventInfoList list(1);
        // Clears the plain struct as a whole, so that the entries past count and the fields a test
        // does not set are zero. batch({}) therefore gives one controller entry with a count of 0.
        // The events passed must fit the struct's event array.
        std::memset(&list[0], 0, sizeof(KVC61X_EVENTINFO));
        int i = 0;
        for (const auto& e : events)
            list[0].events[i++] = e;
        list[0].count = i;
        return list;
    }

    QTemporaryDir folder;
    QStringList mails;
    std::unique_ptr<KVRaidMgrDlg> dlg;
};

// Runs a table of codes through reportEvent() and checks for each that exactly one log line, one
// message window and one mail come out, and that all three agree on the class and wording. Nothing
// is polled here; the controller's state is the one set up before the loop.
TEST_F(RoutingTest, EveryReportableCodeIsLoggedShownAndMailed)
{
    start(kScenario);
    // Overrides the readings that the voltage and fan cases print: 3010 becomes "3.010V", 13250
    // becomes "13.250V" and 0 becomes "0 RPM". The temperature is left at the scenario's 45.
    HW_MONITOR_INFO hw = g_api.CopyHwMonitor(0);
    hw.nMv3V3 = 3010;
    hw.nMv12V = 13250;
    hw.nFanRpm = 0;
    g_api.StoreHwMonitor(0, hw);
    // The previous snapshot takes the current one.
    dlg->slotUpdateControllerState(true, batch({}), 1);

    const QString d = QStringLiteral("2010/03/07 14:05:09");
    // The class serves three checks at once: the third field of the log line, the kind of the
    // window and the index into headings, with 0 for information, 1 for warning and 2 for error.
    struct Case {
        // The code, raid and port are handed to reportEvent() as they are; the controller is 0 in
        // every case.
        int code;
        uint8_t raid;
        uint8_t port;
        int cls;
        const char* line;      // with %D for the date
        const char* phrase;
    };
    // In a line the code is the fourth field, followed by a detail, the disk, its port and the
    // controller's serial. Code 20 shows the detail at work: it carries the error word 129 where
    // most RAID events repeat the RAID's name. Code 4 is called with port 2, yet its line must
    // leave the disk empty and the port 0. Code 23 appears twice, since a slot of 0xFF has no RAID
    // to name and must fall back to "Unknown RAID".
    const Case cases[] = {
        {3, 0, 2, 0, "Data (R01);%D;0;3;Data (R01);DiskModel (SN1);2;77;0", "is in NORMAL state."},
        {4, 0, 2, 0, "Data (R01);%D;0;4;Data (R01);;0;77;0", "has been rebuilt successfully."},
        {5, 0, 2, 0, "Data (R01);%D;0;5;Data (R01);DiskModel (SN1);2;77;0", "is in BROKEN state."},
        {6, 0, 2, 2, "Data (R01);%D;2;6;Data (R01);DiskModel (SN1);2;77;0", "A member disk is unplugged."},
        {7, 0, 2, 2, "Data (R01);%D;2;7;Data (R01);DiskModel (SN1);2;77;0", "The rebuilding process is suspended."},
        {8, 0, 2, 0, "Data (R01);%D;0;8;Data (R01);DiskModel (SN1);2;77;0", "is in DEGRADED state."},
        {9, 0, 2, 1, "Data (R01);%D;1;9;Data (R01);DiskModel (SN1);2;77;0", "A member disk is unplugged."},
        {10, 0, 2, 2, "Data (R01);%D;2;10;Data (R01);DiskModel (SN1);2;77;0", "is in DEGRADED state."},
        {11, 0, 2, 0, "Data (R01);%D;0;11;Data (R01);DiskModel (SN1);2;77;0", "is in REBUILDING state."},
        {12, 0, 2, 1, "Data (R01);%D;1;12;Data (R01);DiskModel (SN1);2;77;0", "is in REBUILDING state."},
        {14, 0, 2, 0, "Data (R01);%D;0;14;Data (R01);DiskModel (SN1);2;77;0", "is in Backup state."},
        {18, 0, 2, 0, "DISK (DiskModel, SN1);%D;0;18;;DiskModel (SN1);2;77;0", "The disk is plugged in."},
        {19, 0, 2, 1, "DISK (DiskModel, SN1);%D;1;19;;DiskModel (SN1);2;77;0", "The disk is unplugged."},
        {20, 0, 2, 2, "DISK (DiskModel, SN1);%D;2;20;129;DiskModel (SN1);2;77;0", "Bad Sector Error"},
        {22, 0, 0, 0, "Data (R01);%D;0;22;Data (R01);;0;77;0", "is created."},
        {23, 0, 0, 1, "Data (R01);%D;1;23;Data (R01);;0;77;0", "is deleted."},
        {23, 0xFF, 0, 1, "Unknown RAID;%D;1;23;Unknown RAID;;0;77;0", "Unknown RAID"},
        {24, 0, 2, 0, "DISK (DiskModel, SN1);%D;0;24;Data (R01);DiskModel (SN1);2;77;0", "has added a spare disk."},
        {25, 0, 2, 0, "DISK (DiskModel, SN1);%D;0;25;;DiskModel (SN1);2;77;0", "The spare disk is deleted."},
        {28, 0xD1, 0, 1, "1;%D;1;28;3.010V [+3.3V] ,13.250V [+12V];;0;77;0", "The voltage is abnormal."},
        {29, 0, 0, 1, "1;%D;1;29;0 RPM;;0;77;0", "The fan speed is abnormal."},
        {30, 0, 0, 1, "1;%D;1;30;45 Celsius;;0;77;0", "The temperature is abnormal."},
    };
    static const char* const headings[3] = {"Information:\n", "Warning:\n", "Error:\n"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Lines and windows pile up over the loop, so they are compared with their count before
        // the call, while the mails are simply emptied.
        const int linesBefore = logLines().size();
        const int windowsBefore = windows().size();
        mails.clear();
        dlg->reportEvent(c.code, 0, c.raid, c.port);
        const QStringList lines = logLines();
        // Fatal, because lines.last() below needs at least one line.
        ASSERT_EQ(lines.size(), linesBefore + 1);
        EXPECT_EQ(lines.last(), QString::fromLatin1(c.line).replace(QStringLiteral("%D"), d));
        const auto all = windows();
        ASSERT_EQ(all.size(), windowsBefore + 1);
        MessageWindow* w = all.last();
        EXPECT_EQ(w->kind(), c.cls);
        EXPECT_TRUE(w->text().contains(QLatin1String(c.phrase))) << w->text().toStdString();
        ASSERT_EQ(mails.size(), 1);
        EXPECT_TRUE(mails[0].startsWith(QLatin1String(headings[c.cls])));
        // The body must end in an empty line, whatever the event.
        EXPECT_TRUE(mails[0].endsWith(QStringLiteral("\n\n")));
        EXPECT_TRUE(mails[0].contains(QLatin1String(c.phrase)));
    }
}

// The codes here and those in the table above together cover 0 to 31 without overlap, with -1
// added as a value below the range. A new reportable code has to move from this list to that
// table.
TEST_F(RoutingTest, SilentCodesAndEmptyErrorsDoNothing)
{
    start(kScenario);
    // Hidden first, so that isVisible() tells whether reportEvent() brought the window up.
    dlg->setVisible(false);
    for (int code : {0, 1, 2, 13, 15, 16, 17, 21, 26, 27, 31, -1})
        dlg->reportEvent(code, 0, 0, 2);
    dlg->reportEvent(20, 0, 0, 1);   // a disk without error bits
    dlg->reportEvent(3, 4, 0, 2);    // no such controller
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_TRUE(mails.isEmpty());
    EXPECT_FALSE(dlg->isVisible());
    dlg->reportEvent(18, 0, 0, 2);
    EXPECT_TRUE(dlg->isVisible());   // an event brings the hidden window back
}

// Shows that a mail depends on the choice belonging to its code, while the log does not. Choice 7
// lets code 9 through but not code 8; afterwards choices 0, 1 and 3 are on and none of the
// thirteen codes tried may send a mail.
TEST_F(RoutingTest, MailChoicesGateTheirCodes)
{
    start(kScenario);
    // Undoes the choices SetUp() switched on, so that the one set next is the only one active.
    setMailChoices(false);
    MAIL_INFO m = g_api.MailSettings();
    m.eventChoice[7] = 1;
    g_api.SetMailSettings(m);
    dlg->reportEvent(9, 0, 0, 2);
    EXPECT_EQ(mails.size(), 1);
    dlg->reportEvent(8, 0, 0, 2);
    EXPECT_EQ(mails.size(), 1);
    m.eventChoice[7] = 0;
    m.eventChoice[0] = m.eventChoice[1] = m.eventChoice[3] = 1;
    g_api.SetMailSettings(m);
    for (int code : {3, 4, 6, 9, 18, 19, 22, 23, 24, 25, 28, 29, 30})
        dlg->reportEvent(code, 0, 0, 2);
    EXPECT_EQ(mails.size(), 1);
    // One line for code 9, one for code 8 and thirteen from the loop make 15: an event without a
    // mail is still logged.
    EXPECT_EQ(logLines().size(), 15);
}

// Passes a failed update with an empty list after a scan that did find a controller. Both the
// current and the previous snapshot must be wiped, since a leftover previous state would be
// compared with whatever is found later.
TEST_F(RoutingTest, ARescanThatFindsNothingClearsBothSnapshots)
{
    start(kScenario);
    QSignalSpy info(dlg.get(), &KVRaidMgrDlg::InfoChanged);
    dlg->slotUpdateControllerState(false, {}, 0);
    EXPECT_EQ(info.count(), 1);
    EXPECT_EQ(dlg->controllerCount(), 0);
    EXPECT_EQ(dlg->previousControllerCount(), 0);
    const KVC61X_CONTROLLER_INFO zero{};
    for (int c = 0; c < 4; ++c) {
        // Compares whole structs byte for byte in all four controller places, so a field that
        // keeps its old value fails the test even if no accessor shows it.
        EXPECT_EQ(std::memcmp(&dlg->snapshot()[c], &zero, sizeof zero), 0);
        EXPECT_EQ(std::memcmp(&dlg->previousSnapshot()[c], &zero, sizeof zero), 0);
    }
    EXPECT_FALSE(dlg->isMuteButtonShown());
    EXPECT_FALSE(dlg->isRebuildDisplayOn());
    EXPECT_FALSE(g_api.HasController());
}

// A batch with nothing but the standby event must raise RaidMiscSettingChanged and leave
// InfoChanged alone.
TEST_F(RoutingTest, ALoneSettingsEventRefreshesTheSettingsPageOnly)
{
    start(kScenario);
    QSignalSpy info(dlg.get(), &KVRaidMgrDlg::InfoChanged);
    QSignalSpy misc(dlg.get(), &KVRaidMgrDlg::RaidMiscSettingChanged);
    dlg->slotUpdateControllerState(true, batch({{kvc::EV_STANDBY_CHANGED, 0, 0, 0}}), 1);
    EXPECT_EQ(misc.count(), 1);
    EXPECT_EQ(info.count(), 0);
    // With a second event beside it the batch takes the general path: InfoChanged fires once, and
    // the count for the settings page stays at 1 from the first batch.
    dlg->slotUpdateControllerState(true, batch({{kvc::EV_STANDBY_CHANGED, 0, 0, 0}, {kvc::EV_PASSWORD_CHANGED, 0, 0, 0}}), 1);
    EXPECT_EQ(misc.count(), 1);
    EXPECT_EQ(info.count(), 1);
    EXPECT_TRUE(logLines().isEmpty());
}

// No progress message was opened, so there is no job for the event to confirm, and the batch must
// leave neither a log line nor a window.
TEST_F(RoutingTest, ALoneSpareEventWithoutAJobDoesNothing)
{
    start(kScenario);
    dlg->slotUpdateControllerState(true, batch({{kvc::EV_SPARE_ADDED, 0, 0, 2}}), 1);
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_TRUE(windows().isEmpty());
}

// Follows a job from its announcement to its confirmation: the volume is prepared, the window is
// told what to wait for, the chip is configured, and polling brings the events that close the job.
TEST_F(RoutingTest, ARaidCreatedOverThreeDisksConfirmsItsJobOnce)
{
    start(R"({"controllers":[{"serial":5,"featureWord":113,"disks":[
        {"port":0,"model":"A","serial":"1","capacity":1000},{"port":1,"model":"B","serial":"2","capacity":1000},
        {"port":2,"model":"C","serial":"3","capacity":1000}]}],"drives":[{"controller":0}]})");
    RAID_VOLUME v{};
    ASSERT_TRUE(g_api.PrepareBasicRaidVolume(g_api.CopyController(0), LEVEL_RAID5, v));
    QSignalSpy closed(dlg.get(), &KVRaidMgrDlg::closeProgressMessage);
    // Registers the job, here of type 3, before the chip is touched, so that the creation event
    // finds something pending to confirm.
    dlg->slotShowProgressMessage(&v, -1, nullptr, 3);
    EXPECT_TRUE(dlg->progressWindow()->isVisible());
    EXPECT_EQ(dlg->pendingConfigureType(), 3);
    ASSERT_TRUE(g_api.ConfigureRaid(0, 1, &v, 0, nullptr, 1));
    // Gives the job at most three polling cycles and stops at the first close signal. The
    // assertion after the loop catches both a job never closed and one closed twice in the same
    // cycle.
    for (int i = 0; i < 3 && closed.isEmpty(); ++i)
        dlg->monitorThread().pollOnce();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed[0][0].toBool());
    EXPECT_EQ(dlg->pendingConfigureType(), 0);
    int created = 0;
    // Counting from 0, section 3 is the event code, so "Data (R01);2010/03/07 14:05:09;0;22;..."
    // gives "22".
    for (const QString& line : logLines())
        created += line.section(QLatin1Char(';'), 3, 3) == QLatin1String("22") ? 1 : 0;
    EXPECT_EQ(created, 1);
}

// Takes one disk out, puts it back and waits for the rebuild, going through the chip and
// pollOnce() for each step instead of handing events to the window.
TEST_F(RoutingTest, TheDemoEnclosureEndToEnd)
{
    start(sim::DemoScenarioJson());
    sim::SimController& chip = enclosure.controller(0);
    chip.unplugDisk(1);
    dlg->monitorThread().pollOnce();
    auto all = windows();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0]->kind(), 1);
    EXPECT_TRUE(all[0]->text().contains(QStringLiteral("A member disk is unplugged.")));
    EXPECT_EQ(logLines().size(), 1);

    chip.replugDisk(1);
    dlg->monitorThread().pollOnce();
    EXPECT_TRUE(dlg->isRebuildDisplayOn());
    // The strip names disks from 1, so port 1 has to appear as "Disk2".
    EXPECT_TRUE(dlg->rebuildStatusLabel()->text().contains(QStringLiteral("Rebuilding")));
    // The disk being rebuilt is the one plugged in again (port 1).
    EXPECT_TRUE(dlg->rebuildStatusLabel()->text().contains(QStringLiteral("Disk2 (")))
        << dlg->rebuildStatusLabel()->text().toStdString();
    bool rebuilt = false;
    // The bound keeps a rebuild that never completes from hanging the test. The log is read anew
    // in each round, and the code looked for is 4, the one for a finished rebuild.
    for (int i = 0; i < 100 && !rebuilt; ++i) {
        dlg->monitorThread().pollOnce();
        for (const QString& line : logLines())
            rebuilt = rebuilt || line.section(QLatin1Char(';'), 3, 3) == QLatin1String("4");
    }
    EXPECT_TRUE(rebuilt);
    EXPECT_FALSE(dlg->isRebuildDisplayOn());
}


// Disks on ports 0 to n-1, named "M<p>" and "S<p>", and the RAIDs given.
QByteArray Enclosure(int disks, const QByteArray& raids = {}, int capacity = 1000)
{
    // Builds the scenario text by hand. The comma goes in front of each disk but the first, and an
    // empty raids argument leaves a valid empty array, so Enclosure(3) is three free disks.
    QByteArray list;
    for (int p = 0; p < disks; ++p)
        list += QByteArray(p ? "," : "") + "{\"port\":" + QByteArray::number(p) + ",\"model\":\"M" +
                QByteArray::number(p) + "\",\"serial\":\"S" + QByteArray::number(p) + "\",\"capacity\":" +
                QByteArray::number(capacity) + "}";
    return "{\"controllers\":[{\"serial\":5,\"featureWord\":113,\"disks\":[" + list + "],\"raids\":[" + raids +
           "]}],\"drives\":[{\"controller\":0}]}";
}

// A batch that holds only the rescan marker, as after every rescan.
EventInfoList RescanMarker()
{
    // Handed to the window straight after start(), it makes the window take up the scanned state,
    // including a rebuild already running, before the test changes anything.
    EventInfoList list(1);
    std::memset(&list[0], 0, sizeof(KVC61X_EVENTINFO));
    list[0].count = 1;
    list[0].events[0].nCode = kvc::EV_RESCAN;
    return list;
}

// A new RAID that comes up in a state other than Normal does not confirm its
// job: the progress window closes with failure and says so.
struct CreationCase {
    const char* name;
    uint8_t level;
    uint8_t status;      // as the chip records it; 2 with flag bits A0h is Backup
    // True makes the test add the A0h flag bits to the RAID's record.
    bool backup;
    // The argument closeProgressMessage is expected to carry.
    bool success;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CreationCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const CreationCase& c, std::ostream* os)
{
    *os << c.name;
}

class CreationTest : public RoutingTest, public ::testing::WithParamInterface<CreationCase> {};

// Lets the chip create the RAID, changes its state before the first poll, and checks whether the
// window calls the job done or failed. The log line for the creation must appear in both outcomes.
TEST_P(CreationTest, OnlyAHealthyNewRaidConfirmsItsJob)
{
    const CreationCase& c = GetParam();
    start(Enclosure(3));
    std::vector<MessageBoxRequest> boxes;
    // Answers message boxes with Ok and records them, so that the failure box neither waits for a
    // user nor goes unnoticed.
    SetMessageBoxAsker([&](const MessageBoxRequest& r) {
        boxes.push_back(r);
        return QMessageBox::Ok;
    });
    RAID_VOLUME v{};
    ASSERT_TRUE(g_api.PrepareBasicRaidVolume(g_api.CopyController(0), c.level, v));
    QSignalSpy closed(dlg.get(), &KVRaidMgrDlg::closeProgressMessage);
    dlg->slotShowProgressMessage(&v, -1, nullptr, 1);
    ASSERT_TRUE(g_api.ConfigureRaid(0, 1, &v, 0, nullptr, 1));
    // The RAID the chip made (its first free slot) comes up in this state.
    sim::SimController& chip = enclosure.controller(0);
    ASSERT_EQ(chip.raids[0].presence, 1);
    // This has to happen between ConfigureRaid() and the first pollOnce(); otherwise the window
    // would already have judged the job by the state the chip gave it.
    if (c.backup)
        chip.raids[0].flagWord |= 0xA0;
    chip.setRaidStatus(0, c.status);
    for (int i = 0; i < 3 && closed.isEmpty(); ++i)
        dlg->monitorThread().pollOnce();
    // The hook refers to the local boxes, so it is removed as soon as polling is over and ahead of
    // the assertions, which may leave the test early.
    SetMessageBoxAsker(nullptr);

    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed[0][0].toBool(), c.success);
    EXPECT_EQ(dlg->pendingConfigureType(), 0);
    if (c.success) {
        EXPECT_TRUE(boxes.empty());
    } else {
        EXPECT_FALSE(dlg->progressWindow()->isVisible());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("RAID Configuration fail! Please retry it.")));
    }
    // The creation is reported once either way.
    int created = 0;
    for (const QString& line : logLines())
        created += line.section(QLatin1Char(';'), 3, 3) == QLatin1String("22") ? 1 : 0;
    EXPECT_EQ(created, 1);
}

// Backup counts as success for RAID 1 but not for RAID 0, although both cases record the same
// status and flags. Without the flags, RAID_REBUILDING is a failure.
INSTANTIATE_TEST_SUITE_P(States, CreationTest,
                         ::testing::Values(CreationCase{"normal", LEVEL_RAID5, RAID_NORMAL, false, true},
                                           CreationCase{"degraded", LEVEL_RAID5, RAID_DEGRADED, false, false},
                                           CreationCase{"broken", LEVEL_RAID5, RAID_BROKEN, false, false},
                                           CreationCase{"rebuilding", LEVEL_RAID5, RAID_REBUILDING, false, false},
                                           CreationCase{"raid1InBackup", LEVEL_RAID1, RAID_REBUILDING, true, true},
                                           CreationCase{"raid0InBackup", LEVEL_RAID0, RAID_REBUILDING, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same creation with the configuring flag set, where rescan markers arrive among the real
// events. They must neither confirm the job early nor make the creation be reported twice.
TEST_F(RoutingTest, AJobIsConfirmedThroughTheRescansOfItsConfiguration)
{
    start(Enclosure(3));
    RAID_VOLUME v{};
    ASSERT_TRUE(g_api.PrepareBasicRaidVolume(g_api.CopyController(0), LEVEL_RAID5, v));
    QSignalSpy closed(dlg.get(), &KVRaidMgrDlg::closeProgressMessage);
    QSignalSpy rescans(&dlg->monitorThread(), &StateMonitorThread::controllerStateChanged);
    dlg->slotShowProgressMessage(&v, -1, nullptr, 1);
    // While the job runs, every cycle rescans before it polls; the first one
    // meets the change bits the new RAID raised.
    g_api.SetConfiguring(true);
    ASSERT_TRUE(g_api.ConfigureRaid(0, 1, &v, 0, nullptr, 1));
    for (int i = 0; i < 3 && closed.isEmpty(); ++i)
        dlg->monitorThread().pollOnce();
    // The flag lives in the shared g_api, so it is cleared before any later assertion can end the
    // test.
    g_api.SetConfiguring(false);
    ASSERT_GE(rescans.count(), 2);
    // Argument 1 of the signal is the event list, and its first entry must be the rescan marker.
    // The unary plus turns nCode into a plain value, so EXPECT_EQ does not bind a reference to the
    // struct's field.
    EXPECT_EQ(+rescans[0][1].value<EventInfoList>()[0].events[0].nCode, uint32_t(kvc::EV_RESCAN));
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed[0][0].toBool());
    int created = 0;
    for (const QString& line : logLines())
        created += line.section(QLatin1Char(';'), 3, 3) == QLatin1String("22") ? 1 : 0;
    EXPECT_EQ(created, 1);
}

// A member leaves a RAID: its window, log line and mail name the state the
// RAID is in afterwards, and never the other one.
struct LeaverCase {
    const char* name;
    QByteArray raid;
    // Port of the disk to pull.
    int unplug;
    int code;
    int cls;
    const char* says;
    // A word for the opposite state, which must appear in neither the window nor the mail.
    const char* never;
    bool suspended;      // says the rebuild is suspended
};

void PrintTo(const LeaverCase& c, std::ostream* os)
{
    *os << c.name;
}

class LeaverTest : public RoutingTest, public ::testing::WithParamInterface<LeaverCase> {};

// Pulls one member and expects a single report whose code, class and text fit the state the RAID
// is in after the loss, not the one before it.
TEST_P(LeaverTest, TheReportNamesTheRaidsNewState)
{
    const LeaverCase& c = GetParam();
    start(Enclosure(3, c.raid));
    // The window must know the RAID's state, and show a running rebuild, before the disk leaves;
    // the report depends on what changed.
    dlg->slotUpdateControllerState(true, RescanMarker(), 1);
    enclosure.controller(0).unplugDisk(c.unplug);
    dlg->monitorThread().pollOnce();

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].section(QLatin1Char(';'), 3, 3).toInt(), c.code);
    const auto all = windows();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0]->kind(), c.cls);
    ASSERT_EQ(mails.size(), 1);
    const QString suspended = QStringLiteral("The rebuilding process is suspended.");
    for (const QString& text : {all[0]->text(), mails[0]}) {
        EXPECT_TRUE(text.contains(QStringLiteral("A member disk is unplugged."))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.says))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String(c.never))) << text.toStdString();
        // Compared both ways: the sentence must be there when a rebuild was cut off and must be
        // missing when none was running.
        EXPECT_EQ(text.contains(suspended), c.suspended) << text.toStdString();
    }
    // The rebuild strip of the RAID goes off with it.
    EXPECT_FALSE(dlg->isRebuildDisplayOn());
}

// The member being rebuilt is the one with index 2, matching rebuildState; ports 0 and 1 hold the
// data it is rebuilt from.
const QByteArray kRebuildingRaid5 = R"({"slot":0,"name":"V","id":"1","level":5,"status":2,"rebuildState":2,
    "capacity":1998,"members":[{"port":0,"size":999},{"port":1,"size":999},{"port":2,"size":999}]})";
const QByteArray kNormalRaid5 = R"({"slot":0,"name":"V","id":"1","level":5,"capacity":1998,
    "members":[{"port":0,"size":999},{"port":1,"size":999},{"port":2,"size":999}]})";
const QByteArray kRaid0 = R"({"slot":0,"name":"V","id":"1","level":0,"capacity":1998,
    "members":[{"port":0,"size":999},{"port":1,"size":999}]})";

// A RAID 5 of three survives the loss of one disk. Pulling the rebuild target leaves both sources,
// hence code 10 and DEGRADED; pulling source 0 leaves one source and an unfinished target, hence
// code 7 and BROKEN. A normal RAID 5 gives code 9, and RAID 0 has no redundancy, so a single loss
// gives code 6 and BROKEN.
INSTANTIATE_TEST_SUITE_P(
    Members, LeaverTest,
    ::testing::Values(
        LeaverCase{"rebuildTargetLeaves", kRebuildingRaid5, 2, 10, 2, "is in DEGRADED state.", "BROKEN", true},
        LeaverCase{"sourceLeavesMidRebuild", kRebuildingRaid5, 0, 7, 2, "is in BROKEN state.", "DEGRADED", true},
        LeaverCase{"normalRaidLosesOne", kNormalRaid5, 1, 9, 1, "is in DEGRADED state.", "BROKEN", false},
        LeaverCase{"raid0LosesOne", kRaid0, 1, 6, 2, "is in BROKEN state.", "DEGRADED", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks that a waiting rebuild neither moves the percentage nor signals progress, that the strip
// stays on meanwhile, and that counting goes on from the old position after the resume. None of
// this is an event for the log.
TEST_F(RoutingTest, ASuspendedRebuildLeavesTheStripAloneUntilItResumes)
{
    start(Enclosure(2, R"({"slot":0,"name":"Mirror","id":"M1","level":1,"status":2,"rebuildState":1,
        "capacity":1000,"members":[{"port":0,"size":1000},{"port":1,"size":1000}]})", 1001));
    dlg->slotUpdateControllerState(true, RescanMarker(), 1);
    ASSERT_TRUE(dlg->isRebuildDisplayOn());
    int updates = 0;
    const auto counting = QObject::connect(dlg.get(), &KVRaidMgrDlg::RebuildDataChanged, [&] { ++updates; });
    sim::SimController& chip = enclosure.controller(0);
    QLabel* strip = dlg->rebuildStatusLabel();

    // 100 of the member's 1000 gives the 10% expected below.
    chip.rebuildStep(0, 100);
    dlg->monitorThread().pollOnce();
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(strip->text().contains(QStringLiteral("Disk2 (10%)"))) << strip->text().toStdString();

    chip.suspendRebuild(0);
    dlg->monitorThread().pollOnce();
    chip.rebuildStep(0, 100);          // no progress while it waits
    chip.eventBits[5] |= 0x01;         // nor from a progress bit
    dlg->monitorThread().pollOnce();
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(strip->text().contains(QStringLiteral("Disk2 (10%)"))) << strip->text().toStdString();
    EXPECT_TRUE(dlg->isRebuildDisplayOn());
    EXPECT_TRUE(logLines().isEmpty());

    chip.resumeRebuild(0);
    dlg->monitorThread().pollOnce();
    // 100 from before the pause plus 150 now is 250 of 1000, or 25%. Had the step made during the
    // pause counted, the strip would read 35%.
    chip.rebuildStep(0, 150);
    dlg->monitorThread().pollOnce();
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(strip->text().contains(QStringLiteral("Disk2 (25%)"))) << strip->text().toStdString();
    EXPECT_TRUE(logLines().isEmpty());
    // The lambda writes to the local updates, while dlg lives on until TearDown(), so the
    // connection must not outlast this function.
    QObject::disconnect(counting);
}

// Every bit of a disk's error word the controller reports gives one event
// naming that error, and the disk reads as bad; a lone bit is reported too.
struct ErrorBitCase {
    int bit;
    const char* text;    // nullptr: the controller does not report the bit
};

void PrintTo(const ErrorBitCase& c, std::ostream* os)
{
    *os << "bit " << c.bit;
}

class ErrorBitTest : public RoutingTest, public ::testing::WithParamInterface<ErrorBitCase> {};

// Sets a single error bit on the only disk and follows it through one poll to the stored error
// word, the log, the window and the mail.
TEST_P(ErrorBitTest, EachBitIsReportedWithItsText)
{
    const ErrorBitCase& c = GetParam();
    start(Enclosure(1));
    const uint16_t bits = static_cast<uint16_t>(1u << c.bit);
    enclosure.controller(0).failDisk(0, bits);
    dlg->monitorThread().pollOnce();

    // Read after the poll, this is the word g_api kept, which may differ from what the disk was
    // given: bits 14 and 15 must arrive as 0 and cause no report at all.
    const uint16_t seen = g_api.CopyController(0).portInfo.disk[0].nErrorBits;
    const QStringList lines = logLines();
    if (!c.text) {
        EXPECT_EQ(seen, 0);
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_TRUE(windows().isEmpty());
        return;
    }
    EXPECT_EQ(seen, bits);
    ASSERT_EQ(lines.size(), 1);
    // Takes the code and the detail together; for bit 7 they read "20;128".
    EXPECT_EQ(lines[0].section(QLatin1Char(';'), 3, 4), QStringLiteral("20;%1").arg(bits));
    const QString tail = QStringLiteral("This disk has the following error(s):\n") + QLatin1String(c.text);
    const auto all = windows();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0]->kind(), 2);
    // Matching the end of the text, heading included, also proves that no second error is listed
    // after or before the expected one.
    EXPECT_TRUE(all[0]->text().endsWith(tail)) << all[0]->text().toStdString();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].endsWith(tail + QStringLiteral("\n\n"))) << mails[0].toStdString();
}

// Covers all sixteen bits of the word. The last two have no text and take the early return in the
// test.
INSTANTIATE_TEST_SUITE_P(Bits, ErrorBitTest,
                         ::testing::Values(ErrorBitCase{0, "Access Disk Signature Error"},
                                           ErrorBitCase{1, "Initialize RAID Info Sector Error"},
                                           ErrorBitCase{2, "PIO Read Error"},
                                           ErrorBitCase{3, "PIO Write Error"},
                                           ErrorBitCase{4, "Read Disk Log Error"},
                                           ErrorBitCase{5, "Read Disk SMART Info Error"},
                                           ErrorBitCase{6, "Disk Damage Error"},
                                           ErrorBitCase{7, "Bad Sector Error"},
                                           ErrorBitCase{8, "Page 0 is NULL Member"},
                                           ErrorBitCase{9, "Page 1 is NULL Member"},
                                           ErrorBitCase{10, "Page 0 Damage Error"},
                                           ErrorBitCase{11, "Page 1 Damage Error"},
                                           ErrorBitCase{12, "Access Page 0 RAID Info Sector Error"},
                                           ErrorBitCase{13, "Access Page 1 RAID Info Sector Error"},
                                           ErrorBitCase{14, nullptr}, ErrorBitCase{15, nullptr}),
                         [](const auto& info) { return "bit" + std::to_string(info.param.bit); });

// A worker's report: only a failure of the pending job's own type ends it,
// with the one failure box and no restart question.
TEST_F(RoutingTest, AFailedWriteEndsThePendingJobOfItsTypeAtOnce)
{
    start(kScenario);
    std::vector<MessageBoxRequest> boxes;
    SetMessageBoxAsker([&](const MessageBoxRequest& r) {
        boxes.push_back(r);
        return QMessageBox::Ok;
    });
    RAID_DELETEINFO del{};
    QSignalSpy closed(dlg.get(), &KVRaidMgrDlg::closeProgressMessage);
    // Makes a job of type 2 the pending one, which the reports below are measured against.
    dlg->slotShowProgressMessage(nullptr, 1, &del, 2);
    g_api.SetConfiguring(true);
    // A success of the job's own type must not end it either, nor may a failure of type 1 or 4;
    // after each the job is still pending and the configuring flag still set.
    const struct {
        bool success;
        int type;
    } ignored[] = {{true, 2}, {false, 1}, {false, 4}};
    for (const auto& r : ignored) {
        dlg->slotConfigureJobFinished(r.success, r.type);
        EXPECT_EQ(dlg->pendingConfigureType(), 2) << r.success << r.type;
    }
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_TRUE(g_api.IsConfiguring());

    // The failure of the matching type closes everything in this one call, without a poll: the
    // close signal carries false, the pending data and the configuring flag are cleared, and the
    // progress window disappears.
    dlg->slotConfigureJobFinished(false, 2);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_FALSE(closed[0][0].toBool());
    EXPECT_EQ(dlg->pendingConfigureType(), 0);
    EXPECT_EQ(dlg->pendingDeleteInfo().count, 0);
    EXPECT_FALSE(g_api.IsConfiguring());
    EXPECT_FALSE(dlg->progressWindow()->isVisible());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);

    // A second report of the same job finds nothing pending.
    dlg->slotConfigureJobFinished(false, 2);
    EXPECT_EQ(closed.count(), 1);
    // Removes the hook before boxes, which it refers to, goes out of scope.
    SetMessageBoxAsker({});
}

}  // namespace
