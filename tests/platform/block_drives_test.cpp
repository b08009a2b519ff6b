// The block-device drive layer without touching a real disk: naming, the
// size limit, read-only opens, the one kept descriptor for writing and the
// identity read once, over files through the layer's test seam and over loop
// devices where this machine can make them.

#include <fcntl.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <fstream>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/block_drives.h"
#include "tests/support/file_drives.h"
#include "tests/support/loop_device.h"

namespace {

constexpr uint64_t kSectors = 16;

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
    EXPECT_TRUE(drive->writeAt(bytes - 512, sector.data(), 512));
    EXPECT_TRUE(drive->readAt(bytes - 512, back.data(), 512));
    EXPECT_EQ(back[0], 0x5A);
    EXPECT_EQ(back[511], 0x5A);

    struct Case {
        const char* name;
        int64_t offset;
        size_t count;
    };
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
    drive.reset();
    EXPECT_EQ(FileSize(medium), bytes);
}

class BlockDrivesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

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
    EXPECT_EQ(platform::SplitDriveList(" /dev/sdx, ,/dev/sdy ,"), (std::vector<std::string>{"/dev/sdx", "/dev/sdy"}));
    platform::BlockDriveLayer layer({"/nonexistent/kv-a", "/nonexistent/kv-b"});
    EXPECT_EQ(layer.drivePath(1), "/nonexistent/kv-b");
    EXPECT_EQ(layer.drivePath(2), "");
    EXPECT_EQ(layer.open("/dev/null"), nullptr);   // never named
}

TEST(BlockDrives, APathThatCannotBeUsedIsNamedWithTheReason)
{
    platform::BlockDriveLayer layer({"/nonexistent/kv-a"});
    const auto problems = layer.checkAccess();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "cannot open /nonexistent/kv-a: No such file or directory");
    EXPECT_EQ(layer.open("/nonexistent/kv-a"), nullptr);
}

TEST_F(BlockDrivesTest, TheRealLayerTakesNoFileButTheSeamDoes)
{
    const std::string file = makeFile("disk");
    platform::BlockDriveLayer real({file});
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
    ExpectTransfersStopAtTheEnd(layer, loop.path(), file);
}

TEST_F(BlockDrivesTest, ReadsAndIdentityOpenReadOnlyAndWritesKeepOneDescriptor)
{
    const std::string file = makeFile("disk");
    FileEvents events({file});
    ASSERT_TRUE(events.watching());
    auto layer = std::make_unique<FileBackedDrives>(std::vector<std::string>{file});
    uint8_t sector[512] = {};
    {
        auto drive = layer->open(file);
        ASSERT_TRUE(drive);
        EXPECT_TRUE(drive->readAt(0, sector, 512));
        std::array<uint8_t, 512> identify{};
        EXPECT_FALSE(drive->ataIdentify(identify));   // no ATA device behind a file
    }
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
    seen = events.take();
    EXPECT_EQ(seen.closesAfterRead, 5);
    EXPECT_EQ(seen.closesAfterWrite, 0);
    EXPECT_EQ(OpenDescriptorModes(file), std::vector<int>{O_RDWR});
    EXPECT_EQ(static_cast<uint8_t>(FileBytes(file)[512]), 5);

    // The layer lets it go when it goes.
    layer.reset();
    EXPECT_EQ(events.take().closesAfterWrite, 1);
}

TEST_F(BlockDrivesTest, ModelAndSerialAreReadOnceUntilTheDevicesChange)
{
    const std::string file = makeFile("disk");
    const std::string identity = folder.filePath(QStringLiteral("identity/disk")).toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(identity)));
    WriteText(identity + "/model", "KV Volume  \n");
    WriteText(identity + "/serial", "\n");
    WriteText(identity + "/vpd_pg80", std::string("\0\x80\0\x05", 4) + "SN-01");
    FileEvents modelReads({identity + "/model"});
    ASSERT_TRUE(modelReads.watching());

    FileBackedDrives layer({file}, folder.filePath(QStringLiteral("identity")).toStdString());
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

    layer.reenumerate();
    identify();
    identify();
    EXPECT_EQ(modelReads.take().opens, 1);

    // Another device in the same place: its identity is read again, and the
    // descriptor kept for the old one goes, so writes reach the new one.
    {
        auto drive = layer.open(file);
        uint8_t sector[512] = {1};
        ASSERT_TRUE(drive && drive->writeAt(0, sector, 512));
    }
    FileEvents oldDevice({file});
    const std::string replacement = makeFile("new");
    ASSERT_EQ(std::rename(replacement.c_str(), file.c_str()), 0);
    identify();
    EXPECT_EQ(modelReads.take().opens, 1);
    EXPECT_EQ(oldDevice.take().closesAfterWrite, 1);
    {
        auto drive = layer.open(file);
        uint8_t sector[512] = {2};
        ASSERT_TRUE(drive && drive->writeAt(0, sector, 512));
    }
    EXPECT_EQ(FileBytes(file)[0], 2);
}

}  // namespace
