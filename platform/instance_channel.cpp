#include "platform/instance_channel.h"

#include <QLocalSocket>

#include "platform/user_paths.h"

namespace platform {

std::string InstanceChannelName(const std::string& title)
{
    return InstanceChannelNameFor(UserName(), RuntimeFolder(), title);
}

std::string InstanceChannelNameFor(const std::string& user, const std::string& runtimeFolder, const std::string& title)
{
    return runtimeFolder + "/" + SafeFileName("KVRaidMgr-" + user + "-" + title) + ".sock";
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
