#pragma once
// Replacing a file whole: the content goes into a temporary file beside the
// target, is flushed to the disk and then renamed over the target, so a
// reader meets the old file or the new one, never half of one, and a failed
// write leaves the old file as it was.

#include <QByteArray>
#include <QString>

namespace platform {

// True when path now holds content. On failure, false with the reason in
// reason (when given); the target is untouched and no temporary file stays.
// The folder of path must exist.
bool WriteFileAtomically(const QString& path, const QByteArray& content, QString* reason = nullptr);

}  // namespace platform
