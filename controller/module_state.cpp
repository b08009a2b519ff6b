#include "controller/module_state.h"

namespace kvc {

ModuleState& Module()
{
    // Made on first use, so that it exists before any static object of
    // another file could use it; it lives until the process ends.
    static ModuleState state;
    return state;
}

void ResetDeviceLayer()
{
    DeviceLock lock(DeviceMutex());
    Device() = DeviceState{};
}

}  // namespace kvc
