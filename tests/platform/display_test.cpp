// Whether a program can show its windows: the platforms the toolkit tries,
// the display each needs, and whether that display opens.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/display.h"
#include "tests/support/displays.h"

namespace {

using Environment = std::map<std::string, QByteArray>;

// Captures the map by reference, so it must outlive the returned reader, and a change made to it
// later shows in the next lookup. The last test relies on this when it clears its environment.
platform::EnvironmentReader Reader(const Environment& environment)
{
    return [&environment](const char* name) {
        const auto it = environment.find(name);
        // An unset variable reads as an empty array, which compares equal to one set to nothing.
        return it == environment.end() ? QByteArray() : it->second;
    };
}

// Puts a program name first, as in argv, so a case without arguments still yields a list of one.
QStringList Arguments(const QStringList& rest)
{
    return QStringList{QStringLiteral("KVRaidMgr")} + rest;
}

// A list of platforms lacks a display only when none in it can do without one or has its own
// variable set: "wayland;offscreen" passes with nothing set, while "xcb" fails although
// WAYLAND_DISPLAY is there. The command line outweighs QT_QPA_PLATFORM, and a session type alone
// names no display.
TEST(Display, ADisplayIsLackingOnlyForAPlatformThatDrawsOnOne)
{
    const struct {
        Environment environment;
        QStringList arguments;
        bool lacks;
    } cases[] = {
        {{}, {}, true},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {}, true},
        {{{"DISPLAY", ":0"}}, {}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false},
        {{{"XDG_SESSION_TYPE", "wayland"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
        {{{"QT_QPA_PLATFORM", "minimal"}}, {}, false},
        {{{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, {}, false},
        {{{"QT_QPA_PLATFORM", "xcb"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "wayland;offscreen"}}, {}, false},
        // Every wayland platform draws on the compositor's display.
        {{{"QT_QPA_PLATFORM", "wayland-egl"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "wayland-brcm"}}, {}, true},
        {{{"QT_QPA_PLATFORM", "wayland-xcomposite-glx;xcb"}}, {}, true},
        {{}, {"-platform", "offscreen"}, false},
        {{}, {"min", "--platform", "minimal"}, false},
        {{}, {"-platform", "wayland-egl"}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {"-platform", "xcb"}, true},
        {{}, {"-platform"}, true},
    };
    for (const auto& c : cases) {
        const QStringList arguments = Arguments(c.arguments);
        EXPECT_EQ(platform::LacksDisplay(arguments, Reader(c.environment)), c.lacks)
            << arguments.join(QLatin1Char(' ')).toStdString() << " with " << c.environment.size() << " variables";
    }
}

// The platforms in the toolkit's order; the first that can be used ends the
// search, and only when none can is the first display that did not open
// named.
TEST(Display, TheFirstDisplayThatDoesNotOpenIsNamedWhenNoPlatformCanBeUsed)
{
    const struct {
        Environment environment;
        QStringList arguments;
        // Empty when some platform can be used, or when no display is named at all. With a wayland
        // session type and only DISPLAY=:97 set, the answer is ":97", since wayland has no display
        // name to report.
        QByteArray unopened;
    } cases[] = {
        {{{"DISPLAY", ":97"}}, {}, ":97"},
        {{{"DISPLAY", ":0"}}, {}, ""},
        {{{"WAYLAND_DISPLAY", "stale"}}, {}, "stale"},
        {{{"WAYLAND_DISPLAY", "stale"}, {"DISPLAY", ":97"}}, {}, "stale"},
        {{{"WAYLAND_DISPLAY", "stale"}, {"DISPLAY", ":0"}}, {}, ""},
        {{{"WAYLAND_DISPLAY", "live"}, {"DISPLAY", ":97"}}, {}, ""},
        {{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":97"}}, {}, ":97"},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":97"}, {"WAYLAND_DISPLAY", "live"}}, {}, ":97"},
        {{{"QT_QPA_PLATFORM", "wayland-egl"}, {"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "stale"}}, {}, "stale"},
        {{{"QT_QPA_PLATFORM", "xcb;offscreen"}, {"DISPLAY", ":97"}}, {}, ""},
        {{{"DISPLAY", ":97"}}, {"-platform", "offscreen"}, ""},
        {{}, {}, ""},  // no display at all: LacksDisplay's case
    };
    // Stands in for real connections: only ":0" opens for xcb and only "live" for the wayland
    // platforms, so ":97" and "stale" fail wherever the tests run.
    const platform::DisplayOpener opens = [](const QString& platform, const QByteArray& display) {
        return (platform == QLatin1String("xcb") && display == ":0")
               || (platform.startsWith(QLatin1String("wayland")) && display == "live");
    };
    for (const auto& c : cases) {
        const QStringList arguments = Arguments(c.arguments);
        EXPECT_EQ(platform::UnopenedDisplay(arguments, Reader(c.environment), opens), c.unopened)
            << arguments.join(QLatin1Char(' ')).toStdString() << " with " << c.environment.size() << " variables";
    }
}

// A compositor's socket opens where it listens, by name in the runtime
// folder or by path; an X display opens where a server runs (a private
// Xvfb), never where none does.
TEST(Display, TheSystemsDisplaysOpenWhereAServerListens)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray folder = QFile::encodeName(runtime.path());
    const QByteArray live = folder + "/wayland-live";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The extra byte copies the terminating null that QByteArray keeps after its data.
    std::memcpy(addr.sun_path, live.constData(), size_t(live.size()) + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Nothing ever accepts here: a connect to a local stream socket succeeds once it is queued,
    // and a backlog of 4 has room for the two opens below.
    ASSERT_EQ(::listen(listener, 4), 0);
    // A regular file at a socket's name shows that existing is not enough; something must listen
    // there.
    QFile plain(runtime.filePath(QStringLiteral("wayland-file")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    Environment environment{{"XDG_RUNTIME_DIR", folder}};
    const platform::DisplayOpener opens = platform::SystemDisplayOpener(Reader(environment));
    EXPECT_TRUE(opens(QStringLiteral("wayland"), "wayland-live"));
    EXPECT_TRUE(opens(QStringLiteral("wayland-egl"), live));
    EXPECT_FALSE(opens(QStringLiteral("wayland"), "wayland-gone"));
    EXPECT_FALSE(opens(QStringLiteral("wayland"), "wayland-file"));
    EXPECT_FALSE(opens(QStringLiteral("xcb"), DisplayWithoutServer().toLatin1()));
    EXPECT_FALSE(opens(QStringLiteral("xcb"), "not a display"));
    // The opener was made before this and the listener is still up, so the failure below comes
    // from the runtime folder being looked up at each call.
    environment.clear();
    EXPECT_FALSE(opens(QStringLiteral("wayland"), "wayland-live")) << "no runtime folder to look in";
    ::close(listener);

    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    // The skip leaves the test here, after the wayland checks have already counted.
    if (xvfb.isEmpty())
        GTEST_SKIP() << "no Xvfb to open a display on";
    // The shell receives the path as $0, so it needs no quoting inside the script, and exec
    // replaces the shell so that terminate() reaches Xvfb itself.
    QProcess server;
    // The server writes the number it took once it accepts connections.
    server.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec \"$0\" -displayfd 1 -nolisten tcp -screen 0 64x64x24"), xvfb});
    ASSERT_TRUE(server.waitForStarted());
    QByteArray number;
    // The number may arrive in pieces, so reading goes on to the newline; a wait that fails after
    // 30 s or at the server's exit ends the loop, and the assertion below reports it.
    while (!number.contains('\n') && server.waitForReadyRead(30000))
        number += server.readAllStandardOutput();
    ASSERT_TRUE(number.contains('\n')) << "Xvfb did not start";
    // Output of "5\n" becomes the display ":5".
    EXPECT_TRUE(opens(QStringLiteral("xcb"), ":" + number.trimmed()));
    server.terminate();
    // Reaps the server before the QProcess is destroyed, which would otherwise kill it while still
    // running.
    server.waitForFinished();
}

}  // namespace
