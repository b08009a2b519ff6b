#pragma once
// The settings of one installation as the package's "setup.ini" gives them,
// and the installation folder they lead to.

#include <optional>

#include <QString>

// Every text holds at most this many UTF-16 units.
constexpr int kSetupTextMax = 259;

struct SETUP_INFO {
    QString installFolder;  // D: the installation folder, no final '/'
    QString appFileName;    // the manager's file name
    QString appName;        // product name: the manager's window title
    QString companyName;
    QString appFolderName;  // D's last component, the removal entry's key
    QString version;
    int launchInSilentMode = 0;  // 1: start the manager after a silent installation
};

// Fills the record from "setup.ini" of the source folder, read as a profile
// file from the lines the manager reads too (texts/setup_ini.h): the first
// section of each name, the first line of each key, names
// in any case, values trimmed and stripped of one pair of enclosing quotes.
// A missing file or key gives the default; a key present but empty gives an
// empty text. D is the setup query's install root followed by APPFolderName,
// and stays empty when APPFolderName is empty.
void ReadSetupIni(const QString& sourceFolder, SETUP_INFO& info);

// The folder D when the source folder is an installation's Uninstall folder
// ("<D>/Uninstall", a full path), else nothing.
std::optional<QString> InstallationOfUninstallFolder(const QString& sourceFolder);

// As ReadSetupIni, for a removal: started from an Uninstall folder, D is
// the folder above it, wherever it lies and whatever its name; whether it is
// an installation that may be removed is asked apart
// (setup/registered_installation.h).
void ReadRemovalSetupIni(const QString& sourceFolder, SETUP_INFO& info);
// ReadRemovalSetupIni when removal is set, ReadSetupIni otherwise.
void ReadSetupIniFor(int removal, const QString& sourceFolder, SETUP_INFO& info);

// The path up to and including its last '/'; empty without one.
QString GetFolderOfPath(const QString& path);

// Whether both paths name one folder as the system sees it (the same device
// and inode), whatever links or spellings lead there.
bool SameFolder(const QString& a, const QString& b);

// Whether the record can be installed or removed safely; otherwise the
// message names the key and its value.
bool ValidateSetupInfo(const SETUP_INFO& info, QString* message = nullptr);
