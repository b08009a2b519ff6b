#pragma once
// Time as the rest of the program sees it. Every pause goes through the
// process-wide clock so that tests can run protocol timeouts instantly and a
// stop request can cut a long wait short.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// A stop request that wakes any pause waiting on it.
class StopToken {
public:
    void request();
    void reset();
    bool requested() const { return m_stop.load(); }

private:
    friend class SystemClock;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds.
    virtual int64_t steadyMs() = 0;
    // Milliseconds since the epoch (UTC), for dates shown to the user.
    virtual int64_t wallMs() = 0;
    // Pauses for ms milliseconds. Returns false when stop cut the pause short.
    virtual bool sleepMs(int64_t ms, StopToken* stop = nullptr) = 0;
};

// Real time; a scale above 1 shortens every pause by that factor (GUI tests).
class SystemClock : public Clock {
public:
    explicit SystemClock(double scale = 1.0) : m_scale(scale) {}
    int64_t steadyMs() override;
    int64_t wallMs() override;
    bool sleepMs(int64_t ms, StopToken* stop = nullptr) override;

private:
    double m_scale;
};

// Virtual time: pauses return at once, advance the time and are recorded.
class FakeClock : public Clock {
public:
    explicit FakeClock(int64_t wallStartMs = 1268000000000LL);
    int64_t steadyMs() override;
    int64_t wallMs() override;
    bool sleepMs(int64_t ms, StopToken* stop = nullptr) override;

    void advance(int64_t ms);
    void setWallMs(int64_t ms);
    std::vector<int64_t> pauses() const;
    void clearPauses();
    // Called after every pause with its length (outside the clock's lock).
    void setOnPause(std::function<void(int64_t)> hook);

private:
    mutable std::mutex m_mutex;
    int64_t m_steady = 0;
    int64_t m_wall;
    std::vector<int64_t> m_pauses;
    std::function<void(int64_t)> m_onPause;
};

// The process-wide clock. setClock(nullptr) restores the system clock; the
// caller keeps ownership of the clock it installs.
Clock& clock();
void setClock(Clock* c);

// Shorthand for clock().sleepMs(ms).
void Pause(int64_t ms);

}  // namespace platform
