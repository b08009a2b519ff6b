#include "setup/manager_close.h"

#include <QDir>
#include <QFile>

#include "platform/clock.h"
#include "platform/instance_channel.h"
#include "platform/setup_query.h"
#include "texts/setup_ini.h"

namespace {

constexpr int64_t kStepMs = 100;
constexpr int64_t kMaxWaitMs = 10000;
constexpr int64_t kSettleMs = 1000;

}  // namespace

QString ManagerTitle(const SETUP_INFO& info)
{
    // The manager reads its own copy with its own rules (last line wins, no
    // sections, UTF-8 with stray bytes as Latin-1); its title is what that gives.
    const QString installed = info.installFolder + QStringLiteral("/setup.ini");
    if (!QFile::exists(installed))
        return info.appName;
    ProductIdentity identity;
    ReadSetupIni(installed, identity);
    return identity.appName;
}

std::string ManagerChannel(const SETUP_INFO& info)
{
    const std::string title = ManagerTitle(info).toStdString();
    if (const auto user = platform::setupQuery().sudoUser())
        return platform::InstanceChannelNameFor(user->name.toStdString(), user->runtimeFolder.toStdString(), title);
    return platform::InstanceChannelName(title);
}

bool CloseRunningManager(const SETUP_INFO& info)
{
    const std::string channel = ManagerChannel(info);
    if (!platform::SendInstanceMessageTo(channel, "close"))
        return false;
    for (int64_t waited = 0; waited < kMaxWaitMs && platform::InstanceChannelOpen(channel); waited += kStepMs)
        platform::Pause(kStepMs);
    platform::Pause(kSettleMs);
    return true;
}
