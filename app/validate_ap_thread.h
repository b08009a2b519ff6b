#pragma once
// ValidateAPThread: writes the heartbeat file once a second. The main window
// keeps one and never starts it, so no heartbeat file is written.

#include <QThread>

#include "platform/clock.h"

class ValidateAPThread : public QThread {
    Q_OBJECT
public:
    explicit ValidateAPThread(QObject* parent = nullptr);
    ~ValidateAPThread() override;

    // Ends the thread at its next pause; the pause is cut short.
    void requestStop();

protected:
    void run() override;

private:
    platform::StopToken m_stop;
};
