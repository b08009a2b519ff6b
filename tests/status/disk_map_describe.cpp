/*
 * Turns the charts of the status page into lines of text, so that a test can compare a whole
 * drawing with a list of strings. DescribeMap collects the visible map charts, sorts them by
 * screen position and writes one line for each; DescribePie does the same for the pie and its
 * legend. Both pass brushes through BrushWord, which recognises the exact gradients and patterns
 * expected and names their colours through ColourWord. Whatever is not recognised becomes a
 * question mark, a number or a "shape?" suffix, so a wrong drawing shows up as a differing line.
 */
#include "tests/status/disk_map_describe.h"

#include <algorithm>
#include <vector>

#include <QLabel>
#include <QLinearGradient>
#include <QRadialGradient>

#include "shell/disk_chart.h"
#include "shell/process_objects.h"
#include "shell/raid_colours.h"

namespace {

QString ColourWord(const QColor& colour)
{
    static const char* const names[] = {"lightpink", "mediumslateblue", "lightskyblue", "orchid", "slategray",
                                        "darkslateblue", "darkred", "white", "cornsilk"};
    // Tested before the names because the colour of slot 0 is not among them. A colour that
    // matches nothing falls through to its hex form, which still makes a useful difference in a
    // failed comparison.
    if (colour == RaidColour(0))
        return QStringLiteral("grey");
    for (const char* name : names)
        if (colour == QColor(QString::fromLatin1(name)))
            return QString::fromLatin1(name);
    return colour.name();
}

// Chart texts and tooltips contain line breaks; replacing them keeps each chart on one line.
QString Flat(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char('|'));
}

QString IconWord(const QPixmap& icon)
{
    // The icon is identified by comparing its pixels with the skin image of each name. The result
    // ends in a space so that it can be put straight before the quoted text; no icon gives an
    // empty string, an unknown one a question mark.
    for (const char* name : {"NormalDisk.png", "AbnormalDisk.png"}) {
        const QImage skin = QPixmap(SkinImagePath(QString::fromLatin1(name))).toImage();
        if (!icon.isNull() && icon.toImage() == skin)
            return QString::fromLatin1(name) + QLatin1Char(' ');
    }
    return icon.isNull() ? QString() : QStringLiteral("? ");
}

}  // namespace

QString BrushWord(const QBrush& brush)
{
    if (brush.style() == Qt::Dense3Pattern && brush.color() == QColor(160, 160, 160, 255))
        return QStringLiteral("unreleased");
    // gradient() is null for a brush that is not a gradient, so it must be checked before the type
    // is read. The casts below rely on the type test just before them.
    const QGradient* g = brush.gradient();
    if (!g)
        return QStringLiteral("?");
    const QGradientStops stops = g->stops();
    if (g->type() == QGradient::LinearGradient) {
        const auto* linear = static_cast<const QLinearGradient*>(g);
        if (linear->start() != QPointF(0, 0) || linear->finalStop() != QPointF(0, 100))
            return QStringLiteral("?");
        const QGradientStops tile = {{0, QColor("#616161")},
                                     {0.5, QColor("#505050")},
                                     {0.6, QColor("#434343")},
                                     {1, QColor("#656565")}};
        if (stops == tile)
            return QStringLiteral("tile");
        // A bar segment runs from its own colour at the top to cornsilk, so the first stop names
        // it. The pie is the other way round: cornsilk in the centre and the section's colour at
        // the rim, in the second stop.
        if (stops.size() == 2 && stops[0].first == 0 && stops[1] == QGradientStop(1, QColor("cornsilk")))
            return QStringLiteral("area(%1)").arg(ColourWord(stops[0].second));
    }
    if (g->type() == QGradient::RadialGradient) {
        const auto* radial = static_cast<const QRadialGradient*>(g);
        if (radial->center() == QPointF(95, 75) && radial->radius() == 90 && radial->focalPoint() == QPointF(95, 75)
            && stops.size() == 2 && stops[0] == QGradientStop(0, QColor("cornsilk")) && stops[1].first == 1)
            return QStringLiteral("pie(%1)").arg(ColourWord(stops[1].second));
    }
    return QStringLiteral("?");
}

QStringList DescribeMap(const RaidDiskPage& p)
{
    struct Shown {
        int row, column;
        const DiskChart* chart;
    };
    std::vector<Shown> shown;
    for (int r = 0; r < RaidDiskPage::kMapRows; ++r)
        for (int c = 0; c < RaidDiskPage::kMapColumns; ++c)
            if (!p.mapChart(r, c)->isHidden())
                shown.push_back({r, c, p.mapChart(r, c)});
    // The width decides only between charts at the same place: an empty segment at 285 comes
    // before the wide one that also starts at 285. Charts equal in all three keep their row and
    // column order, because the sort is stable.
    std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        const QRect ga = a.chart->geometry();
        const QRect gb = b.chart->geometry();
        if (ga.y() != gb.y())
            return ga.y() < gb.y();
        if (ga.x() != gb.x())
            return ga.x() < gb.x();
        return ga.width() < gb.width();
    });
    QStringList out;
    for (const Shown& s : shown) {
        const DiskChart* d = s.chart;
        const QRect g = d->geometry();
        const QString style = d->penStyle() == Qt::SolidLine      ? QStringLiteral("solid")
                              : d->penStyle() == Qt::DashDotLine ? QStringLiteral("dashdot")
                                                                  : QString::number(d->penStyle());
        // QRect's right edge is left + width - 1, so a tile 100 wide at 180 prints as 180-279 and
        // a segment of no width at 285 as 285-284.
        QString line = QStringLiteral("[%1,%2] %3-%4,%5-%6 %7 pen=%8/%9/%10 ")
                           .arg(s.row)
                           .arg(s.column)
                           .arg(g.left())
                           .arg(g.right())
                           .arg(g.top())
                           .arg(g.bottom())
                           .arg(BrushWord(d->brush()), ColourWord(d->color()))
                           .arg(d->penWidth())
                           .arg(style);
        if (d->textMode() == DiskChart::IconAndText)
            line += IconWord(d->icon());
        line += QStringLiteral("\"%1\" tip=\"%2\"").arg(Flat(d->text()), Flat(d->toolTip()));
        if (d->shapeKind() != DiskChart::Rectangle || d->shapeRect() != QRect(0, 0, g.width(), 40))
            line += QStringLiteral(" shape?");
        out << line;
    }
    return out;
}

QStringList DescribePie(const RaidDiskPage& p)
{
    QStringList out;
    const DiskChart* pie = p.pieChart();
    if (!pie->isHidden()) {
        const QRect g = pie->geometry();
        QString line = QStringLiteral("pie %1,%2 %3x%4 ").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        // An ellipse is a single section filling the circle and has one brush. For slices, each is
        // written as its start and span in degrees followed by its own brush.
        if (pie->shapeKind() == DiskChart::Ellipse) {
            line += QStringLiteral("ellipse ") + BrushWord(pie->brush());
        } else if (pie->shapeKind() == DiskChart::Pie) {
            QStringList slices;
            for (int i = 0; i < pie->sliceCount(); ++i)
                slices << QStringLiteral("%1+%2 %3")
                              .arg(pie->sliceStart(i))
                              .arg(pie->sliceSpan(i))
                              .arg(BrushWord(pie->sliceBrush(i)));
            line += QStringLiteral("slices ") + slices.join(QStringLiteral(", "));
        } else {
            line += QStringLiteral("kind %1").arg(pie->shapeKind());
        }
        // The corners 5 and 184 are inclusive, which makes a circle 180 pixels across.
        if (pie->shapeRect() != QRect(QPoint(5, 5), QPoint(184, 184)))
            line += QStringLiteral(" shape?");
        out << line;
    }
    for (int i = 0; i < RaidDiskPage::kLegendCount; ++i) {
        const DiskChart* box = p.legendBox(i);
        const QLabel* label = p.legendLabel(i);
        // A box and its label must be shown or hidden together. A mismatch gets a line of its own,
        // so a label left behind is reported even though its row is skipped next.
        if (box->isHidden() != label->isHidden())
            out << QStringLiteral("legend %1 box and label differ").arg(i);
        if (box->isHidden())
            continue;
        const QRect b = box->geometry();
        const QRect l = label->geometry();
        QString line = QStringLiteral("legend %1 %2,%3 %4x%5 %6 \"%7\" %8,%9 %10x%11")
                           .arg(i)
                           .arg(b.x())
                           .arg(b.y())
                           .arg(b.width())
                           .arg(b.height())
                           .arg(BrushWord(box->brush()), label->text())
                           .arg(l.x())
                           .arg(l.y())
                           .arg(l.width())
                           .arg(l.height());
        if (box->shapeKind() != DiskChart::Rectangle || box->shapeRect() != QRect(QPoint(0, 0), QPoint(14, 14)))
            line += QStringLiteral(" shape?");
        out << line;
    }
    return out;
}

