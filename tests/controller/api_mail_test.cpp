// Notification mails: the settings in force and what the mail client is given.

#include <optional>

#include <gtest/gtest.h>

#include "controller/kvraid_api.h"

namespace {

// One call of the mail client, with the fields in the order of the factory's parameters, because
// SetUp fills it from a plain brace list.
struct SentMail {
    QString server;
    quint16 port;
    QString from, recipients, user, password, subject, body;
    bool popBeforeSmtp;
    QString popServer;
    quint16 popPort;
};

// The product name and the client factory are static in CKVRaidAPI, so they outlive the api object
// of a test. SetUp puts them in place and TearDown takes them back, or one test would leak into
// the next.
class ApiMail : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKVRaidAPI::SetMailProductName(QStringLiteral("Test RAID Manager"));
        // The lambda records the mail and sends nothing. It captures this fixture, so the factory
        // must be cleared before the fixture is destroyed.
        CKVRaidAPI::SetMailClientFactory([this](const QString& server, quint16 port, const QString& from,
                                                const QString& recipients, const QString& user,
                                                const QString& password, const QString& subject,
                                                const QString& body, bool pop, const QString& popServer,
                                                quint16 popPort) {
            // The match is by position: two swapped texts would still compile and end up in the
            // wrong fields.
            sent.push_back({server, port, from, recipients, user, password, subject, body, pop, popServer, popPort});
        });
    }
    void TearDown() override
    {
        CKVRaidAPI::SetMailClientFactory(nullptr);
        CKVRaidAPI::SetMailProductName(QString());
    }

    // Each text carries the tag, so a value found in a mail shows which set of settings it came
    // from.
    static MAIL_INFO Settings(const QString& tag)
    {
        MAIL_INFO m;
        m.server = "smtp." + tag;
        m.port = 25;
        m.sender = "raid@" + tag;
        m.recipients = "a@" + tag + ";b@" + tag;
        // Odd indexes get 1 and even ones 0, so index 13 holds 1 and index 12 holds 0.
        for (int i = 0; i < 14; ++i)
            m.eventChoice[i] = i % 2;
        m.userName = "user-" + tag;
        m.password = "secret-" + tag;
        m.popBeforeSmtp = 1;
        m.popServer = "pop." + tag;
        m.popPort = 110;
        return m;
    }

    std::vector<SentMail> sent;
};

}  // namespace

TEST_F(ApiMail, AnEventMailUsesTheStoredSettingsInClientOrder)
{
    CKVRaidAPI api;
    api.SetMailSettings(Settings("stored"));
    api.SendMailNotification("Error\nA disk failed.\n\n");
    ASSERT_EQ(sent.size(), 1u);
    const SentMail& m = sent[0];
    EXPECT_EQ(m.server, "smtp.stored");
    EXPECT_EQ(m.port, 25);
    EXPECT_EQ(m.from, "raid@stored");
    EXPECT_EQ(m.recipients, "a@stored;b@stored");
    EXPECT_EQ(m.user, "user-stored");
    EXPECT_EQ(m.password, "secret-stored");
    EXPECT_EQ(m.subject, "EMail Notification from Test RAID Manager");
    // The body goes out with its trailing newlines intact.
    EXPECT_EQ(m.body, "Error\nA disk failed.\n\n");
    EXPECT_TRUE(m.popBeforeSmtp);
    EXPECT_EQ(m.popServer, "pop.stored");
    EXPECT_EQ(m.popPort, 110);
    // The last two choices differ, which would show a copy that stops early or is shifted by one.
    EXPECT_EQ(api.MailSettings().eventChoice[13], 1);
    EXPECT_EQ(api.MailSettings().eventChoice[12], 0);
}

TEST_F(ApiMail, ATestMailLeavesTheStoredSettingsAlone)
{
    CKVRaidAPI api;
    api.SetMailSettings(Settings("stored"));
    const MAIL_INFO page = Settings("page");
    // The second argument replaces the stored settings for this one mail and is not kept.
    api.SendMailNotification("test", &page);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].server, "smtp.page");
    EXPECT_EQ(sent[0].password, "secret-page");
    EXPECT_EQ(sent[0].popServer, "pop.page");
    EXPECT_EQ(api.MailSettings().server, "smtp.stored");
    EXPECT_EQ(api.MailSettings().password, "secret-stored");
    EXPECT_EQ(api.MailSettings().popServer, "pop.stored");
}

TEST_F(ApiMail, StoredSettingsAndTheSubjectAreTakenAsTheyStand)
{
    CKVRaidAPI api;
    // Before the first SetMailSettings the texts are empty and the numbers 0.
    EXPECT_TRUE(api.MailSettings().server.isEmpty());
    EXPECT_EQ(api.MailSettings().port, 0);
    EXPECT_EQ(api.MailSettings().popBeforeSmtp, 0);

    MAIL_INFO odd = Settings("x");
    odd.popBeforeSmtp = 2;   // only 1 turns it on
    odd.port = 70000;        // no such port
    api.SetMailSettings(odd);
    // The value is normalised when it is stored, so the 2 already reads back as 0 here.
    EXPECT_EQ(api.MailSettings().popBeforeSmtp, 0);
    // %1 and %2 are place markers to QString::arg, so a subject built by repeated substitution
    // could alter them.
    CKVRaidAPI::SetMailProductName(QStringLiteral("Box %1 %2"));
    api.SendMailNotification("body");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].popBeforeSmtp);
    // The port becomes 0 rather than the 4464 that cutting 70000 to 16 bits would give.
    EXPECT_EQ(sent[0].port, 0);
    EXPECT_EQ(sent[0].subject, "EMail Notification from Box %1 %2");

    CKVRaidAPI::SetMailProductName(QString());
    api.SendMailNotification("body");
    // An empty name leaves the fixed text with its trailing blank.
    EXPECT_EQ(sent[1].subject, "EMail Notification from ");

    // With no factory the mail is dropped quietly, so the count below stays at 2.
    CKVRaidAPI::SetMailClientFactory(nullptr);
    api.SendMailNotification("nobody hears this");
    EXPECT_EQ(sent.size(), 2u);
}

// The product name comes from "setup.ini" as it was written: UTF-8 stays as
// it is, and a control character, which no subject may hold, is dropped.
TEST_F(ApiMail, TheSubjectTakesTheProductNameWithoutControlCharacters)
{
    // Only the escape character goes from the second name, so its "[31m" stays. The last name also
    // loses U+FEFF, a format character, but keeps its blank and its accent.
    const struct {
        QString name;
        QString subject;
    } cases[] = {
        {QStringLiteral("RAID管理"), QStringLiteral("EMail Notification from RAID管理")},
        {QStringLiteral("Box\x1B[31m One"), QStringLiteral("EMail Notification from Box[31m One")},
        {QStringLiteral("A\tB\x7F\u0085C\rD\n"), QStringLiteral("EMail Notification from ABCD")},
        {QStringLiteral("Caf\u00E9\uFEFF \u009BRAID"), QStringLiteral("EMail Notification from Café RAID")},
    };
    CKVRaidAPI api;
    api.SetMailSettings(Settings("name"));
    for (const auto& c : cases) {
        CKVRaidAPI::SetMailProductName(c.name);
        api.SendMailNotification("body");
        // back() on an empty vector is undefined, so the test has to stop here if nothing was
        // sent.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().subject, c.subject);
    }
    EXPECT_EQ(sent.size(), 4u);
}
