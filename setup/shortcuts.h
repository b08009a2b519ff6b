#pragma once
// The installation's shortcuts: desktop entries on the desktop, in the
// programs menu and in the autostart folder. Every entry carries the marker
// of the installation folder D that made it; an entry is replaced or deleted
// only when its marker names that same D, so a file of the same name that
// another program or the user put there stays untouched. A shortcut that
// cannot be made is skipped; the result only says whether it was.

#include <QString>

#include "setup/desktop_entry.h"
#include "setup/setup_info.h"

// The folders an installation's entries live in.
struct EntryFolders {
    QString desktop;
    QString menu;  // the applications folder, which holds the installation's subfolder
    QString autostart;
};

// Where this process's scope puts them: the setup query's answers. The
// functions below that find entries to delete take the folders a
// registration kept (the installation's environment may have named others)
// and default to these.
EntryFolders EntryFoldersHere();

// "<fileName>.desktop" in the desktop folder, mode 0755. The desktop is
// named by the user's own settings, so under sudo the entry is written by a
// process that has become the invoking user, never by root. Skipped without
// a word when the desktop folder is missing, and with a message when that
// user cannot write it or when it is the menu's or the autostart folder.
bool CreateDesktopShortcut(const DesktopEntry& entry, const QString& fileName);
// Deletes that entry when it is the installation's, as the user who would
// have made it; a missing one is no error, one that cannot be looked at,
// read or deleted is.
bool DeleteDesktopShortcut(const QString& fileName, const QString& installation,
                           const EntryFolders& folders = EntryFoldersHere());

// Where those entries live.
QString DesktopShortcutPath(const QString& fileName, const EntryFolders& folders = EntryFoldersHere());
QString ProgramsShortcutPath(const QString& subfolder, const QString& fileName,
                             const EntryFolders& folders = EntryFoldersHere());

// "<fileName>.desktop" in the subfolder of the applications folder, made
// when missing, in the category System.
bool CreateProgramsShortcut(const QString& subfolder, const QString& fileName, const DesktopEntry& entry);
// Deletes that entry when it is the installation's, then, when asked, the
// subfolder if nothing else is left in it.
bool DeleteProgramsShortcut(const QString& subfolder, const QString& fileName, bool removeFolder,
                            const QString& installation, const EntryFolders& folders = EntryFoldersHere());

// The autostart entry that goes with the Run value: "<AppName>.desktop"
// starting the manager hidden ("min").
QString AutostartEntryPath(const SETUP_INFO& info, const EntryFolders& folders = EntryFoldersHere());
bool WriteAutostartEntry(const SETUP_INFO& info);
bool DeleteAutostartEntry(const SETUP_INFO& info, const EntryFolders& folders = EntryFoldersHere());

// Deletes the temporary files that interrupted writes of the installation's
// entries left in the desktop, the programs subfolder and the autostart
// folder (setup/leftovers.h); the desktop's as the user who would have
// written them. False when one could not be deleted.
bool DeleteEntryLeftovers(const SETUP_INFO& info, const EntryFolders& folders = EntryFoldersHere());

// The entries an installation makes.
DesktopEntry ManagerShortcut(const SETUP_INFO& info);
DesktopEntry UninstallShortcut(const SETUP_INFO& info);
