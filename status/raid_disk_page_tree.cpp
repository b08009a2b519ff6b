// The tree of controllers, RAIDs and disks, and the selection record each
// item carries. Every index taken from the controller records (RAID slots,
// ports, member entries and counts) is checked before it is used: an entry
// naming a port or slot outside the records is not listed.

#include <algorithm>
#include <cstring>

#include <QBrush>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "controller/kvraid_api.h"
#include "shell/disk_chart.h"
#include "shell/process_objects.h"
#include "status/raid_disk_page.h"
#include "status/raid_disk_page_parts.h"
#include "texts/shared_texts.h"

namespace {

QIcon SkinIcon(const char* fileName)
{
    return QIcon(SkinImagePath(QString::fromLatin1(fileName)));
}

bool IsBad(const DISK_PORT& disk)
{
    return disk.nErrorBits != 0;
}

// A disk item: "M0 : model", with "(B)" after the number of a bad disk.
QTreeWidgetItem* NewDiskItem(const QString& prefix, int number, const DISK_PORT& disk)
{
    const bool bad = IsBad(disk);
    QTreeWidgetItem* item = new QTreeWidgetItem;
    item->setText(0, QStringLiteral("%1%2%3 : %4")
                         .arg(prefix, QString::number(number), bad ? QStringLiteral("(B)") : QString(),
                              FieldText(disk.szModel, 41)));
    item->setForeground(0, QBrush(bad ? Qt::darkRed : Qt::black));
    item->setIcon(0, SkinIcon(bad ? "AbnormalDisk.png" : "NormalDisk.png"));
    return item;
}

// Colour and icon of a RAID by its status; Expansion, Backup and unknown
// states stay plain.
void DressRaidItem(QTreeWidgetItem* item, const RAID_PORT& raid)
{
    const uint8_t status = raid.nStatus;
    const bool encrypted = raid.nEncrypted != 0;
    switch (status) {
    case RAID_BROKEN:
        item->setForeground(0, QBrush(Qt::red));
        item->setIcon(0, SkinIcon("AbnormalRaid.png"));
        break;
    case RAID_DEGRADED:
    case RAID_REBUILDING:
    case RAID_NORMAL:
        item->setForeground(0, QBrush(status == RAID_DEGRADED     ? Qt::magenta
                                      : status == RAID_REBUILDING ? Qt::darkGreen
                                                                  : Qt::blue));
        item->setIcon(0, SkinIcon(encrypted ? "NormalRaid_Aes.png" : "NormalRaid.png"));
        break;
    case RAID_UNNAMED_STATE:
        item->setForeground(0, QBrush(Qt::blue));
        item->setIcon(0, SkinIcon("NormalRaid_AesFail.png"));
        break;
    default:
        break;
    }
}

// Whether a disk's RAID page names this RAID as the one it serves.
bool PageServesRaid(const DISK_PORT& disk, int page, const RAID_PORT& raid)
{
    return disk.page[page].nRole == PAGE_SPARE
           && std::memcmp(disk.pageRaid[page].szRaidName, raid.szName, sizeof raid.szName) == 0
           && std::memcmp(disk.pageRaid[page].szRaidId, raid.szId, sizeof raid.szId) == 0;
}

}  // namespace

QTreeWidgetItem* RaidDiskPage::addTreeItem(QTreeWidgetItem* parent, QTreeWidgetItem* item, const QByteArray& record,
                                           const QByteArray& sought, bool& selected)
{
    item->setData(0, Qt::UserRole, record);
    if (parent)
        parent->addChild(item);
    else
        m_pTreeWidget->addTopLevelItem(item);
    // Selected before its children are added, so the first item carrying
    // the record wins.
    if (!selected && record == sought) {
        m_pTreeWidget->setCurrentItem(item);
        selected = true;
    }
    return item;
}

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
    const CONTROLLER_PORT_INFO& info = m_controllerInfo[c].portInfo;
    QTreeWidgetItem* controllerItem = new QTreeWidgetItem;
    controllerItem->setText(0, QStringLiteral("%1 %2").arg(SharedText(g_szCommonText[TEXT_CONTROLLER]),
                                                           QString::number(c + 1)));
    controllerItem->setIcon(0, SkinIcon("Controller.png"));
    addTreeItem(nullptr, controllerItem, SelectionRecord(ITEM_CONTROLLER, c, kNone, kNone, kNone, kNone), sought,
                selected);

    // RAIDs with their members and dedicated spares.
    for (int r = 0; r < kRaidSlotCount; ++r) {
        const RAID_PORT& raid = info.raid[r];
        if (raid.nPresence != RAID_PRESENT)
            continue;
        QTreeWidgetItem* raidItem = new QTreeWidgetItem;
        raidItem->setText(0, QStringLiteral("P%1 : %2").arg(QString::number(raid.nRaidLabel),
                                                             FieldText(raid.szName, 41)));
        DressRaidItem(raidItem, raid);
        addTreeItem(controllerItem, raidItem, SelectionRecord(ITEM_RAID, c, r, kNone, kNone, kNone), sought,
                    selected);

        const int members = std::min<int>(raid.nMemberCount, 5);
        for (int j = 0; j < members; ++j) {
            const RAID_MEMBER& m = raid.member[j];
            const uint8_t port = m.nPort;
            if (m.nByte0 == 0 || port >= kPortCount)
                continue;
            addTreeItem(raidItem, NewDiskItem(QStringLiteral("M"), j, info.disk[port]),
                        SelectionRecord(ITEM_MEMBER_DISK, c, r, j, m.nPage, port), sought, selected);
        }

        int spare = 0;
        for (int p = 0; p < kPortCount; ++p) {
            const DISK_PORT& disk = info.disk[p];
            if (disk.nState != DISK_RAID_PAGES)
                continue;
            for (int g = 0; g < 2; ++g) {
                if (!PageServesRaid(disk, g, raid))
                    continue;
                addTreeItem(raidItem, NewDiskItem(QStringLiteral("S"), spare++, disk),
                            SelectionRecord(ITEM_DEDICATED_SPARE, c, r, kNone, g, p), sought, selected);
            }
        }
    }

    // Disks directly under the controller.
    int freeSpare = 0;
    for (int p = 0; p < kPortCount; ++p) {
        const DISK_PORT& disk = info.disk[p];
        const uint8_t state = disk.nState;
        if (state != DISK_SINGLE && state != DISK_RAID_PAGES && state != DISK_NO_FREE_SPACE)
            continue;
        if (state == DISK_RAID_PAGES) {
            const uint8_t k = disk.page[0].nRaidSlot;
            if (disk.page[0].nRole == PAGE_MEMBER && k < kRaidSlotCount
                && info.raid[k].nPresence == RAID_PRESENT_AS_SINGLES) {
                // A RAID shown as single disks: one item, for the disk of
                // its first member entry.
                const RAID_PORT& raid = info.raid[k];
                if (raid.member[0].nByte0 != 0 && raid.member[0].nPort == p) {
                    QTreeWidgetItem* item = new QTreeWidgetItem;
                    const bool bad = IsBad(disk);
                    item->setText(0, QStringLiteral("P%1%2 : %3")
                                         .arg(QString::number(raid.nRaidLabel),
                                              bad ? QStringLiteral("(B)") : QString(), FieldText(raid.szName, 41)));
                    item->setForeground(0, QBrush(bad ? Qt::darkRed : Qt::black));
                    item->setIcon(0, SkinIcon(bad ? "AbnormalDisk.png" : "NormalDisk.png"));
                    addTreeItem(controllerItem, item, SelectionRecord(ITEM_SINGLES_RAID_DISK, c, k, 0, 0, p), sought,
                                selected);
                }
                continue;
            }
            const bool standAlone = disk.page[0].nRole == PAGE_STANDALONE || disk.page[1].nRole == PAGE_STANDALONE;
            if (!IsBad(disk) || !standAlone)
                continue;
        }
        QTreeWidgetItem* item = disk.page[0].nRole == PAGE_SPARE
                                    ? NewDiskItem(QStringLiteral("S"), freeSpare++, disk)
                                    : NewDiskItem(QStringLiteral("P"), disk.nPortLabel, disk);
        addTreeItem(controllerItem, item, SelectionRecord(ITEM_FREE_DISK, c, kNone, kNone, kNone, p), sought,
                    selected);
    }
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
    if (!m_pTreeWidget || record.size() != kSelectionSize)
        return;
    const uint8_t type = uint8_t(record.at(0));
    if (type < ITEM_CONTROLLER || type > ITEM_DEDICATED_SPARE)
        return;
    const QByteArray tail = record.mid(3);
    auto byteOf = [](const QTreeWidgetItem* item, int i) {
        const QByteArray r = item->data(0, Qt::UserRole).toByteArray();
        return r.size() == kSelectionSize ? int(uint8_t(r.at(i))) : -1;
    };
    auto tailOf = [](const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toByteArray().mid(3); };
    auto select = [this](QTreeWidgetItem* item) {
        // Consumed by the selection change; when the item was already the
        // selected one there is no change, and the next user selection
        // must still be announced.
        m_bSuppressSignal = 1;
        m_pTreeWidget->setCurrentItem(item);
        m_bSuppressSignal = 0;
    };

    for (int i = 0; i < m_pTreeWidget->topLevelItemCount(); ++i) {
        QTreeWidgetItem* controllerItem = m_pTreeWidget->topLevelItem(i);
        if (byteOf(controllerItem, 1) != uint8_t(record.at(1)))
            continue;
        if (type == ITEM_CONTROLLER) {
            select(controllerItem);
            return;
        }
        for (int k = 0; k < controllerItem->childCount(); ++k) {
            QTreeWidgetItem* child = controllerItem->child(k);
            if (byteOf(child, 2) != uint8_t(record.at(2)))
                continue;
            if (type == ITEM_RAID || type == ITEM_SINGLES_RAID_DISK || type == ITEM_FREE_DISK) {
                if (tailOf(child) == tail) {
                    select(child);
                    return;
                }
                continue;
            }
            for (int n = 0; n < child->childCount(); ++n) {
                if (tailOf(child->child(n)) == tail) {
                    select(child->child(n));
                    return;
                }
            }
        }
        // Other controller items are not searched.
        return;
    }
}
