#pragma once
// The drawing primitive of the disk maps: one shape (rectangle, rounded
// rectangle, ellipse, pie of up to three slices, or a path) with its outline,
// fill, and an optional centred text and icon. The pages decide everything
// it shows; setters repaint only when asked to.

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

class DiskChart : public QWidget {
    Q_OBJECT

public:
    enum ShapeKind { Rectangle = 0, RoundedRectangle = 1, Ellipse = 2, Pie = 3, Path = 4 };
    enum TextMode { NoText = 0, IconAndText = 1, TextOnly = 2 };
    static constexpr int kMaxSlices = 3;

    DiskChart(const QColor& background, QWidget* parent = nullptr);

    void setClickable(bool clickable, int id);
    void setShape(int kind, QRect rect, bool repaint);
    void setBrush(const QBrush& brush, bool repaint);
    void setPenStyle(int width, int style, bool repaint);
    void setColor(const QColor& colour, bool repaint);
    void setPixmapText(const QPixmap& icon, const QString& text, bool repaint);
    void setText(const QString& text, bool repaint);
    // Keeps at most three slices; a count of 0 or less leaves none.
    void setPieSlices(const int* starts, const int* spans, const QBrush* brushes, int count, bool repaint);
    void setPath(const QPainterPath& path, bool repaint);
    // The tool tip shows the text as it is, even when it looks like markup.
    void setChartToolTip(const QString& text);
    // The map line a painter drew this disk chart on, for a later repaint of
    // the same disk; -1 until a painter records one.
    void setDisplayRow(int row) { m_displayRow = row; }
    int displayRow() const { return m_displayRow; }

    const QPainterPath& path() const { return m_path; }
    int shapeKind() const { return m_shape; }
    const QBrush& brush() const { return m_brush; }
    QRect shapeRect() const { return m_rect; }
    const QPixmap& icon() const { return m_icon; }
    QString text() const { return m_text; }
    int penWidth() const { return m_penWidth; }
    int penStyle() const { return m_penStyle; }
    QColor color() const { return m_color; }
    int textMode() const { return m_textMode; }
    int sliceCount() const { return m_sliceCount; }
    int sliceStart(int i) const { return m_starts[i]; }
    int sliceSpan(int i) const { return m_spans[i]; }
    const QBrush& sliceBrush(int i) const { return m_sliceBrushes[i]; }
    bool isClickable() const { return m_clickable; }
    int id() const { return m_id; }
    QString chartToolTip() const { return m_toolTip; }

signals:
    // Sent on a press with any mouse button on a clickable chart. A press is
    // never passed on to the chart's parent.
    void MouseDoubleClicked(int nDiskPortID);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void repaintIf(bool repaint);

    QPainterPath m_path;
    int m_shape = Rectangle;
    QBrush m_brush;
    QRect m_rect;
    QPixmap m_icon;
    QString m_text;
    QString m_toolTip;
    int m_penWidth = 2;
    int m_penStyle = Qt::SolidLine;
    QColor m_color;
    int m_textMode = NoText;
    int m_starts[kMaxSlices] = {0, 0, 0};
    int m_spans[kMaxSlices] = {0, 0, 0};
    QBrush m_sliceBrushes[kMaxSlices];
    int m_sliceCount = 0;
    bool m_clickable = false;
    int m_id = -1;
    int m_displayRow = -1;
};
