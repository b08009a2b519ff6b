#pragma once
// The installation's entries in the settings store: where they live and the
// compatibility mark.

#include <QString>

#include "setup/setup_info.h"

// The base path of the engine's WOW64 flag, ending in '\'.
QString RegistryBase();
QString RunKey();
QString UninstallKey();
// The removal entry: named after APPFolderName, not the product name.
QString RemovalEntryKey(const SETUP_INFO& info);
QString CompatibilityPersistedKey();

// Why the settings store of this scope is not used when someone other than
// this user and root may write its folder or the one holding it (another
// user could replace it); empty otherwise.
QString StoreFolderRefusal();

// Writes REG_DWORD 1 named by the program's path, as given, below the
// compatibility store's key, creating it when missing; failures are ignored.
void MarkCompatibilityPersisted(const QString& programPath);
