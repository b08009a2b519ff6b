// The installer: "setup" installs the manager with its wizard, "setup s"
// installs without a window, "setup delpkg" removes an installation.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include "platform/display.h"
#include "platform/standard_streams.h"
#include "platform/user_paths.h"
#include "setup/setup_app.h"

namespace {

// The toolkit keeps its runtime files in XDG_RUNTIME_DIR, and complains on
// standard error when that is unset (as sudo leaves it) or not this user's
// (as sudo -E leaves it): it is given this user's own folder, as their
// session has it.
void UseOwnRuntimeFolder()
{
    const std::string own = platform::RuntimeFolder();
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if ((!set || own != set) && platform::IsPrivateFolderOf(own, ::getuid()))
        ::setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
}

// The program's own full path, links resolved, as the system started it.
QString ModulePath(const char* argv0)
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return self.isEmpty() ? QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath() : self;
}

}  // namespace

int main(int argc, char** argv)
{
    // Before any open: a closed stream's number would go to a file (the lock
    // file), and the messages with it.
    platform::OpenClosedStandardStreams();
    QStringList params;
    for (int i = 1; i < argc; ++i)
        params << QString::fromLocal8Bit(argv[i]);

    std::unique_ptr<QCoreApplication> app;
    CSetupApp setup(params, ModulePath(argv[0]));
    // The silent installation needs no display: it runs where there is none.
    // Without one, with one that does not open, or on a platform without a
    // screen (linuxfb without a frame buffer), the wizard cannot start; that
    // is said, not crashed on.
    bool screenless = false;
    setup.SetApplicationMaker([&app, &argc, argv, params, &screenless](bool withWindows,
                                                                       CSetupApp::DisplayFailure& failure) {
        const QStringList arguments = QStringList{QStringLiteral("setup")} + params;
        const platform::EnvironmentReader environment = [](const char* name) { return qgetenv(name); };
        if (withWindows && !platform::LacksDisplay(arguments, environment)) {
            failure.unopened =
                platform::UnopenedDisplay(arguments, environment, platform::SystemDisplayOpener(environment));
            if (failure.unopened.isEmpty()) {
                UseOwnRuntimeFolder();
                platform::FatalMessagesExit fatalExits("setup");
                app = std::make_unique<QApplication>(argc, argv);
                fatalExits.end();
                // The first window would abort the program.
                if (!QGuiApplication::screens().isEmpty())
                    return true;
                failure.screenless = QGuiApplication::platformName();
                screenless = true;
                return false;
            }
        }
        app = std::make_unique<QCoreApplication>(argc, argv);
        return !withWindows;
    });
    const int status = setup.Run();
    if (screenless) {
        // Nothing was changed; the platform's own end, which cannot undo what
        // it set up for a screen it never had, is skipped.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
