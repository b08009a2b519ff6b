// Draws the manager's skin: every window background, mask, button, title
// picture, banner, icon and animation, into the folder given as the first
// argument; the installer's pictures into the second, when given. The
// pictures are cut from the backgrounds they sit on, so that labels and
// buttons blend into their window without transparency.
//
// Masks: black keeps a pixel, white cuts it away.

#include <cmath>
#include <cstdio>
#include <functional>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include "gif_writer.h"

namespace {

// ---------------------------------------------------------------- colours

const QColor kEdge(0x10, 0x18, 0x21);
const QColor kBodyTop(0x22, 0x33, 0x47);
const QColor kBodyBottom(0x19, 0x25, 0x33);
const QColor kHeaderGlow(0x2c, 0x45, 0x60);
const QColor kPanel(0xee, 0xf3, 0xf5);
const QColor kPanelLine(0xcf, 0xda, 0xe0);
const QColor kStatusPanel(0xe4, 0xec, 0xef);
const QColor kAccent(0x1f, 0xa2, 0xc8);
const QColor kAccentDeep(0x2b, 0x6f, 0xd6);
const QColor kAccentText(0x17, 0x86, 0xb4);
const QColor kTextLight(0xe9, 0xf0, 0xf5);
const QColor kTextMuted(0x97, 0xab, 0xbf);
const QColor kTextDark(0x1c, 0x2a, 0x3a);
const QColor kInfo(0x2b, 0x7d, 0xe0);
const QColor kWarning(0xf0, 0x9a, 0x1a);
const QColor kError(0xe0, 0x44, 0x4a);
const QColor kGood(0x2f, 0xb0, 0x6e);

// Save, SaveGif and DrawAboutPictures build their paths from this folder. DrawSetupPictures points
// it elsewhere for a while, so the drawing functions must run one after another.
QString g_outDir;
// A picture that cannot be written is counted instead of ending the run, so the rest are still
// drawn; main turns a count above zero into exit status 1.
int g_failures = 0;

// The colour comes in by value, so the shared palette constants stay as they are. The alpha runs
// from 0, invisible, to 255, opaque.
QColor Alpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// Blends each channel linearly, with t from 0 (all a) to 1 (all b). Halfway between the reds 0x4f
// and 0x1f, 79 and 31, lies 55. The alpha of both inputs is dropped and the result is opaque, so a
// caller that wants translucency applies Alpha afterwards.
QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// ---------------------------------------------------------------- helpers

QImage NewImage(int w, int h, const QColor& fill = Qt::transparent)
{
    // A new QImage holds undefined pixels, so the fill is needed even for a transparent picture.
    // The premultiplied format is the one QPainter blends into most directly; Save converts it
    // when writing.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void Save(const QImage& img, const QString& name)
{
    const QString path = g_outDir + QLatin1Char('/') + name;
    QImage out = img;
    // Bitmaps are stored as plain 24-bit pictures without alpha.
    if (name.endsWith(QLatin1String(".bmp")))
        out = img.convertToFormat(QImage::Format_RGB888);
    else
        out = img.convertToFormat(QImage::Format_ARGB32);
    // QImage::save is given no format and takes it from the file suffix, so the name decides both
    // the encoder and the pixel format chosen above. Pictures other than bitmaps keep their
    // transparency.
    if (!out.save(path)) {
        std::fprintf(stderr, "draw_skin: cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}

void SaveGif(const QList<QImage>& frames, int delayMs, const QString& name)
{
    const QString path = g_outDir + QLatin1Char('/') + name;
    if (!WriteAnimatedGif(path, frames, delayMs)) {
        std::fprintf(stderr, "draw_skin: cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}

// The copy is independent of the source, so a button can be painted on it without touching the
// background. Its origin is the corner of r: what is painted afterwards uses coordinates inside
// the cut piece, not those of the window.
QImage Crop(const QImage& src, const QRect& r)
{
    return src.copy(r).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A mask of the path: black inside, white outside, hard edged.
QImage MaskOf(const QSize& size, const QPainterPath& shape)
{
    QImage mask(size, QImage::Format_RGB32);
    // The whole mask starts as cut away, and the shape then blackens the part to keep.
    mask.fill(Qt::white);
    QPainter p(&mask);
    // Smoothing would put grey pixels along the edge. With it off the mask holds pure black and
    // pure white, which DrawSetupBackground relies on when it compares with exact black.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(shape, Qt::black);
    return mask;
}

// Rounded rectangle with a chosen radius per corner.
QPainterPath RoundRect(const QRectF& r, qreal tl, qreal tr, qreal br, qreal bl)
{
    // The outline runs clockwise from the end of the top left corner. Each arc gets the bounding
    // square of its circle, a start angle counted counterclockwise from three o'clock, and a sweep
    // of -90 degrees. A radius of 0 skips the arc and leaves a square corner.
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    // With a right edge at 100 and a radius of 10, the line above ends at x 90. The square spans
    // 80 to 100, and its 90 degree point is that same x 90, so no extra segment appears between
    // line and arc.
    if (tr > 0)
        p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    p.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    return p;
}

QPainterPath Rounded(const QRectF& r, qreal radius)
{
    return RoundRect(r, radius, radius, radius, radius);
}

// The outline of a pop-up window of the skin: its whole rectangle, with
// round corners.
QPainterPath WindowShape(int w, int h)
{
    // The backgrounds and the masks of the About, setup and advanced information windows all take
    // their outline from here, so picture and cut agree. The message window has its own radius of
    // 14, in FillPopupPanel and again in main.
    return Rounded(QRectF(0, 0, w, h), 16);
}

QFont Font(int pixelSize, bool bold, bool condensed = false, qreal spacing = 0)
{
    // Sizes are in pixels, not points, so the text does not grow with the screen resolution the
    // platform reports. Where the family is not installed Qt substitutes another, and text widths
    // change with it.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    if (condensed)
        f.setStretch(QFont::SemiCondensed);
    // The spacing is in pixels added after each letter; 0 leaves the font's own spacing alone.
    if (spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    // Without hinting the glyphs keep their designed shapes, which matters for the labels that are
    // drawn turned by 90 degrees.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void Prepare(QPainter& p)
{
    // Render hints belong to the painter, not to the image, so each new painter needs this call.
    // MaskOf leaves it out deliberately, because its edges must stay hard.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// Soft shadow under a shape, drawn as expanding translucent outlines.
void Shadow(QPainter& p, const QPainterPath& shape, int spread, int alpha, QPointF offset = QPointF(0, 1.5))
{
    p.save();
    p.translate(offset);
    // The pens go from wide and faint to narrow and darker, and their overlap builds up toward the
    // outline. For a spread of 5 and an alpha of 120, the first is 10 pixels wide with alpha 4 and
    // the last 2 pixels wide with alpha 24. Half of each pen falls inside the shape, so callers
    // draw the shape afterwards to cover it.
    for (int i = spread; i >= 1; --i) {
        QPen pen(QColor(0, 0, 0, alpha * (spread - i + 1) / (spread * spread)));
        pen.setWidthF(i * 2.0);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
    p.restore();
}

// ---------------------------------------------------------------- icons
// Line icons on a 24 x 24 grid, scaled into the given rectangle.

using IconPainter = std::function<void(QPainter&, const QColor&)>;

void DrawIcon(QPainter& p, const QRectF& r, const QColor& c, const IconPainter& body, qreal stroke = 1.8)
{
    // Saving here and restoring at the end keeps the icon's scale, pen and brush away from what
    // the caller draws next.
    p.save();
    p.translate(r.topLeft());
    // The scale applies to the pen as well: at 28 pixels a stroke of 1.8 comes out 2.1 pixels
    // wide. An icon drawn very small may therefore need a larger stroke, as the mute button
    // passes.
    p.scale(r.width() / 24.0, r.height() / 24.0);
    QPen pen(c, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The pen already carries the colour. It is passed again for icons that also fill shapes,
    // which need it as a brush.
    body(p, c);
    p.restore();
}

void IconDisks(QPainter& p, const QColor& c)
{
    for (int i = 0; i < 3; ++i) {
        // The bars start at 3.5, 9.7 and 15.9 and are 5 high, so the last ends at 20.9, inside the
        // 24 unit grid.
        const qreal y = 3.5 + i * 6.2;
        p.drawRoundedRect(QRectF(3, y, 18, 5), 1.6, 1.6);
        // Without this pair the dot's filled brush would carry over and fill the next bar, which
        // should be an outline.
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(17.5, y + 2.5), 1.05, 1.05);
        p.restore();
    }
}

void IconStatus(QPainter& p, const QColor& c)
{
    // Disks with a pulse across them.
    p.drawRoundedRect(QRectF(3, 4, 18, 16), 2.5, 2.5);
    QPainterPath pulse;
    pulse.moveTo(5, 13);
    pulse.lineTo(8.5, 13);
    pulse.lineTo(10.5, 8);
    pulse.lineTo(13.5, 17);
    pulse.lineTo(15.5, 11);
    pulse.lineTo(19, 11);
    p.drawPath(pulse);
    Q_UNUSED(c);
}

void IconLog(QPainter& p, const QColor&)
{
    QPainterPath doc;
    doc.moveTo(6, 3);
    doc.lineTo(14.5, 3);
    doc.lineTo(19, 7.5);
    doc.lineTo(19, 21);
    doc.lineTo(6, 21);
    doc.closeSubpath();
    p.drawPath(doc);
    // Two strokes join the ends of the slanted corner, (14.5, 3) and (19, 7.5), and make it look
    // like a folded page.
    p.drawLine(QPointF(14.5, 3), QPointF(14.5, 7.5));
    p.drawLine(QPointF(14.5, 7.5), QPointF(19, 7.5));
    p.drawLine(QPointF(9, 11.5), QPointF(16, 11.5));
    p.drawLine(QPointF(9, 14.8), QPointF(16, 14.8));
    p.drawLine(QPointF(9, 18), QPointF(13.5, 18));
}

// Walks round the centre and adds three points for each tooth: one on the inner circle, then two
// on the outer circle that bound the tooth's top. The line to the next tooth's first point forms
// the falling side. The centre, both radii and the result are in the painter's current units.
QPainterPath GearPath(QPointF centre, qreal outer, qreal inner, int teeth)
{
    QPainterPath g;
    const double step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        // The y axis points down, so subtracting a quarter turn puts the first tooth at the top.
        // With 8 teeth a step is 45 degrees and w is 9.9, so that tooth's top runs from -99.9 to
        // -80.1 degrees.
        const double a = i * step - M_PI / 2;
        const double w = step * 0.22;
        const QPointF p1 = centre + QPointF(std::cos(a - step / 2 + w) * inner, std::sin(a - step / 2 + w) * inner);
        const QPointF p2 = centre + QPointF(std::cos(a - w) * outer, std::sin(a - w) * outer);
        const QPointF p3 = centre + QPointF(std::cos(a + w) * outer, std::sin(a + w) * outer);
        if (i == 0)
            g.moveTo(p1);
        else
            g.lineTo(p1);
        g.lineTo(p2);
        g.lineTo(p3);
    }
    g.closeSubpath();
    return g;
}

void IconGear(QPainter& p, const QColor&)
{
    p.drawPath(GearPath(QPointF(12, 12), 9.3, 7.0, 8));
    p.drawEllipse(QPointF(12, 12), 2.8, 2.8);
}

void IconWand(QPainter& p, const QColor& c)
{
    // Quick set-up: a wand with sparkles.
    p.drawLine(QPointF(4.5, 19.5), QPointF(15, 9));
    p.drawLine(QPointF(13, 7), QPointF(17, 11));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Each curve runs from one tip to the next with the centre as its control point. That pulls
    // the sides inward and gives a four-pointed sparkle that reaches s units from o.
    auto star = [&](QPointF o, qreal s) {
        QPainterPath st;
        st.moveTo(o + QPointF(0, -s));
        st.quadTo(o, o + QPointF(s, 0));
        st.quadTo(o, o + QPointF(0, s));
        st.quadTo(o, o + QPointF(-s, 0));
        st.quadTo(o, o + QPointF(0, -s));
        p.drawPath(st);
    };
    star(QPointF(18.5, 4.5), 3.2);
    star(QPointF(20.5, 14), 2.2);
    star(QPointF(9.5, 4.5), 2.0);
    p.restore();
}

void IconMail(QPainter& p, const QColor&)
{
    p.drawRoundedRect(QRectF(3, 5.5, 18, 13), 2, 2);
    QPainterPath v;
    v.moveTo(3.8, 6.8);
    v.lineTo(12, 13);
    v.lineTo(20.2, 6.8);
    p.drawPath(v);
}

void IconBuilder(QPainter& p, const QColor& c)
{
    // Custom set-up: disk blocks with one being placed.
    p.drawRoundedRect(QRectF(3, 13, 8, 8), 1.5, 1.5);
    p.drawRoundedRect(QRectF(13, 13, 8, 8), 1.5, 1.5);
    p.save();
    p.setBrush(c);
    p.drawRoundedRect(QRectF(3, 3, 8, 8), 1.5, 1.5);
    p.restore();
    p.drawLine(QPointF(17, 3.5), QPointF(17, 9.5));
    p.drawLine(QPointF(14, 6.5), QPointF(20, 6.5));
}

void IconChip(QPainter& p, const QColor&)
{
    p.drawRoundedRect(QRectF(6, 6, 12, 12), 1.8, 1.8);
    p.drawRect(QRectF(9.5, 9.5, 5, 5));
    for (int i = 0; i < 3; ++i) {
        // The three offsets are 8.5, 12 and 15.5, symmetrical about the middle at 12. The same
        // values therefore place the pins on all four sides, each ending at the chip's edge at 6
        // or 18.
        const qreal o = 8.5 + i * 3.5;
        p.drawLine(QPointF(o, 2.5), QPointF(o, 6));
        p.drawLine(QPointF(o, 18), QPointF(o, 21.5));
        p.drawLine(QPointF(2.5, o), QPointF(6, o));
        p.drawLine(QPointF(18, o), QPointF(21.5, o));
    }
}

void IconBackup(QPainter& p, const QColor&)
{
    QPainterPath arc;
    // arcMoveTo starts the path on the circle itself; without it arcTo would first draw a line
    // from the origin. The sweep of -300 degrees runs clockwise from 120 and leaves a gap of 60
    // degrees at the upper left.
    arc.arcMoveTo(QRectF(4, 4, 16, 16), 120);
    arc.arcTo(QRectF(4, 4, 16, 16), 120, -300);
    p.drawPath(arc);
    // Arrow head at the start of the arc.
    const QPointF tip(4 + 8 + 8 * std::cos(120 * M_PI / 180), 4 + 8 - 8 * std::sin(120 * M_PI / 180));
    // The tip works out at about (8, 5.07). The sine is subtracted because angles count upward
    // while y grows downward.
    p.drawLine(tip, tip + QPointF(-0.5, -4.2));
    p.drawLine(tip, tip + QPointF(4.0, -1.2));
    p.drawLine(QPointF(12, 8.5), QPointF(12, 12.5));
    p.drawLine(QPointF(12, 12.5), QPointF(14.8, 14.2));
}

void IconGauge(QPainter& p, const QColor& c)
{
    QPainterPath arc;
    arc.arcMoveTo(QRectF(3, 5, 18, 18), 200);
    // From 200 degrees the arc runs clockwise over the top to -20, so the dial stays open for the
    // 140 degrees at the bottom.
    arc.arcTo(QRectF(3, 5, 18, 18), 200, -220);
    p.drawPath(arc);
    p.drawLine(QPointF(12, 14), QPointF(16.5, 9));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 14), 1.8, 1.8);
    p.restore();
}

void IconKey(QPainter& p, const QColor&)
{
    p.drawEllipse(QPointF(8, 12), 4.5, 4.5);
    p.drawLine(QPointF(12.5, 12), QPointF(21, 12));
    p.drawLine(QPointF(18, 12), QPointF(18, 15.5));
    p.drawLine(QPointF(21, 12), QPointF(21, 15));
}

void IconBellOff(QPainter& p, const QColor&)
{
    QPainterPath bell;
    // The two sides mirror each other about x = 12, for example 17.2 against 6.8 and 15 against 9.
    // A change to one side needs its counterpart on the other.
    bell.moveTo(5, 17);
    bell.lineTo(19, 17);
    bell.cubicTo(17, 15, 17.2, 13, 17.2, 10.5);
    bell.cubicTo(17.2, 6.8, 15, 4.2, 12, 4.2);
    bell.cubicTo(9, 4.2, 6.8, 6.8, 6.8, 10.5);
    bell.cubicTo(6.8, 13, 7, 15, 5, 17);
    bell.closeSubpath();
    p.drawPath(bell);
    p.drawLine(QPointF(10.3, 20), QPointF(13.7, 20));
    p.drawLine(QPointF(4, 3.5), QPointF(20, 20.5));
}

// ---------------------------------------------------------------- logo

// The product mark: a rounded tile with three stacked drives.
void DrawLogo(QPainter& p, const QRectF& r)
{
    p.save();
    // The mark is designed on a 64 unit square, and the width alone sets the scale, so callers
    // pass square rectangles. A logo 40 pixels wide is drawn at 0.625 of the design, line widths
    // included.
    const qreal s = r.width() / 64.0;
    p.translate(r.topLeft());
    p.scale(s, s);
    const QPainterPath tile = Rounded(QRectF(2, 2, 60, 60), 15);
    QLinearGradient g(QPointF(2, 2), QPointF(62, 62));
    g.setColorAt(0, QColor(0x2b, 0xc0, 0xe0));
    g.setColorAt(1, QColor(0x27, 0x5a, 0xcf));
    p.fillPath(tile, g);
    // Gloss on the upper half.
    QLinearGradient gloss(QPointF(0, 2), QPointF(0, 34));
    gloss.setColorAt(0, QColor(255, 255, 255, 70));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(Rounded(QRectF(3, 3, 58, 30), 14), gloss);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawPath(Rounded(QRectF(2.5, 2.5, 59, 59), 14.5));

    for (int i = 0; i < 3; ++i) {
        // The bars start at 15.5, 27 and 38.5, and the last ends at 47. The lights and label
        // strips are placed relative to the bar, so they follow when it moves.
        const QRectF bar(14, 15.5 + i * 11.5, 36, 8.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, i == 1 ? 255 : 238));
        p.drawRoundedRect(bar, 3, 3);
        p.setBrush(i == 2 ? QColor(0x7c, 0xe3, 0x9b) : QColor(0x2b, 0xa6, 0xd6));
        p.drawEllipse(QPointF(bar.right() - 5, bar.center().y()), 1.9, 1.9);
        p.setBrush(QColor(0x9d, 0xb4, 0xcc));
        p.drawRoundedRect(QRectF(bar.left() + 4, bar.center().y() - 0.9, 14, 1.8), 0.9, 0.9);
    }
    p.restore();
}

// ---------------------------------------------------------------- main window

constexpr int kMainW = 796;
constexpr int kMainH = 575;
// In the coordinates of the main background, as are the rectangles below. The left edge, 147, is
// where the tabs end: they start at 46 and are 101 wide. Moving the page without the tabs opens a
// gap or an overlap.
const QRect kPageRect(147, 94, 609, 391);
const QRectF kStatusRect(98, 496, 610, 68);
// The two handles are 33 pixels wide from the window's left border, while the body begins at 26,
// so each overlaps it by 7 pixels.
const QRect kModeRects[2] = {QRect(0, 115, 33, 173), QRect(0, 290, 33, 173)};
const QRect kTitleRect(266, 13, 264, 56);
const QRect kCompanyRect(756, 163, 34, 240);

QPainterPath MainBody()
{
    // The body leaves the first 26 pixels free. Just the mode handles reach into that strip;
    // MainShape adds them, and the mask cuts the rest of it away.
    return Rounded(QRectF(26, 0, kMainW - 26, kMainH), 18);
}

QPainterPath MainShape()
{
    QPainterPath shape = MainBody();
    // The handles are made 44 wide here, not 33, so that their square right side lies well inside
    // the body and the union has no notch where they meet.
    for (const QRect& r : kModeRects)
        shape = shape.united(RoundRect(QRectF(r.x(), r.y(), 44, r.height()), 10, 0, 0, 10));
    // Merging leaves edges that run inside the figure; simplified() reduces them to the outer
    // outline.
    return shape.simplified();
}

// A window's dark body with a soft light from above its top edge: the light
// stands `above` pixels over the window and reaches `reach` pixels.
void FillWindowBody(QPainter& p, const QPainterPath& body, const QSize& size, qreal above, qreal reach)
{
    QLinearGradient g(QPointF(0, 0), QPointF(0, size.height()));
    g.setColorAt(0, kBodyTop);
    g.setColorAt(1, kBodyBottom);
    p.fillPath(body, g);
    p.save();
    // The clip holds the light inside the rounded body, so the corners keep the colour the image
    // was filled with. The restore below lifts it again for whatever the caller draws next.
    p.setClipPath(body);
    // The centre of the light lies outside the picture, so its brightest part is never seen. For
    // 120 above and a reach of 520, the middle of the top edge has already lost 23 percent, which
    // leaves an alpha of about 154 out of 200.
    QRadialGradient glow(QPointF(size.width() / 2.0, -above), reach);
    glow.setColorAt(0, Alpha(kHeaderGlow, 200));
    glow.setColorAt(1, Alpha(kHeaderGlow, 0));
    p.fillRect(QRectF(0, 0, size.width(), reach / 2), glow);
    p.restore();
}

QImage DrawMainBackground()
{
    // The saved bitmap has no alpha, so the corners need a real colour. The smoothed edge of the
    // body blends into this dark fill, and the hard mask then leaves a dark rim there.
    QImage img = NewImage(kMainW, kMainH, kEdge);
    QPainter p(&img);
    Prepare(p);
    const QPainterPath body = MainBody();
    FillWindowBody(p, body, QSize(kMainW, kMainH), 120, 520);

    // The page area.
    const QPainterPath panel = RoundRect(QRectF(kPageRect), 10, 10, 10, 0);
    // The shadow goes first because half of it falls inside the panel, where the fill that follows
    // hides it.
    Shadow(p, panel, 5, 120);
    p.fillPath(panel, kPanel);
    p.setPen(QPen(Alpha(Qt::white, 120), 1));
    p.setBrush(Qt::NoBrush);
    // The highlight spans the straight part between the corners of radius 10. QRect::right() is
    // 755, one less than the true edge of 756, hence 9 on that side: both ways of counting end at
    // 746.
    p.drawLine(QPointF(kPageRect.left() + 10, kPageRect.top() + 0.5),
               QPointF(kPageRect.right() - 9, kPageRect.top() + 0.5));

    // The status display at the bottom.
    const QPainterPath status = Rounded(kStatusRect, 10);
    p.fillPath(status, kStatusPanel);
    p.save();
    p.setClipPath(status);
    QLinearGradient inner(QPointF(0, kStatusRect.top()), QPointF(0, kStatusRect.top() + 8));
    // The shade is gone after 8 pixels, and past its end the gradient repeats its last, fully
    // transparent colour. Filling the whole rectangle therefore darkens just the top.
    inner.setColorAt(0, QColor(0, 0, 0, 40));
    inner.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(kStatusRect, inner);
    p.restore();
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    // Each line lies further out than the one before, and its radius grows by the same amount as
    // its offset, so the curves stay parallel round the corners.
    p.drawPath(Rounded(kStatusRect.adjusted(-0.5, -0.5, 0.5, 0.5), 10.5));
    p.setPen(QPen(Alpha(Qt::white, 30), 1));
    p.drawPath(Rounded(kStatusRect.adjusted(-1.5, -1.5, 1.5, 1.5), 11.5));

    // Rim light along the outline.
    p.setPen(QPen(Alpha(Qt::white, 28), 1));
    p.setBrush(Qt::NoBrush);
    // The offset of half a pixel puts the centre of a one pixel pen in the middle of a pixel. On
    // whole coordinates the line would smear over two.
    p.drawPath(Rounded(QRectF(26.5, 0.5, kMainW - 27, kMainH - 1), 17.5));
    p.end();
    return img;
}

// Draws each handle in three states whose numbers index the file suffixes: 0 normal, 1 clicked, 2
// under the mouse. Each state starts from a fresh cut of the background, so what shows beside the
// handle's round corners matches the window.
void DrawModeButtons(const QImage& bg)
{
    const char* names[2] = {"Basic", "Advanced"};
    const char* words[2] = {"BASIC", "ADVANCED"};
    for (int m = 0; m < 2; ++m) {
        const QRect place = kModeRects[m];
        for (int state = 0; state < 3; ++state) {
            QImage img = Crop(bg, place);
            QPainter p(&img);
            Prepare(p);
            // The shape is 44 wide in a picture of 33, so its right side falls outside. No edge is
            // seen there, and the handle seems to run on into the window.
            const QPainterPath tab = RoundRect(QRectF(0.5, 1, 44, place.height() - 2), 10, 0, 0, 10);
            QColor text = kTextMuted;
            if (state == 0) {
                QLinearGradient g(QPointF(0, 0), QPointF(33, 0));
                g.setColorAt(0, QColor(0x19, 0x26, 0x34));
                g.setColorAt(1, QColor(0x1e, 0x2d, 0x3e));
                p.fillPath(tab, g);
            } else if (state == 2) {
                QLinearGradient g(QPointF(0, 0), QPointF(33, 0));
                g.setColorAt(0, QColor(0x1f, 0x30, 0x43));
                g.setColorAt(1, QColor(0x26, 0x3b, 0x52));
                p.fillPath(tab, g);
                text = kTextLight;
            } else {
                QLinearGradient g(QPointF(0, 0), QPointF(0, place.height()));
                g.setColorAt(0, kAccent);
                g.setColorAt(1, kAccentDeep);
                p.fillPath(tab, g);
                text = Qt::white;
            }
            p.setPen(QPen(Alpha(Qt::white, state == 1 ? 70 : 22), 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(RoundRect(QRectF(1, 1.5, 44, place.height() - 3), 9.5, 0, 0, 9.5));

            // State dot.
            const QPointF dot(16.5, 18);
            if (state == 1) {
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawEllipse(dot, 3.2, 3.2);
            } else {
                p.setPen(QPen(text, 1.4));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(dot, 3, 3);
            }

            p.save();
            // The origin moves to the middle of the handle, and 8 pixels lower to leave room for
            // the state dot at y 18. After the turn by -90 degrees the x axis points up, so the
            // word reads from bottom to top and 160 is room along the handle.
            p.translate(17, place.height() / 2.0 + 8);
            p.rotate(-90);
            p.setFont(Font(11, true, false, 1.6));
            p.setPen(text);
            p.drawText(QRectF(-80, -9, 160, 18), Qt::AlignCenter, QString::fromLatin1(words[m]));
            p.restore();
            p.end();
            static const char* suffix[3] = {"_normal.bmp", "_click.bmp", "_rollover.bmp"};
            Save(img, QString::fromLatin1(names[m]) + QString::fromLatin1(suffix[state]));
        }
    }
}

// What sets one tab apart: the stem of its file names, its caption, its icon and the spot on the
// main background it is cut from. The shape and the colours of the three states are common to all
// tabs.
struct TabLook {
    const char* name;
    const char* label;
    IconPainter icon;
    QPoint place;
};

QPainterPath TabShape()
{
    // The shape is wider than the 101 pixel picture, so its right side is cut off and the tab
    // joins the page without an edge. The shared mask, the green tab and all states use it, so
    // they agree.
    return RoundRect(QRectF(0, 2, 112, 62), 9, 0, 0, 9);
}

void DrawTabs(const QImage& bg)
{
    // The places step down by 66 pixels, the height of a tab: 118, 184, 250, 316. Several entries
    // share a place, such as RaidST, AdvRaidST and Mail, and are cut from the same piece of
    // background.
    const TabLook tabs[] = {
        {"RaidST", "RAID Status", IconStatus, QPoint(46, 118)},
        {"AdvRaidST", "RAID Status", IconDisks, QPoint(46, 118)},
        {"Event", "Event Log", IconLog, QPoint(46, 184)},
        {"Mail", "E-mail", IconMail, QPoint(46, 118)},
        {"Config", "Quick Setup", IconWand, QPoint(46, 250)},
        {"AdvConfig", "Custom Setup", IconBuilder, QPoint(46, 184)},
        {"ButtonBackup", "Backup", IconBackup, QPoint(46, 250)},
        {"Firmware", "Firmware", IconChip, QPoint(46, 250)},
        {"SysInfo", "System", IconGauge, QPoint(46, 250)},
        {"Misc", "Settings", IconGear, QPoint(46, 316)},
        {"Aes", "Keys", IconKey, QPoint(46, 316)},
    };
    const QPainterPath shape = TabShape();
    for (const TabLook& t : tabs) {
        for (int state = 0; state < 3; ++state) {
            QImage img = Crop(bg, QRect(t.place, QSize(101, 66)));
            QPainter p(&img);
            Prepare(p);
            QColor iconColour, textColour;
            // The clicked tab takes the page's own colour and gets no outline, so that tab and
            // page look like one surface. The accent bar at its left marks it instead.
            if (state == 1) {
                p.fillPath(shape, kPanel);
                p.setPen(Qt::NoPen);
                p.setBrush(kAccent);
                p.drawRoundedRect(QRectF(0, 12, 3.5, 42), 1.75, 1.75);
                iconColour = kAccentText;
                textColour = kTextDark;
            } else {
                QLinearGradient g(QPointF(0, 0), QPointF(101, 0));
                if (state == 0) {
                    g.setColorAt(0, QColor(0x23, 0x35, 0x49));
                    g.setColorAt(1, QColor(0x20, 0x31, 0x44));
                    iconColour = QColor(0x8f, 0xa9, 0xc1);
                    textColour = QColor(0xc2, 0xd0, 0xdc);
                } else {
                    g.setColorAt(0, QColor(0x2b, 0x43, 0x5b));
                    g.setColorAt(1, QColor(0x29, 0x40, 0x57));
                    iconColour = QColor(0x6c, 0xd3, 0xf0);
                    textColour = Qt::white;
                }
                p.fillPath(shape, g);
                p.setPen(QPen(Alpha(Qt::white, state == 2 ? 30 : 16), 1));
                p.setBrush(Qt::NoBrush);
                // The right side of this outline lies at 112.5, beyond the picture, so just the
                // left, top and bottom lines show.
                p.drawPath(RoundRect(QRectF(0.5, 2.5, 112, 61), 8.5, 0, 0, 8.5));
            }
            DrawIcon(p, QRectF(36.5, 9, 28, 28), iconColour, t.icon);
            p.setFont(Font(11, true, true));
            p.setPen(textColour);
            p.drawText(QRectF(2, 40, 97, 18), Qt::AlignCenter, QString::fromLatin1(t.label));
            p.end();
            static const char* suffix[3] = {"_normal.bmp", "_click.bmp", "_rollover.bmp"};
            Save(img, QString::fromLatin1(t.name) + QString::fromLatin1(suffix[state]));
        }
    }
    // One mask serves every tab because they share size and shape. It is drawn from the same path
    // as the pictures, so a change to TabShape reaches both.
    Save(MaskOf(QSize(101, 66), shape), QStringLiteral("TabButton_mask.bmp"));
}

// Round window button with a glyph.
void DrawRoundButton(const QImage& bg, const QRect& place, const QString& name, const QColor& hot,
                     const std::function<void(QPainter&, const QColor&)>& glyph)
{
    static const char* suffix[3] = {"_normal.bmp", "_click.bmp", "_rollover.bmp"};
    for (int state = 0; state < 3; ++state) {
        QImage img = Crop(bg, place);
        QPainter p(&img);
        Prepare(p);
        // Together with the half pixel taken off below, a picture of 20 pixels gets a circle from
        // 1.5 to 18.5, which leaves room for the smoothed edge.
        const QRectF circle = QRectF(img.rect()).adjusted(1, 1, -1, -1);
        QColor glyphColour;
        if (state == 0) {
            p.setPen(QPen(Alpha(Qt::white, 45), 1));
            p.setBrush(Alpha(Qt::white, 18));
            glyphColour = QColor(0xc9, 0xd6, 0xe2);
        } else {
            // The factors are percentages: 135 makes the pressed colour darker by a factor of
            // 1.35. The border is derived from the fill, so it follows the hot colour of each
            // button.
            const QColor fill = state == 1 ? hot.darker(135) : hot;
            p.setPen(QPen(fill.lighter(120), 1));
            p.setBrush(fill);
            glyphColour = Qt::white;
        }
        p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
        // The glyph draws in the picture's own pixels, without scaling, so it must be designed for
        // the size of its button. It may leave pen and brush changed, since the painter ends right
        // after it.
        glyph(p, glyphColour);
        p.end();
        Save(img, name + QString::fromLatin1(suffix[state]));
    }
}

void DrawWindowButtons(const QImage& bg)
{
    // The three small buttons are 20 pixels wide and stand 27 apart, at 679, 706 and 733. Their
    // glyphs are laid out around the centre (10, 10).
    DrawRoundButton(bg, QRect(679, 26, 20, 20), QStringLiteral("about"), kInfo, [](QPainter& p, const QColor& c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(10, 6.3), 1.3, 1.3);
        p.drawRoundedRect(QRectF(9, 8.6, 2, 6.4), 1, 1);
    });
    DrawRoundButton(bg, QRect(706, 26, 20, 20), QStringLiteral("mini"), kInfo, [](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6.5, 10.5), QPointF(13.5, 10.5));
    });
    DrawRoundButton(bg, QRect(733, 26, 20, 20), QStringLiteral("close"), kError, [](QPainter& p, const QColor& c) {
        p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(13, 13));
        p.drawLine(QPointF(13, 7), QPointF(7, 13));
    });
    // This button is 30 pixels wide, and its icon of 17 starts at 6.5, which leaves the same 6.5
    // on the far side. DrawIcon brings the 24 unit bell down to that size.
    DrawRoundButton(bg, QRect(691, 64, 30, 30), QStringLiteral("mute"), kWarning, [](QPainter& p, const QColor& c) {
        DrawIcon(p, QRectF(6.5, 6.5, 17, 17), c, IconBellOff, 2.0);
    });
}

void DrawTitle(const QImage& bg)
{
    QImage img = Crop(bg, kTitleRect);
    QPainter p(&img);
    Prepare(p);
    const QString title = QStringLiteral("RAID Manager");
    const QFont big = Font(24, true);
    // The caption is measured because its width depends on the font that was found. Logo, gap and
    // text are then centred as one group: a text of 170 pixels makes the group 222 wide and puts
    // the logo at (264 - 222) / 2 = 21.
    const int textWidth = QFontMetrics(big).horizontalAdvance(title);
    const int logo = 40;
    const int gap = 12;
    const qreal left = (kTitleRect.width() - (logo + gap + textWidth)) / 2.0;
    // The shadow's shape is 2 pixels smaller on each side than the logo's square, so the tile
    // painted next covers its inner half.
    Shadow(p, Rounded(QRectF(left + 2, 10, logo - 4, logo - 4), 9), 3, 70);
    DrawLogo(p, QRectF(left, 8, logo, logo));
    p.setFont(big);
    p.setPen(kTextLight);
    p.drawText(QRectF(left + logo + gap, 4, textWidth + 4, 30), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setFont(Font(10, false, false, 1.2));
    p.setPen(kTextMuted);
    p.drawText(QRectF(left + logo + gap + 1, 32, 200, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("KVC61X STORAGE CONTROL"));
    p.end();
    Save(img, QStringLiteral("RaidAPTitle.bmp"));
}

void DrawCompany(const QImage& bg)
{
    QImage img = Crop(bg, kCompanyRect);
    QPainter p(&img);
    Prepare(p);
    // Drawing happens around the middle of the strip. After the turn by 90 degrees x runs
    // downward, so the text reads from top to bottom and the dots at -104 and 104 land at y 16 and
    // 224 of 240.
    p.translate(kCompanyRect.width() / 2.0 - 2, kCompanyRect.height() / 2.0);
    p.rotate(90);
    p.setFont(Font(11, true, false, 3.5));
    p.setPen(QColor(0x5f, 0x77, 0x8f));
    p.drawText(QRectF(-110, -10, 220, 20), Qt::AlignCenter, QStringLiteral("KV STORAGE"));
    p.setPen(Qt::NoPen);
    p.setBrush(Alpha(kAccent, 200));
    p.drawEllipse(QPointF(-104, 0), 2.2, 2.2);
    p.drawEllipse(QPointF(104, 0), 2.2, 2.2);
    p.end();
    Save(img, QStringLiteral("Company.bmp"));
}

// ---------------------------------------------------------------- animations

QList<QImage> CentreAnimation(const QImage& bg)
{
    // This field lies in the status display between the two areas of the arrow animations, which
    // end at 313 and begin at 493, so the three pictures do not overlap.
    const QRect place(323, 512, 164, 48);
    const QImage base = Crop(bg, place);
    const int w = place.width();
    const qreal mid = 24;
    // One heartbeat every 82 pixels.
    auto beat = [](qreal x) {
        // The remainder repeats the same curve every 82 pixels, so trace, tail and head can all
        // ask for the height at their own x and stay on one line.
        const qreal t = std::fmod(x, 82.0);
        auto bump = [](qreal t, qreal c, qreal wdt, qreal h) {
            // A bell curve with its peak h at c, fallen to about 37 percent at a distance of wdt.
            // Since y grows downward, a negative h is a rise on the screen.
            const qreal d = (t - c) / wdt;
            return h * std::exp(-d * d);
        };
        qreal y = 0;
        y += bump(t, 20, 4, -3);
        y += bump(t, 36, 1.4, 3);
        // This is the tall spike: from the middle line at 24 it rises to about y 9, which still
        // fits the 48 pixel picture. Larger values would be cut off at the top.
        y += bump(t, 39, 1.6, -15);
        y += bump(t, 42.2, 1.5, 7);
        y += bump(t, 56, 5, -4.5);
        return y;
    };
    QPainterPath trace;
    for (int x = 0; x <= w * 2; ++x) {
        const QPointF pt(x, mid + beat(x));
        if (x == 0)
            trace.moveTo(pt);
        else
            trace.lineTo(pt);
    }
    // The head travels the picture's width plus the tail, 164 + 70 = 234 pixels, at about 5.7 a
    // frame. One step past the last frame the whole tail would have left on the right, so the jump
    // back to the first frame does not show.
    const int frames = 41;
    const qreal tail = 70;
    QList<QImage> out;
    for (int f = 0; f < frames; ++f) {
        // The copy shares its pixels with base until the painter writes, and then gets its own, so
        // each frame starts from the clean background.
        QImage img = base;
        QPainter p(&img);
        Prepare(p);
        // The faint trace.
        p.setPen(QPen(QColor(0x88, 0xa8, 0xb8, 110), 1.3));
        p.drawPath(trace);
        // The bright head sweeps across; its tail fades.
        const qreal head = f * (w + tail) / frames;
        for (int i = 0; i < int(tail); ++i) {
            const qreal x0 = head - tail + i;
            const qreal x1 = x0 + 1;
            // Segments wholly outside the picture are skipped: at the start most of the tail still
            // lies to the left of it, near the end part of it has passed the right edge.
            if (x1 < 0 || x0 > w)
                continue;
            const qreal a = double(i) / tail;
            // The square keeps most of the tail dim and lets it brighten quickly near the head:
            // alpha goes from 40 at the far end to 248 at the last segment.
            p.setPen(QPen(Alpha(kAccent, int(40 + 215 * a * a)), 2.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(x0, mid + beat(x0)), QPointF(x1, mid + beat(x1)));
        }
        // The glow is drawn while the head is inside the picture, which holds for frames 0 to 28.
        // In frame 29 the head is at 165.5, past the width of 164, and the tail runs out alone.
        if (head >= 0 && head <= w) {
            QRadialGradient dot(QPointF(head, mid + beat(head)), 6);
            dot.setColorAt(0, Alpha(kAccent, 230));
            dot.setColorAt(0.35, Alpha(kAccent, 120));
            dot.setColorAt(1, Alpha(kAccent, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(dot);
            p.drawEllipse(QPointF(head, mid + beat(head)), 6, 6);
        }
        p.end();
        out.append(img);
    }
    return out;
}

// Chevrons flowing toward the middle of the status display.
QList<QImage> SpeedAnimation(const QImage& bg, const QRect& place, bool towardRight)
{
    const QImage base = Crop(bg, place);
    const int w = place.width();
    const qreal mid = place.height() / 2.0;
    // Over 10 frames the arrows move 20 pixels in steps of 2, exactly one spacing. The frame after
    // the last would equal the first, so the loop has no jump; changing either number keeps this,
    // because the shift is derived from both.
    const int spacing = 20;
    const int frames = 10;
    QList<QImage> out;
    for (int f = 0; f < frames; ++f) {
        QImage img = base;
        QPainter p(&img);
        Prepare(p);
        // Moving the origin to the right edge and flipping x mirrors everything below, so the
        // drawing is written for rightward flow alone.
        if (!towardRight) {
            p.translate(w, 0);
            p.scale(-1, 1);
        }
        // Track.
        QLinearGradient track(QPointF(0, 0), QPointF(w, 0));
        track.setColorAt(0, QColor(0x9d, 0xb6, 0xc2, 0));
        track.setColorAt(1, QColor(0x9d, 0xb6, 0xc2, 120));
        p.fillRect(QRectF(4, mid + 12, w - 8, 1.2), track);
        p.fillRect(QRectF(4, mid - 13.2, w - 8, 1.2), track);
        const qreal shift = f * double(spacing) / frames;
        // The count starts at -1 so that a new arrow enters at the left as the others move on: its
        // x is -14 plus the shift, and it appears once that reaches 0.
        for (int k = -1; k < w / spacing + 2; ++k) {
            const qreal x = 6 + k * spacing + shift;
            if (x < 0 || x > w - 9)
                continue;
            // Brighter toward the middle, fading in at the far end and out
            // just before the text.
            const qreal t = x / (w - 9);
            // The last 22 pixels fade to nothing. In a picture 208 wide, an arrow at x 188 has t
            // of about 0.94 and a fade of 0.5, which makes an alpha of 114 where it would
            // otherwise be 229.
            const qreal fadeOut = std::min(1.0, (w - 9 - x) / 22.0);
            const int alpha = int((15 + 240 * t * t) * fadeOut);
            const QColor c = Alpha(Mix(QColor(0x4f, 0x9f, 0xd8), kAccent, t), alpha);
            QPainterPath chev;
            chev.moveTo(x, mid - 7.5);
            chev.lineTo(x + 7.5, mid);
            chev.lineTo(x, mid + 7.5);
            p.setPen(QPen(c, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(chev);
        }
        p.end();
        out.append(img);
    }
    return out;
}

// ---------------------------------------------------------------- pop-up windows

constexpr int kMsgW = 335;
constexpr int kMsgH = 264;
constexpr int kMsgHeader = 46;

// The dark header band of a pop-up window over the top of its shape, with
// the accent line under it.
void FillPopupHeader(QPainter& p, const QPainterPath& shape, qreal width, qreal height)
{
    p.save();
    // The band is a plain rectangle; the clip gives it the window's round upper corners.
    p.setClipPath(shape);
    QLinearGradient head(QPointF(0, 0), QPointF(0, height));
    head.setColorAt(0, QColor(0x26, 0x3a, 0x50));
    head.setColorAt(1, kBodyBottom);
    p.fillRect(QRectF(0, 0, width, height), head);
    QLinearGradient line(QPointF(0, 0), QPointF(width, 0));
    line.setColorAt(0, Alpha(kAccent, 0));
    line.setColorAt(0.5, Alpha(kAccent, 220));
    line.setColorAt(1, Alpha(kAccent, 0));
    // The line starts at the band's lower edge and lies on the light body. Being transparent at
    // both ends, it does not touch the window's sides visibly.
    p.fillRect(QRectF(0, height, width, 1.5), line);
    p.restore();
}

// A pop-up window's light body with its dark header and the accent line
// under it, rounded by 14 pixels.
void FillPopupPanel(QPainter& p, int w, int h, int header)
{
    // The mask of the message window in main uses the same radius of 14. If one changes without
    // the other, light corners are cut off or dark ones remain.
    const QPainterPath shape = Rounded(QRectF(0, 0, w, h), 14);
    p.fillPath(shape, kPanel);
    FillPopupHeader(p, shape, w, header);
}

QImage DrawMessageBackground()
{
    QImage img = NewImage(kMsgW, kMsgH, kEdge);
    QPainter p(&img);
    Prepare(p);
    FillPopupPanel(p, kMsgW, kMsgH, kMsgHeader);
    DrawLogo(p, QRectF(14, 11, 24, 24));

    // The text field.
    const QPainterPath field = Rounded(QRectF(54.5, 107.5, 225, 96), 7);
    // The field's coordinates end in .5 so that its one pixel border is sharp. It starts at y
    // 107.5, below the area up to 105 that DrawMessageParts cuts out for the banner.
    p.fillPath(field, Qt::white);
    p.setPen(QPen(kPanelLine, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(field);

    p.setPen(QPen(Alpha(Qt::white, 40), 1));
    p.drawPath(Rounded(QRectF(0.5, 0.5, kMsgW - 1, kMsgH - 1), 13.5));
    p.end();
    return img;
}

// What tells the three message kinds apart. The suffix goes into the file names, the word is
// painted into the title picture, the colour marks the symbols and the tint fills the banner.
struct KindLook {
    const char* suffix;
    const char* word;
    QColor colour;
    QColor tint;
};

// The position in this array is the kind number that DrawKindGlyph and DrawSmallIcons also use: 0
// information, 1 warning, 2 error. The palette colours it copies are defined earlier in the same
// file, and therefore set before it.
const KindLook kKinds[3] = {
    {"info", "Information", kInfo, QColor(0xe4, 0xef, 0xfd)},
    {"warning", "Warning", kWarning, QColor(0xfd, 0xf1, 0xdf)},
    {"error", "Error", kError, QColor(0xfc, 0xe6, 0xe6)},
};

// Draws the symbol of a kind around c, with every length a fraction of r, so one routine serves
// badges of quite different sizes. At a radius of 14 the cross reaches 5.04 pixels each way with a
// stroke of 2.8. A kind other than 0 or 1 gives the cross.
void DrawKindGlyph(QPainter& p, int kind, const QPointF& c, qreal r, const QColor& fg)
{
    p.save();
    p.setPen(QPen(fg, r * 0.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (kind == 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(fg);
        p.drawEllipse(QPointF(c.x(), c.y() - r * 0.45), r * 0.14, r * 0.14);
        p.drawRoundedRect(QRectF(c.x() - r * 0.1, c.y() - r * 0.18, r * 0.2, r * 0.68), r * 0.1, r * 0.1);
    } else if (kind == 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(fg);
        p.drawRoundedRect(QRectF(c.x() - r * 0.1, c.y() - r * 0.55, r * 0.2, r * 0.66), r * 0.1, r * 0.1);
        p.drawEllipse(QPointF(c.x(), c.y() + r * 0.38), r * 0.14, r * 0.14);
    } else {
        const qreal d = r * 0.36;
        p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
        p.drawLine(c + QPointF(d, -d), c + QPointF(-d, d));
    }
    p.restore();
}

// One state of a pill button: its gradient from top to bottom and its edge.
struct PillLook {
    // The gradient spans the button's full height. The table of three looks that DrawPillButton
    // receives is indexed by state, so its order must match the file suffixes there.
    QColor top;
    QColor bottom;
    QColor border;
};

// The message window's looks, in the order normal, click, rollover.
const PillLook kPillLooks[3] = {
    {Qt::white, QColor(0xe6, 0xec, 0xef), QColor(0xa9, 0xb9, 0xc5)},
    {QColor(0xc8, 0xe3, 0xf0), QColor(0xdc, 0xee, 0xf6), QColor(0x17, 0x7f, 0xa8)},
    {QColor(0xf2, 0xfa, 0xfd), QColor(0xd8, 0xee, 0xf7), kAccent},
};

// A pill button in the three states, cut from the background it sits on.
// With shine, a light line lies along the top of the raised states.
void DrawPillButton(const QImage& bg, const QRect& place, const QString& name, const PillLook (&looks)[3] = kPillLooks,
                    bool shine = false)
{
    static const char* suffix[3] = {"_normal.bmp", "_click.bmp", "_rollover.bmp"};
    for (int state = 0; state < 3; ++state) {
        QImage img = Crop(bg, place);
        QPainter p(&img);
        Prepare(p);
        // For a button 20 pixels high the outline is 19 high, and a radius of 9.5 makes its ends
        // full half circles. A higher button would show straight sides between its corners.
        const QPainterPath pill = Rounded(QRectF(0.5, 0.5, place.width() - 1, place.height() - 1), 9.5);
        QLinearGradient g(QPointF(0, 0), QPointF(0, place.height()));
        g.setColorAt(0, looks[state].top);
        g.setColorAt(1, looks[state].bottom);
        p.fillPath(pill, g);
        p.setPen(QPen(looks[state].border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(pill);
        // The pressed state goes without the light line, since it should look sunk and not raised.
        if (shine && state != 1) {
            p.setPen(QPen(Alpha(Qt::white, 180), 1));
            p.drawLine(QPointF(9, 1.5), QPointF(place.width() - 9, 1.5));
        }
        p.end();
        Save(img, name + QString::fromLatin1(suffix[state]));
    }
}

void DrawMessageParts(const QImage& bg)
{
    for (int k = 0; k < 3; ++k) {
        const KindLook& kind = kKinds[k];

        QImage title = Crop(bg, QRect(106, 5, 114, 32));
        {
            // The inner block ends the painter before the picture is saved. An image should not be
            // converted or written while a painter is still active on it.
            QPainter p(&title);
            Prepare(p);
            p.setFont(Font(14, true));
            p.setPen(Qt::white);
            p.drawText(QRectF(0, 2, 114, 24), Qt::AlignCenter, QString::fromLatin1(kind.word));
            p.setPen(Qt::NoPen);
            p.setBrush(kind.colour);
            // The coloured underline is centred: 45 plus half of its 24 pixels gives 57, the
            // middle of the 114 pixel picture.
            p.drawRoundedRect(QRectF(45, 27, 24, 3), 1.5, 1.5);
        }
        Save(title, QStringLiteral("msgTitle_%1.bmp").arg(QString::fromLatin1(kind.suffix)));

        // DrawAboutPictures cuts its own banner from the same rectangle, so the banners are
        // interchangeable in place and size; keep the two in step.
        QImage banner = Crop(bg, QRect(52, 60, 229, 45));
        {
            QPainter p(&banner);
            Prepare(p);
            const QPainterPath card = Rounded(QRectF(0.5, 0.5, 228, 44), 8);
            p.fillPath(card, kind.tint);
            p.setPen(QPen(Alpha(kind.colour, 70), 1));
            p.setBrush(Qt::NoBrush);
            p.drawPath(card);
            p.save();
            // The coloured strip at the left is a plain rectangle, and the clip rounds it to the
            // card's corners.
            p.setClipPath(card);
            p.fillRect(QRectF(0, 0, 4, 45), kind.colour);
            p.restore();
            // Symbol of the kind.
            p.setPen(Qt::NoPen);
            p.setBrush(kind.colour);
            const QPointF centre(28, 22.5);
            p.drawEllipse(centre, 14, 14);
            DrawKindGlyph(p, k, centre, 14, Qt::white);
            // The enclosure's disks: one of them shows the kind.
            for (int d = 0; d < 4; ++d) {
                const QRectF drive(56 + d * 42, 12, 34, 21);
                // Warnings and errors mark the third of the four drives in their colour; for
                // information all four stay in the normal look with green lights.
                const bool marked = k != 0 && d == 2;
                const QColor edge = marked ? kind.colour : QColor(0x8a, 0xa0, 0xb4);
                p.setPen(QPen(edge, 1.4));
                p.setBrush(marked ? Alpha(kind.colour, 40) : QColor(255, 255, 255, 200));
                p.drawRoundedRect(drive, 4, 4);
                p.setPen(QPen(Alpha(edge, 150), 1.2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(drive.left() + 6, drive.center().y()), QPointF(drive.left() + 18, drive.center().y()));
                p.setPen(Qt::NoPen);
                p.setBrush(marked ? kind.colour : kGood);
                p.drawEllipse(QPointF(drive.right() - 7, drive.center().y()), 2.6, 2.6);
            }
        }
        Save(banner, QStringLiteral("message_%1.bmp").arg(QString::fromLatin1(kind.suffix)));
    }

    // Captionless OK button; the window draws "OK" over it.
    DrawPillButton(bg, QRect(138, 209, 59, 20), QStringLiteral("button"));
}

constexpr int kAboutW = 381;
constexpr int kAboutH = 344;
constexpr int kAboutHeader = 92;

QImage DrawAboutBackground()
{
    QImage img = NewImage(kAboutW, kAboutH, kEdge);
    QPainter p(&img);
    Prepare(p);
    const QPainterPath shape = WindowShape(kAboutW, kAboutH);
    p.fillPath(shape, kPanel);
    p.save();
    // Header, waves and line are all drawn under this clip, so none of them spills into the
    // window's round corners.
    p.setClipPath(shape);
    QLinearGradient head(QPointF(0, 0), QPointF(kAboutW, kAboutHeader));
    head.setColorAt(0, QColor(0x27, 0x3c, 0x53));
    head.setColorAt(1, kBodyBottom);
    p.fillRect(QRectF(0, 0, kAboutW, kAboutHeader), head);
    // Two soft waves across the header.
    for (int i = 0; i < 2; ++i) {
        QPainterPath wave;
        const qreal y0 = 58 + i * 12;
        wave.moveTo(0, y0);
        // The second wave starts 12 pixels lower and swings less. Each path is closed along the
        // header's lower edge, so the fill lies between curve and edge, and where the two overlap
        // the tint adds up.
        wave.cubicTo(110, y0 - 34 + i * 8, 250, y0 + 30 - i * 6, kAboutW, y0 - 16);
        wave.lineTo(kAboutW, kAboutHeader);
        wave.lineTo(0, kAboutHeader);
        wave.closeSubpath();
        p.fillPath(wave, Alpha(kAccent, i == 0 ? 28 : 36));
    }
    QLinearGradient line(QPointF(0, 0), QPointF(kAboutW, 0));
    line.setColorAt(0, Alpha(kAccent, 60));
    line.setColorAt(1, Alpha(kAccent, 220));
    p.fillRect(QRectF(0, kAboutHeader, kAboutW, 1.5), line);
    p.restore();

    p.setFont(Font(22, true));
    p.setPen(kTextLight);
    // The text begins at 146, to the right of the title card, whose piece is cut from x 24 to 135.
    p.drawText(QRectF(146, 24, 220, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RAID Manager"));
    p.setFont(Font(10, false, false, 1.2));
    p.setPen(kTextMuted);
    p.drawText(QRectF(147, 52, 220, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KVC61X STORAGE CONTROL"));

    p.setPen(QPen(kPanelLine, 1));
    p.drawLine(QPointF(30, 298.5), QPointF(kAboutW - 30, 298.5));

    p.setPen(QPen(Alpha(Qt::white, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Rounded(QRectF(0.5, 0.5, kAboutW - 1, kAboutH - 1), 15.5));
    p.end();
    return img;
}

// The accent face of a button: 0 normal, 1 pressed (darker, lit from
// below), 2 under the mouse (lighter).
QLinearGradient AccentFace(int state, qreal height)
{
    // The gradient runs in the button picture's own coordinates, so height must be that of the
    // picture being painted.
    QLinearGradient g(QPointF(0, 0), QPointF(0, height));
    if (state == 0) {
        g.setColorAt(0, kAccent);
        g.setColorAt(1, kAccentDeep);
    } else if (state == 2) {
        g.setColorAt(0, kAccent.lighter(118));
        g.setColorAt(1, kAccentDeep.lighter(118));
    } else {
        g.setColorAt(0, kAccentDeep.darker(120));
        g.setColorAt(1, kAccent.darker(120));
    }
    return g;
}

void DrawAboutParts(const QImage& bg)
{
    // The piece reaches from y 26 to 138 across the header's lower edge at 92, so it holds both
    // backgrounds behind the card. DrawAboutPictures puts it back at the same corner, (24, 26).
    QImage title = Crop(bg, QRect(24, 26, 111, 112));
    {
        QPainter p(&title);
        Prepare(p);
        // The card of 90 leaves 17 pixels free at the right and 20 below, which is room for its
        // shadow. The logo of 68 then sits in it with 11 on each side.
        const QPainterPath card = Rounded(QRectF(4, 2, 90, 90), 18);
        Shadow(p, card, 6, 110, QPointF(0, 2.5));
        p.fillPath(card, Qt::white);
        DrawLogo(p, QRectF(15, 13, 68, 68));
    }
    Save(title, QStringLiteral("aboutTitle.bmp"));

    static const char* suffix[3] = {"normal", "click", "rollover"};
    for (int state = 0; state < 3; ++state) {
        QImage img = Crop(bg, QRect(175, 310, 35, 31));
        QPainter p(&img);
        Prepare(p);
        const QPainterPath button = Rounded(QRectF(0.5, 2.5, 34, 26), 8);
        const QLinearGradient g = AccentFace(state, 31);
        // The pressed button gets no shadow, so it seems to lie flat on the window.
        if (state != 1)
            Shadow(p, button, 2, 60, QPointF(0, 1));
        p.fillPath(button, g);
        p.setFont(Font(12, true));
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 2.5, 35, 26), Qt::AlignCenter, QStringLiteral("OK"));
        p.end();
        Save(img, QStringLiteral("ok_%1.bmp").arg(QString::fromLatin1(suffix[state])));
    }
}

// ---------------------------------------------------------------- page buttons

// The e-mail page's two image buttons over its event list: a small tile with
// three list rows, their boxes all ticked (select all) or all empty with a
// clearing cross (clear all). Cut from the page they sit on.
void DrawEventButtons(const QImage& page)
{
    const QSize size(30, 26);
    // These places count from the page's corner, not the window's, because the pictures are cut
    // from the page. With a page 609 wide they start at 499 and 533, which leaves 4 pixels between
    // the two buttons.
    const QRect places[2] = {QRect(QPoint(kPageRect.width() - 110, 192), size),
                              QRect(QPoint(kPageRect.width() - 76, 192), size)};
    const char* names[2] = {"selectEvents_normal.png", "clearEvents_normal.png"};
    for (int k = 0; k < 2; ++k) {
        QImage img = Crop(page, places[k]);
        QPainter p(&img);
        Prepare(p);
        const QPainterPath tile = Rounded(QRectF(1, 1, 28, 24), 5);
        Shadow(p, tile, 2, 50, QPointF(0, 0.8));
        QLinearGradient g(QPointF(0, 1), QPointF(0, 25));
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(0xe3, 0xea, 0xee));
        p.fillPath(tile, g);
        p.setPen(QPen(QColor(0xa9, 0xb8, 0xc4), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Rounded(QRectF(1.5, 1.5, 27, 23), 4.5));
        for (int row = 0; row < 3; ++row) {
            // The rows start at 4, 10.5 and 17, and the last box ends at 22.5, inside the tile
            // that ends at 25.
            const QRectF box(5.5, 4 + row * 6.5, 5.5, 5.5);
            if (k == 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(kAccent);
                p.drawRoundedRect(box, 0.8, 0.8);
                p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                QPainterPath tick;
                tick.moveTo(box.left() + 1.2, box.center().y());
                tick.lineTo(box.left() + 2.4, box.bottom() - 1.2);
                tick.lineTo(box.right() - 1.1, box.top() + 1.2);
                p.setBrush(Qt::NoBrush);
                p.drawPath(tick);
            } else {
                p.setPen(QPen(QColor(0x7d, 0x8e, 0x9c), 1));
                p.setBrush(Qt::white);
                p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 0.8, 0.8);
            }
            p.setPen(QPen(k == 0 ? kTextDark : QColor(0x8a, 0x99, 0xa6), 1.4, Qt::SolidLine, Qt::RoundCap));
            // The clearing version has short lines that end at 17.5, just where the red badge
            // begins, so the badge does not cover them.
            p.drawLine(QPointF(14, box.center().y()), QPointF(k == 0 ? 24.5 : 17.5, box.center().y()));
        }
        if (k == 1) {
            // The clearing cross, on a small round badge.
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(kError);
            p.drawEllipse(QPointF(22.5, 17.5), 5, 5);
            p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(20.6, 15.6), QPointF(24.4, 19.4));
            p.drawLine(QPointF(24.4, 15.6), QPointF(20.6, 19.4));
        }
        p.end();
        Save(img, QString::fromLatin1(names[k]));
    }
}

// ---------------------------------------------------------------- small icons

void DrawSmallIcons()
{
    // Unlike the buttons, these icons start transparent and are saved as PNG, so they can lie on a
    // ground of any colour.
    QImage logo = NewImage(64, 64);
    {
        QPainter p(&logo);
        Prepare(p);
        DrawLogo(p, QRectF(0, 0, 64, 64));
    }
    Save(logo, QStringLiteral("Raidlogo.png"));

    // Event class icons, 16 x 16.
    for (int k = 0; k < 3; ++k) {
        QImage img = NewImage(16, 16);
        QPainter p(&img);
        Prepare(p);
        p.setPen(Qt::NoPen);
        p.setBrush(kKinds[k].colour);
        if (k == 1) {
            QPainterPath tri;
            tri.moveTo(8, 1.2);
            tri.lineTo(15.2, 14.4);
            tri.lineTo(0.8, 14.4);
            tri.closeSubpath();
            QPainterPathStroker rounder;
            rounder.setWidth(1.6);
            rounder.setJoinStyle(Qt::RoundJoin);
            // Joining the triangle with its own stroke of 1.6 rounds the corners and grows it by
            // 0.8 on each side; the lower edge moves from 14.4 to 15.2, still inside 16.
            p.drawPath(tri.united(rounder.createStroke(tri)));
            // The sign sits at y 9.4, below the middle of the picture, because a triangle has its
            // room at the bottom.
            DrawKindGlyph(p, 1, QPointF(8, 9.4), 7.5, Qt::white);
        } else {
            p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
            DrawKindGlyph(p, k, QPointF(8, 8), 7.5, Qt::white);
        }
        p.end();
        static const char* names[3] = {"Info.png", "Warning.png", "Error.png"};
        Save(img, QString::fromLatin1(names[k]));
    }

    // Tray menu icons, 32 x 32.
    auto window = [](QPainter& p, const QColor& frame) {
        p.setPen(QPen(frame, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(3, 5, 26, 21), 3.5, 3.5);
        p.setPen(Qt::NoPen);
        p.setBrush(frame);
        // The title bar is drawn twice: the rounded bar follows the frame's upper corners, and the
        // rectangle from y 8 squares off its lower ones. Both end at 11.5.
        p.drawRoundedRect(QRectF(3, 5, 26, 6.5), 3, 3);
        p.drawRect(QRectF(3, 8, 26, 3.5));
    };
    {
        QImage img = NewImage(32, 32);
        QPainter p(&img);
        Prepare(p);
        p.setPen(Qt::NoPen);
        p.setBrush(kInfo);
        p.drawEllipse(QRectF(2, 2, 28, 28));
        DrawKindGlyph(p, 0, QPointF(16, 16), 14, Qt::white);
        p.end();
        Save(img, QStringLiteral("tray_about.png"));
    }
    {
        QImage img = NewImage(32, 32);
        QPainter p(&img);
        Prepare(p);
        window(p, kAccentDeep);
        p.setPen(QPen(kAccentDeep, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The arrow points up, its tip at 14.5. The closing icon below uses the same window with
        // the arrow turned down and its tip at 22.5.
        p.drawLine(QPointF(16, 23), QPointF(16, 14.5));
        p.drawLine(QPointF(12, 18.5), QPointF(16, 14.5));
        p.drawLine(QPointF(20, 18.5), QPointF(16, 14.5));
        p.end();
        Save(img, QStringLiteral("tray_show.png"));
    }
    {
        QImage img = NewImage(32, 32);
        QPainter p(&img);
        Prepare(p);
        window(p, QColor(0x5a, 0x6f, 0x84));
        p.setPen(QPen(QColor(0x5a, 0x6f, 0x84), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(16, 14), QPointF(16, 22.5));
        p.drawLine(QPointF(12, 18.5), QPointF(16, 22.5));
        p.drawLine(QPointF(20, 18.5), QPointF(16, 22.5));
        p.end();
        Save(img, QStringLiteral("tray_close.png"));
    }
    {
        QImage img = NewImage(32, 32);
        QPainter p(&img);
        Prepare(p);
        p.setPen(QPen(kError, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, unlike the arcTo calls of the paths. The ring
        // starts at 120 degrees and runs 300 counterclockwise, which leaves the gap at the top for
        // the upright stroke.
        p.drawArc(QRectF(5, 6, 22, 22), 120 * 16, 300 * 16);
        p.drawLine(QPointF(16, 3.5), QPointF(16, 15));
        p.end();
        Save(img, QStringLiteral("Exit.png"));
    }
}

// ---------------------------------------------------------------- status page

// The drives of a RAID: three stacked rounded bars with a status light each.
void DrawRaidStack(QPainter& p, const QColor& body, const QColor& light)
{
    for (int i = 0; i < 3; ++i) {
        // The bars begin at 1.5, 6 and 10.5, and the last ends at 14.1, so the stack fits the 16
        // pixel icons with its outline.
        const QRectF bar(1.5, 1.5 + i * 4.5, 13, 3.6);
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        g.setColorAt(0, body.lighter(135));
        g.setColorAt(1, body);
        p.setPen(QPen(body.darker(160), 0.8));
        p.setBrush(g);
        p.drawRoundedRect(bar, 1.2, 1.2);
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawEllipse(QPointF(bar.right() - 2.3, bar.center().y()), 0.95, 0.95);
    }
}

// A padlock in the lower right corner; open and red when the key failed.
void DrawPadlock(QPainter& p, bool failed)
{
    const QColor metal = failed ? kError : QColor(0xd8, 0x9a, 0x1c);
    p.setPen(QPen(metal.darker(150), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(9.6, 11);
    shackle.lineTo(9.6, 9.3);
    // The arc goes over the top from (9.6, 9.3) to (13.8, 9.3). A closed lock then gets the right
    // leg down into its body; a failed one ends 1.2 above the body and so looks open.
    shackle.arcTo(QRectF(9.6, 7.2, 4.2, 4.2), 180, -180);
    if (!failed)
        shackle.lineTo(13.8, 11);
    p.drawPath(shackle);
    // The body is painted after the shackle, so it covers the lower ends of the legs.
    p.setPen(QPen(metal.darker(170), 0.8));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(8.5, 10.5, 6.5, 5), 1, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(metal.darker(190));
    p.drawRect(QRectF(11.35, 12, 0.9, 2));
}

// A round badge in the lower right corner with the error cross.
void DrawFaultBadge(QPainter& p, const QPointF& centre, qreal radius)
{
    p.setPen(QPen(Qt::white, radius * 0.22));
    p.setBrush(kError);
    p.drawEllipse(centre, radius, radius);
    // The glyph is given 1.2 times the badge's radius, so the arms of the cross reach about 0.43
    // of the badge instead of 0.36. At this small size it would otherwise be hard to see.
    DrawKindGlyph(p, 2, centre, radius * 1.2, Qt::white);
}

// A disk drive seen from above: casing, platter and head arm, 28 x 28.
QImage DiskPicture(bool bad)
{
    QImage img = NewImage(28, 28);
    QPainter p(&img);
    Prepare(p);
    const QRectF body(4.5, 1.5, 19, 25);
    QLinearGradient casing(body.topLeft(), body.bottomRight());
    casing.setColorAt(0, QColor(0xe9, 0xee, 0xf2));
    casing.setColorAt(1, QColor(0xa7, 0xb2, 0xbd));
    p.setPen(QPen(QColor(0x3e, 0x4a, 0x57), 1.2));
    p.setBrush(casing);
    p.drawRoundedRect(body, 2.5, 2.5);
    // The gradient's centre is shifted up and left from the platter's, (12.5, 9.5) against (14,
    // 11.5), which looks like light from that side and agrees with the casing's gradient.
    QRadialGradient platter(QPointF(12.5, 9.5), 9);
    platter.setColorAt(0, QColor(0xfa, 0xfc, 0xfd));
    platter.setColorAt(0.7, QColor(0xc2, 0xcc, 0xd6));
    platter.setColorAt(1, QColor(0x8e, 0x9b, 0xa8));
    p.setPen(QPen(QColor(0x5b, 0x68, 0x76), 0.9));
    p.setBrush(platter);
    p.drawEllipse(QPointF(14, 11.5), 7.6, 7.6);
    p.setBrush(QColor(0x5b, 0x68, 0x76));
    p.drawEllipse(QPointF(14, 11.5), 1.6, 1.6);
    p.setPen(QPen(QColor(0x34, 0x3f, 0x4b), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 22), QPointF(15.8, 14.2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x34, 0x3f, 0x4b));
    p.drawEllipse(QPointF(20, 22), 1.9, 1.9);
    // The connector edge and the activity light.
    p.setBrush(QColor(0x5b, 0x68, 0x76));
    p.drawRect(QRectF(8, 24, 8, 1.4));
    p.setBrush(bad ? kError : kGood);
    p.drawEllipse(QPointF(7.6, 21.6), 1.3, 1.3);
    // The badge comes last so that it lies over the arm and the casing.
    if (bad)
        DrawFaultBadge(p, QPointF(21.5, 21.5), 5.6);
    p.end();
    return img;
}

// ---------------------------------------------------------------- installer package
// The pictures of the installation package that no window above draws: the
// manager's image list is installed whole, so each name has its picture.

// A grey, slightly blue copy of a picture: the look of a window that waits.
QImage Greyed(const QImage& src)
{
    // The loop below reads and writes whole QRgb values, which needs 32 bit pixels with plain, not
    // premultiplied, colours. The source stays unchanged, since out gets its own pixels at the
    // latest on the first scanLine call.
    QImage out = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int g = qGray(row[x]);
            // Red and green are lowered slightly and blue is kept: a grey of 200 becomes 192, 196,
            // 200. The alpha passes through.
            row[x] = qRgba(g * 96 / 100, g * 98 / 100, g, qAlpha(row[x]));
        }
    }
    return out;
}

constexpr int kInfoW = 541;
constexpr int kInfoH = 392;
constexpr int kInfoHeader = 44;

// An information window's picture: a header with the logo, a light body for
// the table and room for the OK button at the bottom.
QImage DrawInfoBackground(const QString& caption)
{
    QImage img = NewImage(kInfoW, kInfoH, kEdge);
    QPainter p(&img);
    Prepare(p);
    FillPopupPanel(p, kInfoW, kInfoH, kInfoHeader);
    DrawLogo(p, QRectF(14, 10, 24, 24));
    // Without a caption the header shows the logo alone.
    if (!caption.isEmpty()) {
        p.setFont(Font(13, true));
        p.setPen(kTextLight);
        p.drawText(QRectF(46, 8, 300, 28), Qt::AlignLeft | Qt::AlignVCenter, caption);
    }
    p.setPen(QPen(kPanelLine, 1));
    // The rule lies at y 347.5 and parts the table's area from the 44 pixels kept for the button.
    p.drawLine(QPointF(24, kInfoH - 44.5), QPointF(kInfoW - 24, kInfoH - 44.5));
    p.setPen(QPen(Alpha(Qt::white, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Rounded(QRectF(0.5, 0.5, kInfoW - 1, kInfoH - 1), 13.5));
    p.end();
    return img;
}

void DrawStatusPageParts(const QImage& main)
{
    // Tree icons, 16 x 16.
    {
        QImage img = NewImage(16, 16);
        QPainter p(&img);
        Prepare(p);
        // A controller board: a chip with its pins on a blue card.
        p.setPen(QPen(kAccentDeep.darker(140), 0.9));
        p.setBrush(kAccentDeep);
        p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 1.8, 1.8);
        p.setPen(QPen(QColor(0xdd, 0xe6, 0xee), 0.9));
        for (int i = 0; i < 4; ++i) {
            // The four pins stand at 4.6, 6.9, 9.2 and 11.5, within the chip's width from 3.8 to
            // 12.2; the chip is drawn afterwards over their inner ends.
            const qreal x = 4.6 + i * 2.3;
            p.drawLine(QPointF(x, 4), QPointF(x, 5.2));
            p.drawLine(QPointF(x, 10.8), QPointF(x, 12));
        }
        p.setPen(QPen(QColor(0x1c, 0x2a, 0x3a), 0.8));
        p.setBrush(QColor(0x2a, 0x36, 0x44));
        p.drawRoundedRect(QRectF(3.8, 5.2, 8.4, 5.6), 0.8, 0.8);
        p.setPen(Qt::NoPen);
        p.setBrush(kGood.lighter(120));
        p.drawEllipse(QPointF(2.4, 4.4), 0.9, 0.9);
        p.end();
        Save(img, QStringLiteral("Controller.png"));
    }
    const QColor raidBody(0x3d, 0x7f, 0xc9);
    const QColor light = kGood.lighter(115);
    struct RaidIcon {
        const char* name;
        int lock;   // 0 none, 1 locked, 2 key failed
        bool fault;
    };
    const RaidIcon raids[4] = {
        {"NormalRaid.png", 0, false},
        {"NormalRaid_Aes.png", 1, false},
        {"NormalRaid_AesFail.png", 2, false},
        {"AbnormalRaid.png", 0, true},
    };
    for (const RaidIcon& r : raids) {
        QImage img = NewImage(16, 16);
        QPainter p(&img);
        Prepare(p);
        // A faulty RAID is told by three signs at once: a grey stack, red lights and the badge.
        // The padlock and the badge share the lower right corner, and no entry of the table asks
        // for both.
        DrawRaidStack(p, r.fault ? QColor(0x8a, 0x93, 0x9c) : raidBody, r.fault ? kError : light);
        if (r.lock)
            DrawPadlock(p, r.lock == 2);
        if (r.fault)
            DrawFaultBadge(p, QPointF(11.6, 11.6), 3.9);
        p.end();
        Save(img, QString::fromLatin1(r.name));
    }
    {
        // More information: a magnifier over a page.
        QImage img = NewImage(16, 16);
        QPainter p(&img);
        Prepare(p);
        p.setPen(QPen(QColor(0x5a, 0x6f, 0x84), 0.9));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(1.5, 0.5, 9.5, 12), 1, 1);
        p.setPen(QPen(QColor(0x97, 0xab, 0xbf), 0.9));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(3.2, 3 + i * 2.3), QPointF(8.5, 3 + i * 2.3));
        p.setPen(QPen(kAccentDeep, 1.6, Qt::SolidLine, Qt::RoundCap));
        // The lens is not quite opaque, so the lines of the page still show faintly through it.
        p.setBrush(QColor(0xe4, 0xef, 0xfd, 230));
        p.drawEllipse(QPointF(9.6, 9.2), 3.5, 3.5);
        p.setPen(QPen(kAccentDeep, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12.2, 11.8), QPointF(14.8, 14.4));
        p.end();
        Save(img, QStringLiteral("AdvancedInfo.png"));
    }

    // Disk pictures, 28 x 28, for the tree and the map's disk tiles.
    Save(DiskPicture(false), QStringLiteral("NormalDisk.png"));
    Save(DiskPicture(true), QStringLiteral("AbnormalDisk.png"));

    // The splitter between the tree and the table: a groove with a grip,
    // cut from the page it stands on.
    const QRect place(kPageRect.x() + 171, kPageRect.y() + 34, 9, 333);
    // The place is given in window coordinates, page corner plus offset, which makes (318, 128).
    // It therefore has to be cut from the main picture and not from the page.
    QImage splitter = Crop(main, place);
    {
        QPainter p(&splitter);
        Prepare(p);
        p.setPen(QPen(kPanelLine.darker(110), 1));
        // A dark line with a white one directly to its right reads as a groove pressed into the
        // page.
        p.drawLine(QPointF(4, 2), QPointF(4, place.height() - 2));
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(QPointF(5, 2), QPointF(5, place.height() - 2));
        p.setPen(Qt::NoPen);
        p.setBrush(kTextMuted);
        const qreal mid = place.height() / 2.0;
        // Five dots, 5 pixels apart and centred on the height: with 333 pixels they run from 156.5
        // to 176.5.
        for (int i = -2; i <= 2; ++i)
            p.drawEllipse(QPointF(4.5, mid + i * 5), 1.3, 1.3);
    }
    Save(splitter, QStringLiteral("splitter.bmp"));
}

// The installation also carries a SMART window picture of its own; the
// manager's windows draw theirs from the advanced information skin.
void DrawSmartInfoPicture()
{
    Save(DrawInfoBackground(QStringLiteral("S.M.A.R.T.")), QStringLiteral("SmartInfoGUI.bmp"));
}

// The About window's picture with its title card in place, and the banner of
// the message window's About kind.
void DrawAboutPictures(const QImage& about, const QImage& message)
{
    // The title card as the About window places it (drawn above).
    const QImage title(g_outDir + QStringLiteral("/aboutTitle.bmp"));
    // The card is read back from the output folder, so DrawAboutParts must have run before with
    // the same g_outDir. A missing file counts as a failure, and the rest is still drawn, without
    // the card.
    if (title.isNull()) {
        std::fprintf(stderr, "draw_skin: the About title card is missing\n");
        ++g_failures;
    }
    QImage dialog = about;
    {
        QPainter p(&dialog);
        // This is the corner the card was cut from in DrawAboutParts, so its edges meet the
        // background without a seam.
        p.drawImage(QPoint(24, 26), title);
    }
    Save(dialog, QStringLiteral("AboutDlg.bmp"));

    QImage banner = Crop(message, QRect(52, 60, 229, 45));
    QPainter p(&banner);
    Prepare(p);
    const QPainterPath card = Rounded(QRectF(0.5, 0.5, 228, 44), 8);
    p.fillPath(card, QColor(0xe2, 0xf4, 0xfa));
    p.setPen(QPen(Alpha(kAccent, 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(card);
    p.save();
    p.setClipPath(card);
    p.fillRect(QRectF(0, 0, 4, 45), kAccent);
    p.restore();
    DrawLogo(p, QRectF(13, 7.5, 30, 30));
    p.setFont(Font(13, true));
    p.setPen(kTextDark);
    p.drawText(QRectF(54, 4, 170, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RAID Manager"));
    p.setFont(Font(9, false, false, 1.0));
    p.setPen(kAccentText);
    p.drawText(QRectF(55, 23, 170, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KVC61X STORAGE CONTROL"));
    p.end();
    Save(banner, QStringLiteral("message_about.bmp"));
}

// A tab of the main window in green: the mark of a page that is all well.
void DrawGreenTab(const QImage& main)
{
    // The green tab is cut from the topmost tab place, with the size, the shape and the outline of
    // the ordinary tabs, so it can stand in for one of them.
    QImage img = Crop(main, QRect(QPoint(46, 118), QSize(101, 66)));
    QPainter p(&img);
    Prepare(p);
    QLinearGradient g(QPointF(0, 0), QPointF(101, 0));
    g.setColorAt(0, kGood.darker(115));
    g.setColorAt(1, kGood);
    p.fillPath(TabShape(), g);
    p.setPen(QPen(Alpha(Qt::white, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundRect(QRectF(0.5, 2.5, 112, 61), 8.5, 0, 0, 8.5));
    p.end();
    Save(img, QStringLiteral("green_tab.bmp"));
}

// A small picture on a transparent ground, drawn by `draw` and saved.
void SaveDrawn(QSize size, const QString& name, const std::function<void(QPainter&)>& draw)
{
    QImage img = NewImage(size.width(), size.height());
    QPainter p(&img);
    Prepare(p);
    // The callback gets a painter that is ready to use and must leave it active, because it is
    // ended here before the picture is saved.
    draw(p);
    p.end();
    Save(img, name);
}


void DrawPackagePictures(const QImage& main, const QImage& message, const QImage& about)
{
    // The page is cut from the grey window itself, so the two fit together just as the coloured
    // pair does.
    const QImage grey = Greyed(main);
    Save(grey, QStringLiteral("RaidGUI_gray.bmp"));
    Save(Crop(grey, kPageRect), QStringLiteral("subpage_bg_gray.bmp"));
    DrawSmartInfoPicture();
    DrawAboutPictures(about, message);
    DrawGreenTab(main);

    SaveDrawn(QSize(32, 32), QStringLiteral("Raidlogo.ico"), [](QPainter& p) { DrawLogo(p, QRectF(0, 0, 32, 32)); });
}

// ---------------------------------------------------------------- installer window
// The setup program's own pictures, saved by resource number into a folder
// of their own: the wizard's background with magenta where the window is
// cut away, its buttons, close button, launch box and icon.

constexpr int kSetupW = 584;
constexpr int kSetupH = 411;
constexpr int kSetupHeader = 30;
// The colour that stands for cut away pixels in the setup background. Nothing drawn inside the
// window may have exactly this value, or it would count as cut away too.
const QColor kSetupCut(255, 0, 255);
const QColor kSetupPanel(71, 93, 173);  // what the launch box paints behind its image
const QRectF kSetupPanelRect(190, 156, 374, 124);
const QRectF kSetupPicture(20, 104, 158, 250);

QImage DrawSetupBackground()
{
    QImage img = NewImage(kSetupW, kSetupH, kEdge);
    QPainter p(&img);
    Prepare(p);
    const QPainterPath body = WindowShape(kSetupW, kSetupH);
    FillWindowBody(p, body, QSize(kSetupW, kSetupH), 100, 420);
    p.save();
    // The title bar and the footer reach the window's corners as plain rectangles, and this clip
    // rounds them.
    p.setClipPath(body);

    // The title bar: light, for the dark title and the close button.
    QLinearGradient head(QPointF(0, 0), QPointF(0, kSetupHeader));
    head.setColorAt(0, QColor(0xf4, 0xf7, 0xf9));
    head.setColorAt(1, QColor(0xdc, 0xe5, 0xea));
    p.fillRect(QRectF(0, 0, kSetupW, kSetupHeader), head);
    QLinearGradient line(QPointF(0, 0), QPointF(kSetupW, 0));
    line.setColorAt(0, Alpha(kAccent, 40));
    line.setColorAt(0.5, Alpha(kAccent, 230));
    line.setColorAt(1, Alpha(kAccent, 40));
    p.fillRect(QRectF(0, kSetupHeader, kSetupW, 2), line);

    // The footer under the buttons, a plain band so that each button's
    // picture fits both of its places.
    p.fillRect(QRectF(0, 366, kSetupW, 1), Alpha(Qt::black, 70));
    p.fillRect(QRectF(0, 367, kSetupW, 1), Alpha(Qt::white, 22));
    p.fillRect(QRectF(0, 368, kSetupW, kSetupH - 368), QColor(0x16, 0x21, 0x2d));
    p.restore();

    // The picture on the left: the product mark over a row of drives.
    const QPainterPath picture = Rounded(kSetupPicture, 12);
    Shadow(p, picture, 5, 110);
    QLinearGradient card(kSetupPicture.topLeft(), kSetupPicture.bottomLeft());
    card.setColorAt(0, QColor(0x2a, 0x40, 0x58));
    card.setColorAt(1, QColor(0x1c, 0x2b, 0x3b));
    p.fillPath(picture, card);
    p.setPen(QPen(Alpha(Qt::white, 30), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Rounded(kSetupPicture.adjusted(0.5, 0.5, -0.5, -0.5), 11.5));
    DrawLogo(p, QRectF(kSetupPicture.center().x() - 44, kSetupPicture.top() + 28, 88, 88));
    for (int i = 0; i < 4; ++i) {
        // The four drives start at 244, 268, 292 and 316 and end at 333, inside the picture, which
        // ends at 354. They are placed from its corner, so they move with it.
        const QRectF drive(kSetupPicture.left() + 22, kSetupPicture.top() + 140 + i * 24, 114, 17);
        p.setPen(QPen(QColor(0x8a, 0xa0, 0xb4), 1.2));
        p.setBrush(QColor(0x2f, 0x46, 0x5f));
        p.drawRoundedRect(drive, 4, 4);
        p.setPen(QPen(QColor(0x8a, 0xa0, 0xb4), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(drive.left() + 8, drive.center().y()), QPointF(drive.left() + 40, drive.center().y()));
        p.setPen(Qt::NoPen);
        p.setBrush(i == 3 ? kAccent : kGood);
        p.drawEllipse(QPointF(drive.right() - 9, drive.center().y()), 2.6, 2.6);
    }

    // The panel of the detail text, the launch box and the progress bar.
    const QPainterPath panel = Rounded(kSetupPanelRect, 9);
    Shadow(p, panel, 4, 100);
    p.fillPath(panel, kSetupPanel);
    p.setPen(QPen(Alpha(Qt::white, 50), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Rounded(kSetupPanelRect.adjusted(0.5, 0.5, -0.5, -0.5), 8.5));

    p.setPen(QPen(Alpha(Qt::white, 28), 1));
    p.drawPath(Rounded(QRectF(0.5, 0.5, kSetupW - 1, kSetupH - 1), 15.5));
    p.end();

    // Hard edges: a pixel is the window's or magenta, never a blend of both.
    const QImage mask = MaskOf(img.size(), WindowShape(kSetupW, kSetupH));
    // The mask is free of smoothing and made from the same outline as the body. Each pixel it does
    // not hold in exact black is overwritten, and the smoothed rim that stays was blended with the
    // dark edge colour, not with magenta. This must come last, since later painting could cover
    // the cut.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (mask.pixel(x, y) != qRgb(0, 0, 0))
                img.setPixel(x, y, kSetupCut.rgb());
    return img;
}

void DrawSetupButtons(const QImage& bg)
{
    // Start, Finish and Cancel: normal, pressed, hover; the program writes
    // their captions.
    for (int state = 0; state < 3; ++state) {
        // The piece spans y 380 to 402, inside the plain footer band that begins at 368, so the
        // picture fits wherever a button stands on that band.
        QImage img = Crop(bg, QRect(312, 380, 111, 22));
        QPainter p(&img);
        Prepare(p);
        const QPainterPath pill = Rounded(QRectF(0.5, 0.5, 110, 21), 10.5);
        const QLinearGradient g = AccentFace(state, 22);
        p.fillPath(pill, g);
        p.setPen(QPen(Alpha(Qt::white, state == 1 ? 30 : 70), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Rounded(QRectF(1, 1, 109, 20), 10));
        p.end();
        // The states 0, 1 and 2 give the files 131, 132 and 133.
        Save(img, QStringLiteral("%1.bmp").arg(131 + state));
    }

    // The close button: normal (also pressed), hover, disabled.
    const struct {
        // The id is the file's number. A fill with alpha 0 paints nothing, so the normal and the
        // disabled cross lie directly on the title bar, and just the hover state has a red tile.
        int id;
        QColor glyph;
        QColor fill;
    } close[3] = {
        {134, QColor(0x5f, 0x77, 0x8f), QColor(0, 0, 0, 0)},
        {135, Qt::white, kError},
        {136, QColor(0xb4, 0xc1, 0xcc), QColor(0, 0, 0, 0)},
    };
    for (const auto& c : close) {
        QImage img = Crop(bg, QRect(552, 11, 20, 17));
        QPainter p(&img);
        Prepare(p);
        p.setPen(Qt::NoPen);
        p.setBrush(c.fill);
        p.drawRoundedRect(QRectF(1.5, 0.5, 17, 16), 4, 4);
        p.setPen(QPen(c.glyph, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6.5, 5), QPointF(13.5, 12));
        p.drawLine(QPointF(13.5, 5), QPointF(6.5, 12));
        p.end();
        Save(img, QStringLiteral("%1.bmp").arg(c.id));
    }

    // The launch box on the panel's colour: empty, and ticked.
    for (int ticked = 0; ticked < 2; ++ticked) {
        // This picture is not cut from the background: it is filled with the panel's flat colour,
        // which DrawSetupBackground also uses, so the box blends in wherever it stands on the
        // panel.
        QImage img = NewImage(21, 24, kSetupPanel);
        QPainter p(&img);
        Prepare(p);
        const QRectF box(2.5, 4.5, 16, 16);
        p.setPen(QPen(Qt::white, 1.4));
        p.setBrush(ticked ? QColor(Qt::white) : Alpha(Qt::white, 30));
        p.drawRoundedRect(box, 3.5, 3.5);
        if (ticked) {
            p.setPen(QPen(kAccentDeep, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(6.3, 12.8), QPointF(9.3, 15.8));
            p.drawLine(QPointF(9.3, 15.8), QPointF(15, 9));
        }
        p.end();
        Save(img, QStringLiteral("%1.bmp").arg(ticked ? 143 : 142));
    }
}

void DrawSetupPictures(const QString& folder)
{
    // Save writes to g_outDir, so it is switched to the setup folder and put back at the end. An
    // early return between the two would send the pictures that follow into the wrong folder.
    const QString managerFolder = g_outDir;
    g_outDir = folder;
    const QImage bg = DrawSetupBackground();
    Save(bg, QStringLiteral("130.bmp"));
    DrawSetupButtons(bg);
    SaveDrawn(QSize(48, 48), QStringLiteral("128.png"), [](QPainter& p) { DrawLogo(p, QRectF(0, 0, 48, 48)); });
    g_outDir = managerFolder;
}

// ---------------------------------------------------------------- configuration pages

void DrawConfigurationPageParts()
{
    // The mark of a RAID chosen for deletion, 16 x 16: a red bin with its
    // lid lifted.
    QImage img = NewImage(16, 16);
    QPainter p(&img);
    Prepare(p);
    const QColor outline = kError.darker(150);
    QPainterPath bin;
    // The sides slope inward by one pixel each, from 3.4 and 12.6 at the top to 4.4 and 11.6 at
    // the bottom.
    bin.moveTo(3.4, 5.6);
    bin.lineTo(12.6, 5.6);
    bin.lineTo(11.6, 15.1);
    bin.lineTo(4.4, 15.1);
    bin.closeSubpath();
    QLinearGradient body(QPointF(3.4, 0), QPointF(12.6, 0));
    body.setColorAt(0, kError.lighter(125));
    body.setColorAt(1, kError.darker(110));
    p.setPen(QPen(outline, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(body);
    p.drawPath(bin);
    p.setPen(QPen(Alpha(Qt::white, 215), 1.1, Qt::SolidLine, Qt::RoundCap));
    for (qreal x : {6.1, 8.0, 9.9})
        p.drawLine(QPointF(x, 7.6), QPointF(x, 13.2));
    // The lid, tilted off the bin, with its handle.
    p.save();
    // The origin moves to the lid's middle first, so the lid turns about itself. With y pointing
    // down, -14 degrees lifts the right end, by about 1.5 pixels.
    p.translate(8, 4.2);
    p.rotate(-14);
    p.setPen(QPen(outline, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kError);
    p.drawRoundedRect(QRectF(-6.2, -1.1, 12.4, 2.2), 0.8, 0.8);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outline, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawRoundedRect(QRectF(-2, -3.2, 4, 2.1), 0.8, 0.8);
    p.restore();
    p.end();
    Save(img, QStringLiteral("Delete.png"));
}



// ---------------------------------------------------------------- advanced information windows

// The SMART and the system information windows share one skin: a dark
// header with the product mark, and a white card that holds the title, the
// table and the OK button. Titles and captions are the windows' own texts.
constexpr int kAdvW = 541;
constexpr int kAdvH = 392;
constexpr int kAdvHeader = 40;
// Centred in the window: 241 plus half of 59 gives 270.5, half of 541. It also lies within the
// white card, so the button picture is cut from plain white.
const QRect kAdvButton(241, 307, 59, 20);

QImage DrawAdvInfoBackground()
{
    QImage img = NewImage(kAdvW, kAdvH, kEdge);
    QPainter p(&img);
    Prepare(p);
    const QPainterPath shape = WindowShape(kAdvW, kAdvH);
    p.fillPath(shape, kPanel);
    FillPopupHeader(p, shape, kAdvW, kAdvHeader);
    DrawLogo(p, QRectF(14, 8, 24, 24));
    // Three status lights on the right of the header, as on the enclosure.
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        // The first light is green and the other two are faint, as a fixed decoration of the
        // header.
        p.setBrush(i == 0 ? kGood : Alpha(kTextMuted, 120));
        p.drawEllipse(QPointF(kAdvW - 54 + i * 14, kAdvHeader / 2.0), 3, 3);
    }

    // The card under title, table and button.
    const QPainterPath card = Rounded(QRectF(36.5, 49.5, kAdvW - 73, 293), 10);
    Shadow(p, card, 4, 60, QPointF(0, 1.5));
    p.fillPath(card, Qt::white);
    p.setPen(QPen(kPanelLine, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(card);

    // A gauge badge before the title.
    const QPointF centre(66, 67);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe4, 0xef, 0xfd));
    p.drawEllipse(centre, 11, 11);
    p.setPen(QPen(kAccentDeep, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Again in sixteenths of a degree: the dial runs clockwise from 200 to -20 degrees, like the
    // arc in IconGauge.
    p.drawArc(QRectF(centre.x() - 7, centre.y() - 6, 14, 14), 200 * 16, -220 * 16);
    p.drawLine(centre + QPointF(0, 1), centre + QPointF(4, -3.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kAccentDeep);
    p.drawEllipse(centre + QPointF(0, 1), 1.8, 1.8);

    // A quiet rule between the table and the button.
    QLinearGradient rule(QPointF(54, 0), QPointF(486, 0));
    rule.setColorAt(0, Alpha(kPanelLine, 0));
    rule.setColorAt(0.5, kPanelLine);
    rule.setColorAt(1, Alpha(kPanelLine, 0));
    // The rule lies at y 302, 5 pixels above the button, and fades out toward both ends.
    p.fillRect(QRectF(54, 302, 432, 1), rule);

    p.setPen(QPen(Alpha(Qt::white, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Rounded(QRectF(0.5, 0.5, kAdvW - 1, kAdvH - 1), 15.5));
    p.end();
    return img;
}

// Captionless pill of the OK button; the window writes its caption over it.
void DrawAdvInfoButtons(const QImage& bg)
{
    const PillLook looks[3] = {
        {QColor(0xf7, 0xfa, 0xfc), QColor(0xdf, 0xe8, 0xee), QColor(0x9d, 0xb0, 0xbf)},
        {QColor(0xbf, 0xdc, 0xee), QColor(0xd6, 0xea, 0xf5), kAccentDeep.darker(130)},
        {QColor(0xee, 0xf8, 0xfd), QColor(0xcf, 0xe9, 0xf5), kAccentDeep},
    };
    DrawPillButton(bg, kAdvButton, QStringLiteral("AdvInfoButton"), looks, true);
}

}  // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen while the application object is built, so this has to come
    // before it. Drawing then needs no display, and a value set by the caller is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application is built, because Qt takes its own options out of argc and
    // argv; what remains are the folders. Wrong usage gives status 2, other failures give 1.
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_skin OUTPUT_FOLDER [SETUP_OUTPUT_FOLDER]\n");
        return 2;
    }
    g_outDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(g_outDir)) {
        std::fprintf(stderr, "draw_skin: cannot create %s\n", argv[1]);
        return 1;
    }

    // The background comes first because the parts below are cut from it. A change to its drawing
    // therefore shows up in the pictures of tabs, buttons and animations as well.
    const QImage main = DrawMainBackground();
    Save(main, QStringLiteral("RaidGUI.bmp"));
    // The mask uses MainShape, body and handles together, while the background paints just the
    // body; the handles come from the separate mode pictures.
    Save(MaskOf(main.size(), MainShape()), QStringLiteral("RaidGUI_mask.bmp"));
    const QImage page = Crop(main, kPageRect);
    Save(page, QStringLiteral("subpage_bg.bmp"));
    DrawEventButtons(page);
    DrawModeButtons(main);
    DrawTabs(main);
    DrawWindowButtons(main);
    DrawTitle(main);
    DrawCompany(main);
    // 41 frames at 70 milliseconds make one sweep of about 2.9 seconds.
    SaveGif(CentreAnimation(main), 70, QStringLiteral("center.gif"));
    // The left area flows to the right and the right area to the left, so both move toward the
    // middle. The two have the same size and differ in place and direction.
    SaveGif(SpeedAnimation(main, QRect(105, 504, 208, 43), true), 50, QStringLiteral("speed_left.gif"));
    SaveGif(SpeedAnimation(main, QRect(493, 504, 208, 43), false), 50, QStringLiteral("speed_right.gif"));

    const QImage message = DrawMessageBackground();
    Save(message, QStringLiteral("messageGUI.bmp"));
    // The shape is written out here and must match the one in FillPopupPanel, which painted the
    // window's body.
    Save(MaskOf(message.size(), Rounded(QRectF(0, 0, kMsgW, kMsgH), 14)), QStringLiteral("messageGUI_mask.bmp"));
    DrawMessageParts(message);

    const QImage about = DrawAboutBackground();
    Save(about, QStringLiteral("aboutGUI.bmp"));
    Save(MaskOf(about.size(), WindowShape(kAboutW, kAboutH)), QStringLiteral("aboutGUI_mask.bmp"));
    DrawAboutParts(about);

    DrawSmallIcons();
    DrawStatusPageParts(main);
    DrawConfigurationPageParts();

    // This has to follow DrawAboutParts, whose title card it reads from the output folder.
    DrawPackagePictures(main, message, about);
    if (argc > 2) {
        const QString setupFolder = QString::fromLocal8Bit(argv[2]);
        if (!QDir().mkpath(setupFolder)) {
            std::fprintf(stderr, "draw_skin: cannot create %s\n", argv[2]);
            return 1;
        }
        DrawSetupPictures(setupFolder);
    }

    const QImage advInfo = DrawAdvInfoBackground();
    Save(advInfo, QStringLiteral("AdvInfoGUI.bmp"));
    Save(MaskOf(advInfo.size(), WindowShape(kAdvW, kAdvH)), QStringLiteral("AdvInfoGUI_mask.bmp"));
    DrawAdvInfoButtons(advInfo);
    // Reaching this line means that the drawing ran to its end; the status then tells whether each
    // picture could be written and the title card read.
    return g_failures == 0 ? 0 : 1;
}
