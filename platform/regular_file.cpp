#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

void Say(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

QString Errno(const char* what, const QString& path, int error)
{
    return QStringLiteral("cannot %1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(error)));
}

QString NotRegular(const QString& path, mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("%1 is a link, not the file itself").arg(path);
    if (S_ISDIR(mode))
        return QStringLiteral("%1 is a folder, not a file").arg(path);
    return QStringLiteral("%1 is not a regular file").arg(path);
}

}  // namespace

int OpenRegularDescriptor(const QString& path, int flags, QString* reason)
{
    const QByteArray name = QFile::encodeName(path);
    const char* verb = (flags & O_ACCMODE) == O_RDONLY ? "read" : "write";
    // Looked at before it is opened: opening a device can have effects of
    // its own.
    struct stat st{};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno != ENOENT || !(flags & O_CREAT)) {
            Say(reason, Errno(verb, path, errno));
            return -1;
        }
    } else if (!S_ISREG(st.st_mode)) {
        Say(reason, NotRegular(path, st.st_mode));
        return -1;
    }
    // The name may have been replaced since: the open neither follows a link
    // nor waits for a FIFO's writer, and what it opened is looked at again.
    const int fd = ::open(name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        Say(reason, errno == ELOOP ? NotRegular(path, S_IFLNK) : Errno(verb, path, errno));
        return -1;
    }
    struct stat opened{};
    QString problem;
    if (::fstat(fd, &opened) != 0)
        problem = Errno("examine", path, errno);
    else if (!S_ISREG(opened.st_mode))
        problem = NotRegular(path, opened.st_mode);
    if (!problem.isEmpty()) {
        Say(reason, problem);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool OpenRegularFile(QFile& file, const QString& path, QString* reason)
{
    const int fd = OpenRegularDescriptor(path, O_RDONLY, reason);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        Say(reason, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        ::close(fd);
        return false;
    }
    return true;
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, QString* reason)
{
    QFile file;
    if (!OpenRegularFile(file, path, reason))
        return std::nullopt;
    const auto tooLarge = [&] {
        Say(reason, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes));
        return std::nullopt;
    };
    if (file.size() > maxBytes)
        return tooLarge();
    // The file may grow while it is read: never more than the bound and one.
    QByteArray content = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        Say(reason, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    if (content.size() > maxBytes)
        return tooLarge();
    return content;
}

}  // namespace platform
