// The widths of the segments of a disk bar.

#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "controller/kvraid_api.h"

namespace {

using Layout = std::vector<int32_t>;   // T, S1..S4, W1..W4

// One table row. `in` is the whole record before the call and `out` the whole record after it,
// because the call can rewrite the total and the sizes as well as the widths.
struct Case {
    const char* name;
    Layout in;
    bool reserveHeld;
    bool result;
    Layout out;
};

// Runs one evaluation on a local copy, so the table row stays unchanged. `in` must hold exactly
// nine values: more would overrun the array, fewer would leave entries uninitialised.
Layout Evaluate(const Layout& in, bool reserveHeld, int width, int minimum, bool& result)
{
    CKVRaidAPI api;
    int32_t layout[9];
    std::copy(in.begin(), in.end(), layout);
    result = api.EvaluateDiskCounts(layout, reserveHeld, width, minimum);
    return Layout(layout, layout + 9);
}

void ExpectCases(const std::vector<Case>& cases, int width, int minimum)
{
    for (const Case& c : cases) {
        bool result = !c.result;
        // Evaluate overwrites `result`, so the check of the flag has to stay below this call.
        EXPECT_EQ(Evaluate(c.in, c.reserveHeld, width, minimum, result), c.out) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }
}

}  // namespace

TEST(DiskBar, WidthsOnTheStatusPage)
{
    // The first row works out as follows. The gap of 10 is worth 29 of 294 pixels, below 52, so it
    // is set to 52. Of the 294, three minimums take 156 and leave 138. The first area gets 52 +
    // 138 x 50 / 90 = 128 rounded down, and the second takes the remaining 114. A total of zero
    // leaves the old widths standing, while the other refused rows expect them cleared.
    const std::vector<Case> cases = {
        {"first area, gap, second area", {100, 50, 10, 40, 0, 0, 0, 0, 0}, true, true,
         {100, 50, 10, 40, 0, 128, 52, 114, 0}},
        {"the same without the reserve unit", {100, 50, 10, 40, 0, 0, 0, 0, 0}, false, true,
         {99, 50, 10, 40, 0, 129, 52, 113, 0}},
        {"all four segments", {100, 20, 2, 30, 48, 0, 0, 0, 0}, true, true, {100, 20, 2, 30, 48, 69, 52, 79, 94}},
        {"a one-unit gap between areas", {100, 50, 1, 40, 9, 5, 5, 5, 5}, true, false,
         {100, 50, 1, 40, 9, 0, 0, 0, 0}},
        {"free space at the end without a second area", {100, 50, 0, 0, 50, 5, 5, 5, 5}, true, false,
         {100, 50, 0, 0, 50, 0, 0, 0, 0}},
        {"an empty total", {0, 10, 10, 10, 10, 7, 7, 7, 7}, true, false, {0, 10, 10, 10, 10, 7, 7, 7, 7}},
        {"a negative total", {-5, 10, 10, 10, 10, 7, 7, 7, 7}, true, false, {0, 10, 10, 10, 10, 7, 7, 7, 7}},
        {"one area, reserve taken off", {100, 50, 0, 0, 0, 0, 0, 0, 0}, false, true, {99, 50, 0, 0, 0, 294, 0, 0, 0}},
        {"a one-unit gap after one area", {100, 50, 1, 0, 0, 0, 0, 0, 0}, true, true, {100, 50, 0, 0, 0, 294, 0, 0, 0}},
        {"area and free space, reserve off the gap", {100, 60, 40, 0, 0, 0, 0, 0, 0}, false, true,
         {99, 60, 39, 0, 0, 178, 116, 0, 0}},
        {"a one-unit end after two areas", {100, 40, 10, 49, 1, 0, 0, 0, 0}, true, true,
         {100, 40, 10, 49, 0, 113, 52, 129, 0}},
        {"negative sizes count as none", {100, -5, 0, 60, 0, 0, 0, 0, 0}, true, true, {100, 0, 0, 60, 0, 0, 0, 294, 0}},
        {"narrow second area gives way to the end", {100, 45, 0, 5, 50, 0, 0, 0, 0}, true, true,
         {100, 45, 0, 5, 50, 117, 0, 52, 125}},
        {"narrow second area gives way to the gap", {100, 45, 50, 5, 0, 0, 0, 0, 0}, true, true,
         {100, 45, 50, 5, 0, 117, 125, 52, 0}},
        {"no first area: a gap of one unit counts", {100, 0, 1, 60, 39, 0, 0, 0, 0}, true, true,
         {100, 0, 1, 60, 39, 0, 52, 136, 106}},
        {"no first area, reserve off the end", {100, 0, 1, 60, 39, 0, 0, 0, 0}, false, true,
         {99, 0, 1, 60, 38, 0, 52, 137, 105}},
        {"no first area and free space at the end", {100, 0, 0, 60, 40, 5, 5, 5, 5}, true, false,
         {100, 0, 0, 60, 40, 0, 0, 0, 0}},
        {"second area alone", {100, 0, 0, 99, 1, 0, 0, 0, 0}, true, true, {100, 0, 0, 99, 0, 0, 0, 294, 0}},
        {"nothing left after the reserve", {1, 1, 0, 0, 0, 5, 5, 5, 5}, false, false, {0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"two areas, the second narrow", {100, 90, 0, 10, 0, 0, 0, 0, 0}, true, true,
         {100, 90, 0, 10, 0, 242, 0, 52, 0}},
    };
    // The widths in the accepted rows above add up to 294, so a changed width or minimum means
    // recalculating all of those rows.
    ExpectCases(cases, 294, 52);
}

TEST(DiskBar, TwoEqualNarrowSegmentsGiveTheMinimumToTheFirst)
{
    // Each half is worth 50 of 100 pixels, below the minimum of 60. Two minimums would need 120,
    // so the first gets 60 and the second only the 40 left over.
    bool result = false;
    EXPECT_EQ(Evaluate({100, 50, 50, 0, 0, 0, 0, 0, 0}, true, 100, 60, result), (Layout{100, 50, 50, 0, 0, 60, 40, 0, 0}));
    EXPECT_TRUE(result);
}

TEST(DiskBar, ASegmentOfExactlyTheMinimumWidthCountsAsNarrow)
{
    // Width 256 and minimum 64 make a quarter of the disk exactly the minimum.
    const std::vector<Case> cases = {
        {"a quarter: exactly the minimum, the others share the rest", {100, 25, 30, 45, 0, 0, 0, 0, 0}, true, true,
         {100, 25, 30, 45, 0, 64, 89, 103, 0}},
        {"a little more: every width is proportional", {100, 26, 30, 44, 0, 0, 0, 0, 0}, true, true,
         {100, 26, 30, 44, 0, 66, 76, 114, 0}},
    };
    ExpectCases(cases, 256, 64);
}

TEST(DiskBar, SegmentsLargerThanTheDiskNeverGetANegativeWidth)
{
    // The sizes add up to more than the total on purpose, as a damaged record might claim. In the
    // last row their sum no longer fits 32 bits, so sums or products done in `int32_t` would
    // overflow.
    const std::vector<Layout> inputs = {
        {10, 50, 10, 50, 0, 0, 0, 0, 0},
        {10, 10, 5, 5, 0, 0, 0, 0, 0},
        {10, 50, 0, 50, 0, 0, 0, 0, 0},
        {3, 1000, 1000, 1000, 1000, 0, 0, 0, 0},
        {2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 0, 0, 0, 0},
    };
    for (const Layout& in : inputs) {
        for (bool reserveHeld : {true, false}) {
            bool result = false;
            // With three or four segments in use, minimums of 57 still fit: 4 x 57 = 228 of 284.
            const Layout out = Evaluate(in, reserveHeld, 284, 57, result);
            ASSERT_TRUE(result);
            for (int i = 5; i < 9; ++i)
                EXPECT_GE(out[i], 0) << in[0] << "/" << in[1] << " width " << i;
            EXPECT_EQ(std::accumulate(out.begin() + 5, out.end(), 0), 284) << in[0] << "/" << in[1];
        }
    }
}

TEST(DiskBar, ThePackedRecordGivesTheSameWidths)
{
    CKVRaidAPI api;
    DISK_LAYOUT layout{100, 20, 2, 30, 48, 0, 0, 0, 0};
    EXPECT_TRUE(api.EvaluateDiskCounts(layout, true, 294, 52));
    // The fields are copied to locals first because the assertions take references, which cannot
    // bind to packed fields. The numbers are those of the row with all four segments, and 69 + 52
    // + 79 + 94 = 294.
    const int32_t lead = layout.nLeadWidth, gap = layout.nGapWidth, second = layout.nSecondWidth,
                  tail = layout.nTailWidth;
    EXPECT_EQ(lead, 69);
    EXPECT_EQ(gap, 52);
    EXPECT_EQ(second, 79);
    EXPECT_EQ(tail, 94);
}
