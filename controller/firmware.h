#pragma once
// Flashing the controller's firmware.

#include <cstdint>

#include "controller/records.h"
#include "controller/transport.h"

namespace kvc {

// The image bytes the update reads and stamps end at byte 251.
constexpr int kMinFirmwareImageBytes = 252;

// Result codes of FlashControllerFirmware.
enum FIRMWARE_RESULT : int {
    FW_OK = 0,
    FW_HEADER_ID = 1,
    FW_PRODUCT_ID = 2,
    FW_CHIP_VERSION = 3,
    FW_BINARY_FORMAT = 4,
    FW_INTERFACE = 8,
    FW_COMMANDS = 9,
    FW_ERASE = 10,
    FW_READ = 11,
    FW_WRITE = 12,
    FW_IC_TYPE = 13,
    FW_VERIFY = 14,
    FW_STATUS_READ = 16,
    FW_STATUS_BUSY = 17,
};

int FlashControllerFirmware(int controller, int flashCopies, int imageLength, uint8_t* image);
int GetFirmwareProgress();
// 0 also for an image too short to hold a product name.
int IsSameFirmwareVersion(const CONTROLLER_SYSTEM_INFO& info, const uint8_t* image, int imageLength);

// The flash operations of an update: one (4,1) exchange each, at the command
// LBA of an open controller drive; true when the exchange succeeded.
bool FlashWriteStatus(Handle h, int lba, uint8_t copy);
bool FlashChipErase(Handle h, int lba, uint8_t copy);
bool FlashPageProgram(Handle h, int lba, uint8_t copy, int length, uint32_t address, const uint8_t* data);
// status receives 0 when the exchange fails.
bool FlashReadStatus(Handle h, int lba, uint8_t copy, uint8_t& status);
bool FlashRead(Handle h, int lba, uint8_t copy, int length, uint32_t address, uint8_t* buffer);

}  // namespace kvc
