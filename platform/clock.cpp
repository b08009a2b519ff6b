/*
 * Supplies real and virtual time behind one process-wide clock pointer. Pause goes through
 * clock(), which returns the installed clock or, when none is installed, a static system clock. A
 * real pause with a stop token waits on the token's condition variable, so a request from another
 * thread ends it early. A fake pause only moves its two counters under the clock's mutex and then
 * runs a hook.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {

void StopToken::request()
{
    {
        // The flag changes under the mutex so that a sleeper cannot test it, miss the notification
        // and then block for the full span.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
}

void StopToken::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = false;
}

int64_t SystemClock::steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::wallMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool SystemClock::sleepMs(int64_t ms, StopToken* stop)
{
    if (ms < 0)
        ms = 0;
    // Computed in microseconds so that scaled short pauses keep a fraction of a millisecond: 5 ms
    // at scale 10 becomes 500 microseconds.
    const auto span = std::chrono::microseconds(static_cast<int64_t>(ms * 1000.0 / m_scale));
    if (!stop) {
        std::this_thread::sleep_for(span);
        return true;
    }
    std::unique_lock<std::mutex> lock(stop->m_mutex);
    // The wait yields the flag's value, hence the negation; a token already stopped returns false
    // at once.
    return !stop->m_cv.wait_for(lock, span, [stop] { return stop->m_stop.load(); });
}

FakeClock::FakeClock(int64_t wallStartMs) : m_wall(wallStartMs) {}

int64_t FakeClock::steadyMs()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_steady;
}

int64_t FakeClock::wallMs()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_wall;
}

bool FakeClock::sleepMs(int64_t ms, StopToken* stop)
{
    if (stop && stop->requested())
        return false;
    std::function<void(int64_t)> hook;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_steady += ms;
        m_wall += ms;
        m_pauses.push_back(ms);
        hook = m_onPause;
    }
    // The hook runs on a copy taken under the lock, so it may call advance() or setOnPause()
    // without deadlock.
    if (hook)
        hook(ms);
    return !(stop && stop->requested());
}

void FakeClock::advance(int64_t ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_steady += ms;
    m_wall += ms;
}

void FakeClock::setWallMs(int64_t ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wall = ms;
}

std::vector<int64_t> FakeClock::pauses() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pauses;
}

void FakeClock::clearPauses()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pauses.clear();
}

void FakeClock::setOnPause(std::function<void(int64_t)> hook)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onPause = std::move(hook);
}

namespace {
SystemClock g_systemClock;
std::atomic<Clock*> g_clock{nullptr};
}  // namespace

Clock& clock()
{
    Clock* c = g_clock.load();
    return c ? *c : g_systemClock;
}

void setClock(Clock* c)
{
    g_clock.store(c);
}

void Pause(int64_t ms)
{
    clock().sleepMs(ms);
}

}  // namespace platform
