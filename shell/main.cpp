// KVRaidMgr: the RAID manager.

#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "controller/protocol_constants.h"
#include "controller/system_ops.h"
#include "controller/transport.h"
#include "platform/drive_layer.h"
#include "simulator/drive_setup.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    std::string error;
    auto layer = sim::MakeDriveLayer(std::getenv("KVRAID_DRIVES"), error);
    if (!layer) {
        std::fprintf(stderr, "KVRaidMgr: %s\n", error.c_str());
        return 2;
    }
    platform::setDriveLayer(layer.get());

    if (!kvc::CreateSingleInstanceMutex("Talmor_RAID_Manager"))
        return 1;
    kvc::SetCommandSignature(kvc::kCommandSignature);

    kvc::CloseSingleInstanceMutex();
    platform::setDriveLayer(nullptr);
    return 0;
}
