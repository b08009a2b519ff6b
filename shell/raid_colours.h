#pragma once
// The colours that mark the RAID slots in the pages' tables and disk maps.

#include <QColor>

constexpr int kRaidColourCount = 6;

// The colour of a RAID slot 0 to 4; 5 (or any other index) for none.
QColor RaidColour(int index);
