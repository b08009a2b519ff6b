// The mail client against a scripted peer, for what a real server will not
// do: replies cut into pieces, no EHLO, malformed and overlong lines,
// silence, a refused greeting, a close in the middle of the dialogue.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMetaMethod>
#include <QTimer>

#include "notification/smtp.h"
#include "tests/notification/smtp_test_support.h"

namespace {

const QString kHost = QStringLiteral("127.0.0.1");

// The text goes out as one piece. The caller writes CR LF itself, so a case can also send a line
// that has no end.
FakeReply Say(const QByteArray& text)
{
    return FakeReply{{text}};
}

// The replies of a delivery from MAIL FROM on.
QList<FakeReply> Delivery()
{
    // The answers to MAIL, RCPT, DATA and the closing dot, in that order, so they fit a mail with
    // one recipient. The answer to QUIT is not among them: it is the third argument of FakeServer.
    return {Say("250 2.1.0 Sender ok\r\n"), Say("250 2.1.5 Recipient ok\r\n"), Say("354 Go ahead\r\n"),
            Say("250 2.0.0 Queued\r\n")};
}

// The command word of every line: "MAIL" for "MAIL FROM:<a@kv.test>".
QList<QByteArray> Commands(const QList<QByteArray>& lines)
{
    QList<QByteArray> commands;
    for (const QByteArray& line : lines) {
        int end = 0;
        // Either mark ends the word: "EHLO host" gives "EHLO" and "From: a" gives "From". A line
        // with neither, such as the blank one before the body or the closing dot, stays whole.
        while (end < line.size() && line.at(end) != ' ' && line.at(end) != ':')
            ++end;
        commands << line.left(end);
    }
    return commands;
}

class SmtpFakeTest : public ::testing::Test {
protected:
    void SetUp() override { useTimeout(5000); }

    void TearDown() override
    {
        // The options are static and would otherwise carry over into the next test.
        Smtp::SetOptions(SmtpOptions());
        // Clients are made with new and free themselves; one that did not would still be counted
        // here.
        EXPECT_EQ(Smtp::LiveCount(), 0);
    }

    static void useTimeout(int ms)
    {
        // Starts from the defaults, so a call also resets whatever other option was set before.
        SmtpOptions options;
        options.timeoutMs = ms;
        Smtp::SetOptions(options);
    }

    // Sends one mail without a user name and without a POP login. The client is not deleted here,
    // as it releases itself while the event loop runs. A failed ASSERT leaves this function, not
    // the test that called it.
    static void send(quint16 port)
    {
        auto* client = new Smtp(kHost, port, QStringLiteral("a@kv.test"), QStringLiteral("b@kv.test"), QString(),
                                QString(), QStringLiteral("Subject"), QStringLiteral("Body"), false, QString(), 0);
        ASSERT_TRUE(RunUntilReleased(client));
    }

    BoxRecorder boxes;
};

TEST_F(SmtpFakeTest, RepliesCutIntoPiecesAreReadWhole)
{
    // The greeting byte by byte, the EHLO reply cut inside its lines.
    FakeReply greeting;
    for (char c : QByteArray("220-fake.test ESMTP\r\n220 ready\r\n"))
        greeting.pieces << QByteArray(1, c);
    // Joined, this reads 250-fake.test, 250-8BITMIME, 250 HELP. The cuts fall inside words, so a
    // client that took a piece for a line would see "st" or "LP".
    const FakeReply ehlo{{"250-fake.te", "st\r\n250-8BIT", "MIME\r\n250 HE", "LP\r\n"}};
    FakeServer server(greeting, QList<FakeReply>{ehlo} + Delivery());
    send(server.port());

    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_EQ(Commands(server.lines),
              QList<QByteArray>({"EHLO", "MAIL", "RCPT", "DATA", "From", "To", "Subject", "Date", "Message-ID", "",
                                 "Body", ".", "QUIT"}));
    // Stops the test before first() and at() would read from an empty list.
    ASSERT_FALSE(server.lines.isEmpty());
    EXPECT_GT(server.lines.first().size(), 5);  // EHLO names this machine
    EXPECT_EQ(server.lines.at(1), QByteArray("MAIL FROM:<a@kv.test>"));
    EXPECT_EQ(server.lines.at(2), QByteArray("RCPT TO:<b@kv.test>"));
}

TEST_F(SmtpFakeTest, ServerWithoutEhloIsGreetedWithHelo)
{
    // The 502 answers EHLO and the 250 after it answers HELO; from there on the dialogue is the
    // usual one.
    FakeServer server(Say("220 old.fake.test\r\n"),
                      QList<FakeReply>{Say("502 5.5.1 Command not implemented\r\n"), Say("250 old.fake.test\r\n")} +
                          Delivery());
    send(server.port());
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_EQ(Commands(server.lines),
              QList<QByteArray>({"EHLO", "HELO", "MAIL", "RCPT", "DATA", "From", "To", "Subject", "Date",
                                 "Message-ID", "", "Body", ".", "QUIT"}));
    // "EHLO " and "HELO " are both five bytes long, so this compares the names that follow: the
    // second greeting must give the same one.
    EXPECT_EQ(server.lines.at(0).mid(5), server.lines.at(1).mid(5));
}

TEST_F(SmtpFakeTest, EveryFailureShowsOneBoxThenQuits)
{
    // Offers neither STARTTLS nor AUTH, so a client without a user name goes straight on to MAIL.
    const FakeReply ehloOk = Say("250-fake.test\r\n250 HELP\r\n");
    struct Case {
        const char* name;
        FakeReply greeting;
        QList<FakeReply> replies;
        QString fragment;
        QList<QByteArray> commands;
    };
    // The commands are the whole dialogue as the server saw it. QUIT is sent even when the
    // greeting was refused, but not after the server has closed. The overlong line has no CR LF,
    // so the client must give up without waiting for its end. In the STARTTLS case the second line
    // came in the clear, and must not pass for an answer given inside TLS.
    const QList<Case> cases = {
        {"refused greeting", Say("554 No service here\r\n"), {},
         QStringLiteral("Unexpected reply from SMTP server:\n\n554 No service here"), {"QUIT"}},
        {"code of two digits", Say("22 short\r\n"), {}, QStringLiteral("Malformed reply"), {"QUIT"}},
        {"letter in the code", Say("2x0 bad\r\n"), {}, QStringLiteral("Malformed reply"), {"QUIT"}},
        {"wrong mark after the code", Say("250+odd\r\n"), {}, QStringLiteral("Malformed reply"), {"QUIT"}},
        {"bad line inside a reply", Say("220-fine\r\nnonsense\r\n220 end\r\n"), {}, QStringLiteral("nonsense"),
         {"QUIT"}},
        {"overlong line", Say(QByteArray(1500, '2')), {}, QStringLiteral("too long"), {"QUIT"}},
        {"refused sender", Say("220 fake\r\n"), {ehloOk, Say("550 5.7.1 Sender refused\r\n")},
         QStringLiteral("550 5.7.1 Sender refused"), {"EHLO", "MAIL", "QUIT"}},
        {"close in the middle", Say("220 fake\r\n"), {ehloOk, FakeReply{{}, true}}, QStringLiteral("was lost"),
         {"EHLO", "MAIL"}},
        {"plain text behind the STARTTLS go-ahead", Say("220 fake\r\n"),
         {Say("250-fake.test\r\n250 STARTTLS\r\n"), Say("220 Go ahead\r\n250 injected\r\n")},
         QStringLiteral("250 injected"), {"EHLO", "STARTTLS", "QUIT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder serves the whole table, so the count of one box below holds for a single
        // case.
        boxes.boxes.clear();
        FakeServer server(c.greeting, c.replies);
        // The server has had QUIT and the connection has ended before the
        // box waits for the user.
        QList<QByteArray> beforeBox;
        // Runs while the box is up and notes what the server had received by then. It refers to
        // server and beforeBox, which live for one pass of the loop.
        boxes.whileShown = [&server, &beforeBox] {
            RunUntil([&server] { return server.connections > 0 && server.closed == server.connections; }, 2000);
            beforeBox = Commands(server.lines);
        };
        send(server.port());
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("EMail Notification"));
        EXPECT_TRUE(boxes.text(0).contains(c.fragment)) << boxes.text(0).toStdString();
        // The first check shows that QUIT had arrived before the box was answered, the second that
        // nothing was sent afterwards.
        EXPECT_EQ(beforeBox, c.commands);
        EXPECT_EQ(Commands(server.lines), c.commands);
    }
    // The last lambda still refers to variables of the loop that are gone by now.
    boxes.whileShown = nullptr;
}

TEST_F(SmtpFakeTest, ServerTextIsNeverMarkup)
{
    FakeServer server(Say("554 <b>No</b> <img src=x> service\r\n"), {});
    send(server.port());
    ASSERT_EQ(boxes.boxes.size(), 1);
    // The text handed to the box must not hold the tags as such, while text(0) below gives them
    // back as the characters the user reads.
    EXPECT_FALSE(boxes.boxes[0].text.contains(QLatin1String("<b>")));
    EXPECT_FALSE(boxes.boxes[0].text.contains(QLatin1String("<img")));
    EXPECT_TRUE(boxes.text(0).contains(QLatin1String("554 <b>No</b> <img src=x> service")));
}

TEST_F(SmtpFakeTest, SilentServerTimesOut)
{
    useTimeout(150);
    // A reply without pieces: the connection is accepted, but no greeting comes.
    FakeServer server(FakeReply{}, {});
    send(server.port());
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.text(0).contains(QLatin1String("did not answer in time"))) << boxes.text(0).toStdString();
    EXPECT_EQ(server.lines, QList<QByteArray>({"QUIT"}));
}

// After a time-out the box comes once QUIT is sent: a server that has
// stopped answering is not given a second full time for QUIT's reply.
TEST_F(SmtpFakeTest, AfterATimeOutTheBoxDoesNotWaitForQuitsReply)
{
    useTimeout(1000);
    FakeServer server(FakeReply{}, {}, QByteArray());  // silent to QUIT as well
    QElapsedTimer sinceSent;
    // Stays at -1 if no box is shown, which then fails the lower bound.
    qint64 boxAfterMs = -1;
    boxes.whileShown = [&] { boxAfterMs = sinceSent.elapsed(); };
    // Started before the client exists, so the time measured is at least as long as the client's
    // own wait.
    sinceSent.start();
    send(server.port());
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.text(0).contains(QLatin1String("did not answer in time"))) << boxes.text(0).toStdString();
    EXPECT_GE(boxAfterMs, 1000) << "the server had its whole time";
    // One time-out ends at about 1000 ms and a second one would end at about 2000, so 1500 tells
    // the two apart.
    EXPECT_LT(boxAfterMs, 1500) << "QUIT's reply was waited for";
    // The client can be gone before the server has read QUIT, so the loop runs on until the line
    // is there.
    EXPECT_TRUE(RunUntil([&server] { return !server.lines.isEmpty(); }, 2000));
    EXPECT_EQ(server.lines, QList<QByteArray>({"QUIT"}));
}

TEST_F(SmtpFakeTest, TheWaitForAnAnswerIsNeverCutShort)
{
    // A coarse timer may end up to 5 % early; the client's is precise, and
    // runs for the whole time from the start of each step.
    useTimeout(60000);
    FakeServer server(FakeReply{}, {});
    auto* client = new Smtp(kHost, server.port(), QStringLiteral("a@kv.test"), QStringLiteral("b@kv.test"), QString(),
                            QString(), QStringLiteral("Subject"), QStringLiteral("Body"), false, QString(), 0);
    // Looks at the client's timer instead of waiting a minute. This relies on the client having
    // exactly one QTimer as a direct child, already started by the constructor.
    const QList<QTimer*> timers = client->findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0]->timerType(), Qt::PreciseTimer);
    EXPECT_TRUE(timers[0]->isActive());
    EXPECT_EQ(timers[0]->interval(), 60000);
    // The client is still waiting for its greeting and would not end by itself here; TearDown
    // expects no live client.
    Smtp::ReleaseAll();
}

TEST_F(SmtpFakeTest, NobodyListening)
{
    // The port differs from run to run, so the text is compared up to the colon before it.
    send(ClosedPort());
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.text(0).contains(QLatin1String("Cannot connect to the SMTP server 127.0.0.1:")))
        << boxes.text(0).toStdString();
}

TEST_F(SmtpFakeTest, SilenceAfterQuitEndsWithoutBox)
{
    useTimeout(150);
    // The empty last argument leaves QUIT unanswered. The mail was already accepted with "250
    // 2.0.0 Queued", so this time-out is no failure to report.
    FakeServer server(Say("220 fake\r\n"), QList<FakeReply>{Say("250 fake\r\n")} + Delivery(), QByteArray());
    send(server.port());
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_EQ(Commands(server.lines).last(), QByteArray("QUIT"));
}

TEST(SmtpMetaObject, SignalAndSlotsComeFirst)
{
    const QMetaObject& meta = Smtp::staticMetaObject;
    // The order matters, as a method is looked up by its index. methodOffset() skips what is
    // inherited from QObject, so 0 is the signal and 1 is the private slot readyRead().
    const char* const expected[] = {"status(QString)", "readyRead()", "connected()", "readyRead_POP()",
                                    "connected_POP()"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(meta.method(meta.methodOffset() + i).methodSignature(), QByteArray(expected[i]));
    EXPECT_EQ(meta.method(meta.methodOffset()).methodType(), QMetaMethod::Signal);
    EXPECT_EQ(meta.method(meta.methodOffset() + 1).access(), QMetaMethod::Private);
}

}  // namespace
