#pragma once
// Closing a manager that runs from the installation folder before its files
// are replaced or deleted: the line "close" on the manager's close channel,
// then a wait until it has gone.

#include <string>

#include <QString>

#include "setup/setup_info.h"

// The manager's window title: AppName as the manager itself reads it from
// D/setup.ini, or the package's AppName when D holds no setup.ini.
QString ManagerTitle(const SETUP_INFO& info);

// The channel of that title; under sudo the invoking user's, whose manager
// it is.
std::string ManagerChannel(const SETUP_INFO& info);

// Asks the manager to close and waits, in steps of 100 ms for at most 10 s,
// until its channel refuses connections, then 1 s more for it to finish
// ending. With no manager listening there is no wait. True when a manager
// was asked.
bool CloseRunningManager(const SETUP_INFO& info);
