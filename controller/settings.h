#pragma once
// Short settings commands: rebuild priority, stand-by timer, buzzer, locate
// indication, and the option and NV-block operations nothing calls yet.

#include <cstdint>

namespace kvc {

bool SetRebuildPriority(int controller, uint8_t slot, uint8_t level);
bool SetStandbyTimer(int controller, uint8_t slot, uint16_t timer);
bool MuteBuzzer(int controller);
// on == 1 switches the listed ports on; any other value restores the values
// read when it was switched on.
bool SetDiskLocateLed(uint8_t on, uint8_t controller, const uint8_t* ports, int count);

// The priority word of a level 1 to 5 (0 for any other).
uint16_t PriorityWord(uint8_t level);

bool SetRaidOptionValue(int controller, uint8_t slot, const uint8_t record[72]);
bool SetRaidOptionBlock(int controller, uint8_t slot, const uint8_t record[72]);
// The 35-byte NV settings record: signature found, CRC good, kind, 32 bytes.
struct NV_SETTINGS {
    uint8_t signatureFound;
    uint8_t crcGood;
    uint8_t kind;
    uint8_t data[32];
};
bool ReadNvSettings(int controller, NV_SETTINGS& out);
bool WriteNvSettings(int controller, const NV_SETTINGS& in);
int ListControllerDrives(int controller, uint8_t result[5130]);
bool NoOperationA();
bool NoOperationB();

}  // namespace kvc
