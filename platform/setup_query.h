#pragma once
// What the installer asks of the system: whether it installs for this user
// or system-wide, where an installation and the settings store go, where
// desktop, menu and autostart entries live, and who ran it through sudo or
// doas.
// The Windows questions (32-bit process on 64-bit Windows, NT 6) have fixed
// answers here; a fake answers them otherwise so both roads can be tested.

#include <sys/types.h>

#include <optional>

#include <QString>

namespace platform {

enum class InstallScope { User, System };

// The user who ran the installer through sudo or doas.
struct InvokingUser {
    QString name;
    uid_t uid = 0;
    gid_t gid = 0;
    QString home;
    // The runtime folder the user's own programs use: /run/user/<uid> when
    // the system made one for them, else the toolkit's fallback
    // <temporary folder>/runtime-<name>.
    QString runtimeFolder;
};

class SetupQuery {
public:
    virtual ~SetupQuery() = default;
    virtual InstallScope scope() = 0;
    // The folder the installation folder is made in (no final '/').
    virtual QString installRoot() = 0;
    // The settings store (the stand-in for the registry) of this scope.
    virtual QString storePath() = 0;
    virtual QString desktopFolder() = 0;
    // The folder of the menu's application entries.
    virtual QString menuFolder() = 0;
    virtual QString autostartFolder() = 0;
    virtual bool isWow64() = 0;
    virtual bool isWindowsNT6() = 0;
    // The user who ran the installer as root through sudo (SUDO_USER with
    // SUDO_UID) or doas (DOAS_USER); nothing otherwise.
    virtual std::optional<InvokingUser> sudoUser() = 0;
    // Holds the scope for the answers that follow, whatever the environment
    // says (a removal takes the scope of the installation it belongs to);
    // nullopt lets the environment decide again.
    virtual void pinScope(std::optional<InstallScope> scope) = 0;
};

// The environment the answers are computed from, gathered once so that the
// rules can be tested without touching the process's own.
struct SetupEnvironment {
    bool root = false;      // effective user id 0
    QString scopeOverride;  // KVSETUP_SCOPE
    QString home;           // HOME, else the password database's
    QString xdgDataHome;
    QString xdgConfigHome;
    std::optional<InvokingUser> sudoUser;
};

struct SetupPaths {
    InstallScope scope = InstallScope::User;
    QString installRoot;
    QString storePath;
    QString menuFolder;
    QString autostartFolder;
};

// KVSETUP_SCOPE "user" or "system" decides; otherwise root installs
// system-wide and everyone else for themselves.
SetupPaths ComputeSetupPaths(const SetupEnvironment& env);

// The folder a scope's installations are made in: /opt system-wide.
QString InstallRootOf(InstallScope scope, const SetupEnvironment& env);

// The desktop folder named by a user-dirs.dirs file's XDG_DESKTOP_DIR line
// ("$HOME/..." or absolute), else home + "/Desktop".
QString DesktopFolderFromUserDirs(const QString& userDirs, const QString& home);

// The process's own environment.
SetupEnvironment CurrentSetupEnvironment();

// A user of the system by id, as the password database has them, with the
// runtime folder their own programs use (InvokingUser). Nothing for an id
// the database does not know.
std::optional<InvokingUser> UserOfId(uid_t uid);

// The answers on this system, recomputed from the environment at each call.
class LinuxSetupQuery : public SetupQuery {
public:
    InstallScope scope() override;
    QString installRoot() override;
    QString storePath() override;
    QString desktopFolder() override;
    QString menuFolder() override;
    QString autostartFolder() override;
    bool isWow64() override { return false; }
    bool isWindowsNT6() override { return false; }
    std::optional<InvokingUser> sudoUser() override;
    void pinScope(std::optional<InstallScope> scope) override { m_pinned = scope; }

private:
    SetupPaths paths() const;
    std::optional<InstallScope> m_pinned;
};

// Fixed answers for tests; every folder starts below one base folder.
class FakeSetupQuery : public SetupQuery {
public:
    explicit FakeSetupQuery(const QString& base);
    InstallScope scope() override { return m_scope; }
    QString installRoot() override { return m_installRoot; }
    QString storePath() override { return m_storePath; }
    QString desktopFolder() override { return m_desktop; }
    QString menuFolder() override { return m_menu; }
    QString autostartFolder() override { return m_autostart; }
    bool isWow64() override { return m_wow64; }
    bool isWindowsNT6() override { return m_nt6; }
    std::optional<InvokingUser> sudoUser() override { return m_sudoUser; }
    // The fake's folders stay; only the scope it reports follows.
    void pinScope(std::optional<InstallScope> scope) override
    {
        if (scope)
            m_scope = *scope;
    }

    InstallScope m_scope = InstallScope::User;
    QString m_installRoot;
    QString m_storePath;
    QString m_desktop;
    QString m_menu;
    QString m_autostart;
    bool m_wow64 = false;
    bool m_nt6 = false;
    std::optional<InvokingUser> m_sudoUser;
};

// The process-wide query. setSetupQuery(nullptr) restores the system's; the
// caller keeps ownership of the query it installs.
SetupQuery& setupQuery();
void setSetupQuery(SetupQuery* query);

}  // namespace platform
