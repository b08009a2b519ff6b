#include "platform/instance_channel.h"

#include <QLocalSocket>

#include "platform/user_paths.h"

namespace platform {

std::string InstanceChannelName(const std::string& title)
{
    return RuntimeFolder() + "/" + SafeFileName("KVRaidMgr-" + UserName() + "-" + title) + ".sock";
}

bool SendInstanceMessage(const std::string& title, const std::string& message, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(InstanceChannelName(title)));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(QByteArray::fromStdString(message + "\n"));
    const bool ok = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return ok;
}

}  // namespace platform
