#pragma once
// Finding the controllers behind the drives and numbering them.

#include <cstdint>

#include "controller/records.h"
#include "controller/transport.h"

namespace kvc {

int ScanControllers(CONTROLLER_PORT_INFO out[kMaxControllers]);
bool DetectDriveChange();
bool SetForceRescan(uint8_t request);
// model: 41 bytes, serial: 21 bytes, both terminated.
bool IdentifyPhysicalDrive(Handle h, char model[41], char serial[21]);

}  // namespace kvc
