/*
 * Maps a locale name to a language key, the key to the manager's and Qt's translation files, and
 * keeps both translators installed for the lifetime of one object.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>

namespace {

// "ja", "zh_CN", "zh_TW", or "en" for every language without a translation.
QString LanguageKey(const QString& localeName)
{
    // Only the two Chinese locales keep their region; "ja_JP" is cut to "ja".
    const QString key = (localeName == QLatin1String("zh_TW") || localeName == QLatin1String("zh_CN"))
                            ? localeName
                            : localeName.left(2);
    if (QFile::exists(QStringLiteral(":/translations/KVRaidMgr_%1.qm").arg(key)))
        return key;
    return QStringLiteral("en");
}

}  // namespace

QString TranslationFileFor(const QString& localeName)
{
    return QStringLiteral(":/translations/KVRaidMgr_%1.qm").arg(LanguageKey(localeName));
}

QString QtTranslationFileFor(const QString& localeName)
{
    const QString key = LanguageKey(localeName);
    if (key == QLatin1String("en"))
        return QString();
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_%1.qm").arg(key);
}

ManagerTranslators::ManagerTranslators(const QString& localeName)
{
    // Qt searches the translator installed last first, so Qt's own texts are looked up before the
    // manager's.
    if (m_own.load(TranslationFileFor(localeName)))
        m_ownInstalled = QCoreApplication::installTranslator(&m_own);
    const QString qtFile = QtTranslationFileFor(localeName);
    if (!qtFile.isEmpty() && m_qt.load(qtFile))
        m_qtInstalled = QCoreApplication::installTranslator(&m_qt);
}

ManagerTranslators::~ManagerTranslators()
{
    // The application holds bare pointers to the translators, so those installed are taken out
    // before the members go.
    if (m_qtInstalled)
        QCoreApplication::removeTranslator(&m_qt);
    if (m_ownInstalled)
        QCoreApplication::removeTranslator(&m_own);
}
