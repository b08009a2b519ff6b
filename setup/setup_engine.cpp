#include "setup/setup_engine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/registry_store.h"
#include "platform/setup_query.h"
#include "platform/user_paths.h"
#include "setup/accepted_record.h"
#include "setup/engine_flags.h"
#include "setup/file_copy.h"
#include "setup/leftovers.h"
#include "setup/manager_close.h"
#include "setup/package_layout.h"
#include "setup/program_start.h"
#include "setup/setup_message.h"
#include "setup/setup_registry.h"
#include "setup/shortcuts.h"
#include "setup/user_scope.h"

using platform::RegStatus;

namespace {

enum class Entry { Missing, Folder, Link, Other };

Entry Inspect(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Entry::Missing;
    if (S_ISLNK(st.st_mode))
        return Entry::Link;
    return S_ISDIR(st.st_mode) ? Entry::Folder : Entry::Other;
}

// How long a change waits while another process changes the same store (an
// installation closes a manager within 10 s, then copies).
constexpr int64_t kStoreWaitMs = 30000;

// Installers of any session may change one store at the same time; each
// change holds the store's lock from its checks to its end, so no change
// reads the store while another one is between its read and its write.
bool LockStore(platform::FileLock& lock)
{
    platform::RegistryStore& store = platform::registryStore();
    const QString path = store.lockPath();
    if (path.isEmpty())
        return true;
    QString reason;
    const platform::FileLock::Result result = lock.acquire(path, kStoreWaitMs, &reason);
    if (result == platform::FileLock::Result::Held)
        return true;
    const QString storePath = platform::setupQuery().storePath();
    if (result == platform::FileLock::Result::Busy)
        ShowFailMessage(SetupEngine::tr("Another installation or removal is changing the settings store %1; nothing "
                                        "was changed. Try again once it has ended.")
                            .arg(storePath));
    else if (!store.check())
        ShowFailMessage(store.lastError());  // the store's own reason, as without a lock
    else
        ShowFailMessage(SetupEngine::tr("The settings store %1 cannot be locked: %2").arg(storePath, reason));
    return false;
}

// Everything a change depends on, looked at before the first one, with the
// store's lock held: the record, the folders, and a store that is whole and
// writable. A store that fails here would fail half-way through, after
// files were copied or deleted.
bool ReadyToChange(const SETUP_INFO& info, platform::FileLock& lock)
{
    if (!AcceptSetupInfo(info))
        return false;
    // Refused before its lock is taken: the lock file lies in that folder.
    if (const QString refusal = StoreFolderRefusal(); !refusal.isEmpty()) {
        ShowFailMessage(refusal);
        return false;
    }
    if (!LockStore(lock))
        return false;
    platform::RegistryStore& store = platform::registryStore();
    if (!store.check()) {
        ShowFailMessage(store.lastError());
        return false;
    }
    return true;
}

// Every file of the package that an installation copies, setup.ini among
// them, is there to be read before anything changes; an image or a
// service installer is needed only when present.
bool PackageComplete(const QString& sourceFolder, const SETUP_INFO& info)
{
    for (const PackageFile& file : PackageFiles(sourceFolder, info, NT6Flag() != 0)) {
        const bool optional = file.kind == PackageFile::Image || file.onlyWhenPresent;
        struct stat st {};
        if (optional && ::lstat(QFile::encodeName(file.source).constData(), &st) != 0 && errno == ENOENT)
            continue;
        if (!IsCopyableFile(file.source)) {
            ShowFailMessage(SetupEngine::tr("The package is incomplete: %1 is missing or is not a regular file that "
                                            "can be read. Nothing was installed.")
                                .arg(file.source));
            return false;
        }
    }
    return true;
}

}  // namespace

bool MayRemoveInstallation(const SETUP_INFO& info)
{
    const bool present = Inspect(info.installFolder) == Entry::Folder;
    if ((present && !platform::IsWritableFolder(QFile::encodeName(info.installFolder).toStdString()))
        || !platform::registryStore().writable()) {
        ShowFailMessage(
            SetupEngine::tr("This installation was made for all users; remove it as root, for example with sudo."));
        return false;
    }
    return true;
}

namespace {

bool MakeFolder(const QString& path)
{
    if (Inspect(path) == Entry::Folder || ::mkdir(QFile::encodeName(path).constData(), 0755) == 0)
        return true;
    ShowFailMessage(SetupEngine::tr("Fail to create the folder %1!").arg(path));
    return false;
}

// Missing folders above D are made too: no level of D's root is assumed.
bool MakeInstallationFolders(const SETUP_INFO& info)
{
    QDir().mkpath(GetFolderOfPath(info.installFolder));
    return MakeFolder(info.installFolder) && MakeFolder(UninstallFolder(info));
}

// Every listed file is copied or reported; a missing image is skipped.
bool CopyPackageFiles(const QString& sourceFolder, const SETUP_INFO& info)
{
    bool ok = true;
    bool imagesFolderMade = false;
    for (const PackageFile& file : PackageFiles(sourceFolder, info, NT6Flag() != 0)) {
        if (file.kind == PackageFile::Image && !imagesFolderMade) {
            // A failure here shows as failed copies of the images present.
            ::mkdir(QFile::encodeName(ImagesFolder(info)).constData(), 0755);
            imagesFolderMade = true;
        }
        if ((file.kind == PackageFile::Image || file.onlyWhenPresent) && !QFileInfo::exists(file.source))
            continue;
        if (!CopyFileAtomically(file.source, file.target, file.mode())) {
            ShowFailMessage(SetupEngine::tr("Fail to copy %1!").arg(file.source));
            ok = false;
        }
    }
    return ok;
}

// The Run key is opened, never created: without it nothing is written. The
// value is what the registry would have started; the autostart entry is what
// starts the manager at login here, so the two are made and removed together.
bool WriteRunValue(const SETUP_INFO& info)
{
    platform::RegistryStore& store = platform::registryStore();
    if (store.openKey(RunKey()) != RegStatus::Ok)
        return true;
    if (store.setString(RunKey(), info.appName, RunValueData(info)) != RegStatus::Ok || !WriteAutostartEntry(info)) {
        ShowFailMessage(SetupEngine::tr("Fail to write the Run registry key!"));
        return false;
    }
    return true;
}

// Where a user's installation put its entries, kept with its registration:
// a removal run from another environment (sudo keeps no XDG_DATA_HOME)
// finds them there. The folders are the process user's own only in the user
// scope without sudo; a system installation's are fixed, and its desktop is
// that of whoever runs it through sudo.
constexpr char kDesktopFolderValue[] = "DesktopFolder";
constexpr char kMenuFolderValue[] = "MenuFolder";
constexpr char kAutostartFolderValue[] = "AutostartFolder";

bool KeepsEntryFolders()
{
    platform::SetupQuery& query = platform::setupQuery();
    return query.scope() == platform::InstallScope::User && !query.sudoUser();
}

// The values in their order; a failed write ends the step, except that of
// Publisher, which is ignored.
bool WriteRemovalEntry(const SETUP_INFO& info)
{
    platform::RegistryStore& store = platform::registryStore();
    const QString key = RemovalEntryKey(info);
    if (store.createKey(key) != RegStatus::Ok) {
        ShowFailMessage(SetupEngine::tr("Fail to create the registry key %1!\n%2").arg(key, store.lastError()));
        return false;
    }
    const struct {
        const char* name;
        QString data;
        const char* failure;
    } values[] = {
        {"UninstallString", UninstallStringData(info),
         QT_TRANSLATE_NOOP("SetupEngine", "Fail to write the UninstallString registry key!")},
        {"DisplayName", info.appName, QT_TRANSLATE_NOOP("SetupEngine", "Fail to write the DisplayName registry key!")},
        {"DisplayIcon", InstalledSetupPath(info),
         QT_TRANSLATE_NOOP("SetupEngine", "Fail to write the DisplayIcon registry key!")},
        {"Publisher", info.companyName, nullptr},
        {"DisplayVersion", info.version,
         QT_TRANSLATE_NOOP("SetupEngine", "Fail to write the DisplayVersion registry key!")},
    };
    for (const auto& v : values) {
        if (store.setString(key, QLatin1String(v.name), v.data) != RegStatus::Ok && v.failure) {
            ShowFailMessage(QCoreApplication::translate("SetupEngine", v.failure));
            return false;
        }
    }
    if (!KeepsEntryFolders())
        return true;
    const EntryFolders folders = EntryFoldersHere();
    for (const auto& [name, folder] : {std::pair{kDesktopFolderValue, folders.desktop},
                                       std::pair{kMenuFolderValue, folders.menu},
                                       std::pair{kAutostartFolderValue, folders.autostart}}) {
        if (store.setString(key, QLatin1String(name), folder) != RegStatus::Ok) {
            ShowFailMessage(SetupEngine::tr("Fail to write the %1 registry key!").arg(QLatin1String(name)));
            return false;
        }
    }
    return true;
}

bool Present(const QString& path)
{
    return Inspect(path) != Entry::Missing;
}

// An entry of the same name that another installation folder wrote is that
// installation's.
bool Ours(const QString& key, const QString& name, const QString& data)
{
    const std::optional<platform::RegValue> v = platform::registryStore().value(key, name);
    return !v || v->text == data;
}

// The installation's own key below Uninstall.
bool DeleteRemovalEntry(const SETUP_INFO& info)
{
    platform::RegistryStore& store = platform::registryStore();
    RegStatus status = store.openKey(UninstallKey());
    if (status == RegStatus::Ok
        && !Ours(RemovalEntryKey(info), QStringLiteral("UninstallString"), UninstallStringData(info)))
        status = RegStatus::NotFound;
    if (status == RegStatus::Ok)
        status = store.deleteKey(RemovalEntryKey(info));
    if (status == RegStatus::Failed) {
        ShowFailMessage(
            SetupEngine::tr("Fail to remove the registry key %1!\n%2").arg(RemovalEntryKey(info), store.lastError()));
        return false;
    }
    return true;
}

// The folders of the installation's entries as its registration keeps them,
// each in place of the one this environment names; a registration made
// before they were kept, or one of another installation folder, gives this
// environment's.
EntryFolders RegisteredEntryFolders(const SETUP_INFO& info)
{
    EntryFolders folders = EntryFoldersHere();
    const QString key = RemovalEntryKey(info);
    if (!KeepsEntryFolders() || !platform::registryStore().value(key, QStringLiteral("UninstallString"))
        || !Ours(key, QStringLiteral("UninstallString"), UninstallStringData(info)))
        return folders;
    for (auto& [name, folder] : {std::pair<const char*, QString*>{kDesktopFolderValue, &folders.desktop},
                                 std::pair<const char*, QString*>{kMenuFolderValue, &folders.menu},
                                 std::pair<const char*, QString*>{kAutostartFolderValue, &folders.autostart}}) {
        const std::optional<platform::RegValue> kept = platform::registryStore().value(key, QLatin1String(name));
        if (kept && kept->type == platform::RegType::String && kept->text.startsWith(QLatin1Char('/')))
            *folder = QDir::cleanPath(kept->text);
    }
    return folders;
}

// What starts the manager: the desktop entry, the menu's entry, and (not
// on NT 6) the autostart entry with the Run value of its name, which goes
// only with that entry.
bool DeleteStartEntries(const SETUP_INFO& info, const EntryFolders& folders)
{
    bool ok = true;
    if (!DeleteDesktopShortcut(info.appName, info.installFolder, folders)) {
        ShowFailMessage(SetupEngine::tr("Fail to remove %1!").arg(DesktopShortcutPath(info.appName, folders)));
        ok = false;
    }
    if (!DeleteProgramsShortcut(info.appName, info.appName, false, info.installFolder, folders)) {
        ShowFailMessage(
            SetupEngine::tr("Fail to remove %1!").arg(ProgramsShortcutPath(info.appName, info.appName, folders)));
        ok = false;
    }
    if (NT6Flag())
        return ok;
    if (!DeleteAutostartEntry(info, folders)) {
        ShowFailMessage(SetupEngine::tr("Fail to remove %1!").arg(AutostartEntryPath(info, folders)));
        return false;
    }
    platform::RegistryStore& store = platform::registryStore();
    RegStatus status = store.openKey(RunKey());
    if (status == RegStatus::Ok && !Ours(RunKey(), info.appName, RunValueData(info)))
        status = RegStatus::NotFound;
    if (status == RegStatus::Ok)
        status = store.deleteValue(RunKey(), info.appName);
    if (status == RegStatus::Failed) {
        ShowFailMessage(SetupEngine::tr("Fail to remove the Run registry key!\n%1").arg(store.lastError()));
        ok = false;
    }
    return ok;
}

// The installation's order: its files, then the removal entry, and only then
// what starts the manager. Ended at any moment, it leaves files nothing
// points at, or a registered installation that can be removed again, whose
// entries start a manager that is there. startable: the entries that start
// the manager may be made.
bool CopyAndRegister(const QString& sourceFolder, const SETUP_INFO& info, bool* startable)
{
    *startable = false;
    platform::FileLock lock;
    if (!ReadyToChange(info, lock) || !PackageComplete(sourceFolder, info) || !MakeInstallationFolders(info))
        return false;
    DeleteInstallationLeftovers(info);
    bool ok = CopyPackageFiles(sourceFolder, info);
    const bool registered = WriteRemovalEntry(info);
    ok = registered && ok;
    *startable = registered && IsCopyableFile(ManagerPath(info));
    if (!NT6Flag() && *startable)
        ok = WriteRunValue(info) && ok;
    return ok;
}

}  // namespace

bool CopyFilesAndRegister(const QString& sourceFolder, const SETUP_INFO& info)
{
    bool startable = false;
    return CopyAndRegister(sourceFolder, info, &startable);
}

bool DeleteFilesAndUnregister(const SETUP_INFO& info)
{
    platform::FileLock lock;
    if (!ReadyToChange(info, lock))
        return false;
    // The removal's order: what starts the manager, then its files, then
    // what removes the installation. Ended at any moment, it leaves a
    // registered installation that can be removed again and nothing that
    // points at a file already gone. An entry that starts the manager and
    // stays keeps the manager and its registration with it.
    const EntryFolders folders = RegisteredEntryFolders(info);
    if (!DeleteStartEntries(info, folders))
        return false;
    bool ok = true;

    const QString d = info.installFolder + QLatin1Char('/');
    QStringList files = {ManagerPath(info), d + QLatin1String(kHeartbeatFileName), d + QStringLiteral("setup.ini")};
    if (NT6Flag())
        files << ServiceInstallerPath(info);
    for (const QString& file : files)
        ::unlink(QFile::encodeName(file).constData());  // a missing file is no error
    // The removal entry stays while the installation does, to run the
    // removal again.
    if (Present(ManagerPath(info)) || Present(d + QStringLiteral("setup.ini")))
        return false;

    // Temporaries of interrupted entry writes first: the menu's subfolder
    // goes only when nothing is left in it.
    ok = DeleteEntryLeftovers(info, folders) && ok;
    // An Uninstall entry that stays keeps what it shows and the removal
    // entry it runs the removal again with.
    if (!DeleteProgramsShortcut(info.appName, QStringLiteral("Uninstall"), true, info.installFolder, folders)) {
        ShowFailMessage(SetupEngine::tr("Fail to remove %1!")
                            .arg(ProgramsShortcutPath(info.appName, QStringLiteral("Uninstall"), folders)));
        return false;
    }
    // The images go after the last entry that shows one.
    for (const char* image : kImageList)
        ::unlink(QFile::encodeName(ImagesFolder(info) + QLatin1Char('/') + QLatin1String(image)).constData());
    ok = DeleteInstallationLeftovers(info) && ok;
    return DeleteRemovalEntry(info) && ok;
}

namespace {

constexpr int64_t kServicePauseMs = 1000;

// "-k" and "-u" stop and remove the service; whether they ran is not looked
// at.
void StopService(const SETUP_INFO& info)
{
    RunServiceInstaller(info, QStringLiteral("-k"));
    platform::Pause(kServicePauseMs);
    RunServiceInstaller(info, QStringLiteral("-u"));
    platform::Pause(kServicePauseMs);
}

}  // namespace

bool InstallProduct(const QString& sourceFolder, const SETUP_INFO& info)
{
    // The package is looked at first: it is no part of the store.
    platform::FileLock lock;
    if (!AcceptSetupInfo(info) || !PackageComplete(sourceFolder, info) || !ReadyToChange(info, lock))
        return false;
    const bool nt6 = NT6Flag() != 0;
    if (nt6 && Present(ServiceInstallerPath(info)))
        StopService(info);
    if (!CloseManagerBeforeChange(info))
        return false;

    bool startable = false;
    bool ok = CopyAndRegister(sourceFolder, info, &startable);

    if (nt6 && QFileInfo::exists(PackageServiceInstallerPath(sourceFolder))
        && RunServiceInstaller(info, QStringLiteral("-i")) == 0) {
        ShowFailMessage(SetupEngine::tr("Fail to install the service!"));
        return false;
    }

    DeleteEntryLeftovers(info);
    if (startable) {
        const DesktopEntry manager = ManagerShortcut(info);
        CreateDesktopShortcut(manager, info.appName);
        CreateProgramsShortcut(info.appName, info.appName, manager);
        CreateProgramsShortcut(info.appName, QStringLiteral("Uninstall"), UninstallShortcut(info));
    }

    if (nt6)
        MarkCompatibilityPersisted(ManagerPath(info));
    return ok;
}

bool UninstallProductHere(const SETUP_INFO& info)
{
    platform::FileLock lock;
    if (!ReadyToChange(info, lock))
        return false;
    // Nothing to remove is no removal that succeeded.
    if (Inspect(info.installFolder) != Entry::Folder) {
        ShowFailMessage(SetupEngine::tr("No installation was found in %1.").arg(info.installFolder));
        return false;
    }
    if (NT6Flag())
        StopService(info);
    if (!CloseManagerBeforeChange(info))
        return false;

    if (!DeleteFilesAndUnregister(info)) {
        ShowFailMessage(SetupEngine::tr("Fail to remove the installed files!"));
        return false;
    }
    return true;
}

bool UninstallProduct(const SETUP_INFO& info)
{
    const std::optional<platform::InvokingUser> owner = InstallationOwner();
    if (!owner)
        return UninstallProductHere(info);
    const int result = RunInUserScope(*owner, UserScopeWork::Remove, info);
    if (result < 0)
        ShowFailMessage(
            SetupEngine::tr("The removal of %1 as %2 did not run to its end.").arg(info.installFolder, owner->name));
    return result == 0;
}

bool SilentInstall(const QString& sourceFolder)
{
    SETUP_INFO info;
    ReadSetupIni(sourceFolder, info);
    if (!InstallProduct(sourceFolder, info))
        return false;
    if (info.launchInSilentMode)
        LaunchManager(sourceFolder, &info);
    return true;
}
