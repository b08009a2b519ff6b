// Desktop entries: their text and quoting, and the marker that decides which
// entries an installation may replace or delete.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "setup/desktop_entry.h"
#include "setup/shortcuts.h"
#include "setup_fixture.h"

namespace {

// Expected strings are raw literals, so each backslash counts as it stands in the file. Two layers
// apply in turn: Exec quoting puts a backslash before a double quote, backtick, dollar or
// backslash, then the file's own string escaping doubles every backslash. A quote therefore ends
// up behind two backslashes, and a single backslash becomes four.
TEST(DesktopEntryTest, ExecQuotesTheProgramAndEscapesForTheFile)
{
    // The program is quoted in every case, an argument just when it needs it: delpkg stays bare,
    // while "a b", "$x" and the empty argument get quotes. A percent sign is doubled in both,
    // since a single one would start an Exec field code. A newline takes the file layer alone and
    // becomes backslash-n.
    const struct {
        const char* program;
        QStringList arguments;
        const char* exec;  // as it stands in the file
    } cases[] = {
        {"/opt/KVC69X/KVRaidMgr", {}, R"("/opt/KVC69X/KVRaidMgr")"},
        {"/a b/Uninstall/setup", {"delpkg"}, R"("/a b/Uninstall/setup" delpkg)"},
        {R"(/x/it's "q"/KVRaidMgr)", {"min"}, R"("/x/it's \\"q\\"/KVRaidMgr" min)"},
        {"/x/100%/M", {"a b", "$x", "%f"}, R"("/x/100%%/M" "a b" "\\$x" %%f)"},
        {R"(/x/back\slash/M)", {""}, R"("/x/back\\\\slash/M" "")"},
        {"/x/a\nb`c/M", {}, R"("/x/a\nb\\`c/M")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(DesktopExecValue(c.program, c.arguments), QString(c.exec));
    }
}

// Checks the text byte for byte, then reads the marker back out of it. Writer and reader must
// agree on escaping, because the marker is compared with the installation folder to decide
// ownership.
TEST(DesktopEntryTest, TextAndMarker)
{
    DesktopEntry entry;
    // A leading space has to be written as \s, or a reader that trims after the equals sign would
    // lose it. The backslash is doubled.
    entry.name = " Kavrion HW\\RAID Manager";
    // The same folder appears under Exec and Icon on purpose: its double quotes are escaped in
    // Exec, which has quoting rules of its own, but stay bare in Icon, which is a plain string.
    entry.program = R"(/h/it's "my" data/KVC69X/KVRaidMgr)";
    entry.arguments = {"min"};
    entry.icon = R"(/h/it's "my" data/KVC69X/Images/Raidlogo.png)";
    // Ends in one backslash and one newline, the two characters that could break a line-based
    // format. In the file they become a doubled backslash and backslash-n, followed by the real
    // line end.
    entry.installation = "/h/it's \"my\" data/KVC69X\\\n";
    EXPECT_EQ(DesktopEntryText(entry), QByteArray("[Desktop Entry]\n"
                                                  "Type=Application\n"
                                                  "Name=\\sKavrion HW\\\\RAID Manager\n"
                                                  "Exec=\"/h/it's \\\\\"my\\\\\" data/KVC69X/KVRaidMgr\" min\n"
                                                  "Icon=/h/it's \"my\" data/KVC69X/Images/Raidlogo.png\n"
                                                  "Terminal=false\n"
                                                  "X-KVSetup-Installation=/h/it's \"my\" data/KVC69X\\\\\\n\n"));
    EXPECT_EQ(DesktopEntryInstallation(DesktopEntryText(entry)), entry.installation);

    // A file without the key gives an empty marker, which the caller must take as "not ours".
    EXPECT_EQ(DesktopEntryInstallation("[Desktop Entry]\nName=x\n"), QString());
    // The key counts just inside the [Desktop Entry] group; the same line under another group is
    // ignored.
    EXPECT_EQ(DesktopEntryInstallation("[Other]\nX-KVSetup-Installation=/d\n"), QString());
    // Files edited elsewhere may have CRLF line ends and blanks around the equals sign; both are
    // trimmed, so "/d " with a carriage return reads as "/d".
    EXPECT_EQ(DesktopEntryInstallation("[Desktop Entry]\r\nX-KVSetup-Installation = /d \r\n"), QString("/d"));
    EXPECT_EQ(DesktopEntryInstallation("\x01\xff garbage"), QString());
}

// Gives the tests one installation to make entries for. The entry paths are worked out here from
// the fake folders and the application name, apart from the code under test, so a wrong location
// shows up as a missing file.
class ShortcutsTest : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        useFakes();
        // The desktop folder has to exist beforehand, because CreateDesktopShortcut refuses a
        // missing one instead of making it.
        QDir().mkpath(m_query->m_desktop);
        // This path serves twice: the programs are started from it, and it is the mark written
        // into the entries.
        m_info.installFolder = base() + "/share/KVC69X";
        m_info.appFileName = "KVRaidMgr";
        m_info.appName = "Kavrion HW RAID Manager";
        m_info.appFolderName = "KVC69X";
    }

    QString desktopEntry() const { return m_query->m_desktop + "/" + m_info.appName + ".desktop"; }
    QString menuFolder() const { return m_query->m_menu + "/" + m_info.appName; }

    SETUP_INFO m_info;
};

// Walks the entries through their whole life: made, made again over themselves, deleted, and
// deleted once more when nothing is left.
TEST_F(ShortcutsTest, EntriesOfThisInstallationAreMadeReplacedAndDeleted)
{
    const DesktopEntry manager = ManagerShortcut(m_info);
    ASSERT_TRUE(CreateDesktopShortcut(manager, m_info.appName));
    // The first name is the menu subfolder, the second the entry's file name. Manager and
    // uninstaller share the subfolder, which matters for the deletions below.
    ASSERT_TRUE(CreateProgramsShortcut(m_info.appName, m_info.appName, manager));
    ASSERT_TRUE(CreateProgramsShortcut(m_info.appName, "Uninstall", UninstallShortcut(m_info)));
    ASSERT_TRUE(WriteAutostartEntry(m_info));
    // The desktop entry alone is executable, as some desktops start a file lying on the desktop
    // only with that bit set. Menu and autostart entries are just read, so 0644 is enough.
    EXPECT_EQ(modeOf(desktopEntry()), 0755);
    EXPECT_EQ(modeOf(menuFolder() + "/Uninstall.desktop"), 0644);
    EXPECT_EQ(modeOf(AutostartEntryPath(m_info)), 0644);
    EXPECT_EQ(AutostartEntryPath(m_info), m_query->m_autostart + "/" + m_info.appName + ".desktop");

    const QString d = m_info.installFolder;
    // The file is called Uninstall.desktop, but the Name shown to the user carries the application
    // name as well.
    EXPECT_EQ(readFile(menuFolder() + "/Uninstall.desktop"),
              ("[Desktop Entry]\nType=Application\nName=Uninstall Kavrion HW RAID Manager\nExec=\"" + d
               + "/Uninstall/setup\" delpkg\nIcon=" + d + "/Images/Raidlogo.png\nTerminal=false\n"
               + "Categories=System;\nX-KVSetup-Installation=" + d + "\n")
                  .toUtf8());
    // Autostart passes "min" and the desktop entry passes nothing. The newline right after the
    // closing quote in the second check proves that no argument follows.
    EXPECT_TRUE(readFile(AutostartEntryPath(m_info)).contains(("\nExec=\"" + d + "/KVRaidMgr\" min\n").toUtf8()));
    EXPECT_TRUE(readFile(desktopEntry()).contains(("\nExec=\"" + d + "/KVRaidMgr\"\n").toUtf8()));

    // Made again over the old ones.
    ASSERT_TRUE(CreateDesktopShortcut(manager, m_info.appName));
    ASSERT_TRUE(CreateProgramsShortcut(m_info.appName, m_info.appName, manager));

    EXPECT_TRUE(DeleteDesktopShortcut(m_info.appName, d));
    // With false the subfolder is not to be removed; Uninstall.desktop still lies in it anyway.
    EXPECT_TRUE(DeleteProgramsShortcut(m_info.appName, m_info.appName, false, d));
    EXPECT_TRUE(QFileInfo(menuFolder()).isDir());
    // With true the subfolder goes too, now that its last entry has been deleted.
    EXPECT_TRUE(DeleteProgramsShortcut(m_info.appName, "Uninstall", true, d));
    EXPECT_TRUE(DeleteAutostartEntry(m_info));
    EXPECT_FALSE(QFileInfo::exists(menuFolder()));
    // The three listings are joined, so a leftover in any of the folders fails this one check and
    // is named in its output.
    EXPECT_EQ(listTree(base() + "/fake/Desktop") + listTree(m_query->m_menu) + listTree(m_query->m_autostart),
              QStringList());

    // Nothing left to delete is no failure.
    EXPECT_TRUE(DeleteDesktopShortcut(m_info.appName, d));
    EXPECT_TRUE(DeleteProgramsShortcut(m_info.appName, "Uninstall", true, d));
}

// Creating over a foreign entry must fail, while deleting one must succeed without touching it: an
// uninstall has nothing of its own to remove there, and that is no error.
TEST_F(ShortcutsTest, EntriesNotMarkedForThisInstallationAreLeftAlone)
{
    // Ends in the same folder name as this installation, so a comparison of the last path part
    // alone would wrongly match.
    const QString other = base() + "/elsewhere/KVC69X";
    // Lies outside the fake folder, so clearing that folder between cases leaves the link's target
    // in place.
    const QString outside = base() + "/outside.desktop";
    writeFile(outside, "the target of a link");
    const struct {
        const char* what;
        std::function<void(const QString& path)> put;
    } cases[] = {
        {"unmarked", [](const QString& p) { writeFile(p, "[Desktop Entry]\nName=mine\n"); }},
        {"another installation's",
         [&](const QString& p) { writeFile(p, "[Desktop Entry]\nX-KVSetup-Installation=" + other.toUtf8() + "\n"); }},
        {"a link", [&](const QString& p) { ASSERT_TRUE(QFile::link(outside, p)); }},
        {"a folder", [](const QString& p) { QDir().mkpath(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from empty folders. QFile::link fails on a name that exists, so an
        // entry left by the case before would stop the link case.
        QDir(base() + "/fake").removeRecursively();
        QDir().mkpath(m_query->m_desktop);
        QDir().mkpath(menuFolder());
        QDir().mkpath(m_query->m_autostart);
        const QStringList paths = {desktopEntry(), menuFolder() + "/Uninstall.desktop", AutostartEntryPath(m_info)};
        for (const QString& p : paths)
            c.put(p);
        // Taken after the foreign entries are put in place and before the calls, so the comparison
        // below sees just what the calls changed.
        const QStringList before = listTree(base() + "/fake");

        EXPECT_FALSE(CreateDesktopShortcut(ManagerShortcut(m_info), m_info.appName));
        EXPECT_FALSE(CreateProgramsShortcut(m_info.appName, "Uninstall", UninstallShortcut(m_info)));
        EXPECT_FALSE(WriteAutostartEntry(m_info));
        EXPECT_TRUE(DeleteDesktopShortcut(m_info.appName, m_info.installFolder));
        EXPECT_TRUE(DeleteProgramsShortcut(m_info.appName, "Uninstall", true, m_info.installFolder));
        EXPECT_TRUE(DeleteAutostartEntry(m_info));

        EXPECT_EQ(listTree(base() + "/fake"), before);
        // Writing through the link would leave the folder listing unchanged but alter this text.
        EXPECT_EQ(readFile(outside), "the target of a link");
    }
}

// Two limits on what may be made or removed: a desktop folder is not created for the user, and a
// menu subfolder is removed only when empty.
TEST_F(ShortcutsTest, AMissingDesktopIsSkippedAndAFullSubfolderStays)
{
    QDir(m_query->m_desktop).removeRecursively();
    EXPECT_FALSE(CreateDesktopShortcut(ManagerShortcut(m_info), m_info.appName));
    EXPECT_FALSE(QFileInfo::exists(m_query->m_desktop)) << "no desktop is made";

    ASSERT_TRUE(CreateProgramsShortcut(m_info.appName, "Uninstall", UninstallShortcut(m_info)));
    writeFile(menuFolder() + "/notes.txt", "the user's");
    // Still a success although the subfolder stays: the entry itself is gone, and the user's file
    // is a reason to keep the folder.
    EXPECT_TRUE(DeleteProgramsShortcut(m_info.appName, "Uninstall", true, m_info.installFolder));
    EXPECT_EQ(listTree(menuFolder()), QStringList({"notes.txt"}));

    // Names that would leave the folder are no names.
    EXPECT_FALSE(CreateProgramsShortcut("..", "Uninstall", UninstallShortcut(m_info)));
    // Joined to the subfolder, "../x" would name x.desktop directly in the menu folder, which is
    // the path checked next.
    EXPECT_FALSE(CreateProgramsShortcut(m_info.appName, "../x", UninstallShortcut(m_info)));
    EXPECT_FALSE(QFileInfo::exists(m_query->m_menu + "/x.desktop"));
}

// A desktop named where the menu or autostart entries live never takes the
// place of one of them, though they carry the same installation's mark.
TEST_F(ShortcutsTest, ADesktopThatIsAnotherEntrysFolderIsSkipped)
{
    ASSERT_TRUE(WriteAutostartEntry(m_info));
    ASSERT_TRUE(CreateProgramsShortcut(m_info.appName, m_info.appName, ManagerShortcut(m_info)));
    // In both folders a file with the desktop entry's very name already exists and bears this
    // installation's mark, so the mark alone would allow replacing and deleting it. The folder
    // itself has to be the reason for refusing.
    for (const QString& folder : {m_query->m_autostart, m_query->m_menu + "/" + m_info.appName}) {
        SCOPED_TRACE(folder.toStdString());
        // Messages pile up across rounds; without this the count of one would fail in the second
        // round.
        m_messages.clear();
        m_query->m_desktop = folder;
        const QByteArray before = readFile(folder + "/" + m_info.appName + ".desktop");

        EXPECT_FALSE(CreateDesktopShortcut(ManagerShortcut(m_info), m_info.appName));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_TRUE(m_messages[0].second.contains(folder)) << m_messages[0].second.toStdString();
        // Deletion reports success yet must leave the file, which the byte comparison after it
        // confirms.
        EXPECT_TRUE(DeleteDesktopShortcut(m_info.appName, m_info.installFolder));
        EXPECT_EQ(readFile(folder + "/" + m_info.appName + ".desktop"), before);
    }
}

// Under sudo, a desktop user the installer cannot become writes nothing:
// the desktop entry is skipped with its message.
TEST_F(ShortcutsTest, ADesktopUserThatCannotBeTakenOnIsSkipped)
{
    // An id of -1 means "leave unchanged" to calls such as setresuid, so trying to take it on
    // could appear to work while the caller's own id stays. One user lacks the user id, the other
    // the group id.
    const platform::InvokingUser users[] = {
        {"scratch", uid_t(-1), 65534, base() + "/scratch", base() + "/run"},
        {"scratch", 65534, gid_t(-1), base() + "/scratch", base() + "/run"},
    };
    for (const platform::InvokingUser& user : users) {
        SCOPED_TRACE(user.uid == uid_t(-1) ? "no user id" : "no group id");
        m_messages.clear();
        m_query->m_sudoUser = user;
        EXPECT_FALSE(CreateDesktopShortcut(ManagerShortcut(m_info), m_info.appName));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].second,
                  "The desktop entry was skipped: scratch cannot write the folder " + m_query->m_desktop + ".");
        // The desktop folder exists and was empty, so even a partly written or temporary file
        // would show here.
        EXPECT_EQ(listTree(m_query->m_desktop), QStringList());
    }
}

// The menu files both entries with the system tools, in entries that a
// desktop's own checker accepts.
TEST_F(ShortcutsTest, MenuEntriesAreSystemToolsThatValidate)
{
    ASSERT_TRUE(CreateProgramsShortcut(m_info.appName, m_info.appName, ManagerShortcut(m_info)));
    ASSERT_TRUE(CreateProgramsShortcut(m_info.appName, "Uninstall", UninstallShortcut(m_info)));
    ASSERT_TRUE(CreateDesktopShortcut(ManagerShortcut(m_info), m_info.appName));
    const QStringList menuEntries = {menuFolder() + "/" + m_info.appName + ".desktop",
                                     menuFolder() + "/Uninstall.desktop"};
    // The newlines on both sides make this match a whole line, not part of a longer value.
    for (const QString& entry : menuEntries)
        EXPECT_TRUE(readFile(entry).contains("\nCategories=System;\n")) << entry.toStdString();
    EXPECT_FALSE(readFile(desktopEntry()).contains("Categories=")) << "the desktop has no menu";

    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    // Placed after the Categories checks, so those have already run when the tool is absent and
    // just the validation is skipped.
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate (Debian package desktop-file-utils) is not installed";
    QProcess check;
    // The paths go as a list without a shell, so the blanks in the application name do not split
    // them.
    check.start(validator, menuEntries);
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString()
                                   << check.readAllStandardError().toStdString();
}

}  // namespace
