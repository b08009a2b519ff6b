#pragma once
// The mail as the SMTP client sends it after DATA, and the checks its
// addresses and subject pass before any connection is made. Plain functions,
// so that the exact bytes can be checked without a server.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mail {

// The recipients text cut at ";", each piece trimmed, empty pieces dropped.
QStringList SplitRecipients(const QString& recipients);

// Whether an address can stand in a command line and a header as it is:
// ASCII only, no control character (so no CR or LF), no angle bracket.
bool IsPlainAddress(const QString& address);

// Whether a subject can stand in its header line: no control character.
bool IsPlainSubject(const QString& subject);

// The message text, ready to send after DATA: From, To and Subject headers
// (the sender as given, the recipients joined by ","), a blank line and the
// body. Every line ends with CR LF; a line that begins with a period gets
// one more. A subject or body beyond plain ASCII lines goes out as UTF-8:
// an encoded-word subject and a quoted-printable body under MIME headers.
// The result never holds the final "." line.
QByteArray BuildMessage(const QString& sender, const QStringList& recipients, const QString& subject,
                        const QString& body);

}  // namespace mail
