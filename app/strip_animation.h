#pragma once
// One animation of the main window's bottom strip. Its frames are decoded
// once, laid over a copy of the window's background under the animation's
// rectangle, and kept; showing the next frame paints just the part of the
// animation's own rectangle that differs from the frame before (the widget is
// opaque, so nothing under it is painted again). Paused, it keeps its frame
// and costs nothing; it resumes at that frame.

#include <vector>

#include <QBasicTimer>
#include <QPixmap>
#include <QString>
#include <QWidget>

class StripAnimation : public QWidget {
    Q_OBJECT
public:
    enum State { NotRunning, Paused, Running };

    // background: the window's background picture, of which the part under
    // this widget shows through transparent pixels.
    StripAnimation(const QPixmap& background, QWidget* parent);

    void setFileName(const QString& fileName);
    QString fileName() const { return m_fileName; }

    // Runs from the first frame.
    void start();
    void stop();
    // Pausing holds the current frame; resuming goes on from it. Neither
    // starts an animation that is not running.
    void setPaused(bool paused);

    // Shows the given frame (once the frames are made); false for a frame
    // the animation does not have.
    bool jumpToFrame(int frame);

    State state() const { return m_state; }
    int currentFrameNumber() const { return m_frame; }
    // The number of frames, once they were made (0 before, or for a file
    // that cannot be read).
    int frameCount() const { return static_cast<int>(m_frames.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Makes the frames for the file and the place, once.
    void makeFrames();
    QPixmap backgroundPart() const;
    void runTimer();

    QPixmap m_background;
    QString m_fileName;
    bool m_framesMade = false;
    std::vector<QPixmap> m_frames;
    std::vector<int> m_delays;
    std::vector<QRect> m_changes;   // what differs from the frame before
    int m_loops = -1;          // passes after the first; -1: for ever
    int m_loopsDone = 0;
    int m_frame = 0;
    State m_state = NotRunning;
    QBasicTimer m_timer;
    int m_timerDelay = -1;
};
