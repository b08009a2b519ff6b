/*
 * Paints one shape with an outline, a fill and an optional label from values stored by the
 * setters. The drawing setters paint nothing themselves: with repaint true they call update, which
 * schedules a later paintEvent, so a caller can change several values and ask for a repaint only
 * with the last. paintEvent works from the stored state, so a value set without a repaint still
 * appears the next time Qt paints the widget. Mouse presses take a separate path and send the
 * stored id when the chart is clickable.
 */
#include "shell/disk_chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QTextDocument>

// Both corner points belong to a QRect, so the default shape is 100 by 40 pixels.
DiskChart::DiskChart(const QColor& background, QWidget* parent)
    : QWidget(parent),
      m_brush(Qt::blue, Qt::Dense5Pattern),
      m_rect(QPoint(0, 0), QPoint(99, 39)),
      m_color(QStringLiteral("darkslateblue"))
{
    QPalette pal = palette();
    pal.setBrush(QPalette::All, backgroundRole(), QBrush(background));
    setPalette(pal);
    // Without this Qt would not fill the widget with the palette's background before paintEvent
    // runs.
    setAutoFillBackground(true);
}

void DiskChart::repaintIf(bool repaint)
{
    if (repaint)
        update();
}

void DiskChart::setClickable(bool clickable, int id)
{
    // The cursor is unset only if this widget has its own and it is the hand. cursor() alone can
    // return one inherited from the parent, and a different cursor set here is left in place.
    m_clickable = clickable;
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    else if (testAttribute(Qt::WA_SetCursor) && cursor().shape() == Qt::PointingHandCursor)
        unsetCursor();
    m_id = id;
}

void DiskChart::setShape(int kind, QRect rect, bool repaint)
{
    m_shape = kind;
    m_rect = rect;
    repaintIf(repaint);
}

void DiskChart::setBrush(const QBrush& brush, bool repaint)
{
    m_brush = brush;
    repaintIf(repaint);
}

void DiskChart::setPenStyle(int width, int style, bool repaint)
{
    m_penWidth = width;
    m_penStyle = style;
    repaintIf(repaint);
}

void DiskChart::setColor(const QColor& colour, bool repaint)
{
    m_color = colour;
    repaintIf(repaint);
}

void DiskChart::setPixmapText(const QPixmap& icon, const QString& text, bool repaint)
{
    m_icon = icon;
    m_text = text;
    m_textMode = IconAndText;
    repaintIf(repaint);
}

void DiskChart::setText(const QString& text, bool repaint)
{
    m_text = text;
    m_textMode = TextOnly;
    repaintIf(repaint);
}

void DiskChart::setPieSlices(const int* starts, const int* spans, const QBrush* brushes, int count, bool repaint)
{
    // The member arrays hold kMaxSlices entries, so a count of 5 becomes 3. A negative count or a
    // null array gives 0. Entries past the new count keep their old values, but painting stops at
    // m_sliceCount.
    if (count > kMaxSlices)
        count = kMaxSlices;
    if (count < 0 || !starts || !spans || !brushes)
        count = 0;
    m_sliceCount = count;
    for (int i = 0; i < count; ++i) {
        m_starts[i] = starts[i];
        m_spans[i] = spans[i];
        m_sliceBrushes[i] = brushes[i];
    }
    repaintIf(repaint);
}

void DiskChart::setPath(const QPainterPath& path, bool repaint)
{
    m_path = path;
    repaintIf(repaint);
}

void DiskChart::setChartToolTip(const QString& text)
{
    // Tool tips take text that looks like markup as rich text; names and
    // models from a controller are shown literally.
    m_toolTip = text;
    setToolTip(Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text);
}

void DiskChart::mousePressEvent(QMouseEvent* event)
{
    // Taken here either way: passed on, a press on a page's disk bar would
    // reach the main window and start dragging it.
    event->accept();
    if (m_clickable)
        emit MouseDoubleClicked(m_id);
}

void DiskChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // A pen style number the toolkit does not know draws a solid line.
    const Qt::PenStyle style = (m_penStyle >= Qt::NoPen && m_penStyle <= Qt::CustomDashLine)
                                   ? static_cast<Qt::PenStyle>(m_penStyle)
                                   : Qt::SolidLine;
    // A negative width becomes 0, which Qt draws as a one-pixel line; only the NoPen style removes
    // the outline.
    QPen pen(QBrush(m_color), static_cast<qreal>(m_penWidth < 0 ? 0 : m_penWidth), style, Qt::RoundCap,
             Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(m_brush);

    const QRectF real(m_rect.left(), m_rect.top(), m_rect.width(), m_rect.height());
    switch (m_shape) {
    case Rectangle:
        painter.drawRects(&m_rect, 1);
        break;
    case RoundedRectangle:
        // Relative radii are percentages of half the width and half the height: a 100 by 40 shape
        // gets 12.5 and 5.
        painter.drawRoundedRect(real, 25, 25, Qt::RelativeSize);
        break;
    case Ellipse:
        painter.drawEllipse(m_rect);
        break;
    case Pie:
        for (int i = 0; i < m_sliceCount; ++i) {
            painter.setBrush(m_sliceBrushes[i]);
            // Slices are stored in whole degrees and Qt wants sixteenths, so 90 becomes 1440.
            // Positive spans run anticlockwise from three o'clock.
            painter.drawPie(real, m_starts[i] * 16, m_spans[i] * 16);
        }
        break;
    case Path:
        painter.drawPath(m_path);
        break;
    // An unknown kind draws no shape, but its text is still painted below.
    default:
        break;
    }

    // Empty text ends the painting here, so an icon is never drawn without text.
    if (m_text.isEmpty())
        return;
    if (m_textMode == IconAndText) {
        painter.drawPixmap(3, 3, m_icon);
        // Leaves room for the icon, which sits at a fixed spot in the widget: with the default
        // shape the text is centred between x 33 and x 96.
        const QRect textRect(QPoint(m_rect.left() + 33, m_rect.top()), QPoint(m_rect.right() - 3, m_rect.bottom()));
        painter.drawText(textRect, Qt::AlignCenter, m_text);
    } else if (m_textMode == TextOnly) {
        painter.drawText(m_rect, Qt::AlignCenter, m_text);
    }
}
