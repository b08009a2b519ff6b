#pragma once
// The installer's owner-drawn button: a push button, check box or radio
// button painted from one skin bitmap per visual state (normal, pressed,
// hover, checked, disabled, disabled and checked). It keeps its own check
// state and can size itself to its bitmap.

#include <optional>

#include <QAbstractButton>
#include <QCursor>

#include "setup/colorref.h"
#include "setup/skin_bmp.h"

class QImage;

class CBmpBtnCtrl : public QAbstractButton {
    Q_OBJECT
    // The window style the button was made with. Its low byte is the button
    // type (BS_*), recorded by the first SetBitmaps; WS_TABSTOP lets it take
    // the focus from the keyboard and show the focus rectangle.
    Q_PROPERTY(quint32 windowStyle READ GetStyle WRITE SetStyle)

public:
    enum : quint32 {
        BS_PUSHBUTTON = 0x0,
        BS_DEFPUSHBUTTON = 0x1,
        BS_CHECKBOX = 0x2,
        BS_AUTOCHECKBOX = 0x3,
        BS_RADIOBUTTON = 0x4,
        BS_AUTORADIOBUTTON = 0x9,
        BS_OWNERDRAW = 0xB,
        BS_TYPEMASK = 0xF,
        WS_TABSTOP = 0x00010000,
    };
    // The item state the painters get.
    enum : unsigned {
        ODS_SELECTED = 0x1,
        ODS_DISABLED = 0x4,
        ODS_FOCUS = 0x10,
    };
    // The fill behind the check box and radio button images.
    static constexpr COLORREF kCheckBackColor = RGB(71, 93, 173);
    // Borders kept unscaled when an image is 9-sliced to the button's size.
    static constexpr int kFrameBorder = 5;

    explicit CBmpBtnCtrl(QWidget* parent = nullptr, quint32 style = BS_PUSHBUTTON);
    ~CBmpBtnCtrl() override;

    quint32 GetStyle() const { return m_style; }
    void SetStyle(quint32 style);

    // Gives the button its images by resource id (0: none) and makes it
    // owner-drawn. The button type is recorded by the first call only.
    // False when an image cannot be loaded; a missing normal image stops
    // the loading there.
    bool SetBitmaps(unsigned normal, unsigned pressed = 0, unsigned hover = 0, unsigned checked = 0,
                    unsigned disabled = 0, unsigned disabledChecked = 0);
    QSize GetBitmapSize() const;

    // Sizes the button to its normal image (check and radio types: plus the
    // room their text had) and moves it to (x, y), or keeps it in place for
    // (0, 0). A push button with a region colour is cut to its image.
    virtual void FitToBitmap(int x, int y);
    // 1 checked, anything else not checked.
    virtual int GetChecked() const;
    // Only while enabled, and only a change repaints.
    virtual void SetChecked(int state);
    // The recorded type, -1 before the first SetBitmaps.
    virtual int GetButtonType() const;

    // The transparent colour (kNoColor: no region) and inner rectangle of
    // the window region FitToBitmap gives a push button.
    void SetRegionColor(COLORREF color, const SkinRect& inner = SkinRect());
    // The cursor over the button; none keeps the usual one.
    void SetHoverCursor(const std::optional<QCursor>& cursor);
    // The tool tip shown over the button; empty for none.
    void SetToolTipText(const QString& text);

    bool IsHover() const { return m_bHover; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // Paints the button into `buffer` by its type; any other type leaves
    // the buffer as it is.
    virtual void DrawItem(QImage& buffer, unsigned itemState);
    void DrawPushItem(QPainter& dc, const QRect& rect, unsigned itemState);
    void DrawCheckItem(QPainter& dc, const QRect& rect, unsigned itemState);
    void DrawRadioItem(QPainter& dc, const QRect& rect, unsigned itemState);

private:
    void OnClicked();
    unsigned ItemState() const;
    const CSkinBmp& OrNormal(const CSkinBmp& bitmap) const;
    QColor TextColor() const;
    void DrawToggleItem(QPainter& dc, const QRect& rect, unsigned itemState, bool radio);

    CSkinBmp m_bmpNormal;
    CSkinBmp m_bmpPressed;
    CSkinBmp m_bmpChecked;
    CSkinBmp m_bmpHover;
    CSkinBmp m_bmpDisabled;
    CSkinBmp m_bmpDisabledChecked;
    COLORREF m_crRegion = kNoColor;
    SkinRect m_rcRegionInner;
    bool m_bHover = false;
    int m_nCheck = 0;
    std::optional<QCursor> m_hoverCursor;
    int m_nButtonType = -1;
    quint32 m_style = BS_PUSHBUTTON;
};
