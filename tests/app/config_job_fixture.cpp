/*
 * Carries a configuration job through a test: openForJobs opens the window and starts the spy on
 * closeProgressMessage, finishJob brings the job's outcome to it, and expectJobFailed checks what
 * it heard. openForJobs must come first, since the other two use the spy through closed. TearDown
 * takes back the message box handler and the simulator's state folder.
 */
#include "tests/app/config_job_fixture.h"

#include <mutex>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "controller/kvraid_api.h"
#include "shell/configure_raid_thread.h"
#include "shell/progress_message.h"
#include "simulator/sim_state.h"

void ConfigJobInMainWindow::SetUp()
{
    MainWindowTest::SetUp();
    platform::setClock(&jobClock);
    sim::SetStateFolder(folder.filePath(QStringLiteral("simulator")));
    // The handler captures the fixture, so TearDown must remove it before the fixture is
    // destroyed.
    SetMessageBoxAsker([this](const MessageBoxRequest& request) {
        boxes.push_back(request);
        return request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
}

void ConfigJobInMainWindow::TearDown()
{
    jobClock.releaseSettle = true;
    closed.reset();
    MainWindowTest::TearDown();
    SetMessageBoxAsker({});
    sim::SetStateFolder(QString());
    g_api.SetDeviceBusy(false);
    g_api.SetConfiguring(false);
}

KVRaidMgrDlg& ConfigJobInMainWindow::openForJobs()
{
    KVRaidMgrDlg& w = open();
    jobClock.ticker = w.progressWindow()->timerThread();
    closed = std::make_unique<QSignalSpy>(&w, &KVRaidMgrDlg::closeProgressMessage);
    return w;
}

void ConfigJobInMainWindow::finishJob(QObject& page, ConfigureRaidThread& worker)
{
    ASSERT_TRUE(worker.wait(QDeadlineTimer(60000)));
    // What the worker queued is delivered by hand, the page first, so that anything the page
    // queues for the window goes out with the next call.
    QCoreApplication::sendPostedEvents(&page, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
    // At most four cycles, fewer once the spy has heard, so a job that reports no outcome cannot
    // hang the test here.
    for (int i = 0; i < 4 && closed->isEmpty(); ++i)
        window->monitorThread().pollOnce();
}

QStringList ConfigJobInMainWindow::boxTexts() const
{
    QStringList texts;
    for (const MessageBoxRequest& b : boxes)
        texts << b.text;
    return texts;
}

void ConfigJobInMainWindow::failControllerWrites(bool fail)
{
    std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
    for (int i = 0; i < enclosure.driveCount(); ++i)
        if (enclosure.drive(i).controller == 0)
            enclosure.drive(i).failWrite = fail;
}

void ConfigJobInMainWindow::expectJobFailed()
{
    ASSERT_EQ(closed->count(), 1);
    EXPECT_FALSE(closed->at(0).at(0).toBool());
    EXPECT_FALSE(window->progressWindow()->isVisible());
    EXPECT_EQ(window->pendingConfigureType(), 0);
    EXPECT_FALSE(g_api.IsConfiguring());
    // Must hold before boxes[1] is read; boxes[0] is the confirmation.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].icon, QMessageBox::Critical);
}
