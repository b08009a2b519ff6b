#pragma once
// Scenario files (JSON) that describe a simulated enclosure: its drives, the
// controllers behind them and what those controllers hold.

#include <QByteArray>
#include <QString>

namespace sim {

class SimEnclosure;

// The largest whole number a JSON number holds exactly (2^53): a scenario's
// or a state's numbers are taken up to it.
constexpr double kLargestExactJsonWhole = 9007199254740992.0;

// Far more than the largest enclosure a scenario can describe takes; also
// the bound of the state files saved for one.
constexpr qint64 kMaxScenarioBytes = 4 * 1024 * 1024;

// Adds what the scenario describes to the enclosure. On a malformed file (a
// field of the wrong type among them), returns false with a message naming
// the problem and leaves the enclosure as it was.
bool LoadScenarioJson(const QByteArray& json, SimEnclosure& enclosure, QString* error);
// The same from a file, which must be a regular file of at most
// kMaxScenarioBytes.
bool LoadScenarioFile(const QString& path, SimEnclosure& enclosure, QString* error);

// The built-in demo enclosure used when no drives are named.
QByteArray DemoScenarioJson();

}  // namespace sim
