#pragma once
// What the status page's files share: colours, fonts, and the texts of
// controller fields. The page's texts use "Verdana".

#include <cstdint>

#include <QColor>
#include <QFont>
#include <QString>

#include "controller/kvraid_api.h"
#include "texts/shared_texts.h"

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

// The name of a RAID's level: level 1 over four or more members is RAID 10;
// a code outside the table has no name.
inline QString RaidLevelText(uint8_t level, uint8_t memberCount)
{
    if (level == LEVEL_RAID1 && memberCount > 3)
        return SharedText(g_szRaidLevel[LEVEL_RAID10]);
    if (level < kRaidLevelCount)
        return SharedText(g_szRaidLevel[level]);
    return QString();
}
