#pragma once
// The script that finishes a removal after the installer has ended: the
// installer runs from D/Uninstall, so that folder can only go once it is
// gone.

#include <sys/types.h>

#include <QByteArray>
#include <QString>

#include "setup/package_layout.h"
#include "setup/setup_info.h"

// The script, at RemovalScriptPath (setup/package_layout.h): a POSIX sh
// script that waits in 1 s steps while process pid lives (it can be
// signalled, or /proc shows it), then takes the settings store's lock as the
// installer does (platform/file_lock.h) and, while D is still the folder the
// removal emptied (the same device and inode as when the script was
// written, the same D/Uninstall/setup, no manager or D/setup.ini, and the
// store names no removal entry of D), deletes D/Uninstall and itself, and
// D/Images and D only when empty. Otherwise it deletes nothing but itself.
// It is started with the device and inode of its own file, and deletes only
// that file. Every path is single-quoted. A pid below 2 is not waited for.
QByteArray RemovalScriptText(const SETUP_INFO& info, pid_t pid);

// Writes the script (atomically, mode 0700) and starts it detached, in "/"
// with its streams on /dev/null; for a user's installation found under sudo
// (setup/user_scope.h) as that user. When D was installed again meanwhile
// (its manager or setup.ini is there, or the store registers it) nothing is
// written: the folder is that installation's. False, after a message, when
// it could not be written or started; an invalid record or a linked D is
// refused.
bool WriteRemovalBatch(const SETUP_INFO& info, pid_t pid);
// The same in this process's own scope, whoever the installation's owner.
bool WriteRemovalBatchHere(const SETUP_INFO& info, pid_t pid);
