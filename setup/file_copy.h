#pragma once
// Copying a file into place atomically: the copy is written to a temporary
// file beside the target, given its mode and synced, and then renamed over
// the target. A program that is running keeps its old file; the target never
// holds half a copy.

#include <sys/types.h>

#include <QString>

// Copies a regular file; on failure the target is as it was and the reason
// is set.
bool CopyFileAtomically(const QString& source, const QString& target, mode_t mode, QString* error = nullptr);
