#pragma once
// The built manager run as a user runs it, on the drives named, from a copy
// in a folder of its own (which it takes as its application folder), with a
// private runtime folder. A manager that comes up is asked to close once it
// listens for requests, which it does after its first discovery.

#include <string>

#include <QString>

struct ManagerRun {
    int exitCode = -1;   // -1 when it could not run or did not end within a minute
    std::string errors;  // its standard error
};

ManagerRun RunManagerOnDrives(const QString& binary, const std::string& drives, const QString& dataHome);
