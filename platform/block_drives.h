#pragma once
// Real block devices, used only when the user names them. Transfers are
// positioned and unbuffered (O_DIRECT) so that a command sector really reaches
// the controller and its answer really comes back from it.
//
// Only what the protocol can speak to is taken: a whole-disk block device,
// writable, whose whole device no file system, swap area or other block layer
// uses or claims. Anything else is refused before anything is written to it,
// and no transfer reaches past the device's end. Partitions may be in use:
// whatever LBA the protocol chose, no write reaches a partition the kernel
// lists, a partition table or a partition a table names, a whole device
// that holds a file system, swap or RAID or volume signature
// (protected_sectors.h), or the range a loop device stacked on the disk
// covers (stacked_devices.h). Such a write fails; each cause is reported
// once per device.
//
// What is protected is kept current: worked out when the device is admitted,
// again before every probe (openToProbe) and whenever the kernel's view of the
// disk changed before a write: its partition list, holders or stacked loop
// devices in sysfs, a mount or swap of the whole device, or a write or
// discard counted in its statistics that the layer did not make and that no
// partition the kernel lists counts.
// Those checks read only sysfs and procfs, never the disk. A sector that came
// under protection while this layer's own bytes lie there may still be
// written, so that a probe under way puts back what it found.
//
// A sector anyone else wrote since this layer last read or wrote it is never
// written again, in the gap before the first partition as inside one: the
// probe of that disk ends there (Drive::probeEnded), nothing more is written
// to the disk in any pass of that probe, and the next probe starts from what
// the disk then holds. Bytes this layer did not write are never taken for
// its own: a read-back of a command sector (Drive::readBackAt) is what the
// write left or a controller's well-formed reply to it, and anything else
// ends the probe. Before each write, what another program left in the whole
// disk's cache over the sector is flushed (nothing is written when nothing
// waits there), so that the disk's statistics count it; the sector is read
// again only when they show a write or discard outside the partitions the
// kernel lists. They are read again after each write: a change counted in
// between may have come just before the write replaced it, so that write's
// sector is left as it is and the probe ends there too.
//
// The layer keeps an idle system quiet. A drive is opened read-only to
// identify it and to read; the first write opens the device for writing, and
// that descriptor stays open across the controller code's opens and closes
// (closing a device opened for writing makes udev probe it again). It is
// dropped when a transfer on it fails, when the device at the path changes,
// on re-enumeration and when the layer goes. Each device has one aligned
// transfer buffer, and its model and serial from sysfs are read once.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/drive_layer.h"
#include "platform/protected_sectors.h"

namespace platform {

class BlockDriveLayer : public DriveLayer {
public:
    explicit BlockDriveLayer(std::vector<std::string> paths);
    ~BlockDriveLayer() override;
    BlockDriveLayer(const BlockDriveLayer&) = delete;
    BlockDriveLayer& operator=(const BlockDriveLayer&) = delete;

    std::string drivePath(int number) override;
    std::unique_ptr<Drive> open(const std::string& path) override;
    // A new probe: a drive whose probe ended may be written again once
    // this probe opens it.
    void beginProbe() override;
    // The same, with what the device holds read again first.
    std::unique_ptr<Drive> openToProbe(const std::string& path) override;
    // Drops every kept descriptor and identity, then asks the kernel to
    // rescan the devices.
    void reenumerate() override;

    // Examines every named device and opens it for reading and writing;
    // returns one line per device that cannot be used, naming it and saying
    // why. A refused path is neither read nor written.
    std::vector<std::string> checkAccess();

    // One device the layer knows, and its kept state.
    struct Device;

protected:
    // The seam for tests, which stand regular files in for devices; nothing
    // a user sets reaches it. Why a path that stat describes cannot be used
    // (empty: it can); called before the path is opened.
    virtual std::string refusalOf(const std::string& path, unsigned mode, uint64_t rdev);
    // The size in bytes of an opened device; false when it cannot be told.
    virtual bool sizeOf(int fd, uint64_t& bytes);
    // The folder that holds the device's model and serial files.
    virtual std::string identityFolderOf(const std::string& path);
    // Says why a write was refused, once per admitted device: on standard
    // error, as the manager's other refusals.
    virtual void reportRefusal(const std::string& line);
    // Called with the device's lock held once a write has passed every
    // check, just before it reaches the device: where tests write as another
    // program would in the moment no check can see. Does nothing here.
    virtual void beforeWrite(const std::string& path, int64_t offset);

private:
    // The device at a path, examined when it is new there (then examined is
    // set), with a fresh read-only descriptor of it in readFd; nullptr with
    // the reason in why.
    std::shared_ptr<Device> admit(const std::string& path, int& readFd, std::string& why, bool* examined = nullptr);
    bool named(const std::string& path) const;
    struct Reporter;
    struct KernelWatch;

    std::vector<std::string> m_paths;
    std::shared_ptr<Reporter> m_reporter;
    std::shared_ptr<KernelWatch> m_watch;
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<Device>> m_devices;
    std::atomic<uint64_t> m_probe{0};
};

// Splits a comma-separated list of device paths, dropping empty entries.
std::vector<std::string> SplitDriveList(const std::string& list);

}  // namespace platform
