#include "app/tray_query.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QThread>

#include "platform/tray.h"

namespace app {

namespace {

// Lives in the GUI thread; the questions of other threads are queued to it.
QPointer<QObject> g_asker;

bool AskToolkit()
{
    QObject* asker = g_asker.data();
    if (!asker)
        return false;
    if (QThread::currentThread() == asker->thread())
        return QSystemTrayIcon::isSystemTrayAvailable();
    bool available = false;
    QMetaObject::invokeMethod(
        asker, [&available] { available = QSystemTrayIcon::isSystemTrayAvailable(); },
        Qt::BlockingQueuedConnection);
    return available;
}

}  // namespace

void InstallTrayQuery()
{
    if (!g_asker)
        g_asker = new QObject;
    platform::setTrayQuery(AskToolkit);
}

void UninstallTrayQuery()
{
    platform::setTrayQuery({});
    // A question still queued is dropped with the asker; its thread gets false.
    delete g_asker.data();
}

void AnswerPendingTrayQueries()
{
    if (g_asker && QThread::currentThread() == g_asker->thread())
        QCoreApplication::sendPostedEvents(g_asker.data(), QEvent::MetaCall);
}

}  // namespace app
