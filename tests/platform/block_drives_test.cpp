// The block-device drive layer without touching a real disk: naming, the
// size limit, read-only opens, the one kept descriptor for writing, the
// identity read once, the sectors no write reaches (partitions and partition
// tables) and read-only devices, over files through the layer's test seam and
// over loop devices where this machine can make them.

#include <fcntl.h>
#include <linux/blkpg.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/block_drives.h"
#include "tests/support/file_drives.h"
#include "tests/support/loop_device.h"

namespace {

// Gives files of 16 * 512 = 8192 bytes unless a test asks for more.
constexpr uint64_t kSectors = 16;

// A failed stat gives -1, which equals no expected size.
int64_t FileSize(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Transfers inside the device work; none reaches past its end, wraps or
// changes the medium's size.
void ExpectTransfersStopAtTheEnd(platform::DriveLayer& layer, const std::string& path, const std::string& medium)
{
    const int64_t bytes = int64_t(kSectors) * 512;
    auto drive = layer.open(path);
    ASSERT_TRUE(drive);
    std::vector<uint8_t> sector(512, 0x5A), back(1024, 0);
    // The last sector, at byte 7680, has to work first. Otherwise a drive that refused everything
    // would pass the cases below.
    EXPECT_TRUE(drive->writeAt(bytes - 512, sector.data(), 512));
    EXPECT_TRUE(drive->readAt(bytes - 512, back.data(), 512));
    EXPECT_EQ(back[0], 0x5A);
    EXPECT_EQ(back[511], 0x5A);

    struct Case {
        const char* name;
        int64_t offset;
        size_t count;
    };
    // With 8192 bytes, the second case covers 7680 to 8703 and so is half inside. The third offset
    // is 2^63 - 512, a multiple of 512, and adding its count overflows a signed 64-bit number: a
    // check written as offset + count <= size could wrap and let it through.
    const Case cases[] = {
        {"at the end", bytes, 512},
        {"across the end", bytes - 512, 1024},
        {"far past the end", INT64_MAX - 511, 512},
        {"before the start", -512, 512},
        {"not on a sector", 100, 512},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(drive->writeAt(c.offset, back.data(), c.count)) << c.name;
        EXPECT_FALSE(drive->readAt(c.offset, back.data(), c.count)) << c.name;
    }
    // The session ends before the size is read. On a plain file a write past the end would succeed
    // and make the file longer, so an unchanged size shows that none got through.
    drive.reset();
    EXPECT_EQ(FileSize(medium), bytes);
}

class BlockDrivesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Makes a sparse file in the test's folder, its size given in sectors. The check is EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    std::string makeFile(const char* name, uint64_t sectors = kSectors)
    {
        const std::string path = folder.filePath(QString::fromLatin1(name)).toStdString();
        EXPECT_TRUE(MakeSparseFile(path, sectors * 512));
        return path;
    }

    QTemporaryDir folder;
};

TEST(BlockDrives, ListsOnlyTheNamedDevicesInOrder)
{
    // The text splits at its commas into four pieces. Blanks around a piece are trimmed and the
    // two empty pieces are dropped, which leaves two paths in their order.
    EXPECT_EQ(platform::SplitDriveList(" /dev/sdx, ,/dev/sdy ,"), (std::vector<std::string>{"/dev/sdx", "/dev/sdy"}));
    platform::BlockDriveLayer layer({"/nonexistent/kv-a", "/nonexistent/kv-b"});
    // Indexes count from 0, and one past the end gives an empty path.
    EXPECT_EQ(layer.drivePath(1), "/nonexistent/kv-b");
    EXPECT_EQ(layer.drivePath(2), "");
    EXPECT_EQ(layer.open("/dev/null"), nullptr);   // never named
}

TEST(BlockDrives, APathThatCannotBeUsedIsNamedWithTheReason)
{
    platform::BlockDriveLayer layer({"/nonexistent/kv-a"});
    // One line comes back for the one path that cannot be used, with the system's own error text,
    // and open() then refuses the same path.
    const auto problems = layer.checkAccess();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "cannot open /nonexistent/kv-a: No such file or directory");
    EXPECT_EQ(layer.open("/nonexistent/kv-a"), nullptr);
}

TEST_F(BlockDrivesTest, TheRealLayerTakesNoFileButTheSeamDoes)
{
    const std::string file = makeFile("disk");
    platform::BlockDriveLayer real({file});
    // The real layer refuses a regular file both in the check and in open(), so skipping the check
    // does not get round the rule.
    EXPECT_EQ(real.checkAccess(), (std::vector<std::string>{file + " is a regular file, not a disk"}));
    EXPECT_EQ(real.open(file), nullptr);

    FileBackedDrives seam({file});
    EXPECT_TRUE(seam.checkAccess().empty());
    ExpectTransfersStopAtTheEnd(seam, file, file);
}

TEST_F(BlockDrivesTest, TransfersStopAtTheEndOfALoopDevice)
{
    const std::string file = makeFile("loop");
    LoopDevice loop;
    std::string why;
    if (!loop.attach(file, why))
        GTEST_SKIP() << "no loop device: " << why;
    platform::BlockDriveLayer layer({loop.path()});
    ASSERT_TRUE(layer.checkAccess().empty());
    // The transfers go through the device, but the size is taken from the file behind it.
    ExpectTransfersStopAtTheEnd(layer, loop.path(), file);
}

TEST_F(BlockDrivesTest, ReadsAndIdentityOpenReadOnlyAndWritesKeepOneDescriptor)
{
    const std::string file = makeFile("disk");
    // Watching starts before the layer exists, so its first open is counted too.
    FileEvents events({file});
    ASSERT_TRUE(events.watching());
    auto layer = std::make_unique<FileBackedDrives>(std::vector<std::string>{file});
    uint8_t sector[512] = {};
    {
        // The inner scope ends the session, so its descriptor is closed before the events are
        // counted.
        auto drive = layer->open(file);
        ASSERT_TRUE(drive);
        EXPECT_TRUE(drive->readAt(0, sector, 512));
        std::array<uint8_t, 512> identify{};
        EXPECT_FALSE(drive->ataIdentify(identify));   // no ATA device behind a file
    }
    // take() hands over the counts and starts them again from zero, which is why the later check
    // expects 5 and not 6.
    FileEvents::Counts seen = events.take();
    EXPECT_EQ(seen.closesAfterRead, 1);
    EXPECT_EQ(seen.closesAfterWrite, 0);
    EXPECT_TRUE(OpenDescriptorModes(file).empty());

    // Five sessions that write: the descriptor for writing opens once and
    // stays; each session's own read-only descriptor closes.
    for (int i = 0; i < 5; ++i) {
        auto drive = layer->open(file);
        ASSERT_TRUE(drive);
        sector[0] = static_cast<uint8_t>(i + 1);
        EXPECT_TRUE(drive->writeAt(512, sector, 512));
        uint8_t back[512] = {};
        EXPECT_TRUE(drive->readAt(512, back, 512));
        EXPECT_EQ(back[0], i + 1);
    }
    // Five sessions closed their five read-only descriptors and no writable one. A single O_RDWR
    // descriptor is still open, and byte 512 holds 5, the value of the last session.
    seen = events.take();
    EXPECT_EQ(seen.closesAfterRead, 5);
    EXPECT_EQ(seen.closesAfterWrite, 0);
    EXPECT_EQ(OpenDescriptorModes(file), std::vector<int>{O_RDWR});
    EXPECT_EQ(static_cast<uint8_t>(FileBytes(file)[512]), 5);

    // The layer lets it go when it goes.
    layer.reset();
    // The kept descriptor closes only now, with the layer that owns it.
    EXPECT_EQ(events.take().closesAfterWrite, 1);
}

// Overwrites bytes of a file at an offset.
void Patch(const std::string& file, int64_t offset, const std::string& bytes)
{
    // Opening for both reading and writing keeps the rest of the file; opening for writing alone
    // would truncate it.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lowest byte first, as GPT fields are stored: 16384, or 0x4000, becomes the bytes 00 40 00 00.
std::string Le32Bytes(uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// One write and its expected outcome: where it starts, how many sectors it covers, and whether it
// should succeed.
struct SectorWrite {
    uint64_t lba;
    size_t sectors;
    bool passes;
};

// Writes a pattern at each place; the ones expected through change the
// expected image. Returns that image.
std::string WriteEach(platform::Drive& drive, const std::vector<SectorWrite>& writes, std::string image,
                      const std::string& name)
{
    for (const SectorWrite& w : writes) {
        const std::string pattern(w.sectors * 512, char(0xC3));
        EXPECT_EQ(drive.writeAt(int64_t(w.lba) * 512, pattern.data(), pattern.size()), w.passes)
            << name << ": " << w.sectors << " at LBA " << w.lba;
        // Writes expected to be refused leave the image alone. One that reports failure but still
        // changes bytes therefore shows when the caller compares this image with the file.
        if (w.passes)
            image.replace(w.lba * 512, pattern.size(), pattern);
    }
    return image;
}

// Each case lays a table on a fresh 8 MiB file, attempts its writes and then checks three things:
// the result of each write, the bytes of the whole file, and the reports. The bytes matter because
// a refusal that came after a partial write would still return false.
TEST_F(BlockDrivesTest, NoWriteReachesAPartitionTableOrAPartitionItNames)
{
    constexpr uint64_t kDisk = 16384;
    using Layout = std::function<bool(const std::string&)>;
    // Partitions are given as first sector and length, so {34, 8192} covers LBAs 34 to 34 + 8192 -
    // 1 = 8225. Starting at 34, it follows directly on the entry array, which ends at 33.
    const Layout gptFrom34 = [](const std::string& f) { return WriteGpt(f, {{34, 8192}}); };
    const Layout gptFrom2048 = [](const std::string& f) { return WriteGpt(f, {{2048, 8192}}); };
    const Layout gptHeaderless = [&](const std::string& f) {
        // Blanks both GPT headers, at LBA 1 and at the last sector, and leaves the protective MBR
        // in place. Patch returns nothing, so the comma with true makes the expression usable as a
        // result.
        return gptFrom34(f) && (Patch(f, 512, std::string(512, '\0')), Patch(f, (kDisk - 1) * 512, std::string(512, '\0')), true);
    };
    // With a protective MBR but no valid GPT, nobody can tell where the partitions lie, so every
    // sector counts as taken.
    const std::string wholeDisk = "the whole disk, as its protective MBR names no valid GPT (LBAs 0 to 16383)";
    struct Case {
        const char* name;
        Layout layout;
        // A write is refused whole if part of it is protected. {2047, 2, false} starts on a free
        // sector and reaches into partition 1, and its report names 2048, the first protected
        // sector, not 2047 where it began.
        std::vector<SectorWrite> writes;
        // The order is that in which the writes first meet each cause. A second write into the
        // same partition adds no line.
        std::vector<std::string> refusals;   // each cause once, after "at LBA "
    };
    // The boundaries follow from the layouts. {37, 2011} covers LBAs 37 to 2047 and keeps its
    // number 2 although it lies first on the disk. An array of 1024 entries of 128 bytes fills 256
    // sectors, LBAs 2 to 257, so 258 is free. With only 4 entries, LBAs up to 33 stay protected
    // all the same. The backup structures take the last 33 sectors, from 16384 - 33 = 16351.
    const Case cases[] = {
        {"an MBR whose partition 2 lies before partition 1",
         [](const std::string& f) { return WriteMbr(f, {{2048, 8192}, {37, 2011}}); },
         {{39, 1, false}, {36, 1, true}, {10, 1, true}, {37, 1, false}, {2048, 1, false}, {10240, 1, true}},
         {"39, inside partition 2 of its MBR (LBAs 37 to 2047)",
          "2048, inside partition 1 of its MBR (LBAs 2048 to 10239)"}},
        {"an ordinary MBR",
         [](const std::string& f) { return WriteMbr(f, {{2048, 8192}}); },
         {{39, 1, true}, {2047, 1, true}, {2047, 2, false}, {0, 1, false}},
         {"2048, inside partition 1 of its MBR (LBAs 2048 to 10239)", "0, inside its MBR (LBA 0)"}},
        {"an MBR entry of type 0 with a size, before partition 1",
         [](const std::string& f) { return WriteMbr(f, {{2048, 8192}, {36, 100, 2, 0}}); },
         {{39, 1, false}, {35, 1, true}},
         {"39, inside partition 2 of its MBR (LBAs 36 to 135)"}},
        {"an MBR whose entries carry the boot flag 0x80",
         [&](const std::string& f) {
             // Byte 446 is the boot flag of the first MBR entry. Entries are 16 bytes long, so 462
             // is the flag of the second.
             return WriteMbr(f, {{2048, 8192}, {37, 2011}}) && (Patch(f, 446, "\x80"), Patch(f, 462, "\x80"), true);
         },
         {{39, 1, false}},
         {"39, inside partition 2 of its MBR (LBAs 37 to 2047)"}},
        {"a GPT whose first partition starts at 34", gptFrom34,
         {{33, 1, false}, {1, 1, false}, {29, 5, false}, {34, 1, false}, {8225, 1, false}, {8226, 1, true}},
         {"33, inside its GPT header and partition-entry array (LBAs 1 to 33)",
          "34, inside partition 1 of its GPT (LBAs 34 to 8225)"}},
        {"an ordinary GPT", gptFrom2048,
         {{39, 1, true}, {34, 1, true}, {33, 1, false}, {2048, 1, false}, {kDisk - 33, 1, false}, {kDisk - 34, 1, true}},
         {"33, inside its GPT header and partition-entry array (LBAs 1 to 33)",
          "2048, inside partition 1 of its GPT (LBAs 2048 to 10239)",
          "16351, inside its backup GPT header and partition-entry array (LBAs 16351 to 16383)"}},
        {"a GPT whose primary header is damaged and whose backup is intact",
         [&](const std::string& f) { return gptFrom34(f) && (Patch(f, 512 + 60, "\xFF"), true); },
         {{39, 1, false}, {1, 1, false}},
         {"39, inside partition 1 of its GPT (LBAs 34 to 8225)",
          "1, inside its GPT header and partition-entry array (LBAs 1 to 33)"}},
        {"a protective MBR whose boot flag is 0x01",
         [&](const std::string& f) { return gptFrom34(f) && (Patch(f, 446, "\x01"), true); },
         {{39, 1, false}},
         {"39, inside partition 1 of its GPT (LBAs 34 to 8225)"}},
        {"a GPT of only 4 entries whose first partition starts at 34",
         [](const std::string& f) { return WriteGpt(f, {{34, 8192}}, 4); },
         {{33, 1, false}, {3, 1, false}, {34, 1, false}},
         {"33, inside its GPT header and partition-entry array (LBAs 1 to 33)",
          "34, inside partition 1 of its GPT (LBAs 34 to 8225)"}},
        {"a partition named by entry 200 of a 1024-entry array",
         [](const std::string& f) { return WriteGpt(f, {{2048, 2048}, {4096, 2048, 200}}, 1024); },
         {{257, 1, false}, {258, 1, true}, {4100, 1, false}, {6144, 1, true}},
         {"257, inside its GPT header and partition-entry array (LBAs 1 to 257)",
          "4100, inside partition 200 of its GPT (LBAs 4096 to 6143)"}},
        {"a protective MBR whose GPT headers are both gone", gptHeaderless,
         {{33, 1, false}, {34, 1, false}, {kDisk - 40, 1, false}},
         {"33, inside " + wholeDisk}},
        {"a GPT header whose entry array lies past the disk's end",
         [&](const std::string& f) {
             // Writes the GPT again, points the entry array field of the primary header at LBA
             // 16384, one past the last sector, and blanks the backup header so that it cannot
             // stand in. What remains is a protective MBR without a usable GPT.
             return gptHeaderless(f) && WriteGpt(f, {{34, 8192}}) && (Patch(f, 512 + 72, Le32Bytes(kDisk)), true)
                    && (Patch(f, (kDisk - 1) * 512, std::string(512, '\0')), true);
         },
         {{39, 1, false}, {kDisk - 1, 1, false}},
         {"39, inside " + wholeDisk}},
        // libblkid and the kernel take it for no table, fdisk for an MBR.
        {"a boot sector whose entries are not marked, which fdisk reads as an MBR all the same",
         [&](const std::string& f) { return WriteMbr(f, {{37, 100}}) && (Patch(f, 446, "\x12"), true); },
         {{39, 1, false}, {0, 1, false}, {137, 1, true}},
         {"39, inside partition 1 of its MBR (LBAs 37 to 136)", "0, inside its MBR (LBA 0)"}},
        {"no partition table: entries without the MBR's signature",
         [&](const std::string& f) { return WriteMbr(f, {{37, 100}}) && (Patch(f, 510, std::string(2, '\0')), true); },
         {{39, 1, true}, {0, 1, true}},
         {}},
    };
    // Gives each case a file of its own, so no table or write carries over from the case before.
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = makeFile(("disk" + std::to_string(n++)).c_str(), kDisk);
        ASSERT_TRUE(c.layout(file)) << c.name;
        // A new layer for each case starts with an empty list of refusals.
        FileBackedDrives layer({file});
        ASSERT_TRUE(layer.checkAccess().empty()) << c.name;
        auto drive = layer.open(file);
        ASSERT_TRUE(drive) << c.name;
        // The file is read here before the first write, so the expected image starts from the
        // layout just made.
        const std::string expected = WriteEach(*drive, c.writes, FileBytes(file), c.name);
        // Every sector as it was, but for the writes let through.
        EXPECT_TRUE(FileBytes(file) == expected) << c.name;
        // One report for each cause, however many writes it refused.
        std::vector<std::string> reports;
        for (const std::string& r : c.refusals)
            reports.push_back("refused to write " + file + " at LBA " + r);
        EXPECT_EQ(layer.refusals(), reports) << c.name;
    }
}

TEST_F(BlockDrivesTest, AWholeDeviceThatHoldsAFileSystemOrSwapIsRefused)
{
    std::string why;
    const std::string ext4 = makeFile("ext4", 16384);
    // Without the tool the test is skipped, not failed, as there is then nothing to examine.
    if (!MakeExt4(ext4, why))
        GTEST_SKIP() << "cannot make a file system here: " << why;
    const std::string swap = makeFile("swap", 16384);
    if (!RunTool({"mkswap", "-q", swap}, why))
        GTEST_SKIP() << "cannot make a swap area here: " << why;
    // Both disks go into one layer, which shows that a problem with the first does not hide the
    // second and that the lines follow the order of the paths.
    FileBackedDrives layer({ext4, swap});
    EXPECT_EQ(layer.checkAccess(), (std::vector<std::string>{ext4 + " holds a file system (ext4) on its whole device",
                                                              swap + " holds a swap area on its whole device"}));
    // Neither way in gets round the check: open() refuses the one and openToProbe() the other.
    EXPECT_EQ(layer.open(ext4), nullptr);
    EXPECT_EQ(layer.openToProbe(swap), nullptr);
}

TEST_F(BlockDrivesTest, WhatATableNamesIsReadAgainBeforeEveryProbe)
{
    const std::string file = makeFile("disk", 16384);
    ASSERT_TRUE(WriteMbr(file, {{2048, 8192}}));
    FileBackedDrives layer({file});
    ASSERT_TRUE(layer.checkAccess().empty());
    const std::string pattern(512, char(0xC3));
    {
        // LBA 39 is free at this point, as partition 1 starts at 2048. The write has to succeed,
        // or the refusal below would prove nothing about the changed table.
        auto probed = layer.openToProbe(file);
        ASSERT_TRUE(probed && probed->writeAt(39 * 512, pattern.data(), 512));
    }
    // A partition over LBA 39 written into the table behind the layer's back
    // and a file system made on the whole disk: the next probe writes
    // nothing there.
    ASSERT_TRUE(WriteMbr(file, {{2048, 8192}, {37, 2011}}));
    // Taken after the new table is written, so that the table counts as part of what must stay.
    std::string expected = FileBytes(file);
    auto probed = layer.openToProbe(file);
    ASSERT_TRUE(probed);
    // The same layer object is still in use, so a refusal means that it read the table again and
    // did not rely on what it found the first time.
    EXPECT_FALSE(probed->writeAt(40 * 512, pattern.data(), 512));
    EXPECT_TRUE(FileBytes(file) == expected);
    EXPECT_EQ(layer.refusals(), std::vector<std::string>{"refused to write " + file
                                                         + " at LBA 40, inside partition 2 of its MBR (LBAs 37 to 2047)"});
    std::string why;
    if (!MakeExt4(file, why))
        GTEST_SKIP() << "cannot make a file system here: " << why;
    expected = FileBytes(file);
    probed = layer.openToProbe(file);
    // The probe still opens, unlike in the test before, where the file system was there from the
    // start. Here the refusal comes with the write.
    ASSERT_TRUE(probed);
    // LBA 4000 lay inside partition 1 of the old table, yet the report has to name the file
    // system, which covers the whole device.
    EXPECT_FALSE(probed->writeAt(4000 * 512, pattern.data(), 512));
    EXPECT_TRUE(FileBytes(file) == expected);
    EXPECT_EQ(layer.refusals().back(),
              "refused to write " + file + " at LBA 4000: " + file + " holds a file system (ext4) on its whole device");
}

// The real layer, with its reports kept and, when asked, without its
// examination of the path before opening.
class KeptReports : public platform::BlockDriveLayer {
public:
    KeptReports(std::vector<std::string> paths, bool examine) : BlockDriveLayer(std::move(paths)), m_examine(examine)
    {
    }
    std::vector<std::string> reports;

protected:
    std::string refusalOf(const std::string& path, unsigned mode, uint64_t rdev) override
    {
        // An empty string means no objection. Without the examination, open() gets as far as the
        // device itself, which then has to give the reason.
        return m_examine ? BlockDriveLayer::refusalOf(path, mode, rdev) : std::string();
    }
    // Collects the lines, so a test can compare their text and their number.
    void reportRefusal(const std::string& line) override { reports.push_back(line); }

private:
    bool m_examine;
};

TEST_F(BlockDrivesTest, NoWriteReachesAPartitionTheKernelListsOrAReadOnlyDevice)
{
    // The kernel lists a partition that no table on the disk names.
    const std::string file = makeFile("loop", 16384);
    LoopDevice loop;
    std::string why, partition;
    if (!loop.attach(file, why))
        GTEST_SKIP() << "no loop device: " << why;
    // Start and length are in bytes here: 37 * 512 and 2011 * 512 give LBAs 37 to 2047. The file
    // holds no table, so the kernel's list is the only source for this partition.
    if (!loop.addPartition(2, 37 * 512, 2011 * 512, partition, why))
        GTEST_SKIP() << "cannot make a partition of a loop device here: " << why;
    {
        KeptReports layer({loop.path()}, true);
        ASSERT_TRUE(layer.checkAccess().empty());
        auto drive = layer.open(loop.path());
        ASSERT_TRUE(drive);
        // Tests both edges: 2047 is the last sector inside, while 36 and 2048 lie just outside.
        const std::vector<SectorWrite> writes = {{39, 1, false}, {2047, 1, false}, {36, 1, true}, {2048, 1, true}};
        const std::string expected = WriteEach(*drive, writes, FileBytes(file), "a listed partition");
        drive.reset();
        EXPECT_TRUE(FileBytes(file) == expected);
        const std::string report =
            "refused to write " + loop.path() + " at LBA 39, inside partition 2, " + partition + " (LBAs 37 to 2047)";
        // Two writes were refused, but for one cause, so a single line is expected.
        EXPECT_EQ(layer.reports, std::vector<std::string>{report});
    }

    // A read-only device is refused whether the examination before opening
    // sees it or only the opened device tells.
    const std::string image = makeFile("read-only");
    LoopDevice readOnly;
    // Failing here is an error and not a reason to skip, because this test has already attached a
    // loop device.
    ASSERT_TRUE(readOnly.attach(image, why, true)) << why;
    // The message has to be the same both ways, so a caller cannot tell which of the two checks
    // found it.
    for (bool examine : {true, false}) {
        KeptReports layer({readOnly.path()}, examine);
        EXPECT_EQ(layer.checkAccess(), std::vector<std::string>{readOnly.path() + " is read-only"}) << examine;
        EXPECT_EQ(layer.open(readOnly.path()), nullptr) << examine;
    }
}

// Writes 512 bytes at an LBA of a device through its own path, as another
// program does.
bool WriteThrough(const std::string& device, uint64_t lba, const std::string& sector)
{
    const int fd = ::open(device.c_str(), O_WRONLY | O_CLOEXEC);
    // fsync pushes the data out of the page cache to the device before the caller goes on, so the
    // write is on the disk when the layer next looks.
    const bool ok = fd >= 0 && ::pwrite(fd, sector.data(), 512, off_t(lba) * 512) == 512 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

TEST_F(BlockDrivesTest, WhatAppearsBetweenProbesIsProtectedFromTheNextWriteOn)
{
    const std::string file = makeFile("loop", 16384);
    ASSERT_TRUE(WriteMbr(file, {{2048, 8192}}));
    LoopDevice loop;
    std::string why;
    if (!loop.attach(file, why))
        GTEST_SKIP() << "no loop device: " << why;
    // Checks the tools before anything is written, so that a missing one skips the test and does
    // not fail it halfway.
    for (const char* tool : {"sfdisk", "partx", "mkfs.ext4"})
        if (SystemTool(tool).empty())
            GTEST_SKIP() << "no " << tool << " here";
    KeptReports layer({loop.path()}, true);
    ASSERT_TRUE(layer.checkAccess().empty());
    // Opened as for polling, not for a probe: only the kernel's view and the
    // disk's statistics can tell the layer what changed.
    auto drive = layer.open(loop.path());
    ASSERT_TRUE(drive);
    // Three different fills tell apart the probe's own write, its second write and the write of
    // someone else.
    const std::string mine(512, char(0xC3)), more(512, char(0x3C)), users(512, char(0x77));
    std::string kept39(512, '\0'), kept40(512, '\0');
    // A probe at LBA 39 that put back what it found, and one at LBA 40 still
    // under way.
    ASSERT_TRUE(drive->readAt(39 * 512, kept39.data(), 512));
    ASSERT_TRUE(drive->writeAt(39 * 512, mine.data(), 512));
    ASSERT_TRUE(drive->writeAt(39 * 512, kept39.data(), 512));
    ASSERT_TRUE(drive->readAt(40 * 512, kept40.data(), 512));
    // Left changed on purpose. LBA 39 holds its old content again, so its probe is over, while LBA
    // 40 still waits for its content to be put back.
    ASSERT_TRUE(drive->writeAt(40 * 512, mine.data(), 512));

    // A partition over both, written into the table and listed as a user
    // does it.
    ASSERT_TRUE(RunTool({"sfdisk", "-q", "--no-reread", "--no-tell-kernel", "--append", loop.path()}, why,
                        "start=37, size=2011, type=83\n"))
        << why;
    ASSERT_TRUE(RunTool({"partx", "-a", loop.path()}, why)) << why;
    std::string expected = FileBytes(file);
    // The probe here had already restored the sector, so this would be a new write into what is
    // now a user's partition.
    EXPECT_FALSE(drive->writeAt(39 * 512, more.data(), 512));
    // The probe under way may still change and put back its own sector...
    EXPECT_TRUE(drive->writeAt(40 * 512, more.data(), 512));
    expected.replace(40 * 512, 512, more);
    // ...until someone else writes there.
    ASSERT_TRUE(WriteThrough(loop.path() + "p2", 3, users));
    expected.replace(40 * 512, 512, users);
    // Putting back the old content would now destroy the other program's data. The layer may
    // restore a sector only while it still holds what the layer itself wrote there.
    EXPECT_FALSE(drive->writeAt(40 * 512, kept40.data(), 512));
    EXPECT_TRUE(FileBytes(file) == expected);
    // The refusal at LBA 40 has the same cause as the one at 39 and adds no line.
    EXPECT_EQ(layer.reports, std::vector<std::string>{"refused to write " + loop.path() + " at LBA 39, inside partition 2, "
                                                      + loop.path() + "p2 (LBAs 37 to 2047)"});

    // A file system made on the whole device: nothing is written anywhere.
    ASSERT_TRUE(MakeExt4(loop.path(), why)) << why;
    expected = FileBytes(file);
    // LBA 12000 lies past partition 1, which ends at 10239, so only the file system can be the
    // cause.
    EXPECT_FALSE(drive->writeAt(12000 * 512, mine.data(), 512));
    EXPECT_TRUE(FileBytes(file) == expected);
    // The size is asserted first, because the next line reads the second element.
    ASSERT_EQ(layer.reports.size(), 2u);
    EXPECT_EQ(layer.reports[1], "refused to write " + loop.path() + " at LBA 12000: " + loop.path()
                                    + " holds a file system (ext4) on its whole device");
}

TEST_F(BlockDrivesTest, ALoopDeviceStackedOnTheDiskIsProtectedHoweverItsBackingIsNamed)
{
    struct Case {
        const char* name;
        bool throughARemovedNode;   // attached through a node of the disk removed since
    };
    const Case cases[] = {{"the disk's own path", false}, {"a node of the disk removed since", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = makeFile(c.throughARemovedNode ? "removed" : "own", 16384);
        ASSERT_TRUE(WriteMbr(file, {{2048, 8192}}));
        LoopDevice loop;
        std::string why;
        if (!loop.attach(file, why))
            GTEST_SKIP() << "no loop device: " << why;
        // The layer and its drive exist before the stacked device does, so the layer has to notice
        // the device while it runs.
        KeptReports layer({loop.path()}, true);
        ASSERT_TRUE(layer.checkAccess().empty());
        auto drive = layer.open(loop.path());
        ASSERT_TRUE(drive);
        const std::string mine(512, char(0xC3));

        std::string backing = loop.path();
        if (c.throughARemovedNode) {
            struct stat st{};
            backing = folder.filePath(QStringLiteral("node")).toStdString();
            ASSERT_EQ(::stat(loop.path().c_str(), &st), 0);
            // Makes a second name for the same disk by using its device number. Once that name is
            // removed, the path no longer leads back to the disk, and only the device number can
            // connect the two.
            ASSERT_EQ(::mknod(backing.c_str(), S_IFBLK | 0600, st.st_rdev), 0) << std::strerror(errno);
        }
        LoopDevice stacked;
        LoopOptions at;
        // 16384 bytes are 32 sectors and the limit of 1 MiB is 2048 sectors, so the stacked device
        // covers LBAs 32 to 2079.
        at.offset = 16384;
        at.sizeLimit = 1 << 20;
        ASSERT_TRUE(stacked.attach(backing, at, why)) << why;
        if (c.throughARemovedNode) {
            ASSERT_EQ(::unlink(backing.c_str()), 0);
        }
        // 2079 is the last sector covered. 20 lies before the device and outside partition 1, so
        // it has to pass.
        const std::string expected = WriteEach(*drive, {{39, 1, false}, {2079, 1, false}, {20, 1, true}},
                                               FileBytes(file), c.name);
        EXPECT_TRUE(FileBytes(file) == expected);
        EXPECT_EQ(layer.reports, std::vector<std::string>{"refused to write " + loop.path() + " at LBA 39, inside loop "
                                                          "device " + stacked.path() + " (LBAs 32 to 2079)"});
    }
}

// The sectors the kernel counts as read from a disk, from its statistics.
uint64_t SectorsRead(const std::string& device)
{
    // For /dev/loop3 this reads /sys/class/block/loop3/stat, where the third number counts the
    // sectors read. The two before it are read only to get past them.
    std::ifstream stat("/sys/class/block/" + device.substr(device.rfind('/') + 1) + "/stat");
    uint64_t ios = 0, merges = 0, sectors = 0;
    stat >> ios >> merges >> sectors;
    return sectors;
}

// A page written straight to the device, past any cache, as a busy file
// system writes.
bool WritePageDirect(const std::string& device, uint64_t lba)
{
    void* page = nullptr;
    // O_DIRECT needs an aligned buffer, and the offset and length have to be aligned as well.
    // Callers therefore pass an LBA that is a multiple of 8, which is 4096 bytes.
    if (::posix_memalign(&page, 4096, 4096) != 0)
        return false;
    std::memset(page, 0x6B, 4096);
    const int fd = ::open(device.c_str(), O_WRONLY | O_DIRECT | O_CLOEXEC);
    const bool ok = fd >= 0 && ::pwrite(fd, page, 4096, off_t(lba) * 512) == 4096;
    if (fd >= 0)
        ::close(fd);
    std::free(page);
    return ok;
}

TEST_F(BlockDrivesTest, WritesInsideAListedPartitionAreNoCauseToReadTheDiskAgain)
{
    const std::string file = makeFile("busy", 16384);
    ASSERT_TRUE(WriteMbr(file, {{2048, 8192}}));
    LoopDevice loop;
    std::string why;
    if (!loop.attach(file, why))
        GTEST_SKIP() << "no loop device: " << why;
    for (const char* tool : {"sfdisk", "partx", "mkfs.ext4"})
        if (SystemTool(tool).empty())
            GTEST_SKIP() << "no " << tool << " here";
    // Lists partition 1 with the kernel, so that writes through it are counted for the partition
    // as well as for the disk.
    ASSERT_TRUE(RunTool({"partx", "-a", loop.path()}, why)) << why;
    KeptReports layer({loop.path()}, true);
    ASSERT_TRUE(layer.checkAccess().empty());
    auto drive = layer.open(loop.path());
    ASSERT_TRUE(drive);
    const std::string mine(512, char(0xC3));
    std::string kept(512, '\0');
    // One full cycle of reading, changing and restoring before the counting starts, so reads the
    // layer needs only once do not disturb the comparison.
    ASSERT_TRUE(drive->readAt(39 * 512, kept.data(), 512));
    ASSERT_TRUE(drive->writeAt(39 * 512, mine.data(), 512));
    ASSERT_TRUE(drive->writeAt(39 * 512, kept.data(), 512));

    // Another disk, mounted and unmounted while the manager runs.
    const std::string otherFile = makeFile("other", 16384);
    LoopDevice other;
    ASSERT_TRUE(MakeExt4(otherFile, why)) << why;
    ASSERT_TRUE(other.attach(otherFile, why)) << why;
    const std::string mountPoint = folder.filePath(QStringLiteral("mnt")).toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mountPoint)));

    // A mounted partition at work between the polling cycle's writes, and
    // mounts elsewhere: the layer reads nothing from the disk to tell it
    // stayed as it was.
    const uint64_t readBefore = SectorsRead(loop.path());
    // The LBAs are relative to the partition, and the last page ends well inside its 8192 sectors.
    for (uint64_t lba : {0, 8, 800, 4096}) {
        ASSERT_TRUE(WritePageDirect(loop.path() + "p1", lba));
        {
            // The mount lasts for the inner scope. The first write of the cycle runs with it in
            // place and the second after it has gone, so each follows a change in the mounts.
            ReadOnlyMount mounted;
            ASSERT_TRUE(mounted.mount(other.path(), mountPoint, "ext4", why)) << why;
            EXPECT_TRUE(drive->writeAt(39 * 512, mine.data(), 512)) << lba;
        }
        EXPECT_TRUE(drive->writeAt(39 * 512, kept.data(), 512)) << lba;
    }
    // Unchanged although the disk was written to all the time: the layer must tell writes inside a
    // listed partition from writes elsewhere on the disk without reading.
    EXPECT_EQ(SectorsRead(loop.path()) - readBefore, 0u);

    // A table entry written outside the partitions, the kernel not told: the
    // disk is read again before the next write, which is refused.
    ASSERT_TRUE(RunTool({"sfdisk", "-q", "--no-reread", "--no-tell-kernel", "--append", loop.path()}, why,
                        "start=37, size=2011, type=83\n"))
        << why;
    // Taken after sfdisk has run, so the new table entry belongs to the expected image.
    const std::string expected = FileBytes(file);
    EXPECT_FALSE(drive->writeAt(39 * 512, mine.data(), 512));
    EXPECT_TRUE(FileBytes(file) == expected);
    // The cause is given as partition 2 of the MBR and not as a device of the kernel, so it can
    // only come from reading the table again.
    EXPECT_EQ(layer.reports, std::vector<std::string>{"refused to write " + loop.path()
                                                      + " at LBA 39, inside partition 2 of its MBR (LBAs 37 to 2047)"});
}

// A loop device left as a user leaves it who added a partition by hand and
// then detached it: the kernel still lists the partition for that number.
// Returns the number, or -1.
int LeaveAPartitionListed(const std::string& file)
{
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    // Asks for the number of an unused loop device. Nothing reserves it, so another program may
    // take it before it is configured below.
    const int n = control >= 0 ? ::ioctl(control, LOOP_CTL_GET_FREE) : -1;
    if (control >= 0)
        ::close(control);
    const int backing = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    const int fd = n >= 0 ? ::open(("/dev/loop" + std::to_string(n)).c_str(), O_RDWR | O_CLOEXEC) : -1;
    loop_config config{};
    config.fd = static_cast<uint32_t>(backing);
    blkpg_partition part{};
    // Start and length are in bytes: one partition of 1 MiB, 1 MiB into the device.
    part.start = 1 << 20;
    part.length = 1 << 20;
    part.pno = 1;
    blkpg_ioctl_arg arg{};
    arg.op = BLKPG_ADD_PARTITION;
    arg.datalen = sizeof part;
    arg.data = &part;
    // The descriptors are checked before the ioctl, so a failed open never reaches the kernel as a
    // descriptor number.
    const bool made = backing >= 0 && fd >= 0 && ::ioctl(fd, LOOP_CONFIGURE, &config) == 0;
    const bool added = made && ::ioctl(fd, BLKPG, &arg) == 0;
    // Detaches even if adding the partition failed, so the device does not stay in use. It is the
    // partition, not the attachment, that should be left over.
    if (made)
        ::ioctl(fd, LOOP_CLR_FD, 0);
    if (fd >= 0)
        ::close(fd);
    if (backing >= 0)
        ::close(backing);
    return added ? n : -1;
}

TEST_F(BlockDrivesTest, ALoopDeviceForTestsListsNoPartitionOfAnEarlierUser)
{
    const std::string file = makeFile("loop", 16384);
    const int n = LeaveAPartitionListed(file);
    const std::string device = "/dev/loop" + std::to_string(n);
    // The number is tested first, since -1 would give a path that names no device. An empty list
    // means the kernel dropped the partition by itself, and then there is nothing to test.
    if (n < 0 || ListedPartitions(device).empty())
        GTEST_SKIP() << "cannot leave a partition listed for a detached loop device here";
    {
        LoopDevice loop;
        LoopOptions same;
        // The same number has to be used again, because the leftover partition belongs to that
        // device.
        same.number = n;
        std::string why;
        if (!loop.attach(file, same, why))
            GTEST_SKIP() << "another program took " << device << ": " << why;
        EXPECT_EQ(ListedPartitions(device), std::vector<std::string>{});
        std::string partition;
        ASSERT_TRUE(loop.addPartition(2, 1 << 20, 1 << 20, partition, why)) << why;
        // Only p2 may appear. The old partition had number 1, so the two cannot be confused.
        EXPECT_EQ(ListedPartitions(device), std::vector<std::string>{"loop" + std::to_string(n) + "p2"});
    }
    // Nor does it leave one to the next user.
    EXPECT_EQ(ListedPartitions(device), std::vector<std::string>{});
}

TEST_F(BlockDrivesTest, ModelAndSerialAreReadOnceUntilTheDevicesChange)
{
    const std::string file = makeFile("disk");
    // The folder is named after the last part of the disk's path, below the identity root that the
    // layer is given.
    const std::string identity = folder.filePath(QStringLiteral("identity/disk")).toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(identity)));
    WriteText(identity + "/model", "KV Volume  \n");
    // A blank serial makes the layer turn to vpd_pg80, whose text it has to report.
    WriteText(identity + "/serial", "\n");
    // The explicit length 4 is needed because the header holds zero bytes, where a plain C string
    // would end. Its last byte, 5, is the length of "SN-01".
    WriteText(identity + "/vpd_pg80", std::string("\0\x80\0\x05", 4) + "SN-01");
    FileEvents modelReads({identity + "/model"});
    ASSERT_TRUE(modelReads.watching());

    FileBackedDrives layer({file}, folder.filePath(QStringLiteral("identity")).toStdString());
    // Opens a new session on each call, so an identity kept in the session alone would be read
    // again each time. The expected model has lost its trailing blanks and newline.
    auto identify = [&] {
        auto drive = layer.open(file);
        std::string model, serial;
        EXPECT_TRUE(drive && drive->queryProperty(model, serial));
        EXPECT_EQ(model, "KV Volume");
        EXPECT_EQ(serial, "SN-01");
    };
    for (int i = 0; i < 10; ++i)
        identify();
    EXPECT_EQ(modelReads.take().opens, 1);

    // Drops what the layer remembers, so the two calls after it cost one read together: the first
    // reads and the second uses the kept answer.
    layer.reenumerate();
    identify();
    identify();
    EXPECT_EQ(modelReads.take().opens, 1);

    // Another device in the same place: its identity is read again, and the
    // descriptor kept for the old one goes, so writes reach the new one.
    {
        // This write makes the layer keep a writable descriptor for the old file. Without it there
        // would be nothing to let go of below.
        auto drive = layer.open(file);
        uint8_t sector[512] = {1};
        ASSERT_TRUE(drive && drive->writeAt(0, sector, 512));
    }
    // Started before the rename, so the watch stays with the old file and sees its descriptor
    // close.
    FileEvents oldDevice({file});
    const std::string replacement = makeFile("new");
    // The path stays the same but now leads to another file, so the path alone cannot tell the
    // layer that the device changed.
    ASSERT_EQ(std::rename(replacement.c_str(), file.c_str()), 0);
    identify();
    EXPECT_EQ(modelReads.take().opens, 1);
    EXPECT_EQ(oldDevice.take().closesAfterWrite, 1);
    {
        auto drive = layer.open(file);
        uint8_t sector[512] = {2};
        ASSERT_TRUE(drive && drive->writeAt(0, sector, 512));
    }
    // Read through the path, this is the new file. A write through the old descriptor would have
    // gone to the replaced file and left 0 here.
    EXPECT_EQ(FileBytes(file)[0], 2);
}

}  // namespace
