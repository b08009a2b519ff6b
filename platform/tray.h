#pragma once
// Whether a system tray is there to hold the manager's icon. The answer comes
// from the GUI toolkit, which must be asked in the GUI thread; the shell
// installs the query that does so, and tests install their own answers.

#include <functional>

namespace platform {

using TrayQuery = std::function<bool()>;

// Installs the query; an empty query answers false.
void setTrayQuery(TrayQuery query);
bool isTrayPresent();

}  // namespace platform
