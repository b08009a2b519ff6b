/*
 * Matches the device number of the root file system against the partition links kept by PARTUUID,
 * then takes the signature from the matching link's name.
 */
#include "platform/system_disk.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform {

bool ParseMbrPartUuid(const std::string& partUuid, uint32_t& signature)
{
    if (partUuid.size() != 11 || partUuid[8] != '-')
        return false;
    for (size_t i = 0; i < partUuid.size(); ++i)
        if (i != 8 && !std::isxdigit(static_cast<unsigned char>(partUuid[i])))
            return false;
    // Eight checked hex digits fit in 32 bits, so the conversion cannot throw: "1a2b3c4d-01" gives
    // 0x1a2b3c4d.
    signature = static_cast<uint32_t>(std::stoul(partUuid.substr(0, 8), nullptr, 16));
    return true;
}

bool ReadSystemDiskSignature(uint32_t& signature)
{
    struct stat root{};
    if (::stat("/", &root) != 0)
        return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir("/dev/disk/by-partuuid");
    // With ec given, a folder that cannot be opened yields no entries instead of an exception.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        struct stat st{};
        // stat follows the link, so st_rdev is the partition's own number.
        if (::stat(entry.path().c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
            continue;
        if (st.st_rdev == root.st_dev)
            return ParseMbrPartUuid(entry.path().filename().string(), signature);
    }
    return false;
}

}  // namespace platform
