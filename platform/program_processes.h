#pragma once
// Which processes run a program: the installer asks before it replaces or
// deletes a manager whether one still runs from that file.

#include <sys/types.h>

#include <vector>

#include <QString>

namespace platform {

// The processes of this process's user whose program is the file at path
// (also when that file has since been replaced or deleted). Other users'
// processes are not looked at.
std::vector<pid_t> ProcessesRunning(const QString& path);

}  // namespace platform
