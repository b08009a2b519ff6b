#include "controller/discovery.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "controller/controller_operation.h"
#include "controller/state_reading.h"
#include "platform/drive_layer.h"

namespace kvc {

namespace {

void copyPath(char (&dst)[128], const std::string& path)
{
    std::memset(dst, 0, sizeof dst);
    std::strncpy(dst, path.c_str(), sizeof dst - 1);
}

std::string pathOf(int number)
{
    platform::DriveLayer* layer = platform::driveLayer();
    return layer ? layer->drivePath(number) : std::string();
}

bool sendSetNumber(Handle h, int lba, uint16_t number)
{
    uint8_t req[4] = {1, 2, static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8)};
    SectorBuffer reply;
    return ExchangeVendorCommand(h, int64_t(lba) * 512, CurrentSequence(), req, 4, reply, 480);
}

bool sendClearEvents(Handle h, int lba)
{
    uint8_t req[12] = {1, 3};
    std::memset(req + 2, 0xFF, 10);
    SectorBuffer reply;
    return ExchangeVendorCommand(h, int64_t(lba) * 512, CurrentSequence(), req, 12, reply, 512);
}

// Records a newly numbered controller; false when the list is full.
bool recordController(DeviceState& d, int lba, const std::string& path, uint16_t number)
{
    if (d.count >= kMaxControllers)
        return false;
    ControllerListEntry& e = d.list[d.count];
    e.lba = lba;
    e.index = d.count;
    copyPath(e.path, path);
    e.number = number;
    CONTROLLER_PORT_INFO& t = d.table[d.count];
    std::memset(&t, 0, sizeof t);
    t.nControllerNumber = number;
    t.nReserved = 0xFF;
    copyPath(t.szDevicePath, path);
    ++d.count;
    return true;
}

void identifyInto(Handle h, const std::string& path, DriveIdentity& id)
{
    id = DriveIdentity{};
    copyPath(id.path, path);
    if (h && IdentifyPhysicalDrive(h, id.model, id.serial))
        id.present = 1;
}

// Says once per drive why its wake-up sequence found no sector to borrow.
void sayUnprobed(DeviceState& d, const std::string& path, const WakeUpSequence& wake)
{
    if (d.unprobedSaid.insert(path).second)
        std::fprintf(stderr, "KVRaidMgr: refused to write %s: %s; nothing was written there.\n", path.c_str(),
                     wake.refusal().c_str());
}

// False when stop ended the probe between two drives.
bool probe(DeviceState& d, const StopCheck& stop)
{
    const auto stopped = [&stop] { return stop && stop(); };
    d.count = 0;
    // Both passes are one probe: a drive whose probe ended in the first is
    // not written in the second.
    if (platform::DriveLayer* layer = platform::driveLayer())
        layer->beginProbe();
    // Pass 1: reset every answering chip to number 1.
    for (int n = 0; n < platform::kMaxDrives; ++n) {
        if (stopped())
            return false;
        const std::string path = pathOf(n);
        auto h = OpenDriveToProbe(path.c_str());
        if (!h)
            continue;
        WakeUpSequence wake(h.get());
        if (!wake.found()) {
            sayUnprobed(d, path, wake);
            continue;
        }
        uint8_t info[500];
        if (CommandControllerInfo(h.get(), wake.lba(), CurrentSequence(), info))
            sendSetNumber(h.get(), wake.lba(), 1);
    }

    // Pass 2: give numbers; the same number behind a later drive is the same chip.
    uint16_t seen[platform::kMaxDrives];
    int seenCount = 0;
    const bool first = d.scanCount == 0;
    if (first) {
        for (int n = 0; n < platform::kMaxDrives; ++n)
            d.drives[n] = d.previousDrives[n] = DriveIdentity{};
    }
    for (int n = 0; n < platform::kMaxDrives; ++n) {
        if (stopped())
            return false;
        const std::string path = pathOf(n);
        auto h = OpenDriveToProbe(path.c_str());
        if (!h)
            continue;
        if (first)
            identifyInto(h.get(), path, d.drives[n]);
        WakeUpSequence wake(h.get());
        if (!wake.found()) {
            sayUnprobed(d, path, wake);
            continue;
        }
        uint8_t info[500];
        if (!CommandControllerInfo(h.get(), wake.lba(), CurrentSequence(), info))
            continue;
        const uint16_t number = Le16(&info[494]);
        if (number <= 1) {
            if (d.count >= kMaxControllers)
                continue;   // no room: leave the chip unnumbered
            // Taking the reuse number clears it, whatever the numbering does.
            const uint16_t give = d.reuseSet ? d.reuseNumber : d.nextNumber;
            d.reuseSet = false;
            if (!sendSetNumber(h.get(), wake.lba(), give))
                continue;
            recordController(d, wake.lba(), path, give);
            seen[seenCount++] = give;
            ++d.nextNumber;
        } else if (number < 10) {
            continue;   // numbered by someone else: not ours
        } else {
            bool known = false;
            for (int i = 0; i < seenCount; ++i)
                known = known || seen[i] == number;
            if (known) {
                for (int k = 0; k < d.count; ++k) {
                    if (d.list[k].number != number)
                        continue;
                    d.list[k].lba = wake.lba();
                    copyPath(d.list[k].path, path);
                    copyPath(d.table[k].szDevicePath, path);
                }
            } else if (recordController(d, wake.lba(), path, number)) {
                seen[seenCount++] = number;
            }
        }
    }
    d.forceRescan = false;
    return true;
}

// Brings the comparison basis of event collection up to date for controller k.
void updatePrevious(DeviceState& d, int k, bool first)
{
    if (first)
        std::memset(&d.previous[k], 0, sizeof d.previous[k]);
    auto h = OpenDrivePath(d.list[k].path);
    if (!h)
        return;
    bool ok = false;
    if (first) {
        ok = sendClearEvents(h.get(), d.list[k].lba);
        if (ok)
            std::memcpy(&d.previous[k], &d.table[k], sizeof d.previous[k]);
    } else {
        uint8_t info[500];
        ok = CommandControllerInfo(h.get(), d.list[k].lba, CurrentSequence(), info);
        // Sector bytes 496 and 500 of the reply: pending change bits.
        const bool pending = (info[484] & 0x3F) || (info[488] & 0x1F);
        if (ok && !pending)
            std::memcpy(&d.previous[k], &d.table[k], sizeof d.previous[k]);
    }
    if (ok) {
        d.previous[k].nControllerNumber = d.table[k].nControllerNumber;
        std::memcpy(d.previous[k].szDevicePath, d.table[k].szDevicePath, sizeof d.previous[k].szDevicePath);
    }
}

}  // namespace

bool IdentifyPhysicalDrive(Handle h, char model[41], char serial[21])
{
    std::memset(model, 0, 41);
    std::memset(serial, 0, 21);
    if (!h)
        return false;
    std::array<uint8_t, 512> id{};
    if (!h->ataIdentify(id)) {
        std::string m, s;
        return h->queryProperty(m, s);   // identified, with an empty model and serial
    }
    // Model: words 27-46, each word's bytes swapped, cut before a word of two blanks.
    int len = 0;
    for (int w = 0; w < 20; ++w) {
        const uint8_t hi = id[54 + 2 * w + 1];
        const uint8_t lo = id[54 + 2 * w];
        if (hi == ' ' && lo == ' ')
            break;
        model[len++] = static_cast<char>(hi);
        model[len++] = static_cast<char>(lo);
    }
    model[len] = 0;
    // Serial: words 10-19 as they stand.
    std::memcpy(serial, &id[20], 20);
    serial[20] = 0;
    return true;
}

bool SetForceRescan(uint8_t request)
{
    DeviceLock lock(DeviceMutex());
    Device().rescanRequest = request;
    return true;
}

int ScanControllers(CONTROLLER_PORT_INFO out[kMaxControllers], const StopCheck& stop)
{
    DeviceLock lock(DeviceMutex());
    DeviceState& d = Device();
    std::memset(d.table, 0, sizeof d.table);
    const bool first = d.scanCount == 0;
    if (first) {
        for (auto& e : d.list)
            e = ControllerListEntry{};
        for (auto& perController : d.lastSettings)
            for (auto& s : perController) {
                s.priority = 0;
                s.standbyTimer = 0;
            }
    }
    BuildCrcTable();

    if (first || d.forceRescan || d.rescanRequest) {
        if (!probe(d, stop)) {
            // Cut short: what asked for the probe still asks, so the next
            // scan, if any, probes again from the start.
            std::memcpy(out, d.table, sizeof d.table);
            return d.count;
        }
    } else {
        // A re-read of the known controllers: the table takes their paths again.
        for (int k = 0; k < d.count; ++k) {
            d.table[k].nControllerNumber = d.list[k].number;
            d.table[k].nReserved = 0xFF;
            std::memcpy(d.table[k].szDevicePath, d.list[k].path, sizeof d.list[k].path);
        }
    }

    std::copy(std::begin(d.drives), std::end(d.drives), std::begin(d.previousDrives));

    for (int k = 0; k < d.count; ++k) {
        ReadControllerInfo(k, d.table[k]);
        updatePrevious(d, k, first);
    }

    std::memcpy(out, d.table, sizeof d.table);
    ++d.scanCount;
    d.rescanRequest = 0;
    return d.count;
}

bool DetectDriveChange()
{
    DeviceLock lock(DeviceMutex());
    DeviceState& d = Device();
    if (d.rescanRequest) {
        d.rescanRequest = 0;
        d.forceRescan = true;
        return true;
    }
    if (d.scanCount == 0) {
        d.scanCount = 1;
        return d.forceRescan;
    }

    DriveIdentity fresh[platform::kMaxDrives];
    for (int n = 0; n < platform::kMaxDrives; ++n) {
        const std::string path = pathOf(n);
        auto h = OpenDrivePath(path.c_str());
        identifyInto(h.get(), path, fresh[n]);
    }
    bool changed = false;
    for (int n = 0; n < platform::kMaxDrives && !changed; ++n) {
        const DriveIdentity& a = d.drives[n];
        const DriveIdentity& b = fresh[n];
        if (!a.present && !b.present)
            continue;
        // The presence flag is compared too: a drive with an empty identity
        // that comes or goes is still a change.
        changed = a.present != b.present || std::strncmp(a.model, b.model, sizeof a.model) != 0
                  || std::strncmp(a.path, b.path, sizeof a.path) != 0;
    }
    std::copy(std::begin(fresh), std::end(fresh), std::begin(d.drives));
    ++d.scanCount;
    d.forceRescan = changed;
    return changed;
}

}  // namespace kvc
