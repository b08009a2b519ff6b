#pragma once
// Copying a package file into place atomically (platform/atomic_file.h): a
// program that is running keeps its old file, the target never holds half a
// copy, and a link standing at the target's name is replaced, never
// followed. The copy streams, so a large program is never held whole.

#include <sys/types.h>

#include <QString>

// Whether source is a regular file the copy can read (a link to one
// counts), opened without waiting on a pipe in its place.
bool IsCopyableFile(const QString& source);

// Copies a regular file and gives the copy mode; on failure the target is
// as it was and the reason is set.
bool CopyFileAtomically(const QString& source, const QString& target, mode_t mode, QString* error = nullptr);
