// Running one operation on a controller: the device lock, the list entry,
// the command LBA, opening the drive and closing it.

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "controller/controller_operation.h"
#include "controller/discovery.h"
#include "tests/support/sim_fixture.h"

using namespace kvc;

namespace {

class ControllerOperationTest : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        drive = addExportedDrive(addController());
        CONTROLLER_PORT_INFO out[kMaxControllers];
        ASSERT_EQ(ScanControllers(out), 1);
        clock.clearPauses();
    }

    int drive = -1;
};

TEST_F(ControllerOperationTest, ASessionOpensOnlyWhatItMayAndSaysWhy)
{
    const uint64_t opens = enclosure.drive(drive).opens;
    {
        ControllerSession session(0);
        ASSERT_TRUE(session.isOpen());
        EXPECT_EQ(session.lba(), Device().list[0].lba);
        EXPECT_EQ(session.commandOffset(), int64_t(session.lba()) * 512);
        EXPECT_NE(session.drive(), nullptr);
    }
    EXPECT_EQ(enclosure.drive(drive).opens, opens + 1);

    // Nothing to open: no I/O and no pause.
    EXPECT_EQ(ControllerSession(-1).status(), ControllerSession::NoController);
    EXPECT_EQ(ControllerSession(4).status(), ControllerSession::NoController);
    EXPECT_EQ(ControllerSession(1).status(), ControllerSession::NoController);   // no entry
    EXPECT_EQ(ControllerSession(0, Device().list[0].lba).status(), ControllerSession::NoCommandLba);
    const int lba = Device().list[0].lba;
    Device().list[0].lba = 0;
    EXPECT_EQ(ControllerSession(0).status(), ControllerSession::NoCommandLba);
    Device().list[0].lba = lba;
    EXPECT_EQ(enclosure.drive(drive).opens, opens + 1);
    EXPECT_TRUE(clock.pauses().empty());

    // A drive that will not open is tried five times, 500 ms apart.
    enclosure.drive(drive).failOpen = true;
    EXPECT_EQ(ControllerSession(0).status(), ControllerSession::NotOpened);
    EXPECT_EQ(clock.pauses(), std::vector<int64_t>(5, 500));
    EXPECT_FALSE(RunControllerOperation(0, 0, [](ControllerSession&) { return true; }));
}

TEST_F(ControllerOperationTest, TheDeviceLockIsHeldForTheWholeOperation)
{
    const int lba = Device().list[0].lba;
    std::atomic<bool> otherGotIt{false};
    bool heldDuring = false;
    EXPECT_TRUE(RunControllerOperation(0, 0, [&](ControllerSession& session) {
        std::thread other([&] {
            if (DeviceMutex().try_lock()) {
                otherGotIt = true;
                DeviceMutex().unlock();
            }
        });
        other.join();
        heldDuring = !otherGotIt;
        session.moveCommandLba(session.lba() + 1);
        return true;
    }));
    EXPECT_TRUE(heldDuring);
    std::thread after([&] {
        if (DeviceMutex().try_lock()) {
            otherGotIt = true;
            DeviceMutex().unlock();
        }
    });
    after.join();
    EXPECT_TRUE(otherGotIt);   // released when the operation ended
    // A command LBA a wake-up moved stays in the controller list.
    EXPECT_EQ(Device().list[0].lba, lba + 1);
}

}  // namespace
