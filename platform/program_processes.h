#pragma once
// Which processes run a program, and where a process listens: the installer
// asks before it replaces or deletes a manager whether one still runs from
// that file, whoever runs it, and reaches it on the local socket it really
// listens on, whatever runtime folder its session gave it.

#include <sys/types.h>

#include <string>
#include <vector>

#include <QString>

namespace platform {

// The processes of this process's user whose program is the file at path
// (as ProgramProcesses finds them). Other users' processes are not looked
// at.
std::vector<pid_t> ProcessesRunning(const QString& path);

// A process and the user it runs as (its effective ids).
struct ProgramProcess {
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};

// Every process whose program is the file at path, by device and inode
// (also when it was started through a link or a bind mount, and when that
// file has since been replaced or deleted), whoever runs it, as far as this
// process may look: root sees every user's, any other user their own. A
// process of another mount namespace that runs another file of that name is
// none of them.
std::vector<ProgramProcess> ProgramProcesses(const QString& path);

// The program a process runs as the kernel names it (links resolved),
// without the mark " (deleted)" of a file since replaced or deleted. Empty
// when the process is gone or may not be looked at.
std::string ProgramOf(pid_t pid);

// A local socket a process listens on: the name it was bound to, and the
// device and inode of its socket file, by which it is known under the name
// it may have been given since.
struct ListeningSocket {
    std::string bound;
    dev_t device = 0;
    ino_t inode = 0;
};

// The local sockets bound to a path that the process listens on, as the
// kernel's socket diagnostics of this network namespace report them. Empty
// when there are none or the process may not be looked at.
std::vector<ListeningSocket> ListeningSocketsOf(pid_t pid);

// The names under which such a socket can be reached now: the one it was
// bound to, or one it was renamed to in that folder or the folder above it
// (the toolkit binds in a temporary folder beside the name, then renames
// the socket into place), known by the socket file's device and inode. A
// link is never taken. It looks into those folders: a process of their
// user's asks.
std::vector<std::string> ReachableNames(const ListeningSocket& socket);

// A process that listens on the local socket at path (not through a link);
// 0 when none is found among the processes this process may look at.
pid_t ListenerOf(const std::string& path);

}  // namespace platform
