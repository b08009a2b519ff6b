#pragma once
// Flashing the controller's firmware.

#include <cstdint>

#include "controller/records.h"

namespace kvc {

int FlashControllerFirmware(int controller, int flashCopies, int imageLength, uint8_t* image);
int GetFirmwareProgress();
// 0 also for an image too short to hold a product name.
int IsSameFirmwareVersion(const CONTROLLER_SYSTEM_INFO& info, const uint8_t* image, int imageLength);

}  // namespace kvc
