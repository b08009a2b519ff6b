#pragma once
// A program started with a standard stream closed (`setup s 2>&-`) would
// hand that number to the next file it opens, and its messages would land
// in that file (a lock file, a settings file). Both programs call this first
// thing in main, before any other open.

namespace platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed.
void OpenClosedStandardStreams();

}  // namespace platform
