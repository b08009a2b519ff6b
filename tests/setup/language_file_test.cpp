// The language files: which one a locale gets from the files beside the
// program, how a file is read, and the five the package ships.

#include <sys/stat.h>

#include <map>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include "setup/language_file.h"

namespace {

// The ASSERT leaves just this function, not the test that called it. Truncating lets a test write
// the same path again with other bytes, and the file is flushed and closed on return.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

struct ChoiceCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits,
    // without spaces or hyphens.
    const char* name;
    // A variable that is not listed reads as an empty string, the same as one that is not set.
    std::map<std::string, std::string> environment;
    std::vector<std::string> files;  // abbreviations with a file beside the program
    const char* chosen;              // the file's abbreviation, "" for none
};

class LanguageChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoice, TheFirstTryThatLoadsWins)
{
    const ChoiceCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A prefix, not a file: the abbreviation and .dll are added to it, giving for example
    // setupJPN.dll.
    const QString module = dir.filePath(QStringLiteral("setup"));
    for (const std::string& file : c.files) {
        // "!JPN" stands for a file that exists but does not load.
        if (file.front() == '!')
            Write(module + QString::fromStdString(file.substr(1)) + ".dll", "1=\xff\xfe broken\n");
        else
            Write(module + QString::fromStdString(file) + ".dll", ("1=" + file + "\n").c_str());
    }
    // The lookup is passed in, so the locale of the machine that runs the tests has no influence
    // on the tries.
    const QStringList tries = LanguageTries([&c](const char* name) {
        const auto it = c.environment.find(name);
        return it == c.environment.end() ? QString() : QString::fromStdString(it->second);
    });
    const std::optional<SetupLanguage> language = LoadLanguageLibrary(module, tries);
    if (*c.chosen == '\0') {
        // The message is evaluated just when the check fails, that is when a language was loaded,
        // so reading its path is valid there.
        EXPECT_FALSE(language) << language->Path().toStdString();
        return;
    }
    ASSERT_TRUE(language);
    EXPECT_EQ(language->Abbreviation().toStdString(), c.chosen);
    // Each good file holds its own abbreviation as text 1, which proves that the text came from
    // the chosen file and not merely that the name is right.
    EXPECT_EQ(language->LoadString(1).toStdString(), c.chosen);
    EXPECT_EQ(language->Path(), module + QString::fromLatin1(c.chosen) + ".dll");
}

// There is no Korean file here, so ko_KR ends at ENU with this list and at KOR when a case puts
// that file beside the program.
const std::vector<std::string> kShipped = {"ENU", "CHT", "CHS", "JPN", "DEU"};

// A missing file and a broken one differ. ko_KR without KOR goes on to ENU, but a broken JPN with
// LANG alone gives nothing, although ENU is there; it takes a further variable, such as LANG=en_US
// after LC_ALL=ja_JP, to reach another file. An unknown language such as xx_YY is passed over for
// the next variable, while C counts as English and ends the search before LANG=ja_JP.
INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageChoice,
    ::testing::Values(
        ChoiceCase{"TraditionalChinese", {{"LANG", "zh_TW.UTF-8"}}, kShipped, "CHT"},
        ChoiceCase{"TraditionalChineseWithoutItsFile", {{"LANG", "zh_TW.UTF-8"}}, {"ENU"}, "ENU"},
        ChoiceCase{"HongKong", {{"LANG", "zh_HK.UTF-8"}}, kShipped, "CHT"},
        ChoiceCase{"Macao", {{"LANG", "zh_MO"}}, kShipped, "CHT"},
        ChoiceCase{"TraditionalScript", {{"LANGUAGE", "zh_Hant"}}, kShipped, "CHT"},
        ChoiceCase{"SimplifiedChinese", {{"LANG", "zh_CN.UTF-8"}}, kShipped, "CHS"},
        ChoiceCase{"Singapore", {{"LANG", "zh_SG.GB2312"}}, kShipped, "CHS"},
        ChoiceCase{"Japanese", {{"LANG", "ja_JP.UTF-8"}}, kShipped, "JPN"},
        ChoiceCase{"German", {{"LC_MESSAGES", "de_AT@euro"}}, kShipped, "DEU"},
        ChoiceCase{"English", {{"LANG", "en_GB.UTF-8"}}, kShipped, "ENU"},
        ChoiceCase{"KoreanWithoutItsFile", {{"LANG", "ko_KR.UTF-8"}}, kShipped, "ENU"},
        ChoiceCase{"KoreanBesideTheProgram", {{"LANG", "ko_KR.UTF-8"}}, {"ENU", "KOR"}, "KOR"},
        ChoiceCase{"LanguageFirstEntryBeforeLang",
                   {{"LANGUAGE", "ja:de"}, {"LC_ALL", "de_DE"}, {"LANG", "de_DE"}}, kShipped, "JPN"},
        ChoiceCase{"LcAllBeforeLcMessages", {{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "ja_JP"}}, kShipped, "DEU"},
        ChoiceCase{"CLocale", {{"LC_ALL", "C"}, {"LANG", "ja_JP"}}, kShipped, "ENU"},
        ChoiceCase{"Posix", {{"LANG", "POSIX"}}, kShipped, "ENU"},
        ChoiceCase{"NothingSet", {}, kShipped, "ENU"},
        ChoiceCase{"NoLanguageNamedTriesTheNext", {{"LC_ALL", "xx_YY"}, {"LANG", "ja_JP"}}, kShipped, "JPN"},
        ChoiceCase{"NoFileAtAll", {{"LANG", "ja_JP"}}, {}, ""},
        ChoiceCase{"BrokenFileNoEnglishRetry", {{"LANG", "ja_JP"}}, {"ENU", "!JPN"}, ""},
        ChoiceCase{"BrokenFileThenTheNextTry", {{"LC_ALL", "ja_JP"}, {"LANG", "en_US"}}, {"ENU", "!JPN"}, "ENU"},
        ChoiceCase{"BrokenEnglishFallback", {{"LANG", "ko_KR"}}, {"!ENU", "JPN"}, ""}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST(LanguageFile, ReadsIdLinesAndCutsTextsAsTheWizardsBuffers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("setupENU.dll"));
    const QString longCaption(200, QLatin1Char('c'));
    const QString longText(2000, QLatin1Char('t'));
    // The pair stands far behind the cut at 1023, so this text tests the plain length; the one
    // with id 10 has its pair right on the limit.
    const QString pairs = QString(1100, QChar(0x4E00)) + QString::fromUtf8("\xF0\x9F\x98\x80");  // ends in a pair
    // Mixes what a reader has to cope with: a byte order mark before the first comment, both kinds
    // of line end, and a last line with no end at all.
    Write(path, "\xEF\xBB\xBF# a comment line\r\n"
                "1=" + longCaption.toUtf8() + "\r\n"
                "4=" + longText.toUtf8() + "\n"
                "10=" + QString(126, QLatin1Char('r')).toUtf8() + "\xF0\x9F\x98\x80\n"
                " 5 = spaced id keeps = and its text \n"
                "5=second line of 5 is passed over\n"
                "6=\n"
                "x=not an id\n"
                "-3=negative\n"
                "7=" + pairs.toUtf8());
    const std::optional<SetupLanguage> language = SetupLanguage::Load(path, QStringLiteral("ENU"));
    ASSERT_TRUE(language);
    // The limit depends on the id: text 1 keeps 127 units, while text 4 keeps 1023.
    EXPECT_EQ(language->LoadString(1), longCaption.left(127));
    EXPECT_EQ(language->LoadString(4), longText.left(1023));
    // A cut never leaves half of a character made of two units.
    EXPECT_EQ(language->LoadString(10), QString(126, QLatin1Char('r')));
    // Spaces around the id are dropped, those after the first equals sign belong to the text, and
    // later equals signs are kept. The first line with an id wins.
    EXPECT_EQ(language->LoadString(5), QStringLiteral(" spaced id keeps = and its text "));
    EXPECT_EQ(language->LoadString(6), QString());
    // The limit counts UTF-16 units, not bytes: each of these characters takes three bytes in the
    // file, yet 1023 of them remain.
    EXPECT_EQ(language->LoadString(7), QString(1023, QChar(0x4E00)));
    // An id that is not in the file gives an empty text, just like id 6, whose line is empty.
    EXPECT_EQ(language->LoadString(2), QString());
    EXPECT_EQ(language->LoadString(-3), QString());
}

TEST(LanguageFile, AFileThatIsNotUtf8TextDoesNotLoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("setupJPN.dll"));
    // The last two end inside a character: a file cut short.
    for (const QByteArray& bytes : {QByteArray("1=caf\xe9\n"), QByteArray("1=a\0b\n", 6), QByteArray("1=\xE7\xAE"),
                                    QByteArray("1=ok\n2=\xF0\x9F\x98")}) {
        // The first content has a Latin-1 byte that is not valid UTF-8. The second has a zero
        // byte, and needs its length of 6 because the constructor would otherwise stop there. In
        // the last one a good first line does not save the file: one bad character refuses it as a
        // whole.
        Write(path, bytes);
        EXPECT_FALSE(SetupLanguage::Load(path, QStringLiteral("JPN"))) << bytes.toHex().toStdString();
    }
    EXPECT_FALSE(SetupLanguage::Load(dir.filePath(QStringLiteral("missing.dll")), QStringLiteral("ENU")));
    EXPECT_FALSE(SetupLanguage::Load(dir.path(), QStringLiteral("ENU")));  // a folder
    // A FIFO in its place is not waited on.
    const QString fifo = dir.filePath(QStringLiteral("setupCHT.dll"));
    // Opening a FIFO for reading normally blocks until someone writes to it, so a loader that did
    // not check for this would hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(SetupLanguage::Load(fifo, QStringLiteral("CHT")));
}

TEST(LanguageFile, EngineTranslationsFollowTheAbbreviation)
{
    EXPECT_EQ(EngineTranslationFile("JPN"), ":/setup/translations/KVRaidMgr_ja.qm");
    EXPECT_EQ(EngineTranslationFile("CHS"), ":/setup/translations/KVRaidMgr_zh_CN.qm");
    EXPECT_EQ(EngineTranslationFile("CHT"), ":/setup/translations/KVRaidMgr_zh_TW.qm");
    // Whatever has no translation of its own, German and the empty abbreviation included, gets the
    // English file, so the result is not empty.
    for (const char* english : {"ENU", "DEU", "KOR", ""})
        EXPECT_EQ(EngineTranslationFile(english), ":/setup/translations/KVRaidMgr_en.qm");
}

// Qt's own texts (the standard buttons) speak the wizard's language too.
TEST(LanguageFile, QtTranslationsFollowTheAbbreviation)
{
    const struct {
        const char* abbreviation;
        const char* file;
    } cases[] = {{"JPN", "qtbase_ja.qm"}, {"CHS", "qtbase_zh_CN.qm"}, {"CHT", "qtbase_zh_TW.qm"},
                 {"DEU", "qtbase_de.qm"}};
    for (const auto& c : cases) {
        const QString path = QtTranslationFile(QLatin1String(c.abbreviation));
        // The folder in front depends on the Qt installation, so just the file name is checked.
        EXPECT_TRUE(path.endsWith(QLatin1Char('/') + QLatin1String(c.file))) << path.toStdString();
    }
    // Qt's texts are English in its source, so English and unknown abbreviations need no file and
    // give an empty path.
    for (const char* none : {"ENU", "", "XYZ"})
        EXPECT_TRUE(QtTranslationFile(QLatin1String(none)).isEmpty()) << none;

    QTranslator japanese;
    // Loads the real file, so the test needs Qt's own translations on the machine and not merely a
    // well-formed path.
    ASSERT_TRUE(japanese.load(QtTranslationFile(QStringLiteral("JPN"))));
    // translate returns an empty string when the context or the source text is not found, so the
    // two checks tell a missing entry from one left in English.
    const QString yes = japanese.translate("QPlatformTheme", "&Yes");
    EXPECT_FALSE(yes.isEmpty());
    EXPECT_FALSE(yes.contains(QStringLiteral("Yes")));
}

// The package's five files hold every text; the traditional Chinese one the
// wizard's own texts.
TEST(LanguageFile, TheShippedFilesHoldEveryText)
{
    // In the order of the ids, which start at 1: the text of id 1 is at index 0.
    const char* const kTraditional[20] = {
        "安裝", "取消", "完成", "按一下「安裝」以開始安裝。按一下「取消」結束安裝精靈。",
        "精靈已準備就緒，可以開始安裝了。", "開始複製檔案", "安裝精靈已成功完成安裝了。",
        "按一下「完成」以結束精靈。", "安裝失敗", "移除", "移除所有已安裝功能。",
        "按一下「移除」以開始移除。按一下「取消」結束移除精靈。", "開始移除檔案", "移除失敗",
        "移除精靈已成功完成移除", "安裝精靈正在進行中...", "移除精靈正在進行中...", "立即重新啟動電腦",
        "稍後再重新啟動電腦", "立即啟動應用程式"};
    for (const std::string& abbreviation : kShipped) {
        SCOPED_TRACE(abbreviation);
        const QString name = QString::fromStdString(abbreviation);
        // KV_PACKAGE_DIR must be a string literal, because it is joined with "/setup" when the
        // code is compiled.
        const std::optional<SetupLanguage> language =
            SetupLanguage::Load(QStringLiteral(KV_PACKAGE_DIR "/setup") + name + ".dll", name);
        ASSERT_TRUE(language);
        for (int id = 1; id <= 20; ++id) {
            // Trimmed first, so a text of nothing but spaces counts as missing.
            EXPECT_FALSE(language->LoadString(id).trimmed().isEmpty()) << id;
            if (abbreviation == "CHT") {
                EXPECT_EQ(language->LoadString(id), QString::fromUtf8(kTraditional[id - 1])) << id;
            }
        }
    }
}

}  // namespace
