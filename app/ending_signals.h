#pragma once
// Every signal that would end the manager and that a program may catch (a
// logout, a shutdown, `systemctl --user stop`, `timeout`, Ctrl-C, Ctrl-\,
// `kill -USR1` ...) ends it as Quit does: the exchange under way finishes and
// what it changed on a disk is written back before the process goes. A stop
// (Ctrl-Z) comes only once no sector is changed. main catches them all before
// any thread starts: whichever thread one comes to, sent to the process or
// to that thread alone, only notes it, and a thread of their own takes it.

#include <pthread.h>

#include <memory>

#include <QObject>

class QSocketNotifier;

namespace app {

// Catches the signals for the whole process, once, and unblocks them in the
// calling thread, so that every thread started from it later can take one
// sent to it alone. Programs the manager starts get them back at their
// default. Taken are the signals whose default action ends the program,
// except the four that report the program's own faults (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL), which the sanitizers catch; SIGTRAP, SIGSYS and SIGABRT
// that the program raises on itself, and a write of its own to a closed pipe
// (EPIPE) or past the file size limit (EFBIG), are not taken either. Also the
// terminal's stops (SIGTSTP, SIGTTIN, SIGTTOU) and SIGCONT. One the manager
// was started with at anything but its default (ignored under nohup, caught
// by a library loaded first) is left so.
void CatchEndingSignals();

// Takes the caught signals in a thread of its own (catching them first if
// CatchEndingSignals was not called) and tells the thread that makes it
// through the event loop, modal boxes and nested loops included. One at a
// time: the noted signals go to the one that exists.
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
    // The thread that takes the signals; one sent to it alone (pthread_kill)
    // is taken as one sent to the process, as at any other thread.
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
