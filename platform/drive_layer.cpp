/*
 * Holds the process-wide layer in an atomic pointer that owns nothing, initially null.
 */
#include "platform/drive_layer.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<DriveLayer*> g_layer{nullptr};
}

DriveLayer* driveLayer()
{
    return g_layer.load();
}

void setDriveLayer(DriveLayer* layer)
{
    g_layer.store(layer);
}

}  // namespace platform
