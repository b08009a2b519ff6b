#pragma once
// Displays for the tests of programs that cannot open theirs.

#include <QString>

// An X display name (":97" or the next free number) with no server behind
// it: neither its socket nor its lock file is there.
QString DisplayWithoutServer();
