#include "setup/manager_close.h"

#include <algorithm>

#include <QFile>

#include "platform/clock.h"
#include "platform/instance_channel.h"
#include "platform/process_start.h"
#include "platform/program_processes.h"
#include "platform/setup_query.h"
#include "setup/package_layout.h"
#include "setup/setup_message.h"
#include "texts/setup_ini.h"

namespace {

constexpr int64_t kStepMs = 100;
// From the request until the manager has gone.
constexpr int64_t kMaxWaitMs = 10000;
constexpr int64_t kSettleMs = 1000;

// The whole close as this process's user. Nothing in it blocks: a stopped
// manager still holds its channel but takes no connection, and every look
// at it answers at once, so the clock alone measures the wait.
ManagerClose CloseAsThisUser(const SETUP_INFO& info)
{
    platform::Clock& time = platform::clock();
    const int64_t deadline = time.steadyMs() + kMaxWaitMs;
    const auto left = [&time, deadline] { return std::max<int64_t>(deadline - time.steadyMs(), 0); };
    const std::string channel = ManagerChannel(info);
    const QString program = ManagerPath(info);
    const auto listening = [&channel] { return platform::InstanceChannelOpen(channel); };
    const auto running = [&program] { return !platform::ProcessesRunning(program).empty(); };
    platform::ChannelAnswer answer = platform::OfferInstanceMessage(channel, "close");
    if (answer == platform::ChannelAnswer::None)
        return running() ? ManagerClose::StillRuns : ManagerClose::NoneRunning;
    while (left() > 0 && (listening() || running())) {
        platform::Pause(std::min(kStepMs, left()));
        // A manager that took no connection is asked again.
        if (answer == platform::ChannelAnswer::Busy)
            answer = platform::OfferInstanceMessage(channel, "close");
    }
    if (listening() || running())
        return ManagerClose::StillRuns;
    platform::Pause(kSettleMs);
    return ManagerClose::Closed;
}
}  // namespace

QString ManagerTitle(const SETUP_INFO& info)
{
    // The manager reads its own copy with its own rules (last line wins, no
    // sections); its title is what that gives.
    const QString installed = info.installFolder + QStringLiteral("/setup.ini");
    if (!QFile::exists(installed))
        return info.appName;
    ProductIdentity identity;
    ReadSetupIni(installed, identity);
    return identity.appName;
}

std::string ManagerChannel(const SETUP_INFO& info, std::string* reason)
{
    const std::string title = ManagerTitle(info).toStdString();
    if (const auto user = platform::setupQuery().sudoUser())
        return platform::InstanceChannelNameFor(user->name.toStdString(), user->runtimeFolder.toStdString(), title,
                                                reason);
    return platform::InstanceChannelName(title, reason);
}

ManagerClose CloseRunningManager(const SETUP_INFO& info)
{
    const auto user = platform::setupQuery().sudoUser();
    if (!user)
        return CloseAsThisUser(info);
    const int result = platform::RunAsUser(*user, [&info] { return int(CloseAsThisUser(info)); });
    return result < 0 ? ManagerClose::StillRuns : ManagerClose(result);
}

bool CloseManagerBeforeChange(const SETUP_INFO& info)
{
    if (CloseRunningManager(info) != ManagerClose::StillRuns)
        return true;
    ShowFailMessage(
        SetupEngine::tr("The manager %1 is still running and could not be closed. Close it, then try again.")
            .arg(ManagerPath(info)));
    return false;
}
