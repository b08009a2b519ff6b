#pragma once
// The line over which one program asks a running manager to do something
// (close, or be notified): a local socket in the user's runtime folder whose
// name comes from the manager's window title and the user's name. Both the
// manager and the installer take the name from here, so they always agree.

#include <sys/types.h>

#include <string>

namespace platform {

// The socket name for a window title of this user (InstanceChannelNameFor
// with this user's name and runtime folder). Empty, with the reason, when no
// folder can hold it.
std::string InstanceChannelName(const std::string& title, std::string* reason = nullptr);

// The socket name for a window title of the user named, whose runtime folder
// is given, as a process of that user finds it. A socket address holds 107
// bytes, so the name is the first of these that fits:
// - "<runtime folder>/KVRaidMgr-<user>-<title>.sock", readable;
// - "<runtime folder>/KVRaidMgr-<32 hex digits>.sock", a digest of the user
//   and the title (a long title);
// - "/tmp/KVRaidMgr-<uid>/<32 hex digits>.sock", a digest of the user, the
//   runtime folder and the title (a long runtime folder), in a folder of
//   this process's user that is made with mode 0700 when missing and taken,
//   as the runtime folder is, only when it is a folder (not a link) of this
//   user's that no one else may enter.
// Empty, with the reason, when that last folder cannot be used.
std::string InstanceChannelNameFor(const std::string& user, const std::string& runtimeFolder,
                                   const std::string& title, std::string* reason = nullptr);

// What became of a line offered once to the manager on a channel.
enum class ChannelAnswer {
    Taken,  // a manager listens and took the line
    Busy,   // a manager listens but takes no connection or line now (it is stopped, or hangs)
    None,   // nothing listens on the channel
};

// Offers the line once, without ever waiting: a stopped manager's full
// queue of connections answers Busy at once, where a plain connection
// would block. Only a socket is connected to, never a link at its name.
ChannelAnswer OfferInstanceMessage(const std::string& channel, const std::string& message);

// Sends one line to the manager listening under that title; false when no
// manager listens or the line could not be delivered.
bool SendInstanceMessage(const std::string& title, const std::string& message, int timeoutMs = 1000);

// The same on a channel named in full: a busy manager is offered the line
// again, in short pauses of the clock (platform/clock.h), until timeoutMs
// have passed.
bool SendInstanceMessageTo(const std::string& channel, const std::string& message, int timeoutMs = 1000);

// Whether a manager still listens on the channel, busy or not; never waits.
bool InstanceChannelOpen(const std::string& channel);

// The line that goes before a request whose sender waits for it to be acted
// on: the manager then acts on the request only while the sender still
// holds the connection open (RequesterWaits), so a request its sender has
// given up on (a stopped manager continued later) is never acted on. A
// manager that does not know the line passes it over and acts as before.
inline constexpr char kAwaitingLine[] = "awaiting";

// Whether the other end of a connection is still open: false once the
// sender has closed it (or shut down its writing), whatever it sent before,
// and for no connection (-1). Never waits.
bool RequesterWaits(int fd);

// A request whose sender waits: kAwaitingLine and the message, on a
// connection held open until the request is dropped (or destroyed).
class AwaitedRequest {
public:
    AwaitedRequest() = default;
    ~AwaitedRequest();
    AwaitedRequest(AwaitedRequest&& other) noexcept;
    AwaitedRequest& operator=(AwaitedRequest&& other) noexcept;
    AwaitedRequest(const AwaitedRequest&) = delete;
    AwaitedRequest& operator=(const AwaitedRequest&) = delete;

    // Offers the request once, as OfferInstanceMessage does, dropping one
    // held before. With a listener given, the request goes only to a socket
    // that process listens on; any other answers None.
    ChannelAnswer offer(const std::string& channel, const std::string& message, pid_t listener = 0);
    // Closes the connection: from then on the manager no longer acts on it.
    void drop();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace platform
