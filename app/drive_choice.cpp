#include "simulator/drive_setup.h"

#include <QFileInfo>

#include "platform/block_drives.h"
#include "simulator/scenario.h"
#include "simulator/sim_enclosure.h"
#include "simulator/sim_state.h"

namespace sim {

namespace {

// Brings in the state earlier runs saved for this scenario and keeps saving.
void keepState(SimEnclosure& enclosure, const QString& scenarioName, std::string* notice)
{
    const QString path = StateFilePath(scenarioName);
    QString message;
    const StateLoad loaded = LoadEnclosureState(enclosure, path, &message);
    if (loaded != StateLoad::Unusable)
        KeepEnclosureState(enclosure, path);
    if (message.isEmpty())
        return;
    if (notice)
        *notice = message.toStdString();
    else
        qWarning("%s", qUtf8Printable(message));
}

}  // namespace

std::unique_ptr<platform::DriveLayer> MakeDriveLayer(const char* setting, std::string& error, std::string* notice)
{
    const std::string value = setting ? setting : "";
    if (value.empty()) {
        auto enclosure = std::make_unique<SimEnclosure>();
        QString message;
        if (!LoadScenarioJson(DemoScenarioJson(), *enclosure, &message)) {
            error = "the built-in demo enclosure is broken: " + message.toStdString();
            return nullptr;
        }
        keepState(*enclosure, QStringLiteral("demo"), notice);
        return enclosure;
    }
    if (value.rfind("sim:", 0) == 0) {
        auto enclosure = std::make_unique<SimEnclosure>();
        const QString file = QString::fromStdString(value.substr(4));
        QString message;
        if (!LoadScenarioFile(file, *enclosure, &message)) {
            error = message.toStdString();
            return nullptr;
        }
        keepState(*enclosure, QFileInfo(file).completeBaseName(), notice);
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
        for (const auto& p : problems)
            error += (error.empty() ? "" : "\n") + p;
        return nullptr;
    }
    return layer;
}

}  // namespace sim
