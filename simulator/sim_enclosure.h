#pragma once
// The simulated enclosure: every simulated drive and controller behind the
// drive layer. The program reaches it only through the drive layer, exactly as
// it reaches real drives; tests also drive it directly.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/drive_layer.h"
#include "simulator/sim_controller.h"
#include "simulator/sim_drive.h"
#include "simulator/sim_timeline.h"

namespace sim {

// One command sector as the controller received it (descrambled).
struct SimCommandRecord {
    int drive = -1;
    int64_t lba = 0;
    uint32_t sequence = 0;
    uint8_t cls = 0;
    uint8_t sub = 0;
    bool answered = false;
    Sector sector{};
};

class SimEnclosure : public platform::DriveLayer {
public:
    SimEnclosure();
    ~SimEnclosure() override;

    // Building the enclosure. Both return the new index.
    int addController(const SimController& controller);
    int addDrive(const SimDrive& drive);

    // Access for tests and scenarios; hold lock() while using the references
    // when other threads may touch the enclosure.
    std::recursive_mutex& mutex() { return m_mutex; }
    SimController& controller(int index);
    SimDrive& drive(int number);
    int controllerCount() const;
    int driveCount() const;

    // Forgets every wake-up of the controller's drives, as a power cycle does.
    void powerCycle(int controller);

    // The timeline's actions run as time passes (on the process clock),
    // checked whenever a drive is used; rebuilds advance the same way.
    void setTimeline(std::vector<SimAction> actions);
    void tick();

    // The newest commands, each with its whole sector rebuilt from what the
    // log keeps.
    std::vector<SimCommandRecord> commandLog() const;
    void clearCommandLog();
    void resetCounters();
    uint64_t totalReads() const;
    uint64_t totalWrites() const;
    int reenumerations() const { return m_reenumerations; }

    // Called, under the enclosure's lock, after the configuration changed: a
    // configuration or settings command was carried out, or a re-enumeration
    // changed the drives.
    void setOnConfigurationChanged(std::function<void()> hook);

    // platform::DriveLayer
    std::string drivePath(int number) override;
    std::unique_ptr<platform::Drive> open(const std::string& path) override;
    // Applies the drive changes the controllers' configurations caused: a
    // drive stops or starts being exported, or a new one appears.
    void reenumerate() override;

    // Transfers of an open drive (used by its handle).
    bool readAt(int number, int64_t offset, void* buffer, size_t count);
    bool writeAt(int number, int64_t offset, const void* buffer, size_t count);
    bool ataIdentify(int number, std::array<uint8_t, 512>& out);
    bool queryProperty(int number, std::string& model, std::string& serial);

    static std::string pathOf(int number);
    // The log keeps at most this many commands, and of their parameters at
    // most kLogParameterBytes in all; the oldest go first.
    static constexpr size_t kLogLimit = 4096;
    static constexpr size_t kLogParameterBytes = 256 * 1024;

private:
    // A command as the log keeps it, in a long run: the sector's first 12
    // bytes and its word at 506, and its parameter bytes up to the last one
    // that is not zero (a string, so that the few bytes of most commands need
    // no allocation). The CRC is computed again when the sector is rebuilt.
    struct LoggedCommand {
        int drive = -1;
        int64_t lba = 0;
        bool answered = false;
        std::array<uint8_t, 12> head{};
        uint16_t word506 = 0;
        std::string parameters;
    };

    bool usable(int number) const;
    void onSectorWritten(int number, uint64_t lba, const Sector& data);
    void logCommand(int number, uint64_t lba, const Sector& plain, bool answered);

    mutable std::recursive_mutex m_mutex;
    std::deque<SimController> m_controllers;  // deques keep references stable
    std::deque<SimDrive> m_drives;
    std::deque<LoggedCommand> m_log;
    size_t m_logParameterBytes = 0;
    int m_reenumerations = 0;
    std::vector<SimAction> m_timeline;
    size_t m_nextAction = 0;
    int64_t m_startMs = -1;
    int64_t m_lastTickMs = 0;
    std::function<void()> m_onConfigurationChanged;
};

// True when the sector is a well-formed wake-up sector; kind receives 0 to 3.
bool ParseWakeUpSector(const Sector& s, int& kind);

}  // namespace sim
