#pragma once
// The desktop entry files that stand in for shortcuts: their text, with the
// quoting and escaping rules of the desktop entry format, and the marker that
// says which installation made one.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct DesktopEntry {
    QString name;  // shown to the user
    QString program;
    QStringList arguments;
    QString icon;          // a picture file
    QString categories;    // the menu's categories ("System;"); none when empty
    QString installation;  // D: the marker X-KVSetup-Installation
};

// The Exec value as it stands in the file: the program always in double
// quotes, an argument quoted only when it holds a reserved character, '%'
// doubled, and then escaped as any text value.
QString DesktopExecValue(const QString& program, const QStringList& arguments);

// A text value escaped for the file (backslash, line breaks, a leading blank).
QString DesktopEscape(const QString& value);

// The whole file: Type=Application, Name, Exec, Icon, Terminal=false, the
// categories when there are any, and the marker, in UTF-8.
QByteArray DesktopEntryText(const DesktopEntry& entry);

// The installation named by the marker of the [Desktop Entry] group; empty
// when the text has none.
QString DesktopEntryInstallation(const QByteArray& text);
