/*
 * Derives the Run and removal paths from one base, so both follow the WOW64 flag as it stands at
 * each call; the compatibility key is fixed and ignores that flag.
 */
#include "setup/setup_registry.h"

#include "platform/registry_store.h"
#include "platform/setup_query.h"
#include "setup/engine_flags.h"
#include "setup/setup_message.h"

QString RegistryBase()
{
    return platform::CurrentVersionKey(Wow64Flag() != 0);
}

QString RunKey()
{
    return RegistryBase() + QStringLiteral("Run");
}

QString UninstallKey()
{
    return RegistryBase() + QStringLiteral("Uninstall");
}

QString RemovalEntryKey(const SETUP_INFO& info)
{
    // Unlike the base, the Uninstall key has no final '\', so it is added here: appFolderName
    // "Foo" gives "...Uninstall\Foo".
    return UninstallKey() + QLatin1Char('\\') + info.appFolderName;
}

QString CompatibilityPersistedKey()
{
    return QStringLiteral(
        "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\"
        "Compatibility Assistant\\Persisted");
}

QString StoreFolderRefusal()
{
    const QString folder = platform::registryStore().folderOpenToOthers();
    if (folder.isEmpty())
        return QString();
    return SetupEngine::tr("The settings store %1 is not used: other users may write the folder %2. Nothing was "
                           "changed.")
        .arg(platform::setupQuery().storePath(), folder);
}

void MarkCompatibilityPersisted(const QString& programPath)
{
    platform::RegistryStore& store = platform::registryStore();
    // The value is written only once the key is there; the result of writing it is dropped.
    if (store.createKey(CompatibilityPersistedKey()) == platform::RegStatus::Ok)
        store.setDword(CompatibilityPersistedKey(), programPath, 1);
}
