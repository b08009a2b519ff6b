#include "setup/shortcuts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>

#include <QDir>
#include <QFile>

#include "platform/atomic_file.h"
#include "platform/process_start.h"
#include "platform/regular_file.h"
#include "platform/setup_query.h"
#include "platform/user_paths.h"
#include "setup/leftovers.h"
#include "setup/package_layout.h"
#include "setup/setup_message.h"

namespace {

constexpr qint64 kMaxEntrySize = 64 * 1024;

QString EntryPath(const QString& folder, const QString& fileName)
{
    return folder + QLatin1Char('/') + fileName + QStringLiteral(".desktop");
}

// One plain name: no folder of its own, nothing that climbs out.
bool PlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool IsFolder(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

enum class Existing { None, Ours, Foreign, Unreadable };

// Whether the file at path is an entry of this installation. Anything that
// is not a plain file of an entry's size belongs to someone else; a plain
// file that cannot be read may be one of ours.
Existing Inspect(const QString& path, const QString& installation)
{
    int error = 0;
    const std::optional<QByteArray> text = platform::ReadRegularFile(path, kMaxEntrySize, nullptr, &error);
    if (text)
        return DesktopEntryInstallation(*text) == installation ? Existing::Ours : Existing::Foreign;
    if (error == ENOENT || error == ENOTDIR)
        return Existing::None;
    return error == 0 ? Existing::Foreign : Existing::Unreadable;
}

bool PlaceEntry(const QString& folder, const QString& fileName, const DesktopEntry& entry, mode_t mode)
{
    if (!PlainName(fileName) || entry.installation.isEmpty())
        return false;
    const QString path = EntryPath(folder, fileName);
    const Existing existing = Inspect(path, entry.installation);
    if (existing == Existing::Foreign || existing == Existing::Unreadable)
        return false;
    return platform::WriteFileAtomically(path, DesktopEntryText(entry), nullptr, platform::PermissionsOfMode(mode));
}

// False when an entry of ours could not be deleted, or when what stands at
// its name cannot be looked at (a folder this user may not search) or read
// (a file of mode 000): it may be an entry of ours that starts the manager.
bool RemoveEntry(const QString& folder, const QString& fileName, const QString& installation)
{
    if (!PlainName(fileName) || installation.isEmpty())
        return true;
    const QString path = EntryPath(folder, fileName);
    const Existing existing = Inspect(path, installation);
    if (existing != Existing::Ours)
        return existing != Existing::Unreadable;
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

}  // namespace

DesktopEntry ManagerShortcut(const SETUP_INFO& info)
{
    DesktopEntry entry;
    entry.name = info.appName;
    entry.program = ManagerPath(info);
    entry.icon = ImagesFolder(info) + QStringLiteral("/Raidlogo.png");
    entry.installation = info.installFolder;
    return entry;
}

DesktopEntry UninstallShortcut(const SETUP_INFO& info)
{
    DesktopEntry entry = ManagerShortcut(info);
    entry.name = SetupEngine::tr("Uninstall %1").arg(info.appName);
    entry.program = InstalledSetupPath(info);
    entry.arguments = QStringList{QStringLiteral("delpkg")};
    return entry;
}

namespace {

// What became of the desktop entry; the numbers cross from a child process.
enum DesktopResult : int { kPlaced = 0, kNotPlaced = 1, kNoDesktop = 2, kDesktopNotWritable = 3 };

int PlaceDesktopEntry(const QString& folder, const QString& fileName, const DesktopEntry& entry)
{
    if (!IsFolder(folder))
        return kNoDesktop;
    if (!platform::IsWritableFolder(QFile::encodeName(folder).toStdString()))
        return kDesktopNotWritable;
    return PlaceEntry(folder, fileName, entry, 0755) ? kPlaced : kNotPlaced;
}

// A desktop named where the menu or autostart entries live would let the
// desktop entry stand in for one of them.
bool HoldsOtherEntries(const EntryFolders& folders, const QString& appName)
{
    return SameFolder(folders.desktop, folders.autostart) || SameFolder(folders.desktop, folders.menu)
           || SameFolder(folders.desktop, folders.menu + QLatin1Char('/') + appName);
}

// The desktop is the user's, named by the user's own settings: under sudo
// it is written only by a process that has become that user.
int AsDesktopUser(const std::function<int()>& work)
{
    if (const auto user = platform::setupQuery().sudoUser())
        return platform::RunAsUser(*user, work);
    return work();
}

QString DesktopUserName()
{
    if (const auto user = platform::setupQuery().sudoUser())
        return user->name;
    return QString::fromStdString(platform::UserName());
}

}  // namespace

EntryFolders EntryFoldersHere()
{
    platform::SetupQuery& query = platform::setupQuery();
    return EntryFolders{query.desktopFolder(), query.menuFolder(), query.autostartFolder()};
}

QString DesktopShortcutPath(const QString& fileName, const EntryFolders& folders)
{
    return EntryPath(folders.desktop, fileName);
}

QString ProgramsShortcutPath(const QString& subfolder, const QString& fileName, const EntryFolders& folders)
{
    return EntryPath(folders.menu + QLatin1Char('/') + subfolder, fileName);
}

bool CreateDesktopShortcut(const DesktopEntry& entry, const QString& fileName)
{
    const EntryFolders folders = EntryFoldersHere();
    const QString folder = folders.desktop;
    if (HoldsOtherEntries(folders, fileName)) {
        ShowFailMessage(
            SetupEngine::tr("The desktop entry was skipped: the folder %1 holds the menu or autostart entries.")
                .arg(folder));
        return false;
    }
    const int result = AsDesktopUser([&] { return PlaceDesktopEntry(folder, fileName, entry); });
    if (result == kDesktopNotWritable || result < 0) {
        ShowFailMessage(SetupEngine::tr("The desktop entry was skipped: %1 cannot write the folder %2.")
                            .arg(DesktopUserName(), folder));
    }
    return result == kPlaced;
}

bool DeleteDesktopShortcut(const QString& fileName, const QString& installation, const EntryFolders& folders)
{
    if (HoldsOtherEntries(folders, fileName))
        return true;
    return AsDesktopUser([&] { return RemoveEntry(folders.desktop, fileName, installation) ? 0 : 1; }) == 0;
}

bool CreateProgramsShortcut(const QString& subfolder, const QString& fileName, const DesktopEntry& entry)
{
    if (!PlainName(subfolder))
        return false;
    const QString menu = platform::setupQuery().menuFolder();
    const QString folder = menu + QLatin1Char('/') + subfolder;
    QDir().mkpath(menu);
    if (!IsFolder(folder) && ::mkdir(QFile::encodeName(folder).constData(), 0755) != 0)
        return false;
    // Menus file the manager and its removal with the system tools.
    DesktopEntry inMenu = entry;
    inMenu.categories = QStringLiteral("System;");
    return IsFolder(folder) && PlaceEntry(folder, fileName, inMenu, 0644);
}

bool DeleteProgramsShortcut(const QString& subfolder, const QString& fileName, bool removeFolder,
                            const QString& installation, const EntryFolders& folders)
{
    if (!PlainName(subfolder))
        return true;
    const QString folder = folders.menu + QLatin1Char('/') + subfolder;
    if (!IsFolder(folder))
        return RemoveEntry(folder, fileName, installation);  // missing, or not to be looked at
    const bool ok = RemoveEntry(folder, fileName, installation);
    if (removeFolder)
        ::rmdir(QFile::encodeName(folder).constData());  // only an empty folder goes
    return ok;
}

QString AutostartEntryPath(const SETUP_INFO& info, const EntryFolders& folders)
{
    return EntryPath(folders.autostart, info.appName);
}

bool WriteAutostartEntry(const SETUP_INFO& info)
{
    const QString folder = platform::setupQuery().autostartFolder();
    QDir().mkpath(folder);
    if (!IsFolder(folder))
        return false;
    DesktopEntry entry = ManagerShortcut(info);
    entry.arguments = QStringList{QStringLiteral("min")};
    return PlaceEntry(folder, info.appName, entry, 0644);
}

bool DeleteAutostartEntry(const SETUP_INFO& info, const EntryFolders& folders)
{
    return RemoveEntry(folders.autostart, info.appName, info.installFolder);
}

bool DeleteEntryLeftovers(const SETUP_INFO& info, const EntryFolders& folders)
{
    if (!PlainName(info.appName))
        return true;
    const QString entry = info.appName + QStringLiteral(".desktop");
    bool ok = AsDesktopUser([&] { return DeleteLeftoverTemporaries(folders.desktop, {entry}) ? 0 : 1; }) == 0;
    ok = DeleteLeftoverTemporaries(folders.menu + QLatin1Char('/') + info.appName,
                                   {entry, QStringLiteral("Uninstall.desktop")})
         && ok;
    return DeleteLeftoverTemporaries(folders.autostart, {entry}) && ok;
}
