/*
 * Implements two image buttons that switch a current-image pointer on hover and press. SkinButton
 * paints that image and its caption itself; ShapedButton hands it to QPushButton as an icon. The
 * pressed signal of the Qt base class drives slotPressed, which reports the id through
 * buttonPressed, for SkinButton in toggle mode only. A sticky press lasts until the owner calls
 * setPressed(false), and until then hovering leaves the click image alone.
 */
#include "shell/skin_button.h"

#include <QBitmap>
#include <QEnterEvent>
#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

SkinButton::SkinButton(QWidget* parent) : QAbstractButton(parent)
{
    init();
}

SkinButton::SkinButton(const QPixmap* normal, const QPixmap* click, const QPixmap* rollover, const QString& text,
                       int id, bool toggle, QWidget* parent)
    : QAbstractButton(parent),
      m_normal(normal),
      m_click(click),
      m_rollover(rollover),
      m_current(normal),
      m_text(text),
      m_toggle(toggle),
      m_id(id)
{
    init();
    // The caption is kept in m_text, not in the base class, so the shortcut must be set here:
    // "&Apply" gives Alt+A.
    setShortcut(QKeySequence::mnemonic(text));
}

void SkinButton::init()
{
    QFont f(QStringLiteral("Verdana"), 9);
    f.setBold(true);
    setFont(f);
    // Makes Qt repaint when the mouse enters or leaves, so enterEvent and leaveEvent only have to
    // choose the image.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    connect(this, &QAbstractButton::pressed, this, &SkinButton::slotPressed);
    connect(this, &QAbstractButton::released, this, &SkinButton::slotReleased);
}

void SkinButton::setPixmaps(const QPixmap* normal, const QPixmap* click, const QPixmap* rollover)
{
    m_normal = normal;
    m_click = click;
    m_rollover = rollover;
    // Otherwise m_current would go on pointing at an old image, which the button doesn't keep
    // alive.
    m_current = normal;
}

void SkinButton::setText(const QString& text)
{
    m_text = text;
    setShortcut(QKeySequence::mnemonic(text));
}

void SkinButton::setPressed(bool pressed)
{
    if (!m_toggle)
        return;
    if (pressed) {
        m_pressed = true;
        m_current = m_click;
        update();
    } else if (m_pressed) {
        // Reached only from the pressed state; releasing a button that isn't pressed leaves a
        // rollover image in place.
        m_pressed = false;
        m_current = m_normal;
        update();
    }
}

void SkinButton::slotPressed()
{
    m_current = m_click;
    if (m_toggle) {
        // Set before the signal, so that a receiver can call setPressed(false) at once and have it
        // take effect.
        m_pressed = true;
        emit buttonPressed(m_id);
    }
}

void SkinButton::slotReleased()
{
    // Outside toggle mode the normal image returns even with the mouse still over the button; the
    // rollover image needs a new enter.
    if (!m_toggle)
        m_current = m_normal;
}

void SkinButton::enterEvent(QEnterEvent* event)
{
    if (!m_toggle || !m_pressed)
        m_current = m_rollover;
    QAbstractButton::enterEvent(event);
}

void SkinButton::leaveEvent(QEvent* event)
{
    if (!m_toggle || !m_pressed)
        m_current = m_normal;
    QAbstractButton::leaveEvent(event);
}

void SkinButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawButton(&painter);
}

void SkinButton::drawButton(QPainter* painter)
{
    // With no image the caption is not drawn either.
    if (!m_current)
        return;
    painter->drawPixmap(0, 0, *m_current);
    if (!m_text.isEmpty()) {
        painter->setFont(font());
        painter->setPen(palette().color(QPalette::ButtonText));
        // Captions come from the translations, with their mnemonics ("&Apply",
        // "適用(&A)"): the "&" marks a key, never shows itself.
        const int mnemonic =
            style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) ? Qt::TextShowMnemonic
                                                                              : Qt::TextHideMnemonic;
        painter->drawText(QRect(0, 0, width(), height()), Qt::AlignCenter | mnemonic, m_text);
    }
}

ShapedButton::ShapedButton(QWidget* parent) : QPushButton(parent)
{
    init();
}

ShapedButton::ShapedButton(const QPixmap* normal, const QPixmap* click, const QPixmap* rollover, const QPixmap* mask,
                           int id, QWidget* parent)
    : QPushButton(parent), m_normal(normal), m_click(click), m_rollover(rollover), m_mask(mask), m_id(id)
{
    init();
    setFlat(true);
    if (m_normal) {
        showPixmap(m_normal);
        setIconSize(m_normal->size());
    }
    // The mask limits mouse clicks as well as drawing to its shape.
    if (m_mask)
        setMask(QBitmap::fromPixmap(*m_mask));
    if (m_normal)
        setFixedSize(m_normal->width(), m_normal->height());
}

void ShapedButton::init()
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    connect(this, &QAbstractButton::pressed, this, &ShapedButton::slotPressed);
}

void ShapedButton::showPixmap(const QPixmap* pixmap)
{
    // A null image clears the icon.
    m_current = pixmap;
    setIcon(pixmap ? QIcon(*pixmap) : QIcon());
}

void ShapedButton::setPixmaps(const QPixmap* normal, const QPixmap* click, const QPixmap* rollover)
{
    m_normal = normal;
    m_click = click;
    m_rollover = rollover;
    // The icon size, mask and fixed size stay as the constructor set them, so new images should
    // match the old size.
    showPixmap(m_normal);
}

void ShapedButton::setPressed(bool pressed)
{
    if (pressed) {
        m_pressed = true;
        showPixmap(m_click);
        update();
    } else if (m_pressed) {
        // As in SkinButton, a release without a press changes nothing.
        m_pressed = false;
        showPixmap(m_normal);
        update();
    }
}

void ShapedButton::slotPressed()
{
    // No slot handles the mouse release, so the button stays in this state until
    // setPressed(false).
    m_pressed = true;
    showPixmap(m_click);
    emit buttonPressed(m_id);
}

void ShapedButton::enterEvent(QEnterEvent* event)
{
    if (!m_pressed)
        showPixmap(m_rollover);
    QPushButton::enterEvent(event);
}

void ShapedButton::leaveEvent(QEvent* event)
{
    if (!m_pressed)
        showPixmap(m_normal);
    QPushButton::leaveEvent(event);
}

void ShapedButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
}
