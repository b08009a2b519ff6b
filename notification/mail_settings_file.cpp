/*
 * Turns the values of the e-mail page into key=value text and back, and into the record for the
 * controller. WriteMailSettingsFile formats the whole content before it touches the disk. Loading
 * takes two calls: ReadMailSettingsFile fetches the bytes and ParseMailSettings applies them to
 * values the caller already holds. Both directions share one key table, and a password goes out
 * through StoredPassword and comes in through PasswordFromStored.
 */
#include "notification/mail_settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "platform/atomic_file.h"
#include "platform/data_protection.h"

const char kProtectedPasswordMarker[] = "{KVP1}";

namespace {

// A settings file holds seven short lines; anything far larger is not one.
constexpr qint64 kLargestFile = 1 << 20;

// The order must match enum Key and the field arrays in FormatMailSettings and ParseMailSettings,
// which are indexed by it. Lines are matched by prefix, so no key may begin with another one.
const char* const kKeys[] = {"SMTPServerName", "SMTPServerPort", "MailSender", "MailRecipients",
                             "MailUsername",   "MailPwd",        "EventCheckState"};
enum Key { ServerName, ServerPort, Sender, Recipients, UserName, Password, EventCheckState };

// "ab\0cd" gives "ab"; bytes without a zero come back whole.
QByteArray UpToZero(const QByteArray& bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

// A line break inside a value would start a line of its own.
QString OneLine(QString value)
{
    // A CR LF pair becomes two blanks, so a value keeps its text but stays on its line.
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// A decimal integer with blanks around it allowed.
std::optional<int> DecimalValue(const QString& text)
{
    bool ok = false;
    // toInt also fails on an empty text and on a number beyond int, so "99999999999" gives
    // nullopt, not a cut-off value.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

MAIL_INFO MailInfoFromValues(const MailPageValues& values)
{
    MAIL_INFO info;
    info.server = values.server;
    info.port = DecimalValue(values.port).value_or(0);
    info.sender = values.sender;
    info.recipients = values.recipients;
    for (int i = 0; i < kMailEventCount; ++i)
        info.eventChoice[i] = values.events[size_t(i)] ? 1 : 0;
    info.userName = values.userName;
    info.password = values.password;
    return info;
}

std::optional<QString> StoredPassword(const QString& password, QString* reason)
{
    QByteArray plain = password.toUtf8();
    const std::optional<QByteArray> sealed = platform::ProtectForUser(plain, reason);
    // Wiped before the result is looked at, so that the failure path clears the bytes too.
    platform::WipeBytes(plain);
    if (!sealed)
        return std::nullopt;
    return QLatin1String(kProtectedPasswordMarker) + QString::fromLatin1(sealed->toBase64());
}

QString PasswordFromStored(const QString& stored, QString* reason)
{
    const QString value = stored.trimmed();
    // An absent password is no problem to report: reason stays untouched.
    if (value.isEmpty())
        return QString();
    const QLatin1String marker(kProtectedPasswordMarker);
    if (!value.startsWith(marker)) {
        // The older form: the password's own Latin-1 bytes in Base64, with
        // every character outside the alphabet skipped.
        QByteArray bytes = QByteArray::fromBase64(value.toLatin1());
        const QString password = QString::fromLatin1(UpToZero(bytes));
        platform::WipeBytes(bytes);
        return password;
    }
    // Strict, unlike the older form: one stray character marks the value as damaged instead of
    // handing altered bytes to UnprotectForUser.
    const auto decoded =
        QByteArray::fromBase64Encoding(value.mid(marker.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        if (reason)
            *reason = QStringLiteral("the stored password is damaged");
        return QString();
    }
    std::optional<QByteArray> plain = platform::UnprotectForUser(decoded.decoded, reason);
    if (!plain)
        return QString();
    const QString password = QString::fromUtf8(UpToZero(*plain));
    platform::WipeBytes(*plain);
    return password;
}

std::optional<QByteArray> FormatMailSettings(const MailPageValues& values, QString* reason)
{
    QString password;
    if (!values.userName.isEmpty() && !values.password.isEmpty()) {
        const std::optional<QString> stored = StoredPassword(values.password, reason);
        if (!stored)
            return std::nullopt;
        password = *stored;
    }
    QStringList choices;
    for (bool checked : values.events)
        choices << QLatin1String(checked ? "1" : "0");
    const QString fields[] = {values.server,   values.port, values.sender,          values.recipients,
                              values.userName, password,    choices.join(QLatin1Char(','))};
    QString text;
    // An empty field still gets its line, such as "MailSender=", so that loading the file clears
    // that field instead of leaving an earlier value.
    for (int key = ServerName; key <= EventCheckState; ++key)
        text += QLatin1String(kKeys[key]) + QLatin1Char('=') + OneLine(fields[key]) + QLatin1Char('\n');
    return text.toUtf8();
}

void ParseMailSettings(const QByteArray& content, MailPageValues& values, QString* passwordProblem)
{
    QString text = QString::fromUtf8(content);
    // Left in place, a byte order mark would keep the first line from matching its key.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Indexed by Key from ServerName to UserName. Password and EventCheckState are handled apart,
    // so the index stays below five.
    QString* fields[] = {&values.server, &values.port, &values.sender, &values.recipients, &values.userName};
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A prefix is enough, so "MailSender = x" matches too and gives "x" after trimming. The
        // empty piece behind the last line break matches no key.
        int key = ServerName;
        while (key <= EventCheckState && !line.startsWith(QLatin1String(kKeys[key])))
            ++key;
        if (key > EventCheckState)
            continue;
        // The first "=" ends the key; a line without one is its own value.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString rest = equals < 0 ? line : line.mid(equals + 1);
        if (key == EventCheckState) {
            // Exactly 1 checks; the list may be short, the rest is unchecked.
            const QStringList pieces = rest.split(QLatin1Char(','));
            // "1, 0,1" checks events 0 and 2; pieces beyond kMailEventCount are ignored.
            for (int i = 0; i < kMailEventCount; ++i)
                values.events[size_t(i)] = i < pieces.size() && DecimalValue(pieces.at(i)) == 1;
        } else if (key == Password) {
            values.password = PasswordFromStored(rest, passwordProblem);
        } else {
            *fields[key] = rest.trimmed();
        }
    }
}

std::optional<QByteArray> ReadMailSettingsFile(const QString& path)
{
    // Only a regular file: opening a pipe or a device would hang or read
    // without end.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kLargestFile)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than the limit is asked for, so a file that grew after the size check is
    // noticed rather than cut short.
    QByteArray content = file.read(kLargestFile + 1);
    if (content.size() > kLargestFile || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

bool WriteMailSettingsFile(const QString& path, const MailPageValues& values, QString* reason)
{
    // Formatting comes first: if the password cannot be protected, no write is attempted.
    const std::optional<QByteArray> content = FormatMailSettings(values, reason);
    return content && platform::WriteFileAtomically(path, *content, reason, platform::kOwnerOnly);
}
