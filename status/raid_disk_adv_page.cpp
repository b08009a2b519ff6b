#include "status/raid_disk_adv_page.h"

#include <algorithm>
#include <cstring>

#include <QBrush>
#include <QLabel>
#include <QMutexLocker>
#include <QPixmap>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>

#include "controller/kvraid_api.h"
#include "shell/page_background.h"
#include "status/controller_tree.h"
#include "status/info_tables.h"
#include "status/page_common.h"
#include "status/raid_disk_page_parts.h"
#include "status/selection_record.h"
#include "texts/shared_texts.h"

namespace {

// The handle's picture named by a path relative to the working folder. The
// selector "handle" names no widget type, so the rule matches nothing and no
// file is read; the splitter keeps the style's own handle.
const char* const kSplitterStyle = "handle { image: url(Images/splitter.bmp); }";

}  // namespace

RaidDiskAdvPage::RaidDiskAdvPage(QWidget* parent) : QWidget(parent)
{
    std::memset(m_controllerInfo, 0, sizeof m_controllerInfo);
}

RaidDiskAdvPage::RaidDiskAdvPage(const QPixmap* background, uint8_t controller, uint8_t raid, QWidget* parent)
    : QWidget(parent), m_pageBackground(background)
{
    m_bSuppressSignal = true;
    m_nControllerCount = FirstCacheCopy(m_controllerInfo);
    ApplyPageBackground(this, m_pageBackground);
    const int w = PageLayoutSize(m_pageBackground).width();
    const int h = PageLayoutSize(m_pageBackground).height();

    m_pTitleLabel = NewTitleLabel(this, g_szCommonText[TEXT_SMART_INFO], QRect(35, 8, 300, 24));

    m_pSplitter = new QSplitter(this);
    m_pTreeWidget = new QTreeWidget;
    m_pSmartTable = new QTableWidget;
    m_pSplitter->addWidget(m_pTreeWidget);
    m_pSplitter->addWidget(m_pSmartTable);
    m_pSplitter->setSizes({180, w - 190});
    m_pSplitter->setStyleSheet(QString::fromLatin1(kSplitterStyle));

    SetUpControllerTree(m_pTreeWidget);
    connect(m_pTreeWidget, &QTreeWidget::itemSelectionChanged, this, &RaidDiskAdvPage::slotUpdateData);

    SetUpSmartTable(m_pSmartTable, {tr("ID"), tr("Attribute Name"), tr("Value"), tr("Threshold"), tr("Worst")}, 62);

    // The initial selection is drawn but not announced: the suppress flag
    // set above is consumed by the first selection the tree makes.
    m_currentItem = SelectionRecord(raid < kRaidSlotCount ? ITEM_RAID : ITEM_CONTROLLER, controller, raid, kNone,
                                    kNone, kNone);
    updateTreeWidget(m_currentItem);

    m_pSplitter->setGeometry(0, 34, w - 19, h - 58);
    m_pSplitter->show();
}

void RaidDiskAdvPage::updateTreeWidget(QByteArray record)
{
    if (!m_pTreeWidget)
        return;
    // Both run slotUpdateData, which finds nothing selected and keeps the
    // stored record.
    m_pTreeWidget->clearSelection();
    m_pTreeWidget->clear();
    if (!g_api.HasController()) {
        EmptyTable(m_pSmartTable);
        return;
    }
    bool selected = false;
    const int count = std::clamp(m_nControllerCount, 0, kMaxControllers);
    for (int c = 0; c < count; ++c)
        AddControllerItems(m_pTreeWidget, c, m_controllerInfo[c].portInfo, record, selected, RaidLook::StatusOnly);
    m_pTreeWidget->expandAll();
    // Without the sought item nothing is current; no other item stands in.
}

void RaidDiskAdvPage::selectTreeItem(QByteArray record)
{
    if (!m_pTreeWidget)
        return;
    QTreeWidgetItem* item = FindSelectionItem(m_pTreeWidget, record);
    if (!item)
        return;
    // Consumed by the selection change; when the item was already the
    // selected one there is no change, and the next user selection must
    // still be announced.
    m_bSuppressSignal = true;
    m_pTreeWidget->setCurrentItem(item);
    m_bSuppressSignal = false;
}

void RaidDiskAdvPage::slotUpdateData()
{
    if (!m_pTreeWidget)
        return;
    const QList<QTreeWidgetItem*> selected = m_pTreeWidget->selectedItems();
    if (selected.isEmpty())
        return;
    const QByteArray record = selected.first()->data(0, Qt::UserRole).toByteArray();
    if (record.size() != kSelectionSize)
        return;
    m_currentItem = record;
    updateSmartTable(record);
    if (m_bSuppressSignal)
        m_bSuppressSignal = false;
    else
        emit SelectedTreeItemChanged(m_currentItem);
}

void RaidDiskAdvPage::updateSmartTable(QByteArray record)
{
    if (!m_pSmartTable || record.size() != kSelectionSize || uint8_t(record.at(0)) > ITEM_DEDICATED_SPARE)
        return;
    EmptyTable(m_pSmartTable);
    const uint8_t controller = uint8_t(record.at(1));
    const uint8_t port = uint8_t(record.at(5));
    switch (uint8_t(record.at(0))) {
    case ITEM_CONTROLLER:
        showMessageRow(tr("No SMART info for the controller"));
        break;
    case ITEM_RAID:
        showMessageRow(tr("No SMART info for this RAID"));
        break;
    case ITEM_SINGLES_RAID_DISK:
    case ITEM_FREE_DISK:
        showMessageRow(tr("No SMART info for this disk"));
        break;
    case ITEM_MEMBER_DISK:
    case ITEM_DEDICATED_SPARE:
        // A controller or port outside the records names no disk.
        if (controller < kMaxControllers && port < kPortCount)
            AppendSmartRows(m_pSmartTable, m_controllerInfo[controller].smart[port], CellFont());
        break;
    default:
        break;
    }
}

void RaidDiskAdvPage::showMessageRow(const QString& message)
{
    m_pSmartTable->insertRow(0);
    for (int c = 0; c < m_pSmartTable->columnCount(); ++c) {
        QTableWidgetItem* item = new QTableWidgetItem(c == 1 ? message : QString());
        if (c == 1) {
            item->setTextAlignment(Qt::AlignCenter);
            item->setFont(CellFont());
            item->setForeground(QBrush(Qt::black));
            item->setFlags(Qt::ItemIsEnabled);
        } else {
            item->setFlags(Qt::NoItemFlags);
        }
        m_pSmartTable->setItem(0, c, item);
    }
}

void RaidDiskAdvPage::slotRefreshGUIData()
{
    if (!m_pTreeWidget)
        return;
    m_nControllerCount = g_api.CopyControllerCache(m_controllerInfo);
    updateTreeWidget(m_currentItem);
}

void RaidDiskAdvPage::slotUpdateSelectedInfo(QByteArray currentItem)
{
    QMutexLocker lock(&m_selectionMutex);
    if (!m_pTreeWidget || currentItem.size() != kSelectionSize || currentItem == m_currentItem)
        return;
    selectTreeItem(currentItem);
}
