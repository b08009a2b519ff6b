#pragma once
// A small writer of looping animated GIF files: one global palette of up to
// 256 colours chosen from all frames, frames stored whole.

#include <QImage>
#include <QList>
#include <QString>

// Writes the frames (all of one size) with delayMs between them, looping for
// ever. Returns false when the file could not be written.
bool WriteAnimatedGif(const QString& path, const QList<QImage>& frames, int delayMs);
