// Real block devices under the manager: paths that are no usable whole disk
// end the start with the clear error and are left byte for byte as they were;
// a disk whose partitions are mounted is taken, and discovery writes nothing
// inside its partitions or its partition table; and idle monitoring cycles
// over the block-device layer close nothing they opened for writing (files
// stand in for the devices through the layer's test seam, and the simulated
// chip answers through them; the fake clock runs the pauses). A disk that
// another block layer claims by a signature on its whole device (md RAID,
// LVM2, LUKS) is refused at the start and, signed while the manager runs,
// never written again.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/drive_choice.h"
#include "app/state_monitor_thread.h"
#include "controller/kvraid_api.h"
#include "controller/module_state.h"
#include "platform/clock.h"
#include "platform/instance_channel.h"
#include "simulator/scenario.h"
#include "tests/support/file_drives.h"
#include "tests/support/loop_device.h"
#include "tests/support/manager_run.h"
#include "tests/support/sim_fixture.h"
#include "tests/support/table_images.h"

namespace {

using Outcome = ManagerRun;

// The manager started as a user starts it, on the drives named.
Outcome StartManager(const std::string& drives, const QString& dataHome)
{
    return RunManagerOnDrives(QStringLiteral(KV_MANAGER_BINARY), drives, dataHome);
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
    // Not EXPECT_EQ: a failure would print the whole image twice.
    EXPECT_TRUE(Snapshot(medium) == before) << medium << " changed";
}

// The disks that carry another block layer's signature: this size, and
// nothing else on them.
constexpr uint64_t kSignedDiskSectors = 32768;

// Signatures other block layers leave on a whole device, and what the
// manager says of a device that holds one.
struct ClaimingSignature {
    const char* name;
    bool (*sign)(const std::string& path);   // on an image or a device
    const char* use;
};

const ClaimingSignature kClaimingSignatures[] = {
    {"an md 1.2 superblock", [](const std::string& p) { return WriteMdSuperblock(p, kSignedDiskSectors); },
     "holds a RAID or volume-manager member (linux_raid_member) on its whole device"},
    {"an LVM2 physical volume's label", [](const std::string& p) { return WriteLvm2Label(p, kSignedDiskSectors); },
     "holds a RAID or volume-manager member (LVM2_member) on its whole device"},
    {"a LUKS1 header", WriteLuksHeader, "holds an encrypted volume (crypto_LUKS) on its whole device"},
};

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

    // Several refused paths: each on a line of its own, named by the program.
    const Outcome both = StartManager(file + "," + directory, data.path());
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.errors.find("KVRaidMgr: " + file + " is a regular file"), std::string::npos) << both.errors;
    EXPECT_NE(both.errors.find("\nKVRaidMgr: " + directory + " is a directory"), std::string::npos) << both.errors;
}

TEST_F(RealDrivesStartTest, LoopDevicesThatAreNoFreeWholeDisk)
{
    std::string why;
    const int64_t size = 16 << 20;

    // A partition of a loop device.
    const std::string partitioned = path("partitioned.img");
    ASSERT_TRUE(MakeSparseFile(partitioned, size));
    ASSERT_TRUE(WriteMbr(partitioned, {{2048, 8192}}));
    LoopDevice withPartition;
    if (!withPartition.attach(partitioned, why))
        GTEST_SKIP() << "cannot make loop devices here: " << why;
    std::string partition;
    if (!withPartition.addPartition(1, 1 << 20, 4 << 20, partition, why))
        GTEST_SKIP() << "cannot make a partition of a loop device here: " << why;
    ExpectRefusedUntouched(partition, partitioned, "is a partition, not a whole disk", data.path());

    // A disk the kernel marks read-only: every write would fail.
    const std::string locked = path("read-only.img");
    ASSERT_TRUE(MakeSparseFile(locked, size));
    ASSERT_TRUE(WriteMbr(locked, {{2048, 8192}}));
    LoopDevice readOnly;
    ASSERT_TRUE(readOnly.attach(locked, why, true)) << why;
    ExpectRefusedUntouched(readOnly.path(), locked, "is read-only", data.path());
    EXPECT_EQ(readOnly.sectorsWritten(), 0u);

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

    // A disk whose partition is mounted is taken: no write reaches the
    // partition. Taking it writes nothing.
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

TEST_F(RealDrivesStartTest, AWholeDeviceThatAnotherBlockLayerClaimsEndsTheStartUntouched)
{
    for (const ClaimingSignature& c : kClaimingSignatures) {
        SCOPED_TRACE(c.name);
        const std::string image = path("member.img");
        ASSERT_TRUE(MakeSparseFile(image, kSignedDiskSectors * 512));
        ASSERT_TRUE(c.sign(image));
        LoopDevice loop;
        std::string why;
        if (!loop.attach(image, why))
            GTEST_SKIP() << "cannot make loop devices here: " << why;
        ExpectRefusedUntouched(loop.path(), image, c.use, data.path());
        EXPECT_EQ(loop.sectorsWritten(), 0u);
    }
}

// A disk as a loop device: the partition table in its image, and the same
// partitions listed by the kernel unless asked not to (the kernel here does
// not scan loop devices by itself).
struct PartitionedDisk {
    const char* name;
    bool gpt;
    std::vector<TablePartition> partitions;   // numbered from 1 in this order
    int fileSystemOn;                          // the partition given a file system, or 0
    int64_t protocolLba;                       // where discovery puts its sectors
    std::string refusal;                       // the report after "at LBA ", DEVICE for the
                                               // device's path; empty for none
    bool listed = true;
    std::function<void(const std::string&)> change = nullptr;   // to the image after its table
};

class PartitionedDiskTest : public RealDrivesStartTest {
protected:
    // Discovery by the program, then by the same code in this process with
    // the writes recorded: whether the layer let through writes at the
    // protocol's LBA only, or none; every sector as it was afterwards.
    void discover(const PartitionedDisk& disk);
};

void PartitionedDiskTest::discover(const PartitionedDisk& disk)
{
    SCOPED_TRACE(disk.name);
    const std::string image = path("disk.img");
    ASSERT_TRUE(MakeSparseFile(image, 16 << 20));
    ASSERT_TRUE(disk.gpt ? WriteGpt(image, disk.partitions) : WriteMbr(image, disk.partitions));
    if (disk.change)
        disk.change(image);
    LoopDevice loop;
    std::string why, partition;
    if (!loop.attach(image, why))
        GTEST_SKIP() << "cannot make loop devices here: " << why;
    for (size_t i = 0; i < disk.partitions.size() && disk.listed; ++i) {
        const TablePartition& p = disk.partitions[i];
        if (!loop.addPartition(int(i) + 1, int64_t(p.first) * 512, int64_t(p.sectors) * 512, partition, why))
            GTEST_SKIP() << "cannot make a partition of a loop device here: " << why;
    }
    ReadOnlyMount mounted;
    if (disk.fileSystemOn > 0) {
        partition = loop.path() + "p" + std::to_string(disk.fileSystemOn);
        const std::string mountPoint = path("mnt");
        const bool made = MakeExt4(partition, why);
        if (!made || !QDir().mkpath(QString::fromStdString(mountPoint))
            || !mounted.mount(partition, mountPoint, "ext4", why))
            std::printf("note: %s: the file system is not there or not mounted: %s\n", disk.name, why.c_str());
        // With 1 KiB blocks, its superblock lies two sectors into the
        // partition: where the protocol would write.
        const int64_t superblock = int64_t(disk.partitions[disk.fileSystemOn - 1].first + 2) * 512;
        if (made) {
            EXPECT_EQ(FileBytes(image).substr(superblock + 56, 2), "\x53\xEF");
        }
    }
    std::string refusal = disk.refusal;
    const auto device = refusal.find("DEVICE");
    if (device != std::string::npos)
        refusal.replace(device, 6, loop.path());
    const std::string before = FileBytes(image);
    const uint64_t written = loop.sectorsWritten();
    auto expectUntouched = [&] {
        EXPECT_TRUE(FileBytes(image) == before);
        if (refusal.empty()) {
            EXPECT_GT(loop.sectorsWritten(), written);
        } else {
            EXPECT_EQ(loop.sectorsWritten(), written);
        }
    };

    const Outcome run = StartManager(loop.path(), data.path());
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    if (refusal.empty()) {
        EXPECT_EQ(run.errors.find("refused to write"), std::string::npos) << run.errors;
    } else {
        EXPECT_NE(run.errors.find("KVRaidMgr: refused to write " + loop.path() + " at LBA " + refusal + "\n"),
                  std::string::npos)
            << run.errors;
    }
    expectUntouched();

    platform::FakeClock clock;
    platform::setClock(&clock);
    kvc::ResetDeviceLayer();
    std::string error;
    auto layer = app::ChooseDriveLayer(loop.path().c_str(), error);
    ASSERT_TRUE(layer) << error;
    WriteRecorder recorder(*layer);
    platform::setDriveLayer(&recorder);
    EXPECT_EQ(CKVRaidAPI().ScanControllers(), 0);
    platform::setDriveLayer(nullptr);
    platform::setClock(nullptr);
    std::set<int64_t> passed, refused;
    for (const WriteRecorder::Write& w : recorder.writes())
        (w.passed ? passed : refused).insert(w.lba);
    const std::set<int64_t> protocol = {disk.protocolLba};
    EXPECT_EQ(passed, refusal.empty() ? protocol : std::set<int64_t>{});
    EXPECT_EQ(refused, refusal.empty() ? std::set<int64_t>{} : protocol);
    expectUntouched();
}

TEST_F(PartitionedDiskTest, DiscoveryWritesNothingInsideAPartitionOrThePartitionTable)
{
    const PartitionedDisk disks[] = {
        {"an MBR whose partition 2 lies before partition 1", false, {{2048, 8192}, {37, 2011}}, 2, 39,
         "39, inside partition 2, DEVICEp2 (LBAs 37 to 2047)"},
        {"a GPT whose first partition starts at 34", true, {{34, 8192}}, 0, 33,
         "33, inside its GPT header and partition-entry array (LBAs 1 to 33)"},
        {"an ordinary MBR", false, {{2048, 8192}}, 0, 39, ""},
        {"an ordinary GPT", true, {{2048, 8192}}, 0, 39, ""},
    };
    for (const PartitionedDisk& disk : disks) {
        discover(disk);
        if (HasFatalFailure() || IsSkipped())
            return;
    }
}

// Overwrites bytes of a file at an offset.
void Patch(const std::string& file, int64_t offset, const std::string& bytes)
{
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(PartitionedDiskTest, TablesTheKernelHasNotListedAreReadAsTheSystemsToolsReadThem)
{
    const auto patch = [](int64_t offset, std::string bytes) {
        return [=](const std::string& image) { Patch(image, offset, bytes); };
    };
    const PartitionedDisk disks[] = {
        {"an MBR entry 2 of type 0 at LBA 36, entry 1 at 2048", false, {{2048, 8192}, {36, 2012, 2, 0}}, 0, 39,
         "39, inside partition 2 of its MBR (LBAs 36 to 2047)", false},
        {"an MBR whose entries carry the boot flag 0x80", false, {{2048, 8192}, {37, 2011}}, 0, 39,
         "39, inside partition 2 of its MBR (LBAs 37 to 2047)", false,
         [](const std::string& image) { Patch(image, 446, "\x80"), Patch(image, 462, "\x80"); }},
        {"a GPT whose primary header is damaged and whose backup is intact", true, {{34, 8192}}, 0, 39,
         "39, inside partition 1 of its GPT (LBAs 34 to 8225)", false, patch(512, std::string(512, '\0'))},
        {"a protective MBR with the boot flag 0x01", true, {{34, 8192}}, 0, 39,
         "39, inside partition 1 of its GPT (LBAs 34 to 8225)", false, patch(446, "\x01")},
        {"a GPT of only 4 entries whose first partition starts at 34", true, {{34, 8192}}, 0, 33,
         "33, inside its GPT header and partition-entry array (LBAs 1 to 33)", false,
         [](const std::string& image) { WriteGpt(image, {{34, 8192}}, 4); }},
        {"a partition named by entry 200 of a 1 024-entry array", true, {{2048, 2048}}, 0, 39,
         "39, inside its GPT header and partition-entry array (LBAs 1 to 257)", false,
         [](const std::string& image) { WriteGpt(image, {{2048, 2048}, {37, 2011, 200}}, 1024); }},
    };
    for (const PartitionedDisk& disk : disks) {
        discover(disk);
        if (HasFatalFailure() || IsSkipped())
            return;
    }
}

TEST_F(RealDrivesStartTest, ADiskWhoseCandidateSectorsAllBeginWithTheSignatureIsLeftAsItWas)
{
    // Each of LBAs 35 to 39 begins with the command signature and holds data
    // of its own after it.
    const std::string image = path("signed.img");
    ASSERT_TRUE(MakeSparseFile(image, 16 << 20));
    ASSERT_TRUE(WriteMbr(image, {{2048, 8192}}));
    for (int lba = 35; lba <= 39; ++lba)
        Patch(image, int64_t(lba) * 512, "MCVK" + std::string(508, char(lba)));
    LoopDevice loop;
    std::string why;
    if (!loop.attach(image, why))
        GTEST_SKIP() << "cannot make loop devices here: " << why;
    const std::string before = FileBytes(image);
    const Outcome run = StartManager(loop.path(), data.path());
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const std::string line = "KVRaidMgr: refused to write " + loop.path()
                             + ": LBAs 35 to 39, where the command sector would go, all begin with the command "
                               "signature; nothing was written there.\n";
    const auto at = run.errors.find(line);
    EXPECT_NE(at, std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find(line, at + 1), std::string::npos) << "said once: " << run.errors;
    EXPECT_TRUE(FileBytes(image) == before);
    EXPECT_EQ(loop.sectorsWritten(), 0u);
}

// The real block-drive layer with its reports of refused writes kept, where
// a test may act as another program just before each write reaches the
// device, once it passed every check.
class ReportingLayer : public platform::BlockDriveLayer {
public:
    using BlockDriveLayer::BlockDriveLayer;
    std::string reports;
    std::function<void(int64_t offset)> beforeEachWrite;

protected:
    void reportRefusal(const std::string& line) override { reports += line + "\n"; }
    void beforeWrite(const std::string&, int64_t offset) override
    {
        if (beforeEachWrite)
            beforeEachWrite(offset);
    }
};

// What a user does to a disk while the manager runs, with the tools it needs.
struct LiveChange {
    const char* name;
    std::function<bool(const std::string&)> layout;                   // the image before
    std::vector<const char*> tools;
    std::function<bool(const std::string&, std::string&)> change;     // on the device
    std::string refusal;   // the report after "at LBA ", DEVICE for the device's path
    bool duringProbe = false;   // made in the middle of a probe, else between two
};

class RunningManagerTest : public RealDrivesStartTest {
protected:
    // The manager's discovery and monitoring cycles on the disk, with the
    // writes recorded and the clock fake: probes before the change write and
    // restore; from the probe after it, nothing reaches the device. STACKED
    // in the report stands for the last loop device a change stacked.
    void run(const LiveChange& c);

    // What a change keeps in place until the run ends: devices stacked on
    // the disk, and mounts of them (which go first).
    struct Held {
        std::vector<std::unique_ptr<LoopDevice>> loops;
        std::vector<std::unique_ptr<ReadOnlyMount>> mounts;
    };
    Held held;
};

void RunningManagerTest::run(const LiveChange& c)
{
    SCOPED_TRACE(c.name);
    const std::string image = path("disk.img");
    ASSERT_TRUE(MakeSparseFile(image, 16 << 20));
    ASSERT_TRUE(!c.layout || c.layout(image));
    LoopDevice loop;
    std::string why;
    if (!loop.attach(image, why))
        GTEST_SKIP() << "cannot make loop devices here: " << why;
    for (const char* tool : c.tools)
        if (SystemTool(tool).empty())
            GTEST_SKIP() << "no " << tool << " here";
    held = Held{};
    std::string refusal = "refused to write " + loop.path() + " at LBA " + c.refusal + "\n";
    for (auto at = refusal.find("DEVICE"); at != std::string::npos; at = refusal.find("DEVICE"))
        refusal.replace(at, 6, loop.path());

    platform::FakeClock clock;
    platform::setClock(&clock);
    kvc::ResetDeviceLayer();
    ReportingLayer layer({loop.path()});
    ASSERT_TRUE(layer.checkAccess().empty());
    WriteRecorder recorder(layer);
    platform::setDriveLayer(&recorder);
    const std::string original = FileBytes(image);
    {
        CKVRaidAPI api;
        api.SetStartVisible(true);
        EXPECT_EQ(api.ScanControllers(), 0);
        StateMonitorThread monitor(nullptr, &api);
        EXPECT_TRUE(monitor.pollOnce());
        // Probed and restored, byte for byte.
        EXPECT_TRUE(FileBytes(image) == original);
        EXPECT_GT(loop.sectorsWritten(), 0u);
        EXPECT_EQ(layer.reports, "");

        bool changed = false;
        std::string after;
        size_t mark = 0;
        uint64_t written = 0;
        auto change = [&] {
            changed = c.change(loop.path(), why);
            after = FileBytes(image);
            mark = recorder.writes().size();
            written = loop.sectorsWritten();
        };
        bool armed = c.duringProbe;
        clock.setOnPause([&](int64_t ms) {
            // The first pause inside a probe: its wake-up sectors lie on the disk.
            if (armed && ms < 1000) {
                armed = false;
                change();
            }
        });
        if (!c.duringProbe)
            change();
        for (int cycle = 0; cycle < 2; ++cycle)
            EXPECT_TRUE(monitor.pollOnce());
        clock.setOnPause(nullptr);
        ASSERT_TRUE(changed) << why;
        EXPECT_TRUE(FileBytes(image) == after);
        EXPECT_EQ(loop.sectorsWritten(), written);
        int tried = 0;
        for (size_t i = mark; i < recorder.writes().size(); ++i) {
            EXPECT_FALSE(recorder.writes()[i].passed) << "LBA " << recorder.writes()[i].lba;
            ++tried;
        }
        EXPECT_GT(tried, 0);
        if (const auto at = refusal.find("STACKED"); at != std::string::npos && !held.loops.empty())
            refusal.replace(at, 7, held.loops.back()->path());
        EXPECT_EQ(layer.reports, refusal);
    }
    platform::setDriveLayer(nullptr);
    platform::setClock(nullptr);
    held = Held{};
}

// Writes a sector of a device as another program does, through its own
// descriptor: the bytes go straight to the device (O_DIRECT), or through the
// device's cache with or without fsync.
bool WriteAsAnotherProgram(const std::string& device, uint64_t lba, const std::string& sector, int flags, bool sync)
{
    void* page = nullptr;
    if (::posix_memalign(&page, 4096, 4096) != 0)
        return false;
    std::memcpy(page, sector.data(), 512);
    const int fd = ::open(device.c_str(), O_WRONLY | O_CLOEXEC | flags);
    const bool ok = fd >= 0 && ::pwrite(fd, page, 512, off_t(lba) * 512) == 512 && (!sync || ::fsync(fd) == 0);
    if (fd >= 0)
        ::close(fd);
    std::free(page);
    return ok;
}

TEST_F(RunningManagerTest, APartitionOrFileSystemMadeWhileItRunsIsNeverWritten)
{
    const auto mbr = [](const std::string& image) { return WriteMbr(image, {{2048, 8192}}); };
    // A partition before the first, listed with partx and given a file
    // system whose superblock lies at LBA 39.
    const auto mbrAt37 = [](const std::string& device, std::string& why) {
        return RunTool({"sfdisk", "-q", "--no-reread", "--no-tell-kernel", "--append", device}, why,
                       "start=37, size=2011, type=83\n")
               && RunTool({"partx", "-a", device}, why) && MakeExt4(device + "p2", why);
    };
    const LiveChange changes[] = {
        {"an MBR partition at LBA 37", mbr, {"sfdisk", "partx", "mkfs.ext4"}, mbrAt37,
         "39, inside partition 2, DEVICEp2 (LBAs 37 to 2047)"},
        {"a GPT partition at LBA 34", [](const std::string& image) { return WriteGpt(image, {{2048, 8192}}); },
         {"sgdisk", "partx", "mkfs.ext4"},
         [](const std::string& device, std::string& why) {
             return RunTool({"sgdisk", "-a1", "-n", "2:34:2047", device}, why) && RunTool({"partx", "-a", device}, why)
                    && MakeExt4(device + "p2", why);
         },
         "39, inside partition 2, DEVICEp2 (LBAs 34 to 2047)"},
        {"an ext4 file system on the whole device", nullptr, {"mkfs.ext4"},
         [](const std::string& device, std::string& why) { return MakeExt4(device, why); },
         "39: DEVICE holds a file system (ext4) on its whole device"},
        // In the middle of a probe, and the user writes the sector the probe
        // changed: the probe's restore must not undo it.
        {"an MBR partition at LBA 37 during a probe, its sector 39 written by the user", mbr, {"sfdisk", "partx"},
         [](const std::string& device, std::string& why) {
             if (!RunTool({"sfdisk", "-q", "--no-reread", "--no-tell-kernel", "--append", device}, why,
                          "start=37, size=2011, type=83\n")
                 || !RunTool({"partx", "-a", device}, why))
                 return false;
             return WriteAsAnotherProgram(device + "p2", 2, std::string(512, char(0x77)), 0, true);
         },
         "39, inside partition 2, DEVICEp2 (LBAs 37 to 2047)", true},
    };
    for (const LiveChange& c : changes) {
        run(c);
        if (HasFatalFailure() || IsSkipped())
            return;
    }
}

TEST_F(RunningManagerTest, AWholeDeviceThatAnotherBlockLayerClaimsWhileItRunsIsNeverWritten)
{
    // A blank disk, signed between two probes as the layer's own tool would.
    for (const ClaimingSignature& c : kClaimingSignatures) {
        const LiveChange change = {c.name, nullptr, {},
                                   [&c](const std::string& device, std::string& why) {
                                       why = "cannot write " + device;
                                       return c.sign(device);
                                   },
                                   std::string("39: DEVICE ") + c.use};
        run(change);
        if (HasFatalFailure() || IsSkipped())
            return;
    }
}

TEST_F(RunningManagerTest, ALoopDeviceStackedOnTheDiskWhileItRunsIsNeverWritten)
{
    const auto mbr = [](const std::string& image) { return WriteMbr(image, {{2048, 8192}}); };
    // As `losetup -o 16384 --sizelimit 1M` does: LBAs 32 to 2079.
    const auto stack = [this](const std::string& device, std::string& why) {
        LoopOptions at;
        at.offset = 16384;
        at.sizeLimit = 1 << 20;
        held.loops.push_back(std::make_unique<LoopDevice>());
        return held.loops.back()->attach(device, at, why);
    };
    const auto mounted = [this](std::string& why) {
        const std::string mountPoint = path("stacked");
        held.mounts.push_back(std::make_unique<ReadOnlyMount>());
        return QDir().mkpath(QString::fromStdString(mountPoint))
               && held.mounts.back()->mount(held.loops.back()->path(), mountPoint, "ext4", why);
    };
    const LiveChange changes[] = {
        {"a loop device at 16384 with ext4 mounted on it", mbr, {"mkfs.ext4"},
         [&](const std::string& device, std::string& why) {
             return stack(device, why) && MakeExt4(held.loops.back()->path(), why) && mounted(why);
         },
         "39, inside loop device STACKED (LBAs 32 to 2079)"},
        // Made in the middle of a probe, and the user writes there the sector
        // the probe changed: the probe's restore must not undo it.
        {"a loop device at 16384 during a probe, its sector 7 written by the user", mbr, {},
         [&](const std::string& device, std::string& why) {
             return stack(device, why)
                    && WriteAsAnotherProgram(held.loops.back()->path(), 7, std::string(512, char(0x77)), 0, true);
         },
         "39, inside loop device STACKED (LBAs 32 to 2079)", true},
    };
    for (const LiveChange& c : changes) {
        run(c);
        if (HasFatalFailure() || IsSkipped())
            return;
    }
}

// What the device's cache still holds goes to the disk, as the kernel does
// sooner or later.
bool FlushDevice(const std::string& device)
{
    const int fd = ::open(device.c_str(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

TEST_F(RunningManagerTest, AUsersWriteToTheProbesSectorDuringAProbeStays)
{
    struct Case {
        const char* name;
        int flags;
        bool sync;
    };
    const Case cases[] = {
        {"straight to the device", O_DIRECT, false},
        {"through the cache, with fsync", 0, true},
        {"through the cache, without fsync", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string image = path("disk.img");
        ASSERT_TRUE(MakeSparseFile(image, 16 << 20));
        ASSERT_TRUE(WriteMbr(image, {{2048, 8192}}));
        LoopDevice loop;
        std::string why;
        if (!loop.attach(image, why))
            GTEST_SKIP() << "cannot make loop devices here: " << why;
        platform::FakeClock clock;
        platform::setClock(&clock);
        kvc::ResetDeviceLayer();
        ReportingLayer layer({loop.path()});
        ASSERT_TRUE(layer.checkAccess().empty());
        WriteRecorder recorder(layer);
        platform::setDriveLayer(&recorder);
        // The sector the probe uses, in the gap before the first partition,
        // as a boot loader's install writes it.
        const std::string users(512, char(0x77));
        std::string expected = FileBytes(image);
        expected.replace(39 * 512, 512, users);
        {
            CKVRaidAPI api;
            api.SetStartVisible(true);
            EXPECT_EQ(api.ScanControllers(), 0);
            StateMonitorThread monitor(nullptr, &api);
            size_t mark = 0;
            bool armed = true, wrote = false;
            clock.setOnPause([&](int64_t ms) {
                // The first pause inside a probe: its sectors lie at LBA 39.
                if (armed && ms < 1000) {
                    armed = false;
                    wrote = WriteAsAnotherProgram(loop.path(), 39, users, c.flags, c.sync);
                    mark = recorder.writes().size();
                }
            });
            for (int cycle = 0; cycle < 3; ++cycle)
                EXPECT_TRUE(monitor.pollOnce());
            clock.setOnPause(nullptr);
            ASSERT_TRUE(wrote);
            // The probe's next write found the sector taken: nothing more
            // went through in that probe, its second pass included; the
            // probes after it started from the user's sector and put it back.
            ASSERT_LT(mark, recorder.writes().size());
            EXPECT_FALSE(recorder.writes()[mark].passed);
            EXPECT_EQ(recorder.writes()[mark].lba, 39);
            size_t next = mark;
            while (next < recorder.writes().size() && !recorder.writes()[next].passed)
                ++next;
            EXPECT_GT(next - mark, 1u);
            EXPECT_LT(next, recorder.writes().size());
            for (size_t i = next; i < recorder.writes().size(); ++i)
                EXPECT_TRUE(recorder.writes()[i].passed) << i;
        }
        platform::setDriveLayer(nullptr);
        platform::setClock(nullptr);
        ASSERT_TRUE(FlushDevice(loop.path()));
        EXPECT_TRUE(FileBytes(image) == expected);
        EXPECT_TRUE(FileBytes(image).substr(39 * 512, 512) == users);
        EXPECT_EQ(layer.reports, "another program wrote " + loop.path()
                                     + " at LBA 39 while the manager was probing it: that sector is left as written, "
                                       "and this probe of "
                                     + loop.path() + " ends there\n");
        if (HasFatalFailure())
            return;
    }
}

// Discards a range of a device as blkdiscard does; false when the device
// cannot discard.
bool Discard(const std::string& device, uint64_t offset, uint64_t length)
{
    const int fd = ::open(device.c_str(), O_WRONLY | O_CLOEXEC);
    uint64_t range[2] = {offset, length};
    const bool ok = fd >= 0 && ::ioctl(fd, BLKDISCARD, range) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// A probe of a disk without a controller (two passes, each of four wake-up
// sectors, three tries of the command and the sector put back at LBA 39),
// and another program that changes LBA 39 at one moment of it: right after
// one of the probe's writes, as when the manager's reads are slow, or in the
// moment between the last check before a write and the write itself.
class ChangeDuringAPassTest : public RealDrivesStartTest {
protected:
    static constexpr int kProbeWrites = 16;

    enum class Change { DirectWrite, CachedWrite, Discard };
    struct Moment {
        Change change;
        int write;     // the probe's write, from 1
        bool before;   // just before it reaches the disk, else right after it
    };

    // What the gap before the first partition holds, as a boot loader
    // leaves it, and what the other program writes.
    const std::string kept = std::string(512, char(0x11));
    const std::string users = std::string(512, char(0x77));

    void probe(const Moment& m);
};

void ChangeDuringAPassTest::probe(const Moment& m)
{
    const char* names[] = {"a write straight to the disk", "a write left in the disk's cache", "a discard"};
    SCOPED_TRACE(std::string(names[int(m.change)]) + (m.before ? " just before" : " right after") + " write "
                 + std::to_string(m.write));
    const std::string image = path("disk.img");
    ASSERT_TRUE(MakeSparseFile(image, 16 << 20));
    ASSERT_TRUE(WriteMbr(image, {{2048, 8192}}));
    {
        std::fstream f(image, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(32 * 512);
        for (int lba = 32; lba <= 39; ++lba)
            f.write(kept.data(), 512);
    }
    LoopDevice loop;
    std::string why;
    if (!loop.attach(image, why))
        GTEST_SKIP() << "cannot make loop devices here: " << why;
    std::ifstream discards("/sys/block/" + loop.path().substr(5) + "/queue/discard_max_bytes");
    uint64_t discardable = 0;
    if (m.change == Change::Discard && !(discards >> discardable && discardable > 0))
        GTEST_SKIP() << loop.path() << " cannot discard here";

    platform::FakeClock clock;
    platform::setClock(&clock);
    // Nothing of this run stays installed, whatever way it ends.
    struct Uninstall {
        ~Uninstall()
        {
            platform::setDriveLayer(nullptr);
            platform::setClock(nullptr);
        }
    } uninstall;
    kvc::ResetDeviceLayer();
    ReportingLayer layer({loop.path()});
    ASSERT_TRUE(layer.checkAccess().empty());
    WriteRecorder recorder(layer);
    platform::setDriveLayer(&recorder);

    bool changed = false;
    size_t mark = 0;
    uint64_t written = 0;
    std::string left;   // LBA 39 once the write the change came with is done
    auto change = [&] {
        if (m.change == Change::Discard)
            changed = Discard(loop.path(), 16384, 4096);
        else
            changed = WriteAsAnotherProgram(loop.path(), 39, users, m.change == Change::DirectWrite ? O_DIRECT : 0,
                                            false);
    };
    int passing = 0;
    layer.beforeEachWrite = [&](int64_t) {
        if (m.before && ++passing == m.write)
            change();
    };
    recorder.setAfterWrite([&](const WriteRecorder::Write& w) {
        if (recorder.writes().size() != size_t(m.write))
            return;
        EXPECT_TRUE(w.passed);
        if (!m.before)
            change();
        mark = recorder.writes().size();
        written = loop.sectorsWritten();
        left = FileBytes(image).substr(39 * 512, 512);
    });
    {
        CKVRaidAPI api;
        api.SetStartVisible(true);
        EXPECT_EQ(api.ScanControllers(), 0);
        recorder.setAfterWrite(nullptr);
        layer.beforeEachWrite = nullptr;
        ASSERT_TRUE(changed) << "the change could not be made";

        const std::string after = FileBytes(image);
        const std::string changedTo = m.change == Change::Discard ? std::string(512, '\0') : users;
        const bool during = m.write < kProbeWrites;
        std::string line;
        if (m.before) {
            // The probe's own write came last: it is left, not put back.
            EXPECT_TRUE(after.substr(39 * 512, 512) == left);
            line = "another program wrote " + loop.path() + " just as the manager wrote LBA 39 there: the manager's "
                   "write may have replaced what that program wrote, so that sector is left as it is, and this probe "
                   "of " + loop.path() + " ends there\n";
        } else {
            EXPECT_TRUE(after.substr(39 * 512, 512) == changedTo);
            if (during)
                line = "another program wrote " + loop.path() + " at LBA 39 while the manager was probing it: that "
                       "sector is left as written, and this probe of " + loop.path() + " ends there\n";
        }
        if (m.change == Change::Discard) {
            EXPECT_TRUE(after.substr(32 * 512, 7 * 512) == std::string(7 * 512, '\0'));
        }
        EXPECT_EQ(layer.reports, line);
        // Nothing more reached the disk in that probe, its second pass
        // included.
        for (size_t i = mark; i < recorder.writes().size(); ++i)
            EXPECT_FALSE(recorder.writes()[i].passed) << "write " << i + 1 << " at LBA " << recorder.writes()[i].lba;
        EXPECT_EQ(loop.sectorsWritten(), written);

        // The next probe starts from what the disk then holds and puts it
        // back.
        const size_t before = recorder.writes().size();
        StateMonitorThread monitor(nullptr, &api);
        EXPECT_TRUE(monitor.pollOnce());
        ASSERT_GT(recorder.writes().size(), before);
        EXPECT_TRUE(recorder.writes().back().passed);
        EXPECT_TRUE(FileBytes(image) == after);
    }
}

TEST_F(ChangeDuringAPassTest, AnotherProgramsWriteOrDiscardAfterAnyWriteOfAProbeStaysAndEndsIt)
{
    for (Change change : {Change::DirectWrite, Change::Discard})
        for (int write = 1; write <= kProbeWrites; ++write) {
            probe({change, write, false});
            if (HasFatalFailure() || IsSkipped())
                return;
        }
}

TEST_F(ChangeDuringAPassTest, AChangeJustBeforeAWriteOfAProbeIsSaidAndNotPutBackOver)
{
    // A wake-up sector, a command and the sector put back.
    for (Change change : {Change::DirectWrite, Change::CachedWrite, Change::Discard})
        for (int write : {1, 5, 8}) {
            probe({change, write, true});
            if (HasFatalFailure() || IsSkipped())
                return;
        }
}

TEST_F(RealDrivesStartTest, AWholeDeviceMountedInAnotherMountNamespaceIsRefused)
{
    std::string why;
    const std::string whole = path("whole.img");
    ASSERT_TRUE(MakeSparseFile(whole, 16 << 20));
    if (!MakeExt4(whole, why))
        GTEST_SKIP() << "cannot make a file system here: " << why;
    LoopDevice loop;
    if (!loop.attach(whole, why))
        GTEST_SKIP() << "cannot make loop devices here: " << why;
    const std::string unshare = SystemTool("unshare");
    if (unshare.empty())
        GTEST_SKIP() << "no unshare here";
    const std::string mountPoint = path("mnt");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mountPoint)));
    // Mounted in a mount namespace of its own, which lives while the shell
    // in it waits for its input to end.
    QProcess holder;
    holder.start(QString::fromStdString(unshare),
                 {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"), QStringLiteral("sh"),
                  QStringLiteral("-c"),
                  QString::fromStdString("mount -o ro " + loop.path() + " " + mountPoint + " && echo mounted && read x")});
    if (!holder.waitForReadyRead(60000) || !holder.readAllStandardOutput().startsWith("mounted")) {
        holder.kill();
        holder.waitForFinished();
        GTEST_SKIP() << "cannot mount in another mount namespace here";
    }
    ExpectRefusedUntouched(loop.path(), whole,
                           "is in use on its whole device (the kernel reports it claimed: mounted, perhaps in another "
                           "mount namespace, or held by another program)",
                           data.path());
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(60000));
    // Unmounted, the file system on it still keeps it out.
    ExpectRefusedUntouched(loop.path(), whole, "holds a file system (ext4) on its whole device", data.path());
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
