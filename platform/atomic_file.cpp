/*
 * Replaces a file's content in one step: bytes go to a randomly named temporary file in the
 * target's directory, which is then renamed over the target. The order is open, write as often as
 * needed, commit; a failure in any of them goes through fail, which records the reason and
 * discards the temporary. The descriptor and the temporary name show what is still to be cleaned
 * up, and the destructor discards whatever was not committed. Permission conversion and
 * recognition of temporary names stand beside the writer.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace platform {

namespace {

struct ModeBit {
    QFileDevice::Permissions permissions;
    mode_t mode;
};

// The owner's bits answer to both the owner and the user flags, as the
// toolkit sets them on this system.
const ModeBit kModeBits[] = {
    {QFileDevice::ReadOwner | QFileDevice::ReadUser, S_IRUSR},
    {QFileDevice::WriteOwner | QFileDevice::WriteUser, S_IWUSR},
    {QFileDevice::ExeOwner | QFileDevice::ExeUser, S_IXUSR},
    {QFileDevice::ReadGroup, S_IRGRP},
    {QFileDevice::WriteGroup, S_IWGRP},
    {QFileDevice::ExeGroup, S_IXGRP},
    {QFileDevice::ReadOther, S_IROTH},
    {QFileDevice::WriteOther, S_IWOTH},
    {QFileDevice::ExeOther, S_IXOTH},
};

// One matching flag is enough to set a bit, so ReadOwner without ReadUser still gives S_IRUSR.
mode_t ModeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    for (const ModeBit& bit : kModeBits)
        if (permissions & bit.permissions)
            mode |= bit.mode;
    return mode;
}

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kRandomLetters = 6;

// ".<name>.<6 random letters>" beside the target.
QByteArray TemporaryName(const QString& path)
{
    const QFileInfo info(path);
    // The target's own directory keeps the later rename within one directory, since rename cannot
    // cross file systems.
    QByteArray name = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + '.';
    // The bound leaves out the array's closing NUL, so the index runs from 0 to 61.
    for (int i = 0; i < kRandomLetters; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return name;
}

}  // namespace

// Sets both flags of an owner bit: 0640 gives read and write for owner and user, and read for the
// group.
QFileDevice::Permissions PermissionsOfMode(mode_t mode)
{
    QFileDevice::Permissions permissions;
    for (const ModeBit& bit : kModeBits)
        if (mode & bit.mode)
            permissions |= bit.permissions;
    return permissions;
}

QString TargetOfTemporaryName(const QString& name)
{
    static_assert(kTemporaryNameExtraBytes == 2 + kRandomLetters, "\".\" before the name, \".\" and the letters after");
    // For ".a.conf.Xy12ab", 14 characters long, dot is 7 and the result is "a.conf". A dot below 2
    // would leave no name between the periods.
    const qsizetype dot = name.size() - kRandomLetters - 1;
    if (dot < 2 || !name.startsWith(QLatin1Char('.')) || name.at(dot) != QLatin1Char('.'))
        return QString();
    for (qsizetype i = dot + 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // strchr also finds the closing NUL, and the cast to char would cut a wider character down
        // to a possible letter, so both are ruled out first.
        if (c.unicode() == 0 || c.unicode() > 0x7F || !std::strchr(kLetters, char(c.unicode())))
            return QString();
    }
    return name.mid(1, dot - 1);
}

AtomicFileWriter::AtomicFileWriter(const QString& path, std::optional<QFileDevice::Permissions> permissions)
    : m_path(path), m_permissions(permissions)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

bool AtomicFileWriter::fail(int error)
{
    m_reason = QStringLiteral("cannot write %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(error)));
    discard();
    return false;
}

void AtomicFileWriter::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Resetting both members makes a repeated discard harmless.
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}

bool AtomicFileWriter::open()
{
    discard();
    // Created by name with O_EXCL, so a new file gets the usual permissions
    // through the umask; a secret's file is private from the start.
    const mode_t createMode = m_permissions ? S_IRUSR | S_IWUSR : 0666;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temp = TemporaryName(m_path);
        m_fd = ::open(m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (m_fd < 0 && errno != EEXIST) {
            // Nothing was created under this name, so it is forgotten before fail, whose discard
            // would otherwise unlink it.
            m_temp.clear();
            return fail(errno);
        }
    }
    if (m_fd < 0) {
        m_temp.clear();
        return fail(EEXIST);
    }

    mode_t mode = 0;
    bool setMode = false;
    if (m_permissions) {
        mode = ModeOf(*m_permissions);
        setMode = true;
    } else {
        struct stat st {};
        // lstat does not follow a symbolic link, so only a regular file at the path itself hands
        // on its permission bits.
        if (::lstat(QFile::encodeName(m_path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            mode = st.st_mode & 0777;
            setMode = true;
        }
    }
    // fchmod is not subject to the umask, unlike the mode given to open.
    if (setMode && ::fchmod(m_fd, mode) != 0)
        return fail(errno);
    return true;
}

bool AtomicFileWriter::write(const char* data, qint64 size)
{
    if (m_fd < 0)
        return fail(EBADF);
    // One call may take only part of the data, so the loop advances by what was written; a size of
    // zero succeeds at once.
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : EIO);
        data += n;
        size -= n;
    }
    return true;
}

bool AtomicFileWriter::commit()
{
    if (m_fd < 0)
        return fail(EBADF);
    // Flushed before the rename, so that the target's name does not come to stand for content
    // still unwritten.
    if (::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = m_fd;
    // Given up before close, so that discard after a failed close does not close the same number
    // again.
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(m_temp.constData(), QFile::encodeName(m_path).constData()) != 0)
        return fail(errno);
    // The temporary name no longer exists; clearing it keeps the destructor from unlinking it.
    m_temp.clear();
    return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& content, QString* reason,
                         std::optional<QFileDevice::Permissions> permissions)
{
    AtomicFileWriter writer(path, permissions);
    if (writer.open() && writer.write(content.constData(), content.size()) && writer.commit())
        return true;
    if (reason)
        *reason = writer.reason();
    return false;
}

}  // namespace platform
