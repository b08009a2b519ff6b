// The disk map below the information table: the charts of the selected
// controller's, RAID's or disk's capacity. The constructor creates the 25
// map charts, the pie chart and the legends, hidden; the views only set them
// up, place, show and hide them.

#include "status/raid_disk_page.h"

void RaidDiskPage::updateDiskChart(QByteArray record)
{
    Q_UNUSED(record);
}
