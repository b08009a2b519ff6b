#pragma once
// What the disk map's views share: the map's geometry and paints, the texts
// of disk tiles and segments, and the drawing of one line of a disk (tile
// and capacity bar) on the five charts of the disk's port row.
//
// A line shows a disk's capacity in up to four segments from x = 285:
//   column 1  the page 0 area, or the free space in front of the page 1 area
//   column 4  the free space behind the page 0 area (the gap)
//   column 2  the page 1 area
//   column 3  the free space behind the page 1 area (the tail)

#include <cstdint>

#include <QBrush>
#include <QFont>
#include <QString>

#include "controller/records.h"

class DiskChart;

namespace diskmap {

constexpr int kBarX = 285;
constexpr int kBarWidth = 294;
constexpr int kMinimumWidth = 52;
constexpr uint8_t kNoSpareRaid = 0xFF;
// Colour table index of a spare area that serves no present RAID.
constexpr int kNoRaidColour = 5;

// The map's texts: the page's "Verdana", narrowed so that a legend row
// fits; narrowed further, as far as needed, for text that must fit room
// pixels (a label in a segment of the minimum width).
QFont MapFont(int points, const QString& text = QString(), int room = 0);

// The free space: grey dots.
QBrush UnreleasedBrush();
// An area of the RAID colour index: from its colour towards cornsilk.
QBrush AreaBrush(int colour);

// One used area of a disk page, as a line and the pie show it.
struct PageArea {
    bool used = false;
    bool spare = false;
    uint32_t start = 0;
    uint32_t size = 0;
    // The page's flag: the disk keeps its reserve unit.
    bool flagged = false;
    int colour = kNoRaidColour;
    // The RAID slot of a member area.
    int raid = -1;
    // The label before its capacity ("M0(P1)", "Spare(P1)", "Spare") and the
    // tooltip before its capacity ("Data(P1)\n(M0)", "Data\n(Spare)").
    QString labelHead;
    QString toolTipHead;
    // The selected RAID's own area: outlined in dark red, dash-dot.
    bool highlighted = false;
};

// The area page (0 or 1) of the disk on port holds; spareRaid is the slot
// the API found for a spare page (FFh for none). A member page naming a
// RAID slot or member entry outside the record holds no area.
PageArea DescribePage(const CONTROLLER_PORT_INFO& info, int port, int page, uint8_t spareRaid);
// The member area texts: m is the member entry, raid the RAID's record.
void NameMemberArea(PageArea& area, const RAID_PORT& raid, int member);
// The spare area texts: raid the RAID it serves (none: FFh slot), name the
// RAID name stored in the disk's page.
void NameSpareArea(PageArea& area, const RAID_PORT* raid, const QString& storedName);

// The disk tile of port (on display line): icon, "Disk<n>" and capacity.
void SetUpDiskTile(DiskChart* tile, int line, const DISK_PORT& disk, int port, uint32_t capacity);

// Draws the bar of one disk line on the charts of its port row (columns 1 to
// 4) from total and the disk's two page areas, at least one of them used.
// The free space in front of a page 1 area (no page 0 area) is set up even
// when empty only with leadAlways.
void DrawAreaBar(DiskChart* const row[5], int line, uint32_t total, const PageArea& page0, const PageArea& page1,
                 bool bad, bool leadAlways);
// A bar that is free space only: one unreleased segment of the whole width.
void DrawPlainBar(DiskChart* const row[5], int line, uint32_t capacity, bool bad);

}  // namespace diskmap
