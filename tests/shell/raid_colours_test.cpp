// The colour table of the RAID slots.

#include <gtest/gtest.h>

#include <QColor>

#include "shell/raid_colours.h"

TEST(RaidColours, ColourOfEachRaidSlot)
{
    EXPECT_EQ(RaidColour(0), QColor(122, 121, 121, 255));
    EXPECT_EQ(RaidColour(1), QColor("lightpink"));
    EXPECT_EQ(RaidColour(2), QColor("mediumslateblue"));
    EXPECT_EQ(RaidColour(3), QColor("lightskyblue"));
    EXPECT_EQ(RaidColour(4), QColor("orchid"));
    EXPECT_EQ(RaidColour(5), QColor("slategray"));
    // A slot byte of FFh (no RAID) or any stray index gets the last colour.
    EXPECT_EQ(RaidColour(0xff), QColor("slategray"));
    EXPECT_EQ(RaidColour(-1), QColor("slategray"));
}
