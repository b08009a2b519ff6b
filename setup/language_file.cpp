/*
 * Works out which language the wizard speaks and reads its texts. LanguageTries turns the
 * environment into locale names, LoadLanguageLibrary hands them one by one to
 * LoadLanguageLibraryFor, and that maps the name with LanguageAbbreviation, picks a file and has
 * SetupLanguage::Load parse it. Texts are stored whole and cut only when LoadString hands them
 * out. The two translation functions at the end take an abbreviation, not a locale name.
 */
#include "setup/language_file.h"

#include <cstdlib>

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include "platform/regular_file.h"

namespace {

// Far more than twenty texts of 1023 characters need.
constexpr qint64 kMaxFileSize = 1024 * 1024;

// Both lengths count UTF-16 units, as QString does, so a character outside the basic plane takes
// two.
constexpr int kCaptionLength = 127;
constexpr int kTextLength = 1023;

bool IsCaption(int id)
{
    return id == 1 || id == 2 || id == 3 || id == 10;
}

// Never half of a character made of two units.
QString Cut(const QString& text, int length)
{
    if (text.size() <= length)
        return text;
    // With length 127, a high surrogate at index 126 would lose its partner at 127, so 126 units
    // are kept.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

}  // namespace

std::optional<SetupLanguage> SetupLanguage::Load(const QString& path, const QString& abbreviation)
{
    const std::optional<QByteArray> bytes = platform::ReadRegularFile(path, kMaxFileSize);
    // A zero byte is valid UTF-8, so the decoder below would let it through.
    if (!bytes || bytes->contains('\0'))
        return std::nullopt;
    // Stateless: a file that ends inside a character (cut short) is an
    // error, not a character held back for bytes that never come.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    // A byte order mark left in front would make toInt fail on the first line's id and lose that
    // text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    SetupLanguage language;
    language.m_path = path;
    language.m_abbreviation = abbreviation;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int eq = line.indexOf(QLatin1Char('='));
        bool number = false;
        // Only the first '=' separates: "5 = A=B" gives id 5 and the text " A=B", untrimmed. A
        // line without '=' or starting with it gets id 0 and is dropped.
        const int id = eq > 0 ? line.left(eq).trimmed().toInt(&number) : 0;
        if (number && id > 0)
            language.m_texts.emplace(id, line.mid(eq + 1));  // the first line of an id holds
    }
    return language;
}

QString SetupLanguage::LoadString(int id) const
{
    const auto it = m_texts.find(id);
    if (it == m_texts.end())
        return QString();
    return Cut(it->second, IsCaption(id) ? kCaptionLength : kTextLength);
}

QString LanguageAbbreviation(const QString& locale)
{
    // language[_territory][.codeset][@modifier], or with '-' and a script.
    const QString name = locale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[_-]")));
    const QString language = parts.value(0).toLower();
    if (language == QLatin1String("c") || language == QLatin1String("posix") || language == QLatin1String("en"))
        return QStringLiteral("ENU");
    if (language == QLatin1String("zh")) {
        // The script or territory may stand in any later part: "zh-Hant" and "zh_HK" both give
        // CHT, while "zh" and "zh_CN" fall through to CHS.
        for (const QString& part : parts.mid(1)) {
            const QString p = part.toUpper();
            if (p == QLatin1String("TW") || p == QLatin1String("HK") || p == QLatin1String("MO")
                || p == QLatin1String("HANT"))
                return QStringLiteral("CHT");
        }
        return QStringLiteral("CHS");
    }
    if (language == QLatin1String("ja"))
        return QStringLiteral("JPN");
    if (language == QLatin1String("de"))
        return QStringLiteral("DEU");
    if (language.isEmpty())
        return QString();
    // An unknown code comes back as AnyLanguage; the empty result makes LoadLanguageLibraryFor
    // give up on this locale.
    const QLocale::Language known = QLocale::codeToLanguage(language);
    if (known == QLocale::AnyLanguage || known == QLocale::C)
        return QString();
    return QLocale::languageToCode(known, QLocale::ISO639Part2T).toUpper();
}

QStringList LanguageTries(const EnvironmentReader& environment)
{
    QStringList tries;
    // Of "de:en" only "de" is taken; the rest of the list is not tried.
    const QString first = environment("LANGUAGE").section(QLatin1Char(':'), 0, 0);
    if (!first.isEmpty())
        tries << first;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = environment(name);
        if (!value.isEmpty())
            tries << value;
    }
    if (tries.isEmpty())
        tries << QStringLiteral("C");
    return tries;
}

QStringList LanguageTries()
{
    // getenv returns null for an unset variable, which fromLocal8Bit turns into an empty string,
    // so unset and empty count alike.
    return LanguageTries([](const char* name) { return QString::fromLocal8Bit(std::getenv(name)); });
}

std::optional<SetupLanguage> LoadLanguageLibraryFor(const QString& modulePath, const QString& locale)
{
    const QString abbreviation = LanguageAbbreviation(locale);
    if (abbreviation.isEmpty() || modulePath.isEmpty())
        return std::nullopt;
    QString chosen = abbreviation;
    if (!QFileInfo::exists(modulePath + abbreviation + QStringLiteral(".dll")))
        chosen = QStringLiteral("ENU");
    // The abbreviation passed on is that of the file chosen, so a Korean locale without its own
    // file reports ENU, not KOR.
    return SetupLanguage::Load(modulePath + chosen + QStringLiteral(".dll"), chosen);
}

std::optional<SetupLanguage> LoadLanguageLibrary(const QString& modulePath, const QStringList& tries)
{
    // The English fallback belongs to each try, so a first locale without its own file ends the
    // search with a loadable English file, even if a later locale has one.
    for (const QString& locale : tries) {
        if (std::optional<SetupLanguage> language = LoadLanguageLibraryFor(modulePath, locale))
            return language;
    }
    return std::nullopt;
}

QString EngineTranslationFile(const QString& abbreviation)
{
    static const struct {
        const char* abbreviation;
        const char* name;
    } kTranslations[] = {{"JPN", "ja"}, {"CHS", "zh_CN"}, {"CHT", "zh_TW"}};
    for (const auto& t : kTranslations)
        if (abbreviation == QLatin1String(t.abbreviation))
            return QStringLiteral(":/setup/translations/KVRaidMgr_%1.qm").arg(QLatin1String(t.name));
    return QStringLiteral(":/setup/translations/KVRaidMgr_en.qm");
}

QString QtTranslationFile(const QString& abbreviation)
{
    QString code;
    if (abbreviation == QLatin1String("CHS"))
        code = QStringLiteral("zh_CN");
    else if (abbreviation == QLatin1String("CHT"))
        code = QStringLiteral("zh_TW");
    else if (abbreviation == QLatin1String("ENU") || abbreviation.isEmpty())
        return QString();
    else {
        // DEU, for example, becomes German and then "de", which gives qtbase_de.qm. The Chinese
        // pair is handled above because it needs a territory.
        const QLocale::Language language =
            QLocale::codeToLanguage(abbreviation.toLower(), QLocale::ISO639Part2T);
        if (language == QLocale::AnyLanguage || language == QLocale::C || language == QLocale::English)
            return QString();
        code = QLocale::languageToCode(language, QLocale::ISO639Part1);
    }
    const QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_%1.qm").arg(code);
    return QFileInfo::exists(path) ? path : QString();
}
