#pragma once
// Per-user folders of the platform layers.

#include <sys/types.h>

#include <string>

namespace platform {

// This user's private runtime folder, as their session has it:
// XDG_RUNTIME_DIR when it names a folder of theirs that no one else may
// enter; else the one the system's login made for them (LoginRuntimeFolder);
// else the folder the toolkit falls back to (FallbackRuntimeFolder), made
// with mode 0700 when missing; else the home folder. sudo keeps no
// XDG_RUNTIME_DIR, so a process that has become the user who ran it finds
// their folder here too.
std::string RuntimeFolder();

// A folder (not a link) owned by uid that no one else may enter.
bool IsPrivateFolderOf(const std::string& path, uid_t uid);

// /run/user/<uid> when it is a folder (not a link) of that user's that no
// one else may enter; empty otherwise.
std::string LoginRuntimeFolder(uid_t uid);

// "<temporary folder>/runtime-<user>", where the toolkit puts a session's
// runtime folder when XDG_RUNTIME_DIR is unset.
std::string FallbackRuntimeFolder(const std::string& user);

// "<temporary folder>/KVRaidMgr-<uid>" (TMPDIR, else /tmp): the one folder
// all of this user's sessions agree on, whatever runtime folder each has (a
// desktop, ssh and cron each have their own). Made with mode 0700 when
// missing, and taken only when PreparePrivateFolder holds for it; empty,
// with the reason, otherwise (another user made it first, or a link stands
// there).
std::string UserSessionsFolder(std::string* reason = nullptr);

// Made with mode 0700 when missing, then taken only when it is a folder, not
// a link, of this process's user that no one else may enter. False, with the
// reason, otherwise.
bool PreparePrivateFolder(const std::string& folder, std::string& reason);

// The user's name as the system knows it.
std::string UserName();

// Whether path is a folder in which this user may make and delete entries.
bool IsWritableFolder(const std::string& path);

// Where a program keeps the files it writes for this user (its event log and
// settings): its own folder when this user can write it (a build folder, a
// per-user installation), otherwise "<data home>/<appName>", made with mode
// 0700 when missing. The data home is XDG_DATA_HOME when that is an absolute
// path, else ~/.local/share. Either folder is used only when IsOwnFolder
// holds for it: others could otherwise put their own settings in its files.
// Empty when neither folder can be used. reason, when given, says why a
// folder was passed over or none is given, and is empty otherwise.
std::string ApplicationFolder(const std::string& programFolder, const std::string& appName,
                              std::string* reason = nullptr);

// Whether path is a folder that belongs to this user and that no one else
// may write (group and others lack the write bit). False, with the reason,
// otherwise.
bool IsOwnFolder(const std::string& path, std::string* reason = nullptr);

// A folder for this user's private files: path is made with mode 0700 (and
// the missing folders above it) or, when it is there, taken only when
// IsOwnFolder holds for it. False, with the reason, otherwise.
bool PrepareOwnFolder(const std::string& path, std::string& reason);

// Where a program keeps this user's configuration: XDG_CONFIG_HOME when that
// is an absolute path, else ~/.config. Empty when there is no home folder.
std::string ConfigHome();

// Makes path and the folders above it that are missing, each with mode 0700.
// False, with the reason, when one cannot be made.
bool MakePrivateFolders(const std::string& path, std::string& reason);

// A name reduced to letters, digits, '-', '_' and '.', safe as a file or
// socket name.
std::string SafeFileName(const std::string& name);

}  // namespace platform
