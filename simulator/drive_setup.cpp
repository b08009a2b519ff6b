/*
 * Turns the drive setting into the layer the program works on: unset or empty text gives the
 * built-in demo enclosure, text starting with sim: gives an enclosure loaded from a scenario file,
 * and other text is taken as a list of devices. On failure it returns null with the reason in
 * error; otherwise the caller owns the layer.
 */
#include "simulator/drive_setup.h"

#include "platform/block_drives.h"
#include "simulator/scenario.h"
#include "simulator/sim_enclosure.h"

namespace sim {

std::unique_ptr<platform::DriveLayer> MakeDriveLayer(const char* setting, std::string& error)
{
    const std::string value = setting ? setting : "";
    if (value.empty()) {
        auto enclosure = std::make_unique<SimEnclosure>();
        QString message;
        if (!LoadScenarioJson(DemoScenarioJson(), *enclosure, &message)) {
            error = "the built-in demo enclosure is broken: " + message.toStdString();
            return nullptr;
        }
        return enclosure;
    }
    if (value.rfind("sim:", 0) == 0) {
        auto enclosure = std::make_unique<SimEnclosure>();
        QString message;
        if (!LoadScenarioFile(QString::fromStdString(value.substr(4)), *enclosure, &message)) {
            error = message.toStdString();
            return nullptr;
        }
        return enclosure;
    }
    auto paths = platform::SplitDriveList(value);
    if (paths.empty()) {
        error = "KVRAID_DRIVES names no device";
        return nullptr;
    }
    auto layer = std::make_unique<platform::BlockDriveLayer>(paths);
    const auto problems = layer->checkAccess();
    if (!problems.empty()) {
        // One reported problem rejects the whole list; the texts are joined with line breaks.
        for (const auto& p : problems)
            error += (error.empty() ? "" : "\n") + p;
        return nullptr;
    }
    return layer;
}

}  // namespace sim
