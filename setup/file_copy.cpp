#include "setup/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QFileInfo>

namespace {

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The temporary file is filled by fill, then given its mode and owner,
// synced and renamed over the target; on any failure it is removed.
template <typename Fill>
bool ReplaceAtomically(const QString& target, mode_t mode, const std::optional<FileOwner>& owner, QString* error,
                       Fill fill)
{
    const QFileInfo info(target);
    QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName())
                      + ".XXXXXX";
    Fd out(::mkostemp(temp.data(), O_CLOEXEC));
    if (out.get() < 0)
        return Fail(error, SystemError());

    QString why;
    bool ok = ::fchmod(out.get(), mode) == 0 && (!owner || ::fchown(out.get(), owner->uid, owner->gid) == 0);
    if (!ok)
        why = SystemError();
    if (ok && !fill(out.get(), &why))
        ok = false;
    if (ok && ::fsync(out.get()) != 0) {
        ok = false;
        why = SystemError();
    }
    if (::close(out.release()) != 0 && ok) {
        ok = false;
        why = SystemError();
    }
    if (ok && ::rename(temp.constData(), QFile::encodeName(target).constData()) != 0) {
        ok = false;
        why = SystemError();
    }
    if (!ok) {
        ::unlink(temp.constData());
        return Fail(error, why);
    }
    return true;
}

}  // namespace

bool CopyFileAtomically(const QString& source, const QString& target, mode_t mode, QString* error)
{
    // Non-blocking, so that a pipe in the package cannot hang the copy.
    Fd in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0)
        return Fail(error, SystemError());
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return Fail(error, SystemError());
    if (!S_ISREG(st.st_mode))
        return Fail(error, QStringLiteral("not a regular file"));

    return ReplaceAtomically(target, mode, std::nullopt, error, [&in](int out, QString* why) {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n == 0)
                return true;
            if (n < 0 || !WriteAll(out, buffer, size_t(n))) {
                *why = SystemError();
                return false;
            }
        }
    });
}

bool WriteBytesAtomically(const QString& target, const QByteArray& bytes, mode_t mode, QString* error,
                          const std::optional<FileOwner>& owner)
{
    return ReplaceAtomically(target, mode, owner, error, [&bytes](int out, QString* why) {
        if (WriteAll(out, bytes.constData(), size_t(bytes.size())))
            return true;
        *why = SystemError();
        return false;
    });
}
