/*
 * Works out, before the toolkit starts, whether a platform it would try has a display for its
 * windows. Platforms lists the candidates and SearchPlatforms walks them in order, stopping at the
 * first that can be used; LacksDisplay and UnopenedDisplay are two readings of that walk, the
 * first without connecting to anything. The environment and the opening of displays come in as
 * functions. FatalMessagesExit stands apart: it swaps the process-wide message handler and keeps
 * its state in two file-level variables.
 */
#include "platform/display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace platform {

namespace {

// The platforms the toolkit tries, in its order.
QStringList Platforms(const QStringList& arguments, const EnvironmentReader& environment)
{
    // The environment is read first so that the command line overrides it. A repeated option
    // leaves its last value, and one at the very end, with no value after it, is ignored.
    QString chosen = QString::fromLocal8Bit(environment("QT_QPA_PLATFORM"));
    for (int i = 1; i + 1 < arguments.size(); ++i)
        if (arguments.at(i) == QLatin1String("-platform") || arguments.at(i) == QLatin1String("--platform"))
            chosen = arguments.at(i + 1);
    QStringList names;
    for (const QString& entry : chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Options are cut off at the first colon: "wayland;xcb:a=b" gives wayland, then xcb.
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    if (!names.isEmpty())
        return names;
    if (!environment("WAYLAND_DISPLAY").isEmpty() || environment("XDG_SESSION_TYPE") == "wayland")
        names << QStringLiteral("wayland");
    names << QStringLiteral("xcb");
    return names;
}

struct Search {
    bool usable = false;
    QByteArray unopened;  // the first display tried that did not open
};

Search SearchPlatforms(const QStringList& arguments, const EnvironmentReader& environment,
                       const DisplayOpener& opens)
{
    Search search;
    for (const QString& name : Platforms(arguments, environment)) {
        const char* variable = name == QLatin1String("xcb")           ? "DISPLAY"
                               : name.startsWith(QLatin1String("wayland")) ? "WAYLAND_DISPLAY"
                                                                         : nullptr;
        if (!variable) {
            search.usable = true;
            break;
        }
        const QByteArray display = environment(variable);
        if (display.isEmpty())
            continue;
        if (opens(name, display)) {
            search.usable = true;
            break;
        }
        if (search.unopened.isEmpty())
            search.unopened = display;
    }
    return search;
}

bool XDisplayOpens(const QByteArray& display)
{
    // xcb_connect returns an object even on failure, so the error state decides, not a null
    // pointer.
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);  // also frees a connection in error
    return opened;
}

bool WaylandSocketOpens(const QByteArray& display, const QByteArray& runtimeFolder)
{
    if (!display.startsWith('/') && runtimeFolder.isEmpty())
        return false;
    const QByteArray path = display.startsWith('/') ? display : runtimeFolder + '/' + display;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero: with a 108-byte sun_path, 107 bytes is
    // the longest accepted.
    if (size_t(path.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()) + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    int rc = 0;
    do
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    while (rc != 0 && errno == EINTR);
    ::close(fd);
    return rc == 0;
}

QtMessageHandler g_previousHandler = nullptr;
const char* g_program = "";

void ExitOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s: %s\n", g_program, qPrintable(message));
        // Ends without running static destructors or atexit handlers, and without returning to Qt,
        // which would abort.
        std::_Exit(1);
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

DisplayOpener SystemDisplayOpener(const EnvironmentReader& environment)
{
    return [environment](const QString& platform, const QByteArray& display) {
        if (platform == QLatin1String("xcb"))
            return XDisplayOpens(display);
        return WaylandSocketOpens(display, environment("XDG_RUNTIME_DIR"));
    };
}

bool LacksDisplay(const QStringList& arguments, const EnvironmentReader& environment)
{
    // With an opener that accepts everything, a platform counts as soon as its variable is
    // non-empty.
    return !SearchPlatforms(arguments, environment, [](const QString&, const QByteArray&) { return true; }).usable;
}

QByteArray UnopenedDisplay(const QStringList& arguments, const EnvironmentReader& environment,
                           const DisplayOpener& opens)
{
    const Search search = SearchPlatforms(arguments, environment, opens);
    return search.usable ? QByteArray() : search.unopened;
}

FatalMessagesExit::FatalMessagesExit(const char* program)
{
    // Kept as a pointer, not copied, so the text must outlive the handler; set before the handler
    // can run.
    g_program = program;
    g_previousHandler = qInstallMessageHandler(ExitOnFatal);
}

void FatalMessagesExit::end()
{
    // Restores once: a second call, such as the destructor's after an explicit end, leaves a
    // handler installed since then in place.
    if (!m_ended)
        qInstallMessageHandler(g_previousHandler);
    m_ended = true;
}

}  // namespace platform
