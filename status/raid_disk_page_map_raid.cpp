// The RAID view of the disk map: a line for each present member of the
// selected RAID in member-entry order, then a line for each disk holding one
// of its dedicated spare areas in port order. The RAID's own area on each
// line is outlined in dark red.

#include <algorithm>
#include <cstring>

#include "shell/disk_chart.h"
#include "status/raid_disk_page.h"
#include "status/raid_disk_page_map.h"
#include "status/raid_disk_page_parts.h"

namespace {

constexpr int kMemberEntries = 5;

// Whether a page of the disk is a dedicated spare area of the RAID: the
// whole name and id fields must match, bytes after the terminator included.
bool ServesAsSpare(const DISK_PORT& disk, int page, const RAID_PORT& raid)
{
    const DISK_PAGE_REF ref = disk.page[page];
    return ref.nRole == PAGE_SPARE
           && std::memcmp(disk.pageRaid[page].szRaidName, raid.szName, sizeof raid.szName) == 0
           && std::memcmp(disk.pageRaid[page].szRaidId, raid.szId, sizeof raid.szId) == 0;
}

}  // namespace

void RaidDiskPage::drawRaidMap(const CONTROLLER_PORT_INFO& info, uint8_t slot)
{
    const RAID_PORT& raid = info.raid[slot];
    int line = 0;

    // Member lines. Entries past the fifth and entries naming no port of the
    // record draw nothing and take no line.
    const int entries = std::min<int>(raid.nMemberCount, kMemberEntries);
    for (int m = 0; m < entries; ++m) {
        const RAID_MEMBER member = raid.member[m];
        if (member.nByte0 == 0 || member.nPort >= kPortCount)
            continue;
        const uint8_t p = member.nPort;
        const DISK_PORT& disk = info.disk[p];
        uint32_t bits = 0;
        uint8_t spareRaid[2];
        const uint32_t shown = g_api.GetDiskCapacityInfoEx(info, p, &bits, spareRaid);
        diskmap::SetUpDiskTile(m_pMapCharts[p][0], line, disk, p, shown);

        // The bar only when the disk's page confirms the membership.
        const int own = member.nPage == 0 && (bits & 1u) ? 0 : member.nPage == 1 && (bits & 2u) ? 1 : -1;
        if (own >= 0) {
            diskmap::PageArea pages[2];
            for (int q = 0; q < 2; ++q)
                if (bits & (1u << q))
                    pages[q] = diskmap::DescribePage(info, p, q, spareRaid[q]);
            diskmap::PageArea& mine = pages[own];
            if (mine.used) {
                mine.highlighted = true;
                mine.colour = slot;
                diskmap::NameMemberArea(mine, raid, m);
                diskmap::DrawAreaBar(m_pMapCharts[p], line, disk.nCapacity, pages[0], pages[1],
                                     disk.nErrorBits != 0, false);
            }
        }
        ++line;
    }

    // Dedicated spare lines.
    for (uint8_t p = 0; p < kPortCount; ++p) {
        const DISK_PORT& disk = info.disk[p];
        if (disk.nState != DISK_RAID_PAGES)
            continue;
        int own = -1;
        if (ServesAsSpare(disk, 0, raid))
            own = 0;
        else if (ServesAsSpare(disk, 1, raid))
            own = 1;
        if (own < 0)
            continue;
        uint32_t bits = 0;
        uint8_t spareRaid[2];
        const uint32_t shown = g_api.GetDiskCapacityInfoEx(info, p, &bits, spareRaid);
        diskmap::SetUpDiskTile(m_pMapCharts[p][0], line, disk, p, shown);

        // The spare area is drawn whatever the area bits say; the other page
        // only when it is in use.
        diskmap::PageArea pages[2];
        const int other = 1 - own;
        if (bits & (1u << other))
            pages[other] = diskmap::DescribePage(info, p, other, spareRaid[other]);
        diskmap::PageArea& mine = pages[own];
        mine = diskmap::DescribePage(info, p, own, slot);
        mine.highlighted = true;
        mine.colour = slot;
        diskmap::DrawAreaBar(m_pMapCharts[p], line, disk.nCapacity, pages[0], pages[1], disk.nErrorBits != 0,
                             false);
        ++line;
    }
}
