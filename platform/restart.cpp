#include "platform/restart.h"

#include <atomic>

#include "platform/process_start.h"

namespace platform {

bool SystemdRestarter::restart()
{
    // Through the program starter, which gives systemctl a clean signal
    // mask: the manager blocks its ending signals in every thread.
    StartRequest request;
    request.program = QStringLiteral("/usr/bin/systemctl");
    request.arguments = {QStringLiteral("reboot")};
    return processStarter().start(request) != 0;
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
