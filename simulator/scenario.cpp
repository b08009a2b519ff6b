#include "simulator/scenario.h"

#include <deque>
#include <limits>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "simulator/sim_enclosure.h"

namespace sim {

namespace {

struct Loader {
    QString error;

    bool fail(const QString& message)
    {
        if (error.isEmpty())
            error = message;
        return false;
    }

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

    bool uint(const QJsonObject& o, const char* key, double max, uint64_t& out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 0 || d > max || d != static_cast<double>(static_cast<uint64_t>(d)))
            return fail(QStringLiteral("\"%1\" must be a whole number from 0 to %2").arg(key).arg(max, 0, 'f', 0));
        out = static_cast<uint64_t>(d);
        return true;
    }

    template <typename T>
    bool field(const QJsonObject& o, const char* key, T& out)
    {
        uint64_t v = out;
        if (!uint(o, key, static_cast<double>(std::numeric_limits<T>::max()), v))
            return false;
        out = static_cast<T>(v);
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

    bool controller(const QJsonObject& o, SimController& c)
    {
        uint8_t copies = (c.flashFlags & 2) ? 2 : (c.flashFlags & 1) ? 1 : 0;
        if (!field(o, "number", c.number) || !field(o, "serial", c.serial) || !text(o, "productName", c.productName)
            || !text(o, "manufacturer", c.manufacturer) || !field(o, "firmwareVersion", c.firmwareVersion)
            || !field(o, "versionSuffix", c.versionSuffix) || !field(o, "infoByte", c.infoByte)
            || !field(o, "featureWord", c.featureWord) || !field(o, "statusByte", c.statusByte)
            || !field(o, "flashCopies", copies))
            return false;
        if (copies > 2)
            return fail(QStringLiteral("\"flashCopies\" must be 0, 1 or 2"));
        c.flashFlags = copies == 2 ? 0x02 : copies == 1 ? 0x01 : 0x00;
        return true;
    }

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
        uint32_t first = 2048;
        if (!layoutOf(o.value(QLatin1String("layout")).toString(), layout) || !field(o, "firstPartition", first))
            return false;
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
    if (doc.isNull()) {
        loader.fail(QStringLiteral("not valid JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
    } else if (!doc.isObject()) {
        loader.fail(QStringLiteral("the scenario must be a JSON object"));
    } else {
        const QJsonObject root = doc.object();
        for (const QJsonValue& v : root.value(QLatin1String("controllers")).toArray()) {
            SimController c;
            if (!v.isObject() || !loader.controller(v.toObject(), c))
                break;
            controllers.push_back(c);
        }
        const QJsonArray driveArray = root.value(QLatin1String("drives")).toArray();
        if (driveArray.size() > 16)
            loader.fail(QStringLiteral("a scenario holds at most 16 drives"));
        for (const QJsonValue& v : driveArray) {
            if (!loader.error.isEmpty())
                break;
            SimDrive d;
            if (!v.isObject() || !loader.drive(v.toObject(), static_cast<int>(controllers.size()), d))
                break;
            drives.push_back(d);
        }
    }
    if (!loader.error.isEmpty()) {
        if (error)
            *error = loader.error;
        return false;
    }
    const int base = enclosure.controllerCount();
    for (const auto& c : controllers)
        enclosure.addController(c);
    for (auto d : drives) {
        if (d.controller >= 0)
            d.controller += base;
        enclosure.addDrive(d);
    }
    return true;
}

bool LoadScenarioFile(const QString& path, SimEnclosure& enclosure, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QString inner;
    if (!LoadScenarioJson(file.readAll(), enclosure, &inner)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, inner);
        return false;
    }
    return true;
}

QByteArray DemoScenarioJson()
{
    return QByteArrayLiteral(R"({
  "controllers": [
    { "serial": 305419896, "productName": "KVC61X RAID", "manufacturer": "KV Storage", "firmwareVersion": 4611 }
  ],
  "drives": [
    { "model": "Workstation SSD 512", "serial": "WS512A0001", "layout": "gpt", "firstPartition": 2048 },
    { "controller": 0, "model": "KV RAID Volume", "serial": "KVV0000001", "layout": "mbr", "firstPartition": 2048 },
    { "controller": 0, "model": "KV RAID Volume", "serial": "KVV0000002", "layout": "mbr", "firstPartition": 63 }
  ]
})");
}

}  // namespace sim
