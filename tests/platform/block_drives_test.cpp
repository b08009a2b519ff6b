// The block-device drive layer without touching a real disk: naming,
// refusal of unnamed paths and the message for a device that cannot be opened.

#include <gtest/gtest.h>

#include "platform/block_drives.h"

TEST(BlockDrives, ListsOnlyTheNamedDevicesInOrder)
{
    EXPECT_EQ(platform::SplitDriveList(" /dev/sdx, ,/dev/sdy ,"), (std::vector<std::string>{"/dev/sdx", "/dev/sdy"}));
    platform::BlockDriveLayer layer({"/nonexistent/kv-a", "/nonexistent/kv-b"});
    EXPECT_EQ(layer.drivePath(1), "/nonexistent/kv-b");
    EXPECT_EQ(layer.drivePath(2), "");
    EXPECT_EQ(layer.open("/dev/null"), nullptr);   // never named
}

TEST(BlockDrives, ADeviceThatCannotBeOpenedIsNamedWithTheReason)
{
    platform::BlockDriveLayer layer({"/nonexistent/kv-a"});
    const auto problems = layer.checkAccess();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("/nonexistent/kv-a"), std::string::npos);
    EXPECT_NE(problems[0].find("reading and writing"), std::string::npos);
    EXPECT_EQ(layer.open("/nonexistent/kv-a"), nullptr);
}
