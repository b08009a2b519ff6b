/*
 * Carries one-line requests to a listening manager over a local stream socket. A sender derives
 * the socket's path from user, runtime folder and title, connects without blocking and hands over
 * the whole text in one send. The answer is Taken, Busy or None, and only Busy is worth another
 * try, which SendInstanceMessageTo makes until its deadline. AwaitedRequest keeps its connection
 * open after Taken, so the open socket itself says that somebody still waits, which RequesterWaits
 * can test from the other end. Connect reports failures through errno, so nothing may disturb it
 * before the caller reads it.
 */
#include "platform/instance_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <openssl/evp.h>

#include "platform/clock.h"
#include "platform/user_paths.h"

namespace platform {

namespace {

// The longest path a local socket can be bound to.
constexpr size_t kMaxSocketPath = sizeof(sockaddr_un{}.sun_path) - 1;

// 32 hex digits of the SHA-256 of the parts, each ended by a zero byte but
// the last.
std::string ShortDigest(std::initializer_list<std::string> parts)
{
    // The zero byte keeps the boundaries: "ab", "c" and "a", "bc" would otherwise hash alike.
    std::string input;
    for (const std::string& part : parts)
        input += (input.empty() ? "" : std::string(1, '\0')) + part;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        size = 0;
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size && out.size() < 32; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// A connection to the socket at channel, or -1 with errno set (EAGAIN: a
// listener whose queue is full). A link at the name is not followed; the
// connection never blocks.
int Connect(const std::string& channel)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    struct stat st {};
    if (channel.empty() || channel.size() > kMaxSocketPath || ::lstat(channel.c_str(), &st) != 0
        || !S_ISSOCK(st.st_mode)) {
        // A name that is not a socket reads as no listener, so callers do not try again.
        errno = ENOENT;
        return -1;
    }
    std::memcpy(addr.sun_path, channel.c_str(), channel.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    while (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        if (errno != EINTR) {
            // close may change errno, and callers tell Busy from None by it.
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
    }
    return fd;
}

// A local socket that is not taking connections says so at once.
bool ListenerBusy(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS;
}

// Sends the lines on a fresh connection, never waiting.
ChannelAnswer SendLines(int fd, const std::string& lines)
{
    ssize_t n = -1;
    do {
        // MSG_NOSIGNAL turns a listener that has gone into an EPIPE error instead of a SIGPIPE
        // that could end this process.
        n = ::send(fd, lines.data(), lines.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n == ssize_t(lines.size()))
        return ChannelAnswer::Taken;
    // Part of a line is no request; the whole line is offered again.
    return n >= 0 || ListenerBusy(errno) ? ChannelAnswer::Busy : ChannelAnswer::None;
}

// The process that listens on the socket a connection reached.
pid_t ListenerOfConnection(int fd)
{
    // On the connecting side SO_PEERCRED names the process that called listen; the 0 returned on
    // failure matches no listener asked for.
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 ? peer.pid : 0;
}

constexpr int64_t kRetryMs = 50;

}  // namespace

std::string InstanceChannelName(const std::string& title, std::string* reason)
{
    return InstanceChannelNameFor(UserName(), RuntimeFolder(), title, reason);
}

// Names that fit keep the forms managers already running listen on.
std::string InstanceChannelNameFor(const std::string& user, const std::string& runtimeFolder,
                                   const std::string& title, std::string* reason)
{
    if (reason)
        reason->clear();
    const std::string readable = runtimeFolder + "/" + SafeFileName("KVRaidMgr-" + user + "-" + title) + ".sock";
    if (readable.size() <= kMaxSocketPath)
        return readable;
    // This form adds 48 characters to the folder, so with a limit of 107 it serves folders of up
    // to 59.
    const std::string digest = runtimeFolder + "/KVRaidMgr-" + ShortDigest({user, title}) + ".sock";
    if (digest.size() <= kMaxSocketPath)
        return digest;
    // The runtime folder is no longer part of the path here, so it goes into the digest instead,
    // which keeps two runtime folders from sharing a channel.
    const std::string folder = "/tmp/KVRaidMgr-" + std::to_string(::getuid());
    std::string why;
    if (!PreparePrivateFolder(folder, why)) {
        if (reason)
            *reason = why;
        // Connect takes an empty name for no listener, so a caller that ignores the reason still
        // fails at once.
        return std::string();
    }
    return folder + "/" + ShortDigest({user, runtimeFolder, title}) + ".sock";
}

bool SendInstanceMessage(const std::string& title, const std::string& message, int timeoutMs)
{
    return SendInstanceMessageTo(InstanceChannelName(title), message, timeoutMs);
}

ChannelAnswer OfferInstanceMessage(const std::string& channel, const std::string& message)
{
    const int fd = Connect(channel);
    if (fd < 0)
        return ListenerBusy(errno) ? ChannelAnswer::Busy : ChannelAnswer::None;
    const ChannelAnswer answer = SendLines(fd, message + "\n");
    ::close(fd);
    return answer;
}

bool SendInstanceMessageTo(const std::string& channel, const std::string& message, int timeoutMs)
{
    Clock& time = clock();
    const int64_t deadline = time.steadyMs() + timeoutMs;
    // At least one offer is made, even with a timeout of 0. With 120 ms and quick Busy answers,
    // offers come at about 0, 50, 100 and 120 ms, the last pause cut to the 20 ms left.
    for (;;) {
        const ChannelAnswer answer = OfferInstanceMessage(channel, message);
        const int64_t left = deadline - time.steadyMs();
        if (answer != ChannelAnswer::Busy || left <= 0)
            return answer == ChannelAnswer::Taken;
        Pause(std::min(kRetryMs, left));
    }
}

bool InstanceChannelOpen(const std::string& channel)
{
    const int fd = Connect(channel);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return ListenerBusy(errno);
}

bool RequesterWaits(int fd)
{
    if (fd < 0)
        return false;
    // A zero timeout makes this a look, not a wait. POLLRDHUP must be asked for, while the other
    // three come unasked; no event at all means the peer still holds its end open.
    pollfd p{fd, POLLRDHUP, 0};
    int n = 0;
    do {
        n = ::poll(&p, 1, 0);
    } while (n < 0 && errno == EINTR);
    return n == 0 || (n > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) == 0);
}

AwaitedRequest::~AwaitedRequest()
{
    drop();
}

AwaitedRequest::AwaitedRequest(AwaitedRequest&& other) noexcept : m_fd(other.m_fd)
{
    // The source gives up the descriptor; otherwise both destructors would close it.
    other.m_fd = -1;
}

AwaitedRequest& AwaitedRequest::operator=(AwaitedRequest&& other) noexcept
{
    if (this != &other) {
        drop();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

ChannelAnswer AwaitedRequest::offer(const std::string& channel, const std::string& message, pid_t listener)
{
    // An object holds one request at most: the earlier one is withdrawn even when this offer
    // fails.
    drop();
    const int fd = Connect(channel);
    if (fd < 0)
        return ListenerBusy(errno) ? ChannelAnswer::Busy : ChannelAnswer::None;
    if (listener > 0 && ListenerOfConnection(fd) != listener) {
        ::close(fd);
        return ChannelAnswer::None;
    }
    const ChannelAnswer answer = SendLines(fd, std::string(kAwaitingLine) + "\n" + message + "\n");
    if (answer == ChannelAnswer::Taken)
        m_fd = fd;
    else
        ::close(fd);
    return answer;
}

void AwaitedRequest::drop()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Reset so that a repeated drop cannot close a number since reused for another file.
    m_fd = -1;
}

}  // namespace platform
