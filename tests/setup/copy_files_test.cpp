// Copying an installation into place and registering it.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "platform/registry_store.h"
#include "setup/engine_flags.h"
#include "setup/package_layout.h"
#include "setup/setup_engine.h"
#include "setup/setup_registry.h"
#include "setup_fixture.h"

extern char** environ;

namespace {

using platform::RegStatus;
using platform::RegValue;

// The tests install a package from SetupTest and compare the folder tree, the store and the
// messages with expected lists, so in those comparisons anything extra counts as a failure just
// like anything missing.
class CopyFilesTest : public SetupTest {
protected:
    // The removal entry's values, as the store holds them: a user's
    // installation keeps the folders of its desktop, menu and autostart
    // entries (the fake query's, or those of the private home).
    QStringList EntryLines(const QString& base, const QString& d) const
    {
        const QString key = base + "Uninstall\\KVC69X";
        const QStringList folders =
            m_query ? QStringList{m_query->m_desktop, m_query->m_menu, m_query->m_autostart}
                    : QStringList{home() + "/Desktop", home() + "/.local/share/applications", home() + "/.config/autostart"};
        // The order counts: these lines are compared as a list with the store's dump, in which the
        // values stand as they were written.
        return {key,
                key + " | UninstallString | REG_SZ | \"" + d + "/Uninstall/setup\" delpkg",
                key + " | DisplayName | REG_SZ | " + kApp,
                key + " | DisplayIcon | REG_SZ | " + d + "/Uninstall/setup",
                key + " | Publisher | REG_SZ | Kavrion Technology Corp.",
                key + " | DisplayVersion | REG_SZ | 1.00.00",
                key + " | DesktopFolder | REG_SZ | " + folders[0],
                key + " | MenuFolder | REG_SZ | " + folders[1],
                key + " | AutostartFolder | REG_SZ | " + folders[2]};
    }

    QStringList messageTexts() const
    {
        QStringList out;
        for (const auto& m : m_messages) {
            EXPECT_EQ(m.first, "Fail");
            out << m.second;
        }
        return out;
    }
};

TEST_F(CopyFilesTest, PlainRoadCopiesEveryFileAndRegisters)
{
    writePackage(kIni);
    const SETUP_INFO info = readInfo();
    const QString d = home() + "/.local/share/KVC69X";
    ASSERT_EQ(info.installFolder, d);

    ASSERT_TRUE(CopyFilesAndRegister(package(), info));
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_EQ(TreeWithModes(d), InstalledTree());
    EXPECT_EQ(readFile(d + "/KVRaidMgr"), "manager program\n");
    EXPECT_EQ(readFile(d + "/Uninstall/setupJPN.dll"), "1=text of JPN\n");
    EXPECT_EQ(readFile(d + "/Images/Info.png"), "image Info.png");
    EXPECT_EQ(readFile(d + "/setup.ini"), kIni.toUtf8());

    // Opened anew after the copy, so what is compared was read back from the saved file.
    platform::FileRegistryStore store(home() + "/.config/KVSetup/registry.json");
    // Run and Uninstall stand below both bases, though only one base receives values; here that is
    // the plain one, so the Run value follows its key and the Wow6432Node pair stays empty.
    EXPECT_EQ(dump(store), QStringList({kBase + "Run", kBase + "Run | " + kApp + " | REG_SZ | \"" + d + "/KVRaidMgr\" min",
                                        kBase + "Uninstall", kWowBase + "Run", kWowBase + "Uninstall"})
                               + EntryLines(kBase, d));
}

TEST_F(CopyFilesTest, Wow64RoadRegistersBelowWow6432Node)
{
    useFakes();
    // The first flag chooses the Wow6432Node base for both the Run value and the removal entry,
    // the second chooses the NT6 road; the plain road above sets neither.
    SetEngineFlags(1, 0);
    writePackage(kIni);
    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(CopyFilesAndRegister(package(), info));
    EXPECT_EQ(dump(*m_store), QStringList({kBase + "Run", kBase + "Uninstall", kWowBase + "Run",
                                           kWowBase + "Run | " + kApp + " | REG_SZ | \"" + info.installFolder
                                               + "/KVRaidMgr\" min",
                                           kWowBase + "Uninstall"})
                                  + EntryLines(kWowBase, info.installFolder));
}

TEST_F(CopyFilesTest, NT6RoadCopiesTheServiceInstallerAndWritesNoRunValue)
{
    useFakes();
    SetEngineFlags(0, 1);
    writePackage(kIni);
    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(CopyFilesAndRegister(package(), info));
    EXPECT_EQ(TreeWithModes(info.installFolder), InstalledTree(true));
    EXPECT_EQ(dump(*m_store), QStringList({kBase + "Run", kBase + "Uninstall", kWowBase + "Run", kWowBase + "Uninstall"})
                                  + EntryLines(kBase, info.installFolder));
}

TEST_F(CopyFilesTest, CompatibilityMarkIsADwordNamedByThePathAsGiven)
{
    useFakes();
    const QString persisted = "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\"
                              "Compatibility Assistant\\Persisted";
    EXPECT_EQ(CompatibilityPersistedKey(), persisted);
    // The path itself is the name of the value, with its slashes kept, and the data is 1; two
    // programs give two values below one key.
    MarkCompatibilityPersisted("/Pkg/Dir/setup");
    MarkCompatibilityPersisted("/opt/KVC69X/KVRaidMgr");
    EXPECT_EQ(m_store->values(persisted), QList<RegValue>({RegValue::Dword("/Pkg/Dir/setup", 1),
                                                          RegValue::Dword("/opt/KVC69X/KVRaidMgr", 1)}));
}

TEST_F(CopyFilesTest, ImagesMissingFromThePackageAreSkipped)
{
    useFakes();
    writePackage(kIni, {});
    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(CopyFilesAndRegister(package(), info));
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_TRUE(QFileInfo(info.installFolder + "/Images").isDir());
    EXPECT_EQ(listTree(info.installFolder + "/Images"), QStringList());
}

// A copy that fails on the way (here a folder stands at each target) is
// reported and the rest goes on; the installation is registered, but nothing
// starts a manager that was never copied.
TEST_F(CopyFilesTest, AFileNotCopiedIsReportedAndTheRestGoesOn)
{
    useFakes();
    writePackage(kIni, {"Raidlogo.png", "Info.png", "Error.png"});
    const SETUP_INFO info = readInfo();
    const QStringList blocked = {"Uninstall/setupDEU.dll", "KVRaidMgr", "Images/Error.png"};
    // The inner folder keeps each blocked target from being empty. A file cannot be renamed over a
    // folder, nor can a folder with content be removed by a plain rmdir, so neither of these
    // clears the target.
    for (const QString& target : blocked)
        QDir().mkpath(info.installFolder + "/" + target + "/inside");

    EXPECT_FALSE(CopyFilesAndRegister(package(), info));
    EXPECT_EQ(messageTexts(), QStringList({"Fail to copy " + package() + "setupDEU.dll!",
                                           "Fail to copy " + package() + "Application/KVRaidMgr!",
                                           "Fail to copy " + package() + "Application/Images/Error.png!"}));
    // The tree is the normal one without the manager and setupDEU.dll, which could not be copied,
    // plus two folder lines for each blocked target; for KVRaidMgr these are "KVRaidMgr/" and
    // "KVRaidMgr/inside/". They are added at the end, so the list has to be sorted again.
    QStringList expected = InstalledTree();
    expected.removeAll("KVRaidMgr 755");
    expected.removeAll("Uninstall/setupDEU.dll 644");
    for (const QString& target : blocked)
        expected << target + "/" << target + "/inside/";
    expected.sort();
    EXPECT_EQ(TreeWithModes(info.installFolder), expected);
    // The first four lines are the Run and Uninstall keys of both bases. A Run value would stand
    // among them and push the rest along, so this comparison would fail as well.
    EXPECT_EQ(dump(*m_store).mid(4), EntryLines(kBase, info.installFolder)) << "registered all the same";
    EXPECT_TRUE(m_store->values(RunKey()).isEmpty()) << "no Run value for a manager that is not there";
}

TEST_F(CopyFilesTest, AFailedValueEndsTheRemovalEntry)
{
    // A null message marks a failure that is let pass: without Publisher the call still succeeds
    // and the values after it are written. In the other rows that name a value of the entry, the
    // entry ends there: with DisplayVersion failing, the four before it stay and no folder value
    // follows. The last row fails the Run value, which comes after the entry, so all eight values
    // are there.
    const struct {
        const char* failing;
        QStringList written;
        const char* message;
    } cases[] = {
        {"UninstallString", {}, "Fail to write the UninstallString registry key!"},
        {"DisplayName", {"UninstallString"}, "Fail to write the DisplayName registry key!"},
        {"DisplayIcon", {"UninstallString", "DisplayName"}, "Fail to write the DisplayIcon registry key!"},
        {"DisplayVersion",
         {"UninstallString", "DisplayName", "DisplayIcon", "Publisher"},
         "Fail to write the DisplayVersion registry key!"},
        {"Publisher",
         {"UninstallString", "DisplayName", "DisplayIcon", "DisplayVersion", "DesktopFolder", "MenuFolder",
          "AutostartFolder"},
         nullptr},
        {"MenuFolder",
         {"UninstallString", "DisplayName", "DisplayIcon", "Publisher", "DisplayVersion", "DesktopFolder"},
         "Fail to write the MenuFolder registry key!"},
        {"Kavrion HW RAID Manager",
         {"UninstallString", "DisplayName", "DisplayIcon", "Publisher", "DisplayVersion", "DesktopFolder",
          "MenuFolder", "AutostartFolder"},
         "Fail to write the Run registry key!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        useFakes();
        m_messages.clear();
        m_store->failValueWrites(c.failing);
        writePackage(kIni);
        const SETUP_INFO info = readInfo();
        EXPECT_EQ(CopyFilesAndRegister(package(), info), c.message == nullptr);
        EXPECT_EQ(messageTexts(), c.message ? QStringList({c.message}) : QStringList());
        QStringList names;
        for (const RegValue& v : m_store->values(RemovalEntryKey(info)))
            names << v.name;
        EXPECT_EQ(names, c.written);
    }
}

TEST_F(CopyFilesTest, RunKeyIsOpenedNeverCreated)
{
    useFakes();
    // The key is there in the fake store at the start and is taken away here. Its absence is no
    // error: the call succeeds without a message and must not bring the key back.
    ASSERT_EQ(m_store->deleteKey(kBase + "Run"), RegStatus::Ok);
    writePackage(kIni);
    ASSERT_TRUE(CopyFilesAndRegister(package(), readInfo()));
    EXPECT_EQ(m_store->openKey(kBase + "Run"), RegStatus::NotFound);
    EXPECT_EQ(messageTexts(), QStringList());
}

TEST_F(CopyFilesTest, ARemovalEntryThatCannotBeMadeIsReported)
{
    useFakes();
    m_store->failKeyCreation(kBase + "Uninstall\\KVC69X");
    writePackage(kIni);
    EXPECT_FALSE(CopyFilesAndRegister(package(), readInfo()));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].second.startsWith("Fail to create the registry key " + kBase + "Uninstall\\KVC69X!"));
}

TEST_F(CopyFilesTest, ADamagedStoreIsReportedAndKept)
{
    writePackage(kIni);
    const QString storePath = home() + "/.config/KVSetup/registry.json";
    writeFile(storePath, "{ damaged");
    const SETUP_INFO info = readInfo();
    EXPECT_FALSE(CopyFilesAndRegister(package(), info));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].second.contains(storePath)) << m_messages[0].second.toStdString();
    // The file must stay byte for byte as it was; writing an empty store over it would lose
    // whatever could still be read from it.
    EXPECT_EQ(readFile(storePath), "{ damaged");
    EXPECT_FALSE(QFileInfo::exists(info.installFolder)) << "nothing copied before the store was read";
}

TEST_F(CopyFilesTest, AnInvalidRecordTouchesNothing)
{
    useFakes();
    writePackage(kIni);
    SETUP_INFO info = readInfo();
    // Changed after the record was read, so it is CopyFilesAndRegister itself that has to refuse
    // it; the name would lead two levels up, out of the installation folder.
    info.appFileName = "../../elsewhere";
    EXPECT_FALSE(CopyFilesAndRegister(package(), info));
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].second.contains("APPFileName"));
    EXPECT_FALSE(QFileInfo::exists(info.installFolder));
    // Four keys are there from the start; a removal entry would be the fifth.
    EXPECT_EQ(m_store->tree().size(), 4);
    EXPECT_TRUE(m_store->values(kBase + "Run").isEmpty());
}

TEST_F(CopyFilesTest, LinkedFoldersAreRefused)
{
    for (const QString& linked : {QString(""), QString("/Uninstall"), QString("/Images")}) {
        SCOPED_TRACE(linked.toStdString());
        useFakes();
        m_messages.clear();
        writePackage(kIni);
        const SETUP_INFO info = readInfo();
        // QFile::remove takes away a link and not what it points to, and fails harmlessly on a
        // real folder, which the next line then clears. Without this the link from the round where
        // the installation folder itself was linked would still be standing.
        QFile::remove(info.installFolder);  // the link of the round before
        QDir(info.installFolder).removeRecursively();
        QDir(base() + "/elsewhere").removeRecursively();
        QDir().mkpath(base() + "/elsewhere");
        // For the empty case only the folder above is made, so that the link can take the place of
        // the installation folder; for the others the installation folder is real and the link
        // stands inside it.
        QDir().mkpath(linked.isEmpty() ? GetFolderOfPath(info.installFolder) : info.installFolder);
        ASSERT_TRUE(QFile::link(base() + "/elsewhere", info.installFolder + linked));

        EXPECT_FALSE(CopyFilesAndRegister(package(), info));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_TRUE(m_messages[0].second.contains("symbolic link"));
        EXPECT_EQ(listTree(base() + "/elsewhere"), QStringList());
        EXPECT_EQ(m_store->tree().size(), 4);
    }
}

TEST_F(CopyFilesTest, MissingFoldersAboveAndOddCharactersInTheFolder)
{
    const QString root = base() + "/my \"data\" 'x'/deep/share";
    ::setenv("XDG_DATA_HOME", QFile::encodeName(root).constData(), 1);
    writePackage(kIni);
    // Read after XDG_DATA_HOME is set, because the installation folder is derived from it; the
    // folders named in the root have not been made here, so the copy has to make them.
    const SETUP_INFO info = readInfo();
    ASSERT_EQ(info.installFolder, root + "/KVC69X");
    ASSERT_TRUE(CopyFilesAndRegister(package(), info));
    EXPECT_EQ(TreeWithModes(info.installFolder), InstalledTree());
    platform::FileRegistryStore store(home() + "/.config/KVSetup/registry.json");
    EXPECT_EQ(store.value(RemovalEntryKey(info), "UninstallString")->text,
              "\"" + root + "/KVC69X/Uninstall/setup\" delpkg");
}

TEST_F(CopyFilesTest, InstallingAgainReplacesEveryFile)
{
    useFakes();
    writePackage(kIni);
    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(CopyFilesAndRegister(package(), info));
    writeFile(package() + "Application/KVRaidMgr", "new manager\n");
    writeFile(package() + "Application/Images/Info.png", "new image");
    ASSERT_TRUE(CopyFilesAndRegister(package(), info));
    EXPECT_EQ(readFile(info.installFolder + "/KVRaidMgr"), "new manager\n");
    EXPECT_EQ(readFile(info.installFolder + "/Images/Info.png"), "new image");
    EXPECT_EQ(TreeWithModes(info.installFolder), InstalledTree()) << "no temporary file stays";
    // Four base keys and one removal entry: the second installation reuses the entry.
    EXPECT_EQ(m_store->tree().size(), 5);
}

// A running program's file cannot be opened for writing; the copy replaces
// it with a new file, and the running program keeps its old one.
TEST_F(CopyFilesTest, CopyingOverARunningManagerReplacesItsProgram)
{
    useFakes();
    writePackage(kIni);
    // The package normally holds a plain text as manager, which could not be run, so a real
    // program takes its place. QFile::copy and QFile::rename both refuse an existing target, hence
    // the removal in between.
    ASSERT_TRUE(QFile::copy("/bin/sleep", package() + "Application/KVRaidMgr.new"));
    QFile::remove(package() + "Application/KVRaidMgr");
    ASSERT_TRUE(QFile::rename(package() + "Application/KVRaidMgr.new", package() + "Application/KVRaidMgr"));
    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(CopyFilesAndRegister(package(), info));

    const QByteArray program = QFile::encodeName(ManagerPath(info));
    char arg0[] = "KVRaidMgr";
    // Ten minutes keep the program running well past the installation over it, and end it in time
    // if the kill below is not reached.
    char arg1[] = "600";
    char* argv[] = {arg0, arg1, nullptr};
    pid_t pid = 0;
    // glibc's posix_spawn returns once the child runs the program.
    ASSERT_EQ(::posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ), 0);
    ASSERT_EQ(QFile::symLinkTarget(QString("/proc/%1/exe").arg(pid)), ManagerPath(info));

    QFile::remove(package() + "Application/KVRaidMgr");
    ASSERT_TRUE(QFile::copy("/bin/true", package() + "Application/KVRaidMgr"));
    EXPECT_TRUE(CopyFilesAndRegister(package(), info));
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_EQ(readFile(ManagerPath(info)), readFile("/bin/true"));
    EXPECT_EQ(modeOf(ManagerPath(info)), 0755);
    // Signal 0 sends nothing and only asks whether the process is there.
    EXPECT_EQ(::kill(pid, 0), 0) << "the running manager goes on";
    // Linux adds " (deleted)" when the file of a running program has been unlinked from its path,
    // so the old file was replaced and not written over.
    EXPECT_EQ(QFile::symLinkTarget(QString("/proc/%1/exe").arg(pid)), ManagerPath(info) + " (deleted)");

    ::kill(pid, SIGKILL);
    // Collects the killed child, which would otherwise stay as a zombie until the test program
    // ends.
    int status = 0;
    ::waitpid(pid, &status, 0);
}

}  // namespace
