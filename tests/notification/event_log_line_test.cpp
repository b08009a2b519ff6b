// Reading one line of the event log back into the fields the viewer shows
// and the event record it renders the text from.

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "notification/event_log_line.h"

namespace {

// Feeds raw log bytes to ParseEventLogLine and ForEachEventLogLine and compares the results with
// expected values. The first test parses one line per table entry and checks both the shown fields
// and the record inside. The other two send whole logs through LinesOf and check where lines end,
// which are dropped and how an overlong one is cut. The last test finally parses a line already
// cut, which joins the two halves.
struct LineCase {
    const char* name;
    // A QByteArray, as one case holds zero bytes and gives its length of 22; a plain C string
    // would end at the first of them.
    QByteArray line;
    const char* module;
    const char* date;
    // Expected in EventLogLine itself; the class inside the record stays 0.
    int eventClass;
    int code;
    // "NULL" here is the four-letter text that stands for an empty or absent field, not a null
    // pointer.
    const char* raid;
    const char* disk;
    int port;
    const char* controller;
    int controllerIndex;
};

TEST(EventLogLine, FieldsAndRebuiltRecord)
{
    // A full line has nine fields: module, date, class, code, RAID text, disk text, port,
    // controller text and controller index. The controller pair falls back to "NULL" and 0 when
    // the port or the controller text is empty, or when the index is absent. An index that is no
    // number costs just itself: "77;1;2" keeps 77 and reads index 0.
    const LineCase cases[] = {
        {"nine fields", "Data (R01);2010/03/07 14:05:09;1;9;Data (R01);DiskModel (SN1);2;77;3", "Data (R01)",
         "2010/03/07 14:05:09", 1, 9, "Data (R01)", "DiskModel (SN1)", 2, "77", 3},
        {"empty RAID text", "DISK (M, S);2010/03/07 14:05:09;0;18;;M (S);4;77;0", "DISK (M, S)",
         "2010/03/07 14:05:09", 0, 18, "NULL", "M (S)", 4, "77", 0},
        {"empty disk text", "Data (R01);2010/03/07 14:05:09;0;22;Data (R01);;0;77;1", "Data (R01)",
         "2010/03/07 14:05:09", 0, 22, "Data (R01)", "NULL", 0, "77", 1},
        {"seven fields", "M;D;2;20;129;Disk (S);3", "M", "D", 2, 20, "129", "Disk (S)", 3, "NULL", 0},
        {"empty controller text", "M;D;1;9;R;Disk;2;;3", "M", "D", 1, 9, "R", "Disk", 2, "NULL", 0},
        {"empty port", "M;D;1;9;R;Disk;;77;3", "M", "D", 1, 9, "R", "Disk", 0, "NULL", 0},
        {"eight fields", "M;D;1;9;R;Disk;2;77", "M", "D", 1, 9, "R", "Disk", 2, "NULL", 0},
        {"separators in the index", "M;D;1;9;R;Disk;2;77;1;2", "M", "D", 1, 9, "R", "Disk", 2, "77", 0},
        {"port and index kept to 8 bits", "M;D;1;9;R;Disk;258;77;259", "M", "D", 1, 9, "R", "Disk", 2, "77", 3},
        {"no numbers", "M;D;x;9a;R;Disk;p;77;i", "M", "D", 0, 0, "R", "Disk", 0, "77", 0},
        {"enclosure alarm", "1;2010/03/07 14:05:09;1;28;3.01 V;;0;77;0", "1", "2010/03/07 14:05:09", 1, 28,
         "3.01 V", "NULL", 0, "77", 0},
        {"UTF-8", "Daten (Ä1);D;0;22;Daten (Ä1);;0;77;0", "Daten (Ä1)", "D", 0, 22, "Daten (Ä1)", "NULL", 0, "77",
         0},
        {"Latin-1", "Daten (\xC4" "1);D;0;22;Daten (\xC4" "1);;0;77;0", "Daten (Ä1)", "D", 0, 22, "Daten (Ä1)",
         "NULL", 0, "77", 0},
        {"zero byte ends a field", QByteArray("M\0x;D;0;22;R\0y;;0;77;0", 22), "M", "D", 0, 22, "R", "NULL", 0,
         "77", 0},
        {"control characters", "M\x01\t;D\x7F;0;22;R\xC2\x85;;0;77;0", "M??", "D?", 0, 22, "R?", "NULL", 0, "77", 0},
        {"control characters of Latin-1", "M\x85\x9F;D\x1B;0;22;R\xA0\xFF;;0;77;0", "M??", "D?", 0, 22,
         "R\u00A0\u00FF", "NULL", 0, "77", 0},
        {"five separators", "M;D;2;19;R;Disk", "M", "D", 2, 19, "R", "Disk", 0, "NULL", 0},
        {"three separators", "M;D;1;6", "M", "D", 1, 6, "NULL", "NULL", 0, "NULL", 0},
        {"one field", "garbage", "garbage", "", 0, 0, "NULL", "NULL", 0, "NULL", 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const EventLogLine read = ParseEventLogLine(c.line);
        // Expected texts are UTF-8 whatever the line's encoding was, so the Latin-1 byte C4 must
        // come out as the same letter as its two-byte form.
        EXPECT_EQ(read.issuedModule, QString::fromUtf8(c.module));
        EXPECT_EQ(read.dateTime, QString::fromUtf8(c.date));
        EXPECT_EQ(read.eventClass, c.eventClass);
        const EVENT_LOG_INFO& r = read.record;
        EXPECT_EQ(r.nCode, c.code);
        EXPECT_EQ(r.raidText, QString::fromUtf8(c.raid));
        EXPECT_EQ(r.diskText, QString::fromUtf8(c.disk));
        // Port and index keep their low 8 bits: 258 reads as 2 and 259 as 3.
        EXPECT_EQ(int(r.nPort), c.port);
        EXPECT_EQ(r.controllerText, QString::fromUtf8(c.controller));
        EXPECT_EQ(int(r.nController), c.controllerIndex);
        // What the text never reads stays unset.
        EXPECT_FALSE(r.dateTime.isValid());
        EXPECT_EQ(r.nClass, 0);
        EXPECT_TRUE(r.issuedModule.isEmpty());
    }
}

// Takes the log by value because QBuffer works on a byte array it does not own. Each view is
// copied, so the list does not depend on the reader's memory. A function that returns a value
// cannot use ASSERT_TRUE, hence EXPECT_TRUE.
QList<QByteArray> LinesOf(QByteArray log)
{
    QBuffer device(&log);
    EXPECT_TRUE(device.open(QIODevice::ReadOnly));
    QList<QByteArray> lines;
    ForEachEventLogLine(device, [&lines](QByteArrayView line) { lines << line.toByteArray(); });
    return lines;
}

TEST(EventLogLine, LinesOfAnyLengthAndEitherLineEnd)
{
    // A line longer than a block of reading, blank lines, both line ends
    // and a last line without one.
    const QByteArray longLine = "M;D;0;22;" + QByteArray(1536 * 1024, 'x') + ";;0;77;0";
    // The cut falls inside the run of x, so no character has to be dropped whole here.
    const QByteArray kept = longLine.left(kMaxEventLogLine) + kEventLogCutMark;
    const QList<QByteArray> lines = LinesOf("first;D;0;22;R;;0;77;0\r\n\r\n \t\n" + longLine + "\n  \v\f\r\n" +
                                            longLine + "\r\nlast;D;0;22;R;;0;77;0");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "first;D;0;22;R;;0;77;0");
    EXPECT_EQ(lines[1], kept);
    EXPECT_EQ(lines[2], kept);
    EXPECT_EQ(lines[3], "last;D;0;22;R;;0;77;0");
}

// A character that would cross the bound is dropped whole: three bytes starting 2 before the bound
// go, while three bytes starting 3 before it just fit. Blanks left at the cut are trimmed before
// the mark is added. Bytes of FF form no character, so they are cut exactly at the bound.
TEST(EventLogLine, ALineBeyondTheBoundKeepsItsStartInWholeCharacters)
{
    const QByteArray bound(kMaxEventLogLine, 'x');
    const QByteArray mark(kEventLogCutMark);
    const QByteArray eAcute = "\xC3\xA9";
    const QByteArray han = "\xE6\x97\xA5";
    struct Case {
        const char* name;
        QByteArray line;
        QByteArray read;
    };
    const Case cases[] = {
        {"at the bound", bound, bound},
        {"one byte beyond", bound + "y", bound + mark},
        {"a two-byte character across the bound", bound.left(kMaxEventLogLine - 1) + eAcute,
         bound.left(kMaxEventLogLine - 1) + mark},
        {"a three-byte character across the bound", bound.left(kMaxEventLogLine - 2) + han + "z",
         bound.left(kMaxEventLogLine - 2) + mark},
        {"a character that ends at the bound", bound.left(kMaxEventLogLine - 3) + han + "z",
         bound.left(kMaxEventLogLine - 3) + han + mark},
        {"blanks at the cut", bound.left(kMaxEventLogLine - 2) + "   z", bound.left(kMaxEventLogLine - 2) + mark},
        {"bytes that are no UTF-8", QByteArray(kMaxEventLogLine * 3, '\xFF'),
         QByteArray(kMaxEventLogLine, '\xFF') + mark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Alone, and behind a line that fills most of a block, so that it
        // runs into the next one.
        const QByteArray filler = QByteArray((1 << 20) - 10, 'f');
        // The two lines in front take 5 and 1048567 bytes with their ends, 1048572 together. The
        // case's line therefore has 4 bytes before the 1048576 boundary and the rest behind it.
        for (const bool acrossBlocks : {false, true}) {
            const QList<QByteArray> lines =
                LinesOf((acrossBlocks ? filler.left(4) + "\n" + filler.left((1 << 20) - 7) + "\n" : QByteArray()) +
                        c.line + "\r\nnext");
            ASSERT_EQ(lines.size(), acrossBlocks ? 4 : 2);
            // The tested line is second to last in both layouts; "next" after it shows that
            // reading resumes behind the dropped rest.
            EXPECT_EQ(lines[lines.size() - 2], c.read);
            EXPECT_EQ(lines.last(), "next");
        }
    }
    // The row keeps the fields that fit.
    const EventLogLine row = ParseEventLogLine(bound.left(kMaxEventLogLine - 3) + han + mark);
    // Without a separator the whole line is the module, and the cut mark stays in it as ordinary
    // text.
    EXPECT_EQ(row.issuedModule, QString::fromUtf8(bound.left(kMaxEventLogLine - 3) + han + mark));
}

}  // namespace
