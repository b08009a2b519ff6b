/*
 * Turns a scenario's JSON array into timed actions and carries out a single action on the
 * simulated enclosure. ParseTimeline checks an entry completely before appending it, and the first
 * bad one ends parsing with a message; ApplyAction then picks the controller and maps the action's
 * text to a call. The texts in kActions and those compared in ApplyAction must stay in step: one
 * that is only in kActions would be accepted by the parser and then do nothing.
 */
#include "simulator/sim_timeline.h"

#include <algorithm>

#include <QJsonObject>

#include "simulator/scenario.h"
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
        // The count of actions already in out serves as the entry's index from 0, which holds when
        // the caller passes an empty vector.
        const QString entry = QStringLiteral("timeline entry %1").arg(out.size());
        if (!v.isObject()) {
            error = entry + QStringLiteral(" must be an object");
            return false;
        }
        const QJsonObject o = v.toObject();
        // Whole numbers within what a double holds exactly; a missing one is
        // its default, and the ranges of each are checked below.
        const auto number = [&](const char* key, int64_t fallback, int64_t& value) {
            const QJsonValue f = o.value(QLatin1String(key));
            const double d = f.toDouble(-1);
            if (f.isUndefined()) {
                value = fallback;
                return true;
            }
            // The upper limit is tested before the cast, because converting a double beyond the
            // int64_t range is undefined. The round trip then refuses fractions: 2.5 casts to 2,
            // which differs from 2.5.
            if (!f.isDouble() || d < 0 || d > kLargestExactJsonWhole
                || d != static_cast<double>(static_cast<int64_t>(d))) {
                error = QStringLiteral("%1: \"%2\" must be a whole number from 0").arg(entry, QLatin1String(key));
                return false;
            }
            value = static_cast<int64_t>(d);
            return true;
        };
        SimAction a;
        int64_t controller = 0, port = 0, slot = 0, line = 0;
        // "at" has no usable default: when missing it becomes -1, passes here and is refused by
        // the range check below.
        if (!number("at", -1, a.atMs) || !number("controller", 0, controller) || !number("port", 0, port)
            || !number("slot", 0, slot) || !number("line", 0, line) || !number("value", 0, a.value))
            return false;
        const QJsonValue action = o.value(QLatin1String("action"));
        if (!action.isUndefined() && !action.isString()) {
            error = QStringLiteral("%1: \"action\" must be a text").arg(entry);
            return false;
        }
        a.action = action.toString().toStdString();
        const bool known = std::any_of(std::begin(kActions), std::end(kActions),
                                       [&](const char* name) { return a.action == name; });
        // Ranges are checked on the 64-bit numbers, before they are narrowed to int. A missing
        // "action" is an empty text here, which is not in kActions, so it is refused too.
        if (a.atMs < 0 || !known || controller >= controllers || port > 4 || slot > 4 || line > 2
            || a.value > 0xFFFFFFFFLL) {
            error = QStringLiteral("timeline entry %1 is malformed (\"at\", a known \"action\", a controller of the "
                                   "scenario, port and slot 0 to 4, line 0 to 2)")
                        .arg(out.size());
            return false;
        }
        a.controller = static_cast<int>(controller);
        a.port = static_cast<int>(port);
        a.slot = static_cast<int>(slot);
        a.line = static_cast<int>(line);
        out.push_back(a);
    }
    // The sort is stable so that actions with the same time keep their order in the array: an
    // "unplug" and a "replug" both at 1000 run as written. After a failed parse, out holds the
    // earlier entries unsorted.
    std::stable_sort(out.begin(), out.end(), [](const SimAction& x, const SimAction& y) { return x.atMs < y.atMs; });
    return true;
}

void ApplyAction(SimEnclosure& enclosure, const SimAction& a)
{
    // The parser checked against the count it was given; this checks against the enclosure itself.
    if (a.controller >= enclosure.controllerCount())
        return;
    SimController& c = enclosure.controller(a.controller);
    // The parser's limit of 0xFFFFFFFF makes this cast lossless. The narrower casts below keep the
    // low bits, so a "temperature" of 300 arrives as 44.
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
