/*
 * Writes the text of a desktop entry and reads one value back out of such a text. Writing goes
 * through two layers: the command line is first quoted argument by argument, then the whole value
 * is escaped like the other text values. Reading undoes only the escaping, and only for the
 * marker, so DesktopEscape and Unescape must stay each other's inverse for the characters they
 * map.
 */
#include "setup/desktop_entry.h"

namespace {

constexpr char kMarkerKey[] = "X-KVSetup-Installation";

bool NeedsQuotes(const QString& arg)
{
    // '%' is absent here because DesktopExecValue has already doubled it, which needs no quotes.
    // An empty argument does need them, or it would vanish between two blanks.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (arg.isEmpty())
        return true;
    for (const QChar c : arg) {
        if (reserved.contains(c))
            return true;
    }
    return false;
}

QString Quoted(const QString& arg)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

QString Unescape(const QString& value)
{
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept as it stands.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // The index moves past the escaped character, so the second half of a double backslash is
        // not read as the start of a new escape. A letter without a mapping stands for itself.
        const QChar next = value.at(++i);
        if (next == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else
            out += next;
    }
    return out;
}

}  // namespace

QString DesktopEscape(const QString& value)
{
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

QString DesktopExecValue(const QString& program, const QStringList& arguments)
{
    auto percent = [](QString s) { return s.replace(QLatin1Char('%'), QStringLiteral("%%")); };
    QString exec = Quoted(percent(program));
    for (const QString& arg : arguments) {
        const QString a = percent(arg);
        exec += QLatin1Char(' ') + (NeedsQuotes(a) ? Quoted(a) : a);
    }
    // Quoting must come before escaping, so its backslashes are doubled in turn: the program
    // /opt/a$b becomes "/opt/a\$b" and stands in the file as "/opt/a\\$b".
    return DesktopEscape(exec);
}

QByteArray DesktopEntryText(const DesktopEntry& entry)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + DesktopEscape(entry.name) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + DesktopExecValue(entry.program, entry.arguments) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + DesktopEscape(entry.icon) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    if (!entry.categories.isEmpty())
        text += QStringLiteral("Categories=") + DesktopEscape(entry.categories) + QLatin1Char('\n');
    text += QLatin1String(kMarkerKey) + QLatin1Char('=') + DesktopEscape(entry.installation) + QLatin1Char('\n');
    return text.toUtf8();
}

QString DesktopEntryInstallation(const QByteArray& text)
{
    bool inMain = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Every group header decides anew, so a marker in another group, such as an action's,
            // is passed over.
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain || !line.startsWith(QLatin1String(kMarkerKey)))
            continue;
        // sizeof counts the terminating zero, hence the minus one. A longer key with the same
        // beginning gets this far, but fails the test for '=' below.
        const QString rest = line.mid(int(sizeof kMarkerKey) - 1).trimmed();
        if (rest.startsWith(QLatin1Char('=')))
            return Unescape(rest.mid(1).trimmed());
    }
    return QString();
}
