// The progress window: creeping, filling, failure and time-out, the restart
// question, and its timer thread. Ticks are driven by hand; the thread's
// pauses never end unless it is stopped, so no test waits in real time.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include "platform/clock.h"
#include "platform/restart.h"
#include "shell/message_box.h"
#include "shell/process_objects.h"
#include "shell/progress_message.h"

namespace {

// Counts restart requests and reports success, so the Yes answer to the restart question can be
// tried without rebooting the machine that runs the tests.
class RecordingRestarter : public platform::Restarter {
public:
    bool restart() override
    {
        ++restarts;
        return true;
    }
    int restarts = 0;
};

// The clock, the restarter, the box asker and the image folder are process-wide settings, and
// three of them lead back into this object. Each test therefore gets a fresh set in SetUp, and
// TearDown must clear them before the fixture's members are destroyed.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All four settings are in place before the window is built, so its constructor and its
        // thread already see them.
        g_imagesDir = QStringLiteral(":/Images/");
        platform::setClock(&frozen);
        platform::setRestarter(&restarter);
        // Keeps a copy of each request and answers at once, so no real box waits for a click. The
        // answer is read from the member at call time, which lets a test change it between two
        // jobs.
        SetMessageBoxAsker([this](const MessageBoxRequest& r) {
            boxes.push_back(r);
            return answer;
        });
        window = std::make_unique<ProgressMessage>(QStringLiteral("KV RAID Manager"), &parent);
        timeOuts = std::make_unique<QSignalSpy>(window.get(), &ProgressMessage::ProgressWindowClosed);
    }
    void TearDown() override
    {
        timeOuts.reset();
        // The window goes before the clock is reset: its thread may still be inside a pause of the
        // frozen clock, and destroying the window stops that thread and waits for it.
        window.reset();
        SetMessageBoxAsker(nullptr);
        platform::setRestarter(nullptr);
        platform::setClock(nullptr);
        g_imagesDir.clear();
    }

    void start()
    {
        window->show();
        window->startProgress();
    }
    // Calls tick() on the test's own thread, so the bar has already changed when this returns. The
    // window's real thread sits in its first pause meanwhile and adds no ticks of its own.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            window->timerThread()->tick();
    }
    int bar() const { return window->progressBar()->value(); }

    // Real time slowed so far that a pause never ends by itself; a stop
    // request still ends it at once.
    platform::SystemClock frozen{1e-6};
    RecordingRestarter restarter;
    std::vector<MessageBoxRequest> boxes;
    // No is the default, so a test that runs into the time-out asks for a restart only if it sets
    // Yes itself.
    QMessageBox::StandardButton answer = QMessageBox::No;
    // Declared before the window so that it outlives it. A QWidget deletes its remaining children,
    // which must not include one that the unique_ptr still owns.
    QWidget parent;
    std::unique_ptr<ProgressMessage> window;
    std::unique_ptr<QSignalSpy> timeOuts;
};

}  // namespace

TEST_F(ProgressTest, WindowLayout)
{
    EXPECT_EQ(window->size(), QSize(335, 264));
    EXPECT_TRUE(window->isModal());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->title(), QStringLiteral("KV RAID Manager"));
    EXPECT_EQ(window->bannerLabel()->geometry(), QRect(52, 60, 229, 45));
    EXPECT_EQ(window->textLabel()->geometry(), QRect(60, 113, 213, 50));
    EXPECT_EQ(window->progressBar()->geometry(), QRect(55, 166, 223, 35));
    EXPECT_EQ(window->progressBar()->minimum(), 0);
    EXPECT_EQ(window->progressBar()->maximum(), 100);
    EXPECT_TRUE(window->textLabel()->text().contains(QStringLiteral("Please wait...")));
    EXPECT_FALSE(window->mask().contains(QPoint(0, 0)));
}

TEST_F(ProgressTest, CreepsToNinetyAndWaits)
{
    start();
    EXPECT_TRUE(window->timerThread()->isRunning());
    // Each tick adds one per cent while the bar creeps. It stops at 90 and leaves the last tenth
    // for the result: after 89 + 1 + 50 = 140 ticks it still shows 90.
    ticks(89);
    EXPECT_EQ(bar(), 89);
    ticks(1);
    EXPECT_EQ(bar(), 90);
    ticks(50);
    EXPECT_EQ(bar(), 90);
    EXPECT_FALSE(window->isCreeping());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProgressTest, SuccessFillsFromWhereTheBarStands)
{
    // With 40 the result comes while the bar still creeps, and 60 more ticks fill it. With 90 it
    // comes while the bar waits, and 10 are enough. The second pass also shows that the same
    // window can run another job after a success.
    for (int before : {40, 90}) {
        SCOPED_TRACE(before);
        start();
        ticks(before);
        ASSERT_EQ(bar(), before);
        window->slotCloseProgressMessage(true);
        EXPECT_FALSE(window->isCreeping());
        ticks(100 - before);
        EXPECT_EQ(bar(), 100);
        EXPECT_TRUE(window->isVisible());
        // Reaching 100 does not hide the window. One further tick does, so the full bar stays
        // visible for the length of a tick.
        ticks(1);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->isShown());
        EXPECT_EQ(bar(), 0);
        EXPECT_TRUE(window->timerThread()->isStopRequested());
        ticks(5);
        EXPECT_EQ(bar(), 0);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(timeOuts->count(), 0);
}

TEST_F(ProgressTest, FailureShowsOneCriticalBoxOnly)
{
    start();
    ticks(30);
    window->slotCloseProgressMessage(false);
    // Unlike a success, a failure hides the window inside the call, with no tick needed.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(bar(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes[0].title, QStringLiteral("KV RAID Manager"));
    EXPECT_EQ(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(boxes[0].parent, nullptr);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("<font size=4 color=red>RAID Configuration fail! Please retry it.</font>"));

    // A second failure and a later time-out of the same job are not shown.
    window->slotCloseProgressMessage(false);
    ticks(1000);
    window->slotConfigFail();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(timeOuts->count(), 0);
    EXPECT_EQ(restarter.restarts, 0);
}

TEST_F(ProgressTest, TimesOutOnTheThousandthTick)
{
    start();
    // The bar has stood at 90 since the 90th tick, but the waiting ticks count towards the limit
    // as well.
    ticks(999);
    EXPECT_EQ(timeOuts->count(), 0);
    EXPECT_TRUE(window->isVisible());
    ticks(1);
    EXPECT_EQ(timeOuts->count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(bar(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // With No as the default button, pressing Enter by habit does not reboot the machine.
    EXPECT_EQ(boxes[0].defaultButton, QMessageBox::No);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("reboot the system now?")));
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("effect.<br>Do you")));
    EXPECT_EQ(restarter.restarts, 0);  // answered No

    // Stopped ticking sends nothing more; a later failure result is ignored.
    ticks(2000);
    window->slotCloseProgressMessage(false);
    EXPECT_EQ(timeOuts->count(), 1);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ProgressTest, RestartOnlyOnYes)
{
    answer = QMessageBox::Yes;
    start();
    ticks(1000);
    EXPECT_EQ(restarter.restarts, 1);

    // The next job starts at 0, creeps again and may report again.
    answer = QMessageBox::No;
    start();
    EXPECT_EQ(bar(), 0);
    ticks(3);
    EXPECT_EQ(bar(), 3);
    // 3 + 997 makes 1000 ticks in this job, so the count starts afresh with each start. The spy
    // and the box list run on over both jobs and hold two entries each, while the restart count
    // stays at 1 because the second answer was No.
    ticks(997);
    EXPECT_EQ(timeOuts->count(), 2);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(restarter.restarts, 1);
}

TEST_F(ProgressTest, EscapeDoesNotHideTheWindowOfARunningJob)
{
    start();
    ticks(10);
    // Escape closes an ordinary QDialog, which here would hide the progress of work that is still
    // going on.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    window->slotCloseProgressMessage(true);
    // 90 ticks fill the bar from 10 to 100, and the 91st hides the window.
    ticks(91);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ProgressTest, TimerThreadIsStoppedAndWaitedForBeforeItStartsAgain)
{
    start();
    ProgressMessageTimerThread* timer = window->timerThread();
    ASSERT_TRUE(timer->isRunning());
    window->slotCloseProgressMessage(false);
    EXPECT_TRUE(timer->isStopRequested());
    // The stop cuts the thread's pause short; it ends without another tick.
    ASSERT_TRUE(timer->wait(QDeadlineTimer(10000)));

    start();
    EXPECT_TRUE(timer->isRunning());
    EXPECT_FALSE(timer->isStopRequested());
    // The counter stands at 1 before the first tick of a job, and the thread pauses before it
    // ticks, so 1 means that nothing has been counted yet.
    EXPECT_EQ(timer->tickCounter(), 1);
    start();  // a second start while running waits for the first thread
    EXPECT_TRUE(timer->isRunning());
    // Destroying the window stops and waits for the thread (TearDown).
}

TEST_F(ProgressTest, TicksLeftQueuedByAnEarlierJobDoNotReachTheNextOne)
{
    start();
    ticks(50);
    // The earlier job's thread had queued a time-out and a tick.
    QMetaObject::invokeMethod(window.get(), "slotConfigFail", Qt::QueuedConnection);
    QMetaObject::invokeMethod(window.get(), "slotStartProgressBar", Qt::QueuedConnection);
    window->slotCloseProgressMessage(false);
    // Drops the box of the deliberate failure, so that a box found below can only come from the
    // stale calls.
    boxes.clear();
    start();
    // Only now are the two queued calls delivered, with the second job already running. Had they
    // counted for it, the bar would show 1 or the time-out would have hidden the window and asked
    // about a restart.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar(), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(timeOuts->count(), 0);
    EXPECT_TRUE(window->isVisible());
}

TEST(ProgressTimerThread, TicksFromTheThreadArriveInTheGuiThread)
{
    g_imagesDir = QStringLiteral(":/Images/");
    platform::FakeClock fake;
    // The inner block ends the window and its thread before this clock is taken away again.
    platform::setClock(&fake);
    {
        QWidget parent;
        ProgressMessage window(QStringLiteral("KV RAID"), &parent);
        ProgressMessageTimerThread* timer = window.timerThread();
        int pauses = 0;
        // Four pauses end normally; during the fifth the window's job ends.
        fake.setOnPause([&](int64_t ms) {
            EXPECT_EQ(ms, ProgressMessageTimerThread::kTickMs);
            // The stop comes during the fifth pause, before the tick that would follow it, so
            // exactly four ticks are sent.
            if (++pauses == 5)
                timer->stopTicking();
        });
        window.show();
        window.startProgress();
        ASSERT_TRUE(timer->wait(QDeadlineTimer(10000)));
        EXPECT_EQ(window.progressBar()->value(), 0);  // queued, not yet delivered
        QCoreApplication::processEvents();
        EXPECT_EQ(window.progressBar()->value(), 4);
        // The hook refers to locals of this block, so it is removed before they go out of scope.
        fake.setOnPause(nullptr);
    }
    platform::setClock(nullptr);
    g_imagesDir.clear();
}
