#include "platform/stacked_devices.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

namespace platform {

namespace {

bool readLine(const std::string& path, std::string& line)
{
    std::ifstream in(path);
    return static_cast<bool>(std::getline(in, line));
}

bool readNumber(const std::string& path, uint64_t& value)
{
    std::ifstream in(path);
    return static_cast<bool>(in >> value);
}

// The device number of the file behind loop device name, or 0 when it is no
// block device. The name sysfs gives is tried first; where it leads nowhere
// (the node was removed or renamed, or lies in another mount namespace) the
// loop device itself tells, when it may be opened.
uint64_t backingDevice(const std::string& name)
{
    std::string file;
    if (!readLine("/sys/block/" + name + "/loop/backing_file", file))
        return 0;
    struct stat st{};
    const std::string deleted = " (deleted)";
    const bool gone = file.size() > deleted.size()
                      && file.compare(file.size() - deleted.size(), deleted.size(), deleted) == 0;
    if (!gone && ::stat(file.c_str(), &st) == 0)
        return S_ISBLK(st.st_mode) ? static_cast<uint64_t>(st.st_rdev) : 0;
    std::string number;
    const std::string node = "/dev/" + name;
    if (!readLine("/sys/block/" + name + "/dev", number) || ::stat(node.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)
        || std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev)) != number)
        return 0;
    const int fd = ::open(node.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    loop_info64 info{};
    const bool asked = ::ioctl(fd, LOOP_GET_STATUS64, &info) == 0;
    ::close(fd);
    if (!asked)
        return 0;
    // The kernel's 32-bit encoding of the number.
    const uint64_t encoded = info.lo_rdevice;
    return makedev((encoded & 0xfff00) >> 8, (encoded & 0xff) | ((encoded >> 12) & 0xfff00));
}

}  // namespace

std::vector<ProtectedRange> StackedLoopDevices(uint64_t rdev, uint64_t diskSectors)
{
    std::vector<ProtectedRange> out;
    if (diskSectors == 0)
        return out;
    DIR* folder = ::opendir("/sys/block");
    if (!folder)
        return out;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(folder))
        if (std::strncmp(e->d_name, "loop", 4) == 0)
            names.emplace_back(e->d_name);
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string loop = "/sys/block/" + name;
        uint64_t offset = 0, sectors = 0;
        struct stat st{};
        // Only a bound device has a backing file.
        if (::stat((loop + "/loop/backing_file").c_str(), &st) != 0 || backingDevice(name) != rdev
            || !readNumber(loop + "/loop/offset", offset) || !readNumber(loop + "/size", sectors) || sectors == 0)
            continue;
        const uint64_t first = offset / 512;
        const uint64_t end = (offset + sectors * 512 + 511) / 512;   // the first sector past it
        if (first >= diskSectors)
            continue;
        out.push_back({first, std::min(end, diskSectors) - 1, "loop device /dev/" + name});
    }
    return out;
}

}  // namespace platform
