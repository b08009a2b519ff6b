// Reading setup.ini and judging the record it gives.

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <ostream>

#include "texts/setup_ini.h"
#include "setup_fixture.h"

namespace {

// One row holds the text of a setup.ini and the record expected from it. The installation folder
// has no column, because the test works it out from folderName and the install root.
struct IniCase {
    const char* name;
    const char* ini;  // nullptr: no file at all
    const char* folderName;
    const char* fileName;
    const char* appName;
    const char* company;
    const char* version;
    int launch;
};

// What a field holds when its key is missing. A key that is present but empty is another matter:
// "AppName=" gives an empty name, not kDefApp.
const char* const kDefFolder = "KVC69X";
const char* const kDefFile = "KVRaidMgr";
const char* const kDefApp = "Kavrion HW RAID Manager";
const char* const kDefCompany = "Kavrion Technology Corp.";
const char* const kDefVersion = "1.00.00";

// The launch rows show that the setting is read as a number and brought down to 0 or 1: 5, -1 and
// " 007x" give 1, while "abc" and a quoted "000" give 0. A new row needs a name that is still
// unique once its blanks and signs have become underscores.
const IniCase kIniCases[] = {
    {"no file", nullptr, kDefFolder, kDefFile, kDefApp, kDefCompany, kDefVersion, 0},
    {"empty file", "", kDefFolder, kDefFile, kDefApp, kDefCompany, kDefVersion, 0},
    {"every key",
     "[Customized_Setting]\nAPPFolderName=Raid\nAPPFileName=Mgr\nLaunchAPInSilentMode=1\n"
     "[Startup]\nAppName=My RAID\nCompanyName=Acme\nVersion=2.0\n",
     "Raid", "Mgr", "My RAID", "Acme", "2.0", 1},
    {"keys present but empty", "[Customized_Setting]\nAPPFileName=\n[Startup]\nAppName=\nVersion=  \n", kDefFolder,
     "", "", kDefCompany, "", 0},
    {"key in the other section", "[Customized_Setting]\nAppName=Wrong\n[Startup]\nAPPFolderName=Wrong\n", kDefFolder,
     kDefFile, kDefApp, kDefCompany, kDefVersion, 0},
    {"names in other case", "[customized_SETTING]\nappfoldername=Lower\n[STARTUP]\nappNAME=Upper\n", "Lower",
     kDefFile, "Upper", kDefCompany, kDefVersion, 0},
    {"quoted and padded values",
     "  [ Startup ]  \r\n  AppName   =   \"  My RAID  \"  \r\nCompanyName='Acme'\r\nVersion=\"1.2\r\n", kDefFolder,
     kDefFile, "  My RAID  ", "Acme", "\"1.2", 0},
    {"only one pair of quotes goes", "[Startup]\nAppName=\"\"Twice\"\"\nCompanyName=\"'\n", kDefFolder, kDefFile,
     "\"Twice\"", "\"'", kDefVersion, 0},
    {"repeated key: the first wins", "[Startup]\nAppName=First\nAppName=Second\n", kDefFolder, kDefFile, "First",
     kDefCompany, kDefVersion, 0},
    {"repeated section: only the first is read", "[Startup]\nAppName=First\n[Startup]\nAppName=Second\nVersion=9\n",
     kDefFolder, kDefFile, "First", kDefCompany, kDefVersion, 0},
    {"comments and lines without '='", "[Startup]\n;AppName=Comment\nAppName\nVersion=3\n", kDefFolder, kDefFile,
     kDefApp, kDefCompany, "3", 0},
    {"empty folder name: no installation folder", "[Customized_Setting]\nAPPFolderName=\n", "", kDefFile, kDefApp,
     kDefCompany, kDefVersion, 0},
    {"byte order mark", "\xEF\xBB\xBF[Startup]\nAppName=Marked\n", kDefFolder, kDefFile, "Marked", kDefCompany,
     kDefVersion, 0},
    {"launch 0", "[Customized_Setting]\nLaunchAPInSilentMode=0\n", kDefFolder, kDefFile, kDefApp, kDefCompany,
     kDefVersion, 0},
    {"launch 5", "[Customized_Setting]\nLaunchAPInSilentMode=5\n", kDefFolder, kDefFile, kDefApp, kDefCompany,
     kDefVersion, 1},
    {"launch -1", "[Customized_Setting]\nLaunchAPInSilentMode=-1\n", kDefFolder, kDefFile, kDefApp, kDefCompany,
     kDefVersion, 1},
    {"launch abc", "[Customized_Setting]\nLaunchAPInSilentMode=abc\n", kDefFolder, kDefFile, kDefApp, kDefCompany,
     kDefVersion, 0},
    {"launch 007x", "[Customized_Setting]\nLaunchAPInSilentMode= 007x\n", kDefFolder, kDefFile, kDefApp,
     kDefCompany, kDefVersion, 1},
    {"launch 000", "[Customized_Setting]\nLaunchAPInSilentMode=\"000\"\n", kDefFolder, kDefFile, kDefApp,
     kDefCompany, kDefVersion, 0},
};

// gtest finds this by the type of its argument, so it has to stay in the namespace of IniCase.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const IniCase& c, std::ostream* os)
{
    *os << c.name;
}

// gtest builds a new fixture, and with it a new temporary folder, for each row. The row "no file"
// needs that: a setup.ini from an earlier row would spoil it.
class ReadSetupIniTest : public SetupTest, public ::testing::WithParamInterface<IniCase> {};

TEST_P(ReadSetupIniTest, FillsTheRecord)
{
    // The last check takes the install root from m_query, which is null at the start, so the fakes
    // have to be in place by then.
    useFakes();
    const IniCase& c = GetParam();
    // A null pointer and an empty string are different cases: "" writes a file of no bytes,
    // nullptr writes none.
    if (c.ini)
        writeFile(package() + "setup.ini", c.ini);
    // The record starts with leftovers on purpose. A reader that leaves a field alone when its key
    // is missing would keep "stale" or the 1 and fail the rows that expect a default.
    SETUP_INFO info;
    info.installFolder = QStringLiteral("stale");
    info.launchInSilentMode = 1;
    ReadSetupIni(package(), info);

    EXPECT_EQ(info.appFolderName, QString::fromUtf8(c.folderName));
    EXPECT_EQ(info.appFileName, QString::fromUtf8(c.fileName));
    EXPECT_EQ(info.appName, QString::fromUtf8(c.appName));
    EXPECT_EQ(info.companyName, QString::fromUtf8(c.company));
    EXPECT_EQ(info.version, QString::fromUtf8(c.version));
    EXPECT_EQ(info.launchInSilentMode, c.launch);
    const QString folder = QString::fromUtf8(c.folderName);
    // An empty folder name must not give the install root itself, or the whole root would count as
    // the installation folder. QString compares null and empty as equal, so either passes.
    EXPECT_EQ(info.installFolder, folder.isEmpty() ? QString() : m_query->installRoot() + "/" + folder);
}

// gtest takes only letters, digits and underscores in these names, so every other character is
// replaced: "launch -1" becomes "launch__1".
INSTANTIATE_TEST_SUITE_P(Cases, ReadSetupIniTest, ::testing::ValuesIn(kIniCases),
                         [](const ::testing::TestParamInfo<IniCase>& i) {
                             std::string n;
                             // The cast matters for bytes above 0x7F: where char is signed they
                             // are negative, and std::isalnum is undefined for such values.
                             for (const char* p = i.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST_F(SetupTest, LongValuesStopAt259Units)
{
    useFakes();
    // 41 units over the limit, so a reader that does not cut is noticed.
    const QString longName = QString(300, QLatin1Char('a'));
    // A character outside the basic plane is never cut in half.
    const QString surrogates = QString(258, QLatin1Char('b')) + QString::fromUtf8("\xF0\x9F\x98\x80") + "tail";
    // The 258 letters and the two units of the emoji make 260. A plain cut at 259 would keep the
    // first half of the pair, so the value has to end one unit earlier, at 258.
    writeFile(package() + "setup.ini", ("[Startup]\nAppName=" + longName + "\nVersion=" + surrogates + "\n").toUtf8());
    const SETUP_INFO info = readInfo();
    EXPECT_EQ(info.appName, QString(259, QLatin1Char('a')));
    EXPECT_EQ(info.version, QString(258, QLatin1Char('b')));
}

// The installer's record and the manager's title come from one reading of
// setup.ini: a stray byte is the same Latin-1 character in both, and a name
// holding a control character (C0, C1, also as a Latin-1 byte, or U+FEFF)
// is refused by the installer as the manager leaves it out of its mail
// subject.
TEST_F(SetupTest, BothProgramsReadTheNameAlike)
{
    useFakes();
    // Some literals are split before the "B" because a hex escape takes in every hex digit that
    // follows: "\x86B" would be one escape, too large for a char.
    const struct {
        const char* name;
        QByteArray value;  // as setup.ini holds it
        QString read;
        bool control;
    } cases[] = {
        {"UTF-8", "RAID\xE7\xAE\xA1\xE7\x90\x86", QStringLiteral("RAID管理"), false},
        {"a Latin-1 byte", "Caf\xE9 RAID", QStringLiteral("Café RAID"), false},
        {"a Latin-1 byte before UTF-8", "\xE9\xE7\xAE\xA1", QStringLiteral("é管"), false},
        {"a C1 control in UTF-8", "A\xC2\x86" "B", QStringLiteral("A\u0086B"), true},
        {"a C1 control as a Latin-1 byte", "A\x9B" "B", QStringLiteral("A\u009BB"), true},
        {"a mark inside", "A\xEF\xBB\xBF" "B", QStringLiteral("A\uFEFFB"), true},
        {"an escape", "Box\x1B[31m", QStringLiteral("Box\x1B[31m"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is joined as bytes, not as a QString, so that a lone \xE9 reaches the file
        // unchanged and is not turned into UTF-8 first.
        writeFile(package() + "setup.ini", "[Startup]\nAppName=" + c.value + "\n");
        const SETUP_INFO info = readInfo();
        ProductIdentity manager;
        // This is the manager's overload: it is given the path of the file itself, where the
        // installer's is given the package folder.
        ReadSetupIni(package() + "setup.ini", manager);
        EXPECT_EQ(info.appName, c.read);
        EXPECT_EQ(manager.appName, c.read);
        // Only the name differs from row to row, so a change in the verdict comes from the name.
        // The message is left out here.
        EXPECT_EQ(ValidateSetupInfo(info), !c.control);
        // The same test, character by character, on the manager's copy of the name: both programs
        // have to agree on what counts as a control character.
        EXPECT_EQ(std::any_of(manager.appName.begin(), manager.appName.end(), IsNameControl), c.control);
    }
}

// The final slash stays, so a file name can be added directly, as the tests do with package(). A
// bare name has no folder and gives an empty string, and a path that already ends in a slash comes
// back as it is.
TEST_F(SetupTest, FolderOfPath)
{
    EXPECT_EQ(GetFolderOfPath("/pkg/dir/setup"), "/pkg/dir/");
    EXPECT_EQ(GetFolderOfPath("/setup"), "/");
    EXPECT_EQ(GetFolderOfPath("setup"), "");
    EXPECT_EQ(GetFolderOfPath("/pkg/"), "/pkg/");
}

// One value put into one field of a record that is otherwise valid; "dir" stands for
// installFolder.
struct ValidityCase {
    const char* field;  // "folder", "file", "app", "dir"
    const char* value;
    bool valid;
};

// The rules differ by field. A backslash or a percent sign is refused in the folder and file names
// but allowed in the product name, while slashes, "..", quotes and backquotes are refused in the
// product name too.
const ValidityCase kValidityCases[] = {
    {"folder", "KVC69X", true},
    {"folder", "", false},
    {"folder", "a/b", false},
    {"folder", "..", false},
    {"folder", "a..b", false},
    {"folder", ".", false},
    {"folder", "a\\b", false},
    {"folder", "say \"hi\"", false},
    {"folder", "it's", false},
    {"folder", "tab\there", false},
    {"folder", "del\x7f", false},
    {"folder", "with blank", true},
    {"folder", "back`quote", false},
    {"folder", "100%", false},
    {"file", "KVRaidMgr", true},
    {"file", "", false},
    {"file", "../KVRaidMgr", false},
    {"file", "bin/KVRaidMgr", false},
    {"file", "x\\y", false},
    {"file", ".", false},
    {"file", "line\nbreak", false},
    {"file", "`id`", false},
    {"file", "KV%fMgr", false},
    {"app", "Kavrion HW RAID Manager", true},
    {"app", "", false},
    {"app", "A/B", false},
    {"app", "A..B", false},
    {"app", "\"quoted\"", false},
    {"app", "back\\slash", true},
    {"app", "RAID-Manager (64)", true},
    {"app", ".", false},
    {"app", "`reboot`", false},
    {"app", "100% RAID", true},
    {"dir", "relative/KVC69X", false},
    {"dir", "", false},
    {"dir", "/home/u/100%/KVC69X", false},
};

TEST_F(SetupTest, ValidateSetupInfoTable)
{
    for (const ValidityCase& c : kValidityCases) {
        // A fresh record for each row keeps one field wrong at a time. installFolder stays at
        // /opt/KVC69X even in the "folder" rows, so the refusal has to come from appFolderName
        // itself.
        SETUP_INFO info;
        info.installFolder = "/opt/KVC69X";
        info.appFolderName = "KVC69X";
        info.appFileName = "KVRaidMgr";
        info.appName = "Kavrion HW RAID Manager";
        const QString value = QString::fromUtf8(c.value);
        const QString field = QString::fromUtf8(c.field);
        // Stays empty for "dir", which is no key of setup.ini, so the check that the message names
        // the key is passed over for those rows.
        const char* key = "";
        if (field == "folder") {
            info.appFolderName = value;
            key = "APPFolderName";
        } else if (field == "file") {
            info.appFileName = value;
            key = "APPFileName";
        } else if (field == "app") {
            info.appName = value;
            key = "AppName";
        } else {
            info.installFolder = value;
        }
        QString message;
        EXPECT_EQ(ValidateSetupInfo(info, &message), c.valid) << c.field << " = " << c.value;
        if (!c.valid && *key) {
            EXPECT_TRUE(message.contains(QLatin1String(key))) << message.toStdString();
            QString shown = value;
            // The message must not carry control characters on to the user: "tab\there" is
            // expected as "tab?here", in quotes.
            shown.replace(QRegularExpression("[\\x00-\\x1f\\x7f]"), "?");
            EXPECT_TRUE(message.contains("\"" + shown + "\"")) << message.toStdString();
        }
        if (field == "dir" && value.contains('%')) {
            EXPECT_TRUE(message.contains("\"%\"")) << "names the character: " << message.toStdString();
        }
        // Holds for every row, the "dir" ones included: a refusal always gives a reason, and a
        // valid record leaves the message empty.
        EXPECT_EQ(message.isEmpty(), c.valid);
    }
}

// Every name becomes part of a file name, and the longest must fit the 255
// bytes of an entry: the temporary ".<AppName>.desktop.XXXXXX" of an entry,
// the copy's ".<APPFileName>.XXXXXX", the folder's own name.
TEST_F(SetupTest, NamesTooLongForAFileAreRefused)
{
    const QString kana = QString::fromUtf8("\xE3\x82\xA2");  // three bytes in UTF-8
    // The limits follow from the longest names: 1 + 239 + 15 for ".<AppName>.desktop.XXXXXX" and 1
    // + 247 + 7 for ".<APPFileName>.XXXXXX" both make 255. The count is in UTF-8 bytes, so 80 kana
    // are already too long.
    const struct {
        const char* key;
        QString value;
        bool valid;
    } cases[] = {
        {"AppName", QString(239, 'a'), true},
        {"AppName", QString(240, 'a'), false},
        {"AppName", kana.repeated(79) + "aa", true},  // 239 bytes
        {"AppName", kana.repeated(80), false},        // 240 bytes, 80 characters
        {"APPFolderName", QString(255, 'f'), true},
        {"APPFolderName", QString(256, 'f'), false},
        {"APPFileName", QString(247, 'm'), true},
        {"APPFileName", QString(248, 'm'), false},
    };
    for (const auto& c : cases) {
        SETUP_INFO info;
        info.appFolderName = "KVC69X";
        info.appFileName = "KVRaidMgr";
        info.appName = kApp;
        const QString key = QString::fromLatin1(c.key);
        (key == "AppName" ? info.appName : key == "APPFolderName" ? info.appFolderName : info.appFileName) = c.value;
        // Built after the value has been put in, so that a long folder name stands in both fields,
        // as it would in a real record.
        info.installFolder = "/opt/" + info.appFolderName;
        QString message;
        EXPECT_EQ(ValidateSetupInfo(info, &message), c.valid) << c.key << " of " << c.value.size();
        if (!c.valid) {
            // The message must name the key at fault as well as the reason, since the three keys
            // have different limits.
            EXPECT_TRUE(message.contains(key) && message.contains("too long")) << message.toStdString();
        }
    }
}

}  // namespace
