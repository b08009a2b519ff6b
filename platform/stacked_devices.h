#pragma once
// Devices stacked on a disk that the kernel shows neither as its holders nor
// as a claim on it: loop devices whose backing file is the disk itself
// (`losetup -o OFFSET --sizelimit SIZE /dev/sdb`, `mount -o loop,offset=...`).
// The range such a device covers is as much in use as a partition, whether
// anything is mounted on it or not.
//
// Device mapper, software RAID and bcache show as holders, and what opens
// the disk exclusively (a mount, a storage target, a multi-device file
// system) as a claim (block_drives.cpp); a program that merely keeps it open
// shows only by what it writes.

#include <cstdint>
#include <vector>

#include "platform/protected_sectors.h"

namespace platform {

// The loop devices backed by the block device rdev, each as the range of the
// disk it covers ("loop device /dev/loop1"), of a disk of the given size in
// 512-byte sectors. Read from sysfs; a device whose backing file's name no
// longer leads to it is asked through its own node.
std::vector<ProtectedRange> StackedLoopDevices(uint64_t rdev, uint64_t diskSectors);

}  // namespace platform
