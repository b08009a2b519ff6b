#pragma once
// The installation and removal engine: plain functions over one settings
// record and the engine's two flags (engine_flags.h). Failures are shown
// through the message sink (setup_message.h); a function that showed one, or
// that left its work undone, reports false, and is never followed by a
// report of success.

#include <QString>

#include "setup/setup_info.h"

// Makes D (with any missing folders above it) and D/Uninstall, copies the
// package's files in their order (package_layout.h: images only when present,
// D/Images made first), writes the Run value (not on NT 6) and the removal
// entry. After a failure the later steps still run, as an installation goes
// on; nothing is undone. A record that fails ValidateSetupInfo, or a D,
// D/Uninstall or D/Images that is a symbolic link, is refused before
// anything is touched.
bool CopyFilesAndRegister(const QString& sourceFolder, const SETUP_INFO& info);

// Deletes the installation's own files in D (the manager, its heartbeat
// file, setup.ini, the listed images and, on NT 6, the service installer),
// then the removal entry and (not on NT 6) the Run value. Nothing else goes:
// not the Uninstall folder, which a removal runs from, nor the Images folder,
// nor what the manager wrote itself. When the manager or D/setup.ini remains
// the result is false and both entries stay, so the removal can be run
// again. Refuses what CopyFilesAndRegister refuses.
bool DeleteFilesAndUnregister(const SETUP_INFO& info);
