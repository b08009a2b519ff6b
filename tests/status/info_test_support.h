#pragma once
// Records and readings for the tests of the SMART and system information
// windows and pages.

#include <cstdint>

#include <QList>
#include <QString>
#include <QStringList>

#include "controller/records.h"

class QLabel;
class QTableWidget;

// One SMART entry of a port.
void SetSmart(KVC61X_CONTROLLER_INFO& c, int port, int entry, uint8_t id, uint8_t current, uint8_t worst,
              uint8_t threshold);

// A monitor record; the millivolts in the order +1.2 V, +3.3 V, +5 V, +12 V.
HW_MONITOR_INFO Readings(uint8_t present, uint8_t alarms, uint8_t temperature, uint8_t presentBits, uint8_t rangeBits,
                         uint32_t rpm, uint32_t mv12 = 1203, uint32_t mv33 = 12000, uint32_t mv5 = 0,
                         uint32_t mv120 = 12034);

// The text a rich-text label shows.
QString PlainText(const QLabel* label);
QStringList HeaderLabels(const QTableWidget* table);
QList<int> ColumnWidths(const QTableWidget* table);
