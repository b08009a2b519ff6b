// The event log: every reported event goes into the queue that the viewer
// drains, and one line of its fields into "KVRaidEvent.log".

#include <QFile>

#include "controller/kvraid_api.h"

namespace {

// The fields are separated by ';' and the lines by CR LF, so none of these
// may stand inside a field.
QString LogField(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return out;
}

bool IsAbsent(const QString& text)
{
    return text == QLatin1String("NULL");
}

}  // namespace

void CKVRaidAPI::AppendEventLog(const EVENT_LOG_INFO& event)
{
    // The viewer shows the event in this run even when the file cannot take it.
    m_eventQueue.append(event);
    if (m_appFolder.isEmpty())
        return;

    const QChar sep = QLatin1Char(';');
    QString line = LogField(event.issuedModule) + sep +
                   event.dateTime.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) + sep +
                   QString::number(event.nClass) + sep + QString::number(event.nCode) + sep;
    line += IsAbsent(event.raidText) ? QString(sep) : LogField(event.raidText) + sep;
    line += IsAbsent(event.diskText) ? QStringLiteral(";0;")
                                     : LogField(event.diskText) + sep + QString::number(event.nPort) + sep;
    line += LogField(event.controllerText) + sep + QString::number(event.nController);
    line += QLatin1String("\r\n");

    QFile file(m_appFolder + QStringLiteral("/KVRaidEvent.log"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // One write per line: an event is in the file, whole, when the call returns.
    file.write(line.toUtf8());
    file.close();
}
