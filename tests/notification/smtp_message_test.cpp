// The mail as it goes out after DATA, without a server.

#include <gtest/gtest.h>

#include "notification/smtp_message.h"

namespace {

TEST(SmtpMessage, RecipientsAreTrimmedAndEmptyPiecesDropped)
{
    EXPECT_EQ(mail::SplitRecipients(QStringLiteral(" a@kv.test ;; ;b@kv.test;")),
              QStringList({QStringLiteral("a@kv.test"), QStringLiteral("b@kv.test")}));
    EXPECT_EQ(mail::SplitRecipients(QStringLiteral("a@kv.test")), QStringList(QStringLiteral("a@kv.test")));
    EXPECT_TRUE(mail::SplitRecipients(QStringLiteral(" ; ")).isEmpty());
}

TEST(SmtpMessage, AsciiMailHasTheThreeHeadersOnly)
{
    const QStringList to = {QStringLiteral("b@kv.test"), QStringLiteral("c@kv.test")};
    EXPECT_EQ(mail::BuildMessage(QStringLiteral(" a@kv.test"), to, QStringLiteral("Disk event"),
                                 QStringLiteral(".\r\n\r\nlast\n")),
              QByteArray("From:  a@kv.test\r\nTo: b@kv.test,c@kv.test\r\nSubject: Disk event\r\n\r\n"
                         "..\r\n\r\nlast\r\n\r\n"));
}

TEST(SmtpMessage, TextBeyondAsciiIsEncoded)
{
    EXPECT_EQ(mail::BuildMessage(QStringLiteral("a@kv.test"), {QStringLiteral("b@kv.test")},
                                 QStringLiteral("Grüße"), QStringLiteral("Größe=1 \n.ok")),
              QByteArray("From: a@kv.test\r\nTo: b@kv.test\r\nSubject: =?UTF-8?B?R3LDvMOfZQ==?=\r\n"
                         "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                         "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                         "Gr=C3=B6=C3=9Fe=3D1=20\r\n..ok\r\n"));

    // Long lines are cut with soft breaks; a long subject is folded into
    // encoded words that keep each character whole.
    const QByteArray message = mail::BuildMessage(QStringLiteral("a@kv.test"), {QStringLiteral("b@kv.test")},
                                                  QString(40, QChar(0x65E5)), QString(300, QChar(0xE9)));
    for (const QByteArray& line : message.split('\n'))
        EXPECT_LE(line.size(), 79) << line.toStdString();
    EXPECT_TRUE(message.contains("?=\r\n =?UTF-8?B?"));
    EXPECT_TRUE(message.contains("=C3=A9=\r\n=C3=A9"));
}

TEST(SmtpMessage, AddressAndSubjectChecks)
{
    EXPECT_TRUE(mail::IsPlainAddress(QStringLiteral(" first.last+tag@kv.test ")));
    for (const char* bad : {"a@kv.test\r\n", "a\tb@kv.test", "a@kv.test>", "<a@kv.test"})
        EXPECT_FALSE(mail::IsPlainAddress(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(mail::IsPlainAddress(QStringLiteral("jörg@kv.test")));
    EXPECT_TRUE(mail::IsPlainSubject(QStringLiteral("Lüfter: <ok>")));
    EXPECT_FALSE(mail::IsPlainSubject(QStringLiteral("a\nb")));
}

}  // namespace
