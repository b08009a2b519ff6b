#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Why a file was not taken: the text for the user, and the system's error
// number when a call failed (0 when the file was refused for what it is).
struct Problem {
    QString* reason = nullptr;
    int* error = nullptr;

    void say(const QString& text, int number = 0) const
    {
        if (reason)
            *reason = text;
        if (error)
            *error = number;
    }
    void sayErrno(const char* what, const QString& path, int number) const
    {
        say(QStringLiteral("cannot %1 %2: %3")
                .arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(number))),
            number);
    }
};

QString NotRegular(const QString& path, mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("%1 is a link, not the file itself").arg(path);
    if (S_ISDIR(mode))
        return QStringLiteral("%1 is a folder, not a file").arg(path);
    return QStringLiteral("%1 is not a regular file").arg(path);
}

int OpenRegular(const QString& path, int flags, const Problem& problem)
{
    const QByteArray name = QFile::encodeName(path);
    const char* verb = (flags & O_ACCMODE) == O_RDONLY ? "read" : "write";
    // Looked at before it is opened: opening a device can have effects of
    // its own.
    struct stat st{};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno != ENOENT || !(flags & O_CREAT)) {
            problem.sayErrno(verb, path, errno);
            return -1;
        }
    } else if (!S_ISREG(st.st_mode)) {
        problem.say(NotRegular(path, st.st_mode));
        return -1;
    }
    // The name may have been replaced since: the open neither follows a link
    // nor waits for a FIFO's writer, and what it opened is looked at again.
    const int fd = ::open(name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == ELOOP)
            problem.say(NotRegular(path, S_IFLNK));
        else
            problem.sayErrno(verb, path, errno);
        return -1;
    }
    struct stat opened{};
    const bool examined = ::fstat(fd, &opened) == 0;
    if (!examined || !S_ISREG(opened.st_mode)) {
        if (!examined)
            problem.sayErrno("examine", path, errno);
        else
            problem.say(NotRegular(path, opened.st_mode));
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool OpenRegularQFile(QFile& file, const QString& path, const Problem& problem)
{
    const int fd = OpenRegular(path, O_RDONLY, problem);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        problem.say(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()), EIO);
        ::close(fd);
        return false;
    }
    return true;
}

}  // namespace

int OpenRegularDescriptor(const QString& path, int flags, QString* reason)
{
    return OpenRegular(path, flags, {reason});
}

bool OpenRegularFile(QFile& file, const QString& path, QString* reason)
{
    return OpenRegularQFile(file, path, {reason});
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, QString* reason, int* systemError)
{
    const Problem problem{reason, systemError};
    QFile file;
    if (!OpenRegularQFile(file, path, problem))
        return std::nullopt;
    const auto tooLarge = [&] {
        problem.say(QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(maxBytes));
        return std::nullopt;
    };
    if (file.size() > maxBytes)
        return tooLarge();
    // Room for what the file holds, not for the bound: the file may grow
    // while it is read, but never past the bound and one byte.
    QByteArray content;
    content.reserve(qsizetype(file.size()) + 1);
    char piece[64 * 1024];
    for (;;) {
        const qint64 wanted = std::min<qint64>(sizeof piece, maxBytes + 1 - content.size());
        const qint64 got = wanted > 0 ? file.read(piece, wanted) : 0;
        if (got < 0) {
            problem.say(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()), EIO);
            return std::nullopt;
        }
        if (got == 0)
            break;
        content.append(piece, qsizetype(got));
    }
    if (content.size() > maxBytes)
        return tooLarge();
    return content;
}

}  // namespace platform
