#pragma once
// Closing the managers that run from the installation folder before its
// files are replaced or deleted: the line "close" on each manager's close
// channel, then a wait until they have gone. Every manager running
// D/<APPFileName> is found by its process, whoever runs it, and asked on the
// socket it listens on by a process that has become its user; so is the
// title's channel of the invoking user under sudo or doas. Root never
// connects to a socket in a user's folders.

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
    NoneRunning,  // no manager listened, and none runs from D
    Closed,       // a manager was asked, and has gone
    StillRuns,    // a manager of D runs on, or it could not be looked for
};

// Asks the managers to close and waits, in steps of 100 ms, until the
// title's channel refuses connections and no process runs D/<APPFileName>,
// for at most 10 s of the clock (platform/clock.h), also for a manager that
// is stopped and takes no connection; then 1 s more for it to finish
// ending. With no manager listening there is no wait. A request is held
// open while the wait lasts and dropped when it ends: a manager that reads
// it only later (it was stopped) no longer acts on it. The managers looked
// for are every user's as root, this user's otherwise.
ManagerClose CloseRunningManager(const SETUP_INFO& info);

// The program of a manager that still runs, as the kernel names it (links
// resolved): one running D, else the one that holds this session's channel
// of the title (not through sudo or doas), else D/<APPFileName>.
QString RunningManagerPath(const SETUP_INFO& info);

// CloseRunningManager before a change to D: false, with a message naming the
// manager that runs, when it still runs.
bool CloseManagerBeforeChange(const SETUP_INFO& info);
