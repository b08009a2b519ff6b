#include "app/strip_animation.h"

#include <algorithm>

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTimerEvent>

namespace {

// Frames without a delay of their own.
constexpr int kDefaultDelayMs = 100;
constexpr int kShortestDelayMs = 10;

// The bounding rectangle of the pixels in which two pictures of one size and
// format differ.
QRect ChangedRect(const QImage& a, const QImage& b)
{
    int left = a.width(), right = -1, top = a.height(), bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (pa[x] == pb[x])
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

StripAnimation::StripAnimation(const QPixmap& background, QWidget* parent) : QWidget(parent), m_background(background)
{
    // Every frame covers the whole rectangle: nothing under it is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void StripAnimation::setFileName(const QString& fileName)
{
    if (fileName == m_fileName)
        return;
    stop();
    m_fileName = fileName;
    m_framesMade = false;
    m_frames.clear();
    m_delays.clear();
}

void StripAnimation::start()
{
    // The frames are made when first needed: an animation started in a
    // hidden window decodes nothing until it is shown.
    m_timer.stop();
    m_timerDelay = -1;
    m_frame = 0;
    m_loopsDone = 0;
    m_state = m_fileName.isEmpty() ? NotRunning : Running;
    update();
    runTimer();
}

void StripAnimation::stop()
{
    m_timer.stop();
    m_timerDelay = -1;
    m_state = NotRunning;
}

void StripAnimation::setPaused(bool paused)
{
    if (m_state == NotRunning)
        return;
    if (paused) {
        m_timer.stop();
        m_timerDelay = -1;
        m_state = Paused;
    } else if (m_state == Paused) {
        m_state = Running;
        runTimer();
    }
}

bool StripAnimation::jumpToFrame(int frame)
{
    makeFrames();
    if (frame < 0 || frame >= frameCount())
        return false;
    m_frame = frame;
    update();
    if (m_state == Running)
        runTimer();
    return true;
}

void StripAnimation::runTimer()
{
    if (m_state != Running)
        return;
    makeFrames();
    if (m_frames.empty())
        m_state = NotRunning;   // a file that cannot be read
    if (m_frames.size() < 2)
        return;
    const int delay = m_delays[m_frame];
    // The timer repeats; it is set again only when the delay changes.
    if (delay != m_timerDelay || !m_timer.isActive()) {
        m_timer.start(delay, Qt::CoarseTimer, this);
        m_timerDelay = delay;
    }
}

void StripAnimation::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    int next = m_frame + 1;
    if (next >= frameCount()) {
        if (m_loops >= 0 && m_loopsDone >= m_loops) {
            stop();   // the last frame stays
            return;
        }
        ++m_loopsDone;
        next = 0;
    }
    m_frame = next;
    // Only where the frame changed; animations whose timers fire together
    // are painted and flushed together.
    const QRect changed = m_changes[next];
    if (!changed.isEmpty())
        update(changed);
    runTimer();
}

void StripAnimation::paintEvent(QPaintEvent*)
{
    makeFrames();
    QPainter painter(this);
    if (m_frame < frameCount())
        painter.drawPixmap(0, 0, m_frames[m_frame]);
    else
        painter.drawPixmap(0, 0, backgroundPart());
}

void StripAnimation::moveEvent(QMoveEvent* event)
{
    // The background under the frames changed.
    m_framesMade = false;
    QWidget::moveEvent(event);
}

void StripAnimation::resizeEvent(QResizeEvent* event)
{
    m_framesMade = false;
    QWidget::resizeEvent(event);
}

QPixmap StripAnimation::backgroundPart() const
{
    QPixmap part(size());
    part.fill(palette().color(QPalette::Window));
    if (!m_background.isNull()) {
        QPainter painter(&part);
        painter.drawPixmap(QPoint(0, 0), m_background, geometry());
    }
    return part;
}

void StripAnimation::makeFrames()
{
    if (m_framesMade)
        return;
    m_framesMade = true;
    m_frames.clear();
    m_delays.clear();
    m_changes.clear();
    if (m_fileName.isEmpty() || size().isEmpty())
        return;
    const QImage under = backgroundPart().toImage().convertToFormat(QImage::Format_RGB32);
    QImageReader reader(m_fileName);
    m_loops = reader.loopCount();
    std::vector<QImage> images;
    QImage frame;
    while (reader.read(&frame)) {
        // Where a label would put it: at the left, centred from top to bottom.
        QImage composed = under;
        QPainter painter(&composed);
        painter.drawImage(QPoint(0, (height() - frame.height()) / 2), frame);
        painter.end();
        images.push_back(composed);
        const int delay = reader.nextImageDelay();
        m_delays.push_back(delay <= 0 ? kDefaultDelayMs : std::max(delay, kShortestDelayMs));
    }
    for (size_t i = 0; i < images.size(); ++i) {
        m_changes.push_back(ChangedRect(images[i ? i - 1 : images.size() - 1], images[i]));
        m_frames.push_back(QPixmap::fromImage(images[i]));
    }
    if (m_frame >= frameCount())
        m_frame = 0;
}
