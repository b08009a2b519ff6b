#pragma once
// The manager's answer to "is a system tray there": the toolkit is asked in
// the GUI thread, also when the monitoring thread wants to know.

namespace app {

// Installs the query (GUI thread, with the application object made).
void InstallTrayQuery();
// Removes it again; later questions answer false.
void UninstallTrayQuery();
// Answers, in the GUI thread, the questions other threads are waiting on.
// Whoever blocks the GUI thread on such a thread calls this while waiting.
void AnswerPendingTrayQueries();

}  // namespace app
