/*
 * Turns a setup record into the paths, command lines and copy list of an installation. Nothing
 * here touches the disk: the path functions only join text onto the installation folder, and
 * PackageFiles pairs such targets with their sources in the package. FolderOfUninstallString
 * undoes UninstallStringData, so a registered text leads back to its folder.
 */
#include "setup/package_layout.h"

// The names, one a line in package_images.txt, which also gives the package
// its images.
const char* const kImageList[kImageCount] = {
#include "package_images.inc"
};
// A list shorter than the array would still compile and leave null pointers at its end, which
// PackageFiles would turn into rows without a file name.
static_assert(KV_PACKAGE_IMAGE_COUNT == kImageCount, "package_images.txt names every image once");

QString ManagerPath(const SETUP_INFO& info)
{
    return info.installFolder + QLatin1Char('/') + info.appFileName;
}

QString UninstallFolder(const SETUP_INFO& info)
{
    return info.installFolder + QStringLiteral("/Uninstall");
}

QString InstalledSetupPath(const SETUP_INFO& info)
{
    return UninstallFolder(info) + QLatin1Char('/') + QLatin1String(kSetupProgramName);
}

QString ImagesFolder(const SETUP_INFO& info)
{
    return info.installFolder + QStringLiteral("/Images");
}

QString ServiceInstallerPath(const SETUP_INFO& info)
{
    return info.installFolder + QLatin1Char('/') + QLatin1String(kServiceInstallerName);
}

QString RemovalScriptPath(const SETUP_INFO& info)
{
    return info.installFolder + QStringLiteral("/KvUninst.sh");
}

QString RunValueData(const SETUP_INFO& info)
{
    return QLatin1Char('"') + ManagerPath(info) + QStringLiteral("\" min");
}

// The exact text matters: FolderOfUninstallString recognises it by its ending, and the removal
// script searches the store for it.
QString UninstallStringData(const SETUP_INFO& info)
{
    return QLatin1Char('"') + InstalledSetupPath(info) + QStringLiteral("\" delpkg");
}

QString FolderOfUninstallString(const QString& data)
{
    SETUP_INFO none;
    const QString tail = UninstallStringData(none).mid(1);  // /Uninstall/setup" delpkg
    // The tail has 24 characters, so a text of 25 or fewer holds no folder and is refused.
    // "/opt/kv/Uninstall/setup" delpkg has 32: mid takes 32 - 24 - 1 = 7 from position 1, which is
    // /opt/kv.
    if (data.size() <= tail.size() + 1 || !data.startsWith(QLatin1Char('"')) || !data.endsWith(tail))
        return QString();
    return data.mid(1, data.size() - tail.size() - 1);
}

namespace {

// An empty folder stays empty, so the paths built on it are relative to the working folder instead
// of starting at the root.
QString WithSlash(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

QString PackageServiceInstallerPath(const QString& sourceFolder)
{
    return WithSlash(sourceFolder) + QStringLiteral("Application/") + QLatin1String(kServiceInstallerName);
}

QList<PackageFile> PackageFiles(const QString& sourceFolder, const SETUP_INFO& info, bool nt6)
{
    const QString src = WithSlash(sourceFolder);
    const QString app = src + QStringLiteral("Application/");
    const QString d = info.installFolder + QLatin1Char('/');
    const QString u = UninstallFolder(info) + QLatin1Char('/');
    const QString setup = QLatin1String(kSetupProgramName);

    QList<PackageFile> rows;
    rows.append({src + setup, u + setup, PackageFile::Program});
    rows.append({src + QStringLiteral("setup.ini"), u + QStringLiteral("setup.ini"), PackageFile::Data});
    for (const char* lang : {"ENU", "CHT", "CHS", "JPN", "DEU"}) {
        const QString name = setup + QLatin1String(lang) + QStringLiteral(".dll");
        rows.append({src + name, u + name, PackageFile::Data});
    }
    rows.append({src + QStringLiteral("setup.ini"), d + QStringLiteral("setup.ini"), PackageFile::Data});
    rows.append({app + info.appFileName, ManagerPath(info), PackageFile::Program});
    for (const char* image : kImageList) {
        const QString name = QLatin1String(image);
        rows.append({app + QStringLiteral("Images/") + name, ImagesFolder(info) + QLatin1Char('/') + name,
                     PackageFile::Image});
    }
    if (nt6)
        rows.append(
            {PackageServiceInstallerPath(sourceFolder), ServiceInstallerPath(info), PackageFile::Program, true});
    return rows;
}
