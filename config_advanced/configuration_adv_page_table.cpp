// The RAID table: one row per present RAID of the shown controller, those
// ticked for deletion in red with the delete icon; in the create preview the
// new volume follows in blue.

#include <QBrush>
#include <QHeaderView>
#include <QIcon>
#include <QStringList>
#include <QTableWidget>

#include "config_advanced/configuration_adv_page.h"
#include "controller/kvraid_api.h"
#include "shell/config_page_widgets.h"
#include "shell/process_objects.h"
#include "shell/raid_table.h"
#include "texts/shared_texts.h"

namespace {

constexpr int kMemberEntries = 5;

bool Listed(const int* raidSlots, int count, int slot)
{
    // A null list matches nothing, so callers without deletions may pass nullptr.
    for (int i = 0; raidSlots && i < count && i < kRaidSlotCount; ++i) {
        if (raidSlots[i] == slot)
            return true;
    }
    return false;
}

}  // namespace

// Rebuilds the table from nothing on each call. In selection mode it lists the present RAIDs and
// marks those in raidSlots; otherwise it lists them unmarked and appends the new volume.
void ConfigurationAdvPage::fillRaidTable(bool selectionMode, uint8_t controller, int raidType, const int* raidSlots,
                                         int count)
{
    raidTableWidget->clearContents();
    raidTableWidget->setRowCount(0);
    if (!g_api.HasController() || controller >= kMaxControllers)
        return;
    // The preview is drawn only for the level the new volume was started with and with no deletion
    // list. In other cases the table stays empty, as it was cleared above.
    if (!selectionMode && (raidType == -1 || raidType != newVolume.nLevel || count != 0))
        return;

    const CONTROLLER_PORT_INFO& info = controllerInfo[controller].portInfo;
    const QIcon deleteIcon(SkinImagePath(QStringLiteral("Delete.png")));
    int marked = -1;
    for (int slot = 0; slot < kRaidSlotCount; ++slot) {
        const RAID_PORT& raid = info.raid[slot];
        if (raid.nPresence != RAID_PRESENT)
            continue;
        const bool deleting = selectionMode && Listed(raidSlots, count, slot);
        // The controller reports a RAID 10 as a RAID 1 of more members.
        const int level = raid.nLevel == LEVEL_RAID1 && raid.nMemberCount > 3 ? int(LEVEL_RAID10) : int(raid.nLevel);
        QString name;
        g_api.CharsToString(raid.szName, name, sizeof raid.szName);
        // The first column numbers the rows, not the slots: RAIDs in slots 0 and 2 appear as 1 and
        // 2.
        const QString texts[kRaidListHeaderCount] = {QString::number(raidTableWidget->rowCount() + 1), name,
                                                     RaidLevelText(level), RaidCapacityText(raid.nCapacity),
                                                     RaidDisksText(raid)};
        const int row = AddRaidTableRow(raidTableWidget, texts, deleting ? QColor(Qt::red) : QColor(Qt::black),
                               Qt::ItemIsEnabled);
        if (deleting) {
            raidTableWidget->item(row, 0)->setIcon(deleteIcon);
            // Overwritten by each later match, so the view scrolls to the last RAID marked for
            // deletion.
            marked = row;
        }
    }

    if (selectionMode) {
        // An empty table gets one row with the "no RAID" text, which has no number and does not
        // count as a RAID.
        if (raidTableWidget->rowCount() == 0) {
            const QString texts[kRaidListHeaderCount] = {QString(), SharedText(g_szCommonText[TEXT_NO_RAID]),
                                                         QString(), QString(), QString()};
            AddRaidTableRow(raidTableWidget, texts, Qt::black, Qt::ItemIsEnabled);
            return;
        }
        FitRaidTableColumns(raidTableWidget, nTableWidth);
        if (marked >= 0)
            raidTableWidget->scrollToItem(raidTableWidget->item(marked, 0));
        return;
    }

    // A volume of one member gets no row yet. A LARGE volume on a single disk is thus drawn in the
    // disk map while this table shows just the present RAIDs.
    if (newVolume.nMemberCount > 1) {
        uint8_t ports[kMemberEntries];
        // The member count is capped because ports has room for five entries.
        const int members = newVolume.nMemberCount < kMemberEntries ? newVolume.nMemberCount : kMemberEntries;
        for (int k = 0; k < members; ++k)
            ports[k] = newVolume.memberPort[k];
        const QString texts[kRaidListHeaderCount] = {
            QString::number(raidTableWidget->rowCount() + 1), SharedText(g_szCommonText[TEXT_NEW_VOLUME]),
            RaidLevelText(newVolume.nLevel), RaidCapacityText(newVolume.nTotalCapacity), DiskListText(ports, members)};
        // Without item flags the row can be neither selected nor edited. Its index is kept to
        // bring the new volume into view after the columns are fitted.
        const int row = AddRaidTableRow(raidTableWidget, texts, Qt::blue, Qt::NoItemFlags);
        FitRaidTableColumns(raidTableWidget, nTableWidth);
        raidTableWidget->scrollToItem(raidTableWidget->item(row, 1));
        return;
    }
    // Reached in the preview while the new volume has fewer than two members.
    if (raidTableWidget->rowCount() > 0)
        FitRaidTableColumns(raidTableWidget, nTableWidth);
}
