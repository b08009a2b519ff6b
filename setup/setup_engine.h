#pragma once
// The installation and removal engine: plain functions over one settings
// record and the engine's two flags (engine_flags.h). Failures are shown
// through the message sink (setup_message.h); a function that showed one, or
// that left its work undone, reports false, and is never followed by a
// report of success.

#include <QString>

#include "setup/setup_info.h"

// Whether this user may remove the installation: its folder (when present)
// and the settings store can be written. Otherwise the message says to
// remove it as root.
bool MayRemoveInstallation(const SETUP_INFO& info);

// Makes D (with any missing folders above it) and D/Uninstall, deletes the
// temporary files an interrupted run left (setup/leftovers.h), copies the
// package's files in their order (package_layout.h: images only when
// present, D/Images made first), writes the removal entry and then, once
// the installation is registered and its manager is there, the Run value
// (not on NT 6). After a failed copy the later steps still run, as an
// installation goes on; nothing is undone. A record that fails
// ValidateSetupInfo, a D, D/Uninstall or D/Images that is a symbolic link, a
// settings store that cannot be read, is damaged or cannot be written, or a
// package that lacks a file to copy (setup.ini among them) or holds one that
// is no regular file, is refused before anything is touched. A user's
// installation keeps the folders of its entries with its removal entry.
//
// Each change here and below holds the settings store's lock from its
// checks to its end (platform/file_lock.h), whatever session its process
// runs in; while another process holds it, a change waits up to 30 s of the
// clock, then is refused with a message before anything is touched.
bool CopyFilesAndRegister(const QString& sourceFolder, const SETUP_INFO& info);

// Removes what the installation made, in an order that leaves, whenever it
// ends, a registered installation that can be removed again and nothing
// that points at a file already gone: first what starts the manager (the
// desktop entry, the menu's entry of the manager, and not on NT 6 the
// autostart entry and then the Run value), then the manager, its heartbeat
// file, D/setup.ini and on NT 6 the service installer; then the temporary
// files of interrupted entry writes, the menu's Uninstall entry (and the
// programs subfolder when left empty), the listed images, the temporary
// files of interrupted runs, and last the removal entry. The entries are
// looked for where the registration says the installation put them (a
// user's installation keeps its desktop, menu and autostart folders), else
// where this environment puts them. Nothing else goes: not the Uninstall
// folder, which a removal runs from, nor the Images folder, nor what the
// manager wrote itself. When an entry that starts the manager cannot be
// deleted (or what stands at its name cannot be looked at or read), the
// removal stops there: the manager, its registration and the removal entry
// stay. A menu's Uninstall entry that cannot be deleted stops it too: the
// images and the removal entry stay. When the manager or D/setup.ini
// remains the result is false and the removal entry stays too. Either way
// the removal can be run again. An entry that names another installation
// folder stays. True only when everything the installation registered is
// gone. Refuses what CopyFilesAndRegister refuses for the record and store.
bool DeleteFilesAndUnregister(const SETUP_INFO& info);

// The installation, after the checks of CopyFilesAndRegister and before
// anything else: with the service installer of an earlier installation
// (NT 6) "-k" and "-u", each followed by 1 s; a running manager closed (one
// that still runs ends the installation before any copy);
// CopyFilesAndRegister; on NT 6 "-i" when the package has a service
// installer, and when it cannot be started the message "Fail to install the
// service!" ends the installation before any shortcut; the temporary files
// of interrupted entry writes deleted; once registered with its manager
// there, the desktop entry and the programs menu's two; on NT 6 the
// manager's compatibility mark. True when nothing failed.
bool InstallProduct(const QString& sourceFolder, const SETUP_INFO& info);

// The removal, except the Uninstall folder the installer runs from (the
// removal script's work), after the checks of CopyFilesAndRegister and only
// when D is there (otherwise "No installation was found in D."): on NT 6
// "-k" and "-u"; a running manager closed (one that still runs ends the
// removal before any deletion); DeleteFilesAndUnregister, whose failure
// shows "Fail to remove the installed files!". For an installation of the
// user who ran sudo (setup/user_scope.h) all of it runs as that user.
bool UninstallProduct(const SETUP_INFO& info);
// The same in this process's own scope, whoever the installation's owner.
bool UninstallProductHere(const SETUP_INFO& info);

// Reads setup.ini of the source folder and installs; after a successful
// installation starts the manager when LaunchAPInSilentMode asks for it.
bool SilentInstall(const QString& sourceFolder);
