#pragma once
// The controller interface's process-wide state, gathered in one object that
// this module owns for the life of the process: the device lock, what the
// transport keeps between commands, what discovery found with what event
// collection compares against, and the progress of a firmware update.
//
// Every part except the device lock itself and the firmware progress (an
// atomic, read without the lock while a flash runs) is read and written only
// while the device lock is held.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "controller/protocol_constants.h"
#include "controller/records.h"
#include "platform/drive_layer.h"

namespace kvc {

// --- what the transport keeps between commands --------------------------------
class WakeUpSequence;

struct TransportState {
    uint32_t sequence = 1;
    uint32_t signature = kCommandSignature;
    uint8_t lastReplyCode = 0;
    uint8_t partialDeletion = 0;   // of the last configuration write
    WakeUpSequence* openSequence = nullptr;   // the wake-up sequence under way, if any
};

// --- what discovery found ---------------------------------------------------------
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
    DriveIdentity drives[platform::kMaxDrives];
    DriveIdentity previousDrives[platform::kMaxDrives];
    uint32_t scanCount = 0;
    uint16_t nextNumber = 10;
    uint16_t reuseNumber = 0;
    bool reuseSet = false;
    bool forceRescan = false;
    uint8_t rescanRequest = 0;
    // The drives said to have no sector the wake-up sequence may borrow.
    std::set<std::string> unprobedSaid;

    // Kept per controller index, so that two controllers never report each
    // other's changes.
    LastSettings lastSettings[kMaxControllers][kRaidSlotCount];
    int lastPercent[kMaxControllers] = {};
    uint8_t savedLocate[kMaxControllers][6] = {};
};

// --- the whole ----------------------------------------------------------------------
struct ModuleState {
    // Held by every device operation from opening the drive to closing it,
    // so that no two threads exchange sectors at the same time. Recursive:
    // an operation may call another (a configuration write reads the
    // controller first).
    std::recursive_mutex deviceMutex;
    TransportState transport;
    DeviceState device;
    std::atomic<int> firmwareProgress{0};
};

// The one module state, made on first use.
ModuleState& Module();

inline std::recursive_mutex& DeviceMutex() { return Module().deviceMutex; }
using DeviceLock = std::lock_guard<std::recursive_mutex>;

inline TransportState& Transport() { return Module().transport; }
inline DeviceState& Device() { return Module().device; }

// Forgets every controller and drive, as at process start (the transport's
// sequence and signature stay).
void ResetDeviceLayer();

}  // namespace kvc
