// The clocks: virtual time for tests, and stop requests that cut pauses short.

#include <thread>

#include <gtest/gtest.h>

#include "platform/clock.h"

// Checks that a fake pause moves both clocks by its length and is recorded, and that a stop
// request cuts a real one short.
TEST(FakeClock, PausesAdvanceTimeWithoutWaiting)
{
    platform::FakeClock c;
    const int64_t wall = c.wallMs();
    EXPECT_TRUE(c.sleepMs(500));
    c.sleepMs(200);
    EXPECT_EQ(c.steadyMs(), 700);
    EXPECT_EQ(c.wallMs(), wall + 700);
    EXPECT_EQ(c.pauses(), (std::vector<int64_t>{500, 200}));
}

TEST(SystemClock, AStopRequestEndsAPauseAtOnce)
{
    platform::SystemClock c;
    platform::StopToken stop;
    // The request may land before or during the pause; either way sleepMs must return false.
    std::thread stopper([&] { stop.request(); });
    const int64_t start = c.steadyMs();
    EXPECT_FALSE(c.sleepMs(60000, &stop));
    stopper.join();
    EXPECT_LT(c.steadyMs() - start, 10000);
}
