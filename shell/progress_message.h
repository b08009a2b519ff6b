#pragma once
// The progress window of a RAID configuration job. Its bar creeps forward on
// the ticks of its own timer thread until the job's outcome arrives; after
// 1000 ticks without one it gives up and offers a restart.

#include <atomic>

#include <QPixmap>
#include <QReadWriteLock>
#include <QString>
#include <QThread>

#include "platform/clock.h"
#include "shell/skin_popup.h"

class QLabel;
class QProgressBar;

class ProgressMessageTimerThread : public QThread {
    Q_OBJECT

public:
    static constexpr int kTickMs = 60;
    static constexpr int kTimeOutTicks = 1000;

    explicit ProgressMessageTimerThread(QObject* parent = nullptr);
    ~ProgressMessageTimerThread() override;

    // Ends the ticking; a pause in progress is cut short.
    void stopTicking();
    // Clears the stop request and starts counting again at 1.
    void resetTicking();
    // One tick: TimeOut, and ConfigFail on every 1000th.
    void tick();

    bool isStopRequested() const { return m_stop.load(); }
    int tickCounter() const { return m_tick.load(); }

signals:
    void TimeOut();
    void ConfigFail();

protected:
    void run() override;

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_tick{1};
    platform::StopToken m_token;
};

// Modal over the whole application while it shows; a close only hides it,
// and Escape does nothing (hidden mid-job, it would miss the job's
// confirmation and end in a false time-out and restart question).
class ProgressMessage : public SkinPopup {
    Q_OBJECT

public:
    enum Image { Background, Mask, Banner, ImageCount };
    static const char* const kImageFiles[ImageCount];

    // Fields only; no pictures and no child widgets.
    explicit ProgressMessage(QWidget* parent = nullptr);
    // title: the product name, the title of the window's message boxes.
    ProgressMessage(const QString& title, QWidget* parent);
    ~ProgressMessage() override;

    // Starts the ticking for a new job; the caller has placed and shown the
    // window.
    void startProgress();

    QString title() const { return m_title; }
    bool isCreeping() const { return m_creeping; }
    bool isFilling() const { return m_filling; }
    const QPixmap& image(Image i) const { return skinImage(i); }
    QLabel* bannerLabel() const { return m_banner; }
    QLabel* textLabel() const { return m_text; }
    QProgressBar* progressBar() const { return m_bar; }
    ProgressMessageTimerThread* timerThread() { return &m_timer; }

signals:
    void ProgressWindowClosed();

public slots:
    void slotCloseProgressMessage(bool ok);
    void slotStartProgressBar();
    void slotCloseProgressBar();
    void slotConfigFail();

private:
    void init();
    // Tests and sets the reported flag in one step; false when it was set.
    bool claimReport();
    void stopCreeping();
    void stopFilling();
    void stopTimer();

    QString m_title;
    QLabel* m_banner = nullptr;
    QLabel* m_text = nullptr;
    QProgressBar* m_bar = nullptr;
    ProgressMessageTimerThread m_timer;
    bool m_creeping = false;
    bool m_filling = false;
    bool m_reported = false;
    QReadWriteLock m_lock;
};
