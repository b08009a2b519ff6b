// The event log: one line of fields per event, and the queue the viewer drains.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "controller/kvraid_api.h"

namespace {

// Builds a record whose fixed fields reappear in the expected lines: EVENT_WARNING is written as
// 1, port as 2, controller text as 77 and controller number as 0. Event(9, ...) therefore gives a
// line with "2010/03/07 14:05:09;1;9;" in it and ";2;77;0" at its end. Changing a value here
// changes nearly every expected line in the tests below.
EVENT_LOG_INFO Event(int code, const QString& module, const QString& raid, const QString& disk)
{
    EVENT_LOG_INFO e;
    e.dateTime = QDateTime(QDate(2010, 3, 7), QTime(14, 5, 9));
    e.nClass = EVENT_WARNING;
    e.nCode = code;
    e.nPort = 2;
    e.issuedModule = module;
    e.raidText = raid;
    e.diskText = disk;
    e.controllerText = QStringLiteral("77");
    e.nController = 0;
    return e;
}

// Gives each test its own folder and its own API object. Members are destroyed in reverse order,
// so api goes before the folder it writes to is deleted.
class ApiEventLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        api.SetAppFolder(dir.path());
    }
    // Reads the whole log as raw bytes, so CR LF stays visible in comparisons. The marker text
    // keeps an absent file distinct from an empty one.
    QByteArray Log() const
    {
        QFile f(dir.filePath("KVRaidEvent.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    CKVRaidAPI api;
};

}  // namespace

TEST_F(ApiEventLog, EachEventIsOneLineOfItsFields)
{
    struct Case {
        EVENT_LOG_INFO event;
        QByteArray line;
    };
    // The single-digit hour, minute and second must come out padded, as 09:00:01, and EVENT_INFO
    // as 0.
    EVENT_LOG_INFO morning = Event(3, "Data (R01)", "Data (R01)", "DiskModel (SN1)");
    morning.dateTime = QDateTime(QDate(2010, 12, 31), QTime(9, 0, 1));
    morning.nClass = EVENT_INFO;
    // Controller 3 and port 4 are logged as they are, counted from zero. The event texts shown to
    // people add one to both.
    EVENT_LOG_INFO fourth = Event(19, "DiskModel (SN1)", "NULL", "DiskModel (SN1)");
    fourth.nController = 3;
    fourth.nPort = 4;
    fourth.nClass = EVENT_ERROR;
    // The field order is module, time, class, code, RAID, disk, port, controller text, controller
    // number. The exact text "NULL" becomes an empty field, while "null" is kept. A "NULL" disk
    // also turns the port into 0, though the record holds 2. Each semicolon, CR or LF inside a
    // text becomes one space, so "Data\r\n(R01)" gets two spaces and the line keeps its nine
    // fields. Other text is written as UTF-8.
    const std::vector<Case> cases = {
        {Event(9, "Data (R01)", "Data (R01)", "DiskModel (SN1)"),
         "Data (R01);2010/03/07 14:05:09;1;9;Data (R01);DiskModel (SN1);2;77;0\r\n"},
        {Event(18, "DiskModel (SN1)", "NULL", "DiskModel (SN1)"),
         "DiskModel (SN1);2010/03/07 14:05:09;1;18;;DiskModel (SN1);2;77;0\r\n"},
        {Event(22, "Data (R01)", "Data (R01)", "NULL"), "Data (R01);2010/03/07 14:05:09;1;22;Data (R01);;0;77;0\r\n"},
        {Event(4, "Data (R01)", "", "NULL"), "Data (R01);2010/03/07 14:05:09;1;4;;;0;77;0\r\n"},
        {Event(4, "Data (R01)", "null", "NULL"), "Data (R01);2010/03/07 14:05:09;1;4;null;;0;77;0\r\n"},
        {morning, "Data (R01);2010/12/31 09:00:01;0;3;Data (R01);DiskModel (SN1);2;77;0\r\n"},
        {fourth, "DiskModel (SN1);2010/03/07 14:05:09;2;19;;DiskModel (SN1);4;77;3\r\n"},
        {Event(9, "A;B", "Data\r\n(R01)", "Disk;\nModel"),
         "A B;2010/03/07 14:05:09;1;9;Data  (R01);Disk  Model;2;77;0\r\n"},
        {Event(18, QString::fromUtf8("Modell \xc3\xbc"), "NULL", QString::fromUtf8("Modell \xc3\xbc")),
         "Modell \xc3\xbc;2010/03/07 14:05:09;1;18;;Modell \xc3\xbc;2;77;0\r\n"},
    };
    QByteArray expected;
    for (const Case& c : cases) {
        api.AppendEventLog(c.event);
        expected += c.line;
        // Comparing the whole file after each append also proves that earlier lines stay untouched
        // and in order.
        EXPECT_EQ(Log(), expected) << c.line.toStdString();
    }
    const QList<EVENT_LOG_INFO> queue = api.TakeEventQueue();
    // This must stop the test on a mismatch, because the next checks index into the list.
    ASSERT_EQ(queue.size(), qsizetype(cases.size()));
    // The unary plus makes a plain value of the field, so the macro does not bind a reference to
    // the record's member.
    EXPECT_EQ(+queue[0].nCode, 9);
    EXPECT_EQ(queue[7].issuedModule, "A;B");   // the queue keeps the record as it was
    // Taking the queue empties it, so a viewer gets each event once.
    EXPECT_TRUE(api.TakeEventQueue().isEmpty());
}

TEST_F(ApiEventLog, AnUnwritableFolderStillQueuesTheEvent)
{
    // The folder does not exist, so the file cannot be written. The event must reach the queue all
    // the same, and the folder must not be created on the way.
    api.SetAppFolder(dir.filePath("missing"));
    api.AppendEventLog(Event(9, "Data (R01)", "Data (R01)", "DiskModel (SN1)"));
    EXPECT_EQ(api.TakeEventQueue().size(), 1);
    EXPECT_FALSE(QDir(dir.filePath("missing")).exists());

    CKVRaidAPI unset;   // no folder yet: no file anywhere
    unset.AppendEventLog(Event(9, "Data (R01)", "Data (R01)", "DiskModel (SN1)"));
    EXPECT_EQ(unset.TakeEventQueue().size(), 1);
}

TEST_F(ApiEventLog, TheFirstEventAfterClearingStartsANewFile)
{
    api.AppendEventLog(Event(18, "M", "NULL", "M"));
    ASSERT_TRUE(QFile::remove(dir.filePath("KVRaidEvent.log")));
    // The log has to be opened by its path again for this event. A handle kept from the first
    // event would write into the removed file, and nothing would appear in the folder.
    api.AppendEventLog(Event(19, "M", "NULL", "M"));
    EXPECT_EQ(Log(), "M;2010/03/07 14:05:09;1;19;;M;2;77;0\r\n");
}

TEST_F(ApiEventLog, AnEventAfterALineCutShortStartsALineOfItsOwn)
{
    const QByteArray line = "M;2010/03/07 14:05:09;1;19;;M;2;77;0\r\n";
    struct Case {
        const char* name;
        const char* before;  // null: no file
        QByteArray after;
    };
    // The last byte decides. If it is not a line feed, CR LF is written before the new line, so
    // the damaged line stays as it was and the new one can still be parsed. A file ending in CR
    // thus gets "\r\r\n". A missing or empty file gets no leading line break.
    const Case cases[] = {
        {"no file", nullptr, line},
        {"an empty file", "", line},
        {"a whole line", "A;D;1;9;R;Disk;2;77;0\r\n", "A;D;1;9;R;Disk;2;77;0\r\n" + line},
        {"a line feed alone", "A;D;1;9;R;Disk;2;77;0\n", "A;D;1;9;R;Disk;2;77;0\n" + line},
        {"cut after its fields", "A;D;1;9;R;Disk;2;77;0", "A;D;1;9;R;Disk;2;77;0\r\n" + line},
        {"cut inside a field", "A;D;1;9;R;Di", "A;D;1;9;R;Di\r\n" + line},
        {"cut between CR and LF", "A;D;1;9;R;Disk;2;77;0\r", "A;D;1;9;R;Disk;2;77;0\r\r\n" + line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir.filePath("KVRaidEvent.log"));
        // A null pointer leaves the file absent, while "" creates an empty one. The inner block
        // closes the file, so its bytes are on disk before the event is appended.
        if (c.before) {
            QFile f(dir.filePath("KVRaidEvent.log"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.before);
        }
        api.AppendEventLog(Event(19, "M", "NULL", "M"));
        EXPECT_EQ(Log(), c.after);
    }
}

namespace {

// What stands in the log's place, and what of the events reached it.
struct OddLog {
    const char* name;
    std::function<void(const QString& log)> make;
    // Returns the bytes that arrived behind the odd entry; empty means that the event was kept
    // out.
    std::function<QByteArray()> reached;
};

}  // namespace

TEST_F(ApiEventLog, OnlyARegularFileTakesTheEventAndARefusalIsToldOnce)
{
    // The link targets lie in a second folder, so a write that follows a link shows up outside the
    // log's own folder.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString target = outside.filePath("elsewhere.log");
    auto contentOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    // Shared by two functions of the first case: one opens the pipe, the other reads and closes
    // it.
    int reader = -1;
    // Each entry would mislead a plain open and write in its own way. A pipe without a reader can
    // block the open for good, /dev/full opens but fails on writing, and a link to nothing would
    // create its target.
    const OddLog cases[] = {
        {"a pipe with a reader",
         [&reader](const QString& log) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(log), 0600), 0);
             // Without O_NONBLOCK this open would wait for a writer and hang the test.
             reader = ::open(QFile::encodeName(log), O_RDONLY | O_NONBLOCK);
             ASSERT_GE(reader, 0);
         },
         [&reader] {
             char buffer[512];
             // With nothing written, the read returns 0 or -1 instead of waiting, and both count
             // as empty.
             const ssize_t n = ::read(reader, buffer, sizeof buffer);
             ::close(reader);
             return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
         }},
        {"a pipe without reader", [](const QString& log) { ASSERT_EQ(::mkfifo(QFile::encodeName(log), 0600), 0); },
         [] { return QByteArray(); }},
        {"a link to a device",
         [](const QString& log) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), log)); },
         [] { return QByteArray(); }},
        {"a link to a file",
         [&](const QString& log) {
             // Leaves an empty target behind, so any byte found there later came from an event.
             QFile f(target);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(QFile::link(target, log));
         },
         [&] { return contentOf(target); }},
        {"a link to nothing", [&](const QString& log) { ASSERT_TRUE(QFile::link(target, log)); },
         [&] { return QFile::exists(target) ? QByteArray("created") : QByteArray(); }},
        {"a folder", [](const QString& log) { ASSERT_TRUE(QDir().mkdir(log)); }, [] { return QByteArray(); }},
    };
    const QString log = dir.filePath("KVRaidEvent.log");
    for (const OddLog& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left. Removing a link leaves its target alone, and rmdir
        // is needed for the folder case. Calls that do not fit the entry just fail, so their
        // results are ignored.
        QFile::remove(target);
        QFile::remove(log);
        QDir().rmdir(log);
        c.make(log);
        CKVRaidAPI fresh;  // one that has told nothing yet
        fresh.SetAppFolder(dir.path());
        testing::internal::CaptureStderr();
        fresh.AppendEventLog(Event(19, "M", "NULL", "M"));
        // The second refusal on the same object must stay silent, yet its event is queued like the
        // first.
        fresh.AppendEventLog(Event(18, "M", "NULL", "M"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(fresh.TakeEventQueue().size(), 2);
        EXPECT_TRUE(c.reached().isEmpty());
        // One line on standard error, naming the log.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(log.toStdString()), std::string::npos) << said;
    }

    // After a refusal, a regular file again takes the next event, and a
    // later refusal is told again.
    QDir().rmdir(log);
    ASSERT_TRUE(QDir().mkdir(log));
    testing::internal::CaptureStderr();
    // Three events on one object: refused, written, refused. The successful write in the middle
    // resets the "told" state, so two messages are expected at the end instead of one.
    api.AppendEventLog(Event(19, "M", "NULL", "M"));
    ASSERT_TRUE(QDir().rmdir(log));
    api.AppendEventLog(Event(19, "M", "NULL", "M"));
    // Only the second event is in the file; the one refused before it is not written later.
    EXPECT_EQ(Log(), "M;2010/03/07 14:05:09;1;19;;M;2;77;0\r\n");
    ASSERT_TRUE(QFile::remove(log));
    ASSERT_TRUE(QDir().mkdir(log));
    api.AppendEventLog(Event(19, "M", "NULL", "M"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
}
