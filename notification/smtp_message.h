#pragma once
// The mail as the SMTP client sends it after DATA, and the checks its
// addresses and subject pass before any connection is made. Plain functions,
// so that the exact bytes can be checked without a server.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mail {

// The longest address that stands on one header line behind its name
// ("From: "); a longer one is refused before any connection.
constexpr int kMaxAddressOctets = 998 - 6;

// What makes one mail itself: its Date and Message-ID headers.
struct MailStamp {
    QDateTime date;     // the time of writing, with its offset from UTC
    QString messageId;  // "<unique@domain>"
};

// The stamp of a mail written now: this moment in local time and an
// identifier of 128 random bits at the sender's domain.
MailStamp NewMailStamp(const QString& sender);

// The date as a Date header holds it: "Sun, 07 Mar 2010 14:05:09 +0100",
// English names in every language.
QString MailDate(const QDateTime& date);

// The recipients text cut at ";", each piece trimmed, empty pieces dropped.
QStringList SplitRecipients(const QString& recipients);

// Whether an address can stand in a command line and a header as it is:
// ASCII only, no control character (so no CR or LF), no angle bracket.
bool IsPlainAddress(const QString& address);

// Whether a subject can stand in its header line: no control character.
bool IsPlainSubject(const QString& subject);

// The message text, ready to send after DATA: From, To, Subject, Date and
// Message-ID headers (the sender as given, the recipients joined by ",",
// folded onto further lines where the line would pass 78 characters), a
// blank line and the body. Every line ends with CR LF; a line that begins
// with a period gets one more. A subject or body beyond plain ASCII lines
// goes out as UTF-8: an encoded-word subject and a quoted-printable body
// under MIME headers; a subject too long for one line goes out in encoded
// words too. No line passes 998 octets when no address passes
// kMaxAddressOctets. The result never holds the final "." line.
QByteArray BuildMessage(const QString& sender, const QStringList& recipients, const QString& subject,
                        const QString& body, const MailStamp& stamp);

}  // namespace mail
