// The main window: its product identity, geometry, modes and tabs, the
// firmware-update lock, the mute button, the About window and the rebuild
// strip, over a simulated enclosure.

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include "config_basic/configuration_page.h"
#include "controller/kvraid_api.h"
#include "controller/module_state.h"
#include "maintenance/firmware_page.h"
#include "maintenance/raid_misc_setting_page.h"
#include "platform/drive_layer.h"
#include "shell/about_window.h"
#include "shell/process_objects.h"
#include "shell/skin_button.h"
#include "simulator/scenario.h"
#include "status/raid_disk_page.h"
#include "app/strip_animation.h"
#include "tests/app/main_window_fixture.h"

namespace {

// Two controllers, the first with a buzzer (feature bit 1000000h), the second
// without; each with one plain disk.
const QByteArray kTwoControllers = R"({"controllers":[
    {"serial":11,"featureWord":29364337,"disks":[{"port":0,"model":"A","serial":"1","capacity":500}]},
    {"serial":22,"featureWord":12587057,"disks":[{"port":1,"model":"B","serial":"2","capacity":500}]}],
    "drives":[{"controller":0},{"controller":1}]})";

// One controller whose only RAID is rebuilding, 210 of a capacity of 1000 done, which the tests
// read back as 21%. The mark goes into rebuildState as a zero-based member index: mark 2 is
// expected on screen as Disk3. A mark equal to or above memberCount names no member.
QByteArray RebuildingRaid(int level, int memberCount, int mark)
{
    QByteArray disks, members;
    for (int p = 0; p < memberCount; ++p) {
        // The comma goes before an entry, and not before the first, so the arrays stay valid JSON
        // for any member count. For p = 1 the disk entry begins ,{"port":1 and carries the serial
        // S1. Disks and members share the port number, which ties a member to its disk.
        disks += QByteArray(p ? "," : "") + R"({"port":)" + QByteArray::number(p) + R"(,"model":"M","serial":"S)" +
                 QByteArray::number(p) + R"(","capacity":1001})";
        members += QByteArray(p ? "," : "") + R"({"port":)" + QByteArray::number(p) + R"(,"size":1000})";
    }
    return R"({"controllers":[{"featureWord":29364337,"disks":[)" + disks +
           R"(],"raids":[{"slot":0,"name":"R","id":"1","label":7,"level":)" + QByteArray::number(level) +
           R"(,"status":2,"capacity":1000,"rebuildAmount":210,"rebuildState":)" + QByteArray::number(mark) +
           R"(,"members":[)" + members + R"(]}]}],"drives":[{"controller":0}]})";
}

// Asks for the widget's own hidden flag. isVisible() would be false for every child as long as the
// window itself is not on screen, and most tests here never call show(). A null widget counts as
// not shown.
bool Shown(QWidget* w)
{
    return w && !w->isHidden();
}

TEST_F(MainWindowTest, ProductIdentityComesFromSetupIniAndIsEscapedInTheAboutText)
{
    // Written before the window is built, as the identity is expected to be in place right after
    // open(). The name has its outer blanks cut and inner runs reduced to one. The lower-case
    // version under [Other] wins over Version=1.0, so neither the section nor the letter case
    // keeps the later line out.
    writeSetupIni("[Startup]\r\nAppName=  Big   <b>Raid</b>  Tool \r\nCompanyName=A & B\r\nVersion=1.0\r\n"
                  "[Other]\r\nversion=2.5\r\n");
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    EXPECT_EQ(AppName, QStringLiteral("Big <b>Raid</b> Tool"));
    EXPECT_EQ(Version, QStringLiteral("2.5"));
    EXPECT_EQ(w.windowTitle(), AppName);
    EXPECT_EQ(CKVRaidAPI::MailProductName(), AppName);
    // The title and the tool tip carry the name with its raw tags; escaping is expected in the
    // About text alone.
    EXPECT_EQ(w.aboutButton()->toolTip(), QStringLiteral("About Big <b>Raid</b> Tool ..."));

    w.slotShowAboutDlg();
    AboutWindow* about = w.aboutWindow();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->text().contains(QStringLiteral("Big &lt;b&gt;Raid&lt;/b&gt; Tool")));
    EXPECT_TRUE(about->text().contains(QStringLiteral("A &amp; B")));
    EXPECT_FALSE(about->text().contains(QStringLiteral("<b>")));

    // A second request raises the same window.
    about->close();
    // Closing may hide the About window but not delete it: the pointer is used again here, and the
    // next request must hand back the same object.
    EXPECT_FALSE(about->isShown());
    w.slotShowAboutDlg();
    EXPECT_EQ(w.aboutWindow(), about);
    EXPECT_TRUE(about->isShown());
    EXPECT_TRUE(about->isVisible());
}

TEST_F(MainWindowTest, WithoutSetupIniTheIdentityIsEmpty)
{
    // The identity lives in globals that outlast a single test. A stale value set beforehand shows
    // that a missing setup.ini clears the name instead of leaving the last one standing. The
    // temporary folder is new for each test, so no file is found there.
    AppName = QStringLiteral("left over");
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    EXPECT_TRUE(AppName.isEmpty());
    EXPECT_TRUE(CompanyName.isEmpty());
    EXPECT_TRUE(Version.isEmpty());
    EXPECT_TRUE(w.windowTitle().isEmpty());
}

TEST_F(MainWindowTest, WidgetsStandWhereTheSkinPutsThem)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    // An assertion, because the rectangles below are measured on a background of just this size;
    // with another skin they would all fail without telling why.
    ASSERT_EQ(w.backgroundSize(), QSize(796, 575));
    EXPECT_EQ(w.size(), QSize(796, 575));
    EXPECT_FALSE(w.mask().isEmpty());
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);

    struct Case {
        const char* name;
        QWidget* widget;
        QRect rect;
    };
    // Rectangles are in the parent's coordinates. Both tab columns start at (46, 118) and step
    // down by 66, so tabs 10 and 51 lie on the same spot and the mode decides which of them is
    // shown. The title and company images bring their own size, so for these two only the position
    // is fixed here.
    const Case cases[] = {
        {"title", w.titleLabel(), QRect(266, 13, w.titleLabel()->pixmap().width(), w.titleLabel()->pixmap().height())},
        {"company", w.companyLabel(), QRect(756, 163, w.companyLabel()->pixmap().width(),
                                            w.companyLabel()->pixmap().height())},
        {"minimize", w.minimizeButton(), QRect(706, 26, 20, 20)},
        {"close", w.closeButton(), QRect(733, 26, 20, 20)},
        {"about", w.aboutButton(), QRect(679, 26, 20, 20)},
        {"mute", w.muteButton(), QRect(691, 64, 30, 30)},
        {"rebuild text", w.rebuildStatusLabel(), QRect(328, 508, 155, 50)},
        {"centre animation", w.centreAnimation(), QRect(323, 512, 164, 48)},
        {"left animation", w.leftAnimation(), QRect(105, 504, 208, 43)},
        {"right animation", w.rightAnimation(), QRect(493, 504, 208, 43)},
        {"RAID tab", w.tabButton(10), QRect(46, 118, 101, 66)},
        {"event tab", w.tabButton(11), QRect(46, 184, 101, 66)},
        {"configuration tab", w.tabButton(12), QRect(46, 250, 101, 66)},
        {"mail tab", w.tabButton(51), QRect(46, 118, 101, 66)},
        {"advanced configuration tab", w.tabButton(52), QRect(46, 184, 101, 66)},
        {"firmware tab", w.tabButton(53), QRect(46, 250, 101, 66)},
        {"settings tab", w.tabButton(54), QRect(46, 316, 101, 66)},
        {"basic mode", w.basicModeButton(), QRect(0, 115, 33, 173)},
        {"advanced mode", w.advancedModeButton(), QRect(0, 290, 33, 173)},
        {"basic pages", w.basicStack(), QRect(147, 94, 609, 391)},
        {"advanced pages", w.advancedStack(), QRect(147, 94, 609, 391)},
    };
    for (const Case& c : cases) {
        // Stops the test on a missing widget, since the next line dereferences it.
        ASSERT_NE(c.widget, nullptr) << c.name;
        EXPECT_EQ(c.widget->geometry(), c.rect) << c.name;
    }
    // The title's expected size was taken from its own pixmap, so a picture that failed to load
    // would not be noticed in the table.
    EXPECT_FALSE(w.titleLabel()->pixmap().isNull());
    EXPECT_EQ(w.basicStack()->count(), 3);
    EXPECT_EQ(w.advancedStack()->count(), 4);
    // Tabs address pages by their index in the stack, so the order of the pages is checked along
    // with their number.
    EXPECT_EQ(w.basicStack()->widget(0), w.raidDiskPage());
    EXPECT_EQ(w.advancedStack()->widget(3), w.raidMiscSettingPage());
}

TEST_F(MainWindowTest, ModesKeepTheirLastPageAndTabsFollowThePress)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    // Attached after open(), so signals sent while the window was being built are not in the
    // counts below.
    QSignalSpy adv(&w, &KVRaidMgrDlg::AdvInfoWndStateChanged);

    // Basic mode on the RAID page at start.
    EXPECT_EQ(w.mode(), KVRaidMgrDlg::MODE_BASIC);
    EXPECT_EQ(w.pressedModeButtonId(), 100);
    EXPECT_TRUE(w.basicModeButton()->isPressed());
    EXPECT_TRUE(w.tabButton(10)->isPressed());
    EXPECT_EQ(w.basicStack()->currentIndex(), 0);
    EXPECT_TRUE(Shown(w.basicStack()));
    EXPECT_FALSE(Shown(w.advancedStack()));
    EXPECT_FALSE(Shown(w.tabButton(51)));

    // The event log page, then advanced mode for the first time: the mail page.
    w.tabButton(11)->click();
    // Page indexes follow the tab ids within a mode: tab 11 is 11 - 10 = 1 in the basic stack, tab
    // 53 is 53 - 51 = 2 in the advanced one.
    EXPECT_EQ(w.basicStack()->currentIndex(), 1);
    EXPECT_FALSE(w.tabButton(10)->isPressed());
    EXPECT_EQ(adv.count(), 1);
    w.advancedModeButton()->click();
    EXPECT_EQ(w.mode(), KVRaidMgrDlg::MODE_ADVANCED);
    EXPECT_EQ(w.pressedModeButtonId(), 101);
    EXPECT_FALSE(w.basicModeButton()->isPressed());
    EXPECT_TRUE(w.advancedModeButton()->isPressed());
    EXPECT_EQ(w.advancedStack()->currentIndex(), 0);
    EXPECT_TRUE(w.tabButton(51)->isPressed());
    EXPECT_FALSE(Shown(w.tabButton(11)));
    EXPECT_TRUE(Shown(w.tabButton(54)));
    ASSERT_EQ(adv.count(), 2);
    EXPECT_EQ(adv.last()[0].toInt(), 3);

    // Leaves the advanced mode on a page other than its first, so that the return at the end of
    // the test can tell a remembered page from a default one.
    w.tabButton(53)->click();
    EXPECT_EQ(w.advancedStack()->currentIndex(), 2);
    EXPECT_FALSE(w.tabButton(51)->isPressed());

    // Back in basic mode the event log page is still the one shown.
    w.basicModeButton()->click();
    EXPECT_EQ(w.basicStack()->currentIndex(), 1);
    EXPECT_TRUE(w.tabButton(11)->isPressed());
    EXPECT_FALSE(w.advancedModeButton()->isPressed());

    // Pressing the pressed tab changes no button and shows its page again.
    w.tabButton(11)->click();
    EXPECT_EQ(w.pressedBasicTabId(), 11);
    EXPECT_TRUE(w.tabButton(11)->isPressed());
    EXPECT_EQ(w.basicStack()->currentIndex(), 1);

    // Pressed on the configuration tab, released outside it: the tab is the
    // pressed one, the page has not changed.
    ShapedButton* config = w.tabButton(12);
    // The tab measures 101 by 66, so (50, 30) is on it and (-40, -40) is off it. The button gets a
    // press but no completed click: the press moves the pressed state, and only the click turns
    // the page.
    QTest::mousePress(config, Qt::LeftButton, {}, QPoint(50, 30));
    QTest::mouseRelease(config, Qt::LeftButton, {}, QPoint(-40, -40));
    EXPECT_TRUE(config->isPressed());
    EXPECT_FALSE(w.tabButton(11)->isPressed());
    EXPECT_EQ(w.pressedBasicTabId(), 12);
    EXPECT_EQ(w.basicStack()->currentIndex(), 1);

    // The advanced mode comes back on its firmware page.
    w.advancedModeButton()->click();
    EXPECT_EQ(w.advancedStack()->currentIndex(), 2);
    EXPECT_TRUE(w.tabButton(53)->isPressed());
}

TEST_F(MainWindowTest, AFirmwareUpdateLocksTheWayOutOfItsMode)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    w.advancedModeButton()->click();
    w.tabButton(53)->click();

    // The test emits the page's signal itself, so no update runs; what is checked is the window's
    // connection to it. The firmware tab, its mode button and the close button stay enabled.
    emit w.firmwarePage()->FirmwareUpdateSignal(true);
    EXPECT_FALSE(w.basicModeButton()->isEnabled());
    EXPECT_FALSE(w.tabButton(51)->isEnabled());
    EXPECT_FALSE(w.tabButton(52)->isEnabled());
    EXPECT_FALSE(w.tabButton(54)->isEnabled());
    EXPECT_TRUE(w.tabButton(53)->isEnabled());
    EXPECT_TRUE(w.advancedModeButton()->isEnabled());
    EXPECT_TRUE(w.closeButton()->isEnabled());
    // The lock is lifted before the mode is changed, because the basic mode button used below is
    // one of the locked ones.
    emit w.firmwarePage()->FirmwareUpdateSignal(false);
    for (int id : {51, 52, 53, 54})
        EXPECT_TRUE(w.tabButton(id)->isEnabled()) << id;
    EXPECT_TRUE(w.basicModeButton()->isEnabled());

    // In basic mode the other four.
    w.basicModeButton()->click();
    // Called directly this time. What gets locked depends on the mode at the moment of the call:
    // here it is the way into the advanced mode and all three basic tabs, as none of these is the
    // firmware tab.
    w.slotFirmwareUpdateGUIChanged(true);
    EXPECT_FALSE(w.advancedModeButton()->isEnabled());
    for (int id : {10, 11, 12})
        EXPECT_FALSE(w.tabButton(id)->isEnabled()) << id;
    EXPECT_TRUE(w.basicModeButton()->isEnabled());
    w.slotFirmwareUpdateGUIChanged(false);
    EXPECT_TRUE(w.advancedModeButton()->isEnabled());
}

TEST_F(MainWindowTest, TheMuteButtonFollowsTheSelectedControllersBuzzerAndMutesEveryController)
{
    // 29364337 is 1C01071h, which has bit 1000000h set; 12587057 is C01031h, which has not. The
    // mute button therefore has to appear for controller 0 and go away for controller 1.
    load(kTwoControllers);
    KVRaidMgrDlg& w = open();
    ASSERT_EQ(w.controllerCount(), 2);
    EXPECT_TRUE(w.isMuteButtonShown());

    // The status page's selection reaches the window and the pages.
    emit w.raidDiskPage()->SelectedTreeItemChanged(Selection(1, 1, 0x7F));
    EXPECT_FALSE(w.isMuteButtonShown());
    EXPECT_EQ(g_api.CurrentController(), 1);
    EXPECT_EQ(w.configurationPage()->controller(), 1);
    EXPECT_EQ(w.firmwarePage()->controller(), 1);
    EXPECT_EQ(w.raidMiscSettingPage()->controller(), 1);
    emit w.raidDiskPage()->SelectedTreeItemChanged(Selection(1, 0, 0x7F));
    EXPECT_TRUE(w.isMuteButtonShown());
    // A controller byte out of range selects controller 0.
    w.slotUpdateSelectedInfo(Selection(1, 9, 0x7F));
    EXPECT_EQ(g_api.CurrentController(), 0);
    EXPECT_TRUE(w.isMuteButtonShown());
    // A record too short to name a controller is dropped.
    w.slotUpdateSelectedInfo(QByteArray(1, '\x01'));

    // Controller 0 is selected, yet controller 1 gets its mute as well, even though its feature
    // word has no buzzer bit. The selection governs whether the button is shown, not whom it
    // mutes.
    w.muteButton()->click();
    // The counters belong to the enclosure, whose state is guarded by this mutex.
    std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
    EXPECT_EQ(enclosure.controller(0).buzzerMutes, 1);
    EXPECT_EQ(enclosure.controller(1).buzzerMutes, 1);
}

TEST_F(MainWindowTest, WithoutAControllerTheWindowIsIdle)
{
    // No load() here: SetUp has reported no controller and no scan has run.
    KVRaidMgrDlg& w = open();
    EXPECT_EQ(w.controllerCount(), 0);
    EXPECT_FALSE(w.isMuteButtonShown());
    EXPECT_FALSE(w.isRebuildDisplayOn());
    EXPECT_TRUE(Shown(w.centreAnimation()));
    EXPECT_EQ(w.centreAnimation()->state(), StripAnimation::Paused);   // on, resting: the window is not shown
    EXPECT_FALSE(Shown(w.leftAnimation()));
    EXPECT_FALSE(Shown(w.rebuildStatusLabel()));
    // With no controller to address, muting must send nothing. The empty log also shows that
    // opening the window sent no command.
    w.slotSetMute();
    EXPECT_TRUE(enclosure.commandLog().empty());
}

TEST_F(MainWindowTest, TheRebuildStripNamesLevelControllerDiskAndProgress)
{
    struct Case {
        int level;
        int members;
        int mark;
        const char* levelText;
        const char* diskText;
    };
    // A level of 1 reads as RAID 1 with two members and as RAID 10 with four. The amount is 210 of
    // 1000 each time: 21% for RAID 1 and RAID 5, but twice that, 42%, for the four-member RAID 10.
    // Marks count from 0 and disks on screen from 1.
    const Case cases[] = {
        {1, 4, 2, "Rebuilding RAID 10", "Disk3 (42%)"},
        {1, 2, 1, "Rebuilding RAID 1", "Disk2 (21%)"},
        {5, 3, 0, "Rebuilding RAID 5", "Disk1 (21%)"},
        // A mark beyond the member entries names no disk.
        {1, 4, 9, "Rebuilding RAID 10", "(42%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelText);
        // Each case gets an enclosure of its own, so nothing of the last one is scanned again. No
        // window may be open while the drive layer is exchanged beneath it.
        close();
        sim::SimEnclosure own;
        kvc::ResetDeviceLayer();
        platform::setDriveLayer(&own);
        QString error;
        ASSERT_TRUE(sim::LoadScenarioJson(RebuildingRaid(c.level, c.members, c.mark), own, &error));
        // The second half of load() repeated by hand, since load() would fill the fixture's
        // enclosure instead of this one.
        g_api.SetHasController(g_api.ScanControllers() > 0);
        KVRaidMgrDlg& w = open();
        ASSERT_TRUE(w.isRebuildDisplayOn());
        const QString text = w.rebuildStatusLabel()->text();
        EXPECT_TRUE(text.contains(QLatin1String(c.levelText))) << text.toStdString();
        // Controller index 0 is shown as Controller1, while P7 comes from the RAID's label 7 and
        // not from its slot 0.
        EXPECT_TRUE(text.contains(QLatin1String("Controller1, P7"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.diskText))) << text.toStdString();
        // Finding "(42%)" does not prove that the disk is left out, because "Disk3 (42%)" contains
        // it too; the absence needs a check of its own.
        if (c.mark >= c.members) {
            EXPECT_FALSE(text.contains(QLatin1String("Disk"))) << text.toStdString();
        }
        EXPECT_TRUE(Shown(w.rebuildStatusLabel()));
        EXPECT_TRUE(Shown(w.leftAnimation()));
        EXPECT_TRUE(Shown(w.rightAnimation()));
        EXPECT_FALSE(Shown(w.centreAnimation()));
        EXPECT_EQ(w.leftAnimation()->fileName(), g_imagesDir + QLatin1String("speed_left.gif"));
        // The window goes before its enclosure, which is destroyed at the end of this pass. The
        // drive layer then returns to the fixture's enclosure, or it would keep a pointer to a
        // dead object.
        close();
        platform::setDriveLayer(&enclosure);
    }
}

TEST_F(MainWindowTest, TheSelectionSwitchesTheRebuildStrip)
{
    load(RebuildingRaid(1, 4, 2));
    KVRaidMgrDlg& w = open();
    // A rebuild found on opening turns the strip on before anything has been selected.
    ASSERT_TRUE(w.isRebuildDisplayOn());

    // The controller item: idle animation, no text.
    w.slotUpdateSelectedInfo(Selection(1, 0, 0x7F));
    EXPECT_FALSE(w.isRebuildDisplayOn());
    EXPECT_TRUE(Shown(w.centreAnimation()));
    EXPECT_EQ(w.centreAnimation()->state(), StripAnimation::Paused);   // on, resting: the window is not shown
    EXPECT_FALSE(Shown(w.leftAnimation()));
    EXPECT_FALSE(Shown(w.rebuildStatusLabel()));
    EXPECT_TRUE(w.rebuildStatusLabel()->text().isEmpty());

    // A member of the rebuilding RAID, then the RAID itself: on, text renewed.
    w.slotUpdateSelectedInfo(Selection(3, 0, 0));
    EXPECT_TRUE(w.isRebuildDisplayOn());
    EXPECT_TRUE(w.rebuildStatusLabel()->text().contains(QLatin1String("Disk3 (42%)")));
    w.slotUpdateSelectedInfo(Selection(2, 0, 0));
    EXPECT_TRUE(w.isRebuildDisplayOn());
    EXPECT_FALSE(Shown(w.centreAnimation()));

    // A stand-alone disk item: off again.
    w.slotUpdateSelectedInfo(Selection(5, 0, 0));
    EXPECT_FALSE(w.isRebuildDisplayOn());
}

TEST_F(MainWindowTest, TheStripsAnimationsRestWhileNobodyCanSeeThem)
{
    load(RebuildingRaid(1, 4, 2));
    KVRaidMgrDlg& w = open();
    StripAnimation* left = w.leftAnimation();
    StripAnimation* right = w.rightAnimation();
    StripAnimation* centre = w.centreAnimation();
    ASSERT_TRUE(w.isRebuildDisplayOn());
    // Paused and NotRunning mean different things here: a paused animation belongs to the current
    // strip but cannot be seen, one that is not running has been switched off. Showing the window
    // may start the first kind only.
    EXPECT_EQ(left->state(), StripAnimation::Paused);   // not shown yet

    w.show();
    EXPECT_EQ(left->state(), StripAnimation::Running);
    EXPECT_EQ(right->state(), StripAnimation::Running);
    EXPECT_EQ(centre->state(), StripAnimation::NotRunning);
    // Frames count from 0, so jumping to frame 4 needs at least five of them.
    ASSERT_GT(left->frameCount(), 4);
    // The two sides are set to different frames, neither of them 0, so a restart or one side
    // taking over the other's position would show.
    ASSERT_TRUE(left->jumpToFrame(3));
    ASSERT_TRUE(right->jumpToFrame(4));
    const QString text = w.rebuildStatusLabel()->text();

    // Used after each hiding and each return, with the state the two side animations should have.
    // All else must be untouched: frames 3 and 4, the text, and which widgets are shown. The check
    // follows the change at once, before the event loop could move a running animation on.
    auto expectStripAsBefore = [&](StripAnimation::State running) {
        EXPECT_EQ(left->state(), running);
        EXPECT_EQ(right->state(), running);
        EXPECT_EQ(centre->state(), StripAnimation::NotRunning);
        EXPECT_EQ(left->currentFrameNumber(), 3);
        EXPECT_EQ(right->currentFrameNumber(), 4);
        EXPECT_TRUE(Shown(left));
        EXPECT_TRUE(Shown(right));
        EXPECT_FALSE(Shown(centre));
        EXPECT_TRUE(Shown(w.rebuildStatusLabel()));
        EXPECT_EQ(w.rebuildStatusLabel()->text(), text);
        EXPECT_TRUE(w.isRebuildDisplayOn());
    };
    {
        SCOPED_TRACE("hidden into the tray");
        w.slotTrayIconHideWnd();
        expectStripAsBefore(StripAnimation::Paused);
        w.slotTrayIconShowWnd();
        expectStripAsBefore(StripAnimation::Running);
    }
    {
        SCOPED_TRACE("minimised");
        w.showMinimized();
        // Makes sure that the platform has taken up the minimised state; otherwise the pause
        // expected next would prove nothing.
        ASSERT_TRUE(w.isMinimized());
        expectStripAsBefore(StripAnimation::Paused);
        w.showNormal();
        expectStripAsBefore(StripAnimation::Running);
    }

    // A strip switched while hidden starts resting, and runs once shown.
    w.hide();
    w.slotUpdateSelectedInfo(Selection(1, 0, 0x7F));
    EXPECT_FALSE(w.isRebuildDisplayOn());
    EXPECT_EQ(centre->state(), StripAnimation::Paused);
    EXPECT_EQ(left->state(), StripAnimation::NotRunning);
    w.show();
    EXPECT_EQ(centre->state(), StripAnimation::Running);
    EXPECT_EQ(left->state(), StripAnimation::NotRunning);
}

TEST_F(MainWindowTest, AnAnimationFrameIsTheBackgroundUnderItWithTheFrameOver)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    w.show();
    StripAnimation* centre = w.centreAnimation();
    ASSERT_EQ(centre->state(), StripAnimation::Running);
    // Loading a GIF into a QImage yields its first picture, so the animation has to stand on frame
    // 0 for the two to be comparable.
    ASSERT_TRUE(centre->jumpToFrame(0));
    QImage gif;
    ASSERT_TRUE(gif.load(centre->fileName()));
    // The frame covers the rectangle; the window's own picture is not
    // painted under it.
    EXPECT_TRUE(centre->testAttribute(Qt::WA_OpaquePaintEvent));
    // Both pictures are brought to RGB32 before comparing, so that a difference in pixel format or
    // alpha does not count; what remains is the colour of each pixel. The size is checked first to
    // give a plainer failure.
    const QImage shown = centre->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), gif.size());
    EXPECT_EQ(shown, gif.convertToFormat(QImage::Format_RGB32));
}

TEST_F(MainWindowTest, TheWindowsOwnTextsAreTranslated)
{
    // Set before open(), so that the window finds a tray when it asks for one.
    trayPresent = true;
    QTranslator japanese;
    ASSERT_TRUE(japanese.load(QStringLiteral(":/translations/KVRaidMgr_ja.qm")));
    // Installed before open(), so the texts are already looked up in Japanese when the window is
    // built.
    QCoreApplication::installTranslator(&japanese);
    KVRaidMgrDlg& w = open();
    EXPECT_EQ(w.minimizeButton()->toolTip(), QString::fromUtf8("ウィンドウを最小化"));
    EXPECT_EQ(w.quitAction()->text(), QString::fromUtf8("終了(&Q)"));
    // A translator works for the whole application; left installed, it would reach the tests that
    // expect English texts.
    QCoreApplication::removeTranslator(&japanese);
}

TEST_F(MainWindowTest, DraggingMovesTheWindow)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    w.move(100, 50);
    // With the window at (100, 50), the local point (400, 20) is (500, 70) on the screen. Dragging
    // is done with the right button here.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(400, 20), QPointF(500, 70), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &press);
    // The pointer goes from (500, 70) to (530, 60), that is by +30 and -10, which takes the window
    // from (100, 50) to (130, 40). The local point stays the same because the window follows the
    // pointer. sendEvent delivers at once, so the position can be read on the next line.
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 20), QPointF(530, 60), Qt::NoButton, Qt::RightButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &move);
    EXPECT_EQ(w.pos(), QPoint(130, 40));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(400, 20), QPointF(530, 60), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &release);
    // No button is held any more. Were the drag still on, this point would put the window at (600
    // - 400, 90 - 20) = (200, 70).
    QMouseEvent after(QEvent::MouseMove, QPointF(400, 20), QPointF(600, 90), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &after);
    EXPECT_EQ(w.pos(), QPoint(130, 40));

    // Pop-ups go over the middle of the window, never left of the screen.
    EXPECT_EQ(w.popupPosition(), QPoint(130 + 207, 40 + 116));
    w.move(-20, 50);
    // A window standing at a negative x gives 0 outright, not -20 + 207 = 187. The height is
    // worked out as before: 50 + 116 = 166.
    EXPECT_EQ(w.popupPosition(), QPoint(0, 166));
}

}  // namespace
