#pragma once
// The drives the manager sees, chosen from KVRAID_DRIVES: unset, the built-in
// demo enclosure; "sim:FILE", the simulated enclosure FILE describes;
// otherwise a comma-separated list of block devices. The simulator and the
// block devices are two drive layers side by side; start-up picks one.

#include <memory>
#include <string>

#include "platform/drive_layer.h"

namespace app {

// nullptr with a message in error when the setting cannot be used. A
// simulated enclosure starts from the state saved by earlier runs and saves
// every configuration change; a saved state that cannot be used is set aside
// and reported in notice, or on standard error when notice is not given.
std::unique_ptr<platform::DriveLayer> ChooseDriveLayer(const char* setting, std::string& error,
                                                       std::string* notice = nullptr);

}  // namespace app
