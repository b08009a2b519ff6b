/*
 * Streams a regular file in blocks of up to 64 KiB into an atomic writer and commits it as the
 * last step. Both public functions open the source through OpenSource, so the question and the
 * copy apply the same test. The reason for a failure goes to the caller's string when there is
 * one.
 */
#include "setup/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QFile>

#include "platform/atomic_file.h"

namespace {

// Sole owner of a descriptor, closed on each way out of the functions below; a negative value
// means none. Copying is deleted because two owners would close the same number twice.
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
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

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

// The package file at source, opened for reading when it is a regular
// file: non-blocking, so that a pipe in the package cannot hang the copy.
bool OpenSource(const QString& source, Fd& in, QString* error)
{
    in.reset(::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0)
        return Fail(error, SystemError());
    // The opened descriptor is examined, not the path, so the file tested is the one that will be
    // read.
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return Fail(error, SystemError());
    if (!S_ISREG(st.st_mode))
        return Fail(error, QStringLiteral("not a regular file"));
    return true;
}

}  // namespace

bool IsCopyableFile(const QString& source)
{
    Fd in(-1);
    return OpenSource(source, in, nullptr);
}

bool CopyFileAtomically(const QString& source, const QString& target, mode_t mode, QString* error)
{
    Fd in(-1);
    if (!OpenSource(source, in, error))
        return false;

    platform::AtomicFileWriter out(target, platform::PermissionsOfMode(mode));
    if (!out.open())
        return Fail(error, out.reason());
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        // An interrupted read is simply tried again; EAGAIN is covered because the source was
        // opened non-blocking.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n == 0)
            break;
        if (n < 0)
            return Fail(error, SystemError());
        if (!out.write(buffer, n))
            return Fail(error, out.reason());
    }
    return out.commit() || Fail(error, out.reason());
}
