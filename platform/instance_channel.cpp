#include "platform/instance_channel.h"

#include <sys/un.h>

#include <openssl/evp.h>

#include <QLocalSocket>

#include "platform/user_paths.h"

namespace platform {

namespace {

// The longest path a local socket can be bound to.
constexpr size_t kMaxSocketPath = sizeof(sockaddr_un{}.sun_path) - 1;

// 32 hex digits of the SHA-256 of the user and the title.
std::string ShortDigest(const std::string& user, const std::string& title)
{
    const std::string input = user + '\0' + title;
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

}  // namespace

std::string InstanceChannelName(const std::string& title)
{
    return InstanceChannelNameFor(UserName(), RuntimeFolder(), title);
}

// A name that would not fit a socket's address (a long title) becomes a
// digest of fixed length; names that fit keep their readable form, which
// managers already running listen on.
std::string InstanceChannelNameFor(const std::string& user, const std::string& runtimeFolder, const std::string& title)
{
    const std::string readable = runtimeFolder + "/" + SafeFileName("KVRaidMgr-" + user + "-" + title) + ".sock";
    if (readable.size() <= kMaxSocketPath)
        return readable;
    return runtimeFolder + "/KVRaidMgr-" + ShortDigest(user, title) + ".sock";
}

bool SendInstanceMessage(const std::string& title, const std::string& message, int timeoutMs)
{
    return SendInstanceMessageTo(InstanceChannelName(title), message, timeoutMs);
}

bool SendInstanceMessageTo(const std::string& channel, const std::string& message, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(channel));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(QByteArray::fromStdString(message + "\n"));
    const bool ok = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return ok;
}

bool InstanceChannelOpen(const std::string& channel, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(channel));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.abort();
    return true;
}

}  // namespace platform
