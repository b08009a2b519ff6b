// The disk map below the RAID table: one line per disk with its check box,
// the disk and its areas. It shows the present layout with the RAIDs ticked
// for deletion marked, the disks offered for a new RAID (or for a spare), or
// the new volume on the chosen disks with the size the user set.

#include <cstring>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSlider>

#include "config_advanced/configuration_adv_page.h"
#include "controller/kvraid_api.h"
#include "shell/disk_chart.h"

namespace {

const DiskMapGeometry kGeometry = {190, 295, 118, 43, 284, 57};

// From column 1 on, each column starts where the one before ends: 295 + 110 = 405, 405 + 110 =
// 515, 515 + 39 = 554. Columns 1 to 4 end at 579, which is also the right edge of the 284 wide
// slider placed at 295.
constexpr int kColumnX[kDiskMapColumns] = {190, 295, 405, 515, 554};
constexpr int kColumnWidth[kDiskMapColumns] = {100, 110, 110, 39, 25};
constexpr int kMemberEntries = 5;

// The check boxes and slotShowSlider compute their positions from literal numbers with a step of
// 43, so a change to the geometry has to be carried over to them.
int LineTop(int line)
{
    return kGeometry.top + kGeometry.lineStep * line;
}

// The offers and the preview draw every disk with the plain looks.
void PlainLooks(DiskMapLine& line)
{
    line.bad = false;
    for (DiskMapPart& part : line.parts)
        part.bad = false;
}

// Name and id must both match. The comparison covers the full width of the fields, including the
// bytes behind a terminator.
bool SameRaid(const DISK_PAGE_RAID& recorded, const RAID_PORT& raid)
{
    return std::memcmp(recorded.szRaidName, raid.szName, sizeof raid.szName) == 0
           && std::memcmp(recorded.szRaidId, raid.szId, sizeof raid.szId) == 0;
}

// The pages (bit 0 page 0, bit 1 page 1) of the disk on port that hold an
// area of a RAID in the list: a member area, or else a spare area recorded
// for that RAID.
uint8_t DeletionMarks(const CONTROLLER_PORT_INFO& info, uint8_t port, const int* raidSlots, int count)
{
    // The port is used as an index without a check, so the caller has to make sure it is below
    // kPortCount, as fillDiskMap does.
    const DISK_PORT& disk = info.disk[port];
    if (disk.nState != DISK_RAID_PAGES)
        return 0;
    uint8_t marks = 0;
    // A null list gives no marks, and slot numbers outside the table are skipped before they index
    // info.raid.
    for (int i = 0; raidSlots && i < count && i < kRaidSlotCount; ++i) {
        const int slot = raidSlots[i];
        if (slot < 0 || slot >= kRaidSlotCount)
            continue;
        const RAID_PORT& raid = info.raid[slot];
        bool member = false;
        const int entries = raid.nMemberCount < kMemberEntries ? raid.nMemberCount : kMemberEntries;
        for (int j = 0; j < entries; ++j) {
            const RAID_MEMBER entry = raid.member[j];
            if (entry.nPort == port && entry.nPage <= 1) {
                // Page 0 sets bit value 1 and page 1 sets 2, so a disk with both pages in RAIDs to
                // be deleted ends with 3.
                marks |= uint8_t(1u << entry.nPage);
                member = true;
            }
        }
        if (member)
            continue;
        // Reached only for a RAID that has no member area on this disk. At most one page is marked
        // per RAID, with page 0 tried first.
        if (disk.page[0].nRole == PAGE_SPARE && SameRaid(disk.pageRaid[0], raid))
            marks |= 1;
        else if (disk.page[1].nRole == PAGE_SPARE && SameRaid(disk.pageRaid[1], raid))
            marks |= 2;
    }
    return marks;
}

}  // namespace

void ConfigurationAdvPage::buildDiskMap()
{
    for (int row = 0; row < kPortCount; ++row) {
        QCheckBox* box = new QCheckBox(this);
        box->setGeometry(173, 131 + 43 * row, 14, 14);
        connect(box, &QCheckBox::toggled, this, &ConfigurationAdvPage::slotSelectDisk);
        box->setEnabled(false);
        box->hide();
        diskCheckBoxes[row] = box;
        for (int column = 0; column < kDiskMapColumns; ++column) {
            DiskChart* c = new DiskChart(QColor(206, 222, 220), this);
            c->setGeometry(kColumnX[column], LineTop(row), kColumnWidth[column], 40);
            c->hide();
            // Column 0 and the last column never open the slider. For the others, setClickable
            // decides at each paint whether the chart may be pressed and which id it carries.
            if (column >= 1 && column <= 3)
                connect(c, &DiskChart::MouseDoubleClicked, this, &ConfigurationAdvPage::slotShowSlider);
            diskCharts[row][column] = c;
        }
    }
}

// A chart id is port * kDiskMapColumns + column; with five columns, id 11 is port 2, column 1. An
// id out of range gives null, and callers rely on that for nSliderChartID == -1, the state without
// an open slider.
DiskChart* ConfigurationAdvPage::chart(int id) const
{
    return id >= 0 && id < kDiskMapCharts ? diskCharts[id / kDiskMapColumns][id % kDiskMapColumns] : nullptr;
}

void ConfigurationAdvPage::resetDiskMap()
{
    auto hideCharts = [this] {
        for (int id = 0; id < kDiskMapCharts; ++id) {
            chart(id)->setClickable(false, -1);
            chart(id)->hide();
        }
    };
    hideCharts();
    // Unchecking a ticked disk runs slotSelectDisk, and through it the
    // builder, at once.
    bool unchecked = false;
    for (QCheckBox* box : diskCheckBoxes) {
        // With boxes 0 and 2 ticked, the first uncheck runs slotSelectDisk with disk 2 left and
        // the second with none, so charts may be shown again midway. That is why they are hidden a
        // second time after the loop.
        if (box->isChecked()) {
            box->setChecked(false);
            unchecked = true;
        }
        box->setEnabled(false);
        box->hide();
    }
    if (unchecked) {
        // What the builder drew and kept on the way is no part of this paint.
        clearNewVolume();
        // buildNewVolume compares the ticks with this kept selection, so a stale one would make
        // the next tick look like a removal.
        nSelectedDiskCount = 0;
        std::memset(nSelectedDisks, 0, sizeof nSelectedDisks);
        hideCharts();
    }
}

void ConfigurationAdvPage::placeCapacityControls(int line)
{
    capacitySpinBox->setGeometry(210, LineTop(line), 80, 20);
    capacitySlider->setGeometry(295, LineTop(line), 284, 20);
}

void ConfigurationAdvPage::paintOfferLine(int line, uint8_t port)
{
    DiskMapLine disk = CurrentDiskLine(controllerRecord().portInfo, port, 0);
    PlainLooks(disk);
    PaintDiskLine(allCharts(), kGeometry, line, disk);
    // Charts are indexed by port, so the line is stored with them. repaintRow reads it to redraw
    // one disk without listing the disks again.
    diskCharts[port][0]->setDisplayRow(line);
    for (int c = 1; c < kDiskMapColumns; ++c)
        diskCharts[port][c]->setClickable(false, -1);
}

// Draws the disk with the new volume's member placed where placeOnDisk put it: in front on an
// empty disk, behind a page 0 area, or in the gap before a page 1 area. The segment is then made
// clickable so that slotShowSlider can open on it.
void ConfigurationAdvPage::paintMemberLine(int line, uint8_t port, int member, bool fromResources)
{
    if (port >= kPortCount || member < 0 || member >= kMemberEntries || line < 0 || line >= kPortCount)
        return;
    const CONTROLLER_PORT_INFO& info = controllerRecord().portInfo;
    uint8_t pages = 0;
    uint32_t used[2] = {};
    uint32_t start[2] = {};
    uint8_t raidSlots[2] = {0xFF, 0xFF};
    uint8_t members[2] = {};
    g_api.GetDiskCapacityInfo(info, port, &pages, used, start, raidSlots, members);
    DiskMapLine disk = DiskLineFromPages(info, port, pages & 3u, raidSlots, 0);
    PlainLooks(disk);

    const int64_t total = disk.total;
    const int64_t size = newVolume.memberSize[member];
    int column = 1;
    switch (pages & 3u) {
    // Empty disk: the member comes first and the rest is free, so a total of 1000 with a member of
    // 300 leaves 700.
    case 0:
        disk.wholeFree = false;
        disk.parts[0] = NewVolumePart(member, size);
        disk.parts[1] = FreePart(total - size, false);
        disk.parts[2] = DiskMapPart();
        disk.parts[3] = DiskMapPart();
        break;
    // Page 0 is taken, so the member follows it: a total of 1000, an area of 400 and a member of
    // 300 leave 300 free. The clickable chart is column 2 here.
    case 1:
        column = 2;
        disk.parts[1] = DiskMapPart();
        disk.parts[2] = NewVolumePart(member, size);
        disk.parts[3] = FreePart(total - disk.parts[0].size - size, false);
        break;
    case 2: {
        // The member sits at the start of the disk and the gap reaches up to the page 1 area. With
        // that area starting at 600 and 400 long on a disk of 1000, a member of 200 leaves a gap
        // of 400 and nothing behind the area.
        const int64_t gap = int64_t(start[1]) - size;
        disk.parts[0] = NewVolumePart(member, size);
        disk.parts[1] = FreePart(gap, false);
        disk.parts[3] = FreePart(total - size - gap - disk.parts[2].size, false);
        break;
    }
    default:
        // Both pages in use: no room for a member, the disk as it is.
        PaintDiskLine(allCharts(), kGeometry, line, disk);
        diskCharts[port][0]->setDisplayRow(line);
        return;
    }
    const int id = port * kDiskMapColumns + column;
    disk.parts[column == 1 ? 0 : 2].selected = nSliderChartID == id;
    disk.reserve = false;
    if (fromResources)
        disk.picture = QStringLiteral(":/Images/NormalDisk.png");
    PaintDiskLine(allCharts(), kGeometry, line, disk);
    diskCharts[port][0]->setDisplayRow(line);
    for (int c = 1; c < kDiskMapColumns; ++c)
        diskCharts[port][c]->setClickable(false, -1);
    // The clicks of all segments were just switched off; the member's chart gets its id back only
    // if the paint left it shown.
    if (!diskCharts[port][column]->isHidden())
        diskCharts[port][column]->setClickable(true, id);
}

// Has three uses. selectionMode paints the present layout, where list holds the RAID slots marked
// for deletion. Otherwise a count of 0 offers disks for a new RAID or a spare, and any other count
// repaints the members of the new volume in place.
void ConfigurationAdvPage::fillDiskMap(bool selectionMode, uint8_t controller, int raidType, const int* list,
                                       int count, uint8_t spareMode, uint8_t spareArgument, uint8_t sparePage)
{
    Q_UNUSED(raidType);
    const bool preview = g_api.HasController() && !selectionMode && count != 0;
    // A preview must not reset the map, because the reset would untick the chosen disks and clear
    // the very volume being drawn.
    if (!preview)
        resetDiskMap();
    if (!g_api.HasController() || controller >= kMaxControllers)
        return;
    const KVC61X_CONTROLLER_INFO& record = controllerInfo[controller];
    const CONTROLLER_PORT_INFO& info = record.portInfo;

    if (selectionMode) {
        DISK_LIST disks;
        const int n = g_api.GetDiskPorts(info, &disks);
        for (int line = 0; line < n && line < kPortCount; ++line) {
            const uint8_t port = disks.port[line];
            if (port >= kPortCount)
                continue;
            diskCheckBoxes[port]->setGeometry(173, 131 + 43 * line, 14, 14);
            // The box is shown but stays disabled, as resetDiskMap left it: the present layout is
            // for viewing and no disk can be chosen in it.
            diskCheckBoxes[port]->show();
            PaintDiskLine(allCharts(), kGeometry, line, CurrentDiskLine(info, port, DeletionMarks(info, port, list, count)));
            diskCharts[port][0]->setDisplayRow(line);
        }
        nSliderChartID = -1;
        capacitySpinBox->clear();
        capacitySpinBox->setEnabled(false);
        capacitySpinBox->hide();
        capacitySlider->setEnabled(false);
        capacitySlider->hide();
        return;
    }

    FREE_DISK_LIST disks;
    std::memset(&disks, 0, sizeof disks);
    int n = 0;
    if (spareMode == 1)
        n = g_api.ListSpareCandidates(record, spareArgument, &disks);
    else if (spareMode == 2)
        n = g_api.ListSameRaidDisks(info, spareArgument, sparePage, &disks);
    else
        n = g_api.ListFreeDisks(record, &disks);
    // A line number is later used for positions and stored for repaintRow, which accepts only
    // values below kPortCount.
    if (n > kPortCount)
        n = kPortCount;

    if (preview) {
        for (int line = 0; line < n; ++line) {
            const uint8_t port = disks.port[line];
            const int member = memberOfPort(port);
            if (member >= 0)
                paintMemberLine(line, port, member, true);
        }
        return;
    }

    nSliderChartID = -1;
    for (int line = 0; line < n; ++line) {
        const uint8_t port = disks.port[line];
        if (port >= kPortCount)
            continue;
        QCheckBox* box = diskCheckBoxes[port];
        box->setEnabled(true);
        box->setGeometry(173, 131 + 43 * line, 14, 14);
        box->show();
        paintOfferLine(line, port);
    }
    capacitySpinBox->clear();
    if (spareMode == 0) {
        capacitySpinBox->setEnabled(false);
        placeCapacityControls(n);
        capacitySpinBox->show();
        // setValue would otherwise make slotUpdateSpinBox write a number into the cleared spin
        // box. The flag is lowered by hand as well, since no signal comes when the value was
        // already 2.
        bIgnoreValueChange = 1;
        capacitySlider->setValue(2);
        bIgnoreValueChange = 0;
        capacitySlider->setEnabled(false);
        capacitySlider->show();
    } else {
        capacitySpinBox->setEnabled(false);
        capacitySpinBox->hide();
        capacitySlider->setEnabled(false);
        capacitySlider->hide();
        if (spareMode == 1 && n == 0) {
            addSpareLabel->setText(tr("No disk has enough capacity!"));
            addSpareLabel->update();
        }
    }
}
