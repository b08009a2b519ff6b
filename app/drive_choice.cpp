/*
 * Turns the KVRAID_DRIVES text into a drive layer by testing its forms in a fixed order; a setting
 * it refuses returns nullptr with the reason in error, which main prints line by line.
 */
#include "app/drive_choice.h"

#include "platform/block_drives.h"
#include "simulator/sim_enclosure.h"
#include "simulator/sim_state.h"

namespace app {

std::unique_ptr<platform::DriveLayer> ChooseDriveLayer(const char* setting, std::string& error, std::string* notice)
{
    const std::string value = setting ? setting : "";
    if (value.empty())
        return sim::OpenDemoEnclosure(error, notice);
    // Caught before the prefix test below, which would also accept it and pass an empty file name
    // to the simulator.
    if (value == "sim:") {
        error = "KVRAID_DRIVES names no scenario file after \"sim:\"";
        return nullptr;
    }
    if (value.rfind("sim:", 0) == 0)
        return sim::OpenScenarioEnclosure(QString::fromStdString(value.substr(4)), error, notice);
    auto paths = platform::SplitDriveList(value);
    if (paths.empty()) {
        error = "KVRAID_DRIVES names no device";
        return nullptr;
    }
    auto layer = std::make_unique<platform::BlockDriveLayer>(paths);
    const auto problems = layer->checkAccess();
    if (!problems.empty()) {
        for (const auto& p : problems)
            error += (error.empty() ? "" : "\n") + p;
        return nullptr;
    }
    return layer;
}

}  // namespace app
