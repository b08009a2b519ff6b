/*
 * Saves a simulated enclosure as JSON and restores it over a freshly loaded scenario. Opening an
 * enclosure loads the scenario first, then the saved state, and only then installs the callback
 * that saves after a configuration change, so the old file is read before a new one can replace
 * it. Restoring has two phases: a Reader checks the document into local ControllerState and
 * DriveState copies, and the enclosure is touched only when no error was recorded. Writing and
 * restoring both hold the enclosure's own mutex; the folder setting has a separate one. The keys
 * the JSON writers use must match those the Reader asks for.
 */
#include "simulator/sim_state.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "platform/atomic_file.h"
#include "platform/drive_layer.h"
#include "platform/regular_file.h"
#include "platform/user_paths.h"
#include "simulator/scenario.h"
#include "simulator/sim_enclosure.h"

namespace sim {

namespace {

// ApplyEnclosureState refuses a document with another number, so raising this makes existing files
// unusable and LoadEnclosureState sets them aside. A new key can be made optional instead, as
// suspendedMark is in Reader::raid.
constexpr int kFormat = 1;

// Guards folderSetting. Both statics live inside functions, so they are built on first use, which
// C++ makes thread-safe, and do not depend on the order of static initialisation.
std::mutex& folderMutex()
{
    static std::mutex m;
    return m;
}

// An empty text means no folder was chosen and StateFolder works out the default. The reference
// leads to shared data, so callers hold folderMutex while they read or assign it.
QString& folderSetting()
{
    static QString folder;
    return folder;
}

// Passes the length explicitly so that zero bytes are kept: 41 00 and so on becomes "4100...",
// always 16 digits, the length Reader::password insists on.
QString hex(const std::array<uint8_t, 8>& bytes)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()), 8).toHex());
}

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// JSON numbers are doubles in Qt, so the sector values are converted explicitly. A double holds
// whole numbers exactly up to 2^53; Reader::number applies a matching kind of limit when it reads
// them back.
QJsonObject pageJson(const SimPage& p)
{
    return QJsonObject{{"role", p.role},       {"slot", p.slot},         {"member", p.member},
                       {"raidName", text(p.raidName)}, {"raidId", text(p.raidId)}, {"start", double(p.start)},
                       {"size", double(p.size)},     {"flag", p.flag}};
}

QJsonObject raidJson(const SimRaid& r)
{
    QJsonArray members;
    for (const SimMember& m : r.members)
        members.append(QJsonObject{{"byte0", m.byte0}, {"byte1", m.byte1}, {"page", m.page}, {"port", m.port},
                                   {"start", double(m.start)}, {"size", double(m.size)}});
    return QJsonObject{{"presence", r.presence},
                       {"name", text(r.name)},
                       {"id", text(r.id)},
                       {"label", r.label},
                       {"word", r.word},
                       {"capacity", double(r.capacity)},
                       {"status", r.status},
                       {"level", r.level},
                       {"flagWord", r.flagWord},
                       {"rebuildA", r.rebuildA},
                       {"rebuildState", r.rebuildState},
                       {"suspendedMark", r.suspendedMark},
                       {"rebuildAmount", double(r.rebuildAmount)},
                       {"priorityWord", r.priorityWord},
                       {"standbyTimer", r.standbyTimer},
                       {"password", hex(r.password)},
                       {"encryption", r.encryption},
                       {"byteB", r.byteB},
                       {"members", members}};
}

// The serial is written for comparison only: on restore it must equal that of the scenario's disk,
// while the state and both pages replace the scenario's values.
QJsonObject diskJson(const SimDisk& d)
{
    return QJsonObject{{"serial", text(d.serial)},
                       {"state", d.state},
                       {"pages", QJsonArray{pageJson(d.page[0]), pageJson(d.page[1])}}};
}

QJsonObject driveJson(const std::string& model, const std::string& serial, uint64_t sectors)
{
    return QJsonObject{{"model", text(model)}, {"serial", text(serial)}, {"sectors", double(sectors)}};
}

// Reads a state document field by field; the first problem is kept.
struct Reader {
    // Empty as long as nothing went wrong. ApplyEnclosureState uses it as its stop condition in
    // the loops and as the final verdict.
    QString error;

    // Returns false in every case so that a check can end in "return fail(...)" and the reading
    // methods can be chained with &&. Keeping the first message names the cause rather than a
    // problem that follows from it.
    bool fail(const QString& message)
    {
        if (error.isEmpty())
            error = message;
        return false;
    }

    // Reads a whole number that fits T. With a uint8_t target, 255 passes, while 256, -1, 2.5 and
    // a missing key are refused; out is written only on success.
    template <typename T>
    bool number(const QJsonObject& o, const char* key, T& out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        const double d = v.toDouble(-1);
        // The upper limit is the smaller of T's own maximum and the largest whole number trusted
        // to survive JSON. The range tests come before the cast to uint64_t in the condition
        // below, because converting a double that is out of range is undefined.
        const double max = std::min(static_cast<double>(std::numeric_limits<T>::max()), kLargestExactJsonWhole);
        if (!v.isDouble() || d < 0 || d > max || d != static_cast<double>(static_cast<uint64_t>(d)))
            return fail(QStringLiteral("\"%1\" is missing or not a whole number from 0 to %2").arg(key).arg(max, 0, 'f', 0));
        out = static_cast<T>(d);
        return true;
    }

    bool string(const QJsonObject& o, const char* key, std::string& out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isString())
            return fail(QStringLiteral("\"%1\" is missing or not a text").arg(key));
        out = v.toString().toStdString();
        return true;
    }

    bool boolean(const QJsonObject& o, const char* key, bool& out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isBool())
            return fail(QStringLiteral("\"%1\" is missing or not true or false").arg(key));
        out = v.toBool();
        return true;
    }

    // Both bounds are inclusive. Callers rely on them to index the result without another check,
    // as disk does when it asks for 2 to 2 entries and then takes pages[0] and pages[1].
    bool array(const QJsonObject& o, const char* key, QJsonArray& out, int minSize, int maxSize)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isArray() || v.toArray().size() < minSize || v.toArray().size() > maxSize)
            return fail(QStringLiteral("\"%1\" is missing or does not hold %2 to %3 entries")
                            .arg(key)
                            .arg(minSize)
                            .arg(maxSize));
        out = v.toArray();
        return true;
    }

    bool object(const QJsonValue& v, QJsonObject& out)
    {
        if (!v.isObject())
            return fail(QStringLiteral("an entry is not an object"));
        out = v.toObject();
        return true;
    }

    bool password(const QJsonObject& o, std::array<uint8_t, 8>& out)
    {
        std::string h;
        if (!string(o, "password", h))
            return false;
        // QByteArray::fromHex skips characters that are not hexadecimal, so a bad digit would
        // otherwise yield fewer bytes without an error. With exactly 16 digits checked, the copy
        // below fills the eight bytes of out.
        const bool digits = std::all_of(h.begin(), h.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); });
        if (h.size() != 16 || !digits)
            return fail(QStringLiteral("\"password\" must be 16 hexadecimal digits"));
        const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(h));
        std::copy(bytes.begin(), bytes.end(), out.begin());
        return true;
    }

    bool page(const QJsonValue& v, SimPage& p)
    {
        QJsonObject o;
        // The chain stops at the first bad field and can leave p half filled. ApplyEnclosureState
        // therefore reads into its own copies and drops them on an error.
        return object(v, o) && number(o, "role", p.role) && number(o, "slot", p.slot) && number(o, "member", p.member)
               && string(o, "raidName", p.raidName) && string(o, "raidId", p.raidId) && number(o, "start", p.start)
               && number(o, "size", p.size) && number(o, "flag", p.flag);
    }

    bool raid(const QJsonValue& v, SimRaid& r)
    {
        QJsonObject o;
        QJsonArray members;
        if (!object(v, o) || !number(o, "presence", r.presence) || !string(o, "name", r.name)
            || !string(o, "id", r.id) || !number(o, "label", r.label) || !number(o, "word", r.word)
            || !number(o, "capacity", r.capacity) || !number(o, "status", r.status) || !number(o, "level", r.level)
            || !number(o, "flagWord", r.flagWord) || !number(o, "rebuildA", r.rebuildA)
            || !number(o, "rebuildState", r.rebuildState) || !number(o, "rebuildAmount", r.rebuildAmount)
            || !number(o, "priorityWord", r.priorityWord) || !number(o, "standbyTimer", r.standbyTimer)
            || !password(o, r.password) || !number(o, "encryption", r.encryption) || !number(o, "byteB", r.byteB)
            || !array(o, "members", members, 0, 5))
            return false;
        // Files written before rebuilds could be suspended lack the mark.
        r.suspendedMark = 0x0F;
        // A missing mark keeps the default set above, but one that is present must still be a
        // valid number.
        if (o.contains(QLatin1String("suspendedMark")) && !number(o, "suspendedMark", r.suspendedMark))
            return false;
        r.members.clear();
        for (const QJsonValue& mv : members) {
            QJsonObject mo;
            SimMember m;
            if (!object(mv, mo) || !number(mo, "byte0", m.byte0) || !number(mo, "byte1", m.byte1)
                || !number(mo, "page", m.page) || !number(mo, "port", m.port) || !number(mo, "start", m.start)
                || !number(mo, "size", m.size))
                return false;
            // The numbers are bounded here because a controller has five ports and a disk two
            // pages: port 4 with page 1 is the last valid pair, port 5 is refused.
            if (m.port > 4 || m.page > 1)
                return fail(QStringLiteral("a RAID member names port 0 to 4 and page 0 or 1"));
            r.members.push_back(m);
        }
        return true;
    }

    // A disk's serial, and the state and pages the state file restores.
    bool disk(const QJsonObject& o, std::string& serial, SimDisk& d)
    {
        QJsonArray pages;
        return string(o, "serial", serial) && number(o, "state", d.state) && array(o, "pages", pages, 2, 2)
               && page(pages[0], d.page[0]) && page(pages[1], d.page[1]);
    }

    bool exported(const QJsonValue& v, SimExportChange& x)
    {
        QJsonObject o;
        return object(v, o) && boolean(o, "add", x.add) && string(o, "model", x.model)
               && string(o, "serial", x.serial) && number(o, "sectors", x.sectors);
    }
};

// What the state file restores of one controller.
struct ControllerState {
    SimDisk disks[5];      // state and pages only
    bool empty[5] = {};    // no disk in the port
    bool outGiven[5] = {}; // the disk an unplug took out is named
    SimDisk out[5];        // its state and pages
    SimRaid raids[5];
    uint32_t nextVolume = 1;
    std::vector<SimExportChange> pending;
};

// The disk the scenario puts in a port, in it or taken out of it.
const SimDisk& ScenarioDisk(const SimController& chip, int port)
{
    // An unplugged disk is looked up only when the port's own entry has state 0. If nothing was
    // unplugged either, the blank entry itself is returned, and its state 0 tells the caller that
    // there is no disk to restore. The reference points into chip, so it must be copied before the
    // port is overwritten.
    return chip.disks[port].state == 0 && chip.unplugged[port] ? *chip.unplugged[port] : chip.disks[port];
}

// A drive entry that has been read but not yet applied. For a drive the scenario already has, only
// present is carried over; the other fields serve to compare it, or to build a drive the scenario
// lacks.
struct DriveState {
    std::string model;
    std::string serial;
    uint64_t sectors = 0;
    int controller = -1;
    bool present = true;
};

}  // namespace

QString StateFolder()
{
    {
        // The lock covers both the test and the copy of the text, so SetStateFolder cannot change
        // the folder between them. It is released before the default location is worked out.
        std::lock_guard<std::mutex> lock(folderMutex());
        if (!folderSetting().isEmpty())
            return folderSetting();
    }
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Qt returns an empty text when it cannot determine a location; without this fallback the
    // result would be "/simulator" at the root of the file system.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share/KVRaidMgr");
    return base + QStringLiteral("/simulator");
}

void SetStateFolder(const QString& folder)
{
    std::lock_guard<std::mutex> lock(folderMutex());
    folderSetting() = folder;
}

// Builds the path only and creates nothing. The scenario name passes through SafeFileName because
// it becomes part of a file name.
QString StateFilePath(const QString& scenarioName)
{
    const QString name = QString::fromStdString(platform::SafeFileName(scenarioName.toStdString()));
    return QDir(StateFolder()).filePath(name + QStringLiteral(".state.json"));
}

QByteArray EnclosureStateJson(SimEnclosure& enclosure)
{
    // Held until the document is complete, so controllers and drives come from the same moment.
    // The mutex is recursive, so a thread that already holds it can call this as well.
    std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
    QJsonArray controllers;
    for (int c = 0; c < enclosure.controllerCount(); ++c) {
        const SimController& chip = enclosure.controller(c);
        QJsonArray disks, raids, pending;
        for (int p = 0; p < 5; ++p) {
            QJsonObject o = diskJson(chip.disks[p]);
            // The disk taken out of its port comes back with what it held.
            if (chip.unplugged[p])
                o.insert("unplugged", diskJson(*chip.unplugged[p]));
            disks.append(o);
        }
        for (const SimRaid& r : chip.raids)
            raids.append(raidJson(r));
        for (const SimExportChange& x : chip.exportChanges) {
            QJsonObject o = driveJson(x.model, x.serial, x.sectors);
            o.insert("add", x.add);
            pending.append(o);
        }
        // The serial ties this entry to its controller: ApplyEnclosureState compares it with the
        // controller at the same position and refuses the document if they differ.
        controllers.append(QJsonObject{{"serial", double(chip.serial)},
                                       {"nextVolume", double(chip.nextVolume)},
                                       {"disks", disks},
                                       {"raids", raids},
                                       {"pendingDriveChanges", pending}});
    }
    // Drives are written in index order, including those that are not present, because restoring
    // matches them with the scenario's drives by position.
    QJsonArray drives;
    for (int n = 0; n < enclosure.driveCount(); ++n) {
        const SimDrive& d = enclosure.drive(n);
        QJsonObject o = driveJson(d.model, d.serial, d.sectorCount);
        o.insert("controller", d.controller);
        o.insert("present", d.present);
        drives.append(o);
    }
    return QJsonDocument(QJsonObject{{"format", kFormat}, {"controllers", controllers}, {"drives", drives}})
        .toJson(QJsonDocument::Indented);
}

bool ApplyEnclosureState(const QByteArray& json, SimEnclosure& enclosure, QString* error)
{
    // Taken before the first comparison and held to the end, so the enclosure cannot change
    // between the checks and the point where the copies are applied.
    std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
    Reader rd;
    std::vector<ControllerState> controllers;
    std::vector<DriveState> drives;

    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    QJsonArray controllerArray, driveArray;
    int format = 0;
    // The chain below ends at the first failure. Its branch for an unreadable format number is an
    // empty statement because rd.number has already recorded the error.
    if (doc.isNull())
        rd.fail(QStringLiteral("not valid JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
    else if (!doc.isObject())
        rd.fail(QStringLiteral("not a JSON object"));
    else if (!rd.number(doc.object(), "format", format))
        ;
    else if (format != kFormat)
        rd.fail(QStringLiteral("format %1 is not known").arg(format));
    else if (rd.array(doc.object(), "controllers", controllerArray, 0, 64)
             && rd.array(doc.object(), "drives", driveArray, 0, platform::kMaxDrives)) {
        // The counts must agree before the loop, which uses the same index for the array and for
        // enclosure.controller. The loop condition tests rd.error, so a mismatch recorded here
        // skips it.
        if (controllerArray.size() != enclosure.controllerCount())
            rd.fail(QStringLiteral("it holds %1 controllers, the scenario %2")
                        .arg(controllerArray.size())
                        .arg(enclosure.controllerCount()));
        for (int c = 0; c < controllerArray.size() && rd.error.isEmpty(); ++c) {
            const SimController& chip = enclosure.controller(c);
            QJsonObject o;
            ControllerState st;
            QJsonArray disks, raids, pending;
            uint32_t serial = 0;
            // A plain break is enough here: whichever reading method failed has already left its
            // message in rd.
            if (!rd.object(controllerArray[c], o) || !rd.number(o, "serial", serial)
                || !rd.number(o, "nextVolume", st.nextVolume) || !rd.array(o, "disks", disks, 5, 5)
                || !rd.array(o, "raids", raids, 5, 5) || !rd.array(o, "pendingDriveChanges", pending, 0, 64))
                break;
            if (serial != chip.serial) {
                rd.fail(QStringLiteral("controller %1 has serial %2 there, %3 in the scenario")
                            .arg(c)
                            .arg(serial)
                            .arg(chip.serial));
                break;
            }
            for (int p = 0; p < 5 && rd.error.isEmpty(); ++p) {
                QJsonObject d, out;
                std::string diskSerial, outSerial;
                if (!rd.object(disks[p], d) || !rd.disk(d, diskSerial, st.disks[p]))
                    break;
                // The key is optional. It is written only for a port whose disk was taken out, and
                // its absence is resolved when the state is applied.
                st.outGiven[p] = d.contains(QLatin1String("unplugged"));
                if (st.outGiven[p]
                    && (!rd.object(d.value(QLatin1String("unplugged")), out) || !rd.disk(out, outSerial, st.out[p])))
                    break;
                // A port emptied by an unplug holds no other disk; the disk
                // taken out must be the scenario's own.
                const SimDisk& own = ScenarioDisk(chip, p);
                // Both conditions are needed: an entry with a serial but state 0 still names a
                // disk and is compared with the scenario's.
                st.empty[p] = diskSerial.empty() && st.disks[p].state == 0;
                // Say the scenario has disk A in port 2. An entry naming A passes, as does an
                // empty one with A as its unplugged disk; an entry naming B fails in either place.
                // An unplugged disk is also refused when the scenario has none for that port.
                if ((!st.empty[p] && diskSerial != own.serial)
                    || (st.outGiven[p] && (outSerial != own.serial || own.state == 0)))
                    rd.fail(QStringLiteral("port %1 of controller %2 holds another disk there").arg(p).arg(c));
            }
            for (int s = 0; s < 5 && rd.error.isEmpty(); ++s)
                rd.raid(raids[s], st.raids[s]);
            for (int i = 0; i < pending.size() && rd.error.isEmpty(); ++i) {
                SimExportChange x;
                if (rd.exported(pending[i], x))
                    st.pending.push_back(x);
            }
            // This runs even if a port, RAID or pending change has just failed. The incomplete
            // copy is never applied, because the recorded error ends the function before the
            // second phase.
            controllers.push_back(st);
        }
        const int scenarioDrives = enclosure.driveCount();
        // More drives than the scenario has are allowed, since a configuration command may have
        // exported some; fewer are not, because every scenario drive needs an entry to be matched
        // by position.
        if (rd.error.isEmpty() && driveArray.size() < scenarioDrives)
            rd.fail(QStringLiteral("it holds fewer drives than the scenario"));
        for (int n = 0; n < driveArray.size() && rd.error.isEmpty(); ++n) {
            QJsonObject o;
            DriveState d;
            if (!rd.object(driveArray[n], o) || !rd.string(o, "model", d.model) || !rd.string(o, "serial", d.serial)
                || !rd.number(o, "sectors", d.sectors) || !rd.boolean(o, "present", d.present))
                break;
            // Read without rd.number because -1 is a valid value here and that method refuses
            // negatives. A missing or fractional number turns into -2, which the range check below
            // rejects.
            d.controller = o.value(QLatin1String("controller")).toInt(-2);
            if (!o.value(QLatin1String("controller")).isDouble() || d.controller < -1
                || d.controller >= enclosure.controllerCount() || d.sectors < 64) {
                rd.fail(QStringLiteral("drive %1 names no controller of the scenario or is too small").arg(n));
                break;
            }
            // With three drives in the scenario and five in the file, entries 0 to 2 must match by
            // model, serial and controller, and entries 3 and 4 are taken as additional drives.
            if (n < scenarioDrives) {
                const SimDrive& have = enclosure.drive(n);
                if (have.model != d.model || have.serial != d.serial || have.controller != d.controller) {
                    rd.fail(QStringLiteral("drive %1 differs from the scenario's").arg(n));
                    break;
                }
            }
            drives.push_back(d);
        }
    }
    // The dividing line between checking and changing. Up to here only local copies were filled,
    // and nothing below rejects the document, which is what makes the restore all or nothing. A
    // new check belongs above this point.
    if (!rd.error.isEmpty()) {
        if (error)
            *error = rd.error;
        return false;
    }

    for (int c = 0; c < static_cast<int>(controllers.size()); ++c) {
        SimController& chip = enclosure.controller(c);
        const ControllerState& st = controllers[c];
        for (int p = 0; p < 5; ++p) {
            // A copy, since chip.disks[p] and chip.unplugged[p] are both replaced further down and
            // the source is one of them. It supplies the properties of the disk that the state
            // file does not hold.
            SimDisk disk = ScenarioDisk(chip, p);
            std::optional<SimDisk> out;
            // Take disk A in port 2 of the scenario. If the file names A as unplugged, out becomes
            // A with the saved state and pages. If it shows only an empty port, out is A
            // unchanged. If A is still in the port, out stays empty and clears any earlier
            // unplugged disk.
            if (st.outGiven[p]) {
                out = disk;
                out->state = st.out[p].state;
                out->page[0] = st.out[p].page[0];
                out->page[1] = st.out[p].page[1];
            } else if (st.empty[p] && disk.state != 0) {
                out = disk;  // an older state names only the empty port
            }
            // Must follow the block above, which copies the disk into out before it is blanked
            // here.
            if (st.empty[p]) {
                disk = SimDisk{};
            } else {
                disk.state = st.disks[p].state;
                disk.page[0] = st.disks[p].page[0];
                disk.page[1] = st.disks[p].page[1];
            }
            chip.disks[p] = disk;
            chip.unplugged[p] = out;
            // The controller's five RAID slots share this loop with its five ports; p is a slot
            // number here and has no connection with the disk in port p.
            chip.raids[p] = st.raids[p];
        }
        chip.nextVolume = st.nextVolume;
        chip.exportChanges = st.pending;
    }
    // Read once before the loop, so that drives added on the way do not count as the scenario's.
    const int scenarioDrives = enclosure.driveCount();
    for (int n = 0; n < static_cast<int>(drives.size()); ++n) {
        const DriveState& d = drives[n];
        if (n < scenarioDrives) {
            enclosure.drive(n).present = d.present;
            continue;
        }
        SimDrive added;
        added.model = d.model;
        added.serial = d.serial;
        added.sectorCount = d.sectors;
        added.controller = d.controller;
        added.present = d.present;
        enclosure.addDrive(added);
    }
    return true;
}

bool SaveEnclosureState(SimEnclosure& enclosure, const QString& path, QString* error)
{
    // The enclosure's mutex is held only inside this call; the function itself does not hold it
    // while it creates folders and writes the file.
    const QByteArray json = EnclosureStateJson(enclosure);
    QString problem;
    std::string why;
    // It holds the RAID passwords: the owner's alone, as the mail settings.
    if (!platform::MakePrivateFolders(QFileInfo(path).absolutePath().toStdString(), why))
        problem = QString::fromStdString(why);
    else if (platform::WriteFileAtomically(path, json, &problem, platform::kOwnerOnly))
        return true;
    if (error)
        *error = problem;
    return false;
}

StateLoad LoadEnclosureState(SimEnclosure& enclosure, const QString& path, QString* message)
{
    // Only a path that does not exist counts as absent. lstat does not follow links, so a link
    // with a missing target is still found and goes on to the read below; other lstat errors do
    // the same.
    struct stat st{};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT)
        return StateLoad::Absent;
    QString reason;
    const std::optional<QByteArray> json = platform::ReadRegularFile(path, kMaxScenarioBytes, &reason);
    // Whichever step fails leaves its explanation in reason, which ends up in the message for the
    // user.
    if (json && ApplyEnclosureState(*json, enclosure, &reason))
        return StateLoad::Loaded;

    // Keep the unusable file beside the new one rather than overwrite it.
    QString aside = path + QStringLiteral(".bad");
    // Looks for a free name: ".bad" first, then ".bad-2", ".bad-3" and so on, so files set aside
    // by earlier runs are kept.
    for (int n = 2; QFile::exists(aside); ++n)
        aside = path + QStringLiteral(".bad-%1").arg(n);
    // QFile::rename does not replace an existing file. The result decides whether the caller may
    // save to path again.
    const bool moved = QFile::rename(path, aside);
    if (message) {
        *message = QStringLiteral("The saved state of the simulated enclosure in %1 cannot be used (%2). ").arg(path, reason);
        *message += moved ? QStringLiteral("It was kept as %1; the enclosure starts as its scenario describes it.").arg(aside)
                          : QStringLiteral("It could not be moved aside, so the enclosure starts as its scenario "
                                           "describes it and this run saves no state.");
    }
    return moved ? StateLoad::SetAside : StateLoad::Unusable;
}

void KeepEnclosureState(SimEnclosure& enclosure, const QString& path)
{
    // The callback keeps a reference to the enclosure but its own copy of the path, so the
    // enclosure must stay at the same address for as long as the callback can run. A failed save
    // is only logged; the change in the enclosure stands.
    enclosure.setOnConfigurationChanged([&enclosure, path] {
        QString error;
        if (!SaveEnclosureState(enclosure, path, &error))
            qWarning("The simulated enclosure's state was not saved: %s", qUtf8Printable(error));
    });
}

namespace {

// Brings in the state earlier runs saved for the scenario and keeps saving,
// in a folder that is this user's alone: a state put there by another user
// could set the RAIDs and their passwords.
void KeepStateAcrossRuns(SimEnclosure& enclosure, const QString& scenarioName, std::string* notice)
{
    const QString path = StateFilePath(scenarioName);
    QString message;
    std::string why;
    if (!platform::PrepareOwnFolder(QFileInfo(path).absolutePath().toStdString(), why)) {
        message = QStringLiteral("The simulated enclosure starts as its scenario describes it and keeps no state "
                                 "this run: %1.")
                      .arg(QString::fromStdString(why));
    } else {
        const StateLoad load = LoadEnclosureState(enclosure, path, &message);
        // Any permission bit for group or others triggers a rewrite: mode 0644 masked with 077
        // leaves 044, while 0600 leaves 0. Saving again writes the file with owner-only
        // permissions.
        struct stat st{};
        // A state saved before states were private is made the owner's alone.
        if (load == StateLoad::Loaded && ::lstat(QFile::encodeName(path).constData(), &st) == 0
            && (st.st_mode & 077) != 0)
            SaveEnclosureState(enclosure, path, nullptr);
        // After Unusable the old file is still at path, and installing the callback would let the
        // next configuration change overwrite it.
        if (load != StateLoad::Unusable)
            KeepEnclosureState(enclosure, path);
    }
    // An absent or successfully loaded state leaves the message empty, so the caller's notice is
    // not touched in those cases.
    if (message.isEmpty())
        return;
    if (notice)
        *notice = message.toStdString();
    else
        qWarning("%s", qUtf8Printable(message));
}

}  // namespace

std::unique_ptr<SimEnclosure> OpenDemoEnclosure(std::string& error, std::string* notice)
{
    // Created on the heap so that its address stays the same when the pointer is returned; the
    // callback installed by KeepStateAcrossRuns refers to it.
    auto enclosure = std::make_unique<SimEnclosure>();
    QString message;
    if (!LoadScenarioJson(DemoScenarioJson(), *enclosure, &message)) {
        error = "the built-in demo enclosure is broken: " + message.toStdString();
        return nullptr;
    }
    // Comes after the scenario is loaded, because the saved state is checked against its
    // controllers, disks and drives.
    KeepStateAcrossRuns(*enclosure, QStringLiteral("demo"), notice);
    return enclosure;
}

std::unique_ptr<SimEnclosure> OpenScenarioEnclosure(const QString& scenarioFile, std::string& error,
                                                    std::string* notice)
{
    auto enclosure = std::make_unique<SimEnclosure>();
    QString message;
    if (!LoadScenarioFile(scenarioFile, *enclosure, &message)) {
        error = message.toStdString();
        return nullptr;
    }
    // The state is named after the scenario file without its folder and last suffix, so
    // "lab.v2.json" gives "lab.v2".
    KeepStateAcrossRuns(*enclosure, QFileInfo(scenarioFile).completeBaseName(), notice);
    return enclosure;
}

}  // namespace sim
