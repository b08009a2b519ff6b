// Real block devices under the manager: paths that are no usable whole disk
// end the start with the clear error and are left byte for byte as they were;
// a disk whose partitions are mounted is taken; and idle monitoring cycles
// over the block-device layer close nothing they opened for writing (files
// stand in for the devices through the layer's test seam, and the simulated
// chip answers through them; the fake clock runs the pauses).

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/drive_choice.h"
#include "app/state_monitor_thread.h"
#include "controller/kvraid_api.h"
#include "simulator/scenario.h"
#include "tests/support/file_drives.h"
#include "tests/support/loop_device.h"
#include "tests/support/sim_fixture.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string errors;
};

// The manager started as a user starts it, on the drives named.
Outcome StartManager(const std::string& drives, const QString& dataHome)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("KVRAID_DRIVES"), QString::fromStdString(drives));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KV_MANAGER_BINARY), {});
    Outcome out;
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return out;
    }
    out.exitCode = program.exitCode();
    out.errors = program.readAllStandardError().toStdString();
    return out;
}

// What a path holds, to show that nothing touched it.
std::string Snapshot(const std::string& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return "missing";
    std::string s = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " "
                    + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    if (S_ISREG(st.st_mode))
        s += " " + FileBytes(path);
    else if (S_ISDIR(st.st_mode))
        s += " " + QDir(QString::fromStdString(path)).entryList(QDir::AllEntries | QDir::Hidden).join(QLatin1Char('/')).toStdString();
    return s;
}

void ExpectRefusedUntouched(const std::string& drives, const std::string& medium, const std::string& reason,
                            const QString& dataHome)
{
    SCOPED_TRACE(drives);
    const std::string before = Snapshot(medium);
    const Outcome run = StartManager(drives, dataHome);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("KVRaidMgr: " + drives + " " + reason), std::string::npos) << run.errors;
    EXPECT_EQ(Snapshot(medium), before);
}

class RealDrivesStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(data.isValid());
    }
    std::string path(const char* name) const { return folder.filePath(QString::fromLatin1(name)).toStdString(); }

    QTemporaryDir folder;
    QTemporaryDir data;
};

TEST_F(RealDrivesStartTest, PathsThatAreNoDiskEndTheStartUntouched)
{
    // A mistyped path to a file of the system: it stays as it was, not a
    // byte longer.
    const std::string file = path("passwd");
    std::ofstream(file, std::ios::binary) << "root:x:0:0:root:/root:/bin/bash\n";
    const std::string directory = path("folder");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(directory)));

    struct Case {
        std::string drives;
        const char* reason;
    };
    const Case cases[] = {
        {file, "is a regular file, not a disk"},
        {directory, "is a directory, not a disk"},
        {"/dev/null", "is a character device, not a disk"},
    };
    for (const Case& c : cases)
        ExpectRefusedUntouched(c.drives, c.drives, c.reason, data.path());
}

// An MBR naming one partition from 1 MiB on, as the loop device's partition.
void WriteMbr(const std::string& file)
{
    uint8_t mbr[512] = {};
    mbr[446 + 4] = 0x83;
    const uint32_t start = 2048, count = 8192;
    std::memcpy(&mbr[446 + 8], &start, 4);
    std::memcpy(&mbr[446 + 12], &count, 4);
    mbr[510] = 0x55;
    mbr[511] = 0xAA;
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.write(reinterpret_cast<const char*>(mbr), sizeof mbr);
}

TEST_F(RealDrivesStartTest, LoopDevicesThatAreNoFreeWholeDisk)
{
    std::string why;
    const int64_t size = 16 << 20;

    // A partition of a loop device.
    const std::string partitioned = path("partitioned.img");
    ASSERT_TRUE(MakeSparseFile(partitioned, size));
    WriteMbr(partitioned);
    LoopDevice withPartition;
    if (!withPartition.attach(partitioned, why))
        GTEST_SKIP() << "cannot make loop devices here: " << why;
    std::string partition;
    if (!withPartition.addPartition(1, 1 << 20, 4 << 20, partition, why))
        GTEST_SKIP() << "cannot make a partition of a loop device here: " << why;
    ExpectRefusedUntouched(partition, partitioned, "is a partition, not a whole disk", data.path());

    // A loop device whose whole device holds a mounted file system.
    const std::string whole = path("whole.img");
    ASSERT_TRUE(MakeSparseFile(whole, size));
    if (!MakeExt4(whole, why))
        GTEST_SKIP() << "cannot make a file system here: " << why;
    LoopDevice withFileSystem;
    ASSERT_TRUE(withFileSystem.attach(whole, why)) << why;
    const std::string mountPoint = path("mnt");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mountPoint)));
    {
        ReadOnlyMount mounted;
        if (!mounted.mount(withFileSystem.path(), mountPoint, "ext4", why))
            GTEST_SKIP() << "cannot mount here: " << why;
        ExpectRefusedUntouched(withFileSystem.path(), whole,
                               "holds a mounted file system on its whole device (mounted on " + mountPoint + ")",
                               data.path());
    }

    // A disk whose partition is mounted is taken: the protocol's sectors lie
    // before the partition. Taking it writes nothing.
    if (!MakeExt4(partition, why))
        GTEST_SKIP() << "cannot make a file system on the partition: " << why;
    ReadOnlyMount mountedPartition;
    ASSERT_TRUE(mountedPartition.mount(partition, mountPoint, "ext4", why)) << why;
    const std::string before = FileBytes(partitioned);
    std::string error;
    {
        auto layer = app::ChooseDriveLayer(withPartition.path().c_str(), error);
        EXPECT_TRUE(layer) << error;
    }
    EXPECT_EQ(FileBytes(partitioned), before);
}

// The demo enclosure on files standing in for its three drives.
class QuietDrivesTest : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        QString error;
        ASSERT_TRUE(sim::LoadScenarioJson(sim::DemoScenarioJson(), enclosure, &error)) << error.toStdString();
        const std::string identity = folder.filePath(QStringLiteral("identity")).toStdString();
        for (int n = 0; n < enclosure.driveCount(); ++n) {
            const std::string name = "disk" + std::to_string(n);
            files.push_back(folder.filePath(QString::fromStdString(name)).toStdString());
            ASSERT_TRUE(MakeSparseFile(files.back(), enclosure.drive(n).sectorCount * 512));
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(identity + "/" + name)));
            std::ofstream(identity + "/" + name + "/model") << enclosure.drive(n).model << "\n";
            std::ofstream(identity + "/" + name + "/serial") << enclosure.drive(n).serial << "\n";
        }
        layer = std::make_unique<FileBackedDrives>(files, identity);
        chip = std::make_unique<ChipOnMedia>(*layer, enclosure, files);
        ASSERT_TRUE(chip->ready());
        platform::setDriveLayer(chip.get());
        ASSERT_TRUE(layer->checkAccess().empty());
        api.SetStartVisible(true);
        ASSERT_EQ(api.ScanControllers(), 1);
        api.ReadHwMonitor(api.ControllerCount());
        ASSERT_TRUE(monitor.pollOnce());
    }
    void TearDown() override
    {
        platform::setDriveLayer(nullptr);
        chip.reset();
        layer.reset();
        SimFixture::TearDown();
    }

    int polls() const
    {
        int n = 0;
        for (const auto& r : enclosure.commandLog())
            n += r.cls == 1 && r.sub == 1 && r.answered;
        return n;
    }
    int writersOpen() const
    {
        int n = 0;
        for (const auto& f : files)
            for (int mode : OpenDescriptorModes(f))
                n += mode != O_RDONLY;
        return n;
    }

    QTemporaryDir folder;
    std::vector<std::string> files;
    std::unique_ptr<FileBackedDrives> layer;
    std::unique_ptr<ChipOnMedia> chip;
    CKVRaidAPI api;
    StateMonitorThread monitor{nullptr, &api};
};

TEST_F(QuietDrivesTest, IdleCyclesCloseNothingOpenedForWriting)
{
    FileEvents events(files);
    ASSERT_TRUE(events.watching());
    QSignalSpy reports(&monitor, &StateMonitorThread::controllerStateChanged);
    enclosure.clearCommandLog();
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(monitor.pollOnce());

    const FileEvents::Counts seen = events.take();
    EXPECT_EQ(seen.closesAfterWrite, 0);
    EXPECT_GE(seen.closesAfterRead, 100);   // the read-only looks at the drives
    EXPECT_EQ(polls(), 100);                 // the chip answered every cycle
    EXPECT_EQ(reports.count(), 0);           // nothing changed, no rescan
    // Discovery wrote to all three drives; each keeps its one descriptor.
    EXPECT_EQ(writersOpen(), 3);
}

TEST_F(QuietDrivesTest, AFailedReadDropsTheDescriptorAndAFreshOneServesTheNextWrite)
{
    FileEvents events(files);
    QSignalSpy reports(&monitor, &StateMonitorThread::controllerStateChanged);
    enclosure.clearCommandLog();
    chip->failNextRead();
    ASSERT_TRUE(monitor.pollOnce());
    EXPECT_EQ(events.take().closesAfterWrite, 1);
    // The exchange tried again on a fresh descriptor and the poll went
    // through.
    EXPECT_EQ(writersOpen(), 3);

    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(monitor.pollOnce());
    EXPECT_EQ(events.take().closesAfterWrite, 0);
    EXPECT_EQ(polls(), 12);   // the chip also answered the try whose reading failed
    EXPECT_EQ(reports.count(), 0);
}

}  // namespace
