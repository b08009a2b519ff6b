#pragma once
// Every signal that would end the manager and that a program may catch (a
// logout, a shutdown, `systemctl --user stop`, `timeout`, Ctrl-C, Ctrl-\,
// `kill -USR1` ...) ends it as Quit does: the exchange under way finishes and
// what it changed on a disk is written back before the process goes. A stop
// (Ctrl-Z) comes only once no sector is changed. main blocks them all before
// any thread starts, so no thread is ever ended or stopped by one; a thread
// of their own takes each the moment it comes.

#include <pthread.h>

#include <memory>

#include <QObject>

class QSocketNotifier;

namespace app {

// Blocks the signals in the calling thread; every thread started from it
// later inherits the mask. Programs the manager starts get a clear mask.
// Taken are the signals whose default action ends the program, except the
// four that report the program's own faults (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL): the kernel forces those through any mask, and the sanitizers
// catch them. Also the terminal's stops (SIGTSTP, SIGTTIN, SIGTTOU) and
// SIGCONT. One the manager was started with at anything but its default
// (ignored under nohup, caught by a library loaded first) is left so.
void BlockEndingSignals();

// Takes the blocked signals in a thread of its own and tells the thread that
// makes it through the event loop, modal boxes and nested loops included.
class EndingSignals : public QObject {
    Q_OBJECT
public:
    explicit EndingSignals(QObject* parent = nullptr);
    ~EndingSignals() override;

    // Whether a signal has come, without waiting for the event loop (the
    // start and the first discovery run before it); also asks again when one
    // came since the last call.
    bool take();
    // The first signal that came, in the order they came; 0 before any.
    int received() const;
    // The thread that takes the signals: one sent to it alone (pthread_kill)
    // is taken as one sent to the process.
    pthread_t receiver() const;

signals:
    // A signal came; each one asks again.
    void endRequested();

private:
    struct Receiver;
    std::unique_ptr<Receiver> m_receiver;
    QSocketNotifier* m_notifier = nullptr;
};

// Ends the process by the signal's default action, so that the exit status
// tells the signal, without a core. Called once everything the manager
// changed is restored.
[[noreturn]] void EndBySignal(int signal);

}  // namespace app
