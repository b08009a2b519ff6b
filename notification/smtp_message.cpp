#include "notification/smtp_message.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace mail {

namespace {

// A text line may hold 998 octets before its CR LF, and should hold 78.
constexpr int kMaxLineOctets = 998;
constexpr int kFoldedLineChars = 78;
// 39 octets of text make an encoded word of 64 characters, so that even the
// first, behind "Subject: ", keeps its line within 78.
constexpr int kEncodedWordOctets = 39;
// Quoted-printable lines stay within 76 characters with their soft break.
constexpr int kQpLineChars = 75;

bool IsControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// The lines of a text, cut at CR LF, at a bare LF and at a bare CR.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    QString line;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << line;
            line.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            line += c;
        }
    }
    lines << line;
    return lines;
}

// Whether the body can go out as it is: ASCII text (tabs allowed) in lines
// that a mail server takes.
bool IsPlainBody(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (line.size() > kMaxLineOctets)
            return false;
        for (QChar c : line) {
            if (c.unicode() >= 0x80 || (IsControl(c) && c != QLatin1Char('\t')))
                return false;
        }
    }
    return true;
}

bool IsAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The length of the character at i: two for a surrogate pair.
int CharLength(const QString& text, int i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

// RFC 2047 B encoding in words that never cut a character apart, folded
// onto continuation lines.
QString EncodeSubject(const QString& subject)
{
    QStringList words;
    QByteArray chunk;
    for (int i = 0; i < subject.size();) {
        const int length = CharLength(subject, i);
        const QByteArray octets = subject.mid(i, length).toUtf8();
        i += length;
        if (chunk.size() + octets.size() > kEncodedWordOctets) {
            words << QStringLiteral("=?UTF-8?B?%1?=").arg(QString::fromLatin1(chunk.toBase64()));
            chunk.clear();
        }
        chunk += octets;
    }
    if (!chunk.isEmpty() || words.isEmpty())
        words << QStringLiteral("=?UTF-8?B?%1?=").arg(QString::fromLatin1(chunk.toBase64()));
    return words.join(QStringLiteral("\n "));
}

// One body line in quoted-printable lines (RFC 2045 section 6.7), each
// character kept whole on one line.
QStringList EncodeQuotedPrintable(const QString& line)
{
    static const char kHex[] = "0123456789ABCDEF";
    QStringList out;
    QString current;
    for (int i = 0; i < line.size();) {
        const int length = CharLength(line, i);
        const QByteArray octets = line.mid(i, length).toUtf8();
        i += length;
        const bool last = i == line.size();
        QString token;
        for (char octet : octets) {
            const auto c = static_cast<unsigned char>(octet);
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last)) {
                token += QLatin1Char(char(c));
            } else {
                token += QLatin1Char('=');
                token += QLatin1Char(kHex[c >> 4]);
                token += QLatin1Char(kHex[c & 0x0F]);
            }
        }
        if (current.size() + token.size() > kQpLineChars) {
            out << current + QLatin1Char('=');
            current.clear();
        }
        current += token;
    }
    out << current;
    return out;
}

// "To: a,b,c", a new line begun with a blank wherever the next address
// would take the line past 78 characters.
QStringList FoldAddresses(const QString& name, const QStringList& addresses)
{
    QStringList lines;
    QString line = name + QStringLiteral(": ");
    bool empty = true;  // no address on the line yet
    for (int i = 0; i < addresses.size(); ++i) {
        const QString piece = addresses.at(i) + (i + 1 < addresses.size() ? QStringLiteral(",") : QString());
        if (!empty && line.size() + piece.size() > kFoldedLineChars) {
            lines << line;
            line = QStringLiteral(" ");
        }
        line += piece;
        empty = false;
    }
    lines << line;
    return lines;
}

}  // namespace

MailStamp NewMailStamp(const QString& sender)
{
    // The right side names the sender's domain when it is a plain domain
    // name; a name reserved for no host otherwise.
    static const QRegularExpression domainName(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    QString domain = sender.trimmed().section(QLatin1Char('@'), -1);
    if (!sender.contains(QLatin1Char('@')) || !domainName.match(domain).hasMatch())
        domain = QStringLiteral("kvraidmgr.invalid");
    quint64 random[2];
    QRandomGenerator::system()->fillRange(random);
    const QByteArray unique = QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex();
    return {QDateTime::currentDateTime(), QStringLiteral("<%1@%2>").arg(QString::fromLatin1(unique), domain)};
}

QString MailDate(const QDateTime& date)
{
    // A format names days and months in English, whatever the locale.
    const int offset = date.offsetFromUtc() / 60;
    const int magnitude = offset < 0 ? -offset : offset;
    const QLatin1Char zero('0');
    return date.toString(QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + QLatin1Char(offset < 0 ? '-' : '+') +
           QStringLiteral("%1%2").arg(magnitude / 60, 2, 10, zero).arg(magnitude % 60, 2, 10, zero);
}

QStringList SplitRecipients(const QString& recipients)
{
    QStringList kept;
    const QStringList pieces = recipients.split(QLatin1Char(';'));
    for (const QString& piece : pieces) {
        const QString address = piece.trimmed();
        if (!address.isEmpty())
            kept << address;
    }
    return kept;
}

bool IsPlainAddress(const QString& address)
{
    for (QChar c : address) {
        if (c.unicode() >= 0x80 || IsControl(c) || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    }
    return true;
}

bool IsPlainSubject(const QString& subject)
{
    for (QChar c : subject) {
        if (IsControl(c))
            return false;
    }
    return true;
}

QByteArray BuildMessage(const QString& sender, const QStringList& recipients, const QString& subject,
                        const QString& body, const MailStamp& stamp)
{
    QStringList lines;
    lines << QStringLiteral("From: ") + sender;
    lines << FoldAddresses(QStringLiteral("To"), recipients);

    // The body always ends with one line end of its own.
    QStringList bodyLines = SplitLines(body + QLatin1Char('\n'));
    bodyLines.removeLast();

    const QString subjectLine = QStringLiteral("Subject: ") + subject;
    const bool plainSubject = IsAscii(subject) && subjectLine.size() <= kMaxLineOctets;
    lines << SplitLines(plainSubject ? subjectLine : QStringLiteral("Subject: ") + EncodeSubject(subject));
    lines << QStringLiteral("Date: ") + MailDate(stamp.date);
    lines << QStringLiteral("Message-ID: ") + stamp.messageId;

    if (IsAscii(subject) && IsPlainBody(bodyLines)) {
        lines << QString();
        lines << bodyLines;
    } else {
        lines << QStringLiteral("MIME-Version: 1.0");
        lines << QStringLiteral("Content-Type: text/plain; charset=UTF-8");
        lines << QStringLiteral("Content-Transfer-Encoding: quoted-printable");
        lines << QString();
        for (const QString& line : bodyLines)
            lines << EncodeQuotedPrintable(line);
    }

    QByteArray message;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('.')))
            message += '.';
        message += line.toUtf8();
        message += "\r\n";
    }
    return message;
}

}  // namespace mail
