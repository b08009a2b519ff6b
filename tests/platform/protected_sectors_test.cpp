// The tables of a disk as each of the system's readers reads them, through
// the block-drive layer over image files (its test seam): what libblkid,
// libfdisk or the kernel's rules name is never written, a disk whose sector 0
// two of them take for different things is refused whole, and tables beyond
// reason protect the whole disk, without a hang or a large allocation (a GPT
// header beyond its format's bounds before any library reads the disk); a
// whole device that another block layer (md RAID, LVM2, LUKS) claims by its
// signature is refused whole.

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/block_drives.h"
#include "platform/protected_sectors.h"
#include "tests/support/file_drives.h"
#include "tests/support/loop_device.h"
#include "tests/support/table_images.h"

namespace {

constexpr uint64_t kDisk = 16384;
// Past 2^32 sectors: a sparse image of a little more than 2 TiB.
constexpr uint64_t kExtendedPast32Bits = 0xFFFFF000;
constexpr uint64_t kLargeDisk = kExtendedPast32Bits + 0x200000;
constexpr uint64_t kLogicalPast32Bits = kExtendedPast32Bits + 0x2000;

// One sector of a file, read alone: the images may be large and sparse.
std::string SectorOf(const std::string& file, uint64_t lba)
{
    std::string sector(512, '\0');
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t n = fd >= 0 ? ::pread(fd, &sector[0], 512, off_t(lba * 512)) : -1;
    if (fd >= 0)
        ::close(fd);
    return n == 512 ? sector : std::string();
}

struct SectorWrite {
    uint64_t lba;
    bool passes;
};

struct Layout {
    const char* name;
    uint64_t sectors;
    std::function<bool(const std::string&)> make;
    std::vector<SectorWrite> writes;
    std::vector<std::string> refusals;   // each cause once, after "refused to write FILE at LBA "
};

class ProtectedSectorsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    std::string image(const Layout& layout)
    {
        const std::string path = folder.filePath(QString::number(++made)).toStdString();
        EXPECT_TRUE(MakeSparseFile(path, layout.sectors * 512)) << layout.name;
        EXPECT_TRUE(layout.make(path)) << layout.name;
        return path;
    }

    // Admits the image, writes one sector at each place through the layer:
    // the ones expected through change it, the others leave it as it was.
    // Each cause is reported once.
    void expectWrites(const Layout& layout)
    {
        SCOPED_TRACE(layout.name);
        const std::string file = image(layout);
        FileBackedDrives layer({file});
        ASSERT_EQ(layer.checkAccess(), std::vector<std::string>{});
        auto drive = layer.open(file);
        ASSERT_TRUE(drive);
        const std::string pattern(512, char(0xC3));
        for (const SectorWrite& w : layout.writes) {
            const std::string before = SectorOf(file, w.lba);
            EXPECT_EQ(drive->writeAt(int64_t(w.lba) * 512, pattern.data(), 512), w.passes) << "LBA " << w.lba;
            EXPECT_TRUE(SectorOf(file, w.lba) == (w.passes ? pattern : before)) << "LBA " << w.lba;
        }
        std::vector<std::string> reports;
        for (const std::string& r : layout.refusals)
            reports.push_back("refused to write " + file + " at LBA " + r);
        EXPECT_EQ(layer.refusals(), reports);
    }

    QTemporaryDir folder;
    int made = 0;
};

TEST_F(ProtectedSectorsTest, WhatAnyReaderNamesIsNeverWritten)
{
    const Layout layouts[] = {
        // fdisk, sfdisk and partx list it; libblkid's probe says nothing
        // while its partition list holds the label.
        {"a whole-disk BSD disklabel, slice a at LBAs 36 to 135", kDisk,
         [](const std::string& f) { return WriteBsdDisklabel(f, {{36, 100}}, kDisk); },
         {{39, false}, {135, false}, {1, false}, {136, true}, {35, true}},
         {"39, inside partition 1 of its bsd partition table (LBAs 36 to 135)",
          "1, inside its bsd partition table (LBA 1)"}},
        // libblkid reads the GPT alone; fdisk reads the MBR beside it.
        {"a hybrid MBR whose entry 3 lies at LBAs 35 to 54", kDisk,
         [](const std::string& f) {
             return WriteGpt(f, {{2048, 8192}})
                    && WriteMbr(f, {{1, 2047, 1, 0xEE}, {2048, 8192, 2, 0x83}, {35, 20, 3, 0x0C}});
         },
         {{39, false}, {54, false}, {55, true}, {34, true}},
         {"39, inside partition 3 of its hybrid MBR (LBAs 35 to 54)"}},
        // libblkid drops an entry before the first usable LBA; the kernel
        // and fdisk list it.
        {"a GPT whose only entry covers LBAs 10 to 3000, first usable LBA 34", kDisk,
         [](const std::string& f) { return WriteGpt(f, {{10, 2991}}); },
         {{39, false}, {3000, false}, {3001, true}},
         {"39, inside partition 1 of its GPT (LBAs 10 to 3000)"}},
        // libblkid sums the chain in 32 bits, finds the logical partition
        // at LBA 4096, outside the extended one, and drops it; the kernel
        // and fdisk list it past 2^32.
        {"a chain of extended partitions past 2^32 sectors", kLargeDisk,
         [](const std::string& f) {
             return WriteMbr(f, {{kExtendedPast32Bits, 0x1000, 1, 0x05}})
                    && WriteBootRecord(f, kExtendedPast32Bits, {{0x2000, 0x1000, 1, 0x83}});
         },
         {{39, true}, {kLogicalPast32Bits, false}, {kLogicalPast32Bits + 0xFFF, false}, {kExtendedPast32Bits, false}},
         {std::to_string(kLogicalPast32Bits) + ", inside partition 5 of its MBR (LBAs "
              + std::to_string(kLogicalPast32Bits) + " to " + std::to_string(kLogicalPast32Bits + 0xFFF) + ")",
          std::to_string(kExtendedPast32Bits) + ", inside partition 1 of its MBR (LBAs "
              + std::to_string(kExtendedPast32Bits) + " to " + std::to_string(kExtendedPast32Bits + 0xFFF) + ")"}},
        // fdisk follows an extended entry of size 0, which libblkid and the
        // kernel skip, to the record at its first LBA.
        {"an extended entry of size 0 at LBA 39 whose record names LBAs 40 to 139", kDisk,
         [](const std::string& f) {
             return WriteMbr(f, {{39, 0, 2, 0x05}}) && WriteBootRecord(f, 39, {{1, 100, 1, 0x83}});
         },
         {{39, false}, {40, false}, {38, true}, {140, true}},
         {"39, inside an extended boot record of its MBR (LBA 39)",
          "40, inside partition 5 of its MBR (LBAs 40 to 139)"}},
        // libblkid and the kernel take the backup or nothing; fdisk takes the
        // primary, with its array where its header places it.
        {"a primary GPT of 256-byte entries at LBA 39, a valid backup of 128-byte ones", kDisk,
         [](const std::string& f) {
             return WriteGpt(f, {{2048, 2048}}) && WriteGptEntryArray(f, 1, 39, 128, 256, {{2048, 2048}});
         },
         {{39, false}, {102, false}, {103, true}, {34, true}},
         {"39, inside its GPT partition-entry array (LBAs 39 to 102)"}},
        // The kernel lists subpartitions wherever they lie; libblkid drops
        // those outside their partition, fdisk reads none.
        {"a Solaris x86 partition at LBAs 2 to 31 whose slice 0 lies at LBAs 36 to 135", kDisk,
         [](const std::string& f) { return WriteMbr(f, {{2, 30, 1, 0x82}}) && WriteSolarisVtoc(f, 2, {{34, 100}}); },
         {{39, false}, {135, false}, {136, true}, {35, true}},
         {"39, inside slice 0 of its Solaris x86 partition 1 (LBAs 36 to 135)"}},
        {"a Minix partition from LBA 2048 whose subpartition lies at LBAs 36 to 135", kDisk,
         [](const std::string& f) {
             return WriteMbr(f, {{2048, 2048, 1, 0x81}}) && WriteBootRecord(f, 2048, {{36, 100, 1, 0x81}});
         },
         {{39, false}, {135, false}, {136, true}, {35, true}},
         {"39, inside subpartition 1 of its Minix partition 1 (LBAs 36 to 135)"}},
        // The MBR's own sector read as the kernel reads it: entries whose
        // boot flag is 0 or 0x80, whatever their type.
        {"an ordinary GPT, first partition at 2048", kDisk,
         [](const std::string& f) { return WriteGpt(f, {{2048, 8192}}); },
         {{39, true}, {34, true}, {2047, true}, {2048, false}},
         {"2048, inside partition 1 of its GPT (LBAs 2048 to 10239)"}},
        {"an ordinary MBR, first partition at 2048", kDisk,
         [](const std::string& f) { return WriteMbr(f, {{2048, 8192}}); },
         {{39, true}, {1, true}, {2048, false}},
         {"2048, inside partition 1 of its MBR (LBAs 2048 to 10239)"}},
    };
    for (const Layout& layout : layouts)
        expectWrites(layout);
}

TEST_F(ProtectedSectorsTest, ADiskWhoseSectorZeroTheReadersTakeDifferentlyIsRefusedWhole)
{
    const std::string said = " is read differently by the system's tools at sector 0 ";
    struct Case {
        Layout layout;
        std::string takes;
    };
    // An aix label's magic, with its LVM record at LBA 7, over an MBR whose
    // entry the kernel takes for Linux's: then it reads the MBR.
    const auto aixOver = [](uint8_t type) {
        return [type](const std::string& f) {
            return WriteMbr(f, {{36, 100, 1, type}}) && WriteBytes(f, 0, "\xC9\xC2\xD4\xC1")
                   && WriteBytes(f, 7 * 512, "_LVM");
        };
    };
    const std::string aixAndMbr = "(libblkid: aix; fdisk: nothing; the kernel: dos)";
    const Case cases[] = {
        {{"an aix label's magic over an MBR whose entry is of type 0x8E (LVM)", kDisk, aixOver(0x8E), {}, {}},
         aixAndMbr},
        {{"an aix label's magic over an MBR whose entry is of type 0xFD (RAID)", kDisk, aixOver(0xFD), {}, {}},
         aixAndMbr},
        {{"an aix label's magic over an MBR whose entry is extended", kDisk, aixOver(0x05), {}, {}}, aixAndMbr},
        // Sector 0's first bytes are boot code that partitioners keep.
        {{"a GPT, first partition at 34, behind an aix label's magic", kDisk,
          [](const std::string& f) { return WriteGpt(f, {{34, 8192}}) && WriteBytes(f, 0, "\xC9\xC2\xD4\xC1"); },
          {},
          {}},
         "(libblkid: aix; fdisk: gpt; the kernel: gpt)"},
        {{"a FAT32 boot sector, without its FSInfo signature, that is an MBR with an entry at LBA 32", kDisk,
          [](const std::string& f) { return WriteMbr(f, {{32, 2048, 1, 0x0C}}) && WriteFat32Parameters(f, 32); },
          {},
          {}},
         "(libblkid: a FAT boot sector; fdisk: dos; the kernel: dos)"},
        // libblkid and fdisk go by the magic alone; the kernel takes a Linux
        // partition's type as an MBR in its place.
        {{"an MBR with a Linux partition at 2048, behind an aix label's magic", kDisk,
          [](const std::string& f) {
              return WriteMbr(f, {{2048, 8192, 1, 0x83}}) && WriteBytes(f, 0, "\xC9\xC2\xD4\xC1");
          },
          {},
          {}},
         "(libblkid: aix; fdisk: nothing; the kernel: dos)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.name);
        const std::string file = image(c.layout);
        const std::string before = SectorOf(file, 0) + SectorOf(file, 33) + SectorOf(file, 39);
        FileBackedDrives layer({file});
        EXPECT_EQ(layer.checkAccess(), std::vector<std::string>{file + said + c.takes});
        EXPECT_EQ(layer.open(file), nullptr);
        EXPECT_TRUE(SectorOf(file, 0) + SectorOf(file, 33) + SectorOf(file, 39) == before);
    }

    // Read so while the layer holds the disk: refused from the next probe.
    const Layout gpt = {"a GPT from 34", kDisk, [](const std::string& f) { return WriteGpt(f, {{34, 8192}}); }, {}, {}};
    const std::string file = image(gpt);
    FileBackedDrives layer({file});
    ASSERT_EQ(layer.checkAccess(), std::vector<std::string>{});
    ASSERT_TRUE(WriteBytes(file, 0, "\xC9\xC2\xD4\xC1"));
    const std::string before = SectorOf(file, 39);
    auto drive = layer.openToProbe(file);
    ASSERT_TRUE(drive);
    const std::string pattern(512, char(0xC3));
    EXPECT_FALSE(drive->writeAt(39 * 512, pattern.data(), 512));
    EXPECT_TRUE(SectorOf(file, 39) == before);
    EXPECT_EQ(layer.refusals(), std::vector<std::string>{"refused to write " + file + " at LBA 39: " + file + said
                                                         + "(libblkid: aix; fdisk: gpt; the kernel: gpt)"});
}

TEST_F(ProtectedSectorsTest, AWholeDeviceThatAnotherBlockLayerClaimsIsRefusedWhole)
{
    // Without a partition table: only the signature keeps the probe away.
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> sign;
        std::string use;
    };
    const Case cases[] = {
        {"an md 1.2 superblock at 4 KiB", [](const std::string& f) { return WriteMdSuperblock(f, kDisk); },
         "holds a RAID or volume-manager member (linux_raid_member) on its whole device"},
        {"an LVM2 physical volume's label at LBA 1", [](const std::string& f) { return WriteLvm2Label(f, kDisk); },
         "holds a RAID or volume-manager member (LVM2_member) on its whole device"},
        {"a LUKS1 header at LBA 0", WriteLuksHeader, "holds an encrypted volume (crypto_LUKS) on its whole device"},
    };
    const std::string pattern(512, char(0xC3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Signed before admission: refused, nothing opened.
        const std::string file = image({c.name, kDisk, c.sign, {}, {}});
        const std::string before = FileBytes(file);
        {
            FileBackedDrives layer({file});
            EXPECT_EQ(layer.checkAccess(), std::vector<std::string>{file + " " + c.use});
            EXPECT_EQ(layer.open(file), nullptr);
            EXPECT_EQ(layer.openToProbe(file), nullptr);
        }
        EXPECT_TRUE(FileBytes(file) == before);

        // Signed while the layer holds the disk: refused from the next probe.
        const std::string blank = image({"blank", kDisk, [](const std::string&) { return true; }, {}, {}});
        FileBackedDrives layer({blank});
        ASSERT_EQ(layer.checkAccess(), std::vector<std::string>{});
        ASSERT_TRUE(c.sign(blank));
        const std::string signedBytes = FileBytes(blank);
        auto drive = layer.openToProbe(blank);
        ASSERT_TRUE(drive);
        EXPECT_FALSE(drive->writeAt(39 * 512, pattern.data(), 512));
        EXPECT_TRUE(FileBytes(blank) == signedBytes);
        EXPECT_EQ(layer.refusals(),
                  std::vector<std::string>{"refused to write " + blank + " at LBA 39: " + blank + " " + c.use});
    }
}

TEST_F(ProtectedSectorsTest, TablesBeyondReasonProtectTheWholeDiskAndTruncatedOnesWhatTheyName)
{
    const std::string whole = " (LBAs 0 to " + std::to_string(kDisk - 1) + ")";
    // An extended partition from 2048 whose records link each to the next
    // sector, with a data partition in every hundredth: the kernel would
    // follow all of them.
    const auto longChain = [](const std::string& f) {
        bool made = WriteMbr(f, {{2048, 8192, 1, 0x05}});
        for (uint32_t i = 0; i < 1100 && made; ++i) {
            std::vector<TablePartition> entries = {{i + 1, 4096, 2, 0x05}};
            if (i % 100 == 0)
                entries.push_back({4000, 1, 1, 0x83});
            made = WriteBootRecord(f, 2048 + i, entries);
        }
        return made;
    };
    const Layout layouts[] = {
        {"a chain of extended boot records that comes back to its first", kDisk,
         [](const std::string& f) {
             return WriteMbr(f, {{2048, 8192, 1, 0x05}})
                    && WriteBootRecord(f, 2048, {{1, 100, 1, 0x83}, {0, 8192, 2, 0x05}});
         },
         {{39, false}, {12000, false}},
         {"39, inside the whole disk, as the chain of its extended partitions loops" + whole}},
        // Its second record links to itself, and no record holds a data
        // partition: the libraries list nothing, only the kernel follows it.
        {"a chain of extended boot records that comes back to a later one", kDisk,
         [](const std::string& f) {
             return WriteMbr(f, {{2048, 8192, 1, 0x05}}) && WriteBootRecord(f, 2048, {{1, 8191, 2, 0x05}})
                    && WriteBootRecord(f, 2049, {{1, 8191, 2, 0x05}});
         },
         {{39, false}, {12000, false}},
         {"39, inside the whole disk, as the chain of its extended partitions loops" + whole}},
        // Not an MBR to libblkid or the kernel: fdisk alone follows it.
        {"a chain that comes back to its first record, behind a boot flag 0x12", kDisk,
         [](const std::string& f) {
             return WriteMbr(f, {{2048, 8192, 1, 0x05}}) && WriteBytes(f, 446, "\x12")
                    && WriteBootRecord(f, 2048, {{1, 100, 1, 0x83}, {0, 8192, 2, 0x05}});
         },
         {{39, false}},
         {"39, inside the whole disk, as the chain of its extended partitions loops" + whole}},
        {"a chain of 1100 extended boot records", kDisk, longChain,
         {{39, false}},
         {"39, inside the whole disk, as the chain of its extended partitions goes on past 256 links" + whole}},
        // The kernel lists partitions up to 255 and stops; libblkid goes on.
        {"a chain of 300 extended boot records, each with a partition", kDisk,
         [](const std::string& f) {
             bool made = WriteMbr(f, {{2048, 8192, 1, 0x05}});
             for (uint32_t i = 0; i < 300 && made; ++i)
                 made = WriteBootRecord(f, 2048 + i, {{4000, 1, 1, 0x83}, {i + 1, 4096, 2, 0x05}});
             return made;
         },
         {{39, false}},
         {"39, inside the whole disk, as the chain of its extended partitions goes on past 256 links" + whole}},
        {"four extended partitions whose chains hold 100 records each", kDisk,
         [](const std::string& f) {
             bool made = WriteMbr(f, {{2048, 2048, 1, 0x05}, {4096, 2048, 2, 0x05}, {6144, 2048, 3, 0x05},
                                      {8192, 2048, 4, 0x05}});
             for (uint32_t chain = 0; chain < 4 && made; ++chain)
                 for (uint32_t i = 0; i < 100 && made; ++i)
                     made = WriteBootRecord(f, 2048 * (chain + 1) + i, {{200, 1, 1, 0x83}, {i + 1, 1024, 2, 0x05}});
             return made;
         },
         {{39, false}},
         {"39, inside the whole disk, as the chain of its extended partitions goes on past 256 links" + whole}},
        {"a GPT of 2048 entries", kDisk, [](const std::string& f) { return WriteGpt(f, {{4096, 2048}}, 2048); },
         {{39, false}},
         {"39, inside the whole disk, as its GPT header names 2048 partition entries of 128 bytes" + whole}},
        {"a GPT naming 129 partitions", kDisk,
         [](const std::string& f) {
             std::vector<TablePartition> partitions;
             for (uint64_t i = 0; i < 129; ++i)
                 partitions.push_back({2048 + 8 * i, 8});
             return WriteGpt(f, partitions, 256);
         },
         {{39, false}},
         {"39, inside the whole disk, as its GPT names more than 128 partitions" + whole}},
        // fdisk would walk 128-byte entries at a stride of one byte, past the
        // array it read.
        {"a primary GPT header naming 4096 entries of 1 byte, a valid backup behind it", kDisk,
         [](const std::string& f) { return WriteGpt(f, {{2048, 8192}}) && WriteGptEntryArray(f, 1, 2, 4096, 1, {}); },
         {{39, false}},
         {"39, inside the whole disk, as its GPT header names 4096 partition entries of 1 byte" + whole}},
        {"a backup GPT header naming 128 entries of 192 bytes", kDisk,
         [](const std::string& f) {
             return WriteGpt(f, {{2048, 8192}})
                    && WriteGptEntryArray(f, kDisk - 1, kDisk - 49, 128, 192, {{2048, 8192}});
         },
         {{39, false}},
         {"39, inside the whole disk, as its GPT header names 128 partition entries of 192 bytes" + whole}},
        {"a GPT header naming 2^32 - 1 entries, with its CRC", kDisk,
         [](const std::string& f) { return WriteGpt(f, {{2048, 8192}}) && PatchGptHeader(f, 1, 80, 0xFFFFFFFF); },
         {{39, false}},
         {"39, inside the whole disk, as its GPT header names 4294967295 partition entries of 128 bytes" + whole}},
        {"a backup GPT header naming 2^25 entries, with its CRC", kDisk,
         [](const std::string& f) {
             return WriteGpt(f, {{2048, 8192}}) && PatchGptHeader(f, kDisk - 1, 80, 1u << 25);
         },
         {{39, false}},
         {"39, inside the whole disk, as its GPT header names 33554432 partition entries of 128 bytes" + whole}},
        // The primary names its backup at LBA 8000, where fdisk looks for it.
        {"a GPT header naming 2^32 - 1 entries where the primary places its backup", kDisk,
         [](const std::string& f) {
             return WriteGpt(f, {{2048, 4096}}) && PatchGptHeader(f, 1, 32, 8000)
                    && WriteBytes(f, 8000 * 512, SectorOf(f, kDisk - 1)) && PatchGptHeader(f, 8000, 24, 8000)
                    && PatchGptHeader(f, 8000, 80, 0xFFFFFFFF);
         },
         {{39, false}},
         {"39, inside the whole disk, as its GPT header names 4294967295 partition entries of 128 bytes" + whole}},
        // The kernel stops at a record past the disk's end; what came before
        // it stays protected, and the rest of the disk may be written.
        {"a chain of extended boot records that leaves the disk", kDisk,
         [](const std::string& f) {
             return WriteMbr(f, {{2048, 0xFFFFF000, 1, 0x05}})
                    && WriteBootRecord(f, 2048, {{1, 100, 1, 0x83}, {0x7FFFFFF0, 100, 2, 0x05}});
         },
         {{39, true}, {2049, false}},
         {"2049, inside partition 1 of its MBR (LBAs 2048 to 16383)"}},
    };
    for (const Layout& layout : layouts)
        expectWrites(layout);
}

// The bytes this process has read through read calls, as the kernel counts
// them; 0 when it does not.
uint64_t BytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

TEST_F(ProtectedSectorsTest, ATableBeyondReasonIsFoundBeforeAnyLibraryReadsIt)
{
    // Sparse: room for entry arrays of gibibytes.
    constexpr uint64_t kHugeDisk = (5ull << 30) / 512;
    if (BytesRead() == 0)
        GTEST_SKIP() << "this kernel does not count the bytes a process reads";
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;
        std::string why;
        uint64_t tableBytes;   // what the table names, which no reader gets to read whole
    };
    const Case cases[] = {
        {"a primary GPT header naming 1 GiB of entries, with its CRCs",
         [](const std::string& f) {
             return WriteGpt(f, {{2048, 8192}}) && WriteGptEntryArray(f, 1, 2, 1u << 23, 128, {{2048, 8192}});
         },
         "its GPT header names 8388608 partition entries of 128 bytes", 1ull << 30},
        {"a backup GPT header naming just under 4 GiB of entries, with its CRCs, behind a primary whose CRC fails",
         [](const std::string& f) {
             return WriteGpt(f, {{2048, 8192}})
                    && WriteGptEntryArray(f, kHugeDisk - 1, 34, (1u << 25) - 1, 128, {{2048, 8192}})
                    && WriteBytes(f, 512 + 16, "\x01\x02");
         },
         "its GPT header names 33554431 partition entries of 128 bytes", ((1ull << 25) - 1) * 128},
        {"a primary GPT header naming 4 MiB of entries of 1 byte, with its CRCs, a valid backup behind it",
         [](const std::string& f) { return WriteGpt(f, {{2048, 8192}}) && WriteGptEntryArray(f, 1, 2, 4u << 20, 1, {}); },
         "its GPT header names 4194304 partition entries of 1 byte", 4u << 20},
        {"a chain of 1100 extended boot records, each with a partition",
         [](const std::string& f) {
             bool made = WriteMbr(f, {{2048, 8192, 1, 0x05}});
             for (uint32_t i = 0; i < 1100 && made; ++i)
                 made = WriteBootRecord(f, 2048 + i, {{4000, 1, 1, 0x83}, {i + 1, 4096, 2, 0x05}});
             return made;
         },
         "the chain of its extended partitions goes on past 256 links", 1100 * 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = image({c.name, kHugeDisk, c.make, {}, {}});
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const uint64_t before = BytesRead();
        const platform::DiskContents contents = platform::ReadDiskContents(fd, kHugeDisk);
        const uint64_t read = BytesRead() - before;
        ::close(fd);
        ASSERT_EQ(contents.ranges.size(), 1u);
        EXPECT_EQ(contents.ranges[0].first, 0u);
        EXPECT_EQ(contents.ranges[0].last, kHugeDisk - 1);
        EXPECT_EQ(contents.ranges[0].what, "the whole disk, as " + c.why);
        EXPECT_LT(read, c.tableBytes);
    }
}

}  // namespace
