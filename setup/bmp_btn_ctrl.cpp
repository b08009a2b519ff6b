/*
 * Draws push buttons, check boxes and radio buttons from a set of skin images, one per state, with
 * the normal image standing in for those that are absent. SetBitmaps loads the set and fixes the
 * button type; SetRegionColor has to come after it, because loading resets the region, and before
 * FitToBitmap, which applies the mask and the size. Mouse and click handlers only change the hover
 * flag or check state and ask for a repaint. Each paint gathers the state flags, draws into an
 * off-screen image by type and copies that to the widget.
 */
#include "setup/bmp_btn_ctrl.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QStyle>

namespace {

// The dotted focus rectangle: every other pixel of the outline inverted, so
// it shows on any image and a second pass takes it away.
void DrawFocusRect(QPainter& dc, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    // A point listed twice would be inverted twice and vanish, so the corners belong to the
    // horizontal edges only, and a rectangle one pixel high or wide adds its single line once.
    QPolygon points;
    auto add = [&points](int x, int y) {
        if (((x + y) & 1) == 0)
            points << QPoint(x, y);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        add(x, rect.top());
        if (rect.bottom() != rect.top())
            add(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        add(rect.left(), y);
        if (rect.right() != rect.left())
            add(rect.right(), y);
    }
    dc.save();
    // XOR with white flips every colour bit of the pixel below.
    dc.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    dc.setPen(QPen(Qt::white, 1));
    dc.drawPoints(points);
    dc.restore();
}

bool IsCheckType(int type)
{
    return type == CBmpBtnCtrl::BS_CHECKBOX || type == CBmpBtnCtrl::BS_AUTOCHECKBOX;
}

bool IsRadioType(int type)
{
    return type == CBmpBtnCtrl::BS_RADIOBUTTON || type == CBmpBtnCtrl::BS_AUTORADIOBUTTON;
}

// Measuring, shortening and drawing share these flags, so a mnemonic's ampersand is treated alike
// in all three and the widths agree.
constexpr int kTextFlags = Qt::TextSingleLine | Qt::TextShowMnemonic;

}  // namespace

CBmpBtnCtrl::CBmpBtnCtrl(QWidget* parent, quint32 style)
    : QAbstractButton(parent)
{
    // Every pixel is painted from the off-screen buffer.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetStyle(style);
    // Connected before anyone else can connect: the check state has changed
    // by the time the parent's click handlers run.
    connect(this, &QAbstractButton::clicked, this, &CBmpBtnCtrl::OnClicked);
}

CBmpBtnCtrl::~CBmpBtnCtrl() = default;

// Without WS_TABSTOP the button still takes focus from a click, just not from the Tab key. Once
// SetBitmaps has stored a type, a new style no longer changes how the button is drawn.
void CBmpBtnCtrl::SetStyle(quint32 style)
{
    m_style = style;
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    update();
}

bool CBmpBtnCtrl::SetBitmaps(unsigned normal, unsigned pressed, unsigned hover, unsigned checked,
                             unsigned disabled, unsigned disabledChecked)
{
    // The type is read only the first time, before the next statement overwrites the type bits; a
    // later call would find BS_OWNERDRAW there instead.
    if (m_nButtonType < 0)
        m_nButtonType = int(m_style & 0xFF);
    m_style = (m_style & ~quint32(BS_TYPEMASK)) | BS_OWNERDRAW;

    // Images and region are dropped before anything loads, so nothing of an earlier set is mixed
    // with the new one.
    m_bmpNormal.DeleteObject();
    m_bmpPressed.DeleteObject();
    m_bmpChecked.DeleteObject();
    m_bmpHover.DeleteObject();
    m_bmpDisabled.DeleteObject();
    m_bmpDisabledChecked.DeleteObject();
    m_crRegion = kNoColor;
    m_rcRegionInner = SkinRect();

    // The normal image is the fallback for all others, so without it the rest are not tried.
    if (!m_bmpNormal.LoadBitmap(int(normal & 0xFFFF)))
        return false;
    bool ok = true;
    const std::pair<unsigned, CSkinBmp*> others[] = {
        {pressed, &m_bmpPressed},   {hover, &m_bmpHover},       {checked, &m_bmpChecked},
        {disabled, &m_bmpDisabled}, {disabledChecked, &m_bmpDisabledChecked},
    };
    // An id of 0 means the state has no image of its own and is no failure. A failed load is
    // reported, but the remaining images are still loaded.
    for (const auto& [id, bitmap] : others) {
        if (id != 0 && !bitmap->LoadBitmap(int(id & 0xFFFF)))
            ok = false;
    }
    return ok;
}

QSize CBmpBtnCtrl::GetBitmapSize() const
{
    return m_bmpNormal.GetSize();
}

// For a check box 100 wide with a 13 by 13 image and a style indicator of 13, the new size is 13 +
// 100 - 13 + 2 = 102 by 17. Push buttons take exactly the image's size.
void CBmpBtnCtrl::FitToBitmap(int x, int y)
{
    const QSize size = m_bmpNormal.GetSize();
    int w = size.width();
    int h = size.height();
    if (IsCheckType(m_nButtonType) || IsRadioType(m_nButtonType)) {
        // What the client width has beyond the check mark is the room kept
        // for the text; it is counted again on every call.
        h += 4;
        w += width() - style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 2;
    }
    // Only a value within the 24 bits of a colour asks for a mask, and only the plain push button
    // gets one.
    if (m_nButtonType == BS_PUSHBUTTON && m_crRegion <= 0x00FFFFFFu)
        setMask(m_bmpNormal.BuildRegion(m_crRegion, m_rcRegionInner));
    // The position 0, 0 stands for staying in place, so only the size changes then.
    if (x == 0 && y == 0)
        resize(w, h);
    else
        setGeometry(x, y, w, h);
}

int CBmpBtnCtrl::GetChecked() const
{
    return m_nCheck;
}

void CBmpBtnCtrl::SetChecked(int state)
{
    // A disabled button keeps its check state even when the program sets it, so it has to be
    // enabled before the call.
    if (!isEnabled() || state == m_nCheck)
        return;
    m_nCheck = state;
    update();
}

int CBmpBtnCtrl::GetButtonType() const
{
    return m_nButtonType;
}

// Only stores the values; the shape changes at the next FitToBitmap.
void CBmpBtnCtrl::SetRegionColor(COLORREF color, const SkinRect& inner)
{
    m_crRegion = color;
    m_rcRegionInner = inner;
}

void CBmpBtnCtrl::SetHoverCursor(const std::optional<QCursor>& cursor)
{
    m_hoverCursor = cursor;
    if (cursor)
        setCursor(*cursor);
    else
        unsetCursor();
}

void CBmpBtnCtrl::SetToolTipText(const QString& text)
{
    setToolTip(text);
}

QSize CBmpBtnCtrl::sizeHint() const
{
    return m_bmpNormal.GetSize();
}

// A check box flips between 0 and 1, and any other value goes to 0. A radio button is only ever
// switched on here; its neighbours are not cleared.
void CBmpBtnCtrl::OnClicked()
{
    if (IsCheckType(m_nButtonType))
        SetChecked(GetChecked() == 0 ? 1 : 0);
    else if (IsRadioType(m_nButtonType))
        SetChecked(1);
}

// Hovering is not among these flags; the drawing methods read it from m_bHover.
unsigned CBmpBtnCtrl::ItemState() const
{
    unsigned state = 0;
    if (isDown())
        state |= ODS_SELECTED;
    if (!isEnabled())
        state |= ODS_DISABLED;
    if (hasFocus())
        state |= ODS_FOCUS;
    return state;
}

const CSkinBmp& CBmpBtnCtrl::OrNormal(const CSkinBmp& bitmap) const
{
    return bitmap.IsEmpty() ? m_bmpNormal : bitmap;
}

QColor CBmpBtnCtrl::TextColor() const
{
    return isEnabled() ? QColor(Qt::white) : palette().color(QPalette::Disabled, QPalette::ButtonText);
}

void CBmpBtnCtrl::enterEvent(QEnterEvent* event)
{
    // The flag is kept up while the button is disabled too, so enabling it under the mouse shows
    // the hover image at the next paint.
    m_bHover = true;
    if (isEnabled())
        update();
    QAbstractButton::enterEvent(event);
}

void CBmpBtnCtrl::leaveEvent(QEvent* event)
{
    m_bHover = false;
    if (isEnabled())
        update();
    QAbstractButton::leaveEvent(event);
}

void CBmpBtnCtrl::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    QImage buffer(size(), QImage::Format_RGB32);
    if (buffer.isNull())
        return;
    // A fresh off-screen bitmap is black until something paints it.
    buffer.fill(Qt::black);
    DrawItem(buffer, ItemState());
    QPainter(this).drawImage(0, 0, buffer);
}

void CBmpBtnCtrl::DrawItem(QImage& buffer, unsigned itemState)
{
    QPainter dc(&buffer);
    dc.setFont(parentWidget() ? parentWidget()->font() : font());
    const QRect rect = buffer.rect();
    // Before its images are set the button is drawn by the type of its style.
    const int type = m_nButtonType >= 0 ? m_nButtonType : int(m_style & 0xFF);
    // A type outside these three groups draws nothing and leaves the buffer black.
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
        DrawPushItem(dc, rect, itemState);
    else if (IsCheckType(type))
        DrawCheckItem(dc, rect, itemState);
    else if (IsRadioType(type))
        DrawRadioItem(dc, rect, itemState);
}

void CBmpBtnCtrl::DrawPushItem(QPainter& dc, const QRect& rect, unsigned itemState)
{
    const bool selected = itemState & ODS_SELECTED;
    const bool disabled = itemState & ODS_DISABLED;
    // Disabled wins over pressed, and pressed over hover. A missing image leads straight to the
    // normal one, not to the next state in line.
    const CSkinBmp& bitmap = OrNormal(disabled ? m_bmpDisabled
                                      : selected ? m_bmpPressed
                                      : m_bHover ? m_bmpHover
                                                 : m_bmpNormal);
    // An image of the button's exact size is drawn unscaled; any other goes through DrawFramed
    // with a border of kFrameBorder.
    if (bitmap.GetSize() == rect.size())
        bitmap.Draw(dc, 0, 0);
    else
        bitmap.DrawFramed(dc, rect, QSize(kFrameBorder, kFrameBorder));

    QRect rc = rect;
    bool focus = (m_style & WS_TABSTOP) && isEnabled() && (itemState & ODS_FOCUS);
    // Under the mouse without a hover image the normal image shows, and the
    // focus rectangle stays away.
    if (m_bHover && !selected && !disabled && m_bmpHover.IsEmpty())
        focus = false;
    if (focus) {
        rc.adjust(1, 1, -1, -1);
        DrawFocusRect(dc, rc);
    }

    const QString caption = text();
    if (caption.isEmpty())
        return;
    // The pressed caption moves one pixel right and down. This comes after the focus rectangle is
    // drawn, so that one stays put.
    if (selected)
        rc.translate(1, 1);
    dc.save();
    dc.setPen(TextColor());
    const QString shown = dc.fontMetrics().elidedText(caption, Qt::ElideRight, rc.width(), kTextFlags);
    dc.drawText(rc, Qt::AlignCenter | kTextFlags, shown);
    dc.restore();
}

void CBmpBtnCtrl::DrawCheckItem(QPainter& dc, const QRect& rect, unsigned itemState)
{
    DrawToggleItem(dc, rect, itemState, false);
}

void CBmpBtnCtrl::DrawRadioItem(QPainter& dc, const QRect& rect, unsigned itemState)
{
    DrawToggleItem(dc, rect, itemState, true);
}

// The check box and the radio button differ only in their text's font and
// place and in when the focus rectangle shows.
void CBmpBtnCtrl::DrawToggleItem(QPainter& dc, const QRect& rect, unsigned itemState, bool radio)
{
    dc.fillRect(rect, ColorFromRef(kCheckBackColor));

    const bool selected = itemState & ODS_SELECTED;
    const bool disabled = itemState & ODS_DISABLED;
    // Only 1 counts as checked; other non-zero states are drawn as unchecked.
    const bool checked = m_nCheck == 1;
    // Hover comes before pressed here, unlike on push buttons: an unchecked box held down under
    // the mouse shows the hover image, or the normal one if there is none. A checked box looks the
    // same with or without the mouse.
    const CSkinBmp& bitmap = OrNormal(disabled && checked ? m_bmpDisabledChecked
                                      : disabled          ? m_bmpDisabled
                                      : checked           ? m_bmpChecked
                                      : m_bHover          ? m_bmpHover
                                      : selected          ? m_bmpPressed
                                                          : m_bmpNormal);
    const QSize size = bitmap.GetSize();
    const int clientTop = rect.top();
    const int clientBottom = rect.top() + rect.height();
    // The image sits at the left edge, centred vertically with both halves rounded down: 13 high
    // in a button of 17 starts at 8 - 6 = 2.
    const QRect rcBitmap(0, (clientTop + clientBottom) / 2 - size.height() / 2, size.width(), size.height());
    bitmap.DrawStretched(dc, rcBitmap);

    const bool focused = isEnabled() && (itemState & ODS_FOCUS) && (radio || (m_style & WS_TABSTOP));
    const QString caption = text();
    if (caption.isEmpty()) {
        if (radio && focused)
            DrawFocusRect(dc, rcBitmap);
        return;
    }

    dc.save();
    if (radio) {
        // Set before the caption is measured, since the measured width has to belong to the font
        // that draws it.
        QFont arial(QStringLiteral("Arial"));
        arial.setPointSize(9);
        dc.setFont(arial);
    }
    dc.setPen(TextColor());
    const int left = rcBitmap.left() + rcBitmap.width() + 4;
    // The empty rectangle gives only the starting corner; the result is the caption's full size on
    // one line, however narrow the button is.
    const QRect measured = dc.boundingRect(QRect(left, rcBitmap.top(), 0, 0), kTextFlags, caption);
    QRect rcText(left, rcBitmap.top(), measured.width(), measured.height() + 1);
    if (!radio)
        rcText.translate(0, -1);
    // The ellipsis marks text cut at the button's right edge.
    const QRect rcShown = rcText.intersected(QRect(left, rcText.top(), rect.right() + 1 - left, rcText.height()));
    // With a 13 wide image the text starts at 17, so a button 100 wide leaves 83 pixels before the
    // caption is shortened.
    const QString shown = dc.fontMetrics().elidedText(caption, Qt::ElideRight, rcShown.width(), kTextFlags);
    dc.drawText(rcShown, Qt::AlignLeft | Qt::AlignVCenter | kTextFlags, shown);
    dc.restore();

    // Built from the full measured text rather than the shortened one, with two pixels of room at
    // the sides and one above and below.
    if (focused)
        DrawFocusRect(dc, rcText.adjusted(-2, -1, 2, 1));
}
