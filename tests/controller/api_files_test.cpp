// The backup-button settings file and the heartbeat file of the application
// folder.

#include <cstring>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "controller/kvraid_api.h"
#include "platform/clock.h"

namespace {

// Runs the API in a temporary folder under a clock that the tests set by hand, so that file
// contents and ages do not depend on the real time.
class ApiFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        api.SetAppFolder(dir.path());
        platform::setClock(&clock);
    }
    // The platform layer holds a pointer to the clock member. It has to be cleared here, before
    // the fixture and its clock are destroyed.
    void TearDown() override { platform::setClock(nullptr); }

    // Backup blocks are keyed by this serial number, not by the controller's index. The rest of
    // the record is zeroed, so no stray bytes take part.
    void SetSerial(int controller, uint32_t serial)
    {
        KVC61X_CONTROLLER_INFO c;
        std::memset(&c, 0, sizeof c);
        c.portInfo.nSerial = serial;
        api.StoreController(controller, c, 4);
    }
    // Mode 1 of AccessBackupInfo stores the record; mode 0, used directly in the tests, fills it
    // from the file.
    bool Write(uint8_t controller, const QString& path, const QString& args)
    {
        BACKUP_INFO info;
        info.nController = controller;
        info.programPath = path;
        info.programArgs = args;
        return api.AccessBackupInfo(1, info);
    }
    QByteArray File(const char* name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void Put(const char* name, const QByteArray& content)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // The date and time are taken as local time, so the expected file texts hold in any time zone.
    // A negative ms moves back into the previous second: 10:00:00 with -1 is 09:59:59.999.
    void SetNow(const QDate& d, const QTime& t, int ms = 0)
    {
        clock.setWallMs(QDateTime(d, t).toMSecsSinceEpoch() + ms);
    }

    QTemporaryDir dir;
    CKVRaidAPI api;
    platform::FakeClock clock;
};

// The exact form of a stored block: three lines and an empty one, all ending in CR LF. An empty
// argument still gets its line.
QByteArray Block(const char* serial, const char* path, const char* args)
{
    return QByteArray("ControllerSN=") + serial + "\r\nBackupAPPath=" + path + "\r\nBackupAPArg=" + args + "\r\n\r\n";
}

}  // namespace

TEST_F(ApiFiles, BackupBlocksAreAppendedAndReplacedInPlace)
{
    SetSerial(0, 305419896);
    SetSerial(2, 7);
    ASSERT_TRUE(Write(0, "/opt/backup/run", "-q --all"));
    EXPECT_EQ(File("BackupInfo.kv"), Block("305419896", "/opt/backup/run", "-q --all"));
    EXPECT_FALSE(QFile::exists(dir.filePath("BackupInfo.bak")));

    ASSERT_TRUE(Write(2, "/usr/bin/other", ""));
    EXPECT_EQ(File("BackupInfo.kv"),
              Block("305419896", "/opt/backup/run", "-q --all") + Block("7", "/usr/bin/other", ""));

    // The changed block stays in first place and the block of serial 7 is carried over unchanged.
    ASSERT_TRUE(Write(0, "/opt/new", "x"));
    EXPECT_EQ(File("BackupInfo.kv"), Block("305419896", "/opt/new", "x") + Block("7", "/usr/bin/other", ""));
    EXPECT_FALSE(QFile::exists(dir.filePath("BackupInfo.bak")));

    BACKUP_INFO info;
    info.nController = 2;
    // Old text in the record shows that reading overwrites it, also when there is no block to
    // read.
    info.programPath = "stale";
    ASSERT_TRUE(api.AccessBackupInfo(0, info));
    EXPECT_EQ(info.programPath, "/usr/bin/other");
    EXPECT_EQ(info.programArgs, "");
    info.nController = 1;   // serial 0: no block
    info.programPath = info.programArgs = "stale";
    ASSERT_TRUE(api.AccessBackupInfo(0, info));
    EXPECT_EQ(info.programPath, "");
    EXPECT_EQ(info.programArgs, "");
}

TEST_F(ApiFiles, BackupReadingTrimsValuesAndTakesTheLastBlock)
{
    SetSerial(0, 42);
    BACKUP_INFO info;
    info.programPath = "stale";
    EXPECT_TRUE(api.AccessBackupInfo(0, info));   // no file yet
    EXPECT_EQ(info.programPath, "");

    // Covers a junk line, spaces and a tab around values, a block with bare line feeds and two
    // blocks for serial 42. The last of these wins, so "/later" is read rather than "/opt/a b".
    Put("BackupInfo.kv", "junk\r\nControllerSN= 42 \r\nBackupAPPath=   /opt/a b  \r\nBackupAPArg=\t-v \r\n\r\n"
                         "ControllerSN=43\r\nBackupAPPath=/other\r\nBackupAPArg=o\r\n\r\n"
                         "ControllerSN=42\nBackupAPPath=/later\nBackupAPArg=l\n");
    ASSERT_TRUE(api.AccessBackupInfo(0, info));
    EXPECT_EQ(info.programPath, "/later");
    EXPECT_EQ(info.programArgs, "l");

    // Writing replaces the first block and drops the later one, which would
    // otherwise win on reading.
    ASSERT_TRUE(Write(0, "/new", "n"));
    // The file is rebuilt from its parsed blocks: the junk line is gone and every line ends in CR
    // LF again.
    EXPECT_EQ(File("BackupInfo.kv"), Block("42", "/new", "n") + Block("43", "/other", "o"));
    ASSERT_TRUE(api.AccessBackupInfo(0, info));
    EXPECT_EQ(info.programPath, "/new");

    // Outer spaces are trimmed but the inner one is kept, and the last block needs no empty line
    // after it.
    Put("BackupInfo.kv", "ControllerSN=42\r\nBackupAPPath=  /opt/a b  \r\nBackupAPArg=\r\n");
    ASSERT_TRUE(api.AccessBackupInfo(0, info));
    EXPECT_EQ(info.programPath, "/opt/a b");
}

TEST_F(ApiFiles, AnEleventhBackupBlockIsRefusedWithoutTouchingTheFile)
{
    // One controller takes ten serials in turn, which shows that the limit counts blocks in the
    // file and not controllers present.
    for (uint32_t serial = 1; serial <= 10; ++serial) {
        SetSerial(0, serial);
        ASSERT_TRUE(Write(0, QString("/p%1").arg(serial), "a"));
    }
    const QByteArray full = File("BackupInfo.kv");
    EXPECT_EQ(full.count("ControllerSN="), 10);
    SetSerial(0, 11);
    EXPECT_FALSE(Write(0, "/p11", "a"));
    EXPECT_EQ(File("BackupInfo.kv"), full);

    // A controller that has its block can still change it.
    SetSerial(0, 5);
    // Replacing adds no block, so the limit does not apply even when the file is full.
    ASSERT_TRUE(Write(0, "/five", "b"));
    EXPECT_EQ(File("BackupInfo.kv").count("ControllerSN="), 10);
    EXPECT_TRUE(File("BackupInfo.kv").contains(Block("5", "/five", "b")));
}

TEST_F(ApiFiles, BackupWritesAreWholeOrNothing)
{
    SetSerial(0, 9);
    // A leftover backup copy must neither block the write nor survive it.
    Put("BackupInfo.bak", "stale copy");
    // Each CR or LF becomes one space. A break kept inside a value would end its line early and
    // let the rest be read as a line of its own.
    ASSERT_TRUE(Write(0, "line\r\nbreak", "a\nb"));
    EXPECT_EQ(File("BackupInfo.kv"), Block("9", "line  break", "a b"));
    EXPECT_FALSE(QFile::exists(dir.filePath("BackupInfo.bak")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"BackupInfo.kv"});

    BACKUP_INFO info;
    info.nController = 9;   // no such controller
    EXPECT_FALSE(api.AccessBackupInfo(1, info));
    EXPECT_FALSE(api.AccessBackupInfo(0, info));
    // Controller 0 is known, so the unknown mode 2 is the only reason left for the refusal.
    info.nController = 0;
    EXPECT_FALSE(api.AccessBackupInfo(2, info));

    api.SetAppFolder(dir.filePath("missing"));
    // Without the folder, writing fails, but reading counts as success with empty values, just as
    // with a missing file.
    EXPECT_FALSE(Write(0, "/p", "a"));
    EXPECT_TRUE(api.AccessBackupInfo(0, info));   // nothing stored there
    CKVRaidAPI unset;
    EXPECT_FALSE(unset.AccessBackupInfo(1, info));
}

TEST_F(ApiFiles, HeartbeatHoldsTheLocalDateAndTime)
{
    // The 700 ms are cut off, not rounded: the file says 14:05:09.
    SetNow(QDate(2010, 3, 7), QTime(14, 5, 9), 700);
    ASSERT_TRUE(api.WriteHeartbeat(1));
    EXPECT_EQ(File("Cfg.kv"), "CurrentDate=07.03.2010\r\nCurrentTime=14:05:09\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Cfg.kv"});

    SetNow(QDate(2011, 12, 31), QTime(9, 0, 0));
    ASSERT_TRUE(api.WriteHeartbeat(1));
    EXPECT_EQ(File("Cfg.kv"), "CurrentDate=31.12.2011\r\nCurrentTime=09:00:00\r\n");

    api.SetAppFolder(dir.filePath("missing"));
    EXPECT_FALSE(api.WriteHeartbeat(1));
}

TEST_F(ApiFiles, HeartbeatIsFreshForOneSecond)
{
    // Mode 1 writes the file; mode 0 only reports whether the stored time is fresh, and a missing
    // file is not.
    EXPECT_FALSE(api.WriteHeartbeat(0));   // no file
    SetNow(QDate(2010, 3, 7), QTime(10, 0, 0));
    ASSERT_TRUE(api.WriteHeartbeat(1));
    // Ages are compared in whole seconds. 1999 ms later the clock reads 10:00:01, one second on,
    // and is fresh; 2000 ms gives two and is not. At -1 ms the clock reads 09:59:59, so the stored
    // time lies ahead and is rejected.
    struct Case {
        int64_t laterMs;
        bool fresh;
    } cases[] = {
        {0, true},   {999, true},    {1000, true},  {1999, true},   // the stored second and the next
        {2000, false}, {2999, false},                            // two seconds on
        {-1, false}, {-999, false},  {-1000, false},             // a stored time still to come
    };
    // Every case is measured against the same file written at 10:00:00, since checking does not
    // rewrite it.
    for (const Case& c : cases) {
        SetNow(QDate(2010, 3, 7), QTime(10, 0, 0), int(c.laterMs));
        EXPECT_EQ(api.WriteHeartbeat(0), c.fresh) << c.laterMs;
    }

    // A stored 10:00:00 is now one second old and so fresh, which leaves the format as the only
    // reason for a refusal below.
    SetNow(QDate(2010, 3, 7), QTime(10, 0, 1));
    // Both keys are needed, in either order and in exact letter case. Spaces around the equals
    // sign and unknown lines are accepted. With a repeated key the last value counts: 09:00:00
    // alone would be stale, but the later 10:00:01 makes it fresh.
    struct Content {
        QByteArray text;
        bool fresh;
    } contents[] = {
        {"CurrentDate=07.03.2010\r\nCurrentTime=10:00:00\r\n", true},
        {"x\nCurrentTime = 10:00:00\nCurrentDate = 07.03.2010\n", true},
        {"CurrentDate=07.03.2010\r\nCurrentTime=09:00:00\r\nCurrentTime=10:00:01\r\n", true},   // last counts
        {"CurrentDate=07.03.2010\r\n", false},
        {"CurrentTime=10:00:00\r\n", false},
        {"CurrentDate=2010-03-07\r\nCurrentTime=10:00:00\r\n", false},
        {"CurrentDate=07.03.2010\r\nCurrentTime=late\r\n", false},
        {"currentdate=07.03.2010\r\ncurrenttime=10:00:00\r\n", false},
    };
    for (const Content& c : contents) {
        Put("Cfg.kv", c.text);
        EXPECT_EQ(api.WriteHeartbeat(0), c.fresh) << c.text.toStdString();
    }
}
