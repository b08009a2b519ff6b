#include "setup/manager_close.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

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

// What is asked of one user's managers: the channel of the title as the
// session of the user names it, when this is that user, and the sockets
// their processes running D listen on, each with the process.
struct Asked {
    bool titleChannel = false;
    std::vector<std::pair<pid_t, platform::ListeningSocket>> sockets;
};

// One user's part of the close, as that user. Each request is held open
// while the wait lasts and dropped when it ends, so a manager that reads it
// only later (it was stopped) no longer acts on it. Nothing here blocks: a
// stopped manager still holds its channel but takes no connection, and
// every look at it answers at once, so the clock alone measures the wait.
ManagerClose CloseAsThisUser(const SETUP_INFO& info, const Asked& asked, int64_t deadline)
{
    platform::Clock& time = platform::clock();
    const auto left = [&time, deadline] { return std::max<int64_t>(deadline - time.steadyMs(), 0); };
    const std::string title = asked.titleChannel ? ManagerChannel(info) : std::string();
    const QString program = ManagerPath(info);
    const auto listening = [&title] { return !title.empty() && platform::InstanceChannelOpen(title); };
    const auto running = [&program] { return !platform::ProcessesRunning(program).empty(); };

    struct Request {
        std::string channel;
        pid_t listener;
        platform::AwaitedRequest held;
        platform::ChannelAnswer answer = platform::ChannelAnswer::None;
    };
    std::vector<Request> requests;
    if (!title.empty())
        requests.push_back({title, 0, {}, {}});
    for (const auto& [pid, socket] : asked.sockets)
        for (const std::string& name : platform::ReachableNames(socket))
            if (name != title)
                requests.push_back({name, pid, {}, {}});
    bool taken = false;
    for (Request& r : requests) {
        r.answer = r.held.offer(r.channel, "close", r.listener);
        taken = taken || r.answer != platform::ChannelAnswer::None;
    }
    if (!taken)
        return running() ? ManagerClose::StillRuns : ManagerClose::NoneRunning;
    while (left() > 0 && (listening() || running())) {
        platform::Pause(std::min(kStepMs, left()));
        // A manager that took no connection is asked again.
        for (Request& r : requests)
            if (r.answer == platform::ChannelAnswer::Busy)
                r.answer = r.held.offer(r.channel, "close", r.listener);
    }
    return listening() || running() ? ManagerClose::StillRuns : ManagerClose::Closed;
}

// The user a part of the close runs as: the invoking user, else one the
// password database knows by that id.
std::optional<platform::InvokingUser> UserToBecome(uid_t uid, const std::optional<platform::InvokingUser>& invoking)
{
    if (invoking && invoking->uid == uid)
        return invoking;
    return platform::UserOfId(uid);
}

ManagerClose Worse(ManagerClose a, ManagerClose b)
{
    if (a == ManagerClose::StillRuns || b == ManagerClose::StillRuns)
        return ManagerClose::StillRuns;
    return a == ManagerClose::Closed || b == ManagerClose::Closed ? ManagerClose::Closed : ManagerClose::NoneRunning;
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
    const QString program = ManagerPath(info);
    const std::optional<platform::InvokingUser> invoking = platform::setupQuery().sudoUser();
    const uid_t self = ::geteuid();

    // The title's channel is the session's: the invoking user's, else this
    // process's own. Every manager running D is asked on the sockets it
    // listens on, whoever runs it.
    std::map<uid_t, Asked> users;
    users[invoking ? invoking->uid : self].titleChannel = true;
    for (const platform::ProgramProcess& manager : platform::ProgramProcesses(program)) {
        Asked& asked = users[manager.uid];
        for (const platform::ListeningSocket& socket : platform::ListeningSocketsOf(manager.pid))
            asked.sockets.emplace_back(manager.pid, socket);
    }

    const int64_t deadline = platform::clock().steadyMs() + kMaxWaitMs;
    ManagerClose result = ManagerClose::NoneRunning;
    for (const auto& [uid, asked] : users) {
        ManagerClose part = ManagerClose::StillRuns;
        if (uid == self) {
            part = CloseAsThisUser(info, asked, deadline);
        } else if (const std::optional<platform::InvokingUser> user = UserToBecome(uid, invoking)) {
            // Only a process that has become that user reaches into their
            // folders: root never connects to a socket there.
            const int status = platform::RunAsUser(*user, [&] { return int(CloseAsThisUser(info, asked, deadline)); });
            part = status < 0 ? ManagerClose::StillRuns : ManagerClose(status);
        }
        result = Worse(result, part);
    }
    // Root sees every user's processes: one of them still running D is a
    // manager still running.
    if (result != ManagerClose::StillRuns && !platform::ProgramProcesses(program).empty())
        result = ManagerClose::StillRuns;
    if (result == ManagerClose::Closed)
        platform::Pause(kSettleMs);
    return result;
}

QString RunningManagerPath(const SETUP_INFO& info)
{
    for (const platform::ProgramProcess& manager : platform::ProgramProcesses(ManagerPath(info))) {
        const std::string program = platform::ProgramOf(manager.pid);
        if (!program.empty())
            return QFile::decodeName(QByteArray::fromStdString(program));
    }
    // A manager of another folder that holds this session's channel of the
    // title. An invoking user's channel is looked at only by a process that
    // has become them.
    if (platform::setupQuery().sudoUser())
        return ManagerPath(info);
    if (const pid_t listener = platform::ListenerOf(ManagerChannel(info))) {
        const std::string program = platform::ProgramOf(listener);
        if (!program.empty())
            return QFile::decodeName(QByteArray::fromStdString(program));
    }
    return ManagerPath(info);
}

bool CloseManagerBeforeChange(const SETUP_INFO& info)
{
    if (CloseRunningManager(info) != ManagerClose::StillRuns)
        return true;
    ShowFailMessage(
        SetupEngine::tr("The manager %1 is still running and could not be closed. Close it, then try again.")
            .arg(RunningManagerPath(info)));
    return false;
}
