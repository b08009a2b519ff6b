#pragma once
// A stand-in for a running manager's close channel: it listens on the
// channel's socket, and on the line "close" calls back and stops listening,
// as a manager that quits does; after the line "awaiting", only while the
// sender still holds the connection open. Made paused, it takes no
// connection until resumed, as a stopped manager.

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeManagerChannel {
public:
    FakeManagerChannel(const std::string& path, std::function<void()> onClose, bool paused = false);
    ~FakeManagerChannel();
    FakeManagerChannel(const FakeManagerChannel&) = delete;
    FakeManagerChannel& operator=(const FakeManagerChannel&) = delete;

    bool listening() const { return m_fd >= 0; }
    bool closed() const { return m_closed; }
    // The connections taken so far, "close" or not.
    int connections() const { return m_connections; }
    // The user of each connecting process, in turn.
    std::vector<uid_t> peers() const;
    // Hands the socket to another user (as root), who may then connect.
    void giveTo(uid_t uid, gid_t gid);
    // Takes the connections from now on, those waiting first.
    void resume() { m_paused = false; }
    // The requests "close" read whose sender no longer waited for them.
    int closesGivenUp() const { return m_givenUp; }
    // Until every connection made so far was read (at most 10 s).
    bool drained();

private:
    void serve();
    void stopListening();

    std::string m_path;
    std::function<void()> m_onClose;
    std::atomic<int> m_fd{-1};
    std::atomic<bool> m_closed{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    std::vector<uid_t> m_peers;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_paused{false};
    std::atomic<int> m_givenUp{0};
    std::atomic<bool> m_idle{false};
    std::thread m_thread;
};
