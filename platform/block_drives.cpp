#include "platform/block_drives.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

constexpr size_t kAlign = 4096;

struct AlignedBuffer {
    explicit AlignedBuffer(size_t n) : size(n)
    {
        if (posix_memalign(&data, kAlign, n ? n : kAlign) != 0)
            data = nullptr;
    }
    ~AlignedBuffer() { free(data); }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    void* data = nullptr;
    size_t size;
};

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string readSmallFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// /dev/sdb -> /sys/class/block/sdb/device
std::string sysfsDevice(const std::string& path)
{
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved))
        return {};
    std::string name(resolved);
    const auto slash = name.rfind('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    return "/sys/class/block/" + name + "/device";
}

class BlockDrive : public Drive {
public:
    BlockDrive(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    ~BlockDrive() override { ::close(m_fd); }

    bool readAt(int64_t offset, void* buffer, size_t count) override
    {
        if (offset < 0 || offset % 512 || count % 512)
            return false;
        AlignedBuffer bounce(count);
        if (!bounce.data)
            return false;
        const ssize_t n = ::pread(m_fd, bounce.data, count, offset);
        if (n < 0 || static_cast<size_t>(n) != count)
            return false;
        std::memcpy(buffer, bounce.data, count);
        return true;
    }

    bool writeAt(int64_t offset, const void* buffer, size_t count) override
    {
        if (offset < 0 || offset % 512 || count % 512)
            return false;
        AlignedBuffer bounce(count);
        if (!bounce.data)
            return false;
        std::memcpy(bounce.data, buffer, count);
        const ssize_t n = ::pwrite(m_fd, bounce.data, count, offset);
        return n >= 0 && static_cast<size_t>(n) == count;
    }

    bool ataIdentify(std::array<uint8_t, 512>& out) override
    {
        // ATA PASS-THROUGH (16), PIO data-in, IDENTIFY DEVICE.
        uint8_t cdb[16] = {};
        cdb[0] = 0x85;
        cdb[1] = 4 << 1;        // protocol: PIO data-in
        cdb[2] = 0x0E;          // t_dir in, byt_blok, t_length in sector count
        cdb[6] = 1;             // sector count
        cdb[13] = 0xA0;         // device
        cdb[14] = 0xEC;         // IDENTIFY DEVICE
        uint8_t sense[32] = {};
        AlignedBuffer data(512);
        if (!data.data)
            return false;
        sg_io_hdr_t io{};
        io.interface_id = 'S';
        io.dxfer_direction = SG_DXFER_FROM_DEV;
        io.cmd_len = sizeof cdb;
        io.cmdp = cdb;
        io.dxfer_len = 512;
        io.dxferp = data.data;
        io.mx_sb_len = sizeof sense;
        io.sbp = sense;
        io.timeout = 10000;
        if (ioctl(m_fd, SG_IO, &io) < 0)
            return false;
        if ((io.info & SG_INFO_OK_MASK) != SG_INFO_OK && io.masked_status != 0)
            return false;
        std::memcpy(out.data(), data.data, 512);
        return true;
    }

    bool queryProperty(std::string& model, std::string& serial) override
    {
        const std::string dev = sysfsDevice(m_path);
        if (dev.empty())
            return false;
        struct stat st{};
        if (::stat(dev.c_str(), &st) != 0)
            return false;
        model = trim(readSmallFile(dev + "/model"));
        serial = trim(readSmallFile(dev + "/serial"));
        if (serial.empty()) {
            // VPD page 80h: four header bytes, then the serial text.
            const std::string vpd = readSmallFile(dev + "/vpd_pg80");
            if (vpd.size() > 4)
                serial = trim(vpd.substr(4));
        }
        return true;
    }

private:
    int m_fd;
    std::string m_path;
};

}  // namespace

std::vector<std::string> SplitDriveList(const std::string& list)
{
    std::vector<std::string> out;
    std::stringstream ss(list);
    std::string item;
    while (std::getline(ss, item, ',')) {
        item = trim(item);
        if (!item.empty())
            out.push_back(item);
    }
    return out;
}

BlockDriveLayer::BlockDriveLayer(std::vector<std::string> paths) : m_paths(std::move(paths)) {}

std::string BlockDriveLayer::drivePath(int number)
{
    if (number < 0 || number >= static_cast<int>(m_paths.size()) || number >= kMaxDrives)
        return {};
    return m_paths[number];
}

std::unique_ptr<Drive> BlockDriveLayer::open(const std::string& path)
{
    // Only the devices the user named are ever opened.
    bool named = false;
    for (const auto& p : m_paths)
        named = named || p == path;
    if (!named)
        return nullptr;
    const int fd = ::open(path.c_str(), O_RDWR | O_DIRECT | O_SYNC | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::make_unique<BlockDrive>(fd, path);
}

void BlockDriveLayer::reenumerate()
{
    for (const auto& p : m_paths) {
        const std::string dev = sysfsDevice(p);
        if (dev.empty())
            continue;
        std::ofstream rescan(dev + "/rescan");
        if (rescan)
            rescan << "1\n";
    }
}

std::vector<std::string> BlockDriveLayer::checkAccess()
{
    std::vector<std::string> problems;
    for (const auto& p : m_paths) {
        const int fd = ::open(p.c_str(), O_RDWR | O_DIRECT | O_SYNC | O_CLOEXEC);
        if (fd < 0) {
            problems.push_back("cannot open " + p + " for reading and writing: " + std::strerror(errno));
            continue;
        }
        ::close(fd);
    }
    return problems;
}

}  // namespace platform
