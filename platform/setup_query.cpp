/*
 * Works out where an installation and its entries go, keeping the gathering of facts apart from
 * the rules applied to them. CurrentSetupEnvironment reads the process's variables, user ids and
 * the password database into a SetupEnvironment, and ComputeSetupPaths turns that into a scope and
 * its paths without asking the system. LinuxSetupQuery runs both whenever the scope or one of
 * these paths is asked for, so the state it keeps is the pinned scope, put in as an override
 * before the rules run. The desktop folder goes its own way, through a user-dirs file.
 */
#include "platform/setup_query.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <QFile>

#include "platform/regular_file.h"
#include "platform/user_paths.h"

namespace platform {

namespace {

QString Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? QString::fromLocal8Bit(v) : QString();
}

// XDG base folders count only when absolute; a relative one is ignored.
QString AbsoluteOr(const QString& path, const QString& fallback)
{
    // An unset variable arrives here as an empty string, which has no leading slash and so takes
    // the fallback too.
    return path.startsWith(QLatin1Char('/')) ? path : fallback;
}

QString WithoutFinalSlash(QString path)
{
    // The size check keeps the root folder: "/data//" becomes "/data", but "/" stays as it is
    // instead of becoming empty.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString DataHome(const SetupEnvironment& env)
{
    return WithoutFinalSlash(AbsoluteOr(env.xdgDataHome, env.home + QStringLiteral("/.local/share")));
}

QString ConfigHome(const SetupEnvironment& env)
{
    return WithoutFinalSlash(AbsoluteOr(env.xdgConfigHome, env.home + QStringLiteral("/.config")));
}

}  // namespace

SetupPaths ComputeSetupPaths(const SetupEnvironment& env)
{
    SetupPaths p;
    // " System " counts as "system"; an unknown word counts as no override, and the effective user
    // id decides.
    const QString over = env.scopeOverride.trimmed().toLower();
    if (over == QLatin1String("user"))
        p.scope = InstallScope::User;
    else if (over == QLatin1String("system"))
        p.scope = InstallScope::System;
    else
        p.scope = env.root ? InstallScope::System : InstallScope::User;

    if (p.scope == InstallScope::System) {
        p.installRoot = QStringLiteral("/opt");
        p.storePath = QStringLiteral("/var/lib/KVSetup/registry.json");
        p.menuFolder = QStringLiteral("/usr/local/share/applications");
        p.autostartFolder = QStringLiteral("/etc/xdg/autostart");
    } else {
        // The XDG folders and the home matter in this branch alone. With home "/home/a" and no XDG
        // folder set, the store is "/home/a/.config/KVSetup/registry.json".
        p.installRoot = DataHome(env);
        p.storePath = ConfigHome(env) + QStringLiteral("/KVSetup/registry.json");
        p.menuFolder = DataHome(env) + QStringLiteral("/applications");
        p.autostartFolder = ConfigHome(env) + QStringLiteral("/autostart");
    }
    return p;
}

namespace {

// The KVSETUP_SCOPE text that chooses the scope.
QString ScopeOverride(InstallScope scope)
{
    return scope == InstallScope::System ? QStringLiteral("system") : QStringLiteral("user");
}

}  // namespace

QString InstallRootOf(InstallScope scope, const SetupEnvironment& environment)
{
    // Works on a copy, whose override beats both the root flag and an override the caller's
    // environment already carries.
    SetupEnvironment env = environment;
    env.scopeOverride = ScopeOverride(scope);
    return ComputeSetupPaths(env).installRoot;
}

QString DesktopFolderFromUserDirs(const QString& userDirs, const QString& home)
{
    const QString key = QStringLiteral("XDG_DESKTOP_DIR=");
    // The first line with a usable value wins. A commented-out line does not start with the key,
    // and a value in neither accepted form is passed over while the search goes on.
    for (QString line : userDirs.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (!line.startsWith(key))
            continue;
        QString value = line.mid(key.size());
        // The length check keeps a single quote character from being taken for both the opening
        // and the closing one.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // mid(5) drops "$HOME" and keeps the slash, so "$HOME/Desk" with home "/home/a" gives
        // "/home/a/Desk". Requiring the slash keeps a longer variable name such as "$HOMEDIR" from
        // matching.
        if (value == QLatin1String("$HOME") || value.startsWith(QLatin1String("$HOME/")))
            return WithoutFinalSlash(home + value.mid(5));
        if (value.startsWith(QLatin1Char('/')))
            return WithoutFinalSlash(value);
    }
    return WithoutFinalSlash(home) + QStringLiteral("/Desktop");
}

namespace {

QString PasswordHome(uid_t uid)
{
    if (const passwd* pw = ::getpwuid(uid))
        return QFile::decodeName(pw->pw_dir);
    return QString();
}

// The folder the login manager makes for a user's session, else the one the
// toolkit falls back to when XDG_RUNTIME_DIR is unset.
QString UserRuntimeFolder(uid_t uid, const QString& name)
{
    const std::string login = LoginRuntimeFolder(uid);
    return QFile::decodeName(QByteArray::fromStdString(
        login.empty() ? FallbackRuntimeFolder(QFile::encodeName(name).toStdString()) : login));
}

// Only root sees an invoking user. sudo names them by name and id, which the
// password database must both confirm; doas by name alone. Root itself is
// no invoking user.
std::optional<InvokingUser> CurrentSudoUser()
{
    if (::geteuid() != 0)
        return std::nullopt;
    // Once SUDO_USER is set, sudo alone decides: a missing, malformed, zero or mismatched SUDO_UID
    // ends in no user, and DOAS_USER is not tried.
    const QString sudoName = Env("SUDO_USER");
    if (!sudoName.isEmpty()) {
        bool ok = false;
        const uint uid = Env("SUDO_UID").toUInt(&ok);
        if (!ok || uid == 0)
            return std::nullopt;
        std::optional<InvokingUser> user = UserOfId(static_cast<uid_t>(uid));
        return user && user->name == sudoName ? user : std::nullopt;
    }
    const QByteArray doasName = QFile::encodeName(Env("DOAS_USER"));
    if (doasName.isEmpty())
        return std::nullopt;
    const passwd* pw = ::getpwnam(doasName.constData());
    if (!pw || pw->pw_uid == 0)
        return std::nullopt;
    // The entry is looked up again by id, so a name that shares its id with another account is
    // refused when the database answers with the other name. pw is not used after this call,
    // because the lookup inside may overwrite the record it points to.
    std::optional<InvokingUser> user = UserOfId(pw->pw_uid);
    return user && QFile::encodeName(user->name) == doasName ? user : std::nullopt;
}

// Only a regular file, opened without following a link or waiting on a
// pipe: under sudo the file is another user's.
QString ReadSmallFile(const QString& path)
{
    // A missing, refused or oversized file reads as empty text, which leads
    // DesktopFolderFromUserDirs to its default folder.
    return QString::fromUtf8(ReadRegularFile(path, 64 * 1024).value_or(QByteArray()));
}

}  // namespace

std::optional<InvokingUser> UserOfId(uid_t uid)
{
    const passwd* pw = ::getpwuid(uid);
    if (!pw)
        return std::nullopt;
    // The record belongs to the C library and a later password lookup may overwrite it, so its
    // fields are copied out before the runtime folder is worked out.
    InvokingUser user;
    user.name = QString::fromLocal8Bit(pw->pw_name);
    user.uid = pw->pw_uid;
    user.gid = pw->pw_gid;
    user.home = QFile::decodeName(pw->pw_dir);
    user.runtimeFolder = UserRuntimeFolder(user.uid, user.name);
    return user;
}

SetupEnvironment CurrentSetupEnvironment()
{
    SetupEnvironment env;
    env.root = ::geteuid() == 0;
    env.scopeOverride = Env("KVSETUP_SCOPE");
    env.home = Env("HOME");
    // An unset or relative HOME is replaced by the password database's folder for the real user
    // id, whereas the root flag above goes by the effective one.
    if (!env.home.startsWith(QLatin1Char('/')))
        env.home = PasswordHome(::getuid());
    env.home = WithoutFinalSlash(env.home);
    env.xdgDataHome = Env("XDG_DATA_HOME");
    env.xdgConfigHome = Env("XDG_CONFIG_HOME");
    env.sudoUser = CurrentSudoUser();
    return env;
}

SetupPaths LinuxSetupQuery::paths() const
{
    SetupEnvironment env = CurrentSetupEnvironment();
    // The pin replaces whatever KVSETUP_SCOPE says, and so also outranks the root flag in
    // ComputeSetupPaths.
    if (m_pinned)
        env.scopeOverride = ScopeOverride(*m_pinned);
    return ComputeSetupPaths(env);
}

InstallScope LinuxSetupQuery::scope()
{
    return paths().scope;
}

QString LinuxSetupQuery::installRoot()
{
    return paths().installRoot;
}

QString LinuxSetupQuery::storePath()
{
    return paths().storePath;
}

QString LinuxSetupQuery::menuFolder()
{
    return paths().menuFolder;
}

QString LinuxSetupQuery::autostartFolder()
{
    return paths().autostartFolder;
}

// Under sudo the desktop is the invoking user's, found through their own
// files; otherwise XDG_DESKTOP_DIR, the user-dirs file, then ~/Desktop.
QString LinuxSetupQuery::desktopFolder()
{
    // Reads the environment directly and not through paths(), so a pinned scope does not move the
    // desktop folder.
    const SetupEnvironment env = CurrentSetupEnvironment();
    if (env.sudoUser) {
        const QString home = env.sudoUser->home;
        return DesktopFolderFromUserDirs(ReadSmallFile(home + QStringLiteral("/.config/user-dirs.dirs")), home);
    }
    const QString direct = Env("XDG_DESKTOP_DIR");
    if (direct.startsWith(QLatin1Char('/')))
        return WithoutFinalSlash(direct);
    return DesktopFolderFromUserDirs(ReadSmallFile(ConfigHome(env) + QStringLiteral("/user-dirs.dirs")), env.home);
}

std::optional<InvokingUser> LinuxSetupQuery::sudoUser()
{
    return CurrentSudoUser();
}

// Lays the folders out as in user scope, with "share" and "config" below the base in place of the
// XDG folders. They stay the same when the scope is pinned to System.
FakeSetupQuery::FakeSetupQuery(const QString& base)
    : m_installRoot(base + QStringLiteral("/share")),
      m_storePath(base + QStringLiteral("/config/KVSetup/registry.json")),
      m_desktop(base + QStringLiteral("/Desktop")),
      m_menu(base + QStringLiteral("/share/applications")),
      m_autostart(base + QStringLiteral("/config/autostart"))
{
}

namespace {
SetupQuery* g_query = nullptr;
}

SetupQuery& setupQuery()
{
    // One object serves the whole process, so a scope pinned on it outlasts a time when another
    // query is installed, until pinScope is called on it again.
    static LinuxSetupQuery systemQuery;
    return g_query ? *g_query : systemQuery;
}

void setSetupQuery(SetupQuery* query)
{
    g_query = query;
}

}  // namespace platform
