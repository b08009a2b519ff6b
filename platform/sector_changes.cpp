/*
 * Counts open changes twice, in total for the process and per thread, so that a thread with one
 * open can pass a hold. Begin raises both counts and End lowers both. A hold that finds changes
 * open leaves a callback, which the End that reaches zero runs.
 */
#include "platform/sector_changes.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace platform {

namespace {

struct Changes {
    std::mutex mutex;
    std::condition_variable released;
    int open = 0;
    bool held = false;
    std::function<void()> noneOpen;
};

Changes& State()
{
    static Changes changes;
    return changes;
}

thread_local int t_open = 0;

}  // namespace

void BeginSectorChange()
{
    Changes& c = State();
    std::unique_lock<std::mutex> lock(c.mutex);
    if (t_open == 0)
        c.released.wait(lock, [&c] { return !c.held; });
    ++c.open;
    ++t_open;
}

void EndSectorChange()
{
    Changes& c = State();
    // Moved here under the lock and run after it is given up, so the callback may itself take the
    // mutex, as through ReleaseSectorChanges. The emptied slot keeps it from running twice.
    std::function<void()> noneOpen;
    {
        const std::lock_guard<std::mutex> lock(c.mutex);
        // An End without a Begin on this thread changes nothing.
        if (t_open == 0 || c.open == 0)
            return;
        --t_open;
        if (--c.open == 0 && c.held)
            noneOpen = std::exchange(c.noneOpen, {});
    }
    if (noneOpen)
        noneOpen();
}

int OpenSectorChanges()
{
    Changes& c = State();
    const std::lock_guard<std::mutex> lock(c.mutex);
    return c.open;
}

bool HoldSectorChanges(std::function<void()> noneOpen)
{
    Changes& c = State();
    const std::lock_guard<std::mutex> lock(c.mutex);
    c.held = true;
    if (c.open == 0) {
        c.noneOpen = {};
        return true;
    }
    c.noneOpen = std::move(noneOpen);
    return false;
}

void ReleaseSectorChanges()
{
    Changes& c = State();
    {
        const std::lock_guard<std::mutex> lock(c.mutex);
        c.held = false;
        c.noneOpen = {};
    }
    c.released.notify_all();
}

}  // namespace platform
