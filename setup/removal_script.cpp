#include "setup/removal_script.h"

#include <sys/stat.h>

#include <optional>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "platform/atomic_file.h"
#include "platform/registry_store.h"
#include "platform/setup_query.h"
#include "setup/accepted_record.h"
#include "setup/package_layout.h"
#include "setup/program_start.h"
#include "setup/setup_message.h"
#include "setup/setup_registry.h"
#include "setup/user_scope.h"

namespace {

// 'text' for sh: nothing inside single quotes is special but the quote,
// which closes, is escaped and opens again.
QByteArray ShellQuoted(const QByteArray& text)
{
    QByteArray bytes = text;
    bytes.replace('\'', "'\\''");
    return '\'' + bytes + '\'';
}

QByteArray ShellQuoted(const QString& path)
{
    return ShellQuoted(QFile::encodeName(path));
}

// "device:inode" of what stands at path, as stat -c %d:%i prints it; empty
// when nothing does.
QByteArray Identity(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArray();
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino));
}

// The removal entry's UninstallString as a string of the store's JSON,
// quotes and all.
QByteArray RegisteredText(const SETUP_INFO& info)
{
    const QByteArray array = QJsonDocument(QJsonArray{UninstallStringData(info)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

bool Present(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Installed again since the removal emptied D: a manager or setup.ini of
// another installation is there, or the store registers D again.
bool InstalledAgain(const SETUP_INFO& info)
{
    if (Present(ManagerPath(info)) || Present(info.installFolder + QStringLiteral("/setup.ini")))
        return true;
    const std::optional<platform::RegValue> registered =
        platform::registryStore().value(RemovalEntryKey(info), QStringLiteral("UninstallString"));
    return registered && registered->text == UninstallStringData(info);
}

}  // namespace

// The script deletes itself before D and empties D of the Images folder
// first, so D goes when the manager left nothing of its own in it (a script
// that removed D while it and the Images folder still lay inside never
// could). It deletes itself only while the file at its name is the one it
// was started from ($1), never a later removal's script.
QByteArray RemovalScriptText(const SETUP_INFO& info, pid_t pid)
{
    const QString store = platform::setupQuery().storePath();
    const QString lock = platform::FileRegistryStore(store).lockPath();
    QByteArray s =
        "#!/bin/sh\n"
        "# Finishes the removal once the installer has ended, while the folder\n"
        "# is still the one the removal emptied.\n"
        "PATH=/usr/bin:/bin\n"
        "LC_ALL=C\n"
        "export PATH LC_ALL\n"
        "umask 077\n";
    s += "d=" + ShellQuoted(info.installFolder) + "\n";
    s += "script=" + ShellQuoted(RemovalScriptPath(info)) + "\n";
    s += "store=" + ShellQuoted(store) + "\n";
    s += "lock=" + ShellQuoted(lock) + "\n";
    // Run as the user whose installation it was, the script may not signal
    // a root installer, but still sees it in /proc.
    if (pid > 1) {
        const QByteArray n = QByteArray::number(pid);
        s += "while kill -0 " + n + " 2>/dev/null || [ -d /proc/" + n + " ]; do\n    sleep 1\ndone\n";
    }
    s += "inode() { stat -c %d:%i -- \"$1\" 2>/dev/null; }\n"
         "absent() { [ ! -e \"$1\" ] && [ ! -L \"$1\" ]; }\n"
         // The store's lock as the installer takes it (platform/file_lock.h):
         // a regular file of one name, still at its name once locked, and
         // deleted before it is let go.
         "held=\n"
         "lock_store() {\n"
         "    mkdir -p -- " + ShellQuoted(QFileInfo(lock).absolutePath()) + " || return 1\n"
         "    while :; do\n"
         "        absent \"$lock\" || { [ -f \"$lock\" ] && [ ! -L \"$lock\" ]; } || return 1\n"
         "        command exec 9<>\"$lock\" || return 1\n"
         "        flock -w 600 9 || return 1\n"
         "        opened=$(stat -L -c %d:%i:%h /proc/$$/fd/9) || return 1\n"
         "        if [ \"$opened\" = \"$(stat -c %d:%i:%h -- \"$lock\" 2>/dev/null)\" ]; then\n"
         "            [ \"${opened##*:}\" = 1 ] || return 1\n"
         "            held=1\n"
         "            return 0\n"
         "        fi\n"
         "        exec 9>&-\n"
         "    done\n"
         "}\n"
         // A store that cannot be read may register D.
         "registered() {\n"
         "    absent \"$store\" && return 1\n"
         "    [ -f \"$store\" ] && [ ! -L \"$store\" ] || return 0\n"
         "    grep -F -q -e " + ShellQuoted(RegisteredText(info)) + " -- \"$store\"\n"
         "    [ $? -ne 1 ]\n"
         "}\n"
         "still_removed() {\n"
         "    [ \"$(inode \"$d\")\" = " + ShellQuoted(Identity(info.installFolder)) + " ] &&\n"
         "    [ \"$(inode " + ShellQuoted(InstalledSetupPath(info)) + ")\" = "
         + ShellQuoted(Identity(InstalledSetupPath(info))) + " ] &&\n"
         "    absent " + ShellQuoted(ManagerPath(info)) + " &&\n"
         "    absent " + ShellQuoted(info.installFolder + QStringLiteral("/setup.ini")) + " &&\n"
         "    ! registered\n"
         "}\n";
    s += "if lock_store && still_removed; then\n"
         "    rm -rf -- " + ShellQuoted(UninstallFolder(info)) + "\n"
         "    [ \"$(inode \"$script\")\" = \"$1\" ] && rm -f -- \"$script\"\n"
         "    rmdir -- " + ShellQuoted(ImagesFolder(info)) + " 2>/dev/null\n"
         "    rmdir -- \"$d\" 2>/dev/null\n"
         "else\n"
         "    [ \"$(inode \"$script\")\" = \"$1\" ] && rm -f -- \"$script\"\n"
         "fi\n"
         "if [ -n \"$held\" ]; then\n"
         "    rm -f -- \"$lock\"\n"
         "    exec 9>&-\n"
         "fi\n"
         "exit 0\n";
    return s;
}

bool WriteRemovalBatchHere(const SETUP_INFO& info, pid_t pid)
{
    if (!AcceptSetupInfo(info))
        return false;
    // The folder is another installation's now: nothing of it is the
    // removal's to delete, nor a script to be written into it.
    if (InstalledAgain(info))
        return true;
    QString error;
    const QString path = RemovalScriptPath(info);
    if (!platform::WriteFileAtomically(path, RemovalScriptText(info, pid), &error,
                                       platform::PermissionsOfMode(0700))) {
        ShowFailMessage(SetupEngine::tr("Fail to write %1!\n%2").arg(path, error));
        return false;
    }
    platform::StartRequest request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = QStringList{path, QString::fromLatin1(Identity(path))};
    request.workingFolder = QStringLiteral("/");
    request.quietStreams = true;
    if (RunProgram(request) == 0) {
        ShowFailMessage(SetupEngine::tr("Fail to start %1!").arg(path));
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
