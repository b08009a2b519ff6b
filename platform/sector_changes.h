#pragma once
// Sectors the manager has changed on a disk and not yet written back, counted
// for the whole process. A stop of the process (Ctrl-Z) waits until none is
// open, and holds new ones back until it is over, so the process never rests
// stopped with a disk changed.

#include <functional>

namespace platform {

// A sector that is to be written back is about to be changed. Waits while a
// stop is held, unless this thread has a change open already: that one must
// be able to go on to its restore.
void BeginSectorChange();
// That sector is back, or can no longer be put back.
void EndSectorChange();
// The changes open now, in every thread.
int OpenSectorChanges();

// Holds every new change back, for a stop. True when none is open now;
// otherwise noneOpen is called once, by the thread that ends the last one.
bool HoldSectorChanges(std::function<void()> noneOpen);
// Lets the held changes go on.
void ReleaseSectorChanges();

}  // namespace platform
