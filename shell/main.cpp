// KVRaidMgr: the RAID manager.

#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "platform/drive_layer.h"
#include "shell/process_objects.h"
#include "shell/startup.h"
#include "simulator/drive_setup.h"

int main(int argc, char** argv)
{
    std::string error;
    std::string notice;
    auto layer = sim::MakeDriveLayer(std::getenv("KVRAID_DRIVES"), error, &notice);
    // Stops with exit code 2 before any Qt object exists.
    if (!layer) {
        std::fprintf(stderr, "KVRaidMgr: %s\n", error.c_str());
        return 2;
    }
    if (!notice.empty())
        std::fprintf(stderr, "KVRaidMgr: %s\n", notice.c_str());
    // Only a plain pointer is lent here; layer remains the owner.
    platform::setDriveLayer(layer.get());

    int rc = 0;
    {
        RegisterShellResources();
        QApplication app(argc, argv);
        rc = RunManager(QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
    }
    // The inner block has destroyed the application by now, so its teardown still had the layer.
    // The pointer is cleared before layer frees the object on return.
    platform::setDriveLayer(nullptr);
    return rc;
}
