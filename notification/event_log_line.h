#pragma once
// One line of the event log read back: the fields the viewer shows as they
// stand, and the event record rebuilt from the rest, from which the viewer
// renders the event's text again.

#include <functional>

#include <QByteArrayView>
#include <QString>

#include "controller/records.h"

class QIODevice;

struct EventLogLine {
    QString issuedModule;   // the first field
    QString dateTime;       // the second, as stored
    int eventClass = 0;     // the third; 0 when it is not a number
    // Code, disk port, RAID, disk and controller texts ("NULL" when absent)
    // and controller index; time, class and issued module stay unset.
    EVENT_LOG_INFO record;
};

// Reads one line of the log, its line end and outer white space removed.
// The line is UTF-8 as the log writer writes it; a line that is not valid
// UTF-8 is read one byte per character. A field ends at a zero byte, and a
// control character in it reads as "?". Fields missing from a short line
// count as absent texts and as 0.
EventLogLine ParseEventLogLine(QByteArrayView line);

// The most of one line that is kept, far beyond any event's line: a longer
// line (a damaged or foreign file) keeps its first bytes, never a character
// cut apart, and ends in kEventLogCutMark, so that what a row costs stays
// bounded whatever the file holds.
constexpr qsizetype kMaxEventLogLine = 4096;
constexpr char kEventLogCutMark[] = "...";

// Hands every line of the log to onLine, its line end and outer white space
// removed, and passes over lines that are then empty. A line runs to its
// line feed or to the end of the data; the file is read in pieces of
// bounded size. Reading stops at a read error.
void ForEachEventLogLine(QIODevice& log, const std::function<void(QByteArrayView line)>& onLine);
