// The e-mail page in the real main window over the demo enclosure, with the
// real SMTP server: Apply and the test mail, then a window built afresh over
// the same folder mails an unplugged member disk only when that event is
// chosen.

#include <functional>
#include <memory>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "notification/email_page.h"
#include "notification/smtp.h"
#include "platform/data_protection.h"
#include "shell/skin_button.h"
#include "simulator/scenario.h"
#include "tests/app/main_window_fixture.h"
#include "tests/notification/smtp_test_support.h"

namespace {

// Drives the mail page inside the main window and checks what reaches an SMTP server that the
// suite shares. SetUp clears the server's records and sets the client options, key path, API
// settings and scenario before a window opens; TearDown closes the window and then puts the global
// ones back. A test applies settings through the page, reopens the window over the same folder
// with the API's settings emptied, unplugs a disk and polls once. Whether a mail arrives then
// depends on the event choice read back from the stored file.
const char kProduct[] = "Talmor RAID Manager";
// Serves both as the row in the page's event list and as the index into eventChoice, so the two
// must keep the same order.
constexpr int kDiskUnplugged = 7;

class EmailPageMailTest : public MainWindowTest {
protected:
    // The server starts once for the suite. A failed start leaves its text in s_mail.error, which
    // SetUp asserts on, so each test then stops before its body.
    static void SetUpTestSuite() { s_mail.start(); }
    static void TearDownTestSuite() { s_mail.stop(); }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(s_mail.error.isEmpty()) << s_mail.error.toStdString();
        s_mail.peer->clear();
        SmtpOptions options;
        options.extraCaCertificates = {s_mail.certificates->authority()};
        options.timeoutMs = 5000;
        Smtp::SetOptions(options);
        // The key lies in the test's own folder and the path holds for both windows of a test. The
        // second window needs the same key to get back the password that the first one stored.
        platform::SetUserKeyPath(folder.filePath(QStringLiteral("config/KVRaidMgr/user.key")));
        // g_api is global, so settings left by an earlier test would otherwise still be in force
        // here.
        g_api.SetMailSettings(MAIL_INFO());
        // The product name written here is what the tests expect at the end of the mail subject.
        writeSetupIni(QByteArray("[Startup]\r\nAppName=") + kProduct + "\r\n");
        load(sim::DemoScenarioJson());
        mailClient = std::make_unique<SmtpMailClientInstaller>();
    }

    void TearDown() override
    {
        // The window goes first, then the installed mail client. After that the live count must be
        // 0, which shows that no client outlived the test.
        close();
        mailClient.reset();
        EXPECT_EQ(Smtp::LiveCount(), 0);
        Smtp::SetOptions(SmtpOptions());
        g_api.SetMailSettings(MAIL_INFO());
        platform::SetUserKeyPath(QString());
        MainWindowTest::TearDown();
    }

    // The mail page of a window, reached as the user does: advanced mode,
    // whose first tab is the mail page.
    EmailPage& mailPage(KVRaidMgrDlg& w)
    {
        w.advancedModeButton()->click();
        EXPECT_EQ(w.advancedStack()->currentWidget(), w.emailPage());
        return *w.emailPage();
    }

    static void type(EmailPage& page, const char* name, const QString& text)
    {
        page.findChild<QLineEdit*>(QStringLiteral("lineEdit_") + QLatin1String(name))->setText(text);
    }
    static QListWidgetItem* event(EmailPage& page, int i)
    {
        return page.findChild<QListWidget*>(QStringLiteral("listWidget_Events"))->item(i);
    }
    static void press(EmailPage& page, const char* name)
    {
        page.findChild<QAbstractButton*>(QLatin1String(name))->click();
    }

    // Fills the page for the STARTTLS listener with its user and applies.
    void applySettings(EmailPage& page, const std::function<void(EmailPage&)>& chooseEvents)
    {
        type(page, "ServerName", QStringLiteral("127.0.0.1"));
        // The listener's port is asked for at run time, so the test does not depend on a fixed
        // number.
        type(page, "ServerPort", QString::number(s_mail.peer->port(QStringLiteral("starttls"))));
        type(page, "Sender", QStringLiteral("raid@kv.test"));
        type(page, "Recipients", QStringLiteral("admin@kv.test"));
        type(page, "Username", QString::fromLatin1(SmtpPeer::kUser));
        type(page, "Password", QString::fromLatin1(SmtpPeer::kPassword));
        chooseEvents(page);
        press(page, "pushButton_Apply");
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Apply the email notification and event settings successfully."));
        // Emptied so that boxes[0] in a later step is that step's own box and an unexpected one
        // shows up in the count.
        boxes.boxes.clear();
    }

    // Builds the window afresh, so the settings come from "MailInfo.kv", and
    // unplugs a member disk of the demo RAID.
    void unplugInAFreshWindow()
    {
        // The old window is closed before the API's settings are emptied. The server name and
        // password checked after open() can therefore come only from the file.
        close();
        g_api.SetMailSettings(MAIL_INFO());
        KVRaidMgrDlg& w = open();
        EXPECT_EQ(g_api.MailSettings().server, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(g_api.MailSettings().password, QString::fromLatin1(SmtpPeer::kPassword));
        enclosure.controller(0).unplugDisk(1);
        // One poll by hand makes the monitor notice the missing disk at a known moment.
        w.monitorThread().pollOnce();
        // Mail clients work while the event loop runs. Reading the server's list before they are
        // done could miss a mail, or pass a test that expects none too early.
        EXPECT_TRUE(RunUntilNoClients());
    }

    static QString body(const QVariantMap& mail)
    {
        // Mail lines end in CR LF on the wire; without the CR the body compares with texts written
        // with plain line feeds.
        return mail[QStringLiteral("body")].toString().remove(QLatin1Char('\r'));
    }

    // Static because SetUpTestSuite and TearDownTestSuite run without a fixture object.
    static SharedSmtpPeer s_mail;
    std::unique_ptr<SmtpMailClientInstaller> mailClient;
    BoxRecorder boxes;
};

SharedSmtpPeer EmailPageMailTest::s_mail;

TEST_F(EmailPageMailTest, TheTestMailAndAChosenEventArriveAtTheServer)
{
    EmailPage& page = mailPage(open());
    applySettings(page, [](EmailPage& p) { event(p, kDiskUnplugged)->setCheckState(Qt::Checked); });
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("MailInfo.kv"))));

    press(page, "pushButton_SendMailTest");
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("It has sent a test mail to the specified recipient(s) already."));
    boxes.boxes.clear();
    ASSERT_TRUE(RunUntilNoClients());
    QList<QVariantMap> mails = s_mail.peer->mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0][QStringLiteral("subject")].toString(), QStringLiteral("EMail Notification from ") + kProduct);
    // Trimmed because the text of the test mail ends in blank lines, which are of no interest
    // here.
    EXPECT_EQ(body(mails[0]).trimmed(), QStringLiteral("Testing:\nSend a mail to test if the specified recipient(s) "
                                                       "receive the notification mail properly or not."));
    EXPECT_EQ(mails[0][QStringLiteral("rcpt_tos")].toStringList(), QStringList(QStringLiteral("admin@kv.test")));
    EXPECT_EQ(mails[0][QStringLiteral("login")].toString(), QString::fromLatin1(SmtpPeer::kUser));

    // Forgets the test mail, so that the single mail expected below is the one for the unplugged
    // disk.
    s_mail.peer->clear();
    unplugInAFreshWindow();
    EXPECT_TRUE(event(*window->emailPage(), kDiskUnplugged)->checkState() == Qt::Checked);
    mails = s_mail.peer->mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0][QStringLiteral("subject")].toString(), QStringLiteral("EMail Notification from ") + kProduct);
    EXPECT_TRUE(body(mails[0]).startsWith(QStringLiteral("Warning:\n"))) << body(mails[0]).toStdString();
    EXPECT_TRUE(body(mails[0]).contains(QStringLiteral("A member disk is unplugged."))) << body(mails[0]).toStdString();
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.text(0).toStdString();
}

TEST_F(EmailPageMailTest, AnUnchosenEventIsNotMailed)
{
    EmailPage& page = mailPage(open());
    applySettings(page, [](EmailPage& p) {
        // Choosing the whole list and taking one event out shows that the choice counts per event:
        // mailing as such is on, and the neighbour at index 8 stays 1 below.
        press(p, "button_SelectAll");
        event(p, kDiskUnplugged)->setCheckState(Qt::Unchecked);
    });
    unplugInAFreshWindow();
    EXPECT_EQ(g_api.MailSettings().eventChoice[kDiskUnplugged], 0);
    EXPECT_EQ(g_api.MailSettings().eventChoice[kDiskUnplugged + 1], 1);
    // The event was reported (logged), but no mail went out.
    QFile log(folder.filePath(QStringLiteral("KVRaidEvent.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // One CR LF means exactly one logged line, so the missing mail is not due to an unnoticed
    // event.
    EXPECT_EQ(log.readAll().count("\r\n"), 1);
    // Stronger than an empty mail list: the server was not even connected to.
    EXPECT_EQ(s_mail.peer->sessionCount(), 0);
    EXPECT_TRUE(s_mail.peer->mails().isEmpty());
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

}  // namespace
