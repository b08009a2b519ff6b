#pragma once
// What the status page's files share: colours, fonts, and the texts of
// controller fields. The page's texts use "Verdana".

#include <cstdint>

#include <QColor>
#include <QFont>
#include <QString>

#include "controller/kvraid_api.h"

// Background of the tree, the table and every chart of the page.
inline QColor PageColour()
{
    return QColor(206, 222, 220, 255);
}

// The identify button, which is also the heading of the table.
inline QFont HeadingFont()
{
    QFont f(QStringLiteral("Verdana"), 9);
    f.setBold(true);
    return f;
}

// Label and value cells of the table, and the rebuild cell.
inline QFont CellFont()
{
    return QFont(QStringLiteral("Verdana"), 8);
}

// The "Advanced" cell.
inline QFont AdvancedFont()
{
    QFont f(QStringLiteral("Verdana"), 8);
    f.setBold(true);
    f.setItalic(true);
    return f;
}

// A fixed-length text field of a controller record, trimmed.
inline QString FieldText(const char* field, uint8_t length)
{
    QString text;
    g_api.CharsToString(field, text, length);
    return text;
}

// A capacity in 1/32-GB units as "0.00 GB".
inline QString CapacityText(uint32_t units)
{
    QString text;
    g_api.FormatCapacity(false, units, text);
    return text;
}
