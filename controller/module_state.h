#pragma once
// Module state of the device layer shared by discovery, state reading, event
// collection, settings, configuration and flashing. Touched only under the
// device lock.

#include <cstdint>
#include <memory>

#include "controller/records.h"
#include "controller/transport.h"

namespace kvc {

struct ControllerListEntry {
    int32_t lba = 0;       // 0: no entry
    int32_t index = 0;
    char path[128] = {};
    uint16_t number = 0;
};

struct DriveIdentity {
    char path[128] = {};
    char model[41] = {};
    char serial[21] = {};
    uint8_t present = 0;
};

// What the settings comparison compares against, per RAID slot.
struct LastSettings {
    uint8_t priority = 0;
    uint16_t standbyTimer = 0;
    uint8_t password[8] = {};
};

struct DeviceState {
    ControllerListEntry list[kMaxControllers];
    int32_t count = 0;
    CONTROLLER_PORT_INFO table[kMaxControllers] = {};
    CONTROLLER_PORT_INFO previous[kMaxControllers] = {};
    DriveIdentity drives[16];
    DriveIdentity previousDrives[16];
    uint32_t scanCount = 0;
    uint16_t nextNumber = 10;
    uint16_t reuseNumber = 0;
    bool reuseSet = false;
    bool forceRescan = false;
    uint8_t rescanRequest = 0;

    // Kept per controller index, so that two controllers never report each
    // other's changes.
    LastSettings lastSettings[kMaxControllers][kRaidSlotCount];
    int lastPercent[kMaxControllers] = {};
    uint8_t savedLocate[kMaxControllers][6] = {};
};

DeviceState& Device();

// Forgets every controller and drive, as at process start.
void ResetDeviceLayer();

// Opens the drive of a controller list entry: up to `attempts` tries, 500 ms
// after each failure. nullptr for an index outside 0 to 3 or when all fail.
std::unique_ptr<platform::Drive> OpenControllerDrive(int controller, int attempts = 5);

// Opens a drive path once.
std::unique_ptr<platform::Drive> OpenDrivePath(const char* path);

}  // namespace kvc
