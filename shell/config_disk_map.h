#pragma once
// The disk map of the configuration pages: one line per disk, a disk chart
// followed by up to four area charts that lay the disk's capacity out from
// left to right. Both pages draw by the rules kept here: the four parts of a
// disk, the reserve flag, the colours, fills, pictures, labels and tooltips,
// and the placing of a line's charts by the widths of
// CKVRaidAPI::EvaluateDiskCounts. Each page decides which disks it draws and
// what each part of a line shows.
//
// The parts of a disk, in order: A the area its page 0 records (taken to
// begin at the start of the disk), B the free room after A (without A, the
// free head before the page-1 area), C the area its page 1 records, D the
// free tail. A goes into column 1, B into column 4 (column 1 when A is not
// drawn), C into column 2, D into column 3; column 0 is the disk chart.

#include <cstdint>

#include <QBrush>
#include <QString>

#include "controller/records.h"

class DiskChart;

// The chart of disk port p and column c is chart p * kDiskMapColumns + c.
constexpr int kDiskMapColumns = 5;
constexpr int kDiskMapCharts = kPortCount * kDiskMapColumns;

// Where a page draws its map, in page pixels.
struct DiskMapGeometry {
    int diskLeft;       // x of the disk chart, which is 100 wide
    int areaLeft;       // x where the area strip of every line starts
    int top;            // y of line 0; every chart is 40 high
    int lineStep;       // from one line to the next
    int stripWidth;     // the width the areas of a line share
    int minimumWidth;   // the narrowest area drawn when a line has several
};

// What one part of a disk line shows.
struct DiskMapPart {
    enum Kind : uint8_t { None, Raid, Free, NewVolume };
    Kind kind = None;
    // Units of 1/32 GB; a negative size counts as 0.
    int64_t size = 0;
    // Labelled with the bad-disk variant.
    bool bad = false;

    // A RAID area: the colour-table entry, the deletion mark, and the words
    // of its label. A member area names its RAID and its member index; a
    // spare area the RAID name its page records, and the P number of the
    // present RAID it serves (none when that RAID is not present).
    int colour = kRaidSlotCount;
    bool marked = false;
    bool spare = false;
    bool raidPresent = true;
    int memberIndex = 0;   // a new volume: the disk's index among its members
    int pNumber = 0;
    QString raidName;

    // A new volume: the one whose capacity the user is setting.
    bool selected = false;
};

// A free part, and a new-volume member (index among the volume's members).
DiskMapPart FreePart(int64_t size, bool bad);
DiskMapPart NewVolumePart(int memberIndex, int64_t size, bool selected = false);

// One line of the map.
struct DiskMapLine {
    uint8_t port = 0;
    QString model;
    // The disk chart's bad variant: picture, label and tooltip.
    bool bad = false;
    // The disk picture's path; empty: the skin's normal or bad disk picture.
    QString picture;
    // The recorded capacity T, divided among the parts.
    int64_t total = 0;
    // What the disk chart shows; below 0: the sum of the parts as the width
    // computation left them.
    int64_t diskCapacity = -1;
    // The line's reserve flag: true (flag 1) when no unit is held back.
    bool reserve = true;
    // The whole disk as one free area of the strip's width, showing total.
    bool wholeFree = false;
    DiskMapPart parts[4];   // A, B, C, D
};

// A chart's two texts.
struct ChartLabel {
    QString text;
    QString toolTip;
};

// --- the look ---------------------------------------------------------------

QBrush DiskChartBrush();
// A RAID area in colour-table entry colour (RaidColour), cross-hatched when
// marked for deletion.
QBrush RaidAreaBrush(int colour, bool marked);
QBrush FreeAreaBrush();
QBrush NewVolumeBrush(bool selected);

ChartLabel DiskChartLabel(uint8_t port, const QString& model, uint32_t capacity, bool bad);
// The label of an area part of the given size.
ChartLabel AreaLabel(const DiskMapPart& part, uint32_t size);

// --- the record -------------------------------------------------------------

// The RAID area that page 0 or 1 of the disk on port records, when the page is
// a spare page or a member page whose RAID slot and member index name an entry
// of the tables; kind None otherwise. spareSlot is the present RAID a spare
// page serves (FFh none), as CKVRaidAPI::GetDiskCapacityInfoEx reports it.
// start and reserve receive the area's start and reserve flag.
DiskMapPart PageAreaPart(const CONTROLLER_PORT_INFO& info, uint8_t port, int page, uint8_t spareSlot,
                         int64_t* start = nullptr, bool* reserve = nullptr);

// The disk on port laid out by the pages in use (bit 0 page 0, bit 1 page 1):
// its RAID areas, those of the pages in markedPages with the deletion mark,
// and the free parts around them; with no page in use the whole disk as one
// free area. spareSlots as above, one per page. The disk chart shows the sum
// of the parts.
DiskMapLine DiskLineFromPages(const CONTROLLER_PORT_INFO& info, uint8_t port, uint32_t pagesInUse,
                              const uint8_t spareSlots[2], uint8_t markedPages);

// The disk on port as it is now: a disk carrying RAID pages with the areas
// GetDiskCapacityInfoEx finds in use and the capacity it returns on the disk
// chart; any other disk as one free area with its recorded capacity.
DiskMapLine CurrentDiskLine(const CONTROLLER_PORT_INFO& info, uint8_t port, uint8_t markedPages);

// --- drawing ----------------------------------------------------------------

// Hides every chart of the map.
void HideDiskMap(DiskChart* const charts[kDiskMapCharts]);

// Draws the line on screen line `line` with the charts of its port and shows
// them; the port's area charts it does not draw are hidden. An area is drawn
// only with a width above 0; when the widths cannot be computed even with a
// one-unit gap between the two RAID areas taken as none, only the disk chart
// is drawn.
void PaintDiskLine(DiskChart* const charts[kDiskMapCharts], const DiskMapGeometry& geometry, int line,
                   DiskMapLine disk);
