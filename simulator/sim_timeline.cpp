#include "simulator/sim_timeline.h"

#include <algorithm>

#include <QJsonObject>

#include "simulator/sim_enclosure.h"

namespace sim {

namespace {

const char* const kActions[] = {"unplug",         "replug",        "fail",        "raidStatus", "startRebuild",
                                "rebuildStep",    "suspendRebuild", "resumeRebuild", "temperature", "voltage",
                                "fan",            "backupButton",  "powerCycle"};

}  // namespace

bool ParseTimeline(const QJsonArray& entries, int controllers, std::vector<SimAction>& out, QString& error)
{
    for (const QJsonValue& v : entries) {
        const QJsonObject o = v.toObject();
        SimAction a;
        a.atMs = static_cast<int64_t>(o.value(QLatin1String("at")).toDouble(-1));
        a.controller = o.value(QLatin1String("controller")).toInt(0);
        a.action = o.value(QLatin1String("action")).toString().toStdString();
        a.port = o.value(QLatin1String("port")).toInt(0);
        a.slot = o.value(QLatin1String("slot")).toInt(0);
        a.line = o.value(QLatin1String("line")).toInt(0);
        a.value = static_cast<int64_t>(o.value(QLatin1String("value")).toDouble(0));
        const bool known = std::any_of(std::begin(kActions), std::end(kActions),
                                       [&](const char* name) { return a.action == name; });
        if (!v.isObject() || a.atMs < 0 || !known || a.controller < 0 || a.controller >= controllers
            || a.port < 0 || a.port > 4 || a.slot < 0 || a.slot > 4 || a.line < 0 || a.line > 2 || a.value < 0
            || a.value > 0xFFFFFFFFLL) {
            error = QStringLiteral("timeline entry %1 is malformed (\"at\", a known \"action\", a controller of the "
                                   "scenario, port and slot 0 to 4, line 0 to 2)")
                        .arg(out.size());
            return false;
        }
        out.push_back(a);
    }
    std::stable_sort(out.begin(), out.end(), [](const SimAction& x, const SimAction& y) { return x.atMs < y.atMs; });
    return true;
}

void ApplyAction(SimEnclosure& enclosure, const SimAction& a)
{
    if (a.controller >= enclosure.controllerCount())
        return;
    SimController& c = enclosure.controller(a.controller);
    const auto value = static_cast<uint32_t>(a.value);
    if (a.action == "unplug")
        c.unplugDisk(a.port);
    else if (a.action == "replug")
        c.replugDisk(a.port);
    else if (a.action == "fail")
        c.failDisk(a.port, static_cast<uint16_t>(value));
    else if (a.action == "raidStatus")
        c.setRaidStatus(a.slot, static_cast<uint8_t>(value));
    else if (a.action == "startRebuild")
        c.startRebuild(a.slot, a.port);
    else if (a.action == "rebuildStep")
        c.rebuildStep(a.slot, value);
    else if (a.action == "suspendRebuild")
        c.suspendRebuild(a.slot);
    else if (a.action == "resumeRebuild")
        c.resumeRebuild(a.slot);
    else if (a.action == "temperature")
        c.setTemperature(static_cast<uint8_t>(value));
    else if (a.action == "voltage")
        c.setVoltage(a.line, static_cast<uint8_t>(value));
    else if (a.action == "fan")
        c.setFanCount(static_cast<uint8_t>(value));
    else if (a.action == "backupButton")
        c.pressBackupButton();
    else if (a.action == "powerCycle")
        enclosure.powerCycle(a.controller);
}

}  // namespace sim
