#pragma once
// The status page's disk map in readable lines, for tests to compare.

#include <QBrush>
#include <QStringList>

#include "status/raid_disk_page.h"

// "tile", "unreleased", "area(<colour>)" for a bar gradient, "pie(<colour>)"
// for the pie's, "?" for anything else; colours by name, the grey of RAID
// slot 0 as "grey".
QString BrushWord(const QBrush& brush);

// Every shown map chart in screen order (top to bottom, left to right; a
// zero-width segment before the one beside it), one line each:
//   [row,column] x1-x2,y1-y2 brush pen=colour/width/style icon "text" tip="tooltip"
// with line breaks shown as "|". A shape other than the chart's full
// rectangle is flagged with "shape?".
QStringList DescribeMap(const RaidDiskPage& p);

// The pie and its legend rows when shown:
//   pie x,y wxh ellipse <brush>   or   pie x,y wxh slices start+span <brush>, ...
//   legend i x,y wxh <brush> "text" x,y wxh
QStringList DescribePie(const RaidDiskPage& p);
