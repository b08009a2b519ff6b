#pragma once
// The line over which one program asks a running manager to do something
// (close, or be notified): a local socket in the user's runtime folder whose
// name comes from the manager's window title and the user's name. Both the
// manager and the installer take the name from here, so they always agree.

#include <string>

namespace platform {

// The socket name for a window title of this user: readable when it fits a
// socket address (107 bytes), otherwise "KVRaidMgr-<32 hex digits>.sock", a
// digest of the user and the title, in the same folder.
std::string InstanceChannelName(const std::string& title);

// The socket name for a window title of another user, whose runtime folder
// is given (an installer run through sudo reaching the invoking user's
// manager).
std::string InstanceChannelNameFor(const std::string& user, const std::string& runtimeFolder,
                                   const std::string& title);

// Sends one line to the manager listening under that title; false when no
// manager listens or the line could not be delivered.
bool SendInstanceMessage(const std::string& title, const std::string& message, int timeoutMs = 1000);

// The same on a channel named in full.
bool SendInstanceMessageTo(const std::string& channel, const std::string& message, int timeoutMs = 1000);

// Whether a manager still accepts connections on the channel.
bool InstanceChannelOpen(const std::string& channel, int timeoutMs = 1000);

}  // namespace platform
