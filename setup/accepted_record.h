#pragma once
// The first check of every step that acts on an installation folder: the
// engine, the removal script and the start of the manager all make it.

#include "setup/setup_info.h"

// Whether the engine may work on the record: it passes ValidateSetupInfo and
// none of D, D/Uninstall and D/Images is a symbolic link. Otherwise a message
// says why.
bool AcceptSetupInfo(const SETUP_INFO& info);
