#pragma once
// The MBR disk signature of the disk that holds the root file system, learnt
// from the partition's PARTUUID without reading the disk.

#include <cstdint>
#include <string>

namespace platform {

// False on a GPT disk, when the root partition cannot be found, or when its
// PARTUUID is not of the MBR form SSSSSSSS-PP.
bool ReadSystemDiskSignature(uint32_t& signature);

// Parses an MBR PARTUUID ("1a2b3c4d-01") into its disk signature.
bool ParseMbrPartUuid(const std::string& partUuid, uint32_t& signature);

}  // namespace platform
