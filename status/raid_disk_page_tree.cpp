// The page's tree of controllers, RAIDs and disks (built as both RAID pages
// build it, status/controller_tree.h), the re-selection after a rebuild and
// the content shown without any controller.

#include <algorithm>

#include <QBrush>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "controller/kvraid_api.h"
#include "shell/disk_chart.h"
#include "status/controller_tree.h"
#include "status/raid_disk_page.h"
#include "status/raid_disk_page_parts.h"

void RaidDiskPage::updateTreeWidget(QByteArray record)
{
    if (!m_pTreeWidget)
        return;
    // Both run slotUpdateData, which finds nothing selected and keeps the
    // stored record.
    m_pTreeWidget->clearSelection();
    m_pTreeWidget->clear();
    if (!g_api.HasController()) {
        showNoControllerContent();
        return;
    }
    bool selected = false;
    const int count = std::clamp(m_nControllerCount, 0, kMaxControllers);
    for (int c = 0; c < count; ++c)
        addControllerItems(c, record, selected);
    m_pTreeWidget->expandAll();
    if (!selected && m_pTreeWidget->topLevelItemCount() > 0)
        m_pTreeWidget->setCurrentItem(m_pTreeWidget->topLevelItem(0));
}

void RaidDiskPage::addControllerItems(int c, const QByteArray& sought, bool& selected)
{
    AddControllerItems(m_pTreeWidget, c, m_controllerInfo[c].portInfo, sought, selected, RaidLook::WithEncryption);
}

void RaidDiskPage::showNoControllerContent()
{
    emptyInfoTable();
    m_pIdentifyButton->setEnabled(false);
    m_pIdentifyButton->setText(tr("Information"));
    m_pIdentifyButton->setToolTip(tr("No disks or RAID could be identified!"));
    m_pIdentifyButton->setFont(HeadingFont());

    m_pInfoTable->setColumnWidth(0, 50);
    m_pInfoTable->setColumnWidth(1, 300);
    m_pInfoTable->setColumnWidth(2, 52);
    m_pInfoTable->insertRow(0);
    m_pInfoTable->setRowHeight(0, 15);
    QTableWidgetItem* cells[3] = {new QTableWidgetItem, new QTableWidgetItem(tr("No disks or RAID!")),
                                  new QTableWidgetItem};
    cells[1]->setForeground(QBrush(Qt::red));
    for (int i = 0; i < 3; ++i) {
        cells[i]->setFlags(Qt::NoItemFlags);
        m_pInfoTable->setItem(0, i, cells[i]);
    }

    for (auto& row : m_pMapCharts)
        for (DiskChart* chart : row)
            chart->hide();
    m_pPieChart->hide();
    for (int i = 0; i < kLegendCount; ++i) {
        m_pLegendBoxes[i]->hide();
        m_pLegendLabels[i]->hide();
    }
    slotUpdateAdvInfoWndState(3);
}

void RaidDiskPage::selectTreeItem(QByteArray record)
{
    if (!m_pTreeWidget)
        return;
    QTreeWidgetItem* item = FindSelectionItem(m_pTreeWidget, record);
    if (!item)
        return;
    // Consumed by the selection change; when the item was already the
    // selected one there is no change, and the next user selection must
    // still be announced.
    m_bSuppressSignal = 1;
    m_pTreeWidget->setCurrentItem(item);
    m_bSuppressSignal = 0;
}
