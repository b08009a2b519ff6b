// The wizard window with its own pictures: shape, place, captions, texts and
// buttons in each state, the progress bar, dragging, and the worker.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

#include "setup/message_box.h"
#include "setup/setup_dlg.h"
#include "setup/setup_message.h"
#include "setup_app_fixture.h"

namespace {

// Gives each wizard test a written package, the wizard's resources and a loaded ENU language. The
// fixture owns the language and make() lends its address to each dialog, so a dialog must die
// before the fixture does; the tests keep theirs in locals.
class SetupDlgTest : public SetupAppTest {
protected:
    void SetUp() override
    {
        SetupAppTest::SetUp();
        InitSetupResources();
        writePackage(kIni);
        writeLanguage("ENU");
        m_language = SetupLanguage::Load(package() + "setupENU.dll", "ENU");
        // A fatal failure in SetUp makes googletest skip the test body, so make() never
        // dereferences an empty optional.
        ASSERT_TRUE(m_language);
    }

    // Removal is 0 for the installing wizard and 1 for the removing one. Each call builds a new
    // dialog that reads setup.ini afresh, so a test can rewrite that file and call this again to
    // see the effect.
    std::unique_ptr<CSetupDlg> make(int removal)
    {
        return std::make_unique<CSetupDlg>(package(), removal, &*m_language);
    }

    std::optional<SetupLanguage> m_language;
};

// The cast is unchecked: the id must belong to a button, or the result is a wrongly typed pointer.
QAbstractButton* Button(CSetupDlg& dlg, int id)
{
    return static_cast<QAbstractButton*>(dlg.GetDlgItem(id));
}

CLabelCtrl* Label(CSetupDlg& dlg, int id)
{
    return static_cast<CLabelCtrl*>(dlg.GetDlgItem(id));
}

QProgressBar* Bar(CSetupDlg& dlg)
{
    return static_cast<QProgressBar*>(dlg.GetDlgItem(CSetupDlg::IDC_PROGRESS));
}

// Delivers the event at once through sendEvent, so the caller can check the dialog on its next
// line. That is also why the event may live on the stack; a queued one would have to be on the
// heap.
void Post(CSetupDlg& dlg, int wParam, int lParam)
{
    SetupProgressEvent event(wParam, lParam);
    QCoreApplication::sendEvent(&dlg, &event);
}

TEST_F(SetupDlgTest, TheWindowIsShapedCentredAndLaidOut)
{
    const auto dlg = make(0);
    EXPECT_EQ(dlg->size(), QSize(584, 411));
    EXPECT_TRUE(dlg->windowFlags() & Qt::FramelessWindowHint);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The offsets are half of 584 and half of 411 rounded down. On a 1280 x 1024 screen the window
    // lands at 640 - 292 = 348 and 512 - 205 = 307.
    EXPECT_EQ(dlg->pos(), QPoint(screen.width() / 2 - 292, screen.height() / 2 - 205));

    // Magenta is cut away: the corners, and no other pixel.
    const QRegion mask = dlg->mask();
    for (const QPoint corner : {QPoint(0, 0), QPoint(583, 0), QPoint(0, 410), QPoint(583, 410)})
        EXPECT_FALSE(mask.contains(corner));
    EXPECT_TRUE(mask.contains(QPoint(292, 205)));
    const QImage background(QStringLiteral(":/setup/130.bmp"));
    // Fatal, because the loops below read pixels at fixed coordinates up to 583, 410.
    ASSERT_EQ(background.size(), QSize(584, 411));
    // The rectangles of a QRegion do not overlap, so their summed areas are the number of pixels
    // the mask keeps.
    qint64 kept = 0;
    for (const QRect& r : mask)
        kept += qint64(r.width()) * r.height();
    // Counts the pixels that are not magenta. The 0xFFFFFF mask drops the alpha byte, which
    // pixel() returns along with the colour.
    qint64 opaque = 0;
    for (int y = 0; y < 411; ++y)
        for (int x = 0; x < 584; ++x)
            opaque += (background.pixel(x, y) & 0xFFFFFF) != 0xFF00FF;
    EXPECT_EQ(kept, opaque);
    EXPECT_LT(kept, 584 * 411);

    // The start button and Finish share one rectangle, so just one of them may be shown at a time.
    const struct {
        int id;
        QRect geometry;
        bool shown;
    } controls[] = {
        {CSetupDlg::IDC_TITLE, QRect(14, 7, 524, CSetupDlg::kTitleHeight), true},
        {CSetupDlg::IDC_MESSAGE, QRect(35, 55, 514, 35), true},
        {CSetupDlg::IDC_DETAIL, QRect(200, 170, 354, 60), true},
        {CSetupDlg::IDC_CLOSE, QRect(552, 11, 20, 17), true},
        {CSetupDlg::IDC_START, QRect(312, 380, 111, 22), true},
        {CSetupDlg::IDOK, QRect(312, 380, 111, 22), false},
        {CSetupDlg::IDCANCEL, QRect(451, 380, 111, 22), true},
        {CSetupDlg::IDC_PROGRESS, QRect(205, 235, 339, 30), false},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(dlg->GetDlgItem(c.id)->geometry(), c.geometry);
        // The dialog has not been shown, so isVisible() would be false for each control.
        // isVisibleTo() tells whether the control would appear once the dialog does.
        EXPECT_EQ(dlg->GetDlgItem(c.id)->isVisibleTo(dlg.get()), c.shown);
    }
    // The launch box: its picture's height and room for its text.
    QWidget* launch = dlg->GetDlgItem(CSetupDlg::IDC_LAUNCH);
    EXPECT_EQ(launch->pos(), QPoint(200, 235));
    EXPECT_EQ(launch->height(), 24 + 4);
    // A lower bound, not an exact width: the text's width depends on the font of the machine that
    // runs the test.
    EXPECT_GT(launch->width(), 21 + QFontMetrics(dlg->font()).horizontalAdvance("T20"));
    EXPECT_FALSE(launch->isVisibleTo(dlg.get()));
}

TEST_F(SetupDlgTest, CaptionsNameTheProductAndTheWizard)
{
    EXPECT_EQ(make(0)->Caption(), "Kavrion HW RAID Manager - Installation Wizard");
    const auto removal = make(1);
    EXPECT_EQ(removal->Caption(), "Kavrion HW RAID Manager - Uninstallation Wizard");
    EXPECT_EQ(removal->windowTitle(), removal->Caption());
    EXPECT_EQ(Label(*removal, CSetupDlg::IDC_TITLE)->GetCaption(), removal->Caption());
    EXPECT_EQ(Label(*removal, CSetupDlg::IDC_TITLE)->GetForeColor(), RGB(85, 0, 0));

    // An empty AppName: no caption, no suffix; a missing one: the default.
    writeFile(package() + "setup.ini", "[Startup]\nAppName=\n");
    // Both modes are tried, since each has its own suffix that must stay away when the name is
    // empty.
    for (int mode : {0, 1}) {
        const auto dlg = make(mode);
        EXPECT_EQ(dlg->Caption(), "");
        EXPECT_EQ(dlg->windowTitle(), "");
        EXPECT_EQ(Label(*dlg, CSetupDlg::IDC_TITLE)->GetCaption(), "");
    }
    // An empty file has no AppName key at all, which is the missing case, unlike the key without a
    // value above.
    writeFile(package() + "setup.ini", "");
    EXPECT_EQ(make(0)->Caption(), "Kavrion HW RAID Manager - Installation Wizard");
}

// What each control shows in each state: start button, Cancel, close button,
// Finish, progress bar, launch box, message and detail.
struct StateCase {
    // Becomes the last part of the test's name, so it must be unique and hold nothing but letters,
    // digits and underscores.
    const char* name;
    int removal;
    // Written as plain numbers in the table, which pins the message values too: 2 and 3 end an
    // installation well or badly, 5 and 6 a removal.
    int end;  // the end message, 0 for none
    // False leaves the dialog as its constructor made it; true sends the start message of the
    // row's mode first.
    bool started;
    bool startShown, startEnabled, cancelEnabled, closeEnabled, finishShown, barShown, launchShown;
    // Compared even in states where the start button is hidden: its text stays what it was.
    const char* startText;
    const char* message;
    const char* detail;
};

class States : public SetupDlgTest, public ::testing::WithParamInterface<StateCase> {};

// Brings a new dialog into the row's state by messages alone, with no worker and no timer, then
// compares each control. A start message carries 0 and an end message 1, in the order the dialog
// would get them from real work.
TEST_P(States, ShowTheirControlsAndTexts)
{
    const StateCase& c = GetParam();
    const auto dlg = make(c.removal);
    if (c.started)
        Post(*dlg, c.removal ? CSetupDlg::kRemoveStart : CSetupDlg::kInstallStart, 0);
    if (c.end)
        Post(*dlg, c.end, 1);
    QWidget* start = dlg->GetDlgItem(CSetupDlg::IDC_START);
    EXPECT_EQ(start->isVisibleTo(dlg.get()), c.startShown);
    EXPECT_EQ(start->isEnabled(), c.startEnabled);
    EXPECT_EQ(Button(*dlg, CSetupDlg::IDC_START)->text(), c.startText);
    EXPECT_EQ(dlg->GetDlgItem(CSetupDlg::IDCANCEL)->isEnabled(), c.cancelEnabled);
    EXPECT_EQ(dlg->GetDlgItem(CSetupDlg::IDC_CLOSE)->isEnabled(), c.closeEnabled);
    EXPECT_EQ(dlg->GetDlgItem(CSetupDlg::IDOK)->isVisibleTo(dlg.get()), c.finishShown);
    // Finish is enabled in each state, even while hidden; showing it is what makes it usable.
    EXPECT_TRUE(dlg->GetDlgItem(CSetupDlg::IDOK)->isEnabled());
    EXPECT_EQ(Bar(*dlg)->isVisibleTo(dlg.get()), c.barShown);
    auto* launch = static_cast<CBmpBtnCtrl*>(dlg->GetDlgItem(CSetupDlg::IDC_LAUNCH));
    EXPECT_EQ(launch->isVisibleTo(dlg.get()), c.launchShown);
    // The launch box is ticked exactly when it is shown, which is after a successful installation.
    // A removal or a failure must leave it unticked.
    EXPECT_EQ(launch->GetChecked(), c.launchShown ? 1 : 0);
    EXPECT_EQ(launch->text(), c.removal ? "" : "T20");
    EXPECT_EQ(Label(*dlg, CSetupDlg::IDC_MESSAGE)->GetCaption(), c.message);
    EXPECT_EQ(Label(*dlg, CSetupDlg::IDC_DETAIL)->GetCaption(), c.detail);
    EXPECT_EQ(Button(*dlg, CSetupDlg::IDOK)->text(), "T3");
    EXPECT_EQ(Button(*dlg, CSetupDlg::IDCANCEL)->text(), "T2");
    // Holds for failures as well, and for rows where the bar is already hidden: the end message
    // fills it whatever the outcome.
    if (c.end) {
        EXPECT_EQ(Bar(*dlg)->value(), 100);
    }
}

// Of the finished states, Removed alone keeps the bar. In Installed the launch box stands in its
// place, at 200, 235 against the bar's 205, 235, and after a failure neither is shown.
INSTANTIATE_TEST_SUITE_P(
    Wizards, States,
    ::testing::Values(
        StateCase{"InstallReady", 0, 0, false, true, true, true, true, false, false, false, "T1", "T5", "T4"},
        StateCase{"Installing", 0, 0, true, true, false, false, false, false, true, false, "T1", "T16", "T6"},
        StateCase{"Installed", 0, 2, true, false, false, false, true, true, false, true, "T1", "T7", "T8"},
        StateCase{"InstallFailed", 0, 3, true, false, false, false, true, true, false, false, "T1", "T9", "T8"},
        StateCase{"RemoveReady", 1, 0, false, true, true, true, true, false, false, false, "T10", "T11", "T12"},
        StateCase{"Removing", 1, 0, true, true, false, false, false, false, true, false, "T10", "T17", "T13"},
        StateCase{"Removed", 1, 5, true, false, false, false, true, true, true, false, "T10", "T15", "T8"},
        StateCase{"RemoveFailed", 1, 6, true, false, false, false, true, true, false, false, "T10", "T14", "T8"}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(SetupDlgTest, TheBarCreepsToNinetyFiveAndJumpsToTheEnd)
{
    const auto dlg = make(1);
    Post(*dlg, CSetupDlg::kRemoveStart, 0);
    EXPECT_EQ(Bar(*dlg)->value(), 0);
    EXPECT_EQ(Bar(*dlg)->minimum(), 0);
    EXPECT_EQ(Bar(*dlg)->maximum(), 100);
    // Each tick adds 5, so 19 ticks make 95. The twentieth, sent below, must not reach 100, which
    // is kept for the end message.
    for (int tick = 1; tick <= 19; ++tick)
        dlg->OnTimer(CSetupDlg::kProgressTimer);
    EXPECT_EQ(Bar(*dlg)->value(), 95);
    dlg->OnTimer(CSetupDlg::kProgressTimer);
    dlg->OnTimer(7);  // another timer moves nothing
    EXPECT_EQ(Bar(*dlg)->value(), 95);
    Post(*dlg, CSetupDlg::kRemoveEnd, 1);
    EXPECT_EQ(Bar(*dlg)->value(), 100);
    // Strays change nothing: an unknown phase, a start carrying 1.
    Post(*dlg, 9, 1);
    // Were this start accepted, the message would change from T15 to that of a running wizard.
    Post(*dlg, CSetupDlg::kInstallStart, 1);
    EXPECT_EQ(Label(*dlg, CSetupDlg::IDC_MESSAGE)->GetCaption(), "T15");
}

// While the worker runs, neither Escape nor closing the window ends the
// dialog; afterwards Finish does, with the launch box's answer.
TEST_F(SetupDlgTest, NothingEndsTheDialogWhileItWorks)
{
    // Atomic because the GUI thread sets it while the worker polls it. These locals are declared
    // before the dialog and captured by reference, so they outlive it.
    std::atomic<bool> release{false};
    std::atomic<bool> ran{false};
    QString seenFolder;
    SetSetupWork([&](const QString& sourceFolder, const SETUP_INFO& info, int removal) {
        seenFolder = sourceFolder;
        EXPECT_EQ(info.appName, "Kavrion HW RAID Manager");
        EXPECT_EQ(removal, 0);
        // Holds the worker inside its job until the test has tried each way of closing the dialog.
        while (!release)
            QThread::yieldCurrentThread();
        ran = true;
        return true;
    });
    const auto dlg = make(0);
    dlg->show();
    Button(*dlg, CSetupDlg::IDC_START)->click();
    // The bar appears with the working state, so this waits, with events running, until the dialog
    // has really entered it.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !Bar(*dlg)->isHidden(); }));
    EXPECT_TRUE(dlg->IsWorking());
    dlg->reject();
    // close() returns false when the dialog has refused the close event.
    EXPECT_FALSE(dlg->close());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.get(), &escape);
    EXPECT_TRUE(dlg->isVisible());
    Button(*dlg, CSetupDlg::IDC_START)->click();  // disabled: no second worker

    release = true;
    // The result leaves NotRun once the work has come back. seenFolder is a plain QString written
    // by the worker, so it is read after this point and not before.
    ASSERT_TRUE(ProcessEventsUntil([&] { return dlg->Result() != CSetupDlg::WorkResult::NotRun; }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(seenFolder, package());
    EXPECT_EQ(dlg->Result(), CSetupDlg::WorkResult::Succeeded);
    // Enter presses Finish now.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the dialog itself, which passes Enter on to its default button.
    QCoreApplication::sendEvent(dlg.get(), &enter);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->LaunchFlag(), 1);
}

// The engine's message from the worker is a box the GUI thread shows; the
// worker goes on only after it has been closed.
TEST_F(SetupDlgTest, TheWorkersMessagesAreShownByTheGuiThread)
{
    InstallMessageBoxSink();
    std::atomic<bool> boxClosed{false};
    std::atomic<bool> waited{false};
    // Stands in for the box on the screen. Returning from the hook counts as the user closing it,
    // so the test needs no click.
    SetMessageBoxHook([&](const QString& caption, const QString& text) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        m_boxes.emplace_back(caption, text);
        boxClosed = true;
    });
    SetSetupWork([&](const QString&, const SETUP_INFO&, int) {
        ShowFailMessage("Fail to copy setup!");
        // Records whether the hook had already run when ShowFailMessage returned. If the call did
        // not block, this could still be false.
        waited = boxClosed.load();
        return false;
    });
    const auto dlg = make(0);
    RunTheWork(*dlg);
    EXPECT_TRUE(waited);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.front(), std::make_pair(QString("Fail"), QString("Fail to copy setup!")));
    EXPECT_EQ(dlg->Result(), CSetupDlg::WorkResult::Failed);
    EXPECT_EQ(Label(*dlg, CSetupDlg::IDC_MESSAGE)->GetCaption(), "T9");
}

TEST_F(SetupDlgTest, ABackgroundPressDragsTheWindow)
{
    const auto dlg = make(0);
    dlg->show();
    const QPoint start = dlg->pos();
    const QPoint at(100, 390);  // the footer, left of the buttons
    // The press must hit the dialog itself; a child under the point would make this a test of
    // something else.
    ASSERT_EQ(dlg->childAt(at), nullptr);
    const QPoint global = start + at;
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.get(), &press);
    // A move names no button as its cause but lists the left one as held. Local and global
    // positions shift by the same 30, -20.
    QMouseEvent move(QEvent::MouseMove, at + QPoint(30, -20), global + QPoint(30, -20), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.get(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global + QPoint(30, -20), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.get(), &release);
    EXPECT_EQ(dlg->pos(), start + QPoint(30, -20));
    // No button is held any more, so this move must leave the window where the drag put it.
    QMouseEvent after(QEvent::MouseMove, at, global + QPoint(60, 60), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.get(), &after);
    EXPECT_EQ(dlg->pos(), start + QPoint(30, -20));
}

TEST_F(SetupDlgTest, AMissingBackgroundIsSaidAndTheWindowKeepsItsSize)
{
    QTemporaryDir empty;
    const QString previous = SetSkinResourceRoot(empty.path());
    const auto dlg = make(0);
    // Put back before the checks, since a failed ASSERT returns early and would leave later tests
    // with the empty root.
    SetSkinResourceRoot(previous);
    // One message, although the pictures of the buttons are missing as well.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages.front(), std::make_pair(QCoreApplication::applicationName(), QString("Error loading bitmap")));
    EXPECT_EQ(dlg->size(), QSize(584, 411));
    EXPECT_EQ(dlg->mask(), QRegion(0, 0, 584, 411));
    // Cancel keeps its place but has no size, as it takes its size from its picture.
    EXPECT_EQ(dlg->GetDlgItem(CSetupDlg::IDCANCEL)->geometry(), QRect(451, 380, 0, 0));
}

}  // namespace
