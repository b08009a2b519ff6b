// Deleting an installation's files and entries, and nothing else.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/registry_store.h"
#include "setup/engine_flags.h"
#include "setup/package_layout.h"
#include "setup/setup_engine.h"
#include "setup/setup_registry.h"
#include "setup/shortcuts.h"
#include "setup_fixture.h"

namespace {

using platform::RegStatus;
using platform::RegValue;

class DeleteFilesTest : public SetupTest {
protected:
    // An installation with every image, the manager's own files beside the
    // installed ones, a file beside D and a neighbour in the store.
    SETUP_INFO installWithNeighbours()
    {
        QDir(base() + "/fake").removeRecursively();
        useFakes();
        QStringList images;
        for (const char* image : kImageList)
            images << image;
        writePackage(QString(), images);
        const SETUP_INFO info = readInfo();
        EXPECT_TRUE(CopyFilesAndRegister(package(), info));
        const QString d = info.installFolder;
        for (const char* own : {"Cfg.kv", "KVRaidEvent.log", "MailInfo.kv", "BackupInfo.kv", "Images/mine.png"})
            writeFile(d + "/" + own, "the manager's own");
        writeFile(d + "/../beside.txt", "not ours");
        EXPECT_EQ(m_store->createKey(UninstallKey() + "\\Other"), RegStatus::Ok);
        EXPECT_EQ(m_store->setString(UninstallKey() + "\\Other", "DisplayName", "Other product"), RegStatus::Ok);
        EXPECT_EQ(m_store->setString(RunKey(), "Other product", "\"/usr/bin/other\""), RegStatus::Ok);
        m_messages.clear();
        return info;
    }

    QStringList runValueNames()
    {
        QStringList names;
        for (const RegValue& v : m_store->values(RunKey()))
            names << v.name;
        return names;
    }

    static QStringList Remaining()
    {
        return {"BackupInfo.kv",
                "Images/",
                "Images/mine.png",
                "KVRaidEvent.log",
                "MailInfo.kv",
                "Uninstall/",
                "Uninstall/setup",
                "Uninstall/setup.ini",
                "Uninstall/setupCHS.dll",
                "Uninstall/setupCHT.dll",
                "Uninstall/setupDEU.dll",
                "Uninstall/setupENU.dll",
                "Uninstall/setupJPN.dll"};
    }
};

TEST_F(DeleteFilesTest, RemovesExactlyTheListedFilesAndEntries)
{
    const SETUP_INFO info = installWithNeighbours();
    ASSERT_EQ(listTree(info.installFolder + "/Images").size(), kImageCount + 1);

    EXPECT_TRUE(DeleteFilesAndUnregister(info));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(listTree(info.installFolder), Remaining());
    EXPECT_EQ(readFile(info.installFolder + "/../beside.txt"), "not ours");
    EXPECT_EQ(m_store->openKey(RemovalEntryKey(info)), RegStatus::NotFound);
    EXPECT_EQ(m_store->value(UninstallKey() + "\\Other", "DisplayName")->text, "Other product");
    EXPECT_EQ(runValueNames(), QStringList({"Other product"}));

    // A second removal finds nothing to do and is no failure.
    EXPECT_TRUE(DeleteFilesAndUnregister(info));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(DeleteFilesTest, NT6RemovesTheServiceInstallerAndLeavesRunAlone)
{
    SetEngineFlags(0, 1);
    const SETUP_INFO info = installWithNeighbours();
    ASSERT_TRUE(QFileInfo::exists(ServiceInstallerPath(info)));
    ASSERT_EQ(m_store->setString(RunKey(), kApp, "kept on NT 6"), RegStatus::Ok);

    EXPECT_TRUE(DeleteFilesAndUnregister(info));
    EXPECT_EQ(listTree(info.installFolder), Remaining());
    EXPECT_EQ(runValueNames(), QStringList({"Other product", kApp}));
}

// The removal entry lets the user run the removal again; it stays while the
// installation does. The Run value, which starts the manager, went first.
TEST_F(DeleteFilesTest, AManagerOrSettingsFileThatRemainsKeepsTheRemovalEntry)
{
    for (const QString& stuck : {QString("KVRaidMgr"), QString("setup.ini")}) {
        SCOPED_TRACE(stuck.toStdString());
        const SETUP_INFO info = installWithNeighbours();
        QFile::remove(info.installFolder + "/" + stuck);
        QDir().mkpath(info.installFolder + "/" + stuck + "/inside");  // cannot be deleted as a file

        EXPECT_FALSE(DeleteFilesAndUnregister(info));
        EXPECT_EQ(m_store->value(RemovalEntryKey(info), "DisplayName")->text, kApp);
        EXPECT_EQ(runValueNames(), QStringList({"Other product"}));
        EXPECT_TRUE(QFileInfo(info.installFolder + "/" + stuck + "/inside").isDir());
    }
}

// The Run value goes only with its autostart entry. An autostart folder that
// is a link to itself cannot be looked into, whoever removes (root ignores a
// folder's mode): the removal stops there and says so, and the Run value,
// the manager and the removal entry stay.
TEST_F(DeleteFilesTest, AnAutostartEntryThatCannotBeDeletedKeepsItsRunValue)
{
    const SETUP_INFO info = installWithNeighbours();
    const QString folder = m_query->m_autostart;
    ASSERT_TRUE(QFileInfo::exists(folder + "/" + kApp + ".desktop"));
    const auto runData = [this] {
        const std::optional<RegValue> run = m_store->value(RunKey(), kApp);
        return run ? run->text : QString("(no Run value)");
    };
    ASSERT_EQ(runData(), RunValueData(info));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(folder, folder));

    EXPECT_FALSE(DeleteFilesAndUnregister(info));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].second.contains(folder + "/" + kApp + ".desktop")) << m_messages[0].second.toStdString();
    EXPECT_EQ(runData(), RunValueData(info));
    EXPECT_TRUE(QFileInfo::exists(ManagerPath(info)));
    EXPECT_EQ(m_store->openKey(RemovalEntryKey(info)), RegStatus::Ok);
}

TEST_F(DeleteFilesTest, NoInstallationLeftOnlyTheEntriesGo)
{
    const SETUP_INFO info = installWithNeighbours();
    ASSERT_TRUE(QDir(info.installFolder).removeRecursively());
    EXPECT_TRUE(DeleteFilesAndUnregister(info));
    EXPECT_EQ(m_store->openKey(RemovalEntryKey(info)), RegStatus::NotFound);
    EXPECT_EQ(runValueNames(), QStringList({"Other product"}));
    EXPECT_FALSE(QFileInfo::exists(info.installFolder)) << "a removal makes no folders";
}

// A removal entry and a Run value of the same names that name another
// installation folder are that installation's, and stay.
TEST_F(DeleteFilesTest, EntriesOfAnotherInstallationFolderStay)
{
    const SETUP_INFO info = installWithNeighbours();
    SETUP_INFO elsewhere = info;
    elsewhere.installFolder = base() + "/elsewhere/KVC69X";
    QDir().mkpath(elsewhere.installFolder);

    EXPECT_TRUE(DeleteFilesAndUnregister(elsewhere));
    EXPECT_EQ(m_store->value(RemovalEntryKey(info), "UninstallString")->text, UninstallStringData(info));
    EXPECT_EQ(runValueNames(), QStringList({kApp, "Other product"}));
    EXPECT_TRUE(QFileInfo::exists(ManagerPath(info)));
}

TEST_F(DeleteFilesTest, LinkedFoldersAndInvalidRecordsAreRefused)
{
    const SETUP_INFO info = installWithNeighbours();
    const QString moved = base() + "/moved";
    ASSERT_TRUE(QDir().rename(info.installFolder, moved));
    ASSERT_TRUE(QFile::link(moved, info.installFolder));

    EXPECT_FALSE(DeleteFilesAndUnregister(info));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].second.contains("symbolic link"));
    EXPECT_TRUE(QFileInfo::exists(moved + "/KVRaidMgr"));
    EXPECT_EQ(listTree(moved + "/Images").size(), kImageCount + 1);
    EXPECT_EQ(m_store->openKey(RemovalEntryKey(info)), RegStatus::Ok);

    SETUP_INFO invalid = info;
    invalid.appFolderName = "..";
    invalid.installFolder = GetFolderOfPath(info.installFolder) + "..";
    m_messages.clear();
    EXPECT_FALSE(DeleteFilesAndUnregister(invalid));
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_store->openKey(RemovalEntryKey(info)), RegStatus::Ok);
}

TEST_F(DeleteFilesTest, AStoreThatCannotBeChangedIsReported)
{
    writePackage();
    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(CopyFilesAndRegister(package(), info));
    const QString storePath = home() + "/.config/KVSetup/registry.json";
    writeFile(storePath, "{ damaged");

    EXPECT_FALSE(DeleteFilesAndUnregister(info));
    ASSERT_FALSE(m_messages.empty());
    EXPECT_TRUE(m_messages[0].second.contains(storePath)) << m_messages[0].second.toStdString();
    EXPECT_EQ(readFile(storePath), "{ damaged");
}

// What an interrupted write of the menu's entries left in their subfolder
// goes before the subfolder, which then goes too; a file of the user's, of
// the same look but another name, keeps it.
TEST_F(DeleteFilesTest, TemporariesOfTheMenuGoBeforeItsSubfolder)
{
    const struct {
        const char* left;
        bool folderGoes;
    } cases[] = {
        {".Uninstall.desktop.Ab12Cd", true},
        {".Kavrion HW RAID Manager.desktop.Zz9Yy8", true},
        {".notes.txt.a1B2c3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        const SETUP_INFO info = installWithNeighbours();
        const QString menu = m_query->m_menu + "/" + info.appName;
        ASSERT_TRUE(CreateProgramsShortcut(info.appName, info.appName, ManagerShortcut(info)));
        ASSERT_TRUE(CreateProgramsShortcut(info.appName, "Uninstall", UninstallShortcut(info)));
        writeFile(menu + "/" + c.left, "cut short");

        EXPECT_TRUE(DeleteFilesAndUnregister(info));
        EXPECT_TRUE(m_messages.empty());
        EXPECT_EQ(listTree(menu), c.folderGoes ? QStringList() : QStringList({c.left}));
        EXPECT_EQ(QFileInfo::exists(menu), !c.folderGoes);
    }
}

}  // namespace
