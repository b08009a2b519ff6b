#pragma once
// The maintenance pages over a simulated enclosure: every message box and
// file dialog answered by the test and recorded, firmware images made for a
// simulated controller, and a wait for the workers' queued results.

#include <cstdint>
#include <functional>
#include <vector>

#include <QPixmap>
#include <QString>

#include "shell/file_dialog.h"
#include "shell/message_box.h"
#include "tests/app/main_window_fixture.h"

namespace sim {
struct SimController;
}

class MaintenanceTest : public MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Processes events until done() holds; false when it never did (a guard
    // against a hang, not a pause of the program under test).
    static bool waitFor(const std::function<bool()>& done);

    // A firmware image the controller accepts; the rest of its bytes a pattern.
    static std::vector<uint8_t> firmwareImage(const sim::SimController& chip, int length);
    // Writes bytes into the test folder; returns the path.
    QString writeFile(const QString& name, const std::vector<uint8_t>& bytes);

    // The 609 x 391 sub-page background of the skin.
    QPixmap background{609, 391};
    std::vector<MessageBoxRequest> boxes;
    // Answers each box; OK (or Yes when offered) when empty.
    std::function<QMessageBox::StandardButton(const MessageBoxRequest&)> answer;
    std::vector<FileDialogRequest> dialogs;
    QString dialogAnswer;
};
