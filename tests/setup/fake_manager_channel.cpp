/*
 * Plays the manager's end of a Unix stream socket for tests: it listens on a path, and one thread
 * takes connections in turn and reads newline-ended lines from them. A "close" it accepts runs the
 * callback and ends the listening; one whose sender has stopped waiting is merely counted. Tests
 * steer and watch the thread through shared members, with the list of peer ids under a mutex.
 */
#include "fake_manager_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/instance_channel.h"

FakeManagerChannel::FakeManagerChannel(const std::string& path, std::function<void()> onClose, bool paused)
    : m_path(path), m_onClose(std::move(onClose)), m_paused(paused)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path needs room for its ending NUL: with Linux's 108-byte field, 107 bytes fit and 108
    // start no thread.
    if (path.size() >= sizeof addr.sun_path)
        return;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return;
    ::unlink(path.c_str());
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_fd, 8) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_thread = std::thread([this] { serve(); });
}

FakeManagerChannel::~FakeManagerChannel()
{
    // The flag must be set before the join, or the thread would not leave its loop; the descriptor
    // is closed after it, so no poll is still using it.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    stopListening();
}

std::vector<uid_t> FakeManagerChannel::peers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peers;
}

void FakeManagerChannel::giveTo(uid_t uid, gid_t gid)
{
    // Only root can; a failure shows as a close that never came.
    if (::geteuid() == 0 && ::chown(m_path.c_str(), uid, gid) != 0)
        std::perror(m_path.c_str());
}

void FakeManagerChannel::stopListening()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    ::unlink(m_path.c_str());
    m_fd = -1;
}

bool FakeManagerChannel::drained()
{
    // Cleared first, so that true means a poll found no connection for 20 ms after this call.
    // While paused nothing sets it, and the wait ends in false after about 10 s.
    m_idle = false;
    for (int waited = 0; waited < 10000; waited += 5) {
        if (m_idle || m_fd < 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void FakeManagerChannel::serve()
{
    while (!m_stop) {
        // The socket already listens, so clients can connect meanwhile and queue in the backlog.
        if (m_paused) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) {
            m_idle = true;
            continue;
        }
        const int conn = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0)
            continue;
        ++m_connections;
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(conn, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_peers.push_back(peer.uid);
        }
        bool awaited = false;
        bool acted = false;
        std::string line;
        char c = 0;
        pollfd q{conn, POLLIN, 0};
        // Each byte may take up to a second; silence or end of stream drops the connection without
        // acting.
        while (!acted && ::poll(&q, 1, 1000) > 0 && ::read(conn, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line == platform::kAwaitingLine)
                awaited = true;
            else if (line == "close" && awaited && !platform::RequesterWaits(conn))
                ++m_givenUp;
            else if (line == "close")
                acted = true;
            line.clear();
        }
        ::close(conn);
        if (acted) {
            if (m_onClose)
                m_onClose();
            // Set after the callback, so whoever sees it knows the callback has returned.
            m_closed = true;
            stopListening();  // a manager that quits refuses from then on
            return;
        }
    }
}
