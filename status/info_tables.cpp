/*
 * Sets up and fills two kinds of table, SMART attributes and enclosure readings. The set-up
 * functions create the columns that the append functions write to, so they have to run first. Rows
 * are added after those already there, so an owner showing new values calls EmptyTable before
 * appending, or the old rows stay above the new ones.
 */
#include "status/info_tables.h"

#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "texts/shared_texts.h"

// A const pointer at namespace scope is local to its source file by default; the extern
// declaration in the header is what makes this one visible to others.
const char* const kSmartHeaderStyle =
    " QHeaderView::section { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #616161, "
    "stop: 0.5 #505050, stop: 0.6 #434343, stop:1 #656565); color: white;  padding-left: 4px; "
    "border: 1px solid #6c6c6c; }";

namespace {

// Repeats the gradient of kSmartHeaderStyle, so a change to one has to be made in both for the
// bars to look alike.
const char* const kReadingsHeadingStyle =
    "border: 2px solid white;border-radius: 4px;padding: 2px;color: white;background-color: "
    "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #616161, stop: 0.5 #505050, stop: 0.6 #434343, "
    "stop:1 #656565);";

}  // namespace

void EmptyTable(QTableWidget* table)
{
    table->clearContents();
    // Going from the last row down keeps the remaining indexes valid, as a removal shifts the rows
    // below it up. An empty table starts at -1 and skips the loop.
    for (int row = table->rowCount() - 1; row >= 0; --row)
        table->removeRow(row);
}

void SetUpSmartTable(QTableWidget* table, const QStringList& headers, int lastWidth)
{
    table->setColumnCount(5);
    // The column count is set first because Qt gives labels to existing columns only.
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    // The first four take 345 pixels, so lastWidth decides how the table fills its frame.
    const int widths[5] = {40, 185, 50, 70, lastWidth};
    for (int c = 0; c < 5; ++c)
        table->setColumnWidth(c, widths[c]);
    table->setStyleSheet(QStringLiteral("background-color: #CEDEDC"));
    // The table's own sheet has no selector and so reaches its child widgets; the header needs
    // this one to keep its dark bar.
    table->horizontalHeader()->setStyleSheet(QString::fromLatin1(kSmartHeaderStyle));
}

namespace {

QTableWidgetItem* SmartCell(const QString& text, const QFont& font, Qt::GlobalColor colour, bool centred)
{
    QTableWidgetItem* item = new QTableWidgetItem(text);
    item->setFont(font);
    item->setForeground(QBrush(colour));
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
    // Without flags the cell can be neither selected nor edited.
    item->setFlags(Qt::NoItemFlags);
    return item;
}

}  // namespace

void AppendSmartRows(QTableWidget* table, const SMART_ATTRIBUTE (&entries)[kSmartEntries], const QFont& font)
{
    for (const SMART_ATTRIBUTE& entry : entries) {
        const uint8_t id = entry.nId;
        if (id == 0)
            continue;
        const char* name = SmartName(id);
        if (!name)
            continue;
        // The row count before the insertion is the index of the new last row.
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, SmartCell(QString::number(id), font, Qt::black, true));
        table->setItem(row, 1, SmartCell(SharedText(name), font, Qt::black, false));
        table->setItem(row, 2, SmartCell(QString::number(entry.nCurrent), font, Qt::blue, true));
        table->setItem(row, 3, SmartCell(QString::number(entry.nThreshold), font, Qt::black, true));
        table->setItem(row, 4, SmartCell(QString::number(entry.nWorst), font, Qt::black, true));
    }
}

QLabel* NewReadingsHeading(QWidget* parent, const QRect& geometry)
{
    // The parent owns the label and deletes it with itself.
    QLabel* label = new QLabel(parent);
    label->setStyleSheet(QString::fromLatin1(kReadingsHeadingStyle));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    // A child created after its parent was shown stays hidden until it is shown itself.
    label->show();
    return label;
}

void SetUpReadingsTable(QTableWidget* table, int valueWidth)
{
    table->setColumnCount(2);
    table->setShowGrid(false);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setColumnWidth(0, 170);
    table->setColumnWidth(1, valueWidth);
    table->setStyleSheet(QStringLiteral("background-color: #CEDEDC"));
}

namespace {

// Adds one name and value pair at the end of the table. Both cells are enabled but cannot be
// selected or edited, and fault colours just the value.
void AppendReading(QTableWidget* table, const QString& name, const QString& value, bool fault, const QFont& font)
{
    const int row = table->rowCount();
    table->insertRow(row);
    QTableWidgetItem* nameCell = new QTableWidgetItem(name);
    nameCell->setFont(font);
    nameCell->setFlags(Qt::ItemIsEnabled);
    table->setItem(row, 0, nameCell);
    QTableWidgetItem* valueCell = new QTableWidgetItem(value);
    valueCell->setFont(font);
    valueCell->setFlags(Qt::ItemIsEnabled);
    valueCell->setForeground(QBrush(fault ? Qt::red : Qt::blue));
    table->setItem(row, 1, valueCell);
}

}  // namespace

void AppendReadingRows(QTableWidget* table, const HW_MONITOR_INFO& hw, const QFont& font, const ReadingWords& words,
                       ReadingNames names)
{
    auto name = [names](const QString& text) {
        return names == ReadingNames::Padded ? QStringLiteral("   %1:").arg(text) : text;
    };
    // Holds words by reference, which is fine as it is used within this call alone.
    auto verdict = [&words](bool fault) { return QStringLiteral("[%1]").arg(fault ? words.abnormal : words.normal); };

    // Bit 0x04 of the alarm bits is the temperature and bit 0x02 the fan: a value of 0x02 shows
    // the fan in red and the temperature in blue.
    const bool hot = (hw.nAlarmBits & 0x04) != 0;
    AppendReading(table, name(words.temperature),
                  QStringLiteral("%1 Celsius  ").arg(hw.nTemperature) + verdict(hot), hot, font);
    const bool fan = (hw.nAlarmBits & 0x02) != 0;
    const uint32_t rpm = hw.nFanRpm;
    AppendReading(table, name(words.fanSpeed), QStringLiteral("%1 RPM  ").arg(rpm) + verdict(fan), fan, font);

    // The order of the lines is also their bit number in both voltage masks, 0 for +1.2V up to 3
    // for +12V, so an entry cannot be moved without changing which bits it reads.
    const struct {
        const char* line;
        uint32_t millivolts;
    } lines[4] = {{"%1 (+1.2V)", hw.nMv1V2}, {"%1 (+3.3V)", hw.nMv3V3}, {"%1 (+5V)", hw.nMv5V}, {"%1 (+12V)", hw.nMv12V}};
    for (int i = 0; i < 4; ++i) {
        const uint8_t bit = uint8_t(1u << i);
        // With present bits 0x0A only the +3.3V and +12V rows appear, and range bits of 0x08 then
        // mark +12V as abnormal.
        if (!(hw.nVoltagePresentBits & bit))
            continue;
        // A set range bit means a fault. A reading of 3312 millivolts without one gives "3.312V  "
        // followed by the normal word in brackets.
        const bool out = (hw.nVoltageRangeBits & bit) != 0;
        // Always a decimal point, whatever the system's locale.
        const QString volts = QString::number(double(lines[i].millivolts) / 1000.0, 'f', 3);
        AppendReading(table, name(QString::fromLatin1(lines[i].line).arg(words.voltage)),
                      volts + QStringLiteral("V  ") + verdict(out), out, font);
    }
}
