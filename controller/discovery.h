#pragma once
// Finding the controllers behind the drives and numbering them.

#include <cstdint>
#include <functional>

#include "controller/records.h"
#include "controller/transport.h"

namespace kvc {

// Asked before each drive a probe touches: true when the program ends. The
// drive under way finishes its wake-up sequence and restores its sector; no
// further drive is touched and the controllers found are not read.
using StopCheck = std::function<bool()>;

int ScanControllers(CONTROLLER_PORT_INFO out[kMaxControllers], const StopCheck& stop = {});
bool DetectDriveChange();
bool SetForceRescan(uint8_t request);
// model: 41 bytes, serial: 21 bytes, both terminated.
bool IdentifyPhysicalDrive(Handle h, char model[41], char serial[21]);

}  // namespace kvc
