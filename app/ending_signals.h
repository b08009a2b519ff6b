#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, `systemctl --user stop`,
// `timeout`, Ctrl-C) end the manager as Quit does: the exchange under way
// finishes and what it changed on a disk is written back before the process
// goes. main blocks the three before any thread starts, so no thread is ever
// ended by one; the GUI thread takes them from a signalfd.

#include <QObject>

class QSocketNotifier;

namespace app {

// Blocks the three signals in the calling thread; every thread started from
// it later inherits the mask. Programs the manager starts get a clear mask.
// One the manager was started with ignored (nohup) is left ignored.
void BlockEndingSignals();

// Receives the blocked signals in the thread that makes it, through the
// event loop, modal boxes and nested loops included.
class EndingSignals : public QObject {
    Q_OBJECT
public:
    explicit EndingSignals(QObject* parent = nullptr);
    ~EndingSignals() override;

    // Takes what came without waiting for the event loop (the start and the
    // first discovery run before it); true once a signal has come.
    bool take();
    // The first signal taken; 0 before any.
    int received() const { return m_received; }

signals:
    // A signal was taken; each one asks again.
    void endRequested();

private:
    int m_fd = -1;
    int m_received = 0;
    QSocketNotifier* m_notifier = nullptr;
};

// Ends the process by the signal's default action, so that the exit status
// tells the signal (no core for these three). Called once everything the
// manager changed is restored.
[[noreturn]] void EndBySignal(int signal);

}  // namespace app
