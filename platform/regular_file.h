#pragma once
// Reading files that come from outside the program (a scenario, a saved
// state, a language file, "setup.ini"): only a regular file is read, a link
// at its name is never followed, and a FIFO or a device put in its place is
// refused without being waited on or read from.

#include <optional>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace platform {

// Opens path with the open(2) flags (O_NOFOLLOW, O_NONBLOCK and O_CLOEXEC are
// added) when it is a regular file, or, with O_CREAT, when nothing is there:
// the descriptor, in blocking mode. -1, with a reason that names path,
// otherwise.
int OpenRegularDescriptor(const QString& path, int flags, QString* reason = nullptr);

// Opens path for reading into file when it is a regular file. False, with a
// reason that names path, otherwise; file is then left closed.
bool OpenRegularFile(QFile& file, const QString& path, QString* reason = nullptr);

// The whole content of the regular file path when it holds at most maxBytes;
// nothing, with the reason, for a larger file or one that cannot be read.
// systemError, when given, is the system's error number of the call that
// failed (ENOENT for a missing file), 0 when the file was refused for what it
// is or for its size.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, QString* reason = nullptr,
                                          int* systemError = nullptr);

}  // namespace platform
