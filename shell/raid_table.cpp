/*
 * Turns RAID records into display texts and appends rows to the RAID table. RaidDisksText picks
 * the member entries that count and passes their ports to DiskListText, which numbers disks from
 * 1.
 */
#include "shell/raid_table.h"

#include <QBrush>
#include <QStringList>
#include <QTableWidget>

#include "controller/kvraid_api.h"

namespace {

constexpr int kMemberEntries = 5;

}  // namespace

QString RaidCapacityText(uint32_t units)
{
    QString text;
    g_api.FormatCapacity(false, units, text);
    return text;
}

QString RaidLevelText(int level)
{
    // LEVEL_DELETE_ALL is the exclusive upper bound, so that code itself gives an empty text.
    return level >= 0 && level < LEVEL_DELETE_ALL ? SharedText(g_szRaidLevel[level]) : QString();
}

QString DiskListText(const uint8_t* ports, int count)
{
    QStringList disks;
    for (int i = 0; i < count; ++i) {
        if (ports[i] < kPortCount)
            disks << QStringLiteral("D%1").arg(ports[i] + 1);
    }
    return disks.join(QStringLiteral(", "));
}

QString RaidDisksText(const RAID_PORT& raid)
{
    uint8_t ports[kMemberEntries];
    int n = 0;
    const int count = raid.nMemberCount < kMemberEntries ? raid.nMemberCount : kMemberEntries;
    for (int j = 0; j < count; ++j) {
        const RAID_MEMBER member = raid.member[j];
        // Entries are skipped unless nByte0 is 1, so n can end below count: flags 1, 0, 1 with
        // ports 0, 1, 2 give "D1, D3".
        if (member.nByte0 == 1)
            ports[n++] = member.nPort;
    }
    return DiskListText(ports, n);
}

int AddRaidTableRow(QTableWidget* table, const QString (&texts)[kRaidListHeaderCount], const QColor& colour,
                    Qt::ItemFlags flags)
{
    // The row count before the insert is the new row's index.
    const int row = table->rowCount();
    table->insertRow(row);
    for (int column = 0; column < kRaidListHeaderCount; ++column) {
        QTableWidgetItem* item = new QTableWidgetItem(texts[column]);
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(flags);
        item->setForeground(QBrush(colour));
        // The table takes ownership of the item and deletes it.
        table->setItem(row, column, item);
    }
    return row;
}
