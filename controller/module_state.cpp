#include "controller/module_state.h"

#include "platform/clock.h"

namespace kvc {

DeviceState& Device()
{
    static DeviceState state;
    return state;
}

void ResetDeviceLayer()
{
    DeviceLock lock(DeviceMutex());
    Device() = DeviceState{};
}

std::unique_ptr<platform::Drive> OpenDrivePath(const char* path)
{
    platform::DriveLayer* layer = platform::driveLayer();
    if (!layer || !path || !*path)
        return nullptr;
    return layer->open(path);
}

std::unique_ptr<platform::Drive> OpenControllerDrive(int controller, int attempts)
{
    if (controller < 0 || controller >= kMaxControllers)
        return nullptr;
    for (int a = 0; a < attempts; ++a) {
        if (auto h = OpenDrivePath(Device().list[controller].path))
            return h;
        platform::Pause(500);
    }
    return nullptr;
}

}  // namespace kvc
