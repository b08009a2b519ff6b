#pragma once
// The simulated enclosure keeps its configuration across runs, as hardware
// does: a JSON state file named after the scenario, in the user's data
// folder. It holds what configuration commands change (the disks' RAID pages
// and states, the RAIDs with their settings, the chip's RAID counter, the
// drives exported and the drive changes not yet re-enumerated), the ports an
// unplug emptied with the disks taken out of them, and is
// applied over the scenario it was saved from. Flash contents, event bits and
// controller numbers start afresh from the scenario every run.

#include <memory>
#include <string>

#include <QByteArray>
#include <QString>

namespace sim {

class SimEnclosure;

// The folder of the state files: by default "simulator" in the user's data
// folder; SetStateFolder with an empty text restores the default.
QString StateFolder();
void SetStateFolder(const QString& folder);
QString StateFilePath(const QString& scenarioName);

QByteArray EnclosureStateJson(SimEnclosure& enclosure);
// All or nothing: a state that is malformed or was saved from another
// scenario leaves the enclosure as it was and says why.
bool ApplyEnclosureState(const QByteArray& json, SimEnclosure& enclosure, QString* error);
// Written atomically: a failed save leaves the previous file whole.
bool SaveEnclosureState(SimEnclosure& enclosure, const QString& path, QString* error);

enum class StateLoad {
    Absent,     // no state file: the scenario as it stands
    Loaded,     // the saved state is in force
    SetAside,   // unusable: renamed aside (message says where), scenario in force
    Unusable,   // unusable and could not be renamed: never save over it
};
StateLoad LoadEnclosureState(SimEnclosure& enclosure, const QString& path, QString* message);

// From now on, saves the enclosure into path after every configuration change.
void KeepEnclosureState(SimEnclosure& enclosure, const QString& path);

// The enclosure as the manager runs it: a scenario with the state earlier
// runs saved for it, saving every configuration change from then on.
// nullptr with the reason in error when the scenario cannot be used. A saved
// state that cannot be used is set aside and reported in notice, or on
// standard error when notice is not given.
std::unique_ptr<SimEnclosure> OpenDemoEnclosure(std::string& error, std::string* notice = nullptr);
std::unique_ptr<SimEnclosure> OpenScenarioEnclosure(const QString& scenarioFile, std::string& error,
                                                    std::string* notice = nullptr);

}  // namespace sim
