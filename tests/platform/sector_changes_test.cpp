// The process-wide count of sectors changed on a disk and not yet back, and
// the hold a stop puts on new ones.

#include <gtest/gtest.h>

#include "platform/sector_changes.h"

namespace {

// A stop asked for while two changes are open is told once, when the last
// goes back; asked for with none open, it needs no telling. A thread with a
// change open goes on to its next one while held, or its restore could never
// come.
TEST(SectorChanges, AStopIsToldWhenTheLastChangedSectorIsBack)
{
    int told = 0;
    const auto tell = [&told] { ++told; };
    EXPECT_TRUE(platform::HoldSectorChanges(tell));
    platform::ReleaseSectorChanges();
    EXPECT_EQ(told, 0);

    platform::BeginSectorChange();
    platform::BeginSectorChange();
    EXPECT_EQ(platform::OpenSectorChanges(), 2);
    EXPECT_FALSE(platform::HoldSectorChanges(tell));
    platform::BeginSectorChange();   // held, but this thread has changes open
    platform::EndSectorChange();
    platform::EndSectorChange();
    EXPECT_EQ(told, 0);
    platform::EndSectorChange();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(platform::OpenSectorChanges(), 0);
    EXPECT_TRUE(platform::HoldSectorChanges(tell));
    platform::ReleaseSectorChanges();

    // Released first, nothing is told.
    platform::BeginSectorChange();
    EXPECT_FALSE(platform::HoldSectorChanges(tell));
    platform::ReleaseSectorChanges();
    platform::EndSectorChange();
    EXPECT_EQ(told, 1);
    // An end without a beginning counts nothing.
    platform::EndSectorChange();
    EXPECT_EQ(platform::OpenSectorChanges(), 0);
}

}  // namespace
