/*
 * Draws a static text control from a style word, a font description and a set of colours. The
 * setters change that state, rebuild the font or frame where needed and mostly ask for a repaint
 * through Redraw; they return the label so that calls can be chained. Font setters edit m_logFont,
 * and m_font is derived from it by RecreateFont. Painting runs from paintEvent, which picks the
 * surface, to PaintClient, which fills the background and draws the caption. The blink timer flips
 * a phase that PaintClient reads, and link clicks depend on SS_NOTIFY in the style.
 */
#include "setup/label_ctrl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include "setup/link_open.h"

namespace {

// Keeps a runaway size from making glyphs larger than any screen.
constexpr int kMaxPixelSize = 4096;

LabelLogFont LogFontFromFont(const QFont& font)
{
    LabelLogFont lf;
    // A negative height means the character height without leading, which is what a pixel size is.
    // QFontInfo supplies it even for a font that was set in points, where QFont itself reports -1.
    lf.lfHeight = -QFontInfo(font).pixelSize();
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic();
    lf.lfUnderline = font.underline();
    lf.lfStrikeOut = font.strikeOut();
    lf.lfFaceName = font.family().left(LabelLogFont::kMaxFaceName);
    return lf;
}

// The toolkit chooses the glyph width from the height, so lfWidth and the
// character set only travel with the description.
QFont FontFromLogFont(const LabelLogFont& lf)
{
    QFont font;
    if (!lf.lfFaceName.isEmpty())
        font.setFamily(lf.lfFaceName);
    if (lf.lfHeight < 0) {
        // Widened before the sign changes, since negating INT_MIN would overflow an int.
        font.setPixelSize(int(std::min<qint64>(-qint64(lf.lfHeight), kMaxPixelSize)));
    } else if (lf.lfHeight > 0) {
        // A positive height is the whole cell, leading included.
        const int cell = std::min(lf.lfHeight, kMaxPixelSize);
        font.setPixelSize(cell);
        // The cell height is tried as pixel size first and then scaled by what the font really
        // measures: a cell of 20 that measures 25 gives 20 * 20 / 25 = 16.
        const int measured = QFontMetrics(font).height();
        if (measured > 0)
            font.setPixelSize(std::max(1, int(qint64(cell) * cell / measured)));
    }
    // No weight given means normal; 1000 is the largest weight QFont takes.
    font.setWeight(lf.lfWeight <= 0 ? QFont::Normal : QFont::Weight(std::min(lf.lfWeight, 1000)));
    font.setItalic(lf.lfItalic);
    font.setUnderline(lf.lfUnderline);
    font.setStrikeOut(lf.lfStrikeOut);
    return font;
}

}  // namespace

// The text colour is copied from the palette once, here, and does not follow later palette
// changes, unlike the default background. SetStyle then derives the mouse handling and the frame
// from the style.
CLabelCtrl::CLabelCtrl(QWidget* parent, quint32 style, int ctrlId)
    : QFrame(parent)
    , m_crText(RefFromColor(palette().color(QPalette::WindowText)))
    , m_ctrlId(ctrlId)
{
    SetStyle(style);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CLabelCtrl::~CLabelCtrl() = default;

void CLabelCtrl::SetStyle(quint32 style)
{
    m_style = style;
    // A static control that does not notify lets the mouse through to its
    // parent: a click on a plain label drags a skinned window as its
    // background would.
    setAttribute(Qt::WA_TransparentForMouseEvents, !(style & SS_NOTIFY));
    UpdateFrame();
    update();
}

CLabelCtrl& CLabelCtrl::SetBackground(COLORREF color, COLORREF gradientEnd, bool gradient)
{
    m_crBack = color;
    m_crGradientEnd = gradientEnd;
    m_bGradient = gradient;
    // The brush holds a colour only for a plain background. Under a gradient it stays empty, which
    // also decides the colour that hidden blinking text takes.
    m_backBrush.reset();
    if (!gradient)
        m_backBrush = color;
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetForeColor(COLORREF color)
{
    m_crText = color;
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetCaption(const QString& caption)
{
    m_caption = caption;
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetBold(bool bold)
{
    // Description comes first in the font setters: it fills the description from the widget's own
    // font on first use, so that changing one property keeps the others.
    Description().lfWeight = bold ? 700 : 400;
    RecreateFont();
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetFace(const QString& name, quint8 charSet)
{
    LabelLogFont& lf = Description();
    lf.lfCharSet = charSet;
    lf.lfFaceName = name.left(LabelLogFont::kMaxFaceName);
    RecreateFont();
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetUnderline(bool underline)
{
    Description().lfUnderline = underline;
    RecreateFont();
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetItalic(bool italic)
{
    Description().lfItalic = italic;
    RecreateFont();
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetPointSize(int points)
{
    // Points at the screen's resolution, as a character height.
    const double pixels = std::abs(double(points) * logicalDpiY() / 72.0);
    LabelLogFont& lf = Description();
    // Rounded to the nearest pixel and capped while still a double, so the conversion to int
    // cannot overflow. 12 points at 96 dpi are 16 pixels, stored as -16. The sign of the point
    // size is dropped above.
    lf.lfHeight = -int(std::min(std::floor(pixels + 0.5), double(kMaxPixelSize)));
    lf.lfWidth = 0;
    RecreateFont();
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetStaticEdge(bool on)
{
    m_exStyle = on ? (m_exStyle | WS_EX_STATICEDGE) : (m_exStyle & ~quint32(WS_EX_STATICEDGE));
    UpdateFrame();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetThinBorder(bool on)
{
    m_style = on ? (m_style | WS_BORDER) : (m_style & ~quint32(WS_BORDER));
    UpdateFrame();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetTransparentBack(bool on)
{
    m_bTransparent = on;
    // The extended style keeps the mark once given, as the original does;
    // only the flag decides the painting.
    m_exStyle |= WS_EX_TRANSPARENT;
    // An opaque widget promises to paint all its pixels, and Qt then leaves out what lies behind.
    // A transparent label cannot keep that promise, so the attribute must go together with the
    // flag.
    setAttribute(Qt::WA_OpaquePaintEvent, !on);
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::BlinkText(bool on)
{
    StartBlink(kBlinkText, on);
    return *this;
}

CLabelCtrl& CLabelCtrl::BlinkBackground(bool on)
{
    StartBlink(kBlinkBackground, on);
    return *this;
}

CLabelCtrl& CLabelCtrl::SetUrlLink(bool on, bool notifyParent)
{
    SetLink(kUrlLink, on, notifyParent);
    return *this;
}

CLabelCtrl& CLabelCtrl::SetHoverCursor(const std::optional<QCursor>& cursor)
{
    m_hoverCursor = cursor;
    if (cursor)
        setCursor(*cursor);
    else
        unsetCursor();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetText3D(bool on, int direction)
{
    m_b3D = on;
    m_n3DDirection = direction;
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetRotation(int degrees, bool rotated)
{
    LabelLogFont& lf = Description();
    // The description counts in tenths of a degree, so 45 becomes 450. The product is formed in 64
    // bits and clamped, as a large angle would overflow an int.
    const int tenths = int(std::clamp<qint64>(qint64(degrees) * 10, INT_MIN, INT_MAX));
    lf.lfEscapement = tenths;
    lf.lfOrientation = tenths;
    m_bRotated = rotated;
    RecreateFont();
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetText3DColor(COLORREF color)
{
    m_cr3D = color;
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetLogFont(LabelLogFont logFont)
{
    logFont.lfFaceName.truncate(LabelLogFont::kMaxFaceName);
    m_logFont = logFont;
    // Marks the description as filled; otherwise the next font setter would overwrite it with the
    // widget's own font.
    m_bFontTaken = true;
    RecreateFont();
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetMailToLink(bool on, bool notifyParent)
{
    SetLink(kMailLink, on, notifyParent);
    return *this;
}

CLabelCtrl& CLabelCtrl::SetLinkTarget(const QString& target)
{
    m_linkTarget = target;
    return *this;
}

// Repaints the label and also its area in the parent, in the parent's coordinates, because a
// transparent label shows what the parent paints there.
void CLabelCtrl::Redraw()
{
    update();
    if (QWidget* parent = parentWidget())
        parent->update(geometry());
}

// Replaces the whole description with the widget's current font, so earlier font settings are lost
// when it is called again. Description calls it at most once, while no font has been taken.
void CLabelCtrl::PreSubclassWindow()
{
    m_logFont = LogFontFromFont(font());
    m_bFontTaken = true;
    RecreateFont();
}

// Until a setter or PreSubclassWindow takes the font over, the label follows the widget's font;
// after that, changes to the widget's font no longer reach the painting.
QFont CLabelCtrl::PaintFont() const
{
    return m_bFontTaken ? m_font : font();
}

LabelLogFont& CLabelCtrl::Description()
{
    if (!m_bFontTaken)
        PreSubclassWindow();
    return m_logFont;
}

void CLabelCtrl::RecreateFont()
{
    m_font = FontFromLogFont(m_logFont);
}

void CLabelCtrl::StartBlink(BlinkKind kind, bool on)
{
    // One timer serves both kinds, so the old one is stopped before a new one starts, and a label
    // has at most one kind of blinking at a time.
    if (m_blinkTimerId != 0) {
        killTimer(m_blinkTimerId);
        m_blinkTimerId = 0;
    }
    if (on) {
        // The phase starts at false, which PaintClient takes as hidden for blinking text; the
        // first tick shows it.
        m_bBlinkPhase = false;
        m_blinkTimerId = startTimer(kBlinkIntervalMs);
        m_nBlinkKind = kind;
    } else {
        m_nBlinkKind = kNoBlink;
    }
}

void CLabelCtrl::SetLink(LinkKind kind, bool on, bool notifyParent)
{
    m_nLinkKind = on ? kind : kNoLink;
    m_bNotifyParent = notifyParent;
    // Goes through SetStyle and not m_style alone, because the label takes mouse events only once
    // the transparency attribute has been set anew. Turning a link off clears SS_NOTIFY even if
    // the label was created with it.
    SetStyle(m_nLinkKind != kNoLink ? (m_style | SS_NOTIFY) : (m_style & ~quint32(SS_NOTIFY)));
}

// Must run after each change to the border bits. The frame takes its width from contentsRect, so
// it also decides how much room the text has.
void CLabelCtrl::UpdateFrame()
{
    const bool border = m_style & WS_BORDER;
    const bool edge = m_exStyle & WS_EX_STATICEDGE;
    if (border && edge) {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    } else if (border) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else if (edge) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

int CLabelCtrl::TextFormat(const QString& text) const
{
    int format = 0;
    switch (m_style & SS_TYPEMASK) {
    case SS_CENTER:
        format = Qt::AlignHCenter | Qt::TextWordWrap;
        break;
    case SS_RIGHT:
        format = Qt::AlignRight | Qt::TextWordWrap;
        break;
    case SS_LEFTNOWORDWRAP:
        format = Qt::AlignLeft;
        break;
    default:
        format = Qt::AlignLeft | Qt::TextWordWrap;
        break;
    }
    if (text.contains(QLatin1Char('\t')))
        format |= Qt::TextExpandTabs;
    // Centring replaces the format built so far, with its alignment, wrapping and tab expansion.
    // Only a "\r\n" makes the caption count as several lines; Qt centres vertically only what is
    // laid out as a single line here.
    if (m_style & SS_CENTERIMAGE) {
        if (text.contains(QLatin1String("\r\n")))
            format = Qt::AlignHCenter;
        else
            format = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    }
    if (!(format & Qt::AlignVCenter))
        format |= Qt::AlignTop;
    return format | Qt::TextShowMnemonic;
}

// Fills the rectangle with vertical bands from left to right, at most one for each pixel of width.
// The colours run in 1/256 steps to keep the fractions: red from 0 to 255 over 64 bands steps by
// 255 * 256 / 64 = 1020, so the second band has 1020 / 256 = 3 and the last 251, just short of the
// end colour.
void CLabelCtrl::FillGradient(QPainter& dc, const QRect& rect, COLORREF start, COLORREF end, int maxBands)
{
    const int n = std::min(maxBands, rect.width());
    if (n <= 0)
        return;
    const int d = n > 1 ? n : 1;
    int red = GetRValue(start) * 256;
    int green = GetGValue(start) * 256;
    int blue = GetBValue(start) * 256;
    const int stepRed = (GetRValue(end) - GetRValue(start)) * 256 / d;
    const int stepGreen = (GetGValue(end) - GetGValue(start)) * 256 / d;
    const int stepBlue = (GetBValue(end) - GetBValue(start)) * 256 / d;
    const int bandWidth = rect.width() / d;
    const int right = rect.left() + rect.width();

    int left = rect.left();
    for (int i = 0; i < n; ++i) {
        // The last band takes the columns left by the division: 200 pixels in 64 bands are 3 each,
        // and the last runs from 189 to the edge, 11 wide.
        const int bandRight = i == n - 1 ? right : left + bandWidth;
        // Each band covers its columns from the top to the bottom edge.
        dc.fillRect(QRect(left, rect.top(), bandRight - left, rect.height()),
                    QColor(red / 256, green / 256, blue / 256));
        left = bandRight;
        red += stepRed;
        green += stepGreen;
        blue += stepBlue;
    }
}

void CLabelCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect client = contentsRect();
    if (client.width() <= 0 || client.height() <= 0)
        return;
    const QRect rect(QPoint(0, 0), client.size());
    if (m_bTransparent) {
        // Straight onto the widget: the parent's painting shows through.
        painter.translate(client.topLeft());
        painter.setClipRect(rect);
        PaintClient(painter, rect);
        return;
    }
    QImage buffer(client.size(), QImage::Format_RGB32);
    if (buffer.isNull())
        return;
    buffer.fill(Qt::black);
    {
        // This painter lives in its own block so that it has finished with the image before the
        // image is drawn on the widget. Painting the whole client area off screen first avoids
        // flicker.
        QPainter dc(&buffer);
        PaintClient(dc, rect);
    }
    painter.drawImage(client.topLeft(), buffer);
}

void CLabelCtrl::PaintClient(QPainter& dc, const QRect& rect)
{
    if (!m_bTransparent) {
        if (m_bGradient)
            FillGradient(dc, rect, m_crBack, m_crGradientEnd, kGradientBands);
        else
            dc.fillRect(rect, m_backBrush ? ColorFromRef(*m_backBrush) : palette().color(QPalette::Button));
    }

    // Blinking text hides in the background brush's colour, black without one.
    COLORREF textColor = m_crText;
    if (m_nBlinkKind == kBlinkText && !m_bBlinkPhase)
        textColor = m_backBrush.value_or(RGB(0, 0, 0));
    dc.setFont(PaintFont());
    dc.setPen(ColorFromRef(textColor));

    if (m_bRotated) {
        // From the centre, on the baseline, along the escapement.
        dc.save();
        dc.translate(rect.width() / 2, rect.height() / 2);
        // The escapement turns counter-clockwise in tenths of a degree, QPainter clockwise in
        // degrees, so 900 becomes -90. The return below leaves out the style's alignment and the
        // 3D copy for rotated text.
        dc.rotate(-m_logFont.lfEscapement / 10.0);
        dc.drawText(QPointF(0, 0), m_caption);
        dc.restore();
        return;
    }

    // The format is worked out from the caption as given, before the line breaks are changed,
    // because TextFormat looks for "\r\n".
    const int format = TextFormat(m_caption);
    QString text = m_caption;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    dc.drawText(rect, format, text);
    if (m_b3D) {
        // The second copy is drawn over the first in the 3D colour, one pixel up and left for
        // direction 0 and one down and right for any other value.
        const int offset = m_n3DDirection == 0 ? -1 : 1;
        dc.setPen(ColorFromRef(m_cr3D));
        dc.drawText(rect.translated(offset, offset), format, text);
    }
}

void CLabelCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !(m_style & SS_NOTIFY)) {
        QFrame::mousePressEvent(event);
        return;
    }
    event->accept();
    // Notifying comes before opening: with m_bNotifyParent set, the label only emits its id and
    // the code, and the receiver decides what happens.
    if (m_bNotifyParent) {
        emit LinkNotify(m_ctrlId, kLinkNotifyCode);
        return;
    }
    // A web link prefers its separate target and falls back to the caption; a mail link is always
    // built from the caption.
    if (m_nLinkKind == kUrlLink)
        OpenLink(m_linkTarget.isEmpty() ? m_caption : m_linkTarget);
    else if (m_nLinkKind == kMailLink)
        OpenLink(QStringLiteral("mailto:") + m_caption);
}

void CLabelCtrl::timerEvent(QTimerEvent* event)
{
    // A tick changes only the phase; the colour that follows from it is chosen at the next
    // painting.
    m_bBlinkPhase = !m_bBlinkPhase;
    Redraw();
    QFrame::timerEvent(event);
}

void CLabelCtrl::changeEvent(QEvent* event)
{
    // The default background follows the palette at every painting.
    if (event->type() == QEvent::PaletteChange)
        Redraw();
    QFrame::changeEvent(event);
}
