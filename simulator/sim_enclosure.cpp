/*
 * Serves reads, writes and identity queries for simulated drives, and turns certain single-sector
 * writes into controller commands. A handle from open names its drive by number, so each transfer
 * comes back here, takes the one recursive mutex and checks that the drive is present. A write is
 * stored first and examined afterwards: four wake-up sectors in order at one LBA arm it, and a
 * command sector then written there is replaced by the scrambled reply, which the host fetches
 * with an ordinary read. Time moves in tick, which open calls, and drive changes wait in the
 * controllers until reenumerate applies them.
 */
#include "simulator/sim_enclosure.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controller/protocol_constants.h"
#include "controller/sectors.h"
#include "controller/transport.h"
#include "platform/clock.h"

namespace sim {

namespace {

// Holds a reference to the enclosure, so it must not outlive it. If the drive vanishes while the
// handle is open, transfers fail instead of touching a stale object.
class SimDriveHandle : public platform::Drive {
public:
    SimDriveHandle(SimEnclosure& enclosure, int number) : m_enclosure(enclosure), m_number(number) {}

    bool readAt(int64_t offset, void* buffer, size_t count) override
    {
        return m_enclosure.readAt(m_number, offset, buffer, count);
    }
    bool writeAt(int64_t offset, const void* buffer, size_t count) override
    {
        return m_enclosure.writeAt(m_number, offset, buffer, count);
    }
    bool ataIdentify(std::array<uint8_t, 512>& out) override { return m_enclosure.ataIdentify(m_number, out); }
    bool queryProperty(std::string& model, std::string& serial) override
    {
        return m_enclosure.queryProperty(m_number, model, serial);
    }

private:
    SimEnclosure& m_enclosure;
    int m_number;
};

// The order in which the host writes the four wake-up kinds.
constexpr int kWakeOrder[4] = {2, 3, 0, 1};

constexpr char kPathPrefix[] = "\\\\.\\PhysicalDrive";
// sizeof counts the terminating zero, which is not part of a path.
constexpr size_t kPrefixLength = sizeof kPathPrefix - 1;

// The drive paths, made once: the monitoring cycle asks for them every few
// seconds.
const std::array<std::string, platform::kMaxDrives>& DrivePaths()
{
    static const std::array<std::string, platform::kMaxDrives> paths = [] {
        std::array<std::string, platform::kMaxDrives> p;
        for (int n = 0; n < platform::kMaxDrives; ++n)
            p[n] = kPathPrefix + std::to_string(n);
        return p;
    }();
    return paths;
}

// The drive number a path names, in exactly the form pathOf gives (no sign,
// no leading zero); -1 for any other path.
int NumberOfPath(const std::string& path)
{
    // One or two digits may follow the prefix, which also bounds the number below at 99; open
    // compares it with kMaxDrives.
    if (path.size() <= kPrefixLength || path.size() > kPrefixLength + 2
        || path.compare(0, kPrefixLength, kPathPrefix) != 0)
        return -1;
    // A lone 0 is drive 0, but 07 is refused, so that each drive has a single spelling.
    if (path[kPrefixLength] == '0' && path.size() > kPrefixLength + 1)
        return -1;
    int number = 0;
    for (size_t i = kPrefixLength; i < path.size(); ++i) {
        if (path[i] < '0' || path[i] > '9')
            return -1;
        number = number * 10 + (path[i] - '0');
    }
    return number;
}

// Where a command's parameters lie in its sector.
constexpr size_t kParametersAt = 12;
constexpr size_t kParametersEnd = 506;

}  // namespace

// Writes kind only on success; a caller's value survives a refused sector.
bool ParseWakeUpSector(const Sector& s, int& kind)
{
    if (kvc::Le32(&s[0]) != kvc::kWakeUpSignature)
        return false;
    const uint32_t word = kvc::Le32(&s[4]);
    int k = -1;
    for (int i = 0; i < 4; ++i)
        if (kvc::kWakeUpKindWords[i] == word)
            k = i;
    if (k < 0)
        return false;
    for (int i = 8; i < 16; ++i)
        if (s[i] != 0)
            return false;
    // Each byte holds its own offset modulo 256: byte 255 holds 255, byte 256 holds 0 and byte 300
    // holds 44.
    for (int i = 16; i <= 503; ++i)
        if (s[i] != static_cast<uint8_t>(i % 256))
            return false;
    // Adds every second 32-bit word, 64 in all, modulo 2^32. The word at 504 lies outside the
    // pattern above and has to bring the sum to zero. The kind word at 4 is not part of it.
    uint32_t sum = 0;
    for (int off = 0; off <= 504; off += 8)
        sum += kvc::Le32(&s[off]);
    if (sum != 0 || kvc::Le32(&s[508]) != kvc::SectorCrc32(s.data(), 127))
        return false;
    kind = k;
    return true;
}

SimEnclosure::SimEnclosure() = default;
SimEnclosure::~SimEnclosure() = default;

int SimEnclosure::addController(const SimController& controller)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_controllers.push_back(controller);
    return static_cast<int>(m_controllers.size()) - 1;
}

int SimEnclosure::addDrive(const SimDrive& drive)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_drives.push_back(drive);
    return static_cast<int>(m_drives.size()) - 1;
}

// An index outside the deque, negative ones included, makes at() throw std::out_of_range.
SimController& SimEnclosure::controller(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_controllers.at(index);
}

SimDrive& SimEnclosure::drive(int number)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_drives.at(number);
}

int SimEnclosure::controllerCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_controllers.size());
}

int SimEnclosure::driveCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_drives.size());
}

// Stored sectors, counters and presence survive; only the wake-up state goes, so the host must
// send all four kinds again before a command is answered.
void SimEnclosure::powerCycle(int controller)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& d : m_drives) {
        if (d.controller != controller)
            continue;
        d.armedLba = -1;
        d.wakeStep = 0;
        d.wakeLba = -1;
    }
}

// Starts at the first action but leaves m_startMs alone: atMs counts from the enclosure's first
// tick, not from this call.
void SimEnclosure::setTimeline(std::vector<SimAction> actions)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_timeline = std::move(actions);
    m_nextAction = 0;
}

// The first call only fixes the time origin, so its elapsed time is 0. If it comes at 10000 ms, an
// action with atMs 500 runs in the first tick at or after 10500 ms.
void SimEnclosure::tick()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const int64_t now = platform::clock().steadyMs();
    if (m_startMs < 0) {
        m_startMs = now;
        m_lastTickMs = now;
    }
    // Rebuilds run through the time that passed, then what was due happens.
    const int64_t elapsed = now - m_lastTickMs;
    m_lastTickMs = now;
    // Done before the due actions, so a rebuild that one of them starts is not credited with time
    // that passed earlier.
    for (auto& c : m_controllers)
        c.advanceRebuilds(elapsed);
    // Stops at the first action not yet due, so the list must be sorted by atMs. The index moves
    // on before the action runs, so a nested tick cannot repeat it.
    while (m_nextAction < m_timeline.size() && m_timeline[m_nextAction].atMs <= now - m_startMs)
        ApplyAction(*this, m_timeline[m_nextAction++]);
}

std::vector<SimCommandRecord> SimEnclosure::commandLog() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<SimCommandRecord> out;
    out.reserve(m_log.size());
    for (const LoggedCommand& c : m_log) {
        SimCommandRecord r;
        r.drive = c.drive;
        r.lba = c.lba;
        r.answered = c.answered;
        std::memcpy(r.sector.data(), c.head.data(), c.head.size());
        // The record's sector starts as zeros, so the trailing zeros that logCommand cut off need
        // no copying.
        std::memcpy(r.sector.data() + kParametersAt, c.parameters.data(), c.parameters.size());
        kvc::PutLe16(&r.sector[kParametersEnd], c.word506);
        // Has to follow the other bytes, which it covers. It equals the CRC received, since
        // onSectorWritten logs only sectors whose CRC matched.
        kvc::PutLe32(&r.sector[508], kvc::SectorCrc32(r.sector.data(), 127));
        r.sequence = kvc::Le32(&r.sector[4]);
        r.cls = r.sector[9];
        r.sub = r.sector[10];
        out.push_back(r);
    }
    return out;
}

void SimEnclosure::clearCommandLog()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_log.clear();
    // Must be reset together with the log, or logCommand would drop entries too early.
    m_logParameterBytes = 0;
}

// The caller holds the lock and passes the descrambled sector.
void SimEnclosure::logCommand(int number, uint64_t lba, const Sector& plain, bool answered)
{
    size_t end = kParametersEnd;
    // If the last non-zero parameter is at byte 20, end stops at 21 and bytes 12 to 20 are kept, 9
    // in all. With no parameters the string is empty.
    while (end > kParametersAt && plain[end - 1] == 0)
        --end;
    LoggedCommand c;
    c.drive = number;
    c.lba = static_cast<int64_t>(lba);
    c.answered = answered;
    std::memcpy(c.head.data(), plain.data(), c.head.size());
    c.word506 = kvc::Le16(&plain[kParametersEnd]);
    // The explicit length keeps zero bytes that lie between other parameters.
    c.parameters.assign(reinterpret_cast<const char*>(plain.data() + kParametersAt), end - kParametersAt);
    m_logParameterBytes += c.parameters.size();
    m_log.push_back(std::move(c));
    // One entry holds at most 494 parameter bytes, far below the limit, so the newest command
    // always stays.
    while (m_log.size() > kLogLimit || m_logParameterBytes > kLogParameterBytes) {
        m_logParameterBytes -= m_log.front().parameters.size();
        m_log.pop_front();
    }
}

void SimEnclosure::resetCounters()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& d : m_drives)
        d.opens = d.reads = d.writes = 0;
}

uint64_t SimEnclosure::totalReads() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    uint64_t n = 0;
    for (const auto& d : m_drives)
        n += d.reads;
    return n;
}

uint64_t SimEnclosure::totalWrites() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    uint64_t n = 0;
    for (const auto& d : m_drives)
        n += d.writes;
    return n;
}

// Unlike drivePath, gives a path for any number; open refuses those outside the range.
std::string SimEnclosure::pathOf(int number)
{
    if (number >= 0 && number < platform::kMaxDrives)
        return DrivePaths()[number];
    return kPathPrefix + std::to_string(number);
}

std::string SimEnclosure::drivePath(int number)
{
    if (number < 0 || number >= platform::kMaxDrives)
        return {};
    return DrivePaths()[number];
}

std::unique_ptr<platform::Drive> SimEnclosure::open(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Runs due actions first, so a drive they add or remove is judged by its new state.
    tick();
    const int n = NumberOfPath(path);
    if (n < 0 || n >= platform::kMaxDrives || !usable(n) || m_drives[n].failOpen)
        return nullptr;
    ++m_drives[n].opens;
    return std::make_unique<SimDriveHandle>(*this, n);
}

void SimEnclosure::reenumerate()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    ++m_reenumerations;
    bool changed = false;
    for (int c = 0; c < static_cast<int>(m_controllers.size()); ++c) {
        std::vector<SimExportChange> changes;
        // Swapping empties the controller's list, so each change is applied once.
        changes.swap(m_controllers[c].exportChanges);
        for (const SimExportChange& x : changes) {
            bool known = false;
            for (SimDrive& d : m_drives) {
                if (d.controller != c || d.serial != x.serial)
                    continue;
                known = true;
                // A change that matches the present state keeps the wake-up progress and does not
                // trigger the hook.
                if (d.present != x.add) {
                    d.present = x.add;
                    d.armedLba = -1;   // a drive that comes back is a new device
                    d.wakeStep = 0;
                    changed = true;
                }
            }
            // An unknown serial creates a drive only when it is being added and a drive number is
            // left; otherwise the change is dropped.
            if (!known && x.add && m_drives.size() < static_cast<size_t>(platform::kMaxDrives)) {
                SimDrive d;
                d.model = x.model;
                d.serial = x.serial;
                d.sectorCount = std::max<uint64_t>(x.sectors, 64);
                d.controller = c;
                m_drives.push_back(d);
                changed = true;
            }
        }
    }
    // One call covers the changes of all controllers. The mutex is recursive, so the hook may call
    // back into the enclosure on this thread.
    if (changed && m_onConfigurationChanged)
        m_onConfigurationChanged();
}

void SimEnclosure::setOnConfigurationChanged(std::function<void()> hook)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_onConfigurationChanged = std::move(hook);
}

// Takes no lock itself, so callers must hold it. The range is tested before the deque is indexed.
bool SimEnclosure::usable(int number) const
{
    return number >= 0 && number < static_cast<int>(m_drives.size()) && m_drives[number].present;
}

bool SimEnclosure::readAt(int number, int64_t offset, void* buffer, size_t count)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!usable(number))
        return false;
    SimDrive& d = m_drives[number];
    // Counts attempts on a present drive, including those refused below.
    ++d.reads;
    if (d.failRead || offset < 0 || offset % 512 || count % 512)
        return false;
    // Offset 1024 with 1536 bytes gives first = 2 and n = 3, so sectors 2, 3 and 4.
    const uint64_t first = static_cast<uint64_t>(offset) / 512;
    const uint64_t n = count / 512;
    if (first + n > d.sectorCount)
        return false;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    for (uint64_t i = 0; i < n; ++i) {
        // One unreadable sector fails the whole transfer, though the sectors before it are already
        // in the buffer.
        if (d.unreadable.count(first + i))
            return false;
        const Sector s = d.read(first + i);
        std::memcpy(out + 512 * i, s.data(), 512);
    }
    return true;
}

bool SimEnclosure::writeAt(int number, int64_t offset, const void* buffer, size_t count)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!usable(number))
        return false;
    SimDrive& d = m_drives[number];
    ++d.writes;
    if (d.failWrite || offset < 0 || offset % 512 || count % 512)
        return false;
    const uint64_t first = static_cast<uint64_t>(offset) / 512;
    const uint64_t n = count / 512;
    if (first + n > d.sectorCount)
        return false;
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    for (uint64_t i = 0; i < n; ++i) {
        Sector s;
        std::memcpy(s.data(), in + 512 * i, 512);
        // Stored before the controller looks at it, because a reply must overwrite the command and
        // not the reverse.
        d.sectors[first + i] = s;
        // Longer transfers are plain data: they neither advance nor break a wake-up.
        if (n == 1)
            onSectorWritten(number, first, s);
    }
    return true;
}

// The controller watches single-sector writes to the drives it exports.
void SimEnclosure::onSectorWritten(int number, uint64_t lba, const Sector& data)
{
    SimDrive& d = m_drives[number];
    if (d.controller < 0 || d.controller >= static_cast<int>(m_controllers.size()))
        return;

    int kind = -1;
    if (ParseWakeUpSector(data, kind)) {
        // Kind 2 starts a new sequence from any state, at whatever LBA it was written.
        if (kind == kWakeOrder[0]) {
            d.wakeStep = 1;
            d.wakeLba = static_cast<int64_t>(lba);
        } else if (d.wakeLba == static_cast<int64_t>(lba) && d.wakeStep > 0 && d.wakeStep < 4
                   && kind == kWakeOrder[d.wakeStep]) {
            // Kinds 2, 3, 0, 1 at LBA 34 take the step from 1 to 4 and arm 34. After 2, 3, 1 the
            // step is 0 again, while an LBA armed earlier stays armed.
            if (++d.wakeStep == 4) {
                d.armedLba = d.wakeLba;
                d.wakeStep = 0;
            }
        } else {
            d.wakeStep = 0;
        }
        return;
    }
    // Any other single-sector write to this drive breaks a sequence in progress.
    d.wakeStep = 0;
    if (d.armedLba != static_cast<int64_t>(lba))
        return;

    // A command sector: descramble, then check signature, status and CRC.
    Sector plain;
    kvc::ScrambleSector(data.data(), plain.data(), 512);
    if (kvc::Le32(&plain[0]) != kvc::kCommandSignature || plain[11] != 0xFF
        || kvc::Le32(&plain[508]) != kvc::SectorCrc32(plain.data(), 127))
        return;  // ordinary data, such as the host restoring the sector

    Sector reply;
    const bool answered = m_controllers[d.controller].execute(plain, reply);
    logCommand(number, lba, plain, answered);
    // The stored sector is then still the command, so the host reads back what it wrote.
    if (!answered)
        return;
    Sector wire;
    kvc::ScrambleSector(reply.data(), wire.data(), 512);
    d.sectors[lba] = wire;
    const uint8_t cls = plain[9];
    const uint8_t sub = plain[10];
    // Byte 11 is 0xFF in a command; 0 in the reply is what counts here as carried out.
    const bool configured = cls == 3 && (sub == 4 || sub == 6) && reply[11] == 0;
    if (configured && m_onConfigurationChanged)
        m_onConfigurationChanged();
}

bool SimEnclosure::ataIdentify(int number, std::array<uint8_t, 512>& out)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!usable(number) || m_drives[number].failIdentify)
        return false;
    const SimDrive& d = m_drives[number];
    out.fill(0);
    // Serial: words 10-19 as they stand; model: words 27-46 with pairs swapped,
    // padded with blanks as drives do.
    for (int i = 0; i < 20; ++i)
        out[20 + i] = i < static_cast<int>(d.serial.size()) ? static_cast<uint8_t>(d.serial[i]) : ' ';
    // i ^ 1 swaps neighbours: character 0 goes to byte 55 and character 1 to byte 54. Characters
    // past the 40th are cut off.
    for (int i = 0; i < 40; ++i) {
        const uint8_t c = i < static_cast<int>(d.model.size()) ? static_cast<uint8_t>(d.model[i]) : ' ';
        out[54 + (i ^ 1)] = c;
    }
    return true;
}

// Returns the strings uncut and unpadded, and has its own fault flag, so it can succeed where
// ataIdentify fails. On failure the outputs are left unchanged.
bool SimEnclosure::queryProperty(int number, std::string& model, std::string& serial)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!usable(number) || m_drives[number].failPropertyQuery)
        return false;
    model = m_drives[number].model;
    serial = m_drives[number].serial;
    return true;
}

}  // namespace sim
