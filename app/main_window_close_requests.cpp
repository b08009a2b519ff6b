// Close requests from other programs of this user (the installer closes a
// running manager before it installs or removes): a local socket named from
// the window title; the line "close" quits as the tray's Quit does. After
// the line "awaiting" its sender waits on the connection: the request is
// acted on only while the sender still holds it open, so one its sender gave
// up on (sent to a stopped manager, read once it was continued) is dropped.

#include <cstdio>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include "app/main_window.h"
#include "platform/instance_channel.h"
#include "shell/process_objects.h"

namespace {

// A request is one short line; anything longer is not one of ours.
constexpr qint64 kMaxRequest = 256;

// Whether the sender of an awaited request still waits for it.
bool SenderWaits(const QLocalSocket* socket)
{
    return socket->state() == QLocalSocket::ConnectedState && platform::RequesterWaits(int(socket->socketDescriptor()));
}

void ServeConnection(QLocalSocket* socket)
{
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto awaited = std::make_shared<bool>(false);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, awaited] {
        while (socket->canReadLine()) {
            const QByteArray line = socket->readLine(kMaxRequest).trimmed();
            if (line == platform::kAwaitingLine)
                *awaited = true;
            else if (line == "close" && (!*awaited || SenderWaits(socket)))
                QCoreApplication::quit();
        }
        if (socket->bytesAvailable() > kMaxRequest)
            socket->abort();
    });
}

}  // namespace

void KVRaidMgrDlg::listenForCloseRequests()
{
    std::string reason;
    const QString name = QString::fromStdString(platform::InstanceChannelName(AppName.toStdString(), &reason));
    m_pCloseServer = new QLocalServer(this);
    m_pCloseServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (name.isEmpty()) {
        std::fprintf(stderr, "KVRaidMgr: cannot listen for close requests: %s\n", reason.c_str());
    } else if (!m_pCloseServer->listen(name)) {
        // This process holds the single-instance lock, so a socket left
        // under the name is a dead one of an earlier run.
        QLocalServer::removeServer(name);
        if (!m_pCloseServer->listen(name)) {
            // An installer could not close this manager before replacing it.
            std::fprintf(stderr, "KVRaidMgr: cannot listen for close requests on %s: %s\n", qPrintable(name),
                         qPrintable(m_pCloseServer->errorString()));
        }
    }
    connect(m_pCloseServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_pCloseServer->nextPendingConnection())
            ServeConnection(socket);
    });
}
