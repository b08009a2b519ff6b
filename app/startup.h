#pragma once
// The manager's start-up and shutdown around its main window.

#include <functional>

#include <QString>
#include <QStringList>

// Whether the command line (program name first) asks for a hidden start.
bool StartsHidden(const QStringList& arguments);

namespace app {
class EndingSignals;
}

// main's steps from the folders to the end of the event loop, with the
// application object made. programFolder holds the skin and "setup.ini"; the
// application folder for the files the manager writes is chosen from it
// (platform::ApplicationFolder). installDrives, when given, installs the
// drive layer once this process holds the instance lock (a second instance
// touches no drive and no saved state); its false ends the start with 2.
// A signal that endings takes ends the manager as Quit does, at any moment:
// before the first discovery nothing is touched, during it the drive under
// way is restored and no other is touched, and no window is made; later the
// event loop ends and the window's end waits for what runs. Returns 1 at once
// when another instance runs, else the event loop's exit code (0 after a
// signal, which endings->received() then names).
int RunManager(const QStringList& arguments, const QString& programFolder,
               const std::function<bool()>& installDrives = {}, app::EndingSignals* endings = nullptr);
