#pragma once
// Writing RAID configuration and spare jobs to a controller.

#include <cstdint>

#include "controller/records.h"

namespace kvc {

bool ConfigureRaid(int controller, int count, const RAID_VOLUME* list, int secondCount, const RAID_VOLUME* second,
                   uint8_t mode);
bool ConfigureSpare(int controller, uint8_t count, const SPARE_DISK_INFO* spares, uint8_t slot, uint8_t mode);
// The device layer's capacity rule (0 below two members).
uint32_t CalcRaidCapacity(const RAID_VOLUME& volume);

}  // namespace kvc
