#pragma once
// The installer's text label: a static control that paints its own text and
// background. Text colour, solid or gradient background, a font that is
// changed piece by piece, blinking, links, raised or sunken text, rotated
// text, and painting without background over a skinned parent. Every setter
// returns the label, so settings chain in one expression.

#include <optional>

#include <QCursor>
#include <QFont>
#include <QFrame>
#include <QString>

#include "setup/colorref.h"

class QPainter;

// The label's font description, field by field as the platform describes a
// font. A negative height is the character height in pixels, a positive one
// the cell height; 0 takes the default. Escapement and orientation are in
// tenths of a degree, counter-clockwise.
struct LabelLogFont {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    bool lfItalic = false;
    bool lfUnderline = false;
    bool lfStrikeOut = false;
    quint8 lfCharSet = 0;
    QString lfFaceName;  // at most kMaxFaceName characters

    static constexpr int kMaxFaceName = 31;
};

class CLabelCtrl : public QFrame {
    Q_OBJECT
    // The window style: the static control's text type (SS_LEFT, SS_CENTER,
    // SS_RIGHT, SS_LEFTNOWORDWRAP), SS_CENTERIMAGE, SS_NOTIFY (kept by the
    // link setters; without it clicks pass through to the parent) and
    // WS_BORDER.
    Q_PROPERTY(quint32 windowStyle READ GetStyle WRITE SetStyle)

public:
    enum : quint32 {
        SS_LEFT = 0x0,
        SS_CENTER = 0x1,
        SS_RIGHT = 0x2,
        SS_LEFTNOWORDWRAP = 0xC,
        SS_TYPEMASK = 0x1F,
        SS_NOTIFY = 0x100,
        SS_CENTERIMAGE = 0x200,
        WS_BORDER = 0x00800000,
    };
    enum : quint32 {
        WS_EX_TRANSPARENT = 0x20,
        WS_EX_STATICEDGE = 0x20000,
    };
    enum LinkKind { kNoLink = 0, kUrlLink = 1, kMailLink = 2 };
    enum BlinkKind { kNoBlink = 0, kBlinkText = 1, kBlinkBackground = 2 };

    // The code LinkNotify carries.
    static constexpr int kLinkNotifyCode = 0x8200;
    static constexpr int kBlinkIntervalMs = 500;
    // Bands of the gradient background, at most.
    static constexpr int kGradientBands = 100;

    explicit CLabelCtrl(QWidget* parent = nullptr, quint32 style = SS_LEFT, int ctrlId = 0);
    ~CLabelCtrl() override;

    virtual CLabelCtrl& SetBackground(COLORREF color, COLORREF gradientEnd = 0, bool gradient = false);
    virtual CLabelCtrl& SetForeColor(COLORREF color);
    virtual CLabelCtrl& SetCaption(const QString& caption);
    virtual CLabelCtrl& SetBold(bool bold);
    virtual CLabelCtrl& SetFace(const QString& name, quint8 charSet = 0);
    virtual CLabelCtrl& SetUnderline(bool underline);
    virtual CLabelCtrl& SetItalic(bool italic);
    virtual CLabelCtrl& SetPointSize(int points);
    virtual CLabelCtrl& SetStaticEdge(bool on);
    virtual CLabelCtrl& SetThinBorder(bool on);
    virtual CLabelCtrl& SetTransparentBack(bool on);
    virtual CLabelCtrl& BlinkText(bool on);
    virtual CLabelCtrl& BlinkBackground(bool on);
    virtual CLabelCtrl& SetUrlLink(bool on, bool notifyParent = false);
    virtual CLabelCtrl& SetHoverCursor(const std::optional<QCursor>& cursor);
    virtual CLabelCtrl& SetText3D(bool on, int direction = 0);
    virtual CLabelCtrl& SetRotation(int degrees, bool rotated = true);
    virtual CLabelCtrl& SetText3DColor(COLORREF color);
    virtual CLabelCtrl& SetLogFont(LabelLogFont logFont);
    virtual CLabelCtrl& SetMailToLink(bool on, bool notifyParent = false);
    virtual CLabelCtrl& SetLinkTarget(const QString& target);

    // Repaints the label and, beneath it, its parent.
    void Redraw();
    // Takes the font description from the widget's font. The first font
    // setter does it when nothing has yet; until then the label paints in
    // the widget's own font.
    void PreSubclassWindow();

    // Fills `rect` from left to right in vertical bands, from `start` to
    // `end`, with at most `maxBands` bands of whole channel steps.
    static void FillGradient(QPainter& dc, const QRect& rect, COLORREF start, COLORREF end, int maxBands);

    quint32 GetStyle() const { return m_style; }
    void SetStyle(quint32 style);
    quint32 GetExStyle() const { return m_exStyle; }
    int GetDlgCtrlID() const { return m_ctrlId; }
    void SetDlgCtrlID(int id) { m_ctrlId = id; }
    QString GetCaption() const { return m_caption; }
    COLORREF GetForeColor() const { return m_crText; }
    LabelLogFont GetLogFont() const { return m_logFont; }
    // The font the text is painted in.
    QFont PaintFont() const;
    // The alignment and text flags `text` is drawn with, by the style.
    int TextFormat(const QString& text) const;
    int GetLinkKind() const { return m_nLinkKind; }
    int GetBlinkKind() const { return m_nBlinkKind; }
    bool IsBlinkTimerActive() const { return m_blinkTimerId != 0; }
    bool IsTransparentBack() const { return m_bTransparent; }

signals:
    // A click on a link that tells its parent instead of opening.
    void LinkNotify(int ctrlId, int code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PaintClient(QPainter& dc, const QRect& rect);
    void RecreateFont();
    LabelLogFont& Description();
    void StartBlink(BlinkKind kind, bool on);
    void SetLink(LinkKind kind, bool on, bool notifyParent);
    void UpdateFrame();

    COLORREF m_crText = 0;
    COLORREF m_cr3D = RGB(255, 255, 255);
    std::optional<COLORREF> m_backBrush;  // the solid background brush, when one is made
    LabelLogFont m_logFont;
    bool m_bFontTaken = false;
    QFont m_font;
    bool m_bBlinkPhase = false;
    int m_blinkTimerId = 0;
    int m_nLinkKind = kNoLink;
    bool m_bTransparent = false;
    bool m_b3D = false;
    bool m_bNotifyParent = false;
    bool m_bRotated = false;
    int m_nBlinkKind = kNoBlink;
    std::optional<QCursor> m_hoverCursor;
    int m_n3DDirection = 0;
    bool m_bGradient = false;
    COLORREF m_crGradientEnd = 0;
    COLORREF m_crBack = 0;
    QString m_linkTarget;

    QString m_caption;
    quint32 m_style = SS_LEFT;
    quint32 m_exStyle = 0;
    int m_ctrlId = 0;
};
