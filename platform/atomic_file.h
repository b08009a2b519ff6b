#pragma once
// Replacing a file whole: the content goes into a temporary file beside the
// target, is flushed to the disk and then renamed over the target, so a
// reader meets the old file or the new one, never half of one, and a failed
// write leaves the old file as it was.

#include <optional>

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace platform {

// True when path now holds content. On failure, false with the reason in
// reason (when given); the target is untouched and no temporary file stays.
// The folder of path must exist. With permissions, the file gets exactly
// those, set before any content is in it (a file that holds a secret);
// without, a replaced file keeps its own and a new one gets the usual ones.
bool WriteFileAtomically(const QString& path, const QByteArray& content, QString* reason = nullptr,
                         std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Read and write for the owner only (mode 0600).
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace platform
