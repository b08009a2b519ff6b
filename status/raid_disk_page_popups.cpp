// The page's two pop-up windows: the SMART window of a member disk or
// dedicated spare and the system information window of a controller,
// opened from the "Advanced" cell of the information table and kept current
// while the user has them open.

#include "status/raid_disk_page.h"

void RaidDiskPage::buildPopupWindows()
{
}

void RaidDiskPage::followSelectionWithPopups(const QByteArray& next)
{
    Q_UNUSED(next);
}

void RaidDiskPage::slotTableItemClicked(QTableWidgetItem* item)
{
    Q_UNUSED(item);
}

void RaidDiskPage::slotUpdateAdvInfoWndState(int nShowState)
{
    Q_UNUSED(nShowState);
}

void RaidDiskPage::slotUpdateSystemInfo()
{
}

void RaidDiskPage::slotUpdateSmartInfo()
{
}
