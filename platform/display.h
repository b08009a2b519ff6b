#pragma once
// Whether a program can show its windows. The toolkit tries its platforms
// in turn and aborts the program when none of them starts, as when the
// display it was given cannot be opened; so both programs ask here first
// and say what is wrong.

#include <functional>

#include <QByteArray>
#include <QStringList>

namespace platform {

using EnvironmentReader = std::function<QByteArray(const char* name)>;

// Whether the display of a platform opens: for "xcb" the X display named
// (connected to as the toolkit does, through libxcb), for a "wayland..."
// platform the compositor's socket (the name, a path or a name in
// XDG_RUNTIME_DIR). Tests put their own in its place.
using DisplayOpener = std::function<bool(const QString& platform, const QByteArray& display)>;
DisplayOpener SystemDisplayOpener(const EnvironmentReader& environment);

// The platforms are the one chosen ("-platform NAME" on the command line,
// else QT_QPA_PLATFORM; "name:options", several separated by ';'), else the
// toolkit's own order: a wayland platform when WAYLAND_DISPLAY is set or
// XDG_SESSION_TYPE is "wayland", then xcb. A platform that needs no display
// (offscreen, minimal, vnc ...) can always be used; xcb needs DISPLAY, a
// wayland platform WAYLAND_DISPLAY.

// Whether no platform tried can be used because its display variable is
// not set: the program has no display at all.
bool LacksDisplay(const QStringList& arguments, const EnvironmentReader& environment);

// The display that is set but does not open, when no platform tried can be
// used (the first such display tried); empty when one can be used or no
// display is set.
QByteArray UnopenedDisplay(const QStringList& arguments, const EnvironmentReader& environment,
                           const DisplayOpener& opens);

// While one lives, a fatal message of the toolkit, which would abort the
// program (a platform that does not start although its display opened), is
// written to standard error after the program's name and ends the program
// with status 1. Made around the application object's construction.
class FatalMessagesExit {
public:
    explicit FatalMessagesExit(const char* program);
    ~FatalMessagesExit() { end(); }
    // Fatal messages abort again, as before.
    void end();
    FatalMessagesExit(const FatalMessagesExit&) = delete;
    FatalMessagesExit& operator=(const FatalMessagesExit&) = delete;

private:
    bool m_ended = false;
};

}  // namespace platform
