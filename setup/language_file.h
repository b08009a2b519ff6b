#pragma once
// The installer's language files: beside the setup program, one per
// language, named after the program's own path, the language's three-letter
// abbreviation and ".dll" (setupENU.dll, setupCHT.dll, setupCHS.dll,
// setupJPN.dll, setupDEU.dll). Each holds the wizard's texts as UTF-8 lines
// "id=text" for the ids 1 to 20; other lines are passed over.

#include <functional>
#include <map>
#include <optional>

#include <QString>
#include <QStringList>

class SetupLanguage {
public:
    // Reads a language file of the language `abbreviation`; nothing when it
    // cannot be read or is not a text in UTF-8 (a file that exists but does
    // not load).
    static std::optional<SetupLanguage> Load(const QString& path, const QString& abbreviation);

    // Text `id`, cut as the wizard's buffers cut it: the button captions
    // (ids 1, 2, 3 and 10) to 127 characters, the others to 1023. Empty when
    // the file lacks it.
    QString LoadString(int id) const;

    QString Path() const { return m_path; }
    // "ENU", "CHT" ...
    QString Abbreviation() const { return m_abbreviation; }

private:
    QString m_path;
    QString m_abbreviation;
    std::map<int, QString> m_texts;
};

// The abbreviation of a locale name ("ja_JP.UTF-8" gives "JPN"): English is
// "ENU" (also C and POSIX), Chinese of Taiwan, Hong Kong, Macao or in the
// traditional script "CHT", other Chinese "CHS", Japanese "JPN", German
// "DEU", any other language its ISO 639-2/T code in capitals ("KOR"). Empty
// for a name that names no language.
QString LanguageAbbreviation(const QString& locale);

// The locales tried in turn, as the environment gives them: the first entry
// of LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, each when set and not
// empty. With none of them set the program runs in the C locale: English.
using EnvironmentReader = std::function<QString(const char* name)>;
QStringList LanguageTries(const EnvironmentReader& environment);
QStringList LanguageTries();

// One try: the file of the locale's abbreviation beside the program
// (modulePath + abbreviation + ".dll"), or, when there is no such file, the
// English one. Nothing when the locale gives no abbreviation or the file
// chosen does not load; then there is no English retry.
std::optional<SetupLanguage> LoadLanguageLibraryFor(const QString& modulePath, const QString& locale);

// The first of the tries that loads.
std::optional<SetupLanguage> LoadLanguageLibrary(const QString& modulePath, const QStringList& tries);

// The compiled translation of the engine's own messages that goes with an
// abbreviation; English for the languages without one.
QString EngineTranslationFile(const QString& abbreviation);

// Qt's own translation (standard buttons of the message boxes) in the
// language of an abbreviation, from Qt's translations folder; empty for
// English and for a language Qt has none of.
QString QtTranslationFile(const QString& abbreviation);
