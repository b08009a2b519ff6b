/*
 * Fills controller and monitor records for tests, and turns widgets back into plain values that
 * can be compared. The record helpers write straight into the fields without checking indexes, so
 * port and entry must lie inside the smart array. The widget helpers only read; HeaderLabels needs
 * a header item set on each column.
 */
#include "tests/status/info_test_support.h"

#include <cstring>

#include <QLabel>
#include <QTableWidget>
#include <QTextDocument>

void SetSmart(KVC61X_CONTROLLER_INFO& c, int port, int entry, uint8_t id, uint8_t current, uint8_t worst,
              uint8_t threshold)
{
    SMART_ATTRIBUTE& a = c.smart[port][entry];
    a.nId = id;
    a.nCurrent = current;
    a.nWorst = worst;
    a.nThreshold = threshold;
}

HW_MONITOR_INFO Readings(uint8_t present, uint8_t alarms, uint8_t temperature, uint8_t presentBits, uint8_t rangeBits,
                         uint32_t rpm, uint32_t mv12, uint32_t mv33, uint32_t mv5, uint32_t mv120)
{
    HW_MONITOR_INFO hw;
    // Cleared first, so that fields not assigned below hold zero instead of whatever was on the
    // stack.
    std::memset(&hw, 0, sizeof hw);
    hw.nPresent = present;
    hw.nAlarmBits = alarms;
    hw.nTemperature = temperature;
    hw.nVoltagePresentBits = presentBits;
    hw.nVoltageRangeBits = rangeBits;
    hw.nFanRpm = rpm;
    hw.nMv1V2 = mv12;
    hw.nMv3V3 = mv33;
    hw.nMv5V = mv5;
    hw.nMv12V = mv120;
    return hw;
}

QString PlainText(const QLabel* label)
{
    // Going through a document drops the tags and decodes the entities, leaving what a user would
    // read.
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

QStringList HeaderLabels(const QTableWidget* table)
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << table->horizontalHeaderItem(c)->text();
    return out;
}

QList<int> ColumnWidths(const QTableWidget* table)
{
    QList<int> out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << table->columnWidth(c);
    return out;
}
