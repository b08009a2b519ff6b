// The mail as it goes out after DATA, without a server.

#include <algorithm>
#include <cstdlib>

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "notification/smtp_message.h"

namespace {

// A fixed stamp, so that the exact bytes can be checked.
const mail::MailStamp kStamp{QDateTime(QDate(2010, 3, 7), QTime(14, 5, 9), QTimeZone(3600)),
                             QStringLiteral("<0123456789abcdef@kv.test>")};
// The header lines that kStamp must give: the offset of 3600 seconds becomes +0100, and the
// identifier is taken over with its angle brackets.
const QByteArray kStampLines = "Date: Sun, 07 Mar 2010 14:05:09 +0100\r\nMessage-ID: <0123456789abcdef@kv.test>\r\n";

TEST(SmtpMessage, RecipientsAreTrimmedAndEmptyPiecesDropped)
{
    // Cut at the semicolons this gives five pieces, two of them empty and one a lone blank; two
    // addresses remain.
    EXPECT_EQ(mail::SplitRecipients(QStringLiteral(" a@kv.test ;; ;b@kv.test;")),
              QStringList({QStringLiteral("a@kv.test"), QStringLiteral("b@kv.test")}));
    EXPECT_EQ(mail::SplitRecipients(QStringLiteral("a@kv.test")), QStringList(QStringLiteral("a@kv.test")));
    EXPECT_TRUE(mail::SplitRecipients(QStringLiteral(" ; ")).isEmpty());
}

TEST(SmtpMessage, AsciiMailHasItsFiveHeadersOnly)
{
    const QStringList to = {QStringLiteral("b@kv.test"), QStringLiteral("c@kv.test")};
    // The sender is not trimmed here, hence the two blanks after "From:". The body splits into
    // ".", "", "last" and "", and each piece gets CR LF. The first is doubled because a lone dot
    // would end the mail. The closing dot itself is not part of the result.
    EXPECT_EQ(mail::BuildMessage(QStringLiteral(" a@kv.test"), to, QStringLiteral("Disk event"),
                                 QStringLiteral(".\r\n\r\nlast\n"), kStamp),
              QByteArray("From:  a@kv.test\r\nTo: b@kv.test,c@kv.test\r\nSubject: Disk event\r\n") + kStampLines +
                  "\r\n..\r\n\r\nlast\r\n\r\n");
}

TEST(SmtpMessage, TextBeyondAsciiIsEncoded)
{
    // The bytes of ö are C3 B6 and those of ß are C3 9F. The equals sign is the escape character
    // and so becomes =3D; a blank at the end of a line becomes =20, since it could get lost on the
    // way. The dot that starts a line is doubled here too.
    EXPECT_EQ(mail::BuildMessage(QStringLiteral("a@kv.test"), {QStringLiteral("b@kv.test")},
                                 QStringLiteral("Grüße"), QStringLiteral("Größe=1 \n.ok"), kStamp),
              QByteArray("From: a@kv.test\r\nTo: b@kv.test\r\nSubject: =?UTF-8?B?R3LDvMOfZQ==?=\r\n") + kStampLines +
                  "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                  "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                  "Gr=C3=B6=C3=9Fe=3D1=20\r\n..ok\r\n");

    // Long lines are cut with soft breaks; a long subject is folded into
    // encoded words that keep each character whole.
    const QByteArray message = mail::BuildMessage(QStringLiteral("a@kv.test"), {QStringLiteral("b@kv.test")},
                                                  QString(40, QChar(0x65E5)), QString(300, QChar(0xE9)), kStamp);
    // Split at LF, a line keeps its CR, so 79 stands for 78 octets of text. The 40 characters of
    // the subject are 120 bytes in UTF-8 and 160 in Base64, too much for one line.
    for (const QByteArray& line : message.split('\n'))
        EXPECT_LE(line.size(), 79) << line.toStdString();
    EXPECT_TRUE(message.contains("?=\r\n =?UTF-8?B?"));
    // A soft break that falls between two characters, not between the two bytes of one.
    EXPECT_TRUE(message.contains("=C3=A9=\r\n=C3=A9"));
}

TEST(SmtpMessage, NoHeaderLinePassesItsLimit)
{
    // Many recipients fold at their commas; a subject too long for one
    // line goes out in encoded words; the longest address fits its line.
    QStringList to;
    // Joined by commas these are more than 1900 octets, far beyond one line.
    for (int i = 0; i < 60; ++i)
        to << QStringLiteral("recipient.number%1@mail.kv.test").arg(i);
    // "@kv.test" has eight characters, so the address is exactly as long as the limit allows.
    const QString longest = QString(mail::kMaxAddressOctets - 8, QLatin1Char('a')) + QStringLiteral("@kv.test");
    struct Case {
        const char* name;
        QString sender;
        QStringList to;
        QString subject;
        int limit;  // octets before CR LF
    };
    // The limits of the last two follow from the longest address of 992 octets: "From: " and the
    // address make 6 + 992 = 998, while "To: ", the address and the comma before the fold make 4 +
    // 992 + 1 = 997.
    const Case cases[] = {
        {"many recipients", QStringLiteral("a@kv.test"), to, QStringLiteral("Disk event"), 78},
        {"a long subject", QStringLiteral("a@kv.test"), {QStringLiteral("b@kv.test")}, QString(2000, QLatin1Char('s')),
         78},
        {"the longest sender", longest, {QStringLiteral("b@kv.test")}, QStringLiteral("s"), 998},
        {"the longest recipients", QStringLiteral("a@kv.test"), {longest, longest}, QStringLiteral("s"), 997},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray message = mail::BuildMessage(c.sender, c.to, c.subject, QStringLiteral("body"), kStamp);
        const QByteArray header = message.left(message.indexOf("\r\n\r\n"));
        int widest = 0;
        // Split at LF, a line still ends in CR; the 1 taken off stands for it.
        for (const QByteArray& line : header.split('\n'))
            widest = std::max(widest, int(line.size()) - 1);
        EXPECT_LE(widest, c.limit);
        // Unfolded, the To header lists every recipient in order.
        const qsizetype to = header.indexOf("\r\nTo: ") + 6;
        // A fold is CR LF and a blank after a comma, so taking it out leaves the plain list. This
        // "to" is an offset and hides the list of the same name, hence c.to below.
        const QByteArray unfolded = header.mid(to, header.indexOf("\r\nSubject: ") - to).replace("\r\n ", "");
        EXPECT_EQ(QString::fromLatin1(unfolded).split(QLatin1Char(',')), c.to);
    }
}

TEST(SmtpMessage, DateAndMessageId)
{
    // English names and the offset, whatever the language of the user.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    struct Case {
        QDateTime date;
        const char* text;
    };
    // The second case has a negative offset with a half hour: 34200 seconds west must read -0930.
    // The third checks the zeros in front of day and time, and that UTC is written as +0000.
    const Case cases[] = {
        {kStamp.date, "Sun, 07 Mar 2010 14:05:09 +0100"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), QTimeZone(-(9 * 3600 + 30 * 60))),
         "Tue, 31 Dec 2024 23:59:59 -0930"},
        {QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()), "Mon, 01 Jan 2001 00:00:00 +0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mail::MailDate(c.date), QLatin1String(c.text));
    // The default locale holds for the whole process, so later tests need the old one back.
    QLocale::setDefault(before);

    // 128 random bits at the sender's domain, or at a name no host has.
    const QRegularExpression id(QStringLiteral("^<[0-9a-f]{32}@([^>]+)>$"));
    const mail::MailStamp first = mail::NewMailStamp(QStringLiteral(" a@mail.kv.test "));
    const mail::MailStamp second = mail::NewMailStamp(QStringLiteral("a@mail.kv.test"));
    EXPECT_EQ(id.match(first.messageId).captured(1), QStringLiteral("mail.kv.test"));
    EXPECT_NE(first.messageId, second.messageId);
    // No domain at all, an address literal, a list and an empty domain: none of them gives a name
    // fit for the identifier. Where the pattern does not match, captured(1) is empty and the check
    // fails as well.
    for (const char* sender : {"nobody", "a@[127.0.0.1]", "a@kv.test,b", "a@"})
        EXPECT_EQ(id.match(mail::NewMailStamp(QLatin1String(sender)).messageId).captured(1),
                  QStringLiteral("kvraidmgr.invalid"))
            << sender;
    EXPECT_LE(std::abs(first.date.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(first.date.offsetFromUtc(), QDateTime::currentDateTime().offsetFromUtc());
}

TEST(SmtpMessage, AddressAndSubjectChecks)
{
    EXPECT_TRUE(mail::IsPlainAddress(QStringLiteral(" first.last+tag@kv.test ")));
    // A line break would start a new header or command, and an angle bracket would end or nest the
    // one around the address in MAIL FROM.
    for (const char* bad : {"a@kv.test\r\n", "a\tb@kv.test", "a@kv.test>", "<a@kv.test"})
        EXPECT_FALSE(mail::IsPlainAddress(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(mail::IsPlainAddress(QStringLiteral("jörg@kv.test")));
    // A subject may hold what an address may not, since it is encoded where needed and not put in
    // brackets; a line break is still refused.
    EXPECT_TRUE(mail::IsPlainSubject(QStringLiteral("Lüfter: <ok>")));
    EXPECT_FALSE(mail::IsPlainSubject(QStringLiteral("a\nb")));
}

}  // namespace
