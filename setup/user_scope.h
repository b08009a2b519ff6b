#pragma once
// Under sudo, an installation made in the invoking user's own scope is that
// user's: its folder, store and entries are looked at and changed only by a
// process that has become that user, never by root.

#include <functional>
#include <optional>

#include <QByteArray>

#include "platform/setup_query.h"

// Runs work in a child that has become the user (platform's RunAsUser) and
// lives in that user's scope: their HOME, USER, LOGNAME and runtime folder,
// the XDG base folders' defaults below that home, the user scope, no sudo
// variables. The messages work shows are shown here once it has ended, and
// what it leaves in its reply argument comes back in reply. Gives work's
// result (0 to 125), or -1 when the user could not be taken on; only root
// takes on another user.
int RunInUserScope(const platform::InvokingUser& user, const std::function<int(QByteArray& reply)>& work,
                   QByteArray* reply = nullptr);

// The user whose installation this process removes, named by start-up once
// the installation was found in that user's store; the engine then makes
// the removal and its script in that user's scope. nullopt (the default):
// this process's own scope.
void SetInstallationOwner(std::optional<platform::InvokingUser> owner);
std::optional<platform::InvokingUser> InstallationOwner();
