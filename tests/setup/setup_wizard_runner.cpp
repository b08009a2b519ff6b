// The setup program with a user who goes through its wizard, for tests that
// must run it as a process of its own (killed part-way, or under another
// user's name):
//
//     setup_wizard_runner <module path> [parameters]
//
// runs the program as setup's main does, as if started from the module
// path, then shows the wizard, clicks its start button, waits for the end,
// unticks the launch box and clicks Finish. Each message box is answered at
// once and printed on standard error as "box: <text>"; the wizard's last
// message as "wizard: <text>". With KV_WIZARD_BEFORE_FINISH naming a
// program, that program is run to its end while the wizard waits on its
// last page, before Finish. The exit status is the program's. Started
// with setup's own parameter for work in a user's scope (setup/user_scope.h),
// it does that work as setup would.

#include <unistd.h>

#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "setup/label_ctrl.h"
#include "setup/message_box.h"
#include "setup/setup_app.h"
#include "setup/setup_dlg.h"
#include "setup/user_scope.h"

namespace {

void Print(const char* what, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", what, text.toLocal8Bit().constData());
    std::fflush(stderr);
}

QAbstractButton* Button(CSetupDlg& dlg, int id)
{
    return static_cast<QAbstractButton*>(dlg.GetDlgItem(id));
}

int GoThrough(CSetupDlg& dlg)
{
    dlg.show();
    Button(dlg, CSetupDlg::IDC_START)->click();
    QElapsedTimer timer;
    timer.start();
    while (dlg.Result() == CSetupDlg::WorkResult::NotRun && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::yieldCurrentThread();
    }
    Print("wizard", static_cast<CLabelCtrl*>(dlg.GetDlgItem(CSetupDlg::IDC_MESSAGE))->GetCaption());
    if (const QString meanwhile = qEnvironmentVariable("KV_WIZARD_BEFORE_FINISH"); !meanwhile.isEmpty())
        Print("meanwhile", QString::number(QProcess::execute(meanwhile, {})));
    auto* launch = static_cast<CBmpBtnCtrl*>(dlg.GetDlgItem(CSetupDlg::IDC_LAUNCH));
    if (launch->isVisibleTo(&dlg) && launch->GetChecked())
        launch->click();
    Button(dlg, CSetupDlg::IDOK)->click();
    return dlg.result() == QDialog::Accepted ? CSetupDlg::IDOK : CSetupDlg::IDCANCEL;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <module path> [parameters]\n", argv[0]);
        return 64;
    }
    QApplication application(argc, argv);
    if (argc == 2 && QLatin1String(argv[1]) == QLatin1String(kUserScopeParameter))
        return CSetupApp({QLatin1String(kUserScopeParameter)}, QString()).Run();
    QStringList params;
    for (int i = 2; i < argc; ++i)
        params << QString::fromLocal8Bit(argv[i]);
    CSetupApp setup(params, QString::fromLocal8Bit(argv[1]));
    SetMessageBoxHook([](const QString&, const QString& text) { Print("box", text); });
    setup.SetDialogRunner(GoThrough);
    return setup.Run();
}
