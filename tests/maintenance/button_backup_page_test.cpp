// The one-button backup settings page over a simulated enclosure and a
// private application folder: banners, what Apply stores per controller
// serial, its refusals and Cancel.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "controller/kvraid_api.h"
#include "maintenance/button_backup_page.h"
#include "tests/maintenance/maintenance_fixture.h"

namespace {

// Drives the one-button backup page as a user would, by filling its fields and clicking its
// buttons, and then looks at the fields, the recorded message boxes and the settings file. Entries
// belong to a controller's serial, not to its position, so this scenario gives its two controllers
// different serials. Apply writes the fields to the file; Cancel, a new selection and a refresh
// load them from it again. The scenario must be loaded before the page is built for the page to
// start with a controller.
const QByteArray kTwoControllers = R"({"controllers":[{"serial":11},{"serial":22}],
    "drives":[{"controller":0},{"controller":1}]})";

class ButtonBackupPageTest : public MaintenanceTest {
protected:
    QString settingsPath() const { return folder.filePath(QStringLiteral("BackupInfo.kv")); }
    QByteArray settingsFile() const
    {
        QFile file(settingsPath());
        // A file that cannot be opened and an empty one both give an empty result, so a test that
        // compares contents must first make sure that something was stored.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void fill(ButtonBackupPage& page, const QString& path, const QString& arguments)
    {
        // Only types into the fields. Nothing reaches the file until Apply is clicked.
        page.programPathEdit()->setText(path);
        page.programArgumentsEdit()->setText(arguments);
    }
    static bool inputsEnabled(const ButtonBackupPage& page, bool enabled)
    {
        // True only if all five inputs are in the asked state. Passing false therefore checks that
        // each one is disabled, which is stricter than negating the result for true.
        return page.programPathEdit()->isEnabled() == enabled && page.programArgumentsEdit()->isEnabled() == enabled
               && page.browseButton()->isEnabled() == enabled && page.applyButton()->isEnabled() == enabled
               && page.cancelButton()->isEnabled() == enabled;
    }
};

TEST_F(ButtonBackupPageTest, TheBannerAndInputsFollowTheController)
{
    {
        // Built before any scenario is loaded, and destroyed at the end of the block, so the page
        // further down starts afresh.
        ButtonBackupPage page(&background, 0);
        EXPECT_EQ(page.controllerLabel()->text(), QStringLiteral("No Controller"));
        EXPECT_TRUE(page.programPathEdit()->text().isEmpty());
        EXPECT_TRUE(inputsEnabled(page, false));
    }
    load(kTwoControllers);
    ButtonBackupPage page(&background, 0);
    EXPECT_EQ(page.controllerLabel()->text(), QStringLiteral("Controller 1: One button Backup Settings"));
    EXPECT_TRUE(page.programPathEdit()->text().isEmpty());
    EXPECT_TRUE(page.programArgumentsEdit()->text().isEmpty());
    EXPECT_TRUE(inputsEnabled(page, true));
    page.slotUpdateSelectedInfo(Selection(1, 1, 0x7F));
    EXPECT_EQ(page.controllerLabel()->text(), QStringLiteral("Controller 2: One button Backup Settings"));
    // A controller above 3 is ignored.
    page.slotUpdateSelectedInfo(Selection(1, 4, 0x7F));
    // Still the index chosen before. Indexes count from 0 and the banner from 1, so index 1 is
    // "Controller 2".
    EXPECT_EQ(page.controller(), 1);
}

TEST_F(ButtonBackupPageTest, AnEmptyPathIsRefusedAndTheFileUntouched)
{
    load(kTwoControllers);
    ButtonBackupPage page(&background, 0);
    fill(page, QStringLiteral("/opt/backup/run"), QStringLiteral("--all"));
    page.applyButton()->click();
    const QByteArray stored = settingsFile();
    // Without a stored entry the comparison below would hold for two empty results and prove
    // nothing.
    ASSERT_FALSE(stored.isEmpty());

    fill(page, QString(), QStringLiteral("--other"));
    page.applyButton()->click();
    // The first box belongs to the successful Apply above, the second to the refusal.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[1].title, QStringLiteral("One button Backup Settings"));
    EXPECT_EQ(boxes[1].text, QStringLiteral("The backup program path is empty. Please fill the path."));
    EXPECT_EQ(settingsFile(), stored);
    // A refusal leaves the typed text in place, so the user only has to add the path.
    EXPECT_EQ(page.programArgumentsEdit()->text(), QStringLiteral("--other"));
}

TEST_F(ButtonBackupPageTest, AppliedEntriesReadBackPerControllerSerial)
{
    load(kTwoControllers);
    ButtonBackupPage page(&background, 0);
    // Arguments are optional; only an empty path is refused.
    fill(page, QStringLiteral("/opt/backup/run"), QString());
    page.applyButton()->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Apply the button backup settings successfully."));

    page.slotUpdateSelectedInfo(Selection(1, 1, 0x7F));
    // Nothing is stored for serial 22 yet, so the fields must be cleared and not go on showing the
    // first controller's entry.
    EXPECT_TRUE(page.programPathEdit()->text().isEmpty());
    // The space and the %1 must come through the file unchanged: neither may split the value or be
    // replaced.
    fill(page, QStringLiteral("/usr/bin/other tool"), QStringLiteral("-q %1"));
    page.applyButton()->click();
    // Typed and not applied: Cancel brings the stored entry back.
    fill(page, QStringLiteral("typed"), QStringLiteral("typed too"));
    page.cancelButton()->click();
    EXPECT_EQ(page.programPathEdit()->text(), QStringLiteral("/usr/bin/other tool"));
    EXPECT_EQ(page.programArgumentsEdit()->text(), QStringLiteral("-q %1"));

    page.slotUpdateSelectedInfo(Selection(1, 0, 0x7F));
    EXPECT_EQ(page.programPathEdit()->text(), QStringLiteral("/opt/backup/run"));
    EXPECT_TRUE(page.programArgumentsEdit()->text().isEmpty());
    // Lines end in CR LF and a blank line closes each entry. Empty arguments still get their line.
    // The second entry is checked only up to its serial, which shows that applying it left the
    // first one intact.
    EXPECT_TRUE(settingsFile().startsWith("ControllerSN=11\r\nBackupAPPath=/opt/backup/run\r\nBackupAPArg=\r\n\r\n"
                                          "ControllerSN=22\r\n"));

    // The controllers come back in the other order: each entry stays with
    // its serial.
    const KVC61X_CONTROLLER_INFO first = g_api.CopyController(0);
    // Both copies are taken before either is stored; otherwise the first store would overwrite a
    // record that is still needed.
    const KVC61X_CONTROLLER_INFO second = g_api.CopyController(1);
    g_api.StoreController(0, second, 2);
    g_api.StoreController(1, first, 2);
    page.slotRefreshGUIData();
    // The page still shows index 0, but that controller now has serial 22, so the entry of the
    // second controller appears.
    EXPECT_EQ(page.programPathEdit()->text(), QStringLiteral("/usr/bin/other tool"));
    EXPECT_EQ(page.programArgumentsEdit()->text(), QStringLiteral("-q %1"));
}

TEST_F(ButtonBackupPageTest, ABlankPathIsStoredAndReadBackEmpty)
{
    load(kTwoControllers);
    ButtonBackupPage page(&background, 0);
    // Three spaces are not an empty path, so the refusal does not apply and the entry is stored
    // with a success message.
    fill(page, QStringLiteral("   "), QStringLiteral("x"));
    page.applyButton()->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    // Cancel loads the stored entry again. The blanks do not survive the round trip, while the
    // arguments do.
    page.cancelButton()->click();
    EXPECT_TRUE(page.programPathEdit()->text().isEmpty());
    EXPECT_EQ(page.programArgumentsEdit()->text(), QStringLiteral("x"));
}

TEST_F(ButtonBackupPageTest, AFailedStoreIsReportedAsAFailure)
{
    load(kTwoControllers);
    // Something that is no settings file stands in its place.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("BackupInfo.kv")));
    // A directory now has the settings file's name, so the file cannot be opened for writing and
    // Apply must report it.
    ButtonBackupPage page(&background, 0);
    fill(page, QStringLiteral("/opt/backup/run"), QString());
    page.applyButton()->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Fail to apply the button backup settings!"));
    // The typed path remains after the failure, so Apply can be tried again without typing it
    // anew.
    EXPECT_EQ(page.programPathEdit()->text(), QStringLiteral("/opt/backup/run"));
}

TEST_F(ButtonBackupPageTest, BrowseReplacesOnlyThePath)
{
    load(kTwoControllers);
    ButtonBackupPage page(&background, 0);
    fill(page, QStringLiteral("old"), QStringLiteral("--keep"));
    page.browseButton()->click();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, QStringLiteral("Select backup program file"));
    // The dialog starts in the application folder, whatever path the field holds.
    EXPECT_EQ(dialogs[0].folder, g_api.GetAppFolder());
    EXPECT_TRUE(dialogs[0].filter.isEmpty());
    // The dialog was opened but gave no file name, so the old path stays.
    EXPECT_EQ(page.programPathEdit()->text(), QStringLiteral("old"));
    dialogAnswer = QStringLiteral("/opt/tools/backup now");
    page.browseButton()->click();
    // The chosen name goes into the field as it is, with its space and without added quotes.
    EXPECT_EQ(page.programPathEdit()->text(), dialogAnswer);
    EXPECT_EQ(page.programArgumentsEdit()->text(), QStringLiteral("--keep"));
}

}  // namespace
