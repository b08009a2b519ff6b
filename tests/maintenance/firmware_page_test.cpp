// The firmware page alone over a simulated enclosure: its table, banner and
// controls, the checks before an update, the result texts, and the progress
// poller on the fake clock.

#include <sys/stat.h>

#include <condition_variable>
#include <mutex>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "controller/kvraid_api.h"
#include "controller/module_state.h"
#include "maintenance/firmware_page.h"
#include "simulator/sim_controller.h"
#include "tests/maintenance/maintenance_fixture.h"

namespace {

// Controller 0 updatable from one flash chip; controller 1 with a name that
// fills all 32 bytes, a padded maker and no flash to update.
const QByteArray kTwoControllers = R"({"controllers":[
    {"serial":11,"productName":"KVC61X RAID","manufacturer":"KV Storage","firmwareVersion":4611,
     "versionSuffix":2565,"flashCopies":1,"flash":{"size":8192}},
    {"serial":22,"productName":"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345","manufacturer":"  Padded Maker  ",
     "firmwareVersion":8208,"versionSuffix":0,"flashCopies":0}],
    "drives":[{"controller":0},{"controller":1}]})";

// A missing item gives an empty string, so a cell that was never filled fails as a text mismatch
// instead of a null dereference.
QString Cell(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

// This and ControlsDisabled are not opposites: both are false for a half-locked page, so a test
// catches one control out of step with the other two.
bool ControlsEnabled(const FirmwarePage& page)
{
    return page.browseButton()->isEnabled() && page.updateButton()->isEnabled()
           && page.firmwareFileEdit()->isEnabled();
}

bool ControlsDisabled(const FirmwarePage& page)
{
    return !page.browseButton()->isEnabled() && !page.updateButton()->isEnabled()
           && !page.firmwareFileEdit()->isEnabled();
}

class FirmwarePageTest : public MaintenanceTest {};

TEST_F(FirmwarePageTest, TheTableShowsTheSelectedControllersFirmwareRecord)
{
    load(kTwoControllers);
    // Built after load, since the constructor already fills the table; the next test builds the
    // page first and gets an empty one.
    FirmwarePage page(&background, 0);
    EXPECT_EQ(page.controllerLabel()->text(), QStringLiteral("Controller 1: Firmware Information"));
    QTableWidget* table = page.infoTable();
    // An assert, because item(1, 2) and item(1, 0) are dereferenced below without the null check
    // that Cell makes.
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(Cell(table, 0, 0), QStringLiteral("1."));
    EXPECT_EQ(Cell(table, 3, 0), QStringLiteral("4."));
    EXPECT_EQ(Cell(table, 0, 1), QStringLiteral("Product Name"));
    EXPECT_EQ(Cell(table, 0, 2), QStringLiteral("KVC61X RAID"));
    // Both numbers are shown in hexadecimal: the version 4611 is 0x1203 and reads 1, 2 and 3, the
    // suffix 2565 is 0x0A05 and reads a and 5.
    EXPECT_EQ(Cell(table, 1, 2), QStringLiteral("V1.23 [a/5]"));
    EXPECT_EQ(Cell(table, 2, 2), QStringLiteral("KV Storage"));
    EXPECT_EQ(Cell(table, 3, 2), QStringLiteral("1"));
    EXPECT_EQ(table->item(1, 2)->foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(table->item(1, 0)->flags(), Qt::ItemIsEnabled);
    EXPECT_TRUE(ControlsEnabled(page));
    // The page itself is never shown, so isVisible would be false whatever the page did;
    // isVisibleTo asks whether the bar would show along with its page.
    EXPECT_FALSE(page.progressBar()->isVisibleTo(&page));

    // Another controller: a 32-byte name without a zero byte shows whole, a
    // padded one without its blanks; flash number 0 disables the update.
    page.firmwareFileEdit()->setText(QStringLiteral("/kept/path.bin"));
    page.slotUpdateSelectedInfo(Selection(1, 1, 0x7F));
    EXPECT_EQ(page.controller(), 1);
    EXPECT_EQ(page.controllerLabel()->text(), QStringLiteral("Controller 2: Firmware Information"));
    EXPECT_EQ(Cell(table, 0, 2), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));
    // 8208 is 0x2010: 2, then 0, then the low byte as 10.
    EXPECT_TRUE(Cell(table, 1, 2).startsWith(QStringLiteral("V2.010")));
    EXPECT_EQ(Cell(table, 2, 2), QStringLiteral("Padded Maker"));
    EXPECT_EQ(Cell(table, 3, 2), QStringLiteral("0"));
    EXPECT_TRUE(ControlsDisabled(page));
    EXPECT_EQ(page.firmwareFileEdit()->text(), QStringLiteral("/kept/path.bin"));

    // A controller byte out of range or too short a record changes nothing.
    page.slotUpdateSelectedInfo(Selection(1, 9, 0x7F));
    page.slotUpdateSelectedInfo(QByteArray(1, '\0'));
    EXPECT_EQ(page.controller(), 1);
    page.slotUpdateSelectedInfo(Selection(1, 0, 0x7F));
    EXPECT_TRUE(ControlsEnabled(page));
}

TEST_F(FirmwarePageTest, WithoutAControllerThePageIsEmptyAndLocked)
{
    FirmwarePage page(&background, 0);
    EXPECT_EQ(page.controllerLabel()->text(), QStringLiteral("No Firmware Information"));
    EXPECT_EQ(page.infoTable()->rowCount(), 0);
    EXPECT_TRUE(ControlsDisabled(page));
    EXPECT_FALSE(page.progressBar()->isVisibleTo(&page));

    // The controller comes; the refresh fills the page, and empties it again
    // when the controller goes.
    load(kTwoControllers);
    page.slotRefreshGUIData();
    EXPECT_EQ(page.infoTable()->rowCount(), 4);
    EXPECT_TRUE(ControlsEnabled(page));
    g_api.SetHasController(false);
    page.slotRefreshGUIData();
    EXPECT_EQ(page.infoTable()->rowCount(), 0);
    EXPECT_EQ(page.controllerLabel()->text(), QStringLiteral("No Firmware Information"));
    EXPECT_TRUE(ControlsDisabled(page));
}

TEST_F(FirmwarePageTest, BrowseFillsThePathOnlyWhenAFileIsChosen)
{
    load(kTwoControllers);
    FirmwarePage page(&background, 0);
    page.firmwareFileEdit()->setText(QStringLiteral("typed.bin"));
    // dialogAnswer is still empty here, which stands for a cancelled dialog, so the typed path has
    // to stay. The slot is called directly; the second round goes through the button and so checks
    // its connection too.
    page.slotBrowse();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, FileDialogKind::Open);
    EXPECT_EQ(dialogs[0].caption, QStringLiteral("Select firmware file"));
    EXPECT_EQ(dialogs[0].folder, g_api.GetAppFolder());
    EXPECT_EQ(dialogs[0].filter, QStringLiteral("binary file (*.bin)"));
    EXPECT_EQ(page.firmwareFileEdit()->text(), QStringLiteral("typed.bin"));
    dialogAnswer = QStringLiteral("/images/new firmware.bin");
    page.browseButton()->click();
    EXPECT_EQ(page.firmwareFileEdit()->text(), dialogAnswer);
}

TEST_F(FirmwarePageTest, AnUpdateIsRefusedBeforeAnythingStarts)
{
    load(kTwoControllers);
    sim::SimController& chip = enclosure.controller(0);
    // The name field begins at byte 96 and KVC61X RAID takes 11 characters, so its zero byte is at
    // 96 + 11. The byte changed next leaves the name the same as text, yet the page has to ask.
    std::vector<uint8_t> otherName = firmwareImage(chip, 1024);
    otherName[96 + 12] = 'x';   // after the name's zero byte
    const QString lines = QStringLiteral(
        "Incorrect binary format! Fail to update the firmware!\nPlease update the firmware again!\n"
        "Please don't restart the system unless you update the firmware successfully!");
    struct Case {
        const char* what;
        QString path;
        bool flagSet;
        QMessageBox::Icon icon;
        QString text;
    };
    // The question has to stay the last case, because the checks after the loop read the box it
    // left behind. Three blanks count as a path and fail only at opening, and 511 bytes are
    // refused with the same text as an empty file.
    const Case cases[] = {
        {"an update already running", writeFile("a.bin", firmwareImage(chip, 1024)), true, QMessageBox::Warning,
         QStringLiteral("The previous firmware update has not finished yet.\nPlease do it again when the previous "
                        "firmware update has finished.")},
        {"no path", QString(), false, QMessageBox::Warning,
         QStringLiteral("No firmware file is selected. Please select a firmware file for update.")},
        {"a path of blanks", QStringLiteral("   "), false, QMessageBox::Critical,
         QStringLiteral("Fail to open the firmware file!")},
        {"a missing file", folder.filePath("missing.bin"), false, QMessageBox::Critical,
         QStringLiteral("Fail to open the firmware file!")},
        {"a folder", folder.path(), false, QMessageBox::Critical, QStringLiteral("Fail to open the firmware file!")},
        {"an empty file", writeFile("empty.bin", {}), false, QMessageBox::Warning, lines},
        {"a file without a whole header", writeFile("short.bin", std::vector<uint8_t>(511, 0x4B)), false,
         QMessageBox::Warning, lines},
        {"another product name, answered No", writeFile("other.bin", otherName), false, QMessageBox::Warning,
         QStringLiteral("The product name in the specified firmware binary file is mismatched with the controller "
                        "firmware.\nDo you want to continue it?")},
    };
    // The fixture's own answer to the question would be Yes, which lets the update go on; No keeps
    // the last case a refusal.
    answer = [](const MessageBoxRequest& r) {
        return (r.buttons & QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FirmwarePage page(&background, 0);
        QSignalSpy started(&page, &FirmwarePage::FirmwareUpdateSignal);
        boxes.clear();
        g_api.SetFirmwareUpdating(c.flagSet);
        page.firmwareFileEdit()->setText(c.path);
        page.updateButton()->click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].icon, c.icon);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Firmware Update"));
        EXPECT_EQ(boxes[0].text, c.text);
        // A refusal leaves the flag as it found it: it must not end the run that set it in the
        // first case, nor leave it set in the others, where later updates would then be refused.
        EXPECT_EQ(g_api.IsFirmwareUpdating(), c.flagSet);
        EXPECT_TRUE(started.isEmpty());
        EXPECT_FALSE(page.isUpdateRunning());
        EXPECT_FALSE(page.progressBar()->isVisibleTo(&page));
        EXPECT_TRUE(ControlsEnabled(page));
        g_api.SetFirmwareUpdating(false);
    }
    // The question offers Yes and No, No first.
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes[0].defaultButton, QMessageBox::No);
    EXPECT_EQ(enclosure.controller(0).flash.size(), 0u);   // no chip was touched
}

TEST_F(FirmwarePageTest, EachResultHasItsBoxAndText)
{
    const QString again = QStringLiteral(
        "\nPlease update the firmware again!\n"
        "Please don't restart the system unless you update the firmware successfully!");
    struct Case {
        int code;
        QMessageBox::Icon icon;
        QString text;
    };
    // Of these codes only -2, 10 and 14 carry the advice to update again and not to restart; a
    // file that could not be opened or read does not. 16 and 17 share one fallback text.
    const Case cases[] = {
        {0, QMessageBox::Information,
         QStringLiteral("Update the firmware successfully! Please shutdown the system and then restart it to take "
                        "effect!")},
        {-4, QMessageBox::Warning, QStringLiteral("Fail to read the firmware file!")},
        {-3, QMessageBox::Warning, QStringLiteral("Fail to open the firmware file!")},
        {-2, QMessageBox::Warning, QStringLiteral("Incorrect vendor id! Fail to update the firmware!") + again},
        {10, QMessageBox::Warning, QStringLiteral("Fail to erase the flash!") + again},
        {14, QMessageBox::Warning, QStringLiteral("Fail to verify the flash!") + again},
        {16, QMessageBox::Warning, QStringLiteral("Unknown error! Fail to update the firmware!")},
        {17, QMessageBox::Warning, QStringLiteral("Unknown error! Fail to update the firmware!")},
    };
    load(kTwoControllers);
    FirmwarePage page(&background, 0);
    QSignalSpy ended(&page, &FirmwarePage::FirmwareUpdateSignal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        boxes.clear();
        page.slotUpdateFinish(c.code);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].icon, c.icon);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok);
        EXPECT_TRUE(ControlsEnabled(page));
        ASSERT_FALSE(ended.isEmpty());
        EXPECT_FALSE(ended.takeLast().at(0).toBool());
    }
}

TEST_F(FirmwarePageTest, ARefreshDuringAnUpdateLeavesItsControlsAndBarAlone)
{
    load(kTwoControllers);
    sim::SimController& chip = enclosure.controller(0);
    const std::vector<uint8_t> image = firmwareImage(chip, 1024);
    FirmwarePage page(&background, 0);
    page.firmwareFileEdit()->setText(writeFile("fw.bin", image));

    // The device is held elsewhere: the worker waits, the run stays on.
    ASSERT_TRUE(g_api.SetDeviceBusy(true));
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    // The clock calls this on the thread that pauses, so a held pause stops a worker while the
    // test goes on. 50 ms is the poller's step, as the ProgressPollerTest cases show; pauses of
    // lengths not named here pass at once.
    clock.setOnPause([&](int64_t ms) {
        if (ms != 10 && ms != 50)
            return;
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return open; });
    });
    QSignalSpy signal(&page, &FirmwarePage::FirmwareUpdateSignal);
    // The result box stays open until the poller has caught up with the flash.
    answer = [&](const MessageBoxRequest& r) {
        // Only the success box waits: the refusal of the second start comes while the bar is held
        // at 0, and waiting there would run into the 60-second guard.
        if (r.icon == QMessageBox::Information) {
            EXPECT_TRUE(waitFor([&] { return page.progressBar()->value() == 100; }));
        }
        return QMessageBox::Ok;
    };
    page.updateButton()->click();
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(signal.size(), 1);
    EXPECT_TRUE(signal.at(0).at(0).toBool());
    EXPECT_TRUE(g_api.IsFirmwareUpdating());
    EXPECT_TRUE(page.progressBar()->isVisibleTo(&page));
    EXPECT_EQ(page.progressBar()->value(), 0);

    page.slotRefreshGUIData();
    page.slotUpdateSelectedInfo(Selection(1, 1, 0x7F));
    // Controller 0 can be updated, so on an idle page this selection would free the controls, as
    // in the first test. The lock seen below therefore comes from the running update.
    page.slotUpdateSelectedInfo(Selection(1, 0, 0x7F));
    EXPECT_EQ(page.infoTable()->rowCount(), 4);
    EXPECT_TRUE(ControlsDisabled(page));
    EXPECT_TRUE(page.progressBar()->isVisibleTo(&page));
    // A second start is refused while the first runs.
    page.slotUpdate();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("The previous firmware update has not finished yet.")));

    // Let it go: the flash ends, the box shows, the page is free again.
    g_api.SetDeviceBusy(false);
    {
        // Set under the mutex, so a thread between its test of open and its sleep cannot miss the
        // change.
        std::lock_guard<std::mutex> lock(m);
        open = true;
    }
    cv.notify_all();
    ASSERT_TRUE(waitFor([&] { return !page.isUpdateRunning(); }));
    // The callback holds references to m, cv and open, while the clock is the fixture's and
    // outlives them, so it is taken out before this test returns.
    clock.setOnPause({});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].icon, QMessageBox::Information);
    EXPECT_FALSE(g_api.IsFirmwareUpdating());
    EXPECT_FALSE(g_api.IsDeviceBusy());
    EXPECT_FALSE(page.progressBar()->isVisibleTo(&page));
    EXPECT_EQ(page.progressBar()->value(), 100);
    EXPECT_TRUE(ControlsEnabled(page));
    ASSERT_EQ(signal.size(), 2);
    EXPECT_FALSE(signal.at(1).at(0).toBool());
}

TEST_F(FirmwarePageTest, TheWorkerLoadsOnlyWholeRegularFiles)
{
    const std::vector<uint8_t> bytes(1500, 0x5A);
    const QString pipe = folder.filePath(QStringLiteral("pipe.bin"));
    // Nothing opens the other end, so an ordinary blocking open for reading would not return. Mode
    // 0600 lets the owner read the pipe, so the refusal is not one of permissions.
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    struct Case {
        QString path;
        int result;
        size_t size;
    };
    const Case cases[] = {
        {writeFile(QStringLiteral("fw.bin"), bytes), 0, bytes.size()},
        {writeFile(QStringLiteral("empty.bin"), {}), 0, 0},
        {folder.filePath(QStringLiteral("missing.bin")), kFirmwareOpenFailed, 0},
        {folder.path(), kFirmwareOpenFailed, 0},
        // A pipe would block the worker for good.
        {pipe, kFirmwareOpenFailed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Starts with seven bytes in it, so a size of 0 after a failure proves that the old
        // content was dropped and not just left alone.
        std::vector<uint8_t> image(7, 1);
        EXPECT_EQ(LoadFirmwareImage(c.path, image), c.result);
        EXPECT_EQ(image.size(), c.size);
    }
}

// The poller alone: the progress value is set as the fake clock's pauses
// pass, and what it reports is recorded.
class ProgressPollerTest : public MaintenanceTest {
protected:
    struct Run {
        std::vector<int> reported;
        std::vector<int64_t> pauses;
    };

    // values[i] becomes the progress after the i-th pause; stopAt requests a
    // stop during that pause (-1: never).
    Run poll(int start, std::vector<int> values, int stopAt = -1)
    {
        kvc::Module().firmwareProgress.store(start);
        FirmwareUpdateProgressThread poller;
        // The spy records on the thread that emits, here the poller's, so it is read only after
        // wait has returned.
        QSignalSpy spy(&poller, &FirmwareUpdateProgressThread::StatusChanged);
        size_t next = 0;
        int count = 0;
        // Runs on the poller's thread, which alone uses count and next while it lives, so they
        // need no lock. The count before the increment is compared: stopAt 4 matches the fifth
        // pause, and -1 matches none.
        clock.setOnPause([&](int64_t) {
            if (count++ == stopAt)
                poller.requestStop();
            // Once values is used up the progress keeps its last value, so a list that does not
            // end in 100 needs stopAt to end the run.
            if (next < values.size())
                kvc::Module().firmwareProgress.store(values[next++]);
        });
        clock.clearPauses();
        poller.setProgressData(0);
        poller.start();
        EXPECT_TRUE(poller.wait(QDeadlineTimer(60000)));
        clock.setOnPause({});
        Run run;
        for (const QList<QVariant>& args : spy)
            run.reported.push_back(args.at(0).toInt());
        run.pauses = clock.pauses();
        return run;
    }
};

TEST_F(ProgressPollerTest, AStaleHundredWaitsInSecondStepsAndKeepsTheBarAtZero)
{
    // The earlier run's 100 stays for three seconds, then the new flash runs.
    const Run run = poll(100, {100, 100, 0, 0, 40, 40, 20, 70, 100});
    // Three looks find 100 and wait a second each; the third pause brings 0, and from there the
    // steps are 50 ms. The first 40 is reported, its repeat and the drop to 20 are not, then 70
    // and 100 follow. The final 100 ends the run without another pause.
    EXPECT_EQ(run.reported, (std::vector<int>{40, 70, 100}));
    EXPECT_EQ(run.pauses, (std::vector<int64_t>{1000, 1000, 1000, 50, 50, 50, 50, 50, 50}));
}

TEST_F(ProgressPollerTest, ThirtySecondsWithoutANewFlashReportHundredOnce)
{
    const Run run = poll(100, {});
    EXPECT_EQ(run.reported, (std::vector<int>{100}));
    // 30 pauses of 1000 ms make the 30 seconds. The thread then reports the 100 it has seen all
    // along and ends by itself, with no stop requested.
    EXPECT_EQ(run.pauses, std::vector<int64_t>(30, 1000));
}

TEST_F(ProgressPollerTest, AStaleValueBelowHundredIsReportedAtOnceAndOnlyNewHighsFollow)
{
    // A retried copy drops the value; the bar never goes back.
    const Run run = poll(30, {30, 10, 35, 35, 99, 100});
    // 30 goes out before the first pause. The repeated 30, the drop to 10 and the second 35 are
    // passed over, since none is above the highest value reported so far; 35, 99 and 100 are.
    EXPECT_EQ(run.reported, (std::vector<int>{30, 35, 99, 100}));
    EXPECT_EQ(run.pauses, std::vector<int64_t>(6, 50));
}

TEST_F(ProgressPollerTest, AStopEndsItWithinOnePause)
{
    // A failed flash stays below 100: only the page's stop ends the polling,
    // during a 50 ms pause as during a 1 s one.
    Run run = poll(12, {}, 4);
    EXPECT_EQ(run.reported, (std::vector<int>{12}));
    EXPECT_EQ(run.pauses, std::vector<int64_t>(5, 50));
    // stopAt 2 is the third pause, well within the 30 seconds, so the stale 100 is not reported: a
    // stop does not push the bar to its end.
    run = poll(100, {}, 2);
    EXPECT_TRUE(run.reported.empty());
    EXPECT_EQ(run.pauses, std::vector<int64_t>(3, 1000));
}

}  // namespace
