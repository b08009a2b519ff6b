#pragma once
// A main window whose configuration jobs run through a page's worker to the
// simulated controller: the simulator keeps its state in the test's own
// folder, message boxes are answered Yes (or Ok) and kept, and only a job's
// outcome moves the progress window.

#include <memory>
#include <vector>

#include <QSignalSpy>
#include <QStringList>

#include "shell/message_box.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/config_page_support.h"

class ConfigureRaidThread;

class ConfigJobInMainWindow : public MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The window over the loaded scenario, its progress window heard.
    KVRaidMgrDlg& openForJobs();
    // The worker's end, its report to the page and the window, and the
    // monitor's cycles until the progress window hears the outcome.
    void finishJob(QObject& page, ConfigureRaidThread& worker);
    QStringList boxTexts() const;
    // The drives of controller 0 refuse every write, or take them again.
    void failControllerWrites(bool fail);
    // A job that ended in failure: the window heard it once, the progress
    // window is gone, nothing is pending or configuring, and the box after
    // the confirmation is critical.
    void expectJobFailed();

    JobClock jobClock;
    std::vector<MessageBoxRequest> boxes;
    std::unique_ptr<QSignalSpy> closed;
};
