/*
 * Splits event handling into two steps that share one pair of kind bytes: the poll fills them
 * along with the hardware readings, and the collector takes them as input, with a port record, and
 * returns a batch of events and its count.
 */
#pragma once
// Polling the controllers' event bits and turning state changes into events.

#include <cstdint>

#include "controller/records.h"

namespace kvc {

enum EVENT_CODE : int32_t {
    EV_NONE = 0,
    EV_CONTROLLER_PLUGGED = 1,
    EV_CONTROLLER_UNPLUGGED = 2,
    EV_MEMBER_PLUGGED_NORMAL = 3,
    EV_REBUILT = 4,
    EV_MEMBER_PLUGGED_BROKEN = 5,
    EV_MEMBER_UNPLUGGED_BROKEN = 6,
    EV_MEMBER_UNPLUGGED_REBUILD_BROKEN = 7,
    EV_MEMBER_PLUGGED_DEGRADED = 8,
    EV_MEMBER_UNPLUGGED_DEGRADED = 9,
    EV_MEMBER_UNPLUGGED_REBUILD_DEGRADED = 10,
    EV_MEMBER_PLUGGED_REBUILDING = 11,
    EV_MEMBER_UNPLUGGED_REBUILDING = 12,
    EV_REBUILD_PROGRESS = 13,
    EV_MEMBER_PLUGGED_BACKUP = 14,
    EV_PRIORITY_CHANGED = 15,
    EV_STANDBY_CHANGED = 16,
    EV_PASSWORD_CHANGED = 17,
    EV_DISK_PLUGGED = 18,
    EV_DISK_UNPLUGGED = 19,
    EV_DISK_ERRORS = 20,
    EV_RAID_CREATED_ON_RAID_DISK = 21,
    EV_RAID_CREATED = 22,
    EV_RAID_DELETED = 23,
    EV_SPARE_ADDED = 24,
    EV_SPARE_DELETED = 25,
    EV_RESCAN = 26,
    EV_NONE_27 = 27,
    EV_VOLTAGE_ALARM = 28,
    EV_FAN_ALARM = 29,
    EV_TEMPERATURE_ALARM = 30,
};

// Event kinds of a poll.
enum : uint8_t {
    // These are plain values, not flags to combine: 4 | 2 would be 6, while a change together with
    // disk errors is 5. Compare them for equality.
    KIND_NONE = 0,
    KIND_PROGRESS = 1,
    KIND_DISK_ERRORS = 2,
    KIND_HIGH_BIT = 3,
    KIND_CHANGE = 4,
    KIND_CHANGE_AND_ERRORS = 5,
};

// An array parameter is really a pointer, so the compiler does not check this size; the caller has
// to supply room for ten events.
constexpr int kMaxBatchEvents = 10;

bool PollControllerEvents(int controller, uint8_t kind[2], HW_MONITOR_INFO& hw);
int CollectControllerEvents(int controller, CONTROLLER_PORT_INFO& record, const uint8_t kind[2],
                            CONTROLLER_EVENT events[kMaxBatchEvents], int& count);
int GetRebuildProgress(int controller, uint8_t slot);

bool CompareDiskPages(const CONTROLLER_PORT_INFO& newRecord, uint8_t newPort, const CONTROLLER_PORT_INFO& oldRecord,
                      uint8_t oldPort, uint8_t slot[2], uint8_t& pageBits, uint8_t code[2]);
void GetDiskPageBits(const CONTROLLER_PORT_INFO& record, uint8_t port, uint8_t& pageBits);

}  // namespace kvc
