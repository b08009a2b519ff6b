/*
 * Maps a slot index to a fixed colour; the default branch also takes negative indexes, so no
 * caller needs a range check.
 */
#include "shell/raid_colours.h"

QColor RaidColour(int index)
{
    switch (index) {
    case 0: return QColor(122, 121, 121, 255);
    case 1: return QColor(QStringLiteral("lightpink"));
    case 2: return QColor(QStringLiteral("mediumslateblue"));
    case 3: return QColor(QStringLiteral("lightskyblue"));
    case 4: return QColor(QStringLiteral("orchid"));
    default: return QColor(QStringLiteral("slategray"));
    }
}
