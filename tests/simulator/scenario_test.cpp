// Scenario files: what they build and how a bad one is refused.

#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/protected_sectors.h"
#include "simulator/scenario.h"
#include "simulator/sim_enclosure.h"

namespace {

TEST(Scenario, BuildsControllersAndDrives)
{
    sim::SimEnclosure e;
    QString error;
    ASSERT_TRUE(sim::LoadScenarioJson(R"({"controllers":[{"number":12,"serial":99}],
        "drives":[{"layout":"apple"},{"controller":0,"layout":"gpt","firstPartition":34,"model":"V"}]})",
                                      e, &error))
        << error.toStdString();
    // The counts are asserted rather than expected because the indexed reads below need these
    // entries to exist.
    ASSERT_EQ(e.controllerCount(), 1);
    ASSERT_EQ(e.driveCount(), 2);
    EXPECT_EQ(e.controller(0).number, 12);
    EXPECT_EQ(e.controller(0).serial, 99u);
    EXPECT_EQ(e.drive(1).controller, 0);
    EXPECT_EQ(e.drive(0).read(0)[0], 0x45);
    // A GPT keeps its entry array from LBA 2, and an entry holds its first LBA at byte 32, so the
    // low byte there is the firstPartition of 34 given above.
    EXPECT_EQ(e.drive(1).read(2)[32], 34);
}

TEST(Scenario, TheDemoLoads)
{
    sim::SimEnclosure e;
    QString error;
    // The demo passes through the same loader as a scenario file, so it must keep to the same
    // rules.
    EXPECT_TRUE(sim::LoadScenarioJson(sim::DemoScenarioJson(), e, &error)) << error.toStdString();
    EXPECT_GT(e.driveCount(), 0);
}

// A drive's layouts read as libblkid reads a real disk: a GPT with its CRCs
// and backup, an MBR, and a protective MBR alone as damaged.
TEST(Scenario, ADrivesTableReadsAsTheSystemsToolsReadIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        sim::Layout layout;
        const char* partition;   // expected, or nullptr for the whole disk protected
        uint64_t last;           // the partition's last LBA
    };
    // The backup GPT takes the last 33 sectors, 32 of entries and one header, LBAs 8159 to 8191,
    // so the partition can end at 8192 - 34 = 8158 at most. An MBR keeps nothing at the end, so
    // its partition runs to 8191.
    const Case cases[] = {
        {sim::Layout::Gpt, "partition 1 of its GPT", 8192 - 34},
        {sim::Layout::Mbr, "partition 1 of its MBR", 8191},
        {sim::Layout::ProtectiveWithoutGpt, nullptr, 0},
    };
    for (const Case& c : cases) {
        sim::SimDrive drive;
        drive.sectorCount = 8192;
        drive.setLayout(c.layout, 2048);
        const std::string path = folder.filePath(QStringLiteral("disk")).toStdString();
        // The cases share one file name, so O_TRUNC has to empty it: otherwise the GPT sectors of
        // the first case would still be there for the next one.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        // This gives the file its full 8192 sectors; those missing from drive.sectors read back as
        // zeros.
        ASSERT_EQ(::ftruncate(fd, off_t(drive.sectorCount) * 512), 0);
        for (const auto& [lba, sector] : drive.sectors)
            ASSERT_EQ(::pwrite(fd, sector.data(), 512, off_t(lba) * 512), 512);
        const platform::DiskContents contents = platform::ReadDiskContents(fd, drive.sectorCount);
        ::close(fd);
        // LBA 39 lies past the primary GPT, which ends at LBA 33, and before the partition at
        // 2048, so here it is protected only if the whole disk is. LBA 2048 is the partition's own
        // first sector.
        const auto* whole = platform::FindProtected(contents.ranges, 39, 39);
        const auto* first = platform::FindProtected(contents.ranges, 2048, 2048);
        if (!c.partition) {
            ASSERT_TRUE(whole);
            EXPECT_EQ(whole->first, 0u);
            EXPECT_EQ(whole->last, drive.sectorCount - 1);
            continue;
        }
        // The message dereferences whole, which is null when the check passes. That works because
        // gtest evaluates the streamed message only on failure, when the pointer is set.
        EXPECT_FALSE(whole) << whole->what;
        ASSERT_TRUE(first) << c.partition;
        EXPECT_EQ(first->what, c.partition);
        EXPECT_EQ(first->first, 2048u);
        EXPECT_EQ(first->last, c.last);
    }
}

TEST(Scenario, ABadFileIsRefusedWithAReasonAndChangesNothing)
{
    // After the first two, the entries are well-formed objects with one bad value or reference,
    // such as a drive on controller 3 when none is listed, or an unplug on controller 1 when index
    // 0 is the last.
    const char* bad[] = {
        "{ not json",
        "[]",
        R"({"drives":[{"controller":3}]})",
        R"({"drives":[{"layout":"zfs"}]})",
        R"({"controllers":[{"number":70000}]})",
        R"({"controllers":[{"serial":-1}]})",
        R"({"controllers":[{"productName":5}]})",
        R"({"drives":[{"sectors":10}]})",
        R"({"timeline":[{"at":5,"action":"explode"}]})",
        R"({"controllers":[{}],"timeline":[{"at":5,"action":"unplug","port":7}]})",
        R"({"controllers":[{}],"timeline":[{"at":5,"action":"unplug","controller":1}]})",
        R"({"controllers":[{"disks":[{"port":5}]}]})",
        R"({"controllers":[{"raids":[{"slot":0,"members":[{"port":1,"page":2}]}]}]})",
    };
    for (const char* json : bad) {
        sim::SimEnclosure e;
        QString error;
        EXPECT_FALSE(sim::LoadScenarioJson(json, e, &error)) << json;
        EXPECT_FALSE(error.isEmpty()) << json;
        // Some of these files hold a good controller before a bad timeline entry, so the zero
        // counts also show that nothing is kept from the part that was fine.
        EXPECT_EQ(e.driveCount(), 0);
        EXPECT_EQ(e.controllerCount(), 0);
    }
}

TEST(Scenario, AFieldOfTheWrongTypeIsRefusedByName)
{
    // A wrong element is reported under the name of its array, as for the 5 inside "controllers".
    // The number 1e300 is valid JSON but fits no 64-bit integer, so it is refused as well.
    const struct {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"controllers": 5})", "\"controllers\""},
        {R"({"controllers": [5]})", "\"controllers\""},
        {R"({"drives": {}})", "\"drives\""},
        {R"({"controllers": [{}], "drives": [{"controller": 0}, 7]})", "\"drives\""},
        {R"({"drives": [{"layout": 3}]})", "\"layout\""},
        {R"({"drives": [{"sectors": 1e300}]})", "\"sectors\""},
        {R"({"timeline": "soon"})", "\"timeline\""},
        {R"({"controllers": [{"disks": {"port": 0}}]})", "\"disks\""},
        {R"({"controllers": [{"raids": [[]]}]})", "\"raids\""},
        {R"({"controllers": [{"autoRebuild": 1}]})", "\"autoRebuild\""},
        {R"({"controllers": [{"derivePages": "no"}]})", "\"derivePages\""},
        {R"({"controllers": [{"monitor": 3}]})", "\"monitor\""},
        {R"({"controllers": [{"disks": [{"port": 0, "smart": [1]}]}]})", "\"smart\""},
        {R"({"controllers": [{"disks": [{"port": 0, "pages": [1]}]}]})", "\"pages\""},
        {R"({"controllers": [{"raids": [{"slot": 0, "members": {}}]}]})", "\"members\""},
        {R"({"controllers": [{}], "timeline": [{"at": "5", "action": "unplug"}]})", "\"at\""},
        {R"({"controllers": [{}], "timeline": [{"at": 1e300, "action": "unplug"}]})", "\"at\""},
        {R"({"controllers": [{}], "timeline": [{"at": 5, "action": "unplug", "port": "1"}]})", "\"port\""},
        {R"({"controllers": [{}], "timeline": [{"at": 5, "action": 4}]})", "\"action\""},
    };
    for (const auto& c : cases) {
        sim::SimEnclosure e;
        QString error;
        EXPECT_FALSE(sim::LoadScenarioJson(c.json, e, &error)) << c.json;
        EXPECT_TRUE(error.contains(QLatin1String(c.field))) << c.json << ": " << error.toStdString();
        EXPECT_EQ(e.controllerCount(), 0) << c.json;
        EXPECT_EQ(e.driveCount(), 0) << c.json;
    }
}

}  // namespace
