// The translation sources as a reader of each language meets them: every
// message finished, with the placeholders, line breaks and mnemonics of its
// source; one word for one thing (the glossary's terms, with the renderings
// that clash with them); the punctuation of each language. The installer's
// language files are read for their punctuation too.
//
// The checks run over whatever messages the files hold, so a text added
// later is held to the same rules.

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

namespace {

// Reads the translation files and the installer's language files from the source tree and holds
// their texts to common rules. ReadTs turns one language's file into a list of messages, which the
// three tests walk; ReadLanguageFile supplies numbered installer texts to the punctuation test
// alone. Most checks are EXPECTs labelled by Where, so one run lists the failing messages together
// instead of stopping at the first. Each test reads the files anew and depends on no other.
struct Message {
    // Context and source together identify a message: the same source may stand in two contexts
    // with different translations.
    QString context;
    QString source;
    QString translation;
    QString type;   // "unfinished", "vanished", "obsolete" or empty
};

// Only the first test walks all four; the glossary and punctuation tests leave out "en", whose
// translations must equal their sources.
const char* const kLanguages[] = {"en", "ja", "zh_CN", "zh_TW"};

// KV_SOURCE_DIR has to be a string literal, as it is joined with "/" at compile time. The files
// are opened there at run time, so the source tree must still be in place.
QString SourcePath(const QString& relative)
{
    return QStringLiteral(KV_SOURCE_DIR "/") + relative;
}

// Looks at start tags only and relies on their order: a context's name before its messages, and a
// message's source before its translation. A file that cannot be opened is reported and gives an
// empty list.
std::vector<Message> ReadTs(const QString& language)
{
    std::vector<Message> messages;
    QFile file(SourcePath(QStringLiteral("resources/translations/KVRaidMgr_%1.ts").arg(language)));
    if (!file.open(QIODevice::ReadOnly)) {
        // ASSERT macros return without a value and so do not fit a function that returns a list;
        // the failure is recorded and the return is written out.
        ADD_FAILURE() << "cannot open " << file.fileName().toStdString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    // Kept outside the loop because one name serves the messages that follow it until the next
    // context.
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starting from a fresh Message keeps the previous one's source out of a message that
            // has none.
            current = Message{context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            current.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // A finished message has no type attribute, which gives an empty string here.
            current.type = xml.attributes().value(QLatin1String("type")).toString();
            // readElementText takes plain text only: a child element, such as a plural form,
            // raises an error that ends the loop and is reported below.
            current.translation = xml.readElementText();
            // The message is stored only now, so one without a translation element never enters
            // the list; if only one language lacks it, the comparison with the English keys shows
            // it.
            messages.push_back(current);
        }
    }
    // An XML error also makes atEnd() true, so a damaged file ends the loop early and looks like a
    // short one without this check.
    EXPECT_FALSE(xml.hasError()) << language.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

std::string Where(const QString& language, const Message& m)
{
    return (language + QStringLiteral(" [") + m.context + QStringLiteral("] \"") + m.source + QStringLiteral("\" -> \"")
            + m.translation + QStringLiteral("\""))
        .toStdString();
}

// A multiset ignores order but keeps counts: "%1 of %2" may become "%2 / %1", while a translation
// that uses %1 twice for a source that uses it once differs.
std::multiset<QString> Placeholders(const QString& text)
{
    std::multiset<QString> found;
    static const QRegularExpression placeholder(QStringLiteral("%\\d{1,2}"));
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

// Mnemonic marks: "&" before anything but another "&".
int Mnemonics(const QString& text)
{
    int count = 0;
    // Stopping one short of the end keeps text[i + 1] in range; a lone "&" at the very end marks
    // nothing.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            ++count;
        // Steps over the character after the "&", so the second half of "&&" is not taken for a
        // new mark. "&&&B" thus counts one: the pair is skipped, then "&B" is found.
        ++i;
    }
    return count;
}

// The installer's language file of an abbreviation: id -> text.
std::map<int, QString> ReadLanguageFile(const QString& abbreviation)
{
    std::map<int, QString> texts;
    QFile file(SourcePath(QStringLiteral("setup/languages/setup%1.dll").arg(abbreviation)));
    // Text mode turns CRLF into LF, so no carriage return is left at the end of a text.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot open " << file.fileName().toStdString();
        return texts;
    }
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        bool number = false;
        const int id = line.left(eq).toInt(&number);
        // Without an "=", eq is -1 and left(-1) is the whole line, so a line of digits alone would
        // pass as a number; eq > 0 keeps it out. The text runs from the first "=" and may hold
        // others, and a repeated id keeps its last text.
        if (eq > 0 && number)
            texts[id] = line.mid(eq + 1);
    }
    return texts;
}

}  // namespace

TEST(TranslationSources, EveryMessageIsFinishedAndKeepsPlaceholdersLineBreaksAndMnemonics)
{
    std::set<std::pair<QString, QString>> english;
    for (const Message& m : ReadTs(QStringLiteral("en")))
        english.insert({m.context, m.source});
    // With no English messages the comparison of keys below would have nothing to measure against.
    ASSERT_FALSE(english.empty());

    for (const char* language : kLanguages) {
        const QString lang = QLatin1String(language);
        const std::vector<Message> messages = ReadTs(lang);
        std::set<std::pair<QString, QString>> keys;
        for (const Message& m : messages) {
            keys.insert({m.context, m.source});
            EXPECT_TRUE(m.type.isEmpty()) << m.type.toStdString() << ": " << Where(lang, m);
            // An empty translation passes only for an empty source.
            EXPECT_TRUE(!m.translation.isEmpty() || m.source.isEmpty()) << Where(lang, m);
            EXPECT_EQ(Placeholders(m.translation), Placeholders(m.source)) << Where(lang, m);
            // Only the number of line breaks is compared; a translation may put them elsewhere in
            // the sentence.
            EXPECT_EQ(m.translation.count(QLatin1Char('\n')), m.source.count(QLatin1Char('\n'))) << Where(lang, m);
            EXPECT_EQ(Mnemonics(m.translation), Mnemonics(m.source)) << Where(lang, m);
            // The English results are the sources themselves.
            if (lang == QLatin1String("en")) {
                EXPECT_EQ(m.translation, m.source) << Where(lang, m);
            }
        }
        // Set equality catches a message missing from the language as well as one that English
        // does not have. A message repeated within one file counts once.
        EXPECT_EQ(keys, english) << language << " holds other messages than the English file";
    }
}

// One glossary term in one language: every message whose source names the
// term uses the glossary's word and none of the renderings that clash with
// it (another word for the same thing, or the word of another term).
TEST(TranslationSources, OneWordForOneThing)
{
    struct Rule {
        const char* language;
        // Many terms are stems without a closing \\b, so "\\bdegrad" finds both "degraded" and
        // "degrading"; "configur" has no opening one either and also finds "reconfigure".
        const char* term;        // in the source, case-insensitive
        // A regular expression too, found anywhere in the translation, so it may hold a class such
        // as [01].
        const char* required;    // in the translation
        const char* forbidden;   // in the translation; empty for none
    };
    // Rules add up, and their order does not matter: a Japanese message about a "bad sector" must
    // meet the rule for that phrase and the one for sectors, while the lookahead (?! sector)
    // spares it the rule for "bad" alone. A new rule must therefore not contradict another that
    // the same source can match.
    static const Rule rules[] = {
        // Japanese
        {"ja", "\\bbroken\\b", "故障", "破損|損傷"},
        {"ja", "\\bbad\\b(?! sector)", "不良", "故障"},
        {"ja", "\\bbad sector", "不良セクター", ""},
        {"ja", "\\bdegrad", "縮退", "劣化|デグレード"},
        {"ja", "\\brebuil", "再構築", "再構成|リビルド"},
        {"ja", "\\bspare\\b", "スペア", "予備"},
        {"ja", "\\bcontroller", "コントローラー", ""},
        {"ja", "\\bdisk", "ディスク", "ドライブ"},
        {"ja", "\\bmember disk", "メンバー ディスク", ""},
        {"ja", "configur", "構成", "設定"},
        {"ja", "\\bsettings?\\b", "設定", "構成"},
        {"ja", "\\bunplugged\\b", "取り外", "抜"},
        {"ja", "\\bplugged in\\b", "接続", ""},
        {"ja", "\\bports?\\b", "ポート", ""},
        {"ja", "\\bsectors?\\b", "セクター", ""},
        {"ja", "\\bfirmware\\b", "ファームウェア", ""},
        {"ja", "\\bevent logs?\\b", "イベント ログ", ""},
        {"ja", "\\bstand-?by timer", "スタンバイ タイマー", ""},
        {"ja", "\\brebuild priority", "再構築の優先度", "優先順位"},
        {"ja", "\\bpassword", "パスワード", ""},
        {"ja", "\\be-?mail notification", "メール通知", "電子メール|Eメール"},
        {"ja", "\\bpage [01]\\b", "ページ [01]", ""},
        {"ja", "\\bnew volume", "新しいボリューム", ""},
        {"ja", "\\benclosure", "筐体", ""},
        {"ja", "^&?apply$", "適用", ""},
        // Simplified Chinese
        {"zh_CN", "\\bbroken\\b", "失效", "损坏|损毁|坏"},
        {"zh_CN", "\\bbad\\b", "坏", "失效"},
        {"zh_CN", "\\bdegrad", "降级", ""},
        {"zh_CN", "\\brebuil", "重建", "重构"},
        {"zh_CN", "\\bspare\\b", "备用盘", "备用磁盘|热备|备援"},
        {"zh_CN", "\\bcontroller", "控制器", ""},
        {"zh_CN", "\\bdisk", "盘", "硬盘"},
        {"zh_CN", "\\bmember disk", "成员磁盘", ""},
        {"zh_CN", "configur", "配置", "设置|设定"},
        {"zh_CN", "\\bsettings?\\b", "设置", "配置(?!文件)|设定"},
        {"zh_CN", "\\bunplugged\\b", "拔出", "拔除"},
        {"zh_CN", "\\bplugged in\\b", "已插入", ""},
        {"zh_CN", "\\bports?\\b", "端口", "连接埠"},
        {"zh_CN", "\\bsectors?\\b", "扇区", ""},
        {"zh_CN", "\\bfirmware\\b", "固件", "韧体"},
        {"zh_CN", "\\bevent logs?\\b", "事件日志", ""},
        {"zh_CN", "\\bstand-?by timer", "待机计时器", ""},
        {"zh_CN", "\\brebuild priority", "重建优先级", ""},
        {"zh_CN", "\\bpassword", "密码", ""},
        {"zh_CN", "\\be-?mail notification", "邮件通知", "电子邮件通知"},
        {"zh_CN", "\\bpage [01]\\b", "第 [01] 页", ""},
        {"zh_CN", "\\bnew volume", "新建卷", ""},
        {"zh_CN", "\\benclosure", "机箱", ""},
        {"zh_CN", "^&?apply$", "应用", ""},
        // Traditional Chinese
        {"zh_TW", "\\bbroken\\b", "損毀", "故障|損壞|毀損"},
        {"zh_TW", "\\bbad\\b(?! sector)", "故障", "損毀|損壞"},
        {"zh_TW", "\\bdegrad", "降級", ""},
        {"zh_TW", "\\brebuil", "重建", "重構"},
        {"zh_TW", "\\bspare\\b", "備用", "備援|熱備"},
        {"zh_TW", "\\bcontroller", "控制器", ""},
        {"zh_TW", "\\bdisk", "磁碟", "硬碟|磁盤"},
        {"zh_TW", "\\bmember disk", "成員磁碟", ""},
        {"zh_TW", "configur", "組態", "設定"},
        {"zh_TW", "\\bsettings?\\b", "設定", "組態|配置"},
        {"zh_TW", "\\bunplugged\\b", "拔除", "拔出"},
        {"zh_TW", "\\bplugged in\\b", "已插入", ""},
        {"zh_TW", "\\bports?\\b", "連接埠", "端口|通訊埠"},
        {"zh_TW", "\\bsectors?\\b", "磁區", "扇區|壞軌"},
        {"zh_TW", "\\bfirmware\\b", "韌體", "固件|軔體"},
        {"zh_TW", "\\bevent logs?\\b", "事件記錄", "日誌|紀錄"},
        {"zh_TW", "\\bstand-?by timer", "待機計時器", ""},
        {"zh_TW", "\\brebuild priority", "重建優先順序", ""},
        {"zh_TW", "\\bpassword", "密碼", ""},
        {"zh_TW", "\\be-?mail notification", "電子郵件通知", ""},
        {"zh_TW", "\\bpage [01]\\b", "第 [01] 頁", ""},
        {"zh_TW", "\\bnew volume", "新磁碟區", ""},
        {"zh_TW", "\\benclosure", "機箱", ""},
        {"zh_TW", "^&?apply$", "套用", "應用"},
    };

    std::map<QString, std::vector<Message>> files;
    // Each language used in the rules must be named here: files[lang] below makes an empty list
    // for an unknown one, and its rules would then pass without checking a message.
    for (const char* language : {"ja", "zh_CN", "zh_TW"})
        files[QLatin1String(language)] = ReadTs(QLatin1String(language));

    for (const Rule& rule : rules) {
        const QString lang = QLatin1String(rule.language);
        const QRegularExpression term(QString::fromUtf8(rule.term), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression required(QString::fromUtf8(rule.required));
        const QString forbiddenText = QString::fromUtf8(rule.forbidden);
        const QRegularExpression forbidden(forbiddenText);
        // A pattern that does not compile matches nothing, so a mistyped forbidden word would
        // otherwise pass unnoticed.
        ASSERT_TRUE(term.isValid() && required.isValid() && forbidden.isValid()) << rule.term;
        for (const Message& m : files[lang]) {
            // The text searched in the source is the one the user reads.
            QString source = m.source;
            // A mark can split a word: "Re&build" is found as "Rebuild" only once the "&" is gone.
            source.remove(QLatin1Char('&'));
            if (!term.match(source).hasMatch())
                continue;
            EXPECT_TRUE(required.match(m.translation).hasMatch())
                << "\"" << rule.term << "\" should read " << rule.required << ": " << Where(lang, m);
            // An empty pattern is valid and matches any text, so a rule without forbidden words
            // has to skip this check instead of running it.
            if (!forbiddenText.isEmpty()) {
                EXPECT_FALSE(forbidden.match(m.translation).hasMatch())
                    << "\"" << rule.term << "\" never reads " << rule.forbidden << ": " << Where(lang, m);
            }
        }
    }
}

// Japanese ends no sentence with "!"; Chinese punctuates in full width next
// to Chinese text: no ASCII comma, colon, semicolon, "!", "?", bracket or
// "..." beside a Chinese character (Latin words keep their own).
TEST(TranslationSources, PunctuationOfEachLanguage)
{
    // Covers the ASCII mark and the full-width one.
    static const QRegularExpression exclamation(QStringLiteral("[!！]"));
    // The single marks count only when they touch the character: "磁盘:" is caught, "RAID:" is not.
    // The three dots are also caught across blanks, on either side.
    static const QRegularExpression halfWidthBesideChinese(
        QStringLiteral("[\\x{3400}-\\x{9FFF}][,:;!?()]|[,:;!?()][\\x{3400}-\\x{9FFF}]|"
                       "[\\x{3400}-\\x{9FFF}]\\s*\\.\\.\\.|\\.\\.\\.\\s*[\\x{3400}-\\x{9FFF}]"));

    struct Text {
        // The label is made when the text is collected, since messages and installer lines are
        // described differently but checked by the same loops.
        std::string where;
        QString text;
    };
    std::map<QString, std::vector<Text>> texts;
    for (const char* language : {"ja", "zh_CN", "zh_TW"}) {
        const QString lang = QLatin1String(language);
        for (const Message& m : ReadTs(lang))
            texts[lang].push_back({Where(lang, m), m.translation});
    }
    // The Traditional Chinese installer texts are the installer's own and
    // stand exactly as they were given, punctuation included.
    const struct {
        const char* abbreviation;
        const char* language;
        // False leaves a file out of the punctuation checks only; its texts must still be there.
        bool ours;
    } installer[] = {{"JPN", "ja", true}, {"CHS", "zh_CN", true}, {"CHT", "zh_TW", false}};
    for (const auto& file : installer) {
        const std::map<int, QString> lines = ReadLanguageFile(QLatin1String(file.abbreviation));
        // Ids 1 to 20 are required of each installer file; a line with a higher number is not
        // looked at.
        for (int id = 1; id <= 20; ++id) {
            const auto it = lines.find(id);
            EXPECT_TRUE(it != lines.end() && !it->second.isEmpty()) << file.abbreviation << " lacks text " << id;
            // The EXPECT above does not stop the loop, so the iterator is tested again before it
            // is used.
            if (it != lines.end() && file.ours)
                texts[QLatin1String(file.language)].push_back(
                    {std::string("setup") + file.abbreviation + ".dll " + std::to_string(id), it->second});
        }
    }

    for (const Text& t : texts[QStringLiteral("ja")])
        EXPECT_FALSE(exclamation.match(t.text).hasMatch()) << t.where;
    // A mnemonic keeps the form every program shows it in: "浏览(&B)".
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    // remove() changes the string it is called on, hence the copy. With "(&B)" taken out, its
    // bracket no longer counts as one beside a Chinese character, but what followed it moves up:
    // "浏览(&B)..." becomes "浏览..." and is caught for its dots.
    for (const char* language : {"zh_CN", "zh_TW"})
        for (const Text& t : texts[QLatin1String(language)])
            EXPECT_FALSE(halfWidthBesideChinese.match(QString(t.text).remove(mnemonic)).hasMatch()) << t.where;
}
