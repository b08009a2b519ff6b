#include "platform/restart.h"

#include <atomic>

#include <QProcess>
#include <QStringList>

namespace platform {

bool SystemdRestarter::restart()
{
    return QProcess::startDetached(QStringLiteral("systemctl"), {QStringLiteral("reboot")});
}

namespace {
SystemdRestarter g_systemd;
std::atomic<Restarter*> g_restarter{nullptr};
}  // namespace

Restarter& restarter()
{
    Restarter* r = g_restarter.load();
    return r ? *r : g_systemd;
}

void setRestarter(Restarter* r)
{
    g_restarter.store(r);
}

}  // namespace platform
