// The event log viewer: reading the log, following the event queue, the
// sizing of its table, saving and clearing through the dialog and box seams.

#include <sys/stat.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "controller/kvraid_api.h"
#include "notification/event_log_line.h"
#include "notification/event_log_model.h"
#include "notification/event_log_page.h"
#include "notification/event_log_table.h"
#include "shell/file_dialog.h"
#include "shell/message_box.h"

namespace {

using Widths = std::array<int, kEventLogColumns>;

// Runs an EventLogPage over a log in a temporary folder and checks its table, buttons, message
// boxes and files. Events reach the page by two routes: opening it reads the log, and
// slotRefreshGUIData takes what is queued. AppendEventLog feeds both, so a test that appends
// before opening empties the queue where a later refresh would otherwise count the event twice.
// Expected messages come from the same BuildEventText the program offers. Boxes and dialogs are
// answered by functions the fixture installs, and the global g_api is reset around each test.
const QString kDate = QStringLiteral("2010/03/07 14:05:09");

// The defaults match the "2;77;0" at the end of many log lines below, so a record built here can
// be compared with a row read from such a line.
EVENT_LOG_INFO Event(int code, uint8_t cls, const QString& module, const QString& raid, const QString& disk,
                     uint8_t port = 2, const QString& controller = QStringLiteral("77"), uint8_t index = 0)
{
    EVENT_LOG_INFO e;
    // The pattern has to fit kDate, or the record would carry an invalid time.
    e.dateTime = QDateTime::fromString(kDate, QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    e.nClass = cls;
    e.nCode = code;
    e.nPort = port;
    e.issuedModule = module;
    e.raidText = raid;
    e.diskText = disk;
    e.controllerText = controller;
    e.nController = index;
    return e;
}

// The record form of the line "Data (R01);2010/03/07 14:05:09;1;9;Data (R01);DiskModel
// (SN1);2;77;0", which several tests write literally.
EVENT_LOG_INFO Unplugged()
{
    return Event(9, 1, QStringLiteral("Data (R01)"), QStringLiteral("Data (R01)"), QStringLiteral("DiskModel (SN1)"));
}

// Renders the expected message from a record, so the tests check that the right fields reach the
// renderer and do not depend on its wording. The second text that BuildEventText fills is dropped.
QString DisplayText(const EVENT_LOG_INFO& e)
{
    QString display, source;
    g_api.BuildEventText(e, display, source);
    return display;
}

// Keeps the page, its background and the recorded boxes and dialogs. A test prepares the log first
// and then calls open(); the helpers that read the table need an open page.
class EventLogPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its folder.
        ASSERT_TRUE(folder.isValid());
        // Has to come before the first append or open, as this decides where the log lies.
        g_api.SetAppFolder(folder.path());
        // The queue belongs to the global g_api and may still hold events from an earlier test in
        // the same process.
        g_api.TakeEventQueue();
        background = QPixmap(609, 391);
        background.fill(Qt::white);
        SetMessageBoxAsker([this](const MessageBoxRequest& r) {
            boxes.push_back(r);
            // The request is stored before this check, so size 1 means the first box. Later boxes
            // get Ok. A test that wants firstAnswer used again has to clear boxes first.
            return boxes.size() == 1 ? firstAnswer : QMessageBox::Ok;
        });
        // Returns chosenFile without showing a dialog; leaving it empty stands for cancelling.
        SetFileDialogAsker([this](const FileDialogRequest& r) {
            dialogs.push_back(r);
            return chosenFile;
        });
    }

    // The page goes first, while its background and the installed functions still exist. Those
    // functions capture this fixture, so they must be removed before it is destroyed, and g_api
    // must not keep pointing to a folder that is deleted with it.
    void TearDown() override
    {
        page.reset();
        SetMessageBoxAsker({});
        SetFileDialogAsker({});
        g_api.TakeEventQueue();
        g_api.SetAppFolder(QString());
    }

    // Must be the name under which g_api writes the log in the application folder.
    QString logPath() const { return folder.filePath(QStringLiteral("KVRaidEvent.log")); }

    // Replaces the whole log. The file is closed when f goes out of scope, so the bytes are on
    // disk before a page opens it.
    void writeLog(const QByteArray& content)
    {
        QFile f(logPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // A missing log and an empty one both give an empty array; a test that must tell them apart
    // asks QFile::exists.
    QByteArray readLog() const
    {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Builds a new page, which loads the log while it is constructed. The previous page, if there
    // is one, is destroyed after the new one is complete, so a test that needs it gone earlier
    // resets it itself.
    EventLogPage& open()
    {
        page = std::make_unique<EventLogPage>(&background);
        return *page;
    }

    EventLogModel* rows() const { return page->table()->rows(); }
    int rowCount() const { return rows()->rowCount(); }
    QString cell(int row, int column) const { return rows()->data(rows()->index(row, column)).toString(); }

    // Reads the widths from the view, so they include the fitting done after the columns were
    // measured.
    Widths widths() const
    {
        Widths w;
        for (int c = 0; c < kEventLogColumns; ++c)
            w[c] = page->table()->columnWidth(c);
        return w;
    }

    // Save and Clear are expected to be enabled or disabled together. A difference is reported as
    // a failure, and the state of Save is returned.
    bool buttonsEnabled() const
    {
        EXPECT_EQ(page->saveButton()->isEnabled(), page->clearButton()->isEnabled());
        return page->saveButton()->isEnabled();
    }

    // Deleted with its content when the fixture goes, so no log is left behind.
    QTemporaryDir folder;
    // The page gets a pointer to this pixmap. Being declared before the page, it is also destroyed
    // after it.
    QPixmap background;
    std::unique_ptr<EventLogPage> page;
    std::vector<MessageBoxRequest> boxes;
    // Answer to the first box in boxes; tests set it to Yes or No before they clear.
    QMessageBox::StandardButton firstAnswer = QMessageBox::Ok;
    std::vector<FileDialogRequest> dialogs;
    QString chosenFile;
};

// Seven lines give five rows: the empty line and the one with just blanks are skipped, and the
// rows are numbered 1 to 5 without gaps. Both line ends occur, and the last line has none.
TEST_F(EventLogPageTest, LoadsEveryLineThatIsNotBlankAsOneRow)
{
    writeLog("Data (R01);2010/03/07 14:05:09;1;9;Data (R01);DiskModel (SN1);2;77;0\r\n"
             "\r\n"
             "   \t \n"
             "DISK (M, S);2010/03/07 14:06:00;0;18;;M (S);4;77;1\n"
             "2;2010/03/07 14:07:00;1;29;0 RPM;;0;77;1\r\n"
             "Damaged;2010/03/07 14:08:00;7;x\n"
             "  Data (R01);2010/03/07 14:09:00;0;22;Data (R01);;0;77;0  ");
    open();
    ASSERT_EQ(rowCount(), 5);
    const char* const numbers[] = {"1", "2", "3", "4", "5"};
    // The module field "2" is shown as "Controller 2" because its code, 29, is an enclosure alarm.
    const char* const modules[] = {"Data (R01)", "DISK (M, S)", "Controller 2", "Damaged", "Data (R01)"};
    // Class 7 has no name, so its number is shown.
    const char* const types[] = {"Warning", "Info", "Warning", "7", "Info"};
    // What the parser should hand to the renderer: empty fields become "NULL", and the code "x"
    // becomes 0, which renders as an empty message. Class and module stay unset here, as they have
    // columns of their own.
    const EVENT_LOG_INFO records[] = {
        Event(9, 0, QString(), QStringLiteral("Data (R01)"), QStringLiteral("DiskModel (SN1)"), 2),
        Event(18, 0, QString(), QStringLiteral("NULL"), QStringLiteral("M (S)"), 4, QStringLiteral("77"), 1),
        Event(29, 0, QString(), QStringLiteral("0 RPM"), QStringLiteral("NULL"), 0, QStringLiteral("77"), 1),
        Event(0, 0, QString(), QStringLiteral("NULL"), QStringLiteral("NULL"), 0, QStringLiteral("NULL"), 0),
        Event(22, 0, QString(), QStringLiteral("Data (R01)"), QStringLiteral("NULL"), 0),
    };
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(cell(r, COL_NUMBER), QLatin1String(numbers[r]));
        EXPECT_EQ(cell(r, COL_MODULE), QLatin1String(modules[r]));
        EXPECT_EQ(cell(r, COL_TYPE), QLatin1String(types[r]));
        EXPECT_EQ(cell(r, COL_MESSAGE), DisplayText(records[r]));
    }
    EXPECT_EQ(cell(3, COL_DATE), QStringLiteral("2010/03/07 14:08:00"));
    EXPECT_TRUE(cell(3, COL_MESSAGE).isEmpty());
    EXPECT_TRUE(buttonsEnabled());
}

TEST_F(EventLogPageTest, ADamagedLogStillShowsALineAsARow)
{
    // Bytes of any value, in lines of any length.
    QByteArray log;
    // A fixed start value gives the same bytes in each run, so a failure can be repeated.
    uint32_t x = 12345;
    for (int i = 0; i < 200000; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on.
        x = x * 1103515245u + 12345u;
        const char c = char(x >> 24);
        // About one byte in 40 becomes a separator, so that many lines split into several fields.
        // Line feeds come from the random bytes themselves.
        log += (x >> 8) % 40 == 0 ? ';' : c;
    }
    writeLog(log);
    // Counts rows independently of the page: split at line feeds and leave out what is blank after
    // trimming.
    int expected = 0;
    for (const QByteArray& line : log.split('\n'))
        expected += line.trimmed().isEmpty() ? 0 : 1;
    open();
    EXPECT_EQ(rowCount(), expected);
    // The number in the last row equals the count, so numbering has no gaps either.
    EXPECT_EQ(cell(rowCount() - 1, COL_NUMBER), QString::number(expected));
}

// The log ends without a line end. The writer has to start a new line first; otherwise the event
// would run on as further fields of the old one.
TEST_F(EventLogPageTest, AnEventAfterALineCutShortIsARowOfItsOwn)
{
    writeLog("Old (R09);2010/03/06 10:00:00;0;22;Old (R09);;0;77;0");
    g_api.AppendEventLog(Unplugged());
    // With the queue empty, the second row can come from the file alone.
    g_api.TakeEventQueue();
    open();
    ASSERT_EQ(rowCount(), 2);
    EXPECT_EQ(cell(0, COL_MODULE), QStringLiteral("Old (R09)"));
    EXPECT_EQ(cell(0, COL_DATE), QStringLiteral("2010/03/06 10:00:00"));
    EXPECT_EQ(cell(0, COL_MESSAGE),
              DisplayText(Event(22, 0, QString(), QStringLiteral("Old (R09)"), QStringLiteral("NULL"), 0)));
    EXPECT_EQ(cell(1, COL_MODULE), QStringLiteral("Data (R01)"));
    EXPECT_EQ(cell(1, COL_DATE), kDate);
    EXPECT_EQ(cell(1, COL_TYPE), QStringLiteral("Warning"));
    EXPECT_EQ(cell(1, COL_MESSAGE), DisplayText(Unplugged()));
}

// Neither a pipe nor a link may be used as the log. Opening a pipe for reading normally waits for
// a writer, so a page that tried it would hang. In each case the event still has to reach the
// table through the queue.
TEST_F(EventLogPageTest, APipeOrALinkInTheLogsPlaceNeitherBlocksNorLosesTheEvent)
{
    // A log elsewhere, which a link must not bring in.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString elsewhere = outside.filePath(QStringLiteral("other.log"));
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Foreign (R07);2010/03/06 10:00:00;0;22;Foreign (R07);;0;77;0\r\n");
    }
    struct Case {
        const char* name;
        std::function<bool()> make;
    };
    const Case cases[] = {
        {"a pipe", [this] { return mkfifo(QFile::encodeName(logPath()).constData(), 0600) == 0; }},
        {"a link to a log", [&] { return QFile::link(elsewhere, logPath()); }},
        {"a link to a device", [this] { return QFile::link(QStringLiteral("/dev/full"), logPath()); }},
    };
    // Captures across all three cases, as the message is expected once for the whole loop.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.reset();
        // Removing a link leaves its target alone, so the other log survives from case to case.
        QFile::remove(logPath());
        EXPECT_TRUE(c.make());
        open();
        // The linked log holds one event; no row shows that the link was not followed.
        EXPECT_EQ(rowCount(), 0);
        g_api.AppendEventLog(Unplugged());
        page->slotRefreshGUIData();
        EXPECT_EQ(rowCount(), 1);
        EXPECT_EQ(cell(rowCount() - 1, COL_MESSAGE), DisplayText(Unplugged()));
    }
    // Told once, not with every event that finds no log.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "KVRaidMgr: events are not written: " + logPath().toStdString() + " is not a regular file.\n");
    QFile f(elsewhere);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Still the one line written at the start: the event was not appended through the link.
    EXPECT_EQ(f.readAll().count('\n'), 1);
}

TEST_F(EventLogPageTest, AHugeLineCostsOneBoundedRow)
{
    // A megabyte of issued module among events; the table sizes its columns
    // from what it keeps.
    const QByteArray event = "Data (R01);2010/03/07 14:05:09;1;9;Data (R01);DiskModel (SN1);2;77;0\r\n";
    writeLog(event + QByteArray(1 << 20, 'M') + ";2010/03/07 14:06:00;1;9;Data (R01);;2;77;0\r\n" + event);
    open();
    ASSERT_EQ(rowCount(), 3);
    const QString cutModule = cell(1, COL_MODULE);
    // The module is plain ASCII, so bytes and characters count alike: the bound plus the three
    // dots of the cut mark.
    EXPECT_EQ(cutModule.size(), kMaxEventLogLine + 3);
    EXPECT_TRUE(cutModule.endsWith(QStringLiteral("M...")));
    // The cut removed everything after the first part of the module, the date included.
    EXPECT_TRUE(cell(1, COL_DATE).isEmpty());
    EXPECT_EQ(cell(2, COL_MESSAGE), DisplayText(Unplugged()));
}

// Writes records through AppendEventLog, reads them back by opening a page and compares each
// message with the one rendered from the original record. The list covers absent texts, other
// controllers and texts outside ASCII.
TEST_F(EventLogPageTest, MessagesMatchTheRecordsTheLogWasWrittenFrom)
{
    const QString none = QStringLiteral("NULL");
    const std::vector<EVENT_LOG_INFO> events = {
        Unplugged(),
        Event(7, 2, QStringLiteral("Data (R01)"), QStringLiteral("Data (R01)"), QStringLiteral("M (S)"), 0),
        Event(4, 0, QStringLiteral("Data (R01)"), QStringLiteral("Data (R01)"), none, 0),
        Event(18, 0, QStringLiteral("DISK (M, S)"), none, QStringLiteral("M (S)"), 4, QStringLiteral("9"), 3),
        Event(20, 2, QStringLiteral("DISK (M, S)"), QStringLiteral("129"), QStringLiteral("M (S)"), 1),
        Event(24, 0, QStringLiteral("DISK (M, S)"), QStringLiteral("Data (R01)"), QStringLiteral("M (S)"), 3),
        Event(28, 1, QStringLiteral("1"), QStringLiteral("3.01 V"), none, 0),
        Event(30, 1, QStringLiteral("2"), QStringLiteral("61 °C"), none, 0, QStringLiteral("78"), 1),
        Event(22, 0, QStringLiteral("Daten (Ä1)"), QStringLiteral("Daten (Ä1)"), none, 0),
        Event(3, 0, QStringLiteral("卷 (R02)"), QStringLiteral("卷 (R02)"), QStringLiteral("磁盘 (序号)"), 2),
        Event(26, 0, QStringLiteral("x"), none, none, 0),
    };
    for (const EVENT_LOG_INFO& e : events)
        g_api.AppendEventLog(e);
    g_api.TakeEventQueue();
    open();
    ASSERT_EQ(rowCount(), int(events.size()));
    for (int r = 0; r < rowCount(); ++r) {
        SCOPED_TRACE(r);
        const EVENT_LOG_INFO& e = events[size_t(r)];
        EXPECT_EQ(cell(r, COL_MESSAGE), DisplayText(e));
        EXPECT_EQ(cell(r, COL_DATE), kDate);
        // For codes 28 to 30 the issued module is a controller number and is shown with
        // "Controller " in front, so "1" becomes "Controller 1".
        const bool alarm = e.nCode >= 28 && e.nCode <= 30;
        EXPECT_EQ(cell(r, COL_MODULE), alarm ? QStringLiteral("Controller ") + e.issuedModule : e.issuedModule);
    }

    // The one exception: an empty text is stored as an absent one.
    page.reset();
    QFile::remove(logPath());
    const EVENT_LOG_INFO empty = Event(22, 0, QStringLiteral("M"), QString(), none, 0);
    g_api.AppendEventLog(empty);
    g_api.TakeEventQueue();
    open();
    // The log cannot tell an empty RAID text from an absent one, so the record read back holds
    // "NULL".
    EVENT_LOG_INFO read = empty;
    read.raidText = none;
    EXPECT_EQ(cell(0, COL_MESSAGE), DisplayText(read));
    // Shows that the two texts really differ; without this the check above would prove nothing.
    EXPECT_NE(cell(0, COL_MESSAGE), DisplayText(empty));
}

// Widths that add up to less than 585 are filled up to it, and wider ones stay. The module and
// message columns share what is missing: of 5 they get 2 and 3, of 535 they get 267 and 268. If
// just 1 is missing, the module gets it.
TEST(EventLogColumns, FitToTheirWidth)
{
    struct Case {
        Widths before;
        Widths after;
    };
    const Case cases[] = {
        {{30, 100, 100, 50, 300}, {30, 102, 100, 50, 303}},   // 580
        {{30, 100, 100, 50, 304}, {30, 101, 100, 50, 304}},   // 584
        {{30, 100, 100, 50, 305}, {30, 100, 100, 50, 305}},   // 585
        {{40, 120, 110, 60, 400}, {40, 120, 110, 60, 400}},   // beyond
        {{10, 10, 10, 10, 10}, {10, 277, 10, 10, 278}},       // 50
    };
    for (const Case& c : cases) {
        Widths w = c.before;
        FitColumnWidths(w);
        EXPECT_EQ(w, c.after);
    }
}

TEST_F(EventLogPageTest, NoLogOrAnEmptyOneKeepsTheInitialColumns)
{
    // These add up to 589, already above the 585 that the fitting aims for.
    const Widths initial = {35, 100, 100, 60, 294};
    // Three ways to have no rows: no file, an empty file and a file of blank lines. The cast gives
    // the list one element type, which nullptr alone would not.
    for (const char* content : {static_cast<const char*>(nullptr), "", " \r\n\r\n\t\n"}) {
        QFile::remove(logPath());
        if (content)
            writeLog(content);
        open();
        EXPECT_EQ(rowCount(), 0);
        EXPECT_EQ(widths(), initial);
        EXPECT_FALSE(buttonsEnabled());
    }
}

TEST_F(EventLogPageTest, CellsAreShownOnly)
{
    g_api.AppendEventLog(Unplugged());
    open();
    EXPECT_FALSE(page->table()->wordWrap());
    EXPECT_TRUE(page->table()->verticalHeader()->isHidden());
    for (int c = 0; c < kEventLogColumns; ++c) {
        const QModelIndex index = rows()->index(0, c);
        // Enabled and nothing more, so a cell can be neither selected nor edited.
        EXPECT_EQ(rows()->flags(index), Qt::ItemIsEnabled);
        const QFont font = rows()->data(index, Qt::FontRole).value<QFont>();
        EXPECT_EQ(font.family(), QStringLiteral("Verdana"));
        EXPECT_EQ(font.pointSize(), 8);
        EXPECT_EQ(font.weight(), QFont::Normal);
        const QVariant alignment = rows()->data(index, Qt::TextAlignmentRole);
        // The message leaves the alignment to the view, while the other columns are centred.
        if (c == COL_MESSAGE)
            EXPECT_FALSE(alignment.isValid());
        else
            EXPECT_EQ(alignment.value<Qt::Alignment>(), Qt::Alignment(Qt::AlignCenter));
    }
    const QStringList headings = {"No.", "Issued Module", "Date", "Type", "Message"};
    for (int c = 0; c < kEventLogColumns; ++c)
        EXPECT_EQ(rows()->headerData(c, Qt::Horizontal).toString(), headings[c]);
}

// The sizes the stock table computes when it asks every cell of every row.
struct StockSizes {
    // Measured over all rows and then passed through FitColumnWidths, like the page's own.
    Widths widths;
    std::vector<int> heights;
};

// Gives the reference for the page's own sizing: a plain QTableView on the same model with the
// same style sheets and geometry. Columns are measured and fitted before the rows are sized, in
// the order the result depends on. The view does not own the model, so the page's table keeps it.
StockSizes SizesOfEveryCell(EventLogTable* table)
{
    QTableView stock;
    stock.setModel(table->rows());
    stock.setWordWrap(false);
    stock.verticalHeader()->hide();
    stock.horizontalHeader()->setStyleSheet(table->horizontalHeader()->styleSheet());
    stock.setStyleSheet(table->styleSheet());
    stock.setGeometry(table->geometry());
    // Shown, so that its viewport has its size: rows are sized from the
    // columns it shows.
    stock.show();
    // With -1 every row is measured. The default stops after 1000 rows and would miss the wide
    // ones at 1200 and 1400.
    stock.horizontalHeader()->setResizeContentsPrecision(-1);
    stock.verticalHeader()->setResizeContentsPrecision(-1);
    stock.resizeColumnsToContents();
    StockSizes s;
    for (int c = 0; c < kEventLogColumns; ++c)
        s.widths[size_t(c)] = stock.columnWidth(c);
    FitColumnWidths(s.widths);
    // The fitted widths must be in place before the rows are sized.
    for (int c = 0; c < kEventLogColumns; ++c)
        stock.setColumnWidth(c, s.widths[size_t(c)]);
    stock.resizeRowsToContents();
    for (int r = 0; r < table->rows()->rowCount(); ++r)
        s.heights.push_back(stock.rowHeight(r));
    return s;
}

std::vector<int> RowHeights(EventLogTable* table)
{
    std::vector<int> h;
    for (int r = 0; r < table->rows()->rowCount(); ++r)
        h.push_back(table->rowHeight(r));
    return h;
}

TEST_F(EventLogPageTest, ColumnsFitTheWidestTextOfAllRowsAndRowsTheirLines)
{
    // Far beyond the rows the stock table samples, a wider module and a
    // wider message; a few rows of other line counts.
    QByteArray log;
    for (int i = 0; i < 1500; ++i) {
        QByteArray line = "Data (R01);2010/03/07 14:05:09;1;9;Data (R01);DiskModel (SN1);2;77;0\r\n";
        // Row 1200 has the widest module and row 1400 the long message; both lie beyond the first
        // 1000 rows.
        if (i == 1200)
            line = "A much longer issued module name;2010/03/07 14:05:09;0;19;;DiskModel (SN1);2;77;0\r\n";
        if (i == 1400)
            line = "DISK (M, S);2010/03/07 14:05:09;2;20;16383;A disk model of some length (SERIAL0001);1;77;0\r\n";
        if (i == 1450)
            line = "1;2010/03/07 14:05:09;1;28;3.01 V;;0;77;0\r\n";
        // Lines of other scripts, drawn from other fonts.
        if (i == 1300)
            line = "卷 (R02);2010/03/07 14:05:09;1;9;卷 (R02);DiskModel (SN1);2;77;0\r\n";
        if (i == 1310)
            line = "Том (R03);2010/03/07 14:05:09;0;22;Том (R03);;0;77;0\r\n";
        log += line;
    }
    writeLog(log);
    open();
    ASSERT_EQ(rowCount(), 1500);
    StockSizes stock = SizesOfEveryCell(page->table());
    EXPECT_EQ(widths(), stock.widths);
    EXPECT_EQ(RowHeights(page->table()), stock.heights);
    // Confirms that the rows really differ in line count: the message of code 20 is taller than
    // that of code 9, and the one of code 28 is lower. With equal heights the comparison above
    // would say little.
    EXPECT_GT(stock.heights[1400], stock.heights[0]);
    EXPECT_LT(stock.heights[1450], stock.heights[0]);

    // An append sizes its own rows; older rows keep theirs and the result is
    // what sizing every row again gives.
    const std::vector<int> before = RowHeights(page->table());
    // A module longer than any loaded one, so the column has to be measured anew.
    g_api.AppendEventLog(Event(7, 2, QStringLiteral("An issued module that is longer still than the others"),
                               QStringLiteral("Data (R01)"), QStringLiteral("DiskModel (SN1)"), 2));
    page->slotRefreshGUIData();
    ASSERT_EQ(rowCount(), 1501);
    std::vector<int> after = RowHeights(page->table());
    // Drops the new row, so that just the older heights are compared.
    after.pop_back();
    EXPECT_EQ(after, before);
    stock = SizesOfEveryCell(page->table());
    EXPECT_EQ(widths(), stock.widths);
    EXPECT_EQ(RowHeights(page->table()), stock.heights);
}

TEST_F(EventLogPageTest, RefreshAppendsTheQueuedEventsAfterTheLoadedRows)
{
    for (int i = 0; i < 12; ++i)
        g_api.AppendEventLog(Unplugged());
    // The twelve events are in the file already; left in the queue, they would be added again by
    // the refresh below.
    g_api.TakeEventQueue();
    open();
    ASSERT_EQ(rowCount(), 12);

    EVENT_LOG_INFO fan = Event(29, 1, QStringLiteral("1"), QStringLiteral("0 RPM"), QStringLiteral("NULL"), 0);
    // An hour of one digit, to check that it is shown padded as "09:05:09".
    fan.dateTime = QDateTime(QDate(2010, 3, 7), QTime(9, 5, 9));
    g_api.AppendEventLog(Unplugged());
    g_api.AppendEventLog(fan);
    page->slotRefreshGUIData();
    ASSERT_EQ(rowCount(), 14);
    EXPECT_EQ(cell(12, COL_NUMBER), QStringLiteral("13"));
    EXPECT_EQ(cell(13, COL_NUMBER), QStringLiteral("14"));
    EXPECT_EQ(cell(13, COL_MODULE), QStringLiteral("Controller 1"));
    EXPECT_EQ(cell(13, COL_DATE), QStringLiteral("2010/03/07 09:05:09"));
    EXPECT_EQ(cell(13, COL_TYPE), QStringLiteral("Warning"));
    EXPECT_EQ(cell(13, COL_MESSAGE), DisplayText(fan));
    // The refresh has taken the events out of the queue, so a second one would not repeat them.
    EXPECT_TRUE(g_api.TakeEventQueue().isEmpty());

    // The next start shows the same rows from the file.
    std::vector<QStringList> shown;
    // Copied before open() replaces the page whose rows these are.
    for (int r = 0; r < rowCount(); ++r)
        shown.push_back({cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 4)});
    open();
    ASSERT_EQ(rowCount(), 14);
    for (int r = 0; r < rowCount(); ++r)
        EXPECT_EQ(QStringList({cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 4)}), shown[size_t(r)]);
}

TEST_F(EventLogPageTest, AnEmptyQueueChangesNothingAlsoAfterClear)
{
    g_api.AppendEventLog(Unplugged());
    g_api.TakeEventQueue();
    open();
    // Remembered because clearing must keep these widths and not return to the initial ones.
    const Widths loaded = widths();
    page->slotRefreshGUIData();
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(widths(), loaded);
    EXPECT_TRUE(buttonsEnabled());

    firstAnswer = QMessageBox::Yes;
    page->slotClearEvent();
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(widths(), loaded);
    // Refreshing with an empty queue must not enable the buttons of an empty table.
    page->slotRefreshGUIData();
    EXPECT_EQ(widths(), loaded);
    EXPECT_FALSE(buttonsEnabled());

    // The next event is number 1 and brings the buttons back.
    g_api.AppendEventLog(Event(22, 0, QStringLiteral("New"), QStringLiteral("New (R02)"), QStringLiteral("NULL")));
    page->slotRefreshGUIData();
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(cell(0, COL_NUMBER), QStringLiteral("1"));
    EXPECT_EQ(cell(0, COL_MODULE), QStringLiteral("New"));
    EXPECT_TRUE(buttonsEnabled());
    // Clearing the rows must leave the headings in place.
    EXPECT_EQ(rows()->headerData(COL_MODULE, Qt::Horizontal).toString(), QStringLiteral("Issued Module"));
    // The log holds just that event, as the writer made the file anew.
    EXPECT_EQ(readLog().count('\n'), 1);
}

TEST_F(EventLogPageTest, SaveReplacesTheChosenFileWithACopyOfTheLog)
{
    const QString target = folder.filePath(QStringLiteral("saved.log"));
    {
        QFile existing(target);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("an older file\n");
    }
    g_api.AppendEventLog(Unplugged());
    // The queue is not emptied before opening, so the refresh lists both events a second time.
    // That does not matter here: saving copies the log file, not the rows.
    g_api.AppendEventLog(Event(22, 0, QStringLiteral("Daten (Ä1)"), QStringLiteral("Daten (Ä1)"), "NULL"));
    open();
    page->slotRefreshGUIData();
    chosenFile = target;
    page->slotSaveToFile();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, FileDialogKind::Save);
    EXPECT_EQ(dialogs[0].parent, page.get());
    EXPECT_EQ(dialogs[0].caption, QStringLiteral("Save the event logs to a file"));
    // The dialog starts in the application folder, where the log itself lies.
    EXPECT_EQ(dialogs[0].folder, folder.path());
    EXPECT_EQ(dialogs[0].filter, QStringLiteral("Log file (*.log *.txt)"));
    EXPECT_TRUE(boxes.empty());
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), readLog());
    // The two files are the log and the saved copy.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);   // no temporary file stays
}

TEST_F(EventLogPageTest, SaveRefusesWhatItCannotDo)
{
    // rows says whether the table has a row when saving starts, log whether the log file is there,
    // and asked whether the file dialog should appear. A null text means that no box is expected,
    // and icon is then not checked.
    struct Case {
        const char* name;
        bool rows;
        bool log;
        const char* chosen;
        bool asked;
        QMessageBox::Icon icon;
        const char* text;
    };
    // With no rows the refusal comes before the dialog. The other cases get as far as the dialog
    // and fail, or stop, after it.
    const Case cases[] = {
        {"no rows", false, true, "saved.log", false, QMessageBox::Warning, "No event logs!"},
        {"cancelled", true, true, "", true, QMessageBox::NoIcon, nullptr},
        {"log missing", true, false, "saved.log", true, QMessageBox::Critical, "Fail to save the event logs!"},
        {"folder missing", true, true, "missing/saved.log", true, QMessageBox::Critical,
         "Fail to save the event logs!"},
        {"a pipe in the log's place", true, false, "saved.log", true, QMessageBox::Critical,
         "Fail to save the event logs!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.reset();
        QFile::remove(logPath());
        boxes.clear();
        dialogs.clear();
        open();
        if (c.rows) {
            g_api.AppendEventLog(Unplugged());
            page->slotRefreshGUIData();
        }
        // Removed after the row has reached the table, so saving starts with a row but without a
        // file to copy.
        if (!c.log)
            QFile::remove(logPath());
        // This case is recognised by its name. It has log set to false, so the path is free when
        // the pipe is made.
        if (QLatin1String(c.name).startsWith(QLatin1String("a pipe")))
            ASSERT_EQ(mkfifo(QFile::encodeName(logPath()).constData(), 0600), 0);
        else if (!c.rows)
            writeLog("");
        // Joined with the folder, an empty name would become a path and no longer mean cancelled.
        chosenFile = QString::fromLatin1(c.chosen).isEmpty() ? QString() : folder.filePath(QLatin1String(c.chosen));
        page->slotSaveToFile();
        EXPECT_EQ(dialogs.size(), c.asked ? 1u : 0u);
        if (!c.text) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].icon, c.icon);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Event Log Viewer"));
        EXPECT_EQ(boxes[0].text, QLatin1String(c.text));
        EXPECT_EQ(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // A refused save leaves nothing under the target name.
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("saved.log"))));
    }
}

// Goes through No, Yes and then Yes with nothing left. No must leave the rows, the file and the
// buttons untouched; Yes empties the table and removes the file itself, not just its content.
TEST_F(EventLogPageTest, ClearAsksAndThenEmptiesTheTableAndDeletesTheLog)
{
    g_api.AppendEventLog(Unplugged());
    g_api.TakeEventQueue();
    open();
    const QByteArray log = readLog();

    firstAnswer = QMessageBox::No;
    page->slotClearEvent();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Event Log Viewer"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Pressing <Clear> button will result in all previous event logs being "
                                            "deleted permanently.\nDo you want to continue it?"));
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // No is the default button, so confirming without reading deletes nothing.
    EXPECT_EQ(boxes[0].defaultButton, QMessageBox::No);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(readLog(), log);
    EXPECT_TRUE(buttonsEnabled());

    // Makes the next box the first again, so that firstAnswer applies to it.
    boxes.clear();
    firstAnswer = QMessageBox::Yes;
    page->slotClearEvent();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_FALSE(buttonsEnabled());

    // With nothing left, the question comes first, then the refusal.
    boxes.clear();
    // The first box is answered with the Yes still set, and the refusal that follows gets Ok.
    page->slotClearEvent();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes[1].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[1].text, QStringLiteral("No event logs!"));
}

// The folder is not empty, so removing it as a file fails. The event reaches the table through the
// queue alone.
TEST_F(EventLogPageTest, ClearSaysWhenTheLogCannotBeDeleted)
{
    // A folder in the log's place can neither be read as the log nor deleted.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("KVRaidEvent.log/inside")));
    open();
    EXPECT_EQ(rowCount(), 0);
    g_api.AppendEventLog(Unplugged());
    page->slotRefreshGUIData();
    ASSERT_EQ(rowCount(), 1);

    firstAnswer = QMessageBox::Yes;
    page->slotClearEvent();
    // The table is emptied although the deletion failed; the warning tells the user that the
    // events may come back.
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(buttonsEnabled());
    // The question comes first and the warning second.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("The event log file could not be deleted")));
    EXPECT_TRUE(boxes[1].text.contains(QStringLiteral("shown again at the next start")));
}

}  // namespace
