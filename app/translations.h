#pragma once
// The languages of the manager: its own texts, compiled in, and Qt's own
// (the standard buttons of message boxes, file dialogs), from Qt's
// translations folder.

#include <QString>
#include <QTranslator>

// The translation file for a system locale name such as "zh_TW": the file of
// the locale's key when the resources hold one, else the English file.
QString TranslationFileFor(const QString& localeName);

// Qt's own translation for the language the manager speaks for a locale name
// ("qtbase_ja.qm" in Qt's translations folder); empty for English, which
// needs none.
QString QtTranslationFileFor(const QString& localeName);

// Installs both translations for a locale name while it lives. Qt's file may
// be missing (a system without Qt's translations): then its texts stay
// English and the manager's own still follow the language.
class ManagerTranslators {
public:
    explicit ManagerTranslators(const QString& localeName);
    ~ManagerTranslators();
    ManagerTranslators(const ManagerTranslators&) = delete;
    ManagerTranslators& operator=(const ManagerTranslators&) = delete;

    bool hasQtTranslation() const { return m_qtInstalled; }

private:
    QTranslator m_own;
    QTranslator m_qt;
    bool m_ownInstalled = false;
    bool m_qtInstalled = false;
};
