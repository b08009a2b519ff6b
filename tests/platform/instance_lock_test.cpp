// The single-instance lock, within one process and across processes.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "controller/system_ops.h"
#include "platform/instance_lock.h"
#include "tests/support/process_guard.h"

namespace {

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstReleases)
{
    platform::InstanceLock first, second;
    ASSERT_TRUE(first.acquire("Talmor_RAID_Manager"));
    EXPECT_FALSE(second.acquire("Talmor_RAID_Manager"));
    EXPECT_TRUE(second.acquire("Another_Name"));
    second.release();
    first.release();
    EXPECT_TRUE(second.acquire("Talmor_RAID_Manager"));
}

TEST(InstanceLock, LivesInThePrivateRuntimeFolder)
{
    const std::string folder = getenv("XDG_RUNTIME_DIR");
    const std::string path = platform::InstanceLock::lockPath("a/../b c");
    ASSERT_EQ(path.rfind(folder + "/", 0), 0u);
    EXPECT_EQ(path.find('/', folder.size() + 1), std::string::npos);
}

TEST(InstanceLock, IsFreedWhenTheHoldingProcessDies)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::InstanceLock lock;
        const char ok = lock.acquire("Talmor_RAID_Manager") ? '1' : '0';
        if (write(ready[1], &ok, 1) != 1)
            _exit(2);
        for (;;)
            pause();
    }
    ProcessGuard holder(child);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    EXPECT_FALSE(kvc::CreateSingleInstanceMutex("Talmor_RAID_Manager"));
    kill(child, SIGKILL);
    holder.wait();
    EXPECT_TRUE(kvc::CreateSingleInstanceMutex("Talmor_RAID_Manager"));
    kvc::CloseSingleInstanceMutex();
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
