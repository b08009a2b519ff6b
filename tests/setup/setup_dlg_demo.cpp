// Shows the installer's wizard in one of its states, for a look on a real
// desktop (nothing is installed or removed):
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/setup/setup_dlg_demo
//       --package build/package --state working --remove --language JPN --quit-after 3000 &
//   import -window root shot.png
//
// States: ready, working (the bar part of the way), done, failed.

#include <QApplication>
#include <QTimer>

#include "setup/setup_app.h"
#include "setup/setup_dlg.h"

namespace {

QString Option(const QStringList& args, const QString& name, const QString& fallback)
{
    const int at = args.indexOf(name);
    return at > 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InitSetupResources();
    const QStringList args = app.arguments();
    const QString package = Option(args, QStringLiteral("--package"), QStringLiteral("package")) + QLatin1Char('/');
    const QString state = Option(args, QStringLiteral("--state"), QStringLiteral("ready"));
    const QString abbreviation = Option(args, QStringLiteral("--language"), QStringLiteral("ENU"));
    const int removal = args.contains(QStringLiteral("--remove")) ? 1 : 0;

    const std::optional<SetupLanguage> language =
        SetupLanguage::Load(package + QStringLiteral("setup") + abbreviation + QStringLiteral(".dll"), abbreviation);
    CSetupDlg dlg(package, removal, language ? &*language : nullptr);
    if (state != QLatin1String("ready")) {
        SetupProgressEvent start(removal ? CSetupDlg::kRemoveStart : CSetupDlg::kInstallStart, 0);
        QCoreApplication::sendEvent(&dlg, &start);
        for (int tick = 0; tick < 9; ++tick)
            dlg.OnTimer(CSetupDlg::kProgressTimer);
    }
    if (state == QLatin1String("done") || state == QLatin1String("failed")) {
        const bool ok = state == QLatin1String("done");
        SetupProgressEvent end(removal ? (ok ? CSetupDlg::kRemoveEnd : CSetupDlg::kRemoveFailed)
                                       : (ok ? CSetupDlg::kInstallEnd : CSetupDlg::kInstallFailed),
                               1);
        QCoreApplication::sendEvent(&dlg, &end);
    }
    dlg.show();
    dlg.activateWindow();

    const int quit = Option(args, QStringLiteral("--quit-after"), QStringLiteral("0")).toInt();
    if (quit > 0)
        QTimer::singleShot(quit, &app, &QApplication::quit);
    return app.exec();
}
