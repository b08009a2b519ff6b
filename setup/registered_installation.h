#pragma once
// Which installation a removal started as "<X>/Uninstall/setup" removes: X,
// and only when a scope's settings store registers X as this product's
// installation (the removal entry named by APPFolderName names
// "<X>/Uninstall/setup"). A copy of an installation, a renamed one, or an
// Uninstall folder of something else is never taken for the installation
// that is registered. Folders are compared as the system sees them: the
// same device and inode.
//
// The scopes are looked in in this order: under sudo, the invoking user's
// own (by a process that has become that user), then the system's; else
// the scope the environment chooses, then the other one.

#include <QByteArray>

#include "setup/setup_info.h"

enum class RemovalFinding {
    Registered,     // X is registered: the removal may go on
    NotRegistered,  // it is not: the message said which installation is registered, and where, or that none is
    NotPermitted,   // it is, but this user may not change it, or the user it belongs to cannot be taken on
};

// On Registered, info's installation folder is the one registered (as the
// store names it), the setup query is pinned to its scope, and when it is
// the sudo user's installation InstallationOwner() (setup/user_scope.h)
// names that user. Otherwise a message has said why and nothing is pinned.
// info's installation folder is X on entry.
RemovalFinding FindRegisteredInstallation(SETUP_INFO& info);

// What this process's scope registers for the product of info (whose folder
// is X), as the reply of the user-scope work that looks it up
// (setup/user_scope_work.h).
QByteArray RegistrationHere(const SETUP_INFO& info);
