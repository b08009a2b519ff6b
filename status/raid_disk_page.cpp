#include "status/raid_disk_page.h"

#include <cstring>

#include "shell/page_background.h"

RaidDiskPage::RaidDiskPage(const QPixmap* pageBackground, uint8_t controller, uint8_t raid, QWidget* parent)
    : QWidget(parent), m_pageBackground(pageBackground)
{
    std::memset(m_raidPorts, 0, sizeof m_raidPorts);
    const uint8_t type = raid <= 4 ? 2 : 1;
    const char item[6] = {char(type), char(controller), char(raid <= 4 ? raid : kNone), char(kNone), char(kNone),
                          char(kNone)};
    m_currentItem = QByteArray(item, sizeof item);
    ApplyPageBackground(this, m_pageBackground);
}

void RaidDiskPage::slotRefreshGUIData()
{
}

void RaidDiskPage::slotUpdateSelectedInfo(QByteArray currentItem)
{
    if (currentItem.size() == 6 && currentItem != m_currentItem)
        m_currentItem = currentItem;
}

void RaidDiskPage::slotUpdateRebuildProgress(unsigned char nControllerID, unsigned char nRaidPort,
                                             RAID_PORT* raidPortInfo)
{
    if (!raidPortInfo || nControllerID >= kMaxControllers || nRaidPort >= kRaidSlotCount)
        return;
    std::memcpy(&m_raidPorts[nControllerID][nRaidPort], raidPortInfo, sizeof(RAID_PORT));
}

void RaidDiskPage::slotUpdateAdvInfoWndState(int)
{
}

void RaidDiskPage::slotUpdateSystemInfo()
{
}

void RaidDiskPage::slotUpdateSmartInfo()
{
}

void RaidDiskPage::slotTableItemClicked(QTableWidgetItem*)
{
}
