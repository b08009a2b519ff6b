/*
 * Opens drives through the platform's drive layer and ties a controller's open drive to the device
 * lock. The session takes that lock first, since the controller list it reads and updates is
 * shared, and each early return leaves a status that tells why no drive is open.
 */
#include "controller/controller_operation.h"

#include "platform/clock.h"

namespace kvc {

namespace {

constexpr int kOpenAttempts = 5;
constexpr int kOpenRetryPauseMs = 500;

}  // namespace

std::unique_ptr<platform::Drive> OpenDrivePath(const char* path)
{
    platform::DriveLayer* layer = platform::driveLayer();
    if (!layer || !path || !*path)
        return nullptr;
    return layer->open(path);
}

std::unique_ptr<platform::Drive> OpenDriveToProbe(const char* path)
{
    platform::DriveLayer* layer = platform::driveLayer();
    if (!layer || !path || !*path)
        return nullptr;
    return layer->openToProbe(path);
}

ControllerSession::ControllerSession(int controller, int minLba) : m_lock(DeviceMutex()), m_controller(controller)
{
    if (controller < 0 || controller >= kMaxControllers)
        return;
    const ControllerListEntry& entry = Device().list[controller];
    // No path, no drive: nothing to open and nothing to wait for.
    if (!entry.path[0])
        return;
    m_lba = entry.lba;
    // The floor itself is refused: with minLba 10, LBA 10 fails and 11 passes.
    if (m_lba <= minLba) {
        m_status = NoCommandLba;
        return;
    }
    // The pause also follows the last failure, so a drive that never opens holds the lock for at
    // least 2.5 s.
    for (int a = 0; a < kOpenAttempts && !m_drive; ++a) {
        m_drive = OpenDrivePath(entry.path);
        if (!m_drive)
            platform::Pause(kOpenRetryPauseMs);
    }
    m_status = m_drive ? Open : NotOpened;
}

ControllerSession::~ControllerSession()
{
    // The drive closes before the lock goes.
    m_drive.reset();
}

void ControllerSession::moveCommandLba(int lba)
{
    m_lba = lba;
    if (m_controller >= 0 && m_controller < kMaxControllers)
        Device().list[m_controller].lba = lba;
}

}  // namespace kvc
