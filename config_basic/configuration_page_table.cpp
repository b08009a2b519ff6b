// The RAID table: one row per present RAID of the shown controller; the
// preview adds the RAID the chosen level would build, in blue; DELETE ALL
// RAID shows the rows in red with the delete icon.

#include <cstring>

#include <QBrush>
#include <QHeaderView>
#include <QIcon>
#include <QStringList>
#include <QTableWidget>

#include "config_basic/configuration_page.h"
#include "controller/kvraid_api.h"
#include "shell/config_page_widgets.h"
#include "shell/process_objects.h"
#include "shell/raid_table.h"
#include "texts/shared_texts.h"

namespace {

// A failed preview fits its rows to this width rather than to the table's.
constexpr int kFailedPreviewWidth = 399;

constexpr int kMemberEntries = 5;

QString RaidNameText(const RAID_PORT& raid)
{
    QString name;
    g_api.CharsToString(raid.szName, name, sizeof raid.szName);
    return name;
}

}  // namespace

void ConfigurationPage::emptyRaidTable()
{
    raidTable->clearContents();
    raidTable->setRowCount(0);
}

void ConfigurationPage::fillRaidTable(bool currentLayout, uint8_t controller, int raidType, bool deleteAll)
{
    emptyRaidTable();
    if (controller >= kMaxControllers)
        return;
    const KVC61X_CONTROLLER_INFO& record = controllerTable[controller];
    const bool marked = currentLayout && deleteAll;
    const QColor colour = marked ? QColor(Qt::red) : QColor(Qt::black);
    const QIcon deleteIcon = marked ? QIcon(SkinImagePath(QStringLiteral("Delete.png"))) : QIcon();

    for (int slot = 0; slot < kRaidSlotCount; ++slot) {
        const RAID_PORT& raid = record.portInfo.raid[slot];
        if (raid.nPresence != RAID_PRESENT)
            continue;
        // The controller reports a RAID 10 as a RAID 1 of more members.
        const int level = raid.nLevel == LEVEL_RAID1 && raid.nMemberCount > 3 ? int(LEVEL_RAID10) : int(raid.nLevel);
        const QString texts[kRaidListHeaderCount] = {
            QStringLiteral("%1.").arg(raidTable->rowCount() + 1), RaidNameText(raid), RaidLevelText(level),
            RaidCapacityText(raid.nCapacity), RaidDisksText(raid)};
        const int row = AddRaidTableRow(raidTable, texts, colour);
        if (marked)
            raidTable->item(row, 0)->setIcon(deleteIcon);
    }

    if (currentLayout) {
        if (raidTable->rowCount() == 0) {
            const QString texts[kRaidListHeaderCount] = {QString(), SharedText(g_szCommonText[TEXT_NO_RAID]),
                                                         QString(), QString(), QString()};
            AddRaidTableRow(raidTable, texts, Qt::black);
            return;
        }
        FitRaidTableColumns(raidTable, nTableWidth);
        return;
    }

    std::memset(&newVolume, 0, sizeof newVolume);
    if (raidType >= 0 && g_api.PrepareBasicRaidVolume(record, uint32_t(raidType), newVolume)) {
        addPreviewRow();
        return;
    }
    // What a failed preparation left behind is no volume to draw or apply.
    std::memset(&newVolume, 0, sizeof newVolume);
    if (raidTable->rowCount() > 0)
        FitRaidTableColumns(raidTable, kFailedPreviewWidth);
}

void ConfigurationPage::addPreviewRow()
{
    uint8_t ports[kMemberEntries];
    const int count = newVolume.nMemberCount < kMemberEntries ? newVolume.nMemberCount : kMemberEntries;
    std::memcpy(ports, newVolume.memberPort, size_t(count));
    const QString texts[kRaidListHeaderCount] = {
        QStringLiteral("%1.").arg(raidTable->rowCount() + 1), SharedText(g_szCommonText[TEXT_NEW_VOLUME]),
        RaidLevelText(newVolume.nLevel), RaidCapacityText(newVolume.nTotalCapacity), DiskListText(ports, count)};
    const int row = AddRaidTableRow(raidTable, texts, Qt::blue);
    FitRaidTableColumns(raidTable, nTableWidth);
    raidTable->scrollToItem(raidTable->item(row, 0));
}
