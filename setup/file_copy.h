#pragma once
// Writing a file into place atomically: the content goes to a temporary file
// beside the target, which is given its mode (and owner) and synced, and is
// then renamed over the target. A program that is running keeps its old
// file; the target never holds half a copy, and a link standing at the
// target's name is replaced, never followed.

#include <sys/types.h>

#include <optional>

#include <QByteArray>
#include <QString>

// Who a written file belongs to, when not to this process's user.
struct FileOwner {
    uid_t uid = 0;
    gid_t gid = 0;
};

// Copies a regular file; on failure the target is as it was and the reason
// is set.
bool CopyFileAtomically(const QString& source, const QString& target, mode_t mode, QString* error = nullptr);

// Writes the bytes as the whole new content of the target.
bool WriteBytesAtomically(const QString& target, const QByteArray& bytes, mode_t mode, QString* error = nullptr,
                          const std::optional<FileOwner>& owner = std::nullopt);
