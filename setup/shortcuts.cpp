#include "setup/shortcuts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>

#include "platform/atomic_file.h"
#include "platform/setup_query.h"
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

enum class Existing { None, Ours, Foreign };

// Whether the file at path is an entry of this installation. Anything that
// is not a plain file, or cannot be read, belongs to someone else.
Existing Inspect(const QString& path, const QString& installation)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT ? Existing::None : Existing::Foreign;
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxEntrySize)
        return Existing::Foreign;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Existing::Foreign;
    QFile file;
    QByteArray text;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        text = file.read(kMaxEntrySize);
    else
        ::close(fd);
    return DesktopEntryInstallation(text) == installation ? Existing::Ours : Existing::Foreign;
}

bool PlaceEntry(const QString& folder, const QString& fileName, const DesktopEntry& entry, mode_t mode,
                const std::optional<platform::FileOwner>& owner = std::nullopt)
{
    if (!PlainName(fileName) || entry.installation.isEmpty())
        return false;
    const QString path = EntryPath(folder, fileName);
    if (Inspect(path, entry.installation) == Existing::Foreign)
        return false;
    return platform::WriteFileAtomically(path, DesktopEntryText(entry), nullptr, platform::PermissionsOfMode(mode), owner);
}

// False only when an entry of ours could not be deleted.
bool RemoveEntry(const QString& folder, const QString& fileName, const QString& installation)
{
    if (!PlainName(fileName) || installation.isEmpty())
        return true;
    const QString path = EntryPath(folder, fileName);
    if (Inspect(path, installation) != Existing::Ours)
        return true;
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

bool CreateDesktopShortcut(const DesktopEntry& entry, const QString& fileName)
{
    platform::SetupQuery& query = platform::setupQuery();
    const QString folder = query.desktopFolder();
    if (!IsFolder(folder))
        return false;
    std::optional<platform::FileOwner> owner;
    if (const auto user = query.sudoUser())
        owner = platform::FileOwner{user->uid, user->gid};
    return PlaceEntry(folder, fileName, entry, 0755, owner);
}

bool DeleteDesktopShortcut(const QString& fileName, const QString& installation)
{
    return RemoveEntry(platform::setupQuery().desktopFolder(), fileName, installation);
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
    return IsFolder(folder) && PlaceEntry(folder, fileName, entry, 0644);
}

bool DeleteProgramsShortcut(const QString& subfolder, const QString& fileName, bool removeFolder,
                            const QString& installation)
{
    if (!PlainName(subfolder))
        return true;
    const QString folder = platform::setupQuery().menuFolder() + QLatin1Char('/') + subfolder;
    if (!IsFolder(folder))
        return true;
    const bool ok = RemoveEntry(folder, fileName, installation);
    if (removeFolder)
        ::rmdir(QFile::encodeName(folder).constData());  // only an empty folder goes
    return ok;
}

QString AutostartEntryPath(const SETUP_INFO& info)
{
    return EntryPath(platform::setupQuery().autostartFolder(), info.appName);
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

bool DeleteAutostartEntry(const SETUP_INFO& info)
{
    return RemoveEntry(platform::setupQuery().autostartFolder(), info.appName, info.installFolder);
}
