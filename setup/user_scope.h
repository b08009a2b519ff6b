#pragma once
// Under sudo, an installation made in the invoking user's own scope is that
// user's: its folder, store and entries are looked at and changed only by a
// process that has become that user, never by root.

#include <sys/types.h>

#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

#include "platform/setup_query.h"
#include "setup/setup_info.h"

// What such a process does for the installation of a record; the program's
// start-up serves it (setup/user_scope_work.h).
enum class UserScopeWork : quint8 {
    LookUp,              // what the user's store registers
    Remove,              // the removal
    WriteRemovalScript,  // the removal script, written and started
};

// The parameter that starts this program as such a process.
inline constexpr char kUserScopeParameter[] = "--user-scope-work";

// Runs the work in a fresh start of this program, in a child that has taken
// on the user first (platform's RunAsUser) and then sees that user's scope:
// their HOME, USER, LOGNAME and runtime folder, the XDG base folders'
// defaults below that home, the user scope, no sudo variables. The child
// runs nothing of this process's after the fork but the start: a process of
// many threads cannot hand its locks to a child. The messages the work shows
// are shown here once it has ended, and its reply comes back in reply. Gives
// the work's status (0 for done), or -1 when the user could not be taken on
// or the program not started as them; only root takes on another user.
int RunInUserScope(const platform::InvokingUser& user, UserScopeWork work, const SETUP_INFO& info, pid_t pid = 0,
                   QByteArray* reply = nullptr);

// The other side, in the program started with kUserScopeParameter: the
// work, read from its descriptor 3, with the engine flags of the process
// that asked for it. Nothing when it cannot be read.
struct UserScopeRequest {
    quint8 work = 0;  // a UserScopeWork, as sent
    SETUP_INFO info;
    pid_t pid = 0;
    int wow64 = 0;
    int nt6 = 0;
};
std::optional<UserScopeRequest> ReadUserScopeRequest();

// Once the work is done: the messages it showed, in their order, and its
// reply, written to descriptor 4 for RunInUserScope. False when they could
// not be.
using ShownMessages = std::vector<std::pair<QString, QString>>;  // caption, text
bool AnswerUserScopeRequest(const ShownMessages& messages, const QByteArray& reply);

// The user whose installation this process removes, named by start-up once
// the installation was found in that user's store; the engine then makes
// the removal and its script in that user's scope. nullopt (the default):
// this process's own scope.
void SetInstallationOwner(std::optional<platform::InvokingUser> owner);
std::optional<platform::InvokingUser> InstallationOwner();
