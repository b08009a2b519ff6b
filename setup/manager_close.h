#pragma once
// Closing a manager that runs from the installation folder before its files
// are replaced or deleted: the line "close" on the manager's close channel,
// then a wait until it has gone. Under sudo all of it is done by a process
// that has become the invoking user, whose manager it is: root never
// connects to a socket in that user's folders.

#include <string>

#include <QString>

#include "setup/setup_info.h"

// The manager's window title: AppName as the manager itself reads it from
// D/setup.ini, or the package's AppName when D holds no setup.ini.
QString ManagerTitle(const SETUP_INFO& info);

// The channel of that title as this process's user names it; under sudo
// with the invoking user's name and runtime folder, for a process that has
// become that user. Empty, with the reason, when no folder can hold it.
std::string ManagerChannel(const SETUP_INFO& info, std::string* reason = nullptr);

enum class ManagerClose {
    NoneRunning,  // no manager listened, and none of this user runs from D
    Closed,       // a manager was asked, and has gone
    StillRuns,    // the manager of D runs on, or it could not be looked for
};

// Asks the manager to close and waits, in steps of 100 ms, until its channel
// refuses connections and no process of its user runs D/<APPFileName>, for
// at most 10 s of the clock (platform/clock.h), also for a manager that is
// stopped and takes no connection; then 1 s more for it to finish ending.
// With no manager listening there is no wait.
ManagerClose CloseRunningManager(const SETUP_INFO& info);

// CloseRunningManager before a change to D: false, with a message naming the
// manager, when it still runs.
bool CloseManagerBeforeChange(const SETUP_INFO& info);
