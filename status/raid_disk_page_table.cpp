// The information table and its heading (the identify button): the facts of
// the selected controller, RAID or disk, rebuilt from scratch on every
// selection from the page's copy of the controller records.

#include <algorithm>

#include <QBrush>
#include <QIcon>
#include <QLocale>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>

#include "controller/kvraid_api.h"
#include "shell/process_objects.h"
#include "status/raid_disk_page.h"
#include "status/raid_disk_page_parts.h"
#include "texts/shared_texts.h"

namespace {

// Turns one selection record into three-column table rows and the caption, tooltip and font of the
// identify button. updateInfoTable checks the record, empties the table and hands over to one of
// three fill methods, which only append rows and so rely on the table being empty. The fill
// methods read m_controllerInfo and build their rows from the cell helpers through AppendRow.
// m_tableRaidController and m_tableRaidSlot name the RAID on show: emptying resets them and
// fillRaidTable sets them. The "Advanced" cell is the link to slotTableItemClicked, which
// recognises it by row, column and marker.
const char* const g_szDiskInfoLabel[5] = {
    QT_TRANSLATE_NOOP("RaidDiskPage", "Model Name"),
    QT_TRANSLATE_NOOP("RaidDiskPage", "Serial Number"),
    QT_TRANSLATE_NOOP("RaidDiskPage", "Firmware Version"),
    QT_TRANSLATE_NOOP("RaidDiskPage", "Capacity"),
    QT_TRANSLATE_NOOP("RaidDiskPage", "Unreleased Capacity"),
};

// The order must match values[4] in fillRaidTable, which pairs label and value by index. The macro
// only marks the texts for translation; tr() looks them up when a row is built.
const char* const g_szRaidInfoLabel[4] = {
    QT_TRANSLATE_NOOP("RaidDiskPage", "RAID Level"),
    QT_TRANSLATE_NOOP("RaidDiskPage", "Status"),
    QT_TRANSLATE_NOOP("RaidDiskPage", "Capacity"),
    QT_TRANSLATE_NOOP("RaidDiskPage", "Plugged Member(s)"),
};

// The "Advanced" cell sits here and only it carries this marker.
constexpr int kAdvancedRow = 4;
// slotTableItemClicked tests clicks against its own constants for row, column and marker, so a
// change here must be made there too.
constexpr int kAdvancedColumn = 2;
constexpr int kAdvancedMarker = 4;
constexpr int kRowHeight = 15;

// A cell that only shows text: no flags, an explicit colour unless none.
QTableWidgetItem* TextCell(const QString& text, const QFont& font, const QBrush& foreground = QBrush(Qt::black))
{
    QTableWidgetItem* item = new QTableWidgetItem(text);
    item->setFont(font);
    // Without a brush the foreground stays unset and the view's default text colour applies;
    // fillRaidTable uses this for a status that has no colour.
    if (foreground.style() != Qt::NoBrush)
        item->setForeground(foreground);
    item->setFlags(Qt::NoItemFlags);
    return item;
}

// An empty cell; the ones beside the "Advanced" cell carry the marker 0.
QTableWidgetItem* BlankCell(bool marked)
{
    QTableWidgetItem* item = new QTableWidgetItem(QString());
    item->setFlags(Qt::NoItemFlags);
    // A click on this cell fails the marker test of slotTableItemClicked, as 0 is not
    // kAdvancedMarker.
    if (marked)
        item->setData(Qt::UserRole, 0);
    return item;
}

// The cell that opens the SMART or system information window.
QTableWidgetItem* AdvancedCell()
{
    QTableWidgetItem* item =
        new QTableWidgetItem(QIcon(SkinImagePath(QStringLiteral("AdvancedInfo.png"))), RaidDiskPage::tr("Advanced"));
    item->setFont(AdvancedFont());
    item->setForeground(QBrush(Qt::black));
    item->setData(Qt::ToolTipRole, RaidDiskPage::tr("Please press this item to browse the advanced information."));
    // Enabled but neither selectable nor editable: the cell only reacts to a click.
    item->setFlags(Qt::ItemIsEnabled);
    item->setData(Qt::UserRole, kAdvancedMarker);
    return item;
}

void AppendRow(QTableWidget* table, QTableWidgetItem* c0, QTableWidgetItem* c1, QTableWidgetItem* c2)
{
    // The count before the insertion is the index of the new last row. The row has to exist before
    // its cells are set, and the table then owns the three items.
    const int row = table->rowCount();
    table->insertRow(row);
    table->setRowHeight(row, kRowHeight);
    table->setItem(row, 0, c0);
    table->setItem(row, 1, c1);
    table->setItem(row, 2, c2);
}

// The callers' widths add up to 402 each time, for example 180 + 120 + 102 or 175 + 219 + 8, so a
// column can only grow at the cost of another.
void SetColumnWidths(QTableWidget* table, int a, int b, int c)
{
    table->setColumnWidth(0, a);
    table->setColumnWidth(1, b);
    table->setColumnWidth(2, c);
}

// Whether the controller's table lists the disk on its own row.
bool ListedUnderController(const CONTROLLER_PORT_INFO& info, const DISK_PORT& disk)
{
    switch (disk.nState) {
    case DISK_SINGLE:
    case DISK_NO_FREE_SPACE:
        return true;
    case DISK_RAID_PAGES: {
        // The slot comes from the record and may be out of range, so it is compared with
        // kRaidSlotCount before it indexes info.raid.
        const uint8_t slot = disk.page[0].nRaidSlot;
        if (disk.page[0].nRole == PAGE_MEMBER && slot < kRaidSlotCount
            && info.raid[slot].nPresence == RAID_PRESENT_AS_SINGLES)
            return true;
        // Otherwise a disk with RAID pages gets a row only if it has error bits set and at least
        // one of its pages is stand-alone.
        return disk.nErrorBits != 0
               && (disk.page[0].nRole == PAGE_STANDALONE || disk.page[1].nRole == PAGE_STANDALONE);
    }
    default:
        return false;
    }
}

}  // namespace

void RaidDiskPage::emptyInfoTable()
{
    // clear() deletes the cells but keeps the row count, so the rows are removed separately, from
    // the last one up so that the remaining indices stay valid.
    m_pInfoTable->clear();
    for (int row = m_pInfoTable->rowCount() - 1; row >= 0; --row)
        m_pInfoTable->removeRow(row);
    m_tableRaidController = -1;
    m_tableRaidSlot = -1;
}

void RaidDiskPage::updateInfoTable(QByteArray record)
{
    if (!m_pInfoTable)
        return;
    // A record naming no item of the records changes nothing.
    const std::optional<SelectedItem> item = CheckedSelection(record);
    // This return comes before the emptying, so a rejected record leaves the old rows and the RAID
    // on show in place.
    if (!item)
        return;
    emptyInfoTable();
    // ITEM_NONE leaves the table empty and the button as it was; the types not named here are
    // taken as disks.
    switch (item->type) {
    case ITEM_CONTROLLER: fillControllerTable(item->controller); break;
    case ITEM_RAID: fillRaidTable(item->controller, item->slot); break;
    case ITEM_NONE: break;
    default: fillDiskTable(item->controller, item->port, item->type); break;
    }
}

void RaidDiskPage::fillControllerTable(uint8_t controller)
{
    const CONTROLLER_PORT_INFO& info = m_controllerInfo[controller].portInfo;
    const uint32_t serial = info.nSerial;
    m_pIdentifyButton->setEnabled(true);
    m_pIdentifyButton->setText(
        QStringLiteral("%1  [%2]").arg(tr("Controller Information"), QString::number(serial)));
    m_pIdentifyButton->setToolTip(tr("Press this button to identify the controller."));
    m_pIdentifyButton->setFont(HeadingFont());
    SetColumnWidths(m_pInfoTable, 180, 120, 102);

    const QFont cellFont = CellFont();
    for (int r = 0; r < kRaidSlotCount; ++r) {
        const RAID_PORT& raid = info.raid[r];
        // A RAID present as singles gets no row here; ListedUnderController lets its disks through
        // in the loop below.
        if (raid.nPresence != RAID_PRESENT)
            continue;
        AppendRow(m_pInfoTable, TextCell(QStringLiteral("  %1").arg(FieldText(raid.szName, 41)), cellFont),
                  TextCell(CapacityText(raid.nCapacity), cellFont), BlankCell(false));
    }
    for (int p = 0; p < kPortCount; ++p) {
        const DISK_PORT& disk = info.disk[p];
        if (!ListedUnderController(info, disk))
            continue;
        AppendRow(m_pInfoTable, TextCell(QStringLiteral("  %1").arg(FieldText(disk.szModel, 41)), cellFont),
                  TextCell(CapacityText(disk.nCapacity), cellFont), BlankCell(false));
    }

    if (g_api.CopyHwMonitor(controller).nPresent != 1)
        return;
    // The "Advanced" cell needs row 4 to exist. With two rows listed, three blank ones are added;
    // with five or more, none, and the cell replaces the blank one already in row 4.
    while (m_pInfoTable->rowCount() <= kAdvancedRow)
        AppendRow(m_pInfoTable, BlankCell(false), BlankCell(false), BlankCell(true));
    m_pInfoTable->setItem(kAdvancedRow, kAdvancedColumn, AdvancedCell());
}

void RaidDiskPage::fillRaidTable(uint8_t controller, uint8_t slot)
{
    const RAID_PORT& raid = m_controllerInfo[controller].portInfo.raid[slot];
    m_pIdentifyButton->setEnabled(true);
    m_pIdentifyButton->setText(tr("RAID Information"));
    m_pIdentifyButton->setToolTip(tr("Press this button to identify the RAID disk(s)."));
    m_pIdentifyButton->setFont(HeadingFont());
    SetColumnWidths(m_pInfoTable, 175, 219, 8);

    const uint8_t level = raid.nLevel;
    const uint8_t status = raid.nStatus;
    // Entries past the fifth are ignored, as in drawRaidMap.
    const int members = std::min<int>(raid.nMemberCount, 5);

    const QString levelText = RaidLevelText(level, raid.nMemberCount);

    // Status 6 and codes beyond the table have no name and no colour.
    QString statusText;
    QBrush statusColour(Qt::NoBrush);
    if (status <= RAID_BACKUP) {
        statusText = SharedText(g_szRaidStatus[status]);
        if (status == RAID_REBUILDING || status == RAID_BACKUP)
            statusText += QStringLiteral(" (%1%)").arg(g_api.GetRebuildProgress(controller, slot));
        // Indexed directly by the status, so status 1 is magenta. The table must cover the codes
        // up to RAID_NORMAL; named codes above it keep the empty brush.
        static const Qt::GlobalColor colours[4] = {Qt::red, Qt::magenta, Qt::darkGreen, Qt::black};
        if (status <= RAID_NORMAL)
            statusColour = QBrush(colours[status]);
    }

    QStringList plugged;
    for (int j = 0; j < members; ++j) {
        const uint8_t present = raid.member[j].nByte0;
        const uint8_t port = raid.member[j].nPort;
        // The number is the entry's position, not a running count: with entries 0 and 2 plugged
        // the text is "M0, M2". With none plugged it stays empty.
        if (present == 1 && port < kPortCount)
            plugged << QStringLiteral("M%1").arg(j);
    }

    const QString values[4] = {levelText, statusText, CapacityText(raid.nCapacity),
                               plugged.join(QStringLiteral(", "))};
    const QFont cellFont = CellFont();
    for (int i = 0; i < 4; ++i)
        AppendRow(m_pInfoTable, TextCell(QStringLiteral("  %1").arg(tr(g_szRaidInfoLabel[i])), cellFont),
                  TextCell(values[i], cellFont, i == 1 ? statusColour : QBrush(Qt::black)), BlankCell(false));
    // Set last, because emptyInfoTable has reset both to -1 before this fill.
    m_tableRaidController = controller;
    m_tableRaidSlot = slot;
}

void RaidDiskPage::fillDiskTable(uint8_t controller, uint8_t port, uint8_t type)
{
    const CONTROLLER_PORT_INFO& info = m_controllerInfo[controller].portInfo;
    const DISK_PORT& disk = info.disk[port];
    m_pIdentifyButton->setEnabled(true);
    m_pIdentifyButton->setText(QStringLiteral("%1  [%2%3]")
                                   .arg(tr("Disk Information"), SharedText(g_szCommonText[TEXT_DISK]),
                                        QString::number(port + 1)));
    m_pIdentifyButton->setToolTip(tr("Press this button to identify the disk."));
    m_pIdentifyButton->setFont(HeadingFont());

    const uint32_t shown = g_api.GetDiskCapacityInfoEx(info, port);
    // Japanese labels get 15 pixels more, taken from the third column.
    if (QLocale::system().name().startsWith(QLatin1String("ja")))
        SetColumnWidths(m_pInfoTable, 140, 180, 82);
    else
        SetColumnWidths(m_pInfoTable, 125, 180, 97);

    const bool bad = disk.nErrorBits != 0;
    QString capacity = CapacityText(shown);
    if (bad)
        capacity += QStringLiteral(" (%1)").arg(SharedText(g_szCommonText[TEXT_BAD]));

    QString unreleased;
    // These two types count as wholly free, so the share is fixed and the capacity comes straight
    // from the disk's record.
    if (type == ITEM_SINGLES_RAID_DISK || type == ITEM_FREE_DISK) {
        unreleased = CapacityText(disk.nCapacity) + QStringLiteral(" ( 100% )");
    } else {
        // The share is multiplied in 64 bits, since 32 would overflow from 42949673 units on, and
        // is rounded down: 1000 free of 3000 shown gives 33.
        const uint32_t free = g_api.GetDiskCapacityInfo(info, port);
        // A disk showing no capacity has no share to give: 0 percent.
        const uint64_t percent = shown ? uint64_t(free) * 100u / shown : 0u;
        unreleased = CapacityText(free) + QStringLiteral(" (%1%)").arg(percent);
    }

    const QString values[5] = {FieldText(disk.szModel, 41), FieldText(disk.szSerial, 21),
                               FieldText(disk.szFirmware, 9), capacity, unreleased};
    // The same two types as IsSmartItem accepts in the click handler; for another disk type a
    // click would open nothing.
    const bool advanced = type == ITEM_MEMBER_DISK || type == ITEM_DEDICATED_SPARE;
    const QFont cellFont = CellFont();
    for (int i = 0; i < 5; ++i) {
        // kAdvancedRow is the last of the five rows, so no padding is needed as in
        // fillControllerTable.
        QTableWidgetItem* last = advanced && i == kAdvancedRow ? AdvancedCell() : BlankCell(advanced);
        AppendRow(m_pInfoTable, TextCell(QStringLiteral("%1").arg(tr(g_szDiskInfoLabel[i])), cellFont),
                  TextCell(values[i], cellFont, i == 3 && bad ? QBrush(Qt::darkRed) : QBrush(Qt::black)), last);
    }
}
