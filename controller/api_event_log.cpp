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

// Opens the log only when it is a regular file: a link is never followed
// and a pipe or device in its place is never opened, so no event waits for
// a reader or vanishes into a device. The descriptor, or -1 with the reason
// (empty when there is no log to read).
int OpenRegularLog(const QString& path, int flags, QString* reason)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st{};
    if (::lstat(name.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            *reason = QStringLiteral("it is a link");
            return -1;
        }
        if (!S_ISREG(st.st_mode)) {
            *reason = QStringLiteral("it is not a regular file");
            return -1;
        }
    } else if (errno != ENOENT || !(flags & O_CREAT)) {
        *reason = errno == ENOENT ? QString() : QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    // Something may have taken the name since: the flags and fstat decide.
    const int fd = ::open(name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        *reason = errno == ELOOP ? QStringLiteral("it is a link") : QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *reason = QStringLiteral("it is not a regular file");
        ::close(fd);
        return -1;
    }
    return fd;
}

// Appends the line, behind a line end of its own when the file ends inside
// a line (a write cut short by a crash, a hand edit): otherwise the event
// would be read as the rest of that line. Empty when written, else why not.
QString AppendLine(const QString& path, QByteArray line)
{
    QString reason;
    const int fd = OpenRegularLog(path, O_RDWR | O_APPEND | O_CREAT, &reason);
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
            reason = QString::fromLocal8Bit(std::strerror(n < 0 ? errno : EIO));
            break;
        }
        done += n;
    }
    if (::close(fd) != 0 && reason.isEmpty())
        reason = QString::fromLocal8Bit(std::strerror(errno));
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
    std::fprintf(stderr, "KVRaidMgr: events are not written to %s: %s.\n", qUtf8Printable(path),
                 qUtf8Printable(reason));
}

bool CKVRaidAPI::OpenEventLog(QFile& log) const
{
    if (m_appFolder.isEmpty())
        return false;
    QString reason;
    const int fd = OpenRegularLog(LogPath(m_appFolder), O_RDONLY, &reason);
    if (fd < 0)
        return false;
    if (!log.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
