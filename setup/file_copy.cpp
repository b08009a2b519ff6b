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

    const QFileInfo info(target);
    QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName())
                      + ".XXXXXX";
    Fd out(::mkstemp(temp.data()));
    if (out.get() < 0)
        return Fail(error, SystemError());

    bool ok = ::fchmod(out.get(), mode) == 0;
    char buffer[64 * 1024];
    while (ok) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = WriteAll(out.get(), buffer, size_t(n));
    }
    ok = ok && ::fsync(out.get()) == 0;
    QString why = ok ? QString() : SystemError();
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
