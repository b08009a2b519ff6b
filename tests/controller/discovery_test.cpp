// Finding and numbering controllers, and noticing drives that come and go.

#include <cstring>

#include <gtest/gtest.h>

#include "controller/discovery.h"
#include "controller/module_state.h"
#include "controller/state_reading.h"
#include "tests/support/sim_fixture.h"

using namespace kvc;

namespace {

// Each test first plugs drives into the simulated enclosure and then scans. The order of adding
// matters, because addDrive's return value is the drive's number and the assertions count on it.
class DiscoveryTest : public SimFixture {
protected:
    // Adds a drive with no controller behind it and returns its number. The serial is built from
    // the model, so drives with different models also differ in serial.
    int plainDrive(const char* model)
    {
        sim::SimDrive d;
        d.model = model;
        d.serial = std::string("S-") + model;
        d.setLayout(sim::Layout::Mbr, 2048);
        return enclosure.addDrive(d);
    }

    int scan()
    {
        return ScanControllers(out);
    }

    CONTROLLER_PORT_INFO out[4];
};

TEST_F(DiscoveryTest, NoDrivesGiveNoControllerAndFourZeroRecords)
{
    // The 0xAA fill proves that the scan itself clears all four records, even when it finds
    // nothing.
    std::memset(out, 0xAA, sizeof out);
    EXPECT_EQ(scan(), 0);
    const CONTROLLER_PORT_INFO zero{};
    for (const auto& r : out)
        EXPECT_EQ(std::memcmp(&r, &zero, sizeof r), 0);
}

TEST_F(DiscoveryTest, OneControllerOnTwoDrivesIsOneControllerReachedThroughTheLaterDrive)
{
    plainDrive("System");
    plainDrive("Other");
    const int c = addController(0, 4242);
    addExportedDrive(c);
    addExportedDrive(c);   // drives 2 and 3
    // The two plain drives take numbers 0 and 1, so both paths to the chip come after them. One
    // record is expected, and its path names drive 3, not 2.
    ASSERT_EQ(scan(), 1);
    EXPECT_EQ(+out[0].nControllerNumber, 10);
    EXPECT_STREQ(out[0].szDevicePath, "\\\\.\\PhysicalDrive3");
    // The unary plus makes a temporary copy of the field, so EXPECT_EQ binds its reference to that
    // copy and not to the record's member.
    EXPECT_EQ(+out[0].nSerial, 4242u);
    EXPECT_EQ(out[0].nReserved, 0xFF);
    EXPECT_EQ(enclosure.controller(c).number, 10);
    EXPECT_EQ(Device().list[0].number, 10);
    EXPECT_EQ(Device().list[0].lba, 39);
}

TEST_F(DiscoveryTest, ControllersAreNumberedInDriveOrderAndRenumberedAtEveryProbe)
{
    const int a = addController();
    const int b = addController();
    addExportedDrive(a);
    addExportedDrive(b);
    ASSERT_EQ(scan(), 2);
    EXPECT_EQ(+out[0].nControllerNumber, 10);
    EXPECT_EQ(+out[1].nControllerNumber, 11);
    // A forced probe does not give the old numbers back: the counter runs on from 10 and 11 to 12
    // and 13.
    SetForceRescan(1);
    ASSERT_EQ(scan(), 2);
    EXPECT_EQ(+out[0].nControllerNumber, 12);
    EXPECT_EQ(+out[1].nControllerNumber, 13);
}

TEST_F(DiscoveryTest, TheReuseNumberGoesToTheFirstUnnumberedChip)
{
    const int a = addController();
    addExportedDrive(a);
    ASSERT_EQ(scan(), 1);
    Device().reuseNumber = 10;
    Device().reuseSet = true;
    SetForceRescan(1);
    ASSERT_EQ(scan(), 1);
    EXPECT_EQ(+out[0].nControllerNumber, 10);
    EXPECT_FALSE(Device().reuseSet);
    // The first scan moved the counter from 10 to 11. The second hands out the reused 10 and still
    // moves it to 12, so 11 is skipped.
    EXPECT_EQ(Device().nextNumber, 12);   // still advanced
}

TEST_F(DiscoveryTest, TheReuseNumberIsTakenEvenWhenTheNumberingFails)
{
    const int a = addController();
    addExportedDrive(a);
    // The chip answers (1,1) but never takes a number.
    enclosure.controller(a).faults.silentCommands = {0x0102};
    Device().reuseNumber = 10;
    Device().reuseSet = true;
    EXPECT_EQ(scan(), 0);   // its drive is dropped
    // The request is used up although no chip took the number, so it has to be set again before
    // another scan can honour it.
    EXPECT_FALSE(Device().reuseSet);
    EXPECT_EQ(Device().nextNumber, 10);   // advanced only for a recorded controller
}

TEST_F(DiscoveryTest, ForeignNumbersAreIgnoredAndStaleOwnNumbersKept)
{
    const int foreign = addController(5);
    const int stale = addController(12);
    addExportedDrive(foreign);
    addExportedDrive(stale);
    // Neither chip accepts a new number in the reset pass.
    enclosure.controller(foreign).faults.silentCommands = {0x0102};
    enclosure.controller(stale).faults.silentCommands = {0x0102};
    // With numbering silenced, each chip can only show the number it already carries: the drive of
    // 5 is dropped and that of 12 is recorded. Keeping 12 leaves the counter at 10.
    ASSERT_EQ(scan(), 1);
    EXPECT_EQ(+out[0].nControllerNumber, 12);
    EXPECT_EQ(Device().nextNumber, 10);
}

TEST_F(DiscoveryTest, AFifthControllerIsNotRecorded)
{
    for (int i = 0; i < 5; ++i)
        addExportedDrive(addController());
    EXPECT_EQ(scan(), 4);
    EXPECT_EQ(Device().count, 4);
    EXPECT_LE(enclosure.controller(4).number, 1);   // left unnumbered
}

TEST_F(DiscoveryTest, DriveChangesAreDetectedOnceAndForcedRescansNeedNoIo)
{
    plainDrive("System");
    const int extra = plainDrive("USB stick");
    addExportedDrive(addController());
    ASSERT_EQ(scan(), 1);
    // The scan has just taken stock of the drives, so nothing counts as changed yet.
    EXPECT_FALSE(DetectDriveChange());

    enclosure.drive(extra).present = false;
    EXPECT_TRUE(DetectDriveChange());
    // Detecting a change also updates what the next call compares with, so each removal or return
    // is reported once.
    EXPECT_FALSE(DetectDriveChange());
    enclosure.drive(extra).present = true;
    EXPECT_TRUE(DetectDriveChange());
    EXPECT_FALSE(DetectDriveChange());

    // Counters are cleared here so that the zeros below cover only the forced call, which must
    // answer before it opens even drive 0.
    enclosure.resetCounters();
    SetForceRescan(1);
    EXPECT_TRUE(DetectDriveChange());
    EXPECT_EQ(enclosure.totalReads() + enclosure.totalWrites(), 0u);
    EXPECT_EQ(enclosure.drive(0).opens, 0u);
}

// A stop request (the program ends) that comes during a probe: the drive under
// way finishes its exchange and gets its sector back; no later drive is
// touched, and the next scan probes again.
TEST_F(DiscoveryTest, AStopEndsAProbeAfterTheDriveUnderWayWithItsSectorBack)
{
    const int first = plainDrive("System");
    const int second = plainDrive("Other");
    const int c = addController();
    const int exported = addExportedDrive(c);
    ASSERT_EQ(scan(), 1);

    // A recognisable pattern goes into sector 39, the one the exchange borrows on this drive, so a
    // sector left overwritten or zeroed would show.
    sim::Sector original{};
    for (int i = 0; i < 512; ++i)
        original[i] = static_cast<uint8_t>(i ^ 0x5A);
    enclosure.drive(first).sectors[39] = original;
    enclosure.resetCounters();
    // Asked in the pause of the first drive's exchange.
    bool stop = false;
    // The pause falls inside the exchange, after the probe has begun to write. The write count
    // below confirms that there was something to restore.
    clock.setOnPause([&](int64_t) { stop = true; });
    SetForceRescan(1);
    // The result is 0 although a controller is attached, because its drive comes after the stop
    // and is never opened.
    EXPECT_EQ(ScanControllers(out, [&] { return stop; }), 0);
    // The hook holds a reference to the local stop flag, so it is removed before the next scan
    // pauses.
    clock.setOnPause({});
    EXPECT_EQ(enclosure.drive(first).read(39), original);
    EXPECT_GT(enclosure.drive(first).writes, 0u);
    EXPECT_EQ(enclosure.drive(second).opens, 0u);
    EXPECT_EQ(enclosure.drive(exported).opens, 0u);

    // No new forced rescan is requested: the interrupted scan must not pass for a finished one.
    ASSERT_EQ(scan(), 1);
    EXPECT_EQ(enclosure.drive(first).read(39), original);
}

TEST_F(DiscoveryTest, ADriveIdentifiedOnlyByItsPropertyQueryHasAnEmptyIdentity)
{
    const int n = plainDrive("Odd");
    enclosure.drive(n).failIdentify = true;
    ASSERT_EQ(scan(), 0);
    EXPECT_EQ(Device().drives[n].present, 1);
    EXPECT_STREQ(Device().drives[n].model, "");
    // With identify and the property query both failing, the drive counts as gone, which is a
    // change.
    enclosure.drive(n).failPropertyQuery = true;
    EXPECT_TRUE(DetectDriveChange());   // no longer identified at all
}

TEST_F(DiscoveryTest, IdentifyReadsModelAndSerial)
{
    const int n = plainDrive("VEYRA VH2000-7KT");
    auto h = enclosure.open(sim::SimEnclosure::pathOf(n));
    char model[41], serial[21];
    ASSERT_TRUE(IdentifyPhysicalDrive(h.get(), model, serial));
    EXPECT_STREQ(model, "VEYRA VH2000-7KT");   // cut at the first word of two blanks
    // The serial keeps its padding, unlike the model: 18 characters and two blanks fill the 20 of
    // the field, and the array has one more for the terminator.
    EXPECT_EQ(std::string(serial), "S-VEYRA VH2000-7KT  ");
}

// The command sector follows the drive's partition table, down to the
// smallest sector a command may use (11, below which attempts fall back).
struct CommandLbaCase {
    const char* name;
    sim::Layout layout;
    // Zero for the layouts whose case gives no first partition.
    uint32_t firstPartition;
    int lba;
};

void PrintTo(const CommandLbaCase& c, std::ostream* os)
{
    *os << c.name;
}

// SimFixture is already a test class, so the parameter comes in through WithParamInterface and not
// TestWithParam, which would add a second Test base.
class CommandLbaTest : public SimFixture, public ::testing::WithParamInterface<CommandLbaCase> {};

TEST_P(CommandLbaTest, TheControllerIsReachedAtTheChosenSector)
{
    const CommandLbaCase& c = GetParam();
    const int drive = addExportedDrive(addController(), c.layout, c.firstPartition);
    CONTROLLER_PORT_INFO out[4];
    ASSERT_EQ(ScanControllers(out), 1);
    EXPECT_EQ(Device().list[0].lba, c.lba);
    EXPECT_EQ(enclosure.drive(drive).armedLba, c.lba);
    // Clearing the log drops the scan's own attempts, so the loop judges only the commands of
    // ReadControllerInfo. Each must be answered at the chosen sector, with no attempt elsewhere.
    enclosure.clearCommandLog();
    CONTROLLER_PORT_INFO info{};
    ASSERT_TRUE(ReadControllerInfo(0, info));
    const auto log = enclosure.commandLog();
    ASSERT_FALSE(log.empty());
    for (const auto& r : log) {
        EXPECT_EQ(r.lba, c.lba);
        EXPECT_TRUE(r.answered);
    }
}

// A first partition at 12, 13 or 34 gives the sector just before it: 11, 12 or 33. One at 2048
// gives 39 and not 2047, the same sector as a blank drive.
INSTANTIATE_TEST_SUITE_P(Layouts, CommandLbaTest,
                         ::testing::Values(CommandLbaCase{"mbr2048", sim::Layout::Mbr, 2048, 39},
                                           CommandLbaCase{"mbr12TheSmallest", sim::Layout::Mbr, 12, 11},
                                           CommandLbaCase{"mbr13", sim::Layout::Mbr, 13, 12},
                                           CommandLbaCase{"gpt34", sim::Layout::Gpt, 34, 33},
                                           CommandLbaCase{"apple", sim::Layout::AppleMap, 0, 63},
                                           CommandLbaCase{"blank", sim::Layout::Blank, 0, 39}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
