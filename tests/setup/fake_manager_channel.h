#pragma once
// A stand-in for a running manager's close channel: it listens on the
// channel's socket, and on the line "close" calls back and stops listening,
// as a manager that quits does.

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class FakeManagerChannel {
public:
    FakeManagerChannel(const std::string& path, std::function<void()> onClose);
    ~FakeManagerChannel();
    FakeManagerChannel(const FakeManagerChannel&) = delete;
    FakeManagerChannel& operator=(const FakeManagerChannel&) = delete;

    bool listening() const { return m_fd >= 0; }
    bool closed() const { return m_closed; }

private:
    void serve();
    void stopListening();

    std::string m_path;
    std::function<void()> m_onClose;
    std::atomic<int> m_fd{-1};
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
