#pragma once
// What an installation consists of: the package's files and where they go,
// and the paths and command lines composed from the installation folder D.

#include <sys/types.h>

#include <QList>
#include <QString>

#include "setup/setup_info.h"

// The manager's skin images and icons, all in its "Images" folder.
constexpr int kImageCount = 109;
extern const char* const kImageList[kImageCount];

// The setup program, by this fixed name, and the service installer.
inline constexpr char kSetupProgramName[] = "setup";
inline constexpr char kServiceInstallerName[] = "Ulvasetup";
// The heartbeat file the manager keeps in its folder.
inline constexpr char kHeartbeatFileName[] = "Cfg.kv";

QString ManagerPath(const SETUP_INFO& info);           // D/<APPFileName>
QString UninstallFolder(const SETUP_INFO& info);       // D/Uninstall
QString InstalledSetupPath(const SETUP_INFO& info);    // D/Uninstall/setup
QString ImagesFolder(const SETUP_INFO& info);          // D/Images
QString ServiceInstallerPath(const SETUP_INFO& info);  // D/Ulvasetup
QString RemovalScriptPath(const SETUP_INFO& info);     // D/KvUninst.sh (setup/removal_script.h)

// The package's service installer: <source>/Application/Ulvasetup.
QString PackageServiceInstallerPath(const QString& sourceFolder);

// "<M>" min: the manager started with its window hidden.
QString RunValueData(const SETUP_INFO& info);
// "<D>/Uninstall/setup" delpkg
QString UninstallStringData(const SETUP_INFO& info);
// D of such a text; empty for any other.
QString FolderOfUninstallString(const QString& data);

struct PackageFile {
    enum Kind { Program, Data, Image };
    QString source;
    QString target;
    Kind kind = Data;
    bool onlyWhenPresent = false;  // skipped without a word when the package lacks it
    mode_t mode() const { return kind == Program ? 0755 : 0644; }
};

// The copies of an installation in their order. Images are copied only when
// present in the package; the service installer only on NT 6 and only when
// the package has one.
QList<PackageFile> PackageFiles(const QString& sourceFolder, const SETUP_INFO& info, bool nt6);
