// What happens to a simulated enclosure over time, and the event bits the
// chip raises for it.

#include <algorithm>

#include "simulator/sim_controller.h"

namespace sim {

namespace {

bool validPort(int port) { return port >= 0 && port < 5; }
bool validSlot(int slot) { return slot >= 0 && slot < 5; }

// How many members a RAID can lose and still serve its data.
int redundancy(const SimRaid& r)
{
    // At level 1, two members give 1, three give 2 and four give 1.
    const int n = static_cast<int>(r.members.size());
    switch (r.level) {
    case 1: return n == 4 ? 1 : n - 1;   // a level-1 RAID of four is RAID 10
    case 4: return n - 1;                // CLONE
    case 3:
    case 5:
    case 6: return 1;
    default: return 0;                   // RAID 0, LARGE
    }
}

}  // namespace

// The amount at which a rebuild is complete: a capacity of 1000 gives 500 for RAID 10 and 1000
// otherwise. The slot is not checked here.
uint32_t SimController::rebuildTarget(int slot) const
{
    const SimRaid& r = raids[slot];
    return (r.level == 1 && r.members.size() == 4) ? r.capacity / 2 : r.capacity;
}

void SimController::unplugDisk(int port)
{
    if (!validPort(port) || disks[port].state == 0)
        return;
    // Kept so that replugDisk can return the same disk. The port is cleared before the loop, so
    // the count of missing members includes it.
    unplugged[port] = disks[port];
    disks[port] = SimDisk{};
    eventBits[0] |= static_cast<uint8_t>(1u << port);
    for (int s = 0; s < 5; ++s) {
        SimRaid& r = raids[s];
        if (r.presence == 0)
            continue;
        // While a rebuild runs (or waits), the member being rebuilt does not
        // hold its data yet: losing another member then costs two.
        const uint8_t mark = r.status == 2 ? (r.rebuildState != 0x0F ? r.rebuildState : r.suspendedMark) : 0x0F;
        // Take a level-5 RAID of three rebuilding member 1. Losing member 0 makes missing 2, more
        // than the one it can lose, so it breaks. Losing member 1 itself counts once and leaves it
        // degraded.
        int missing = 0;
        bool member = false;
        for (size_t m = 0; m < r.members.size(); ++m) {
            const uint8_t p = r.members[m].port;
            member = member || p == port;
            missing += ((p < 5 && disks[p].state == 0) || m == mark) ? 1 : 0;
        }
        if (!member || r.members.size() < 2)
            continue;
        const uint8_t before = r.status;
        r.status = missing <= redundancy(r) ? 1 /* Degraded */ : 0 /* Broken */;
        r.rebuildAmount = 0;
        // Raises the event only when the status really changed, unlike setRaidStatus.
        if (r.status != before)
            eventBits[4] |= static_cast<uint8_t>(1u << s);
    }
}

bool SimController::replugDisk(int port)
{
    if (!validPort(port) || !unplugged[port])
        return false;
    // Copied before the reset destroys the stored disk, since plugDisk takes a reference.
    SimDisk d = *unplugged[port];
    unplugged[port].reset();
    plugDisk(port, d);
    return true;
}

void SimController::plugDisk(int port, const SimDisk& disk)
{
    if (!validPort(port))
        return;
    disks[port] = disk;
    eventBits[0] |= static_cast<uint8_t>(1u << port);
    // A returning member of a degraded RAID is rebuilt; a RAID that has all
    // its members again after breaking is whole again.
    for (int s = 0; s < 5; ++s) {
        SimRaid& r = raids[s];
        if (r.presence == 0)
            continue;
        bool member = false;
        int missing = 0;
        for (const SimMember& m : r.members) {
            member = member || m.port == port;
            missing += (m.port < 5 && disks[m.port].state == 0) ? 1 : 0;
        }
        // While another member is still missing the status stays; the disk that completes the set
        // decides what happens.
        if (!member || missing > 0)
            continue;
        // With redundancy, both degraded and broken lead to a rebuild onto this port. Only a RAID
        // without redundancy goes from broken straight to status 3.
        if ((r.status == 1 || r.status == 0) && redundancy(r) > 0)
            startRebuild(s, port);
        else if (r.status == 0)
            setRaidStatus(s, 3);
    }
}

// Error bits accumulate, and the disk stays in place, so no RAID changes its status here.
void SimController::failDisk(int port, uint16_t errorBits)
{
    if (!validPort(port) || disks[port].state == 0)
        return;
    disks[port].errorBits |= errorBits;
    eventBits[2] |= static_cast<uint8_t>(1u << port);
}

void SimController::setRaidStatus(int slot, uint8_t status)
{
    if (!validSlot(slot) || raids[slot].presence == 0)
        return;
    raids[slot].status = status;
    eventBits[4] |= static_cast<uint8_t>(1u << slot);
}

void SimController::startRebuild(int slot, int port)
{
    if (!validSlot(slot) || raids[slot].presence == 0)
        return;
    SimRaid& r = raids[slot];
    // Stays 0, the first member, if none is on the given port.
    uint8_t member = 0;
    for (size_t m = 0; m < r.members.size(); ++m) {
        if (r.members[m].port == port) {
            member = static_cast<uint8_t>(m);
            break;
        }
    }
    r.rebuildAmount = 0;
    r.rebuildState = member;
    r.suspendedMark = 0x0F;
    setRaidStatus(slot, 2);
}

// Status remains 2 while suspended; 0x0F in rebuildState marks the pause. The member's index moves
// to suspendedMark, where resumeRebuild and unplugDisk look for it.
void SimController::suspendRebuild(int slot)
{
    if (!validSlot(slot) || raids[slot].presence == 0 || raids[slot].status != 2 || raids[slot].rebuildState == 0x0F)
        return;
    SimRaid& r = raids[slot];
    r.suspendedMark = r.rebuildState;
    r.rebuildState = 0x0F;
    eventBits[4] |= static_cast<uint8_t>(1u << slot);
}

void SimController::resumeRebuild(int slot)
{
    if (!validSlot(slot) || raids[slot].presence == 0 || raids[slot].status != 2 || raids[slot].rebuildState != 0x0F)
        return;
    SimRaid& r = raids[slot];
    // A rebuild suspended before this chip knew its member (a scenario that
    // starts suspended) goes on with the first member.
    r.rebuildState = r.suspendedMark < r.members.size() ? r.suspendedMark : 0;
    r.suspendedMark = 0x0F;
    eventBits[4] |= static_cast<uint8_t>(1u << slot);
}

void SimController::rebuildStep(int slot, uint32_t units)
{
    if (!validSlot(slot) || raids[slot].presence == 0 || raids[slot].status != 2 || raids[slot].rebuildState == 0x0F)
        return;
    SimRaid& r = raids[slot];
    const uint32_t target = rebuildTarget(slot);
    // Without this, a zero target would count as reached at once.
    if (target == 0)
        return;
    // Added in 64 bits so that a large step cannot wrap, then capped: 450 plus 100 with a target
    // of 500 gives 500 and completes the rebuild.
    r.rebuildAmount = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(r.rebuildAmount) + units, target));
    eventBits[5] |= static_cast<uint8_t>(1u << slot);
    if (r.rebuildAmount >= target) {
        r.rebuildAmount = 0;
        r.flagWord = static_cast<uint8_t>(r.flagWord & ~0xA0);
        setRaidStatus(slot, 3);
    }
}

// Suspended rebuilds pass the status test below, but rebuildStep turns them away.
void SimController::advanceRebuilds(int64_t elapsedMs)
{
    if (elapsedMs <= 0 || !autoRebuild)
        return;
    for (int s = 0; s < 5; ++s) {
        if (raids[s].presence == 0 || raids[s].status != 2)
            continue;
        // Without a set rate, a rebuild takes about a minute: a target of 6000 gives 100 units a
        // second, so 250 ms adds 25.
        const uint64_t perSecond = rebuildUnitsPerSecond ? rebuildUnitsPerSecond : std::max<uint32_t>(1, rebuildTarget(s) / 60);
        const uint64_t units = perSecond * static_cast<uint64_t>(elapsedMs) / 1000;
        // Clamped before the cast, which would otherwise keep only the low 32 bits after a long
        // pause.
        if (units > 0)
            rebuildStep(s, static_cast<uint32_t>(std::min<uint64_t>(units, 0xFFFFFFFFu)));
    }
}

void SimController::setTemperature(uint8_t celsius)
{
    monitor.temperature = celsius;
    updateAlarms();
}

void SimController::setVoltage(int line, uint8_t value)
{
    SimVoltage* lines[3] = {&monitor.v3_3, &monitor.v5, &monitor.v12};
    if (line < 0 || line > 2)
        return;
    lines[line]->value = value;
    updateAlarms();
}

void SimController::setFanCount(uint8_t count)
{
    monitor.fanCount = count;
    updateAlarms();
}

void SimController::pressBackupButton()
{
    eventBits[9] |= 0x40;
}

// Each setter calls this after its change. The bits are computed afresh, so an alarm clears once
// its reading is back in range.
void SimController::updateAlarms()
{
    if (!monitor.present)
        return;
    // The factor's high four bits are whole units and its low four bits tenths: v = 100, k = 2 and
    // factor 0x15 give 200 * 1 + 200 * 5 / 10 = 300.
    auto mv = [this](uint8_t v, uint8_t f) {
        const uint64_t vk = uint64_t(v) * monitor.k;
        return vk * (f >> 4) + vk * (f & 15) / 10;
    };
    bool voltage = false;
    for (const SimVoltage* l : {&monitor.v3_3, &monitor.v5, &monitor.v12}) {
        const uint64_t reading = mv(l->value, l->factor);
        voltage = voltage || reading < mv(l->low, l->factor) || reading > mv(l->high, l->factor);
    }
    // Stays 0 for an unusable count or exponent, which also avoids dividing by zero. Exponent 1
    // and count 180 give 1080000 / 360 = 3000; a higher count means a slower fan.
    uint32_t rpm = 0;
    if (monitor.fanCount != 0 && monitor.fanCount != 0xFF && monitor.fanExponent != 0 && monitor.fanExponent <= 20)
        rpm = 1080000u / ((1u << monitor.fanExponent) * monitor.fanCount);
    // The comparisons are strict: a temperature or speed exactly at its limit raises no alarm.
    monitor.alarmBits = static_cast<uint8_t>((voltage ? 1 : 0) | (rpm < fanMinimumRpm ? 2 : 0)
                                             | (monitor.temperature > temperatureLimit ? 4 : 0));
}

}  // namespace sim
