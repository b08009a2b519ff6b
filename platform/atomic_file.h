#pragma once
// Replacing a file whole: the content goes into a temporary file beside the
// target, is flushed to the disk and then renamed over the target, so a
// reader meets the old file or the new one, never half of one, and a failed
// write leaves the old file as it was. A program that runs from the target
// keeps its old file, and a link standing at the target's name is replaced,
// never followed.

#include <sys/types.h>

#include <optional>

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace platform {

// Read and write for the owner only (mode 0600).
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The permissions of a Unix mode such as 0644 or 0755 (its 0777 bits).
QFileDevice::Permissions PermissionsOfMode(mode_t mode);

// The temporary file of a target named N is ".N.XXXXXX" beside it (six
// letters or digits): its name is this many bytes longer than N's, so N may
// be at most 255 bytes less this long.
constexpr int kTemporaryNameExtraBytes = 8;

// The target's file name when name is one a writer gives a temporary file
// (".N.XXXXXX"), else an empty text. Both are names without a folder.
QString TargetOfTemporaryName(const QString& name);

// True when path now holds content. On failure, false with the reason in
// reason (when given); the target is untouched and no temporary file stays.
// The folder of path must exist. With permissions, the file gets exactly
// those, set before any content is in it (a file that holds a secret);
// without, a replaced file keeps its own and a new one gets the usual ones.
// A file is always this process's user's: what is made for another user is
// written by a process that has become that user.
bool WriteFileAtomically(const QString& path, const QByteArray& content, QString* reason = nullptr,
                         std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The same, for content that comes in pieces (a copy too large to hold):
// open, write as often as needed, commit. A writer that goes away without a
// successful commit removes its temporary file and leaves the target alone.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path, std::optional<QFileDevice::Permissions> permissions = std::nullopt);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool open();
    bool write(const char* data, qint64 size);
    bool commit();
    // Why the last step failed: "cannot write <path>: <cause>".
    QString reason() const { return m_reason; }

private:
    bool fail(int error);
    void discard();

    QString m_path;
    std::optional<QFileDevice::Permissions> m_permissions;
    QByteArray m_temp;
    int m_fd = -1;
    QString m_reason;
};

}  // namespace platform
