#include "setup/setup_engine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "platform/registry_store.h"
#include "setup/engine_flags.h"
#include "setup/file_copy.h"
#include "setup/package_layout.h"
#include "setup/setup_message.h"
#include "setup/setup_registry.h"

using platform::RegStatus;

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("SetupEngine", text);
}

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

// Following a linked folder would copy into, or delete from, a folder that
// is not the installation's own.
bool RefuseLinkedFolders(const SETUP_INFO& info)
{
    for (const QString& folder : {info.installFolder, UninstallFolder(info), ImagesFolder(info)}) {
        if (Inspect(folder) == Entry::Link) {
            ShowFailMessage(Tr("The folder %1 is a symbolic link; the setup leaves it alone.").arg(folder));
            return true;
        }
    }
    return false;
}

bool AcceptRecord(const SETUP_INFO& info)
{
    QString message;
    if (!ValidateSetupInfo(info, &message)) {
        ShowFailMessage(message);
        return false;
    }
    return !RefuseLinkedFolders(info);
}

bool MakeFolder(const QString& path)
{
    if (Inspect(path) == Entry::Folder || ::mkdir(QFile::encodeName(path).constData(), 0755) == 0)
        return true;
    ShowFailMessage(Tr("Fail to create the folder %1!").arg(path));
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
        if (file.kind == PackageFile::Image) {
            if (!imagesFolderMade) {
                // A failure here shows as failed copies of the images present.
                ::mkdir(QFile::encodeName(ImagesFolder(info)).constData(), 0755);
                imagesFolderMade = true;
            }
            if (!QFileInfo::exists(file.source))
                continue;
        }
        if (!CopyFileAtomically(file.source, file.target, file.mode())) {
            ShowFailMessage(Tr("Fail to copy %1!").arg(file.source));
            ok = false;
        }
    }
    return ok;
}

// The Run key is opened, never created: without it nothing is written.
bool WriteRunValue(const SETUP_INFO& info)
{
    platform::RegistryStore& store = platform::registryStore();
    if (store.openKey(RunKey()) != RegStatus::Ok)
        return true;
    if (store.setString(RunKey(), info.appName, RunValueData(info)) != RegStatus::Ok) {
        ShowFailMessage(Tr("Fail to write the Run registry key!"));
        return false;
    }
    return true;
}

// The values in their order; a failed write ends the step, except that of
// Publisher, which is ignored.
bool WriteRemovalEntry(const SETUP_INFO& info)
{
    platform::RegistryStore& store = platform::registryStore();
    const QString key = RemovalEntryKey(info);
    if (store.createKey(key) != RegStatus::Ok) {
        ShowFailMessage(Tr("Fail to create the registry key %1!\n%2").arg(key, store.lastError()));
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
            ShowFailMessage(Tr(v.failure));
            return false;
        }
    }
    return true;
}

bool Present(const QString& path)
{
    return Inspect(path) != Entry::Missing;
}

// Only the entries this installation made: its own key below Uninstall and
// the Run value of its name.
bool DeleteEntries(const SETUP_INFO& info)
{
    platform::RegistryStore& store = platform::registryStore();
    bool ok = true;
    RegStatus status = store.openKey(UninstallKey());
    if (status == RegStatus::Ok)
        status = store.deleteKey(RemovalEntryKey(info));
    if (status == RegStatus::Failed) {
        ShowFailMessage(Tr("Fail to remove the registry key %1!\n%2").arg(RemovalEntryKey(info), store.lastError()));
        ok = false;
    }
    if (!NT6Flag()) {
        status = store.openKey(RunKey());
        if (status == RegStatus::Ok)
            status = store.deleteValue(RunKey(), info.appName);
        if (status == RegStatus::Failed) {
            ShowFailMessage(Tr("Fail to remove the Run registry key!\n%1").arg(store.lastError()));
            ok = false;
        }
    }
    return ok;
}

}  // namespace

bool CopyFilesAndRegister(const QString& sourceFolder, const SETUP_INFO& info)
{
    if (!AcceptRecord(info) || !MakeInstallationFolders(info))
        return false;
    bool ok = CopyPackageFiles(sourceFolder, info);
    if (!NT6Flag())
        ok = WriteRunValue(info) && ok;
    ok = WriteRemovalEntry(info) && ok;
    return ok;
}

bool DeleteFilesAndUnregister(const SETUP_INFO& info)
{
    if (!AcceptRecord(info))
        return false;
    const QString d = info.installFolder + QLatin1Char('/');
    QStringList files = {ManagerPath(info), d + QLatin1String(kHeartbeatFileName), d + QStringLiteral("setup.ini")};
    for (const char* image : kImageList)
        files << ImagesFolder(info) + QLatin1Char('/') + QLatin1String(image);
    if (NT6Flag())
        files << ServiceInstallerPath(info);
    for (const QString& file : files)
        ::unlink(QFile::encodeName(file).constData());  // a missing file is no error

    // Entries that outlive their files would hide a half-done removal.
    if (Present(ManagerPath(info)) || Present(d + QStringLiteral("setup.ini")))
        return false;
    return DeleteEntries(info);
}
