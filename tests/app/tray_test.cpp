// The tray icon and the window's visibility, with the tray's presence decided
// by the test (the offscreen platform has none).

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include "controller/kvraid_api.h"
#include "shell/about_window.h"
#include "shell/skin_button.h"
#include "simulator/scenario.h"
#include "tests/app/main_window_fixture.h"

namespace {

// Runs the event loop until the application is told to quit; what starts it
// is queued first. A loop nobody ends would hang the test, so a guard ends
// it with 99 after a generous time.
int RunUntilQuit(std::function<void()> start)
{
    // The zero timer fires only once exec() has entered the loop. Calling start directly would
    // lose its quit, because an exit requested while no loop runs has no effect on a later exec().
    QTimer::singleShot(0, start);
    QTimer guard;
    guard.setSingleShot(true);
    // 99 differs from the 0 the callers expect, so a loop ended by the guard fails their check.
    // The guard is local and dies on return, so it cannot end the loop of a later test.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(60000);
    return QApplication::exec();
}

TEST_F(MainWindowTest, WithATrayTheCloseButtonHidesAndTheMenuFollows)
{
    // The tray's presence has to be decided before open(): the window made there keeps to what it
    // found, even if trayPresent changes afterwards.
    trayPresent = true;
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    ASSERT_TRUE(w.isTrayEnabled());
    ASSERT_NE(w.trayIcon(), nullptr);
    EXPECT_TRUE(w.trayIcon()->isVisible());
    EXPECT_EQ(w.trayIcon()->contextMenu(), w.trayMenu());
    const QList<QAction*> actions = w.trayMenu()->actions();
    // Fatal on purpose, since the checks below index entries 0 to 4 and would read past the end of
    // a shorter menu.
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0], w.aboutAction());
    EXPECT_EQ(actions[1], w.openWindowAction());
    EXPECT_EQ(actions[2], w.closeWindowAction());
    EXPECT_TRUE(actions[3]->isSeparator());
    EXPECT_EQ(actions[4], w.quitAction());

    w.setVisible(true);
    // The open and close entries exclude each other, and the default entry is the one on show.
    // Both have to change with every change of the window's visibility.
    EXPECT_TRUE(w.closeWindowAction()->isVisible());
    EXPECT_FALSE(w.openWindowAction()->isVisible());
    EXPECT_EQ(w.trayMenu()->defaultAction(), w.closeWindowAction());

    // The spy starts after the window was shown, so the single signal counted below belongs to the
    // hiding alone.
    QSignalSpy adv(&w, &KVRaidMgrDlg::AdvInfoWndStateChanged);
    w.closeButton()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.openWindowAction()->isVisible());
    EXPECT_FALSE(w.closeWindowAction()->isVisible());
    EXPECT_EQ(w.trayMenu()->defaultAction(), w.openWindowAction());
    ASSERT_EQ(adv.count(), 1);
    // The signal carries 2 when the window hides and 1 when it shows again, as the double click
    // further down expects.
    EXPECT_EQ(adv[0][0].toInt(), 2);

    // A double click toggles; other activations do nothing.
    w.slotHandleTrayEvent(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(w.isVisible());
    w.slotHandleTrayEvent(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(adv.last()[0].toInt(), 1);
    w.slotHandleTrayEvent(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(w.isVisible());
    // The menu entry has to leave the same state as the double click: a visible window and the
    // close entry as default.
    w.openWindowAction()->trigger();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.trayMenu()->defaultAction(), w.closeWindowAction());
}

TEST_F(MainWindowTest, AMinimizedWindowCountsAsVisibleAndComesBackMaximized)
{
    trayPresent = true;
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    w.setVisible(true);
    w.minimizeButton()->click();
    ASSERT_TRUE(w.isMinimized());
    // Qt still reports a minimized window as visible, so the first double click hides it instead
    // of restoring it. Only the second one shows it, and then maximized, no longer minimized.
    w.slotHandleTrayEvent(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(w.isVisible());
    w.slotHandleTrayEvent(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMaximized());
    EXPECT_FALSE(w.isMinimized());
}

TEST_F(MainWindowTest, AnOpenAboutWindowComesBackWithTheWindowAClosedOneDoesNot)
{
    trayPresent = true;
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    w.setVisible(true);
    w.aboutAction()->trigger();
    AboutWindow* about = w.aboutWindow();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(about->isVisible());

    w.slotTrayIconHideWnd();
    EXPECT_FALSE(about->isVisible());
    // isShown() stays true while isVisible() turns false. This tells an About window that went
    // away with the main window from one the user closed, and only the former comes back.
    EXPECT_TRUE(about->isShown());
    w.slotTrayIconShowWnd();
    EXPECT_TRUE(about->isVisible());

    about->close();
    w.slotTrayIconHideWnd();
    w.slotTrayIconShowWnd();
    EXPECT_FALSE(about->isVisible());
}

TEST_F(MainWindowTest, AHiddenStartMakesTheTrayOnTheMonitorsRequest)
{
    trayPresent = true;
    g_api.SetStartVisible(false);
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    w.setVisible(false);
    EXPECT_FALSE(w.isTrayEnabled());
    EXPECT_EQ(w.trayIcon(), nullptr);
    // Before the request the close button does nothing.
    w.closeButton()->click();

    // The test emits the thread's signal itself and runs no event loop before the next check, so
    // the tray has to exist as soon as emit returns. Creating it must not show the window.
    emit w.monitorThread().createSystemTrayIcon();
    ASSERT_TRUE(w.isTrayEnabled());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.trayMenu()->defaultAction(), w.openWindowAction());
    EXPECT_FALSE(w.closeWindowAction()->isVisible());
    // A second request must not fill the menu again: it keeps its 5 entries.
    w.slotCreateSystemTrayIcon();   // once only
    EXPECT_EQ(w.trayMenu()->actions().size(), 5);

    w.openWindowAction()->trigger();
    EXPECT_TRUE(w.isVisible());
    w.closeButton()->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, WithoutATrayTheCloseButtonQuits)
{
    trayPresent = false;
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    w.setVisible(true);
    EXPECT_FALSE(w.isTrayEnabled());
    // A tray that turns up later changes nothing in this run.
    trayPresent = true;
    // The click waits for the running loop, since it is expected to end it. A result of 0 means
    // the window quit by itself, 99 that the guard had to step in.
    const int rc = RunUntilQuit([&w] { w.closeButton()->click(); });
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(w.isTrayEnabled());
}

TEST_F(MainWindowTest, QuitFromTheTrayEndsTheLoopWhileTheWindowIsHidden)
{
    trayPresent = true;
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    w.setVisible(true);
    w.closeButton()->click();
    ASSERT_FALSE(w.isVisible());
    // The window is already hidden, so no closing window can end the loop here; the quit entry has
    // to do it by itself.
    const int rc = RunUntilQuit([&w] { w.quitAction()->trigger(); });
    EXPECT_EQ(rc, 0);
}

}  // namespace
