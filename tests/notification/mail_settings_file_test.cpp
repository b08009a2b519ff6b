// The mail settings file: its seven lines, the reader over its edge cases,
// and the password stored protected for this user or in the older form.

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "notification/mail_settings_file.h"
#include "platform/data_protection.h"
#include "tests/notification/mail_values_text.h"

namespace {

// A page filled in as a user would.
MailPageValues Filled()
{
    // The port is text because the page keeps what was typed. A user name must be present, since a
    // password is stored only beside one. The 14 events are on at positions 0, 2, 7 and 13, and
    // tests below spell the same pattern out as 1,0,1,0,0,0,0,1,0,0,0,0,0,1, so a change here has
    // to be made there too.
    MailPageValues v;
    v.server = QStringLiteral("smtp.example.com");
    v.port = QStringLiteral("25");
    v.sender = QStringLiteral("raid@example.com");
    v.recipients = QStringLiteral("admin@example.com;ops@example.com");
    v.userName = QStringLiteral("tester");
    v.password = QStringLiteral("s3cret");
    v.events = {true, false, true, false, false, false, false, true, false, false, false, false, false, true};
    return v;
}

class MailSettingsFileTest : public ::testing::Test {
protected:
    // Each test gets its own key path in a fresh directory, so protecting a password does not
    // depend on a key belonging to the account running the tests.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::SetUserKeyPath(dir.filePath(QStringLiteral("me/user.key")));
    }
    // The key path outlives the fixture object, so it is reset here, before the member directory
    // is removed.
    void TearDown() override { platform::SetUserKeyPath(QString()); }

    // Returns what follows the first "MailPwd=", whose length is the 8 that is cut off. The tests
    // fetch the protected value this way instead of spelling it out.
    static QString passwordLine(const QByteArray& content)
    {
        for (const QByteArray& line : content.split('\n'))
            if (line.startsWith("MailPwd="))
                return QString::fromUtf8(line.mid(8));
        // Differs from an empty string, so a missing line is not mistaken for a line with an empty
        // value.
        return QStringLiteral("<none>");
    }

    QTemporaryDir dir;
};

TEST_F(MailSettingsFileTest, WritesExactlySevenLines)
{
    // Outer blanks, a port that is no number and an '=' inside a value must all reach the file
    // unchanged: the writer neither trims nor validates.
    MailPageValues v = Filled();
    v.server = QStringLiteral(" smtp.example.com ");
    v.port = QStringLiteral("2 5x");
    v.recipients = QStringLiteral("a=b@example.com");
    const auto content = FormatMailSettings(v);
    ASSERT_TRUE(content);
    const QString stored = passwordLine(*content);
    EXPECT_TRUE(stored.startsWith(QLatin1String(kProtectedPasswordMarker))) << stored.toStdString();
    EXPECT_FALSE(content->contains("s3cret"));
    EXPECT_EQ(*content, QByteArray("SMTPServerName= smtp.example.com \n"
                                   "SMTPServerPort=2 5x\n"
                                   "MailSender=raid@example.com\n"
                                   "MailRecipients=a=b@example.com\n"
                                   "MailUsername=tester\n"
                                   "MailPwd=") +
                            stored.toLatin1() + "\nEventCheckState=1,0,1,0,0,0,0,1,0,0,0,0,0,1\n");

    // The password is stored only beside a user name; a line break inside a
    // value cannot start a line of its own.
    struct Case {
        QString user;
        QString password;
        QString server;
        QString serverLine;
    };
    // Each case has only one half of the login, so both must give an empty MailPwd line. Each line
    // break character becomes one blank: "a\r\nMailPwd=x" turns into "a", two blanks and
    // "MailPwd=x", still on the server line.
    const Case cases[] = {
        {QString(), QStringLiteral("typed anyway"), QStringLiteral("a\r\nMailPwd=x"), QStringLiteral("a  MailPwd=x")},
        {QStringLiteral("tester"), QString(), QStringLiteral("b\nc"), QStringLiteral("b c")},
    };
    for (const Case& c : cases) {
        v.userName = c.user;
        v.password = c.password;
        v.server = c.server;
        const auto text = FormatMailSettings(v);
        ASSERT_TRUE(text);
        const QList<QByteArray> lines = text->split('\n');
        // Seven lines that each end in a newline split into eight parts, the last one empty.
        ASSERT_EQ(lines.size(), 8);
        EXPECT_EQ(lines[0], "SMTPServerName=" + c.serverLine.toUtf8());
        EXPECT_EQ(lines[5], "MailPwd=");
        EXPECT_EQ(lines[7], "");
    }
}

TEST_F(MailSettingsFileTest, ReadsTheEdgeCasesOfTheFile)
{
    // The old values differ from the parsed ones, and all events start as true, so a field that is
    // wrongly kept or wrongly cleared shows up in the comparison.
    MailPageValues before;
    before.server = QStringLiteral("old.example.com");
    before.recipients = QStringLiteral("old@example.com");
    before.password = QStringLiteral("old password");
    before.events.fill(true);

    const QByteArray standard = *FormatMailSettings(Filled());
    // The byte e4 is "ä" in Latin-1 but not valid UTF-8 at this place, so the case passes only if
    // the older form is decoded as Latin-1.
    const QByteArray legacy = "MailPwd=" + QByteArray("p\xe4ss").toBase64() + "\n";
    struct Case {
        const char* name;
        QByteArray content;
        std::function<void(MailPageValues&)> expect;  // applied to `before`
    };
    const auto all = [](MailPageValues& v) { v = Filled(); };
    // Each case gives the file content and the change it should make to the old values. A stored
    // password that cannot be recovered, whether undecodable, damaged or cut short, must clear the
    // field and not leave the old password standing.
    const Case cases[] = {
        {"standard", standard, all},
        {"any order, CR LF, blank and foreign lines, a byte order mark",
         "\xef\xbb\xbf" "EventCheckState=1,0,1,0,0,0,0,1,0,0,0,0,0,1\r\n\r\n# comment\r\nMailUsername=tester\r\n"
         "smtpservername=lower case is no key\r\n" +
             standard.split('\n').mid(0, 4).join("\r\n") + "\r\nunknown=1\r\nMailPwd=" +
             passwordLine(standard).toLatin1() + "\r\n",
         all},
        {"a missing key keeps its field", "SMTPServerName=new.example.com\nMailSender=me@example.com\n",
         [](MailPageValues& v) {
             v.server = QStringLiteral("new.example.com");
             v.sender = QStringLiteral("me@example.com");
         }},
        {"the later line wins", "SMTPServerPort=25\nSMTPServerPort=587\n",
         [](MailPageValues& v) { v.port = QStringLiteral("587"); }},
        {"a key without '='", "SMTPServerName\n", [](MailPageValues& v) { v.server = QStringLiteral("SMTPServerName"); }},
        {"'=' inside a value and blanks around it", "SMTPServerName=  a=b.example.com \t\nMailRecipients= \n",
         [](MailPageValues& v) {
             // The line is split at its first '=' and the value is trimmed. A key with a blank
             // value clears its field, unlike a missing key, which leaves the field alone.
             v.server = QStringLiteral("a=b.example.com");
             v.recipients.clear();
         }},
        {"a port of letters stays as typed", "SMTPServerPort=abc\n",
         [](MailPageValues& v) { v.port = QStringLiteral("abc"); }},
        {"two event values", "EventCheckState=1,1\n",
         [](MailPageValues& v) {
             // Positions the list does not reach become false; they do not keep the old true.
             v.events.fill(false);
             v.events[0] = v.events[1] = true;
         }},
        {"no event values", "EventCheckState=\n", [](MailPageValues& v) { v.events.fill(false); }},
        {"sixteen event values", "EventCheckState=0,1,1,1,1,1,1,1,1,1,1,1,1,0,1,1\n",
         [](MailPageValues& v) {
             // Only the first 14 values count. The zeros stand at positions 0 and 13, and the two
             // extra ones at the end are ignored.
             v.events.fill(true);
             v.events[0] = v.events[13] = false;
         }},
        {"2, text and blanks", "EventCheckState= 1 ,2,x,01,,1.0,-1\n",
         [](MailPageValues& v) {
             // An entry is on only if it reads as the whole number 1 after trimming: " 1 " at
             // position 0 and "01" at position 3 pass, while 2, x, the empty entry, 1.0 and -1 do
             // not.
             v.events.fill(false);
             v.events[0] = v.events[3] = true;
         }},
        {"the older Base64 password, Latin-1", legacy,
         [](MailPageValues& v) { v.password = QString::fromLatin1("p\xe4ss"); }},
        {"the older form read leniently, up to a zero byte",
         "MailPwd=c2Vj!=cm V0\n", [](MailPageValues& v) { v.password = QStringLiteral("secret"); }},
        {"the older form with a zero byte", "MailPwd=" + QByteArray("ab\0cd", 5).toBase64() + "\n",
         [](MailPageValues& v) { v.password = QStringLiteral("ab"); }},
        {"nothing decodable", "MailPwd=!!!\n", [](MailPageValues& v) { v.password.clear(); }},
        {"an empty password value", "MailPwd=  \n", [](MailPageValues& v) { v.password.clear(); }},
        {"a damaged protected value", "MailPwd=" + QByteArray(kProtectedPasswordMarker) + "AAAA!!\n",
         [](MailPageValues& v) { v.password.clear(); }},
        {"a protected value cut short", "MailPwd=" + passwordLine(standard).toLatin1().left(30) + "\n",
         [](MailPageValues& v) { v.password.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result and the expectation both start from a fresh copy of the old values, so no
        // case affects the next one.
        MailPageValues got = before;
        ParseMailSettings(c.content, got);
        MailPageValues want = before;
        c.expect(want);
        EXPECT_EQ(Describe(got), Describe(want));
    }
}

TEST_F(MailSettingsFileTest, PasswordsSurviveInFullAndOnlyForThisUser)
{
    MailPageValues v = Filled();
    // The Chinese characters and the euro sign do not exist in Latin-1, so the protected form has
    // to carry more than the older one could.
    v.password = QStringLiteral("密码 € pässwörd");
    QString reason;
    const auto content = FormatMailSettings(v, &reason);
    ASSERT_TRUE(content) << reason.toStdString();
    MailPageValues read;
    ParseMailSettings(*content, read);
    EXPECT_EQ(Describe(read), Describe(v));

    // The older form is written back protected.
    MailPageValues legacy = Filled();
    // Only the password is replaced; the user name from the filled page stays, and without it the
    // rewrite below would store no password.
    ParseMailSettings("MailPwd=" + QByteArray("old pass").toBase64() + "\n", legacy);
    ASSERT_EQ(legacy.password, QStringLiteral("old pass"));
    const QString rewritten = passwordLine(*FormatMailSettings(legacy));
    EXPECT_TRUE(rewritten.startsWith(QLatin1String(kProtectedPasswordMarker)));
    EXPECT_EQ(PasswordFromStored(rewritten), QStringLiteral("old pass"));

    // Another user (another key) gets an empty password and everything else.
    platform::SetUserKeyPath(dir.filePath(QStringLiteral("other/user.key")));
    MailPageValues other;
    QString problem;
    ParseMailSettings(*content, other, &problem);
    MailPageValues want = v;
    want.password.clear();
    EXPECT_EQ(Describe(other), Describe(want));
    EXPECT_FALSE(problem.isEmpty());

    // Without a usable key nothing can be written: never a password in clear.
    platform::SetUserKeyPath(dir.filePath(QStringLiteral("other/user.key")));
    ASSERT_TRUE(FormatMailSettings(v));  // makes the other key
    ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("other/user.key"))).constData(), 0644);
    // The key file has just been made readable for group and others, which must make it unusable.
    // The text is emptied first so that the check below sees only what this call reports.
    reason.clear();
    EXPECT_FALSE(FormatMailSettings(v, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(StoredPassword(v.password));
}

TEST_F(MailSettingsFileTest, TheSettingsHandedOverTakeThePortAsANumber)
{
    // Blanks around the number are accepted, a blank inside is not. Text that is not a decimal
    // number, or is too large for an int as 99999999999 is, gives 0.
    const struct {
        const char* text;
        int port;
    } cases[] = {{"25", 25}, {" 587 ", 587}, {"abc", 0}, {"", 0}, {"2 5", 0}, {"99999999999", 0}, {"0x19", 0}};
    MailPageValues v = Filled();
    for (const auto& c : cases) {
        v.port = QString::fromLatin1(c.text);
        EXPECT_EQ(MailInfoFromValues(v).port, c.port) << c.text;
    }
    // The blanks survive the hand-over; trimming happens only when the file is parsed.
    v.server = QStringLiteral(" spaced ");
    const MAIL_INFO info = MailInfoFromValues(v);
    EXPECT_EQ(info.server, QStringLiteral(" spaced "));
    EXPECT_EQ(info.sender, v.sender);
    EXPECT_EQ(info.recipients, v.recipients);
    EXPECT_EQ(info.userName, v.userName);
    EXPECT_EQ(info.password, v.password);
    for (int i = 0; i < kMailEventCount; ++i)
        EXPECT_EQ(info.eventChoice[i], v.events[size_t(i)] ? 1 : 0);
    // The page has no fields for these, so they must arrive as zero and empty.
    EXPECT_EQ(info.popBeforeSmtp, 0);
    EXPECT_TRUE(info.popServer.isEmpty());
    EXPECT_EQ(info.popPort, 0);
}

TEST_F(MailSettingsFileTest, OnlyARegularFileOfSensibleSizeIsRead)
{
    const QString file = dir.filePath(QStringLiteral("MailInfo.kv"));
    ASSERT_TRUE(WriteMailSettingsFile(file, Filled()));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The mask also covers the set-id and sticky bits, so the mode must be exactly read and write
    // for the owner.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(ReadMailSettingsFile(file));

    const QString pipe = dir.filePath(QStringLiteral("pipe.cfg"));
    // A plain open of a pipe for reading waits until a writer appears, so a reader that does not
    // guard against this would hang here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString huge = dir.filePath(QStringLiteral("huge.cfg"));
    QFile big(huge);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Resizing gives the file a length of 8 MiB without writing that much data.
    ASSERT_TRUE(big.resize(8 << 20));
    big.close();
    for (const QString& path : {dir.filePath(QStringLiteral("missing.cfg")), dir.path(), pipe, huge})
        EXPECT_FALSE(ReadMailSettingsFile(path)) << path.toStdString();

    // A failed write leaves the file as it was.
    const QByteArray old = *ReadMailSettingsFile(file);
    // Two ways to fail: here the parent folder does not exist, and below a directory already
    // occupies the target name.
    EXPECT_FALSE(WriteMailSettingsFile(dir.filePath(QStringLiteral("no/such/folder.cfg")), Filled()));
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("taken.cfg"))));
    QString reason;
    EXPECT_FALSE(WriteMailSettingsFile(dir.filePath(QStringLiteral("taken.cfg")), Filled(), &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(*ReadMailSettingsFile(file), old);
}

// The file is replaced whole: a link at its name is replaced, never written
// through, and a write cut short part-way leaves the old content.
TEST_F(MailSettingsFileTest, WritingReplacesTheFileWhole)
{
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    const QByteArray otherContent("someone else's file\n");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(otherContent), otherContent.size());
    }
    const QString file = dir.filePath(QStringLiteral("MailInfo.kv"));
    // The link is named like the settings file and points to the other file, so a writer that
    // opened the name directly would overwrite the other file's content.
    ASSERT_TRUE(QFile::link(other, file));
    ASSERT_TRUE(WriteMailSettingsFile(file, Filled()));
    EXPECT_EQ(ReadMailSettingsFile(other), otherContent);
    struct stat st{};
    // lstat looks at the name itself; stat would follow a remaining link and report a regular file
    // either way.
    ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const auto written = ReadMailSettingsFile(file);
    ASSERT_TRUE(written);
    MailPageValues back;
    ParseMailSettings(*written, back);
    EXPECT_EQ(back.server, Filled().server);

    // A file size limit of 16 bytes stops the write after its first bytes.
    const QByteArray old = *written;
    MailPageValues changed = Filled();
    // The new server name makes it visible if any of the new content gets through.
    changed.server = QStringLiteral("mail.example.org");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the function can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be restored
    // without privileges. Written in place, 16 bytes would leave just "SMTPServerName=m".
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString reason;
    // The result is kept and checked only after the limit and the handler are restored, because
    // both apply to the whole process, including any file the test output goes to.
    const bool ok = WriteMailSettingsFile(file, changed, &reason);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(reason.contains(file)) << reason.toStdString();
    EXPECT_EQ(ReadMailSettingsFile(file), old);
    // Hidden entries are listed too, so a temporary file left by the failed write would be
    // noticed. The "me" folder holds the user key.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("MailInfo.kv"), QStringLiteral("me"), QStringLiteral("other.txt")}));
}

}  // namespace
