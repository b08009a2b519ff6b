// The mail client against a real SMTP server (aiosmtpd) on 127.0.0.1: plain,
// STARTTLS and implicit-TLS listeners, trusted and untrusted certificates.

#include <gtest/gtest.h>

#include <cstdlib>

#include <QDateTime>
#include <QRegularExpression>
#include <QSslSocket>

#include "controller/kvraid_api.h"
#include "notification/smtp.h"
#include "tests/notification/smtp_test_support.h"

namespace {

// Also the name that the server's certificate is checked against, as the "othername" case shows.
const QString kHost = QStringLiteral("127.0.0.1");
const QString kSender = QStringLiteral("sender@kv.test");
const QString kUser = QString::fromLatin1(SmtpPeer::kUser);
const QString kPassword = QString::fromLatin1(SmtpPeer::kPassword);

// One mail server serves the whole suite, as it is started once and shared. What keeps the tests
// apart is the clear() in SetUp, and the options set there, which TearDown puts back.
class SmtpServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_mail.start(); }
    static void TearDownTestSuite() { s_mail.stop(); }

    void SetUp() override
    {
        // A failed start cannot fail a test from SetUpTestSuite, so it is kept in error and
        // reported here, with its reason, by the tests that need the server.
        ASSERT_TRUE(s_mail.error.isEmpty()) << s_mail.error.toStdString();
        ASSERT_TRUE(QSslSocket::supportsSsl());
        // Drops the mails and sessions of the test before; the counts below and transcript() rely
        // on it.
        s_mail.peer->clear();
        SmtpOptions options;
        // The client decides by port number whether TLS starts at once. These listeners have ports
        // that are known at run time, so they are entered here. "plain" and "starttls" begin in
        // the clear and stay out.
        for (const char* name : {"implicit", "plainauth", "untrusted", "othername"})
            options.implicitTlsPorts << port(name);
        // Makes the certificates signed by the test's own authority acceptable. The "untrusted"
        // listener must fail in spite of it.
        options.extraCaCertificates = {s_mail.certificates->authority()};
        options.timeoutMs = 5000;
        Smtp::SetOptions(options);
    }

    void TearDown() override
    {
        // Takes the test authority and the port lists out again, so that no other test runs with
        // them.
        Smtp::SetOptions(SmtpOptions());
        EXPECT_EQ(Smtp::LiveCount(), 0);
    }

    static quint16 port(const char* listener) { return s_mail.peer->port(QString::fromLatin1(listener)); }

    // Sends one mail and runs until the client has released itself.
    static void send(const char* listener, const QString& recipients, const QString& user, const QString& password,
                     const QString& subject = QStringLiteral("Disk event"),
                     const QString& body = QStringLiteral("Port 1 unplugged."), const QString& from = kSender)
    {
        auto* client = new Smtp(kHost, port(listener), from, recipients, user, password, subject, body, false,
                                QString(), 0);
        ASSERT_TRUE(RunUntilReleased(client));
    }

    // What the client sent in the one session at this listener. With none or several, the count
    // comes back as text instead, so that a failed comparison shows what happened.
    static QByteArray transcript(const char* listener)
    {
        const QList<QByteArray> all = s_mail.peer->transcripts(QString::fromLatin1(listener));
        return all.size() == 1 ? all.first() : QByteArray("sessions: ") + QByteArray::number(all.size());
    }

    void expectOneBox(const QString& fragment)
    {
        // Leaves this helper before first() is called on an empty list; the test that called it
        // goes on.
        ASSERT_EQ(boxes.boxes.size(), 1);
        const MessageBoxRequest& box = boxes.boxes.first();
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.title, QStringLiteral("EMail Notification"));
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(box.defaultButton, QMessageBox::NoButton);
        EXPECT_TRUE(boxes.text(0).contains(fragment)) << boxes.text(0).toStdString();
    }

    // Static, because gtest makes a new fixture object for each test while the server must outlive
    // them. Nothing is started until SetUpTestSuite runs.
    static SharedSmtpPeer s_mail;
    BoxRecorder boxes;
};

SharedSmtpPeer SmtpServerTest::s_mail;

TEST_F(SmtpServerTest, DeliversWithAuthenticationInsideTls)
{
    struct Case {
        const char* listener;
        QByteArray authentication;
    };
    // With LOGIN the credentials follow in lines of their own, so the command ends at once; with
    // PLAIN they follow on the same line, hence the blank.
    const Case cases[] = {
        {"starttls", "AUTH LOGIN\r\n"},
        {"implicit", "AUTH LOGIN\r\n"},
        {"plainauth", "AUTH PLAIN "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listener);
        s_mail.peer->clear();
        // The input is untidy on purpose: blanks around the addresses and the user name, empty
        // recipients, three kinds of line end, and lines that begin with a dot. The checks below
        // expect it tidied.
        send(c.listener, QStringLiteral(" first@kv.test ; ;second@kv.test;"),
             QStringLiteral(" ") + kUser + QStringLiteral(" "), kPassword, QStringLiteral("Disk event"),
             QStringLiteral("Port 1 unplugged.\n.\n.hidden\n..two\r\nold mac\rend"));

        EXPECT_TRUE(boxes.boxes.isEmpty());
        const QList<QVariantMap> mails = s_mail.peer->mails();
        ASSERT_EQ(mails.size(), 1);
        EXPECT_EQ(mails[0][QStringLiteral("mail_from")].toString(), kSender);
        EXPECT_EQ(mails[0][QStringLiteral("rcpt_tos")].toStringList(),
                  QStringList({QStringLiteral("first@kv.test"), QStringLiteral("second@kv.test")}));
        EXPECT_EQ(mails[0][QStringLiteral("login")].toString(), kUser);
        // The date and identifier of the mail are checked on their own.
        static const QRegularExpression stamp(QStringLiteral("Date: [^\r]+\r\nMessage-ID: <[^\r]+>\r\n"));
        // The content is handed over in Base64, which keeps its bytes as they came, line ends
        // included. Date and identifier differ from mail to mail and are cut out before the
        // comparison.
        EXPECT_EQ(QString::fromLatin1(QByteArray::fromBase64(mails[0][QStringLiteral("content")].toByteArray()))
                      .remove(stamp),
                  QStringLiteral("From: sender@kv.test\r\n"
                                 "To: first@kv.test,second@kv.test\r\n"
                                 "Subject: Disk event\r\n"
                                 "\r\n"
                                 "Port 1 unplugged.\r\n"
                                 ".\r\n"
                                 ".hidden\r\n"
                                 "..two\r\n"
                                 "old mac\r\n"
                                 "end\r\n"));

        // On the wire: the stuffed lines, one RCPT TO per recipient, the end.
        const QByteArray wire = transcript(c.listener);
        // Each line that begins with a dot has one more on the wire: "." is sent as "..",
        // ".hidden" as "..hidden" and "..two" as "...two". The server takes it off again, as the
        // content above shows.
        EXPECT_TRUE(wire.contains("\r\n..\r\n..hidden\r\n...two\r\n")) << wire.toStdString();
        EXPECT_TRUE(wire.endsWith("end\r\n.\r\nQUIT\r\n")) << wire.toStdString();
        EXPECT_EQ(wire.count("RCPT TO:<first@kv.test>\r\n"), 1);
        EXPECT_EQ(wire.count("RCPT TO:<second@kv.test>\r\n"), 1);
        // Together with the two counts before it, this shows that the empty pieces of the list led
        // to no command.
        EXPECT_EQ(wire.count("RCPT TO:"), 2);
        EXPECT_TRUE(wire.contains("MAIL FROM:<sender@kv.test>\r\n"));
        EXPECT_TRUE(wire.contains(c.authentication));
        EXPECT_EQ(wire.count("STARTTLS\r\n"), qsizetype(std::strcmp(c.listener, "starttls") == 0 ? 1 : 0));
        // After STARTTLS the client must greet again inside TLS, since what the server said in the
        // clear no longer counts; so two EHLO there and one elsewhere.
        EXPECT_EQ(wire.count("EHLO "), qsizetype(std::strcmp(c.listener, "starttls") == 0 ? 2 : 1));
    }
}

TEST_F(SmtpServerTest, PlainServerTakesMailWithoutUserName)
{
    // The password is given without a user name. That means no login, so the lack of encryption
    // does not stop the mail.
    send("plain", QStringLiteral("first@kv.test"), QString(), QStringLiteral("ignored"));
    EXPECT_TRUE(boxes.boxes.isEmpty());
    const QList<QVariantMap> mails = s_mail.peer->mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0][QStringLiteral("rcpt_tos")].toStringList(), QStringList(QStringLiteral("first@kv.test")));
    const QByteArray wire = transcript("plain");
    EXPECT_FALSE(wire.contains("AUTH"));
    EXPECT_FALSE(wire.contains("ignored"));
}

TEST_F(SmtpServerTest, PlainServerNeverSeesCredentials)
{
    send("plain", QStringLiteral("first@kv.test"), kUser, kPassword);
    // With a user name the same listener is refused: the client sees that STARTTLS is not offered
    // and stops before AUTH and before MAIL FROM.
    expectOneBox(QStringLiteral("offers no encryption"));
    EXPECT_TRUE(s_mail.peer->mails().isEmpty());
    const QByteArray wire = transcript("plain");
    EXPECT_FALSE(wire.contains("AUTH"));
    // AUTH LOGIN sends name and password in Base64, so a search for the plain text alone would
    // miss them.
    EXPECT_FALSE(wire.contains(kUser.toLatin1().toBase64()));
    EXPECT_FALSE(wire.contains(kPassword.toLatin1()));
    EXPECT_FALSE(wire.contains(kPassword.toLatin1().toBase64()));
    EXPECT_FALSE(wire.contains("MAIL FROM"));
    EXPECT_TRUE(wire.endsWith("QUIT\r\n")) << wire.toStdString();
}

TEST_F(SmtpServerTest, RefusalsShowOneBoxAndDeliverNothing)
{
    struct Case {
        const char* listener;
        QString recipients;
        QString password;
        QString fragment;
    };
    // The first two fail in the TLS handshake, before any command. The third fails at the login.
    // In the fourth a temporary refusal (450) of one recipient stops the mail for the accepted one
    // too. In the fifth the sole recipient is refused for good, which leaves nobody to send to.
    const Case cases[] = {
        {"untrusted", QStringLiteral("first@kv.test"), kPassword, QStringLiteral("self-signed")},
        {"othername", QStringLiteral("first@kv.test"), kPassword, QStringLiteral("host name did not match")},
        {"starttls", QStringLiteral("first@kv.test"), QStringLiteral("wrong"), QStringLiteral("535")},
        {"starttls", QStringLiteral("first@kv.test;defer450@kv.test"), kPassword, QStringLiteral("450")},
        {"starttls", QStringLiteral("refuse550@kv.test"), kPassword, QStringLiteral("550")},
    };
    for (const Case& c : cases) {
        // Three cases share a listener, so the trace needs the fragment to tell them apart.
        SCOPED_TRACE(c.listener + std::string(" ") + c.fragment.toStdString());
        s_mail.peer->clear();
        boxes.boxes.clear();
        send(c.listener, c.recipients, kUser, c.password);
        expectOneBox(c.fragment);
        EXPECT_TRUE(s_mail.peer->mails().isEmpty());
        // DATA must not be reached, as from there on the server could accept the mail.
        EXPECT_FALSE(transcript(c.listener).contains("DATA"));
    }
    // The recorder is cleared at the start of a pass, so it still holds the box of the last case.
    EXPECT_TRUE(boxes.text(0).contains(QStringLiteral("Unexpected reply from SMTP server:\n\n550 5.1.1")))
        << boxes.text(0).toStdString();
}

TEST_F(SmtpServerTest, RecipientRefusedWith550IsDropped)
{
    // A 550 strikes out that one address and the mail goes to the others, without a box. With no
    // address left it is a failure, as in the last case of the test before.
    send("starttls", QStringLiteral("refuse550@kv.test;second@kv.test"), kUser, kPassword);
    EXPECT_TRUE(boxes.boxes.isEmpty());
    const QList<QVariantMap> mails = s_mail.peer->mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0][QStringLiteral("rcpt_tos")].toStringList(), QStringList(QStringLiteral("second@kv.test")));
}

TEST_F(SmtpServerTest, TextBeyondAsciiGoesOutAsUtf8)
{
    const QString subject = QStringLiteral("EMail Notification from タルモア RAID マネージャー: ファンが停止しました, "
                                           "Lüfter gestoppt");
    // Each part is a trap for the encoding: characters beyond ASCII, an equals sign, a blank
    // before a line end, a dot in front, and a last line too long to go out without a soft break.
    const QString body = QStringLiteral("温度 45 °C\nPort = 2 \n.一行\n") + QString(120, QLatin1Char('x')) +
                         QStringLiteral("é");
    send("implicit", QStringLiteral("first@kv.test"), kUser, kPassword, subject, body);
    EXPECT_TRUE(boxes.boxes.isEmpty());
    const QList<QVariantMap> mails = s_mail.peer->mails();
    ASSERT_EQ(mails.size(), 1);
    // Python's own mail parser reads back what was meant.
    EXPECT_EQ(mails[0][QStringLiteral("subject")].toString(), subject);
    // The body has no line end of its own at the close, but the mail ends its last line, hence the
    // added LF. The CR of each line end is dropped for the comparison.
    EXPECT_EQ(mails[0][QStringLiteral("body")].toString().remove(QLatin1Char('\r')), body + QLatin1Char('\n'));
    const QByteArray content = QByteArray::fromBase64(mails[0][QStringLiteral("content")].toByteArray());
    EXPECT_TRUE(content.contains("\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                                 "Content-Transfer-Encoding: quoted-printable\r\n\r\n"));
    // Split at LF, a line keeps its CR, so 78 stands for at most 77 octets of text. The server has
    // already taken off the added dots.
    for (const QByteArray& line : content.split('\n'))
        EXPECT_LE(line.size(), 78) << line.toStdString();
}

TEST_F(SmtpServerTest, MailsCarryADateAnIdentityAndHeadersWithinTheirLines)
{
    QStringList to;
    for (int i = 0; i < 40; ++i)
        to << QStringLiteral("recipient.number%1@kv.test").arg(i);
    // 24 characters and 1100 more exceed the 998 octets a line may have, so even this plain ASCII
    // subject cannot go out in one line.
    const QString subject = QStringLiteral("EMail Notification from ") + QString(1100, QLatin1Char('R'));
    // Two mails with the same content, so that the identifiers compared at the end cannot differ
    // because of it.
    for (int i = 0; i < 2; ++i)
        send("plain", to.join(QLatin1Char(';')), QString(), QString(), subject);
    // Tells at once why a mail was not sent, before the counts below fail without a reason.
    ASSERT_TRUE(boxes.boxes.isEmpty()) << boxes.text(0).toStdString();

    const QList<QVariantMap> mails = s_mail.peer->mails();
    ASSERT_EQ(mails.size(), 2);
    static const QRegularExpression id(QStringLiteral("^<[0-9a-f]{32}@kv\\.test>$"));
    for (const QVariantMap& mail : mails) {
        // Python's own mail parser reads every header back, without a defect.
        EXPECT_EQ(mail[QStringLiteral("defects")].toInt(), 0);
        EXPECT_EQ(mail[QStringLiteral("to")].toStringList(), to);
        EXPECT_EQ(mail[QStringLiteral("subject")].toString(), subject);
        const QDateTime date = QDateTime::fromString(mail[QStringLiteral("date")].toString(), Qt::ISODate);
        ASSERT_TRUE(date.isValid()) << mail[QStringLiteral("date")].toString().toStdString();
        // A minute of tolerance covers the time between stamping the mail and this check; the
        // offset below must match exactly.
        EXPECT_LE(std::abs(date.secsTo(QDateTime::currentDateTime())), 60);
        EXPECT_EQ(date.offsetFromUtc(), QDateTime::currentDateTime().offsetFromUtc());
        EXPECT_TRUE(id.match(mail[QStringLiteral("message_id")].toString()).hasMatch())
            << mail[QStringLiteral("message_id")].toString().toStdString();
        const QByteArray content = QByteArray::fromBase64(mail[QStringLiteral("content")].toByteArray());
        // Looks at the headers alone, up to the first blank line. With the CR left by the split,
        // 79 stands for 78 octets.
        for (const QByteArray& line : content.left(content.indexOf("\r\n\r\n")).split('\n'))
            EXPECT_LE(line.size(), 79) << line.toStdString();
    }
    EXPECT_NE(mails[0][QStringLiteral("message_id")], mails[1][QStringLiteral("message_id")]);
}

TEST_F(SmtpServerTest, UnsafeAddressesAndSubjectsNeverConnect)
{
    struct Case {
        QString from;
        QString recipients;
        QString subject;
        QString fragment;
    };
    const QString to = QStringLiteral("first@kv.test");
    // A line break would smuggle in a header or a command, and "> NOTIFY=NEVER" would close the
    // bracket and add a parameter to RCPT TO. The list of semicolons has no address in it. The two
    // long addresses have 990 + 8 = 998 characters, above the 992 that fit a header line.
    const Case cases[] = {
        {QStringLiteral("a@kv.test\r\nBcc: b@kv.test"), to, QStringLiteral("s"), QStringLiteral("address")},
        {kSender, QStringLiteral("first@kv.test\nRCPT TO:<b@kv.test>"), QStringLiteral("s"), QStringLiteral("address")},
        {kSender, QStringLiteral("bjørn@kv.test"), QStringLiteral("s"), QStringLiteral("address")},
        {kSender, QStringLiteral("first@kv.test> NOTIFY=NEVER"), QStringLiteral("s"), QStringLiteral("address")},
        {QStringLiteral("sénder@kv.test"), to, QStringLiteral("s"), QStringLiteral("address")},
        {kSender, to, QStringLiteral("Hi\r\nBcc: b@kv.test"), QStringLiteral("subject")},
        {kSender, QStringLiteral(" ; ;"), QStringLiteral("s"), QStringLiteral("no recipient")},
        {QString(990, QLatin1Char('a')) + QStringLiteral("@kv.test"), to, QStringLiteral("s"),
         QStringLiteral("the address aaaa")},
        {kSender, to + QStringLiteral(";") + QString(990, QLatin1Char('b')) + QStringLiteral("@kv.test"),
         QStringLiteral("s"), QStringLiteral("is too long for a header line of a mail (at most 992 characters)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toStdString() + " / " + c.recipients.toStdString() + " / " + c.subject.toStdString());
        boxes.boxes.clear();
        send("plain", c.recipients, QString(), QString(), c.subject, QStringLiteral("body"), c.from);
        expectOneBox(c.fragment);
        // The texts are checked before the client connects. The count is not cleared between
        // cases, so a single connection fails its own case and those after it.
        EXPECT_EQ(s_mail.peer->sessionCount(), 0);
    }
}

TEST_F(SmtpServerTest, PopLoginGoesInsideTlsBeforeSmtp)
{
    for (const bool implicitTls : {false, true}) {
        SCOPED_TRACE(implicitTls ? "implicit TLS" : "STLS");
        s_mail.peer->clear();
        QList<FakeReply> replies;
        // The third field makes the server start TLS once this reply is sent. With implicit TLS
        // there is no STLS command, and so no reply for it.
        if (!implicitTls)
            replies << FakeReply{{"+OK begin TLS\r\n"}, false, true};
        replies << FakeReply{{"+OK user\r\n"}} << FakeReply{{"+OK logged in\r\n"}};
        FakeServer pop(FakeReply{{"+OK POP3 ready\r\n"}}, replies, "+OK bye\r\n");
        const TestCertificates& certificates = *s_mail.certificates;
        // The certificate comes from the authority entered in SetUp, so the client accepts it. The
        // last argument decides whether TLS begins before the greeting.
        pop.useTls(certificates.certificate(QStringLiteral("server")), certificates.key(QStringLiteral("server")),
                   implicitTls);
        // Changes the options of SetUp instead of starting afresh, which would lose the test
        // authority.
        SmtpOptions options = Smtp::Options();
        // The client chooses by port here as well. In the STLS run the list holds just 995, the
        // usual port for POP3 over TLS, so the fake server's port does not count as an implicit
        // one.
        options.implicitTlsPopPorts = {implicitTls ? pop.port() : quint16(995)};
        Smtp::SetOptions(options);

        // The mail goes to the listener without encryption although a user name is set. That works
        // because the POP login takes the place of AUTH, so no credentials are needed there.
        auto* client = new Smtp(kHost, port("plain"), kSender, QStringLiteral("first@kv.test"), kUser, kPassword,
                                QStringLiteral("s"), QStringLiteral("b"), true, kHost, pop.port());
        ASSERT_TRUE(RunUntilReleased(client));

        EXPECT_TRUE(boxes.boxes.isEmpty());
        QList<QByteArray> expected = {"USER mailer", "PASS s3cret pass", "QUIT"};
        // One flag per line received. STLS itself is still sent in the clear, so both lists get an
        // entry in front for it.
        QList<bool> insideTls = {true, true, true};
        if (!implicitTls) {
            expected.prepend("STLS");
            insideTls.prepend(false);
        }
        EXPECT_EQ(pop.lines, expected);
        EXPECT_EQ(pop.encrypted, insideTls);
        ASSERT_EQ(s_mail.peer->mails().size(), 1);
        EXPECT_FALSE(transcript("plain").contains("AUTH"));
    }
}

TEST_F(SmtpServerTest, PopServerWithoutTlsNeverGetsThePassword)
{
    // The refused STLS leaves no way to encrypt, so the client must stop before USER and PASS.
    FakeServer pop(FakeReply{{"+OK POP3 ready\r\n"}}, {FakeReply{{"-ERR STLS not supported\r\n"}}}, "+OK bye\r\n");
    auto* client = new Smtp(kHost, port("plain"), kSender, QStringLiteral("first@kv.test"), kUser, kPassword,
                            QStringLiteral("s"), QStringLiteral("b"), true, kHost, pop.port());
    ASSERT_TRUE(RunUntilReleased(client));
    expectOneBox(QStringLiteral("offers no encryption"));
    EXPECT_EQ(pop.lines, QList<QByteArray>({"STLS", "QUIT"}));
    // The POP login comes first, so its failure means that the mail server is not contacted.
    EXPECT_EQ(s_mail.peer->sessionCount(), 0);
}

TEST_F(SmtpServerTest, InstalledClientSendsTheApisMail)
{
    {
        // The inner block sets the life of the installer: leaving it must free whatever client is
        // still running.
        SmtpMailClientInstaller installer;
        CKVRaidAPI::SetMailProductName(QStringLiteral("Talmor RAID Manager"));
        MAIL_INFO settings;
        settings.server = kHost;
        settings.port = port("starttls");
        settings.sender = kSender;
        settings.recipients = QStringLiteral("first@kv.test");
        settings.userName = kUser;
        settings.password = kPassword;
        g_api.SendMailNotification(QStringLiteral("Port 3 plugged in."), &settings);
        // The product name is static, so it is reset for the tests that follow.
        CKVRaidAPI::SetMailProductName(QString());
        // The call above just starts the mail; the event loop has to run for it to be delivered.
        EXPECT_TRUE(RunUntilNoClients());

        // A client still under way when the installer goes is freed with it.
        FakeServer silent(FakeReply{}, {});
        settings.port = silent.port();
        g_api.SendMailNotification(QStringLiteral("never sent"), &settings);
        // The loop has not run since the call, so the client is sure to be there still.
        EXPECT_EQ(Smtp::LiveCount(), 1);
    }
    // Read after the block, when the installer is gone. The abandoned mail shows no box and, as
    // the count below confirms, does not reach the mail server.
    EXPECT_EQ(Smtp::LiveCount(), 0);
    EXPECT_TRUE(boxes.boxes.isEmpty());
    const QList<QVariantMap> mails = s_mail.peer->mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0][QStringLiteral("subject")].toString(),
              QStringLiteral("EMail Notification from Talmor RAID Manager"));
    EXPECT_EQ(mails[0][QStringLiteral("body")].toString().remove(QLatin1Char('\r')),
              QStringLiteral("Port 3 plugged in.\n"));
}

}  // namespace
