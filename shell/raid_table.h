#pragma once
// The RAID table of the configuration pages: the texts of a RAID's row and
// the row itself.

#include <cstdint>

#include <QColor>
#include <QString>

#include "controller/records.h"
#include "texts/shared_texts.h"

class QTableWidget;

// "%.2f GB" of units of 1/32 GB.
QString RaidCapacityText(uint32_t units);
// The shared name of a level code; empty for a code outside the table.
QString RaidLevelText(int level);
// "D1, D3, ..." for the ports, skipping a port outside the disks.
QString DiskListText(const uint8_t* ports, int count);
// The ports of a RAID's present member entries, in member order; a member
// count beyond the entries reads only the entries there are.
QString RaidDisksText(const RAID_PORT& raid);
// Appends a row of five centred items in the colour with the item flags;
// returns its index.
int AddRaidTableRow(QTableWidget* table, const QString (&texts)[kRaidListHeaderCount], const QColor& colour,
                    Qt::ItemFlags flags = Qt::ItemIsEnabled);
