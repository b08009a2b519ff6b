/*
 * Builds tree items from a controller's port, disk and RAID records, and finds an item again by
 * its selection record. AddControllerItems works from the top down and hands its items to AddItem,
 * which stores the record, inserts the item and may make it current. The caller's selected flag
 * runs through all these calls, so at most one item is chosen. FindSelectionItem reads the stored
 * records back and relies on their layout: type, controller and RAID slot in bytes 0 to 2, then
 * member, page and port.
 */
#include "status/controller_tree.h"

#include <algorithm>
#include <cstring>

#include <QBrush>
#include <QHeaderView>
#include <QIcon>
#include <QTreeWidget>

#include "shell/process_objects.h"
#include "status/raid_disk_page_parts.h"
#include "status/selection_record.h"
#include "texts/shared_texts.h"

namespace {

// Naming both the pressed and the unpressed state gives the selection the same colours in either.
const char* const kTreeStyle =
    "QTreeWidget {background-color: #CEDEDC;}"
    "QTreeWidget:pressed, QTreeWidget:!pressed {selection-background-color: blue; selection-color: white;}";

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
    // Number 3 with prefix "M" on a bad disk reads "M3(B) : model". One arg() call with all four
    // texts fills the places in a single pass, so a "%1" inside the model text is not replaced.
    item->setText(0, QStringLiteral("%1%2%3 : %4")
                         .arg(prefix, QString::number(number), bad ? QStringLiteral("(B)") : QString(),
                              FieldText(disk.szModel, 41)));
    item->setForeground(0, QBrush(bad ? Qt::darkRed : Qt::black));
    item->setIcon(0, SkinIcon(bad ? "AbnormalDisk.png" : "NormalDisk.png"));
    return item;
}

// Colour and icon of a RAID by its status; Expansion, Backup and unknown
// states stay plain.
void DressRaidItem(QTreeWidgetItem* item, const RAID_PORT& raid, RaidLook look)
{
    const uint8_t status = raid.nStatus;
    const bool encrypted = look == RaidLook::WithEncryption && raid.nEncrypted != 0;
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
        // The icon tells encryption, not status: a degraded, rebuilding or normal RAID has the
        // same picture and differs by colour.
        item->setIcon(0, SkinIcon(encrypted ? "NormalRaid_Aes.png" : "NormalRaid.png"));
        break;
    case RAID_UNNAMED_STATE:
        // With StatusOnly this state falls through to the plain look, like an unknown one.
        if (look == RaidLook::WithEncryption) {
            item->setForeground(0, QBrush(Qt::blue));
            item->setIcon(0, SkinIcon("NormalRaid_AesFail.png"));
        }
        break;
    default:
        break;
    }
}

// Whether a disk's RAID page names this RAID as the one it serves.
bool PageServesRaid(const DISK_PORT& disk, int page, const RAID_PORT& raid)
{
    // Name and id are compared over the full field width, so bytes after a terminator count too.
    // The caller keeps page within 0 and 1.
    return disk.page[page].nRole == PAGE_SPARE
           && std::memcmp(disk.pageRaid[page].szRaidName, raid.szName, sizeof raid.szName) == 0
           && std::memcmp(disk.pageRaid[page].szRaidId, raid.szId, sizeof raid.szId) == 0;
}

// Puts an item with its record under parent (top level for none) and makes
// it current when it carries the record sought and nothing is selected yet:
// before its children are added, so the first item carrying the record wins.
QTreeWidgetItem* AddItem(QTreeWidget* tree, QTreeWidgetItem* parent, QTreeWidgetItem* item,
                         const QByteArray& record, const QByteArray& sought, bool& selected)
{
    // The record is stored and the item inserted before setCurrentItem: the item must belong to
    // the tree to become current, and a slot run by the change signal can already read the record.
    // Inserting also hands the item's ownership to the tree.
    item->setData(0, Qt::UserRole, record);
    if (parent)
        parent->addChild(item);
    else
        tree->addTopLevelItem(item);
    if (!selected && record == sought) {
        tree->setCurrentItem(item);
        selected = true;
    }
    return item;
}

}  // namespace

void SetUpControllerTree(QTreeWidget* tree)
{
    tree->header()->hide();
    tree->setColumnWidth(0, 305);
    tree->setStyleSheet(QString::fromLatin1(kTreeStyle));
    tree->setAnimated(true);
}

void AddControllerItems(QTreeWidget* tree, int c, const CONTROLLER_PORT_INFO& info, const QByteArray& sought,
                        bool& selected, RaidLook look)
{
    QTreeWidgetItem* controllerItem = new QTreeWidgetItem;
    // Controllers count from 0 in the records and from 1 on the screen.
    controllerItem->setText(0, QStringLiteral("%1 %2").arg(SharedText(g_szCommonText[TEXT_CONTROLLER]),
                                                           QString::number(c + 1)));
    controllerItem->setIcon(0, SkinIcon("Controller.png"));
    AddItem(tree, nullptr, controllerItem, SelectionRecord(ITEM_CONTROLLER, c, kNone, kNone, kNone, kNone), sought,
            selected);

    // RAIDs with their members and dedicated spares.
    for (int r = 0; r < kRaidSlotCount; ++r) {
        const RAID_PORT& raid = info.raid[r];
        // A RAID marked RAID_PRESENT_AS_SINGLES is passed over here too; the loop over the disks
        // below gives it its item.
        if (raid.nPresence != RAID_PRESENT)
            continue;
        QTreeWidgetItem* raidItem = new QTreeWidgetItem;
        raidItem->setText(0, QStringLiteral("P%1 : %2").arg(QString::number(raid.nRaidLabel),
                                                             FieldText(raid.szName, 41)));
        DressRaidItem(raidItem, raid, look);
        AddItem(tree, controllerItem, raidItem, SelectionRecord(ITEM_RAID, c, r, kNone, kNone, kNone), sought,
                selected);

        const int members = std::min<int>(raid.nMemberCount, 5);
        for (int j = 0; j < members; ++j) {
            const RAID_MEMBER& m = raid.member[j];
            const uint8_t port = m.nPort;
            // The port is checked before it indexes info.disk. The label uses j, the entry's own
            // index, so a skipped entry leaves a gap: with entry 1 empty the members read M0 and
            // M2.
            if (m.nByte0 == 0 || port >= kPortCount)
                continue;
            AddItem(tree, raidItem, NewDiskItem(QStringLiteral("M"), j, info.disk[port]),
                    SelectionRecord(ITEM_MEMBER_DISK, c, r, j, m.nPage, port), sought, selected);
        }

        // Spares are numbered afresh for this RAID, in port order.
        int spare = 0;
        for (int p = 0; p < kPortCount; ++p) {
            const DISK_PORT& disk = info.disk[p];
            if (disk.nState != DISK_RAID_PAGES)
                continue;
            // Both pages are looked at without stopping at a match, so a disk whose two pages
            // serve this RAID gives two items, S0 and S1 for instance, told apart by the page in
            // their records.
            for (int g = 0; g < 2; ++g) {
                if (!PageServesRaid(disk, g, raid))
                    continue;
                AddItem(tree, raidItem, NewDiskItem(QStringLiteral("S"), spare++, disk),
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
            // The slot comes from the disk's own data, so its range is tested before info.raid[k]
            // is read.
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
                    AddItem(tree, controllerItem, item, SelectionRecord(ITEM_SINGLES_RAID_DISK, c, k, 0, 0, p),
                            sought, selected);
                }
                // The RAID's other disks end here without an item; when its first member entry is
                // empty, so does every disk of it.
                continue;
            }
            const bool standAlone = disk.page[0].nRole == PAGE_STANDALONE || disk.page[1].nRole == PAGE_STANDALONE;
            // A disk with RAID pages gets an item of its own only when it is bad and one of its
            // pages is stand-alone. A healthy one is left out at this level.
            if (!IsBad(disk) || !standAlone)
                continue;
        }
        // Spares here have their own count from 0, apart from the dedicated ones above. Other
        // disks show nPortLabel, while the record below carries the index p, so the two numbers
        // may differ.
        QTreeWidgetItem* item = disk.page[0].nRole == PAGE_SPARE
                                    ? NewDiskItem(QStringLiteral("S"), freeSpare++, disk)
                                    : NewDiskItem(QStringLiteral("P"), disk.nPortLabel, disk);
        AddItem(tree, controllerItem, item, SelectionRecord(ITEM_FREE_DISK, c, kNone, kNone, kNone, p), sought,
                selected);
    }
}

QTreeWidgetItem* FindSelectionItem(const QTreeWidget* tree, const QByteArray& record)
{
    if (!tree || record.size() != kSelectionSize)
        return nullptr;
    const uint8_t type = uint8_t(record.at(0));
    // Relies on the item types being numbered without a gap between these two.
    if (type < ITEM_CONTROLLER || type > ITEM_DEDICATED_SPARE)
        return nullptr;
    // Member, page and port, compared together once controller and slot match. For a free disk on
    // port 2 that is kNone, kNone, 2.
    const QByteArray tail = record.mid(3);
    // The cast to uint8_t keeps a byte such as 0xFF at 255 where char is signed. An item without a
    // full record yields -1, which equals no byte, so it cannot match.
    auto byteOf = [](const QTreeWidgetItem* item, int i) {
        const QByteArray r = item->data(0, Qt::UserRole).toByteArray();
        return r.size() == kSelectionSize ? int(uint8_t(r.at(i))) : -1;
    };
    auto tailOf = [](const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toByteArray().mid(3); };

    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* controllerItem = tree->topLevelItem(i);
        if (byteOf(controllerItem, 1) != uint8_t(record.at(1)))
            continue;
        if (type == ITEM_CONTROLLER)
            return controllerItem;
        for (int k = 0; k < controllerItem->childCount(); ++k) {
            QTreeWidgetItem* child = controllerItem->child(k);
            if (byteOf(child, 2) != uint8_t(record.at(2)))
                continue;
            // The child's type byte is not compared; slot and tail tell the kinds apart. A RAID's
            // tail is three times kNone, while a singles RAID disk has member 0, page 0 and its
            // port.
            if (type == ITEM_RAID || type == ITEM_SINGLES_RAID_DISK || type == ITEM_FREE_DISK) {
                if (tailOf(child) == tail)
                    return child;
                continue;
            }
            // What remains is a member disk or dedicated spare, which sits one level deeper, under
            // the RAID with its slot.
            for (int n = 0; n < child->childCount(); ++n)
                if (tailOf(child->child(n)) == tail)
                    return child->child(n);
        }
        // Other controller items are not searched.
        return nullptr;
    }
    return nullptr;
}
