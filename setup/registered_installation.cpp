/*
 * Decides whether the folder a removal was started from is a registered installation, and whose.
 * FindRegisteredInstallation goes through the places in order and stops at the first store that
 * registers the folder; what the other places said is kept only to choose the message when none
 * does. A place of this process is read by pinning the setup query to its scope, while the sudo
 * user's is read by a process of that user, which sends its Registration back as bytes. On success
 * the pinned scope or the recorded owner is left set for the steps of the removal that follow.
 */
#include "setup/registered_installation.h"

#include <unistd.h>

#include <optional>

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QList>
#include <QStringList>

#include "platform/registry_store.h"
#include "platform/setup_query.h"
#include "platform/user_paths.h"
#include "setup/package_layout.h"
#include "setup/setup_engine.h"
#include "setup/setup_message.h"
#include "setup/setup_registry.h"
#include "setup/user_scope.h"

using platform::InstallScope;
using platform::RegStatus;

namespace {

// What one scope's store says of this product.
struct Registration {
    QString storePath;
    bool readable = false;
    QString error;          // why the store could not be read
    QString folder;         // the installation it registers; empty when none
    bool isThis = false;    // that folder is X
    bool mayChange = false; // this user may write that folder and the store
};

// Field order is the format of the reply between the two processes: operator>> must read the same
// fields in the same order.
QDataStream& operator<<(QDataStream& s, const Registration& r)
{
    return s << r.storePath << r.readable << r.error << r.folder << r.isThis << r.mayChange;
}

QDataStream& operator>>(QDataStream& s, Registration& r)
{
    return s >> r.storePath >> r.readable >> r.error >> r.folder >> r.isThis >> r.mayChange;
}

// The current scope's answer for the product of info, whose folder is X.
Registration LookUp(const SETUP_INFO& info)
{
    Registration r;
    platform::RegistryStore& store = platform::registryStore();
    r.storePath = platform::setupQuery().storePath();
    r.error = StoreFolderRefusal();
    if (!r.error.isEmpty())
        return r;
    const RegStatus status = store.openKey(RemovalEntryKey(info));
    // Only Failed makes the store unreadable. A missing key is a valid answer: the store was read
    // and registers nothing, so folder stays empty.
    if (status == RegStatus::Failed) {
        r.error = store.lastError();
        return r;
    }
    r.readable = true;
    if (status != RegStatus::Ok)
        return r;
    const std::optional<platform::RegValue> value =
        store.value(RemovalEntryKey(info), QStringLiteral("UninstallString"));
    // A value of another type, or a text not in the form UninstallStringData writes, also leaves
    // folder empty and counts as no registration.
    if (value && value->type == platform::RegType::String)
        r.folder = FolderOfUninstallString(value->text);
    r.isThis = !r.folder.isEmpty() && SameFolder(r.folder, info.installFolder);
    // Worked out only for X itself, and with the rights of the process that runs LookUp. For the
    // sudo user's store that is the user's own process, so the answer is what that user may
    // change.
    if (r.isThis)
        r.mayChange = platform::IsWritableFolder(QFile::encodeName(r.folder).toStdString()) && store.check();
    return r;
}

// With an owner the place is looked up through RunInUserScope; without one, by pinning the scope
// in this process.
struct Place {
    InstallScope scope;
    std::optional<platform::InvokingUser> owner;
};

QList<Place> PlacesToLook()
{
    platform::SetupQuery& query = platform::setupQuery();
    if (const auto user = query.sudoUser())
        return {{InstallScope::User, user}, {InstallScope::System, std::nullopt}};
    const InstallScope first = query.scope();
    const InstallScope second = first == InstallScope::User ? InstallScope::System : InstallScope::User;
    return {{first, std::nullopt}, {second, std::nullopt}};
}

}  // namespace

QByteArray RegistrationHere(const SETUP_INFO& info)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << LookUp(info);
    return bytes;
}

RemovalFinding FindRegisteredInstallation(SETUP_INFO& info)
{
    const QString x = info.installFolder;
    const bool root = ::geteuid() == 0;
    QStringList looked;
    std::optional<Registration> other;
    std::optional<Registration> unreadable;
    std::optional<platform::InvokingUser> unreachable;
    bool systemUnknown = false;

    for (const Place& place : PlacesToLook()) {
        Registration r;
        if (place.owner) {
            QByteArray reply;
            const int status = RunInUserScope(*place.owner, UserScopeWork::LookUp, info, 0, &reply);
            QDataStream stream(reply);
            stream >> r;
            // An empty or cut-off reply sets the stream's status, so it counts as a failed lookup
            // and not as a store that registers nothing. The system's scope is still looked in
            // afterwards.
            if (status != 0 || stream.status() != QDataStream::Ok) {
                unreachable = place.owner;
                continue;
            }
        } else {
            platform::setupQuery().pinScope(place.scope);
            r = LookUp(info);
            // The pin lasts for this lookup only, so that the next place and the failure returns
            // below start with nothing pinned.
            platform::setupQuery().pinScope(std::nullopt);
        }

        if (!r.readable) {
            // Root's store is closed to everyone else: that says nothing.
            if (!root && place.scope == InstallScope::System)
                systemUnknown = true;
            else if (!unreadable)
                unreadable = r;
            continue;
        }
        looked << r.storePath;
        // Another folder's registration does not end the search, as a later scope may still
        // register X. The first one found is kept for the message.
        if (!r.isThis) {
            if (!r.folder.isEmpty() && !other)
                other = r;
            continue;
        }

        // The store's spelling replaces the caller's, so that texts composed from it later, such
        // as the UninstallString the removal script searches for, match the stored one even when X
        // was reached by another path.
        info.installFolder = r.folder;
        if (place.owner) {
            if (!r.mayChange) {
                ShowFailMessage(SetupEngine::tr("Nothing was removed: %1 cannot change the installation %2 or the "
                                                "settings store %3.")
                                    .arg(place.owner->name, r.folder, r.storePath));
                return RemovalFinding::NotPermitted;
            }
            // Later steps ask for this owner: WriteRemovalBatch, for one, then writes and starts
            // its script as that user.
            SetInstallationOwner(place.owner);
            return RemovalFinding::Registered;
        }
        // Pinned again, this time to stay: on success the rest of the removal works in this scope.
        // Only a refusal takes the pin off.
        platform::setupQuery().pinScope(place.scope);
        if (!MayRemoveInstallation(info)) {
            platform::setupQuery().pinScope(std::nullopt);
            return RemovalFinding::NotPermitted;
        }
        return RemovalFinding::Registered;
    }

    // An installation of all users cannot be looked up by anyone else; its
    // folder tells.
    const QString systemRoot =
        platform::InstallRootOf(InstallScope::System, platform::CurrentSetupEnvironment()) + QLatin1Char('/');
    // Reached when no readable store registers X. The folders are compared as text here, and an X
    // elsewhere falls through to the messages below.
    if (systemUnknown && GetFolderOfPath(x) == systemRoot) {
        ShowFailMessage(
            SetupEngine::tr("This installation was made for all users; remove it as root, for example with sudo."));
        return RemovalFinding::NotPermitted;
    }
    // When another installation was found, the message below that names it is used instead.
    if (unreachable && !other) {
        ShowFailMessage(SetupEngine::tr("Nothing was removed: the setup cannot act as %1 to look at that user's "
                                        "installation %2.")
                            .arg(unreachable->name, x));
        return RemovalFinding::NotPermitted;
    }
    // The most telling reason wins: another installation of the product, then the first store that
    // could not be read, then the list of stores that were read and register none.
    if (other) {
        ShowFailMessage(SetupEngine::tr("Nothing was removed: %1 is not a registered installation. The installation "
                                        "of %2 registered in %3 is %4.")
                            .arg(x, info.appName, other->storePath, other->folder));
    } else if (unreadable) {
        ShowFailMessage(unreadable->error);
    } else {
        ShowFailMessage(SetupEngine::tr("Nothing was removed: %1 is not a registered installation. No installation "
                                        "of %2 is registered in %3.")
                            .arg(x, info.appName, looked.join(QStringLiteral(", "))));
    }
    return RemovalFinding::NotRegistered;
}
