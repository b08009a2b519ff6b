#pragma once
// One way to run an operation on a controller: take the device lock, check
// the controller's list entry and its command LBA, open its drive (up to 5
// attempts, 500 ms apart), run the commands, close the drive, release the
// lock. State reading, settings, event polling, configuration and firmware
// all go through it.

#include <cstdint>
#include <memory>

#include "controller/module_state.h"
#include "controller/transport.h"
#include "platform/drive_layer.h"

namespace kvc {

// An open controller drive with the device lock held, from construction to
// destruction. The command LBA is checked before the drive is opened: a
// controller without one is refused without any I/O or pause.
class ControllerSession {
public:
    enum Status {
        Open,           // the drive is open; run the commands
        NoController,   // an index outside 0 to 3, or no entry in the controller list
        NoCommandLba,   // the command LBA is not above the operation's floor
        NotOpened,      // the drive did not open in 5 attempts
    };

    // minLba: the command LBA must lie above it (0 for any LBA; 10 for the
    // operations that refuse the lowest sectors).
    explicit ControllerSession(int controller, int minLba = 0);
    ~ControllerSession();
    ControllerSession(const ControllerSession&) = delete;
    ControllerSession& operator=(const ControllerSession&) = delete;

    bool isOpen() const { return m_status == Open; }
    Status status() const { return m_status; }
    int controller() const { return m_controller; }
    Handle drive() const { return m_drive.get(); }
    int lba() const { return m_lba; }
    // Where the command sector lies, for ExchangeVendorCommand.
    int64_t commandOffset() const { return int64_t(m_lba) * 512; }

    // The command LBA a wake-up found: used from now on and kept in the
    // controller list.
    void moveCommandLba(int lba);
    // Closes the drive before the session ends; the lock stays held.
    void close() { m_drive.reset(); }

private:
    DeviceLock m_lock;
    int m_controller;
    int m_lba = 0;
    Status m_status = NoController;
    std::unique_ptr<platform::Drive> m_drive;
};

// Runs op(session) in a session of the controller; false when its drive
// cannot be had, else what op returns.
template <typename Op>
bool RunControllerOperation(int controller, int minLba, Op&& op)
{
    ControllerSession session(controller, minLba);
    return session.isOpen() && op(session);
}

// Opens a drive by its path once, for the passes over every drive; nullptr
// without a drive layer, for an empty path or when the drive will not open.
std::unique_ptr<platform::Drive> OpenDrivePath(const char* path);
// The same for a probe: wake-up sectors follow, so the layer first works out
// again what it must not write there.
std::unique_ptr<platform::Drive> OpenDriveToProbe(const char* path);

}  // namespace kvc
