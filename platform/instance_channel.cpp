#include "platform/instance_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <openssl/evp.h>

#include "platform/user_paths.h"

namespace platform {

namespace {

// The longest path a local socket can be bound to.
constexpr size_t kMaxSocketPath = sizeof(sockaddr_un{}.sun_path) - 1;

// 32 hex digits of the SHA-256 of the parts, each ended by a zero byte but
// the last.
std::string ShortDigest(std::initializer_list<std::string> parts)
{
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

// A connection to the socket at channel, or -1. A link at the name is not
// followed; a listener that does not take the connection within timeoutMs
// is given up.
int Connect(const std::string& channel, int timeoutMs)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    struct stat st {};
    if (channel.empty() || channel.size() > kMaxSocketPath || ::lstat(channel.c_str(), &st) != 0
        || !S_ISSOCK(st.st_mode))
        return -1;
    std::memcpy(addr.sun_path, channel.c_str(), channel.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    while (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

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
    const std::string digest = runtimeFolder + "/KVRaidMgr-" + ShortDigest({user, title}) + ".sock";
    if (digest.size() <= kMaxSocketPath)
        return digest;
    const std::string folder = "/tmp/KVRaidMgr-" + std::to_string(::getuid());
    std::string why;
    if (!PrepareChannelFolder(folder, why)) {
        if (reason)
            *reason = why;
        return std::string();
    }
    return folder + "/" + ShortDigest({user, runtimeFolder, title}) + ".sock";
}

// A runtime folder can be too long for any socket name in it; this folder
// stands in for it.
bool PrepareChannelFolder(const std::string& folder, std::string& reason)
{
    reason.clear();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = "cannot make " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        reason = "cannot examine " + folder + ": " + std::strerror(errno);
    else if (S_ISLNK(st.st_mode))
        reason = folder + " is a link";
    else if (!S_ISDIR(st.st_mode))
        reason = folder + " is not a folder";
    else if (st.st_uid != ::getuid())
        reason = folder + " belongs to another user";
    else if ((st.st_mode & 077) != 0)
        reason = folder + " may be entered by other users";
    return reason.empty();
}

bool SendInstanceMessage(const std::string& title, const std::string& message, int timeoutMs)
{
    return SendInstanceMessageTo(InstanceChannelName(title), message, timeoutMs);
}

bool SendInstanceMessageTo(const std::string& channel, const std::string& message, int timeoutMs)
{
    const int fd = Connect(channel, timeoutMs);
    if (fd < 0)
        return false;
    const std::string line = message + "\n";
    size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        sent += size_t(n);
    }
    ::close(fd);
    return sent == line.size();
}

bool InstanceChannelOpen(const std::string& channel, int timeoutMs)
{
    const int fd = Connect(channel, timeoutMs);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

}  // namespace platform
