#pragma once
// Scenario files (JSON) that describe a simulated enclosure: its drives, the
// controllers behind them and what those controllers hold.

#include <QByteArray>
#include <QString>

namespace sim {

class SimEnclosure;

// Adds what the scenario describes to the enclosure. On a malformed file,
// returns false with a message naming the problem and leaves the enclosure as
// it was.
bool LoadScenarioJson(const QByteArray& json, SimEnclosure& enclosure, QString* error);
bool LoadScenarioFile(const QString& path, SimEnclosure& enclosure, QString* error);

// The built-in demo enclosure used when no drives are named.
QByteArray DemoScenarioJson();

}  // namespace sim
