#include "setup/package_layout.h"

const char* const kImageList[kImageCount] = {
    "AbnormalDisk.png",
    "AbnormalRaid.png",
    "AboutDlg.bmp",
    "aboutGUI.bmp",
    "aboutGUI_mask.bmp",
    "aboutTitle.bmp",
    "about_click.bmp",
    "about_normal.bmp",
    "about_rollover.bmp",
    "AdvancedInfo.png",
    "Advanced_click.bmp",
    "Advanced_normal.bmp",
    "Advanced_rollover.bmp",
    "AdvConfig_click.bmp",
    "AdvConfig_normal.bmp",
    "AdvConfig_rollover.bmp",
    "AdvInfoButton_click.bmp",
    "AdvInfoButton_normal.bmp",
    "AdvInfoButton_rollover.bmp",
    "AdvInfoGUI.bmp",
    "AdvInfoGUI_mask.bmp",
    "AdvRaidST_click.bmp",
    "AdvRaidST_normal.bmp",
    "AdvRaidST_rollover.bmp",
    "Basic_click.bmp",
    "Basic_normal.bmp",
    "Basic_rollover.bmp",
    "ButtonBackup_click.bmp",
    "ButtonBackup_normal.bmp",
    "ButtonBackup_rollover.bmp",
    "button_click.bmp",
    "button_normal.bmp",
    "button_rollover.bmp",
    "center.gif",
    "clearEvents_normal.png",
    "close_click.bmp",
    "close_normal.bmp",
    "close_rollover.bmp",
    "Company.bmp",
    "Config_click.bmp",
    "Config_normal.bmp",
    "Config_rollover.bmp",
    "Controller.png",
    "Delete.png",
    "Error.png",
    "Event_click.bmp",
    "Event_normal.bmp",
    "Event_rollover.bmp",
    "Exit.png",
    "Firmware_click.bmp",
    "Firmware_normal.bmp",
    "Firmware_rollover.bmp",
    "green_tab.bmp",
    "Info.png",
    "Mail_click.bmp",
    "Mail_normal.bmp",
    "Mail_rollover.bmp",
    "messageGUI.bmp",
    "messageGUI_mask.bmp",
    "message_about.bmp",
    "message_error.bmp",
    "message_info.bmp",
    "message_warning.bmp",
    "mini_click.bmp",
    "mini_normal.bmp",
    "mini_rollover.bmp",
    "Misc_click.bmp",
    "Misc_normal.bmp",
    "Misc_rollover.bmp",
    "msgTitle_error.bmp",
    "msgTitle_info.bmp",
    "msgTitle_warning.bmp",
    "mute_click.bmp",
    "mute_normal.bmp",
    "mute_rollover.bmp",
    "NormalDisk.png",
    "NormalRaid.png",
    "ok_click.bmp",
    "ok_normal.bmp",
    "ok_rollover.bmp",
    "RaidAPTitle.bmp",
    "RaidGUI.bmp",
    "RaidGUI_gray.bmp",
    "RaidGUI_mask.bmp",
    "Raidlogo.ico",
    "Raidlogo.png",
    "RaidST_click.bmp",
    "RaidST_normal.bmp",
    "RaidST_rollover.bmp",
    "selectEvents_normal.png",
    "SmartInfoGUI.bmp",
    "speed_left.gif",
    "speed_right.gif",
    "splitter.bmp",
    "subpage_bg.bmp",
    "subpage_bg_gray.bmp",
    "SysInfo_click.bmp",
    "SysInfo_normal.bmp",
    "SysInfo_rollover.bmp",
    "TabButton_mask.bmp",
    "tray_about.png",
    "tray_close.png",
    "tray_show.png",
    "Warning.png",
};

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

QString RunValueData(const SETUP_INFO& info)
{
    return QLatin1Char('"') + ManagerPath(info) + QStringLiteral("\" min");
}

QString UninstallStringData(const SETUP_INFO& info)
{
    return QLatin1Char('"') + InstalledSetupPath(info) + QStringLiteral("\" delpkg");
}

namespace {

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
