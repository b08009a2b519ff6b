#pragma once
// The drives the manager can reach. The controller protocol only ever opens a
// drive by its path, reads and writes whole byte ranges at an offset, asks the
// drive to identify itself, and asks the system to look for new devices after
// a RAID configuration.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// One open drive. Closing is destroying it.
class Drive {
public:
    virtual ~Drive() = default;
    // Positioned transfers of exactly count bytes; false on any failure or
    // short transfer.
    virtual bool readAt(int64_t offset, void* buffer, size_t count) = 0;
    virtual bool writeAt(int64_t offset, const void* buffer, size_t count) = 0;
    // Whether a sector read back where a command sector was just written is
    // a controller's well-formed reply to it (both 512 bytes).
    using ReplyCheck = bool (*)(const uint8_t* written, const uint8_t* readBack);
    // Reads back what a command sector just written at offset became: on a
    // disk without a controller that sector itself, behind a controller its
    // reply. A layer that keeps the sectors it wrote takes anything else for
    // another program's write: that program's bytes are never kept as the
    // layer's own, the probe ends there and the read fails.
    virtual bool readBackAt(int64_t offset, void* buffer, size_t count, ReplyCheck isReply)
    {
        (void)isReply;
        return readAt(offset, buffer, count);
    }
    // The 512 bytes of ATA IDENTIFY DEVICE.
    virtual bool ataIdentify(std::array<uint8_t, 512>& out) = 0;
    // The storage property query: plain model and serial text.
    virtual bool queryProperty(std::string& model, std::string& serial) = 0;
    // Whether the layer has ended the probe of this drive: another program
    // wrote a sector the probe had read or written, or wrote the disk while
    // the layer wrote it, and no write goes through until the next probe
    // begins.
    virtual bool probeEnded() const { return false; }
};

class DriveLayer {
public:
    virtual ~DriveLayer() = default;
    // The path of drive number n (0 to 15); empty when the layer has no such
    // drive number at all.
    virtual std::string drivePath(int number) = 0;
    // Opens a drive whose handle reads and writes (a layer may reach the
    // device for writing only once a write comes); nullptr when it cannot be
    // opened.
    virtual std::unique_ptr<Drive> open(const std::string& path) = 0;
    // Discovery begins a probe of the drives: one or more passes, each of
    // which opens every drive with openToProbe. A drive whose probe the layer
    // ended stays so for the rest of the probe, whatever pass opens it.
    virtual void beginProbe() {}
    // Opens a drive that discovery is about to probe: wake-up sectors follow.
    // A layer that keeps sectors from being written works out again, now,
    // which ones.
    virtual std::unique_ptr<Drive> openToProbe(const std::string& path) { return open(path); }
    // Asks the system to look again for the devices behind the drives.
    virtual void reenumerate() = 0;
};

// The process-wide drive layer. The caller keeps it alive while installed.
DriveLayer* driveLayer();
void setDriveLayer(DriveLayer* layer);

// The number of drives the protocol probes.
constexpr int kMaxDrives = 16;

}  // namespace platform
