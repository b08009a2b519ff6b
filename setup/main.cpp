// The installer: "setup" installs the manager with its wizard, "setup s"
// installs without a window, "setup delpkg" removes an installation.

#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include "setup/setup_app.h"

namespace {

// The program's own full path, links resolved, as the system started it.
QString ModulePath(const char* argv0)
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return self.isEmpty() ? QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath() : self;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList params;
    for (int i = 1; i < argc; ++i)
        params << QString::fromLocal8Bit(argv[i]);

    std::unique_ptr<QCoreApplication> app;
    CSetupApp setup(params, ModulePath(argv[0]));
    // The silent installation needs no display: it runs where there is none.
    setup.SetApplicationMaker([&app, &argc, argv](bool withWindows) {
        if (withWindows)
            app = std::make_unique<QApplication>(argc, argv);
        else
            app = std::make_unique<QCoreApplication>(argc, argv);
    });
    return setup.Run();
}
