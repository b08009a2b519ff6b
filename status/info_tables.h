#pragma once
// The two tables that the pop-up windows and the pages not placed by the
// main window share: the SMART attributes of one disk (the SMART window and
// the advanced RAID and disk page) and the enclosure readings of one
// controller (the system information window and page). Each owner
// translates its own words and passes them in.

#include <QString>
#include <QStringList>

#include "controller/records.h"

class QFont;
class QLabel;
class QRect;
class QWidget;
class QTableWidget;

// The dark bar of the SMART tables' column headers.
extern const char* const kSmartHeaderStyle;

// Clears every cell, then removes the rows from the last to the first; the
// column headers stay.
void EmptyTable(QTableWidget* table);

// Five columns under the given header labels; no vertical header; widths
// 40, 185, 50, 70 and lastWidth.
void SetUpSmartTable(QTableWidget* table, const QStringList& headers, int lastWidth);

// One row per entry of the thirty whose id has a known name, in the disk's
// own order: id, name, value (blue), threshold, worst. An id of 0 and an
// unknown id give no row; an id the disk reports twice gives two rows. The
// cells carry font and no item flags.
void AppendSmartRows(QTableWidget* table, const SMART_ATTRIBUTE (&entries)[kSmartEntries], const QFont& font);

// The shown, empty heading above the readings: white centred text on the
// dark bar, at geometry.
QLabel* NewReadingsHeading(QWidget* parent, const QRect& geometry);

// Two columns without headers or grid; widths 170 and valueWidth.
void SetUpReadingsTable(QTableWidget* table, int valueWidth);

// The words of the readings table, in the context of whoever shows them.
struct ReadingWords {
    QString temperature;
    QString fanSpeed;
    QString voltage;
    QString normal;
    QString abnormal;
};

// How a name cell reads: "Temperature" on the page, "   Temperature:" in
// the window.
enum class ReadingNames { Plain, Padded };

// Temperature and fan, then each voltage line the record marks present,
// with the verdicts of its fault bits: the value cell blue for "Normal",
// red for "Abnormal". Cells carry font and only Qt::ItemIsEnabled. The
// record must be marked present; the caller checks.
void AppendReadingRows(QTableWidget* table, const HW_MONITOR_INFO& hw, const QFont& font, const ReadingWords& words,
                       ReadingNames names);
