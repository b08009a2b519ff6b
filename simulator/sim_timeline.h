#pragma once
// A scenario's timeline: things that happen to the enclosure at given times
// (milliseconds after the enclosure was first used).

#include <cstdint>
#include <string>
#include <vector>

#include <QJsonArray>
#include <QString>

namespace sim {

class SimEnclosure;

struct SimAction {
    int64_t atMs = 0;
    int controller = 0;
    std::string action;   // unplug, replug, fail, raidStatus, startRebuild, rebuildStep,
                          // suspendRebuild, resumeRebuild, temperature, voltage, fan,
                          // backupButton, powerCycle
    int port = 0;
    int slot = 0;
    int line = 0;
    int64_t value = 0;
};

// Parses the "timeline" array of a scenario, sorted by time. False with a
// message on a malformed entry.
bool ParseTimeline(const QJsonArray& entries, int controllers, std::vector<SimAction>& out, QString& error);

// Carries out one action on the enclosure (its lock held by the caller).
void ApplyAction(SimEnclosure& enclosure, const SimAction& action);

}  // namespace sim
