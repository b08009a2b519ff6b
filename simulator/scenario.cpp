/*
 * Reads a JSON scenario and adds its controllers, drives and timeline to a SimEnclosure. The
 * readers in Loader hand false upwards at the first failure and leave the message in error. What
 * they read goes into local containers first, and the enclosure is changed only once parsing has
 * ended without an error, so a bad scenario adds nothing. Controllers come before the timeline and
 * the drives, because both are read against the number of controllers.
 */
#include "simulator/scenario.h"

#include <algorithm>
#include <array>
#include <deque>
#include <utility>
#include <vector>
#include <limits>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "controller/settings.h"
#include "platform/regular_file.h"
#include "simulator/sim_enclosure.h"

namespace sim {

namespace {

struct Loader {
    // Shared by all readers for the whole scenario; a non-empty text is the stop signal
    // LoadScenarioJson tests before each entry.
    QString error;

    // Returns false so that a check can record its message and leave in one statement. The first
    // message wins: a port of 300 fails in field() with the 0 to 255 message, and the port message
    // disk() then passes is dropped, while a port of 7 gets the one from disk().
    bool fail(const QString& message)
    {
        if (error.isEmpty())
            error = message;
        return false;
    }

    // An empty name counts as blank, so a drive without a "layout" key gets Layout::Blank.
    bool layoutOf(const QString& name, Layout& out)
    {
        if (name.isEmpty() || name == QLatin1String("blank"))
            out = Layout::Blank;
        else if (name == QLatin1String("mbr"))
            out = Layout::Mbr;
        else if (name == QLatin1String("gpt"))
            out = Layout::Gpt;
        else if (name == QLatin1String("protective"))
            out = Layout::ProtectiveWithoutGpt;
        else if (name == QLatin1String("apple"))
            out = Layout::AppleMap;
        else
            return fail(QStringLiteral("unknown drive layout \"%1\"").arg(name));
        return true;
    }

    // Reads a whole number up to max. A missing key is a success that leaves out alone, so
    // whatever the caller put there beforehand is the default.
    bool uint(const QJsonObject& o, const char* key, double max, uint64_t& out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        // Beyond it a number is no longer exact (and 2^64 would not convert).
        max = std::min(max, kLargestExactJsonWhole);
        const double d = v.toDouble(-1);
        // The range tests must come before the cast, since converting a double that does not fit
        // uint64_t is undefined. The round trip then refuses fractions: 2.5 becomes 2, which
        // differs from 2.5.
        if (!v.isDouble() || d < 0 || d > max || d != static_cast<double>(static_cast<uint64_t>(d)))
            return fail(QStringLiteral("\"%1\" must be a whole number from 0 to %2").arg(key).arg(max, 0, 'f', 0));
        out = static_cast<uint64_t>(d);
        return true;
    }

    // Takes the upper limit from the type of the target, so a uint8_t accepts 0 to 255 and the
    // narrowing cast loses nothing. For a 64-bit target uint() lowers the limit to 2^53. The
    // current value of out goes in as the default.
    template <typename T>
    bool field(const QJsonObject& o, const char* key, T& out)
    {
        uint64_t v = out;
        if (!uint(o, key, static_cast<double>(std::numeric_limits<T>::max()), v))
            return false;
        out = static_cast<T>(v);
        return true;
    }

    // A list that is missing is an empty one.
    bool list(const QJsonObject& o, const char* key, QJsonArray& out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        // Emptied before any check, so that after a failure the caller's loop over the list has
        // nothing to visit.
        out = QJsonArray();
        if (v.isUndefined())
            return true;
        if (!v.isArray())
            return fail(QStringLiteral("\"%1\" must be a list").arg(key));
        out = v.toArray();
        return true;
    }

    // The list argument serves only to name the list in the message.
    bool entry(const QJsonValue& v, const char* list, QJsonObject& out)
    {
        if (!v.isObject())
            return fail(QStringLiteral("each entry of \"%1\" must be an object").arg(list));
        out = v.toObject();
        return true;
    }

    bool flag(const QJsonObject& o, const char* key, bool& out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isBool())
            return fail(QStringLiteral("\"%1\" must be true or false").arg(key));
        out = v.toBool();
        return true;
    }

    bool text(const QJsonObject& o, const char* key, std::string& out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isString())
            return fail(QStringLiteral("\"%1\" must be a text").arg(key));
        out = v.toString().toStdString();
        return true;
    }

    // Stores the text padded with zero bytes to 8. Unlike the other readers it does not keep the
    // old value when the key is missing: the text stays empty and out is zeroed.
    bool password(const QJsonObject& o, const char* key, std::array<uint8_t, 8>& out)
    {
        std::string text;
        if (!this->text(o, key, text))
            return false;
        // Must precede the copy, which would otherwise run past the end of the 8-byte array.
        if (text.size() > 8)
            return fail(QStringLiteral("\"%1\" holds at most 8 characters").arg(key));
        out.fill(0);
        std::copy(text.begin(), text.end(), out.begin());
        return true;
    }

    // Keys missing inside the object keep their old values, so a scenario can change just one
    // figure of a line, such as "value".
    bool voltage(const QJsonObject& o, const char* key, SimVoltage& v)
    {
        const QJsonValue val = o.value(QLatin1String(key));
        if (val.isUndefined())
            return true;
        if (!val.isObject())
            return fail(QStringLiteral("\"%1\" must be an object").arg(key));
        const QJsonObject line = val.toObject();
        return field(line, "value", v.value) && field(line, "low", v.low) && field(line, "high", v.high)
               && field(line, "factor", v.factor);
    }

    // "flash": {"size": bytes per chip, "activeCopy": 0 or 1, "busyReads": n}
    bool flash(const QJsonValue& v, SimController& c)
    {
        if (!v.isObject())
            return fail(QStringLiteral("\"flash\" must be an object"));
        const QJsonObject o = v.toObject();
        // Goes through a 64-bit copy because uint() works on that type; the limit of 10000 makes
        // the cast back to int exact.
        uint64_t busy = static_cast<uint64_t>(c.busyReads);
        if (!field(o, "size", c.flashSize) || !field(o, "activeCopy", c.activeCopy)
            || !uint(o, "busyReads", 10000, busy))
            return false;
        // The value is already stored in c at this point. That does no harm, because a failure
        // makes LoadScenarioJson drop the controller.
        if (c.flashSize < 256 || c.flashSize > 16u * 1024 * 1024)
            return fail(QStringLiteral("a flash chip holds 256 bytes to 16 MiB"));
        if (c.activeCopy > 1)
            return fail(QStringLiteral("\"activeCopy\" must be 0 or 1"));
        c.busyReads = static_cast<int>(busy);
        return true;
    }

    // The mere presence of the object switches the monitor on: an empty "monitor" object gives one
    // with the default readings.
    bool monitor(const QJsonObject& o, SimMonitor& m)
    {
        m.present = true;
        return field(o, "alarmBits", m.alarmBits) && field(o, "temperature", m.temperature) && field(o, "k", m.k)
               && voltage(o, "v3_3", m.v3_3) && voltage(o, "v5", m.v5) && voltage(o, "v12", m.v12)
               && field(o, "fanExponent", m.fanExponent) && field(o, "fanCount", m.fanCount);
    }

    // Appends to out in file order, which is also the order of the entries in the SMART reply. The
    // limit of 30 matches the entries that reply has room for.
    bool smart(const QJsonObject& disk, std::vector<SimSmartAttribute>& out)
    {
        QJsonArray a;
        if (!list(disk, "smart", a))
            return false;
        if (a.size() > 30)
            return fail(QStringLiteral("a SMART table holds at most 30 attributes"));
        for (const QJsonValue& v : a) {
            SimSmartAttribute attr;
            QJsonObject o;
            // Limited to 2^48 - 1 below, because the SMART reply carries six bytes of it.
            uint64_t raw = 0;
            if (!entry(v, "smart", o) || !field(o, "id", attr.id) || !field(o, "flags", attr.flags)
                || !field(o, "current", attr.current) || !field(o, "worst", attr.worst)
                || !field(o, "threshold", attr.threshold)
                || !uint(o, "raw", 281474976710655.0, raw))
                return false;
            attr.raw = raw;
            out.push_back(attr);
        }
        return true;
    }

    bool page(const QJsonObject& o, SimPage& p)
    {
        return field(o, "role", p.role) && field(o, "slot", p.slot) && field(o, "member", p.member)
               && text(o, "raidName", p.raidName) && text(o, "raidId", p.raidId) && field(o, "start", p.start)
               && field(o, "size", p.size) && field(o, "flag", p.flag);
    }

    // Builds the disk in a local and stores it under its port only when all of it has been read. A
    // dedicated spare is also noted in spareSlots for controller() to complete.
    bool disk(const QJsonObject& o, SimController& c)
    {
        // An impossible port as the default makes a missing key fail the range test below, so
        // "port" is mandatory.
        uint8_t port = 0xFF;
        if (!field(o, "port", port) || port > 4)
            return fail(QStringLiteral("a disk needs a \"port\" from 0 to 4"));
        SimDisk d;
        // A described disk counts as there unless the scenario says otherwise; with state 0 the
        // port would be reported as empty.
        d.state = 1;
        if (!text(o, "model", d.model) || !text(o, "serial", d.serial) || !text(o, "firmware", d.firmware)
            || !field(o, "capacity", d.capacity) || !field(o, "state", d.state) || !field(o, "label", d.label)
            || !field(o, "portByte", d.portByte) || !field(o, "portFlag", d.portFlag)
            || !field(o, "portWord", d.portWord) || !field(o, "errorBits", d.errorBits)
            || !smart(o, d.smart))
            return false;
        QJsonArray pages;
        if (!list(o, "pages", pages))
            return false;
        // Keeps the index into d.page below within its two elements.
        if (pages.size() > 2)
            return fail(QStringLiteral("a disk has two RAID information pages"));
        for (int g = 0; g < pages.size(); ++g) {
            QJsonObject po;
            if (!entry(pages[g], "pages", po) || !page(po, d.page[g]))
                return false;
        }
        const QJsonValue spare = o.value(QLatin1String("spareFor"));
        // Comes after the state and the pages on purpose: "spareFor" overrides the state and the
        // role, slot, start and size of the first page, whatever the scenario gave for them.
        if (!spare.isUndefined()) {
            // The fallback of -1 also covers a text or a fraction, so these fail the range test
            // too.
            const int slot = spare.toInt(-1);
            if (slot < 0 || slot > 4)
                return fail(QStringLiteral("\"spareFor\" must be a RAID slot from 0 to 4"));
            d.state = 2;
            d.page[0].role = 3;
            d.page[0].slot = static_cast<uint8_t>(slot);
            d.page[0].start = 0;
            // One less than the capacity, so 1000 gives 999; a capacity of 0 stays 0 instead of
            // wrapping round.
            d.page[0].size = d.capacity > 0 ? d.capacity - 1 : 0;
            // The RAID may not have been read yet, so only the pair is kept here.
            spareSlots.push_back({port, static_cast<uint8_t>(slot)});
        }
        c.disks[port] = d;
        return true;
    }

    bool raid(const QJsonObject& o, SimController& c)
    {
        // As with the port of a disk, the default is out of range so that a missing "slot" is
        // refused.
        uint8_t slot = 0xFF;
        if (!field(o, "slot", slot) || slot > 4)
            return fail(QStringLiteral("a RAID needs a \"slot\" from 0 to 4"));
        SimRaid r;
        // Presence 0 would make the slot answer as empty, so a listed RAID starts as present.
        r.presence = 1;
        // The scenario gives a level, while the controller holds a word. The level is checked
        // first and then converted; a missing key means level 0.
        uint8_t priority = 0;
        if (!text(o, "name", r.name) || !text(o, "id", r.id) || !field(o, "presence", r.presence)
            || !field(o, "label", r.label) || !field(o, "word", r.word) || !field(o, "capacity", r.capacity)
            || !field(o, "status", r.status) || !field(o, "level", r.level) || !field(o, "flagWord", r.flagWord)
            || !field(o, "rebuildA", r.rebuildA) || !field(o, "rebuildState", r.rebuildState)
            || !field(o, "rebuildAmount", r.rebuildAmount) || !field(o, "priority", priority)
            || !field(o, "standbyTimer", r.standbyTimer) || !password(o, "password", r.password)
            || !field(o, "encryption", r.encryption) || !field(o, "byteB", r.byteB))
            return false;
        if (priority > 5)
            return fail(QStringLiteral("\"priority\" must be a level from 0 to 5"));
        r.priorityWord = kvc::PriorityWord(priority);
        QJsonArray members;
        if (!list(o, "members", members))
            return false;
        if (members.size() > 5)
            return fail(QStringLiteral("a RAID has at most 5 members"));
        for (const QJsonValue& v : members) {
            SimMember m;
            QJsonObject mo;
            if (!entry(v, "members", mo) || !field(mo, "port", m.port) || !field(mo, "page", m.page)
                || !field(mo, "start", m.start) || !field(mo, "size", m.size) || !field(mo, "byte0", m.byte0)
                || !field(mo, "byte1", m.byte1))
                return false;
            // The type alone would let through 5 to 255, and a member has to name one of the five
            // ports and one of the two pages of a disk.
            if (m.port > 4 || m.page > 1)
                return fail(QStringLiteral("a member names port 0 to 4 and page 0 or 1"));
            r.members.push_back(m);
        }
        // A later entry with the same slot replaces the earlier one.
        c.raids[slot] = r;
        return true;
    }

    // Reads the plain fields, then the flash and the monitor, then the disks and the RAIDs. The
    // last steps combine the lists and therefore need both complete.
    bool controller(const QJsonObject& o, SimController& c)
    {
        // One Loader reads all controllers, so pairs left from the previous one would otherwise
        // mark disks of this one.
        spareSlots.clear();
        // Turns the default flags into a number of copies, so that a missing "flashCopies" keeps
        // it: flags 0x02 become 2 here and are written back as 0x02 below.
        uint8_t copies = (c.flashFlags & 2) ? 2 : (c.flashFlags & 1) ? 1 : 0;
        bool derive = true;
        if (!flag(o, "derivePages", derive) || !field(o, "number", c.number) || !field(o, "serial", c.serial)
            || !text(o, "productName", c.productName)
            || !text(o, "manufacturer", c.manufacturer) || !field(o, "firmwareVersion", c.firmwareVersion)
            || !field(o, "versionSuffix", c.versionSuffix) || !field(o, "infoByte", c.infoByte)
            || !field(o, "featureWord", c.featureWord) || !field(o, "statusByte", c.statusByte)
            || !field(o, "flashCopies", copies) || !password(o, "overridePassword", c.overridePassword))
            return false;
        if (copies > 2)
            return fail(QStringLiteral("\"flashCopies\" must be 0, 1 or 2"));
        c.flashFlags = copies == 2 ? 0x02 : copies == 1 ? 0x01 : 0x00;
        // Set here so that a missing key means off, whatever the controller started with.
        c.blankName = false;
        c.autoRebuild = false;
        if (!flag(o, "blankName", c.blankName) || !flag(o, "autoRebuild", c.autoRebuild)
            || !field(o, "rebuildUnitsPerSecond", c.rebuildUnitsPerSecond)
            || !field(o, "temperatureLimit", c.temperatureLimit)
            || !field(o, "fanMinimumRpm", c.fanMinimumRpm))
            return false;
        const QJsonValue flashValue = o.value(QLatin1String("flash"));
        if (!flashValue.isUndefined() && !flash(flashValue, c))
            return false;
        const QJsonValue mon = o.value(QLatin1String("monitor"));
        if (!mon.isUndefined() && !mon.isObject())
            return fail(QStringLiteral("\"monitor\" must be an object"));
        if (mon.isObject() && !monitor(mon.toObject(), c.monitor))
            return false;
        QJsonArray disks, raids;
        if (!list(o, "disks", disks) || !list(o, "raids", raids))
            return false;
        for (const QJsonValue& v : disks) {
            QJsonObject d;
            if (!entry(v, "disks", d) || !disk(d, c))
                return false;
        }
        for (const QJsonValue& v : raids) {
            QJsonObject r;
            if (!entry(v, "raids", r) || !raid(r, c))
                return false;
        }
        // A dedicated spare records the name and id of the RAID it serves.
        for (const auto& [port, slot] : spareSlots) {
            // Has to wait for the RAID list, as the disks are read first. Both indexes were
            // checked in disk() to be 0 to 4.
            c.disks[port].page[0].raidName = c.raids[slot].name;
            c.disks[port].page[0].raidId = c.raids[slot].id;
        }
        // With "derivePages" set to false the pages stay as the disk entries and the spare step
        // left them.
        if (derive)
            c.derivePagesFromRaids();
        return true;
    }

    // Pairs of disk port and RAID slot, filled by disk() and used up by controller() for the
    // controller being read.
    std::vector<std::pair<uint8_t, uint8_t>> spareSlots;

    // The controllers argument is the number of controllers read from this scenario, and
    // "controller" is an index among them; LoadScenarioJson later shifts it to the place in the
    // enclosure.
    bool drive(const QJsonObject& o, int controllers, SimDrive& d)
    {
        if (!text(o, "model", d.model) || !text(o, "serial", d.serial) || !field(o, "sectors", d.sectorCount))
            return false;
        if (d.sectorCount < 64)
            return fail(QStringLiteral("a drive needs at least 64 sectors"));
        const QJsonValue c = o.value(QLatin1String("controller"));
        if (!c.isUndefined()) {
            const int index = c.toInt(-1);
            if (!c.isDouble() || index < 0 || index >= controllers)
                return fail(QStringLiteral("\"controller\" names no controller of the scenario"));
            d.controller = index;
        }
        Layout layout = Layout::Blank;
        // The first partition starts at this sector unless "firstPartition" says otherwise.
        uint32_t first = 2048;
        std::string layoutName;
        if (!text(o, "layout", layoutName) || !layoutOf(QString::fromStdString(layoutName), layout)
            || !field(o, "firstPartition", first))
            return false;
        // Applied last, when the sector count has been read and checked.
        d.setLayout(layout, first);
        return true;
    }
};

}  // namespace

bool LoadScenarioJson(const QByteArray& json, SimEnclosure& enclosure, QString* error)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    Loader loader;
    std::deque<SimController> controllers;
    std::deque<SimDrive> drives;
    std::vector<SimAction> timeline;
    if (doc.isNull()) {
        loader.fail(QStringLiteral("not valid JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
    } else if (!doc.isObject()) {
        loader.fail(QStringLiteral("the scenario must be a JSON object"));
    } else {
        const QJsonObject root = doc.object();
        QJsonArray controllerArray, timelineArray, driveArray;
        // If one list is malformed the later ones are not read; their arrays stay empty and the
        // loops below do nothing for them.
        if (loader.list(root, "controllers", controllerArray) && loader.list(root, "timeline", timelineArray))
            loader.list(root, "drives", driveArray);
        for (const QJsonValue& v : controllerArray) {
            SimController c;
            QJsonObject o;
            if (!loader.error.isEmpty() || !loader.entry(v, "controllers", o) || !loader.controller(o, c))
                break;
            controllers.push_back(c);
        }
        // Writes its message straight into the loader's error, so the common test below covers the
        // timeline as well.
        if (loader.error.isEmpty())
            ParseTimeline(timelineArray, static_cast<int>(controllers.size()), timeline, loader.error);
        // The loop below tests the error before its first entry, so an oversized list is refused
        // without reading a drive.
        if (driveArray.size() > 16)
            loader.fail(QStringLiteral("a scenario holds at most 16 drives"));
        for (const QJsonValue& v : driveArray) {
            SimDrive d;
            QJsonObject o;
            if (!loader.error.isEmpty() || !loader.entry(v, "drives", o)
                || !loader.drive(o, static_cast<int>(controllers.size()), d))
                break;
            drives.push_back(d);
        }
    }
    if (!loader.error.isEmpty()) {
        if (error)
            *error = loader.error;
        return false;
    }
    // Scenario indexes start at 0, but the enclosure may already hold controllers. With two
    // present, a drive on controller 1 of the scenario goes to controller 3. This must be taken
    // before the new ones are added.
    const int base = enclosure.controllerCount();
    for (const auto& c : controllers)
        enclosure.addController(c);
    for (auto d : drives) {
        // A negative index means the drive names no controller, and shifting it could turn it into
        // a valid one.
        if (d.controller >= 0)
            d.controller += base;
        enclosure.addDrive(d);
    }
    for (auto& a : timeline)
        a.controller += base;
    // A scenario without a timeline leaves the one the enclosure has in place.
    if (!timeline.empty())
        enclosure.setTimeline(std::move(timeline));
    return true;
}

bool LoadScenarioFile(const QString& path, SimEnclosure& enclosure, QString* error)
{
    QString inner;
    const std::optional<QByteArray> json = platform::ReadRegularFile(path, kMaxScenarioBytes, &inner);
    if (!json) {
        if (error)
            *error = inner;
        return false;
    }
    if (!LoadScenarioJson(*json, enclosure, &inner)) {
        // Parse messages do not know the file, so the path is put in front; a read failure above
        // is passed on as it came.
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, inner);
        return false;
    }
    return true;
}

// Gives an empty array if the resource cannot be opened, which LoadScenarioJson then reports as
// invalid JSON.
QByteArray DemoScenarioJson()
{
    QFile file(QStringLiteral(":/simulator/demo.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

}  // namespace sim
