#pragma once
// Image buttons of the skinned windows. Neither button owns its images: the
// window that creates a button loads them and keeps them alive at least as
// long as the button.

#include <QAbstractButton>
#include <QPushButton>
#include <QString>

class QPixmap;
class QPainter;

// Paints one of three images with an optional caption centred over it. In
// toggle mode it stays pressed until its owner releases it.
class SkinButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit SkinButton(QWidget* parent = nullptr);
    SkinButton(const QPixmap* normal, const QPixmap* click, const QPixmap* rollover, const QString& text, int id,
               bool toggle, QWidget* parent = nullptr);

    void setPixmaps(const QPixmap* normal, const QPixmap* click, const QPixmap* rollover);
    // Replaces the caption; it shows at the next repaint.
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setId(int id) { m_id = id; }
    int id() const { return m_id; }
    void setToggleMode(bool toggle) { m_toggle = toggle; }
    bool isToggleMode() const { return m_toggle; }
    // Toggle mode only: sets or releases the sticky pressed state.
    void setPressed(bool pressed);
    bool isPressed() const { return m_pressed; }
    const QPixmap* currentPixmap() const { return m_current; }

    void drawButton(QPainter* painter);

signals:
    void buttonPressed(int id);

public slots:
    void slotPressed();
    void slotReleased();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void init();

    const QPixmap* m_normal = nullptr;
    const QPixmap* m_click = nullptr;
    const QPixmap* m_rollover = nullptr;
    const QPixmap* m_current = nullptr;
    QString m_text;
    bool m_pressed = false;
    bool m_toggle = false;
    int m_id = -1;
};

// A flat push button cut to the shape of a mask image; once pressed it keeps
// its click image until its owner releases it.
class ShapedButton : public QPushButton {
    Q_OBJECT

public:
    explicit ShapedButton(QWidget* parent = nullptr);
    ShapedButton(const QPixmap* normal, const QPixmap* click, const QPixmap* rollover, const QPixmap* mask, int id,
                 QWidget* parent = nullptr);

    void setPixmaps(const QPixmap* normal, const QPixmap* click, const QPixmap* rollover);
    void setPressed(bool pressed);
    bool isPressed() const { return m_pressed; }
    int id() const { return m_id; }
    const QPixmap* currentPixmap() const { return m_current; }

signals:
    void buttonPressed(int id);

public slots:
    void slotPressed();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void init();
    void showPixmap(const QPixmap* pixmap);

    const QPixmap* m_normal = nullptr;
    const QPixmap* m_click = nullptr;
    const QPixmap* m_rollover = nullptr;
    const QPixmap* m_mask = nullptr;
    const QPixmap* m_current = nullptr;
    int m_id = -1;
    bool m_pressed = false;
};
