#pragma once
// Colours as the installer's controls take them: 0x00BBGGRR, red in the low
// byte. 0xFFFFFFFF is no colour at all.

#include <QColor>
#include <QtGlobal>

using COLORREF = quint32;

constexpr COLORREF kNoColor = 0xFFFFFFFFu;

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}

constexpr int GetRValue(COLORREF cr) { return int(cr & 0xFF); }
constexpr int GetGValue(COLORREF cr) { return int((cr >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF cr) { return int((cr >> 16) & 0xFF); }

inline QColor ColorFromRef(COLORREF cr)
{
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

inline COLORREF RefFromRgb(QRgb rgb)
{
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

inline COLORREF RefFromColor(const QColor& color)
{
    return RefFromRgb(color.rgb());
}
