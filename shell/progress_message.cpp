/*
 * Drives a progress window from a timer thread, whose ticks reach the window as queued calls.
 * startProgress connects them to slotStartProgressBar, which creeps the bar up to 90;
 * slotCloseProgressMessage(true) switches them to slotCloseProgressBar, which fills the bar, hides
 * the window and stops the thread. A failed job or the 1000th tick ends in a message box instead,
 * and claimReport lets only one of these two through per job.
 */
#include "shell/progress_message.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QWriteLocker>

#include "controller/system_ops.h"
#include "shell/message_box.h"

ProgressMessageTimerThread::ProgressMessageTimerThread(QObject* parent) : QThread(parent) {}

ProgressMessageTimerThread::~ProgressMessageTimerThread()
{
    // A QThread must not be destroyed while it runs, so the loop is stopped and joined first.
    stopTicking();
    wait();
}

void ProgressMessageTimerThread::stopTicking()
{
    // The flag ends the loop and the token wakes it from its pause; resetTicking has to clear both
    // before the thread can run again.
    m_stop.store(true);
    m_tick.store(1);
    m_token.request();
}

void ProgressMessageTimerThread::resetTicking()
{
    m_stop.store(false);
    m_tick.store(1);
    m_token.reset();
}

void ProgressMessageTimerThread::tick()
{
    emit TimeOut();
    // The count starts at 1, so the 1000th tick finds 1000 here, after about 60 s of 60 ms pauses.
    // Storing 0 lets the increment below restart it at 1.
    if (m_tick.load() % kTimeOutTicks == 0) {
        m_tick.store(0);
        emit ConfigFail();
    }
    m_tick.fetch_add(1);
}

void ProgressMessageTimerThread::run()
{
    while (!m_stop.load()) {
        // A stop request ends the pause at once and no tick follows it.
        if (!platform::clock().sleepMs(kTickMs, &m_token) || m_stop.load())
            return;
        tick();
    }
}

namespace {

// A translated message as rich-text lines: escaped, line breaks kept.
QString RichLines(const QString& text)
{
    // Escaping comes first, or the inserted break tags would be escaped too.
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

}  // namespace

// In the order of the Image enum, which indexes it.
const char* const ProgressMessage::kImageFiles[ImageCount] = {
    "messageGUI.bmp",
    "messageGUI_mask.bmp",
    "message_info.bmp",
};

ProgressMessage::ProgressMessage(QWidget* parent) : SkinPopup(parent, true)
{
    init();
}

ProgressMessage::ProgressMessage(const QString& title, QWidget* parent) : SkinPopup(parent, true), m_title(title)
{
    init();
    setWindowTitle(m_title);

    loadSkin(kImageFiles, ImageCount, Background, Mask);
    setWindowTitle(QStringLiteral("Configure Progress Window"));

    const QSize banner = skinImage(Banner).size();
    m_banner = new QLabel(this);
    m_banner->setGeometry(QRect(QPoint(52, 60), banner));
    m_banner->setPixmap(skinImage(Banner));
    m_banner->show();

    QFont font(QStringLiteral("Verdana"), 9);
    font.setBold(true);
    m_text = new QLabel(
        QStringLiteral("<font color=blue>%1</font>").arg(tr("Doing RAID Configuration need some time. Please wait...")),
        this);
    m_text->setFont(font);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignTop);
    // QRect counts both corner points as inside: a banner 300 wide gives x from 60 to 343, a width
    // of 284.
    m_text->setGeometry(QRect(QPoint(60, 113), QPoint(banner.width() + 43, 162)));
    m_text->show();

    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(true);
    m_bar->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 2px solid grey; border-radius: 5px; text-align: center;} "
        "QProgressBar::chunk { background-color: #CD96CD; width: 10px; margin: 0.5px;}"));
    m_bar->setGeometry(QRect(QPoint(55, 166), QPoint(banner.width() + 48, 200)));
    m_bar->show();

    // Connected once for the window's life, unlike TimeOut, whose slots change with the phase of
    // the job.
    connect(&m_timer, &ProgressMessageTimerThread::ConfigFail, this, &ProgressMessage::slotConfigFail);
}

void ProgressMessage::init()
{
    setWindowModality(Qt::ApplicationModal);
}

ProgressMessage::~ProgressMessage()
{
    // m_lock and the flags are declared after m_timer and so destroyed before it; joining here
    // keeps the thread from running beside a half-destroyed window.
    m_timer.stopTicking();
    m_timer.wait();
}

void ProgressMessage::startProgress()
{
    // The thread of an earlier job has ended before a new job starts it, and
    // the ticks it left queued belong to that job.
    m_timer.stopTicking();
    m_timer.wait();
    // Queued slot calls are MetaCall events. Removing them only after wait() means the old thread
    // can add no more; a leftover ConfigFail would report the new job as timed out.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    stopFilling();
    if (m_bar)
        m_bar->setValue(m_bar->minimum());

    setShown(true);
    m_creeping = true;
    {
        QWriteLocker lock(&m_lock);
        m_reported = false;
    }
    // If the last job was still creeping, the connection exists already; a second one would move
    // the bar two steps per tick.
    connect(&m_timer, &ProgressMessageTimerThread::TimeOut, this, &ProgressMessage::slotStartProgressBar,
            Qt::UniqueConnection);
    // Must follow the stop above, or run would return at once.
    m_timer.resetTicking();
    m_timer.start(QThread::InheritPriority);
}

bool ProgressMessage::claimReport()
{
    QWriteLocker lock(&m_lock);
    if (m_reported)
        return false;
    m_reported = true;
    return true;
}

void ProgressMessage::stopCreeping()
{
    if (m_creeping) {
        disconnect(&m_timer, &ProgressMessageTimerThread::TimeOut, this, &ProgressMessage::slotStartProgressBar);
        m_creeping = false;
    }
}

void ProgressMessage::stopFilling()
{
    if (m_filling) {
        disconnect(&m_timer, &ProgressMessageTimerThread::TimeOut, this, &ProgressMessage::slotCloseProgressBar);
        m_filling = false;
    }
}

void ProgressMessage::stopTimer()
{
    // Doesn't wait for the thread to end; startProgress and the destructor do.
    m_timer.stopTicking();
}

void ProgressMessage::slotStartProgressBar()
{
    // The constructor without a title makes no bar.
    if (!m_bar)
        return;
    // The step from 89 to 90 is the last; the next tick disconnects this slot and the bar holds at
    // 90.
    if (m_bar->value() <= 89)
        m_bar->setValue(m_bar->value() + 1);
    else
        stopCreeping();
}

void ProgressMessage::slotCloseProgressMessage(bool ok)
{
    if (ok) {
        // The thread goes on ticking; only the slot that receives the ticks changes.
        stopCreeping();
        m_filling = true;
        connect(&m_timer, &ProgressMessageTimerThread::TimeOut, this, &ProgressMessage::slotCloseProgressBar,
                Qt::UniqueConnection);
        return;
    }
    if (!claimReport())
        return;
    setShown(false);
    hide();
    if (m_bar)
        m_bar->setValue(m_bar->minimum());
    stopCreeping();
    stopFilling();
    // The ticking ends before the box opens, since a modal box runs an event loop that would go on
    // delivering ticks behind it.
    stopTimer();
    ShowMessageBox(QMessageBox::Critical, nullptr, m_title,
                   QStringLiteral("<font size=4 color=red>%1</font>").arg(RichLines(tr("RAID Configuration fail! Please retry it."))),
                   QMessageBox::Ok);
}

void ProgressMessage::slotCloseProgressBar()
{
    if (!m_bar)
        return;
    // From 90, ten ticks fill the bar and the eleventh closes the window, so the full bar is seen
    // for one tick.
    if (m_bar->value() < m_bar->maximum()) {
        m_bar->setValue(m_bar->value() + 1);
        return;
    }
    setShown(false);
    hide();
    m_bar->setValue(m_bar->minimum());
    stopFilling();
    stopTimer();
}

void ProgressMessage::slotConfigFail()
{
    if (!claimReport())
        return;
    setShown(false);
    hide();
    emit ProgressWindowClosed();
    if (m_bar)
        m_bar->setValue(m_bar->minimum());
    stopCreeping();
    stopFilling();
    stopTimer();
    // With No as the default button, pressing Enter does not restart the machine.
    const QMessageBox::StandardButton answer = ShowMessageBox(
        QMessageBox::Information, nullptr, m_title,
        QStringLiteral("<font size=4 color=blue>%1</font>")
            .arg(RichLines(tr("The host controller doesn't detect the device change. Please reboot the system to make "
                              "the RAID configuration take effect.\nDo you want to reboot the system now?"))),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        kvc::RebootSystem();
}
