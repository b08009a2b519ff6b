#pragma once
// What an interrupted run of the installer leaves behind: the temporary
// files of its atomic writes (".<name>.XXXXXX" beside each file it writes).
// The next installation or removal deletes them, and only them.

#include <QString>
#include <QStringList>

#include "setup/setup_info.h"

// Deletes in folder each regular file whose name is a temporary of one of
// names (platform/atomic_file.h); links, folders and every other name stay.
// False when one of them could not be deleted.
bool DeleteLeftoverTemporaries(const QString& folder, const QStringList& names);

// Those of the installation's own folders: D, D/Uninstall and D/Images for
// the files an installation writes there, and the settings store's folder.
bool DeleteInstallationLeftovers(const SETUP_INFO& info);
