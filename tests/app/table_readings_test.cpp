// Disks whose tables the system's readers read differently, as loop devices
// under the built manager: what libblkid leaves out and fdisk or the kernel
// names (fdisk's own table sectors among it) gets no write, a GPT beyond its
// format's bounds keeps the whole disk from writes, and a disk whose sector 0
// they take for different things ends the start untouched.

#include <functional>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/file_drives.h"
#include "tests/support/loop_device.h"
#include "tests/support/manager_run.h"
#include "tests/support/table_images.h"

namespace {

constexpr uint64_t kDisk = 32768;   // 16 MiB

// Drops the partitions the kernel still lists for a device, which an
// earlier user of its number may have left.
void DropListedPartitions(const std::string& device)
{
    const std::string name = device.substr(device.rfind('/') + 1);
    const QDir sysfs(QStringLiteral("/sys/block/") + QString::fromStdString(name));
    const QStringList listed = sysfs.entryList({QString::fromStdString(name) + QStringLiteral("p*")}, QDir::Dirs);
    for (const QString& partition : listed) {
        std::string why;
        RunTool({"partx", "-d", "--nr", partition.mid(int(name.size()) + 1).toStdString(), device}, why);
    }
}

struct Disk {
    const char* name;
    std::vector<const char*> tools;
    std::function<bool(const std::string& image, std::string& why)> make;
    int exitCode;
    // The line on standard error after "KVRaidMgr: ", LOOP for the device.
    std::string said;
};

class TableReadingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(data.isValid());
    }

    // The manager on the disk as a loop device: the line said, the image
    // byte for byte as it was, and no sector written to the device.
    void run(const Disk& disk)
    {
        SCOPED_TRACE(disk.name);
        for (const char* tool : disk.tools)
            if (SystemTool(tool).empty())
                GTEST_SKIP() << "no " << tool << " here";
        const std::string image = folder.filePath(QString::fromLatin1(disk.name)).toStdString();
        std::string why;
        ASSERT_TRUE(MakeSparseFile(image, kDisk * 512));
        ASSERT_TRUE(disk.make(image, why)) << why;
        LoopDevice loop;
        if (!loop.attach(image, why))
            GTEST_SKIP() << "cannot make loop devices here: " << why;
        DropListedPartitions(loop.path());
        std::string said = "KVRaidMgr: " + disk.said + "\n";
        for (auto at = said.find("LOOP"); at != std::string::npos; at = said.find("LOOP"))
            said.replace(at, 4, loop.path());
        const std::string before = FileBytes(image);
        const uint64_t written = loop.sectorsWritten();

        const ManagerRun run = RunManagerOnDrives(QStringLiteral(KV_MANAGER_BINARY), loop.path(), data.path());
        EXPECT_EQ(run.exitCode, disk.exitCode) << run.errors;
        EXPECT_NE(run.errors.find(said), std::string::npos) << run.errors;
        EXPECT_TRUE(FileBytes(image) == before);
        EXPECT_EQ(loop.sectorsWritten(), written);
    }

    QTemporaryDir folder;
    QTemporaryDir data;
};

TEST_F(TableReadingsTest, WhatOnlyFdiskOrTheKernelNamesGetsNoWrite)
{
    const Disk disks[] = {
        {"bsd", {},
         [](const std::string& image, std::string&) { return WriteBsdDisklabel(image, {{36, 100}}, kDisk); },
         0, "refused to write LOOP at LBA 39, inside partition 1 of its bsd partition table (LBAs 36 to 135)"},
        // As a user makes one; then an MBR entry of its own before the GPT's
        // first partition.
        {"hybrid", {"sgdisk"},
         [](const std::string& image, std::string& why) {
             return RunTool({"sgdisk", "-n", "1:2048:+10M", image}, why)
                    && RunTool({"sgdisk", "-h", "1", image}, why)
                    && WriteBytes(image, 446 + 32, std::string("\0\0\0\0\x0C\0\0\0\x23\0\0\0\x14\0\0\0", 16));
         },
         0, "refused to write LOOP at LBA 39, inside partition 3 of its hybrid MBR (LBAs 35 to 54)"},
        {"gpt-before-first-usable", {},
         [](const std::string& image, std::string&) { return WriteGpt(image, {{10, 2991}}); },
         0, "refused to write LOOP at LBA 39, inside partition 1 of its GPT (LBAs 10 to 3000)"},
        {"empty-extended-entry", {},
         [](const std::string& image, std::string&) {
             return WriteMbr(image, {{39, 0, 2, 0x05}}) && WriteBootRecord(image, 39, {{1, 100, 1, 0x83}});
         },
         0, "refused to write LOOP at LBA 39, inside an extended boot record of its MBR (LBA 39)"},
        {"gpt-entries-of-256-bytes", {},
         [](const std::string& image, std::string&) {
             return WriteGpt(image, {{2048, 2048}}) && WriteGptEntryArray(image, 1, 39, 128, 256, {{2048, 2048}});
         },
         0, "refused to write LOOP at LBA 39, inside its GPT partition-entry array (LBAs 39 to 102)"},
        {"solaris-slice", {},
         [](const std::string& image, std::string&) {
             return WriteMbr(image, {{2, 30, 1, 0x82}}) && WriteSolarisVtoc(image, 2, {{34, 100}});
         },
         0, "refused to write LOOP at LBA 39, inside slice 0 of its Solaris x86 partition 1 (LBAs 36 to 135)"},
        {"minix-subpartition", {},
         [](const std::string& image, std::string&) {
             return WriteMbr(image, {{2048, 2048, 1, 0x81}}) && WriteBootRecord(image, 2048, {{36, 100, 1, 0x81}});
         },
         0, "refused to write LOOP at LBA 39, inside subpartition 1 of its Minix partition 1 (LBAs 36 to 135)"},
    };
    for (const Disk& disk : disks) {
        run(disk);
        if (HasFatalFailure() || IsSkipped())
            return;
    }
}

TEST_F(TableReadingsTest, AGptHeaderBeyondItsFormatsBoundsKeepsTheWholeDiskFromWrites)
{
    // fdisk would list partitions made of the bytes past the array it read.
    run({"gpt-entries-of-1-byte", {},
         [](const std::string& image, std::string&) {
             return WriteGpt(image, {{2048, 8192}}) && WriteGptEntryArray(image, 1, 2, 4096, 1, {});
         },
         0,
         "refused to write LOOP at LBA 39, inside the whole disk, as its GPT header names 4096 partition entries of 1 "
         "byte (LBAs 0 to 32767)"});
}

TEST_F(TableReadingsTest, ADiskWhoseSectorZeroTheReadersTakeDifferentlyEndsTheStartUntouched)
{
    const Disk disks[] = {
        {"gpt-behind-aix-magic", {},
         [](const std::string& image, std::string&) {
             return WriteGpt(image, {{34, 8192}}) && WriteBytes(image, 0, "\xC9\xC2\xD4\xC1");
         },
         2, "LOOP is read differently by the system's tools at sector 0 (libblkid: aix; fdisk: gpt; the kernel: gpt)"},
        {"fat32-and-mbr", {},
         [](const std::string& image, std::string&) {
             return WriteMbr(image, {{32, 2048, 1, 0x0C}}) && WriteFat32Parameters(image, 32);
         },
         2,
         "LOOP is read differently by the system's tools at sector 0 (libblkid: a FAT boot sector; fdisk: dos; the "
         "kernel: dos)"},
        // The kernel reads the MBR behind the magic where an entry is LVM's.
        {"aix-magic-and-lvm-entry", {},
         [](const std::string& image, std::string&) {
             return WriteMbr(image, {{36, 100, 1, 0x8E}}) && WriteBytes(image, 0, "\xC9\xC2\xD4\xC1")
                    && WriteBytes(image, 7 * 512, "_LVM");
         },
         2, "LOOP is read differently by the system's tools at sector 0 (libblkid: aix; fdisk: nothing; the kernel: dos)"},
    };
    for (const Disk& disk : disks) {
        run(disk);
        if (HasFatalFailure() || IsSkipped())
            return;
    }
}

}  // namespace
