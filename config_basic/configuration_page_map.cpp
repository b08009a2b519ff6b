// The disk map below the RAID table: one line per disk of the shown
// controller with the disk and its areas; the present layout (with every RAID
// area marked for deletion while DELETE ALL RAID is chosen), or the preview
// of the RAID the chosen level would build over the free disks.

#include "config_basic/configuration_page.h"
#include "controller/kvraid_api.h"

namespace {

const DiskMapGeometry kGeometry = {180, 285, 130, 45, 294, 52};

// A disk with 1 GB of room or less, or both pages used, takes no member.
constexpr uint32_t kLeastRoom = 32;

// The first member of the volume on port, or -1.
int MemberIndexOf(const RAID_VOLUME& volume, uint8_t port)
{
    const int count = volume.nMemberCount < kPortCount ? volume.nMemberCount : kPortCount;
    for (int k = 0; k < count; ++k) {
        if (volume.memberPort[k] == port)
            return k;
    }
    return -1;
}

// The line of the disk on port in the preview of volume.
DiskMapLine PreviewDiskLine(const CONTROLLER_PORT_INFO& info, uint8_t port, const RAID_VOLUME& volume)
{
    uint8_t pages = 0;
    uint32_t used[2] = {};
    uint32_t start[2] = {};
    uint8_t spareSlots[2] = {0xFF, 0xFF};
    uint8_t members[2] = {};
    const uint32_t room = g_api.GetDiskCapacityInfo(info, port, &pages, used, start, spareSlots, members);
    DiskMapLine line = DiskLineFromPages(info, port, pages, spareSlots, 0);
    if (room <= kLeastRoom || (pages & 3) == 3)
        return line;

    const int k = MemberIndexOf(volume, port);
    if (k < 0)
        return line;
    const uint32_t size = volume.memberSize[k];
    const uint8_t memberPage = volume.memberPage[k];
    const int64_t total = line.total;
    // The new member and the free room right after it are its own, not the
    // bad disk's.
    if ((pages & 3) == 0 && memberPage == 0) {
        line.wholeFree = false;
        line.parts[0] = NewVolumePart(k, size);
        line.parts[1] = FreePart(total - size, false);
        line.parts[2] = DiskMapPart();
        line.parts[3] = DiskMapPart();
    } else if ((pages & 3) == 1 && memberPage == 1) {
        const DiskMapPart existing = line.parts[0];
        line.parts[1] = DiskMapPart();
        line.parts[2] = NewVolumePart(k, size);
        line.parts[3] = FreePart(total - existing.size - int64_t(size), false);
    } else if ((pages & 3) == 2 && memberPage == 0) {
        int64_t startOfPage1 = 0;
        PageAreaPart(info, port, 1, spareSlots[1], &startOfPage1);
        const DiskMapPart existing = line.parts[2];
        const int64_t gap = startOfPage1 - size;
        line.parts[0] = NewVolumePart(k, size);
        line.parts[1] = FreePart(gap, false);
        line.parts[3] = FreePart(total - int64_t(size) - gap - existing.size, line.bad);
    } else {
        return line;
    }
    line.reserve = false;
    return line;
}

}  // namespace

void ConfigurationPage::updateDiskChart(bool currentLayout, uint8_t controller, int raidType, bool deleteAll)
{
    Q_UNUSED(raidType);
    HideDiskMap(diskCharts);
    if (controller >= kMaxControllers)
        return;
    const CONTROLLER_PORT_INFO& info = controllerTable[controller].portInfo;
    DISK_LIST disks;
    const int count = g_api.GetDiskPorts(info, &disks);
    for (int i = 0; i < count && i < kPortCount; ++i) {
        const uint8_t port = disks.port[i];
        if (port >= kPortCount)
            continue;
        const DiskMapLine line = currentLayout ? CurrentDiskLine(info, port, deleteAll ? 3 : 0)
                                               : PreviewDiskLine(info, port, newVolume);
        PaintDiskLine(diskCharts, kGeometry, i, line);
    }
}
