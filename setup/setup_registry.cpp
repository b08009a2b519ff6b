#include "setup/setup_registry.h"

#include "platform/registry_store.h"
#include "setup/engine_flags.h"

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
    return UninstallKey() + QLatin1Char('\\') + info.appFolderName;
}

QString CompatibilityPersistedKey()
{
    return QStringLiteral(
        "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\"
        "Compatibility Assistant\\Persisted");
}

void MarkCompatibilityPersisted(const QString& programPath)
{
    platform::RegistryStore& store = platform::registryStore();
    if (store.createKey(CompatibilityPersistedKey()) == platform::RegStatus::Ok)
        store.setDword(CompatibilityPersistedKey(), programPath, 1);
}
