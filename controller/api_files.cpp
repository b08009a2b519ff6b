// The small files of the application folder: the backup-button settings per
// controller ("BackupInfo.kv") and the heartbeat ("Cfg.kv"). Both are UTF-8
// with CR LF line ends and are replaced whole (platform/atomic_file.h), so a
// reader never meets half a file.

#include <QDateTime>
#include <QFile>
#include <QTextStream>

#include "controller/kvraid_api.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"

namespace {

constexpr int kMaxBackupBlocks = 10;

struct BackupBlock {
    uint32_t serial = 0;
    QString path;
    QString args;
};

// A key line starts with the key; its value is what follows the first '=',
// without white space at either end.
bool KeyLine(const QString& line, const char* key, QString* value = nullptr)
{
    if (!line.startsWith(QLatin1String(key)))
        return false;
    if (value) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        *value = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
    }
    return true;
}

uint32_t SerialValue(const QString& value)
{
    bool ok = false;
    const uint32_t serial = value.toUInt(&ok, 10);
    return ok ? serial : 0;
}

bool ReadLines(const QString& path, QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&file);
    while (!in.atEnd())
        lines.append(in.readLine());
    return true;
}

// A line break inside a value would start a line of its own.
QString OneLine(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return out;
}

}  // namespace

bool CKVRaidAPI::AccessBackupInfo(uint8_t mode, BACKUP_INFO& info)
{
    if (mode == 0) {
        info.programPath.clear();
        info.programArgs.clear();
    }
    if (mode > 1 || m_appFolder.isEmpty() || info.nController >= kMaxControllers)
        return false;
    const uint32_t serial = CopyController(info.nController).portInfo.nSerial;
    const QString kvPath = m_appFolder + QStringLiteral("/BackupInfo.kv");
    const QString bakPath = m_appFolder + QStringLiteral("/BackupInfo.bak");

    QStringList lines;
    const bool exists = QFile::exists(kvPath);
    if (exists && !ReadLines(kvPath, lines))
        return false;

    if (mode == 0) {
        // A later block of the same serial overrides an earlier one.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString value;
            if (!KeyLine(lines[i], "ControllerSN", &value) || SerialValue(value) != serial)
                continue;
            for (++i; i < lines.size(); ++i) {
                if (KeyLine(lines[i], "BackupAPPath", &value)) {
                    info.programPath = value;
                } else if (KeyLine(lines[i], "BackupAPArg", &value)) {
                    info.programArgs = value;
                    break;
                }
            }
        }
        return true;
    }

    QList<BackupBlock> blocks;
    bool placed = false;
    const BackupBlock mine{serial, OneLine(info.programPath), OneLine(info.programArgs)};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString value;
        if (!KeyLine(lines[i], "ControllerSN", &value))
            continue;
        const uint32_t s = SerialValue(value);
        if (s == serial && !placed) {
            // The old block's lines are skipped by the scan.
            blocks.append(mine);
            placed = true;
            continue;
        }
        BackupBlock block{s, QString(), QString()};
        for (++i; i < lines.size(); ++i) {
            if (KeyLine(lines[i], "BackupAPPath", &value)) {
                block.path = value;
            } else if (KeyLine(lines[i], "BackupAPArg", &value)) {
                block.args = value;
                break;
            }
        }
        // A second block of this serial would override the new values when read.
        if (s != serial)
            blocks.append(block);
    }
    if (!placed) {
        if (blocks.size() >= kMaxBackupBlocks)
            return false;
        blocks.append(mine);
    }

    QByteArray content;
    for (const BackupBlock& b : blocks) {
        content += "ControllerSN=" + QByteArray::number(b.serial) + "\r\n";
        content += "BackupAPPath=" + b.path.toUtf8() + "\r\n";
        content += "BackupAPArg=" + b.args.toUtf8() + "\r\n";
        content += "\r\n";
    }
    if (!platform::WriteFileAtomically(kvPath, content))
        return false;
    // A copy left behind by an interrupted rewrite is stale now.
    if (QFile::exists(bakPath))
        QFile::remove(bakPath);
    return true;
}

bool CKVRaidAPI::WriteHeartbeat(uint8_t mode)
{
    if (m_appFolder.isEmpty())
        return false;
    const QString path = m_appFolder + QStringLiteral("/Cfg.kv");
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(platform::clock().wallMs());

    if (mode == 1) {
        const QByteArray content = "CurrentDate=" + now.date().toString(QStringLiteral("dd.MM.yyyy")).toLatin1() +
                                   "\r\nCurrentTime=" + now.time().toString(QStringLiteral("HH:mm:ss")).toLatin1() +
                                   "\r\n";
        return platform::WriteFileAtomically(path, content);
    }

    QStringList lines;
    if (!QFile::exists(path) || !ReadLines(path, lines))
        return false;
    QString dateText;
    QString timeText;
    for (const QString& line : lines) {
        QString value;
        if (KeyLine(line, "CurrentDate", &value))
            dateText = value;
        else if (KeyLine(line, "CurrentTime", &value))
            timeText = value;
    }
    const QDate date = QDate::fromString(dateText, QStringLiteral("dd.MM.yyyy"));
    const QTime time = QTime::fromString(timeText, QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return false;
    // Plain wall-clock values on both sides (no zone or daylight-saving
    // shift), in whole seconds as the file holds them: fresh when the present
    // second is the stored one or the next.
    const QTime second(now.time().hour(), now.time().minute(), now.time().second());
    const QDateTime stored(date, time, Qt::UTC);
    const QDateTime present(now.date(), second, Qt::UTC);
    const qint64 d = stored.secsTo(present);
    return d >= 0 && d <= 1;
}
