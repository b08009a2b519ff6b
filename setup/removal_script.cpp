#include "setup/removal_script.h"

#include <optional>

#include <QFile>

#include "platform/atomic_file.h"
#include "setup/accepted_record.h"
#include "setup/package_layout.h"
#include "setup/program_start.h"
#include "setup/setup_message.h"
#include "setup/user_scope.h"

namespace {

// 'text' for sh: nothing inside single quotes is special but the quote,
// which closes, is escaped and opens again.
QByteArray ShellQuoted(const QString& text)
{
    QByteArray bytes = QFile::encodeName(text);
    bytes.replace('\'', "'\\''");
    return '\'' + bytes + '\'';
}

}  // namespace

// The script deletes itself before D and empties D of the Images folder
// first, so D goes when the manager left nothing of its own in it (a script
// that removed D while it and the Images folder still lay inside never
// could).
QByteArray RemovalScriptText(const SETUP_INFO& info, pid_t pid)
{
    QByteArray s =
        "#!/bin/sh\n"
        "# Finishes the removal once the installer has ended.\n"
        "PATH=/usr/bin:/bin\n"
        "export PATH\n";
    // Run as the user whose installation it was, the script may not signal
    // a root installer, but still sees it in /proc.
    if (pid > 1) {
        const QByteArray n = QByteArray::number(pid);
        s += "while kill -0 " + n + " 2>/dev/null || [ -d /proc/" + n + " ]; do\n    sleep 1\ndone\n";
    }
    s += "rm -rf -- " + ShellQuoted(UninstallFolder(info)) + "\n";
    s += "rm -f -- " + ShellQuoted(RemovalScriptPath(info)) + "\n";
    s += "rmdir -- " + ShellQuoted(ImagesFolder(info)) + " 2>/dev/null\n";
    s += "rmdir -- " + ShellQuoted(info.installFolder) + " 2>/dev/null\n";
    s += "exit 0\n";
    return s;
}

bool WriteRemovalBatchHere(const SETUP_INFO& info, pid_t pid)
{
    if (!AcceptSetupInfo(info))
        return false;
    QString error;
    if (!platform::WriteFileAtomically(RemovalScriptPath(info), RemovalScriptText(info, pid), &error,
                                       platform::PermissionsOfMode(0700))) {
        ShowFailMessage(SetupEngine::tr("Fail to write %1!\n%2").arg(RemovalScriptPath(info), error));
        return false;
    }
    platform::StartRequest request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = QStringList{RemovalScriptPath(info)};
    request.workingFolder = QStringLiteral("/");
    request.quietStreams = true;
    if (RunProgram(request) == 0) {
        ShowFailMessage(SetupEngine::tr("Fail to start %1!").arg(RemovalScriptPath(info)));
        return false;
    }
    return true;
}

// The script deletes the installation's folder: for a user's installation it
// is that user's to write and to run.
bool WriteRemovalBatch(const SETUP_INFO& info, pid_t pid)
{
    const std::optional<platform::InvokingUser> owner = InstallationOwner();
    if (!owner)
        return WriteRemovalBatchHere(info, pid);
    const int result = RunInUserScope(*owner, UserScopeWork::WriteRemovalScript, info, pid);
    if (result < 0)
        ShowFailMessage(SetupEngine::tr("Fail to start %1!").arg(RemovalScriptPath(info)));
    return result == 0;
}
