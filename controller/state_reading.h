#pragma once
// Reading a found controller's state into the records.

#include <cstdint>

#include "controller/records.h"

namespace kvc {

bool ReadControllerInfo(int controller, CONTROLLER_PORT_INFO& out);
bool ReadRaidPort(int controller, uint8_t slot, RAID_PORT& rp);
bool ReadDiskPort(int controller, uint8_t port, DISK_PORT& dp);
bool ReadSmartData(int controller, uint8_t port, SMART_ATTRIBUTE out[kSmartEntries]);
bool ReadSystemInfo(int controller, CONTROLLER_SYSTEM_INFO& si);
bool ReadHwMonitor(int controller, HW_MONITOR_INFO& hw);

// Lists derived from a main record; no I/O. out may be null (count only).
int ListDiskPorts(const CONTROLLER_PORT_INFO& info, uint8_t* out);
int ListRaidPorts(const CONTROLLER_PORT_INFO& info, uint8_t* out);
int ListFreeDisks(const CONTROLLER_PORT_INFO& info, uint32_t flags, FREE_DISK_LIST* out);

// The enclosure readings carried in a controller information block (the 500
// bytes from sector byte 12 of a (1,1) reply).
void DecodeHwMonitor(const uint8_t info[500], HW_MONITOR_INFO& hw);

}  // namespace kvc
