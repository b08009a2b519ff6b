// The event log: every reported event goes into the queue that the viewer
// drains, and one line of its fields into "KVRaidEvent.log".

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QFile>

#include "controller/kvraid_api.h"
#include "platform/regular_file.h"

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

QString LogPath(const QString& folder)
{
    return folder + QStringLiteral("/KVRaidEvent.log");
}

QString CannotWrite(const QString& path, int error)
{
    return QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

// Appends the line, behind a line end of its own when the file ends inside
// a line (a write cut short by a crash, a hand edit): otherwise the event
// would be read as the rest of that line. Empty when written, else why not.
QString AppendLine(const QString& path, QByteArray line)
{
    // Only a regular file: a link is never followed and a pipe or device in
    // its place is never opened, so no event waits for a reader or vanishes
    // into a device.
    QString reason;
    const int fd = platform::OpenRegularDescriptor(path, O_RDWR | O_APPEND | O_CREAT, &reason);
    if (fd < 0)
        return reason;
    struct stat st{};
    char last = '\n';
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1)
        last = '\n';
    if (last != '\n')
        line.prepend("\r\n");
    // One write per line: an event is in the file, whole, when the call returns.
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            reason = CannotWrite(path, n < 0 ? errno : EIO);
            break;
        }
        done += n;
    }
    if (::close(fd) != 0 && reason.isEmpty())
        reason = CannotWrite(path, errno);
    return reason;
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

    const QString path = LogPath(m_appFolder);
    const QString reason = AppendLine(path, line.toUtf8());
    if (reason.isEmpty()) {
        m_refusedEventLog.clear();
        return;
    }
    // Said once, not with every event; the event window and the mail still come.
    if (m_refusedEventLog == path)
        return;
    m_refusedEventLog = path;
    std::fprintf(stderr, "KVRaidMgr: events are not written: %s.\n", qUtf8Printable(reason));
}

bool CKVRaidAPI::OpenEventLog(QFile& log) const
{
    if (m_appFolder.isEmpty())
        return false;
    QString reason;
    const int fd = platform::OpenRegularDescriptor(LogPath(m_appFolder), O_RDONLY, &reason);
    if (fd < 0)
        return false;
    if (!log.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
