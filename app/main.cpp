// KVRaidMgr: the RAID manager.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include <QApplication>
#include <QScreen>

#include "app/drive_choice.h"
#include "app/ending_signals.h"
#include "app/startup.h"
#include "platform/display.h"
#include "platform/drive_layer.h"
#include "platform/standard_streams.h"
#include "shell/process_objects.h"

int main(int argc, char** argv)
{
    // Before any open: a closed stream's number would go to a file.
    platform::OpenClosedStandardStreams();
    // Before any thread starts: the threads inherit the mask that lets each
    // take one, and the signals that end or stop the manager reach it only
    // through EndingSignals.
    app::CatchEndingSignals();

    // Without a display, or with one that does not open, the toolkit would
    // abort: say what is wrong.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const platform::EnvironmentReader environment = [](const char* name) { return qgetenv(name); };
    if (platform::LacksDisplay(arguments, environment)) {
        std::fprintf(stderr, "KVRaidMgr needs a graphical display (DISPLAY or WAYLAND_DISPLAY).\n");
        return 1;
    }
    const QByteArray unopened =
        platform::UnopenedDisplay(arguments, environment, platform::SystemDisplayOpener(environment));
    if (!unopened.isEmpty()) {
        std::fprintf(stderr, "KVRaidMgr cannot open the display %s\n", unopened.constData());
        return 1;
    }

    std::unique_ptr<platform::DriveLayer> layer;
    // Drives are set up only once this process is the one running manager.
    auto installDrives = [&layer] {
        std::string error;
        std::string notice;
        layer = app::ChooseDriveLayer(std::getenv("KVRAID_DRIVES"), error, &notice);
        if (!layer) {
            // One line for each refused drive, each with the program's name.
            std::istringstream lines(error);
            std::string line;
            while (std::getline(lines, line))
                std::fprintf(stderr, "KVRaidMgr: %s\n", line.c_str());
            return false;
        }
        if (!notice.empty())
            std::fprintf(stderr, "KVRaidMgr: %s\n", notice.c_str());
        platform::setDriveLayer(layer.get());
        return true;
    };

    int rc = 0;
    int endingSignal = 0;
    {
        RegisterShellResources();
        platform::FatalMessagesExit fatalExits("KVRaidMgr");
        QApplication app(argc, argv);
        fatalExits.end();
        // A platform that started without a screen (linuxfb without a frame
        // buffer) would abort at the first window. Nothing is open yet; the
        // platform's own end is skipped, as after a fatal message.
        if (QGuiApplication::screens().isEmpty()) {
            std::fprintf(stderr, "KVRaidMgr cannot start the display platform %s: it has no screen.\n",
                         qPrintable(QGuiApplication::platformName()));
            std::fflush(nullptr);
            std::_Exit(1);
        }
        app::EndingSignals endings;
        rc = RunManager(QCoreApplication::arguments(), QCoreApplication::applicationDirPath(), installDrives,
                        &endings);
        endingSignal = endings.received();
    }
    platform::setDriveLayer(nullptr);
    layer.reset();
    // Everything is restored and closed: the status now tells the signal.
    if (endingSignal)
        app::EndBySignal(endingSignal);
    return rc;
}
