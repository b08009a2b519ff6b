// The e-mail notification page over the page picture: its widgets, the
// validation, Apply and Cancel over "MailInfo.kv", profiles and the test
// mail. Mails are recorded at the API's mail-client factory.

#include <sys/stat.h>

#include <functional>
#include <memory>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "controller/kvraid_api.h"
#include "notification/email_page.h"
#include "platform/data_protection.h"
#include "shell/file_dialog.h"
#include "shell/process_objects.h"
#include "shell/skin_button.h"
#include "tests/notification/mail_values_text.h"
#include "tests/notification/smtp_test_support.h"

namespace {

// Exercises the mail page by itself, with its message boxes, file dialogs and outgoing mails
// caught by recorders. The fixture points the application folder, key path and API hooks at test
// values, and open() builds the page, which reads a stored MailInfo.kv as it is constructed. Tests
// type values with fill(), press buttons by object name and compare three places: the page, the
// settings in force in g_api and the file. Which of these a button may change is the main thing
// checked: Apply changes the API and the file, Cancel and Load the page, Save a chosen profile,
// and a test mail none of them.
const QString kTitle = QStringLiteral("Email Notification and Event Settings");
const QString kWriteError = QStringLiteral("Fail to write the profile!");
const QString kReadError = QStringLiteral("Fail to open the profile!");
const QString kApplied = QStringLiteral("Apply the email notification and event settings successfully.");

// One call to the mail-client factory. The fixture fills it by a brace list, so the order of the
// fields must match the order used there.
struct SentMail {
    QString server;
    quint16 port;
    QString from, recipients, user, password, subject, body;
};

// A complete set of inputs that passes the page's checks. It is returned by value, so a test can
// spoil or change its copy and still compare with a new call. The password goes beyond Latin-1, so
// a lossy conversion on the way to the file or the mail would show.
MailPageValues Filled()
{
    MailPageValues v;
    v.server = QStringLiteral("smtp.example.com");
    v.port = QStringLiteral("25");
    v.sender = QStringLiteral("raid@example.com");
    v.recipients = QStringLiteral("admin@example.com");
    v.userName = QStringLiteral("tester");
    v.password = QStringLiteral("pässwörd 密码");
    // Two events with a gap between them. In the stored list they give
    // 0,0,0,0,0,0,0,1,0,1,0,0,0,0, where a shift by one place would be seen.
    v.events[7] = v.events[9] = true;
    return v;
}

QByteArray Content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Each test gets its own temporary folder as application folder. The hooks set in SetUp are global
// and capture the fixture, so TearDown has to take them out again before the fixture dies.
class EmailPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        g_api.SetAppFolder(folder.path());
        // Set before a page is built, because the background just below and the pictures on the
        // page come from this folder.
        g_imagesDir = QStringLiteral(KV_BUILD_IMAGES_DIR "/");
        background = QPixmap(g_imagesDir + QStringLiteral("subpage_bg.bmp"));
        ASSERT_FALSE(background.isNull());
        platform::SetUserKeyPath(folder.filePath(QStringLiteral("config/KVRaidMgr/user.key")));
        g_api.SetMailSettings(MAIL_INFO());
        CKVRaidAPI::SetMailProductName(QStringLiteral("Talmor RAID Manager"));
        // Records instead of sending. The last three arguments of the factory are dropped, so
        // nothing in these tests speaks for their values.
        CKVRaidAPI::SetMailClientFactory([this](const QString& server, quint16 port, const QString& from,
                                                const QString& recipients, const QString& user,
                                                const QString& password, const QString& subject,
                                                const QString& body, bool, const QString&, quint16) {
            mails.append({server, port, from, recipients, user, password, subject, body});
        });
        // dialogAnswer is read when the dialog is asked for, not when the hook is set, so a test
        // may change it between two clicks. An empty answer stands for a cancelled dialog.
        SetFileDialogAsker([this](const FileDialogRequest& request) {
            dialogs << request;
            return dialogAnswer;
        });
    }

    void TearDown() override
    {
        // The page goes first, while the hooks, settings and paths it may use are still in place.
        page.reset();
        SetFileDialogAsker({});
        CKVRaidAPI::SetMailClientFactory({});
        CKVRaidAPI::SetMailProductName(QString());
        g_api.SetMailSettings(MAIL_INFO());
        g_api.SetAppFolder(QString());
        platform::SetUserKeyPath(QString());
    }

    // On a second call the new page is built before the assignment destroys the old one. Tests
    // that reopen the page therefore reset it first, so two pages never exist side by side.
    EmailPage& open()
    {
        page = std::make_unique<EmailPage>(&background);
        return *page;
    }

    // Finds a widget by object name and type. An ASSERT cannot be used in a function that returns
    // a value, so a miss is recorded as a failure and null is returned; the caller must not go on
    // with it.
    template <typename T>
    T* child(const char* name) const
    {
        T* widget = page->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QLineEdit* input(const char* name) const
    {
        // The temporary string lives until the end of the full expression, so the pointer from
        // c_str() holds for the whole call.
        return child<QLineEdit>((std::string("lineEdit_") + name).c_str());
    }
    QListWidget* events() const { return child<QListWidget>("listWidget_Events"); }
    void click(const char* name) const { child<QAbstractButton>(name)->click(); }

    // Types values into the page as a user would.
    void fill(const MailPageValues& v) const
    {
        input("ServerName")->setText(v.server);
        input("ServerPort")->setText(v.port);
        input("Sender")->setText(v.sender);
        input("Recipients")->setText(v.recipients);
        input("Username")->setText(v.userName);
        input("Password")->setText(v.password);
        // Events that are off are unchecked too, so nothing from an earlier fill or from "Select
        // all" remains.
        for (int i = 0; i < kMailEventCount; ++i)
            events()->item(i)->setCheckState(v.events[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    }

    QString mailInfo() const { return folder.filePath(QStringLiteral("MailInfo.kv")); }

    // Expects exactly one box since the last clearing, checks it and clears the list. Calls can
    // thus follow one another, and a second, unwanted box fails the next count.
    void expectBox(QMessageBox::Icon icon, const QString& text)
    {
        ASSERT_EQ(boxes.boxes.size(), 1) << (boxes.boxes.isEmpty() ? "" : boxes.boxes.last().text.toStdString());
        const MessageBoxRequest& box = boxes.boxes.first();
        EXPECT_EQ(box.icon, icon);
        EXPECT_EQ(box.parent, page.get());
        EXPECT_EQ(box.title, kTitle);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(box.defaultButton, QMessageBox::NoButton);
        boxes.boxes.clear();
    }

    // Members are destroyed in reverse order, so the page would go before the background whose
    // address it was given, and the folder goes last.
    QTemporaryDir folder;
    QPixmap background;
    std::unique_ptr<EmailPage> page;
    BoxRecorder boxes;
    QList<SentMail> mails;
    QList<FileDialogRequest> dialogs;
    QString dialogAnswer;
};

// Pins the page's layout, visibility, tab order, texts and slots. The table of places serves
// twice: for the geometry and, by its order, for the expected focus chain, so its rows must stay
// in the order in which the widgets are made.
TEST_F(EmailPageTest, WidgetsStandAtTheirPlacesInFocusOrder)
{
    EmailPage& p = open();
    EXPECT_EQ(p.size(), QSize(609, 391));
    EXPECT_TRUE(boxes.boxes.isEmpty());

    struct Place {
        const char* name;
        QRect rect;
    };
    const Place places[] = {
        {"label_Title", QRect(35, 8, 310, 24)},
        {"label_ServerName", QRect(25, 40, 145, 22)},   {"lineEdit_ServerName", QRect(175, 40, 390, 22)},
        {"label_ServerPort", QRect(25, 65, 145, 22)},   {"lineEdit_ServerPort", QRect(175, 65, 390, 22)},
        {"label_Sender", QRect(25, 90, 145, 22)},       {"lineEdit_Sender", QRect(175, 90, 390, 22)},
        {"label_Username", QRect(25, 115, 145, 22)},    {"lineEdit_Username", QRect(175, 115, 390, 22)},
        {"label_Password", QRect(25, 140, 145, 22)},    {"lineEdit_Password", QRect(175, 140, 390, 22)},
        {"label_Recipients", QRect(25, 165, 145, 22)},  {"lineEdit_Recipients", QRect(175, 165, 390, 22)},
        {"checkBox_PopBeforeSmtp", QRect(175, 190, 390, 22)},
        {"label_Events", QRect(25, 197, 250, 22)},
        {"button_SelectAll", QRect(499, 192, 30, 26)},  {"button_ClearAll", QRect(533, 192, 30, 26)},
        {"listWidget_Events", QRect(25, 222, 540, 115)},
        {"pushButton_SendMailTest", QRect(51, 341, 145, 20)},
        {"pushButton_LoadProfile", QRect(222, 341, 145, 20)},
        {"pushButton_SaveProfile", QRect(393, 341, 145, 20)},
        {"pushButton_Apply", QRect(419, 369, 80, 22)},  {"pushButton_Cancel", QRect(509, 369, 80, 22)},
    };
    for (const Place& place : places) {
        // Asking for the base class QWidget lets one loop cover labels, inputs, buttons and the
        // list by name alone.
        QWidget* w = child<QWidget>(place.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), place.rect) << place.name;
        // isVisible() would be false for children of a page that was never shown; isVisibleTo()
        // looks only as far up as the page. The check box is the one hidden widget: its rectangle
        // overlaps the events label and both small buttons.
        EXPECT_EQ(w->isVisibleTo(&p), std::string(place.name) != "checkBox_PopBeforeSmtp") << place.name;
    }
    EXPECT_FALSE(child<QCheckBox>("checkBox_PopBeforeSmtp")->isChecked());

    // Keyboard focus runs in the order the widgets were made.
    QStringList focusable;
    for (const Place& place : places) {
        QWidget* w = child<QWidget>(place.name);
        // Labels drop out because they do not take focus by Tab, and the hidden check box because
        // it is not visible to the page.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&p))
            focusable << w->objectName();
    }
    // Six inputs, the list and five push buttons make 12. Without this floor two empty lists would
    // compare equal further down.
    EXPECT_GE(focusable.size(), 12);
    QStringList chain;
    QWidget* w = child<QWidget>("lineEdit_ServerName");
    // The focus chain is a ring that also holds widgets without tab focus and inner ones such as a
    // view's viewport, so names outside the table are skipped. The body runs before the test
    // because the walk starts at the very widget that ends it.
    do {
        if (focusable.contains(w->objectName()))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w->objectName() != QLatin1String("lineEdit_ServerName"));
    EXPECT_EQ(chain, focusable);

    // Texts, tooltips and looks.
    EXPECT_EQ(child<QLabel>("label_Title")->text(),
              QStringLiteral("<h3><font face=Verdana color=black>%1</font></h3>").arg(kTitle));
    EXPECT_EQ(child<QLabel>("label_ServerName")->text(),
              QStringLiteral("<font face=Arial><b>SMTP Server Name:</b></font>"));
    // A label and its input must carry the same hint, so it appears wherever the pointer rests on
    // that row.
    for (const char* name : {"ServerName", "ServerPort", "Sender", "Username", "Password", "Recipients"}) {
        const QString label = child<QLabel>((std::string("label_") + name).c_str())->toolTip();
        EXPECT_FALSE(label.isEmpty()) << name;
        EXPECT_EQ(input(name)->toolTip(), label) << name;
        EXPECT_TRUE(input(name)->text().isEmpty()) << name;
    }
    EXPECT_EQ(input("ServerName")->toolTip(),
              QStringLiteral("Please enter your mail server name, such as 'smtp.example.com'."));
    EXPECT_EQ(input("Sender")->toolTip(),
              QStringLiteral("Please enter the sender's e-mail address, such as 'someone@example.com'."));
    EXPECT_EQ(input("Password")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QPushButton>("pushButton_SendMailTest")->text(), QStringLiteral("Send Mail &Test"));
    EXPECT_EQ(child<QPushButton>("pushButton_LoadProfile")->text(), QStringLiteral("&Load From Profile"));
    EXPECT_EQ(child<QPushButton>("pushButton_SaveProfile")->text(), QStringLiteral("&Save To Profile"));
    EXPECT_EQ(child<QPushButton>("pushButton_Apply")->text(), QStringLiteral("&Apply"));
    EXPECT_EQ(child<QPushButton>("pushButton_Cancel")->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(child<QPushButton>("pushButton_Apply")->font().pointSize(), 9);
    EXPECT_EQ(child<QPushButton>("pushButton_SaveProfile")->font().pointSize(), 8);
    EXPECT_TRUE(child<QPushButton>("pushButton_SaveProfile")->font().bold());
    EXPECT_EQ(child<SkinButton>("button_SelectAll")->toolTip(), QStringLiteral("Select all events"));
    EXPECT_EQ(child<SkinButton>("button_ClearAll")->toolTip(), QStringLiteral("Clear all events"));
    for (const char* name : {"button_SelectAll", "button_ClearAll"}) {
        const QPixmap* image = child<SkinButton>(name)->currentPixmap();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size(), QSize(30, 26)) << name;
    }

    // The position in this table is the event's number in the item data, in eventChoice and in the
    // stored list: index 7 is the unplugged disk and index 9 the inserted one, the two that
    // Filled() chooses.
    const char* const texts[kMailEventCount] = {
        "RAID in broken mode",         "Rebuilding process fails", "Data Read/write fails",
        "RAID in degrade mode",        "The temperature is abnormal", "The voltage is abnormal",
        "The fan speed is abnormal",   "Disk unplugged",           "A RAID is deleted",
        "Disk Inserted",               "Rebuilding process finishes", "A new RAID is created",
        "A spare disk is added",       "A spare disk is deleted"};
    ASSERT_EQ(events()->count(), kMailEventCount);
    for (int i = 0; i < kMailEventCount; ++i) {
        const QListWidgetItem* item = events()->item(i);
        EXPECT_EQ(item->text(), QLatin1String(texts[i]));
        EXPECT_FALSE(item->icon().isNull()) << i;
        EXPECT_EQ(item->data(Qt::UserRole).toInt(), i);
        EXPECT_TRUE(item->flags() & Qt::ItemIsUserCheckable);
        EXPECT_EQ(item->checkState(), Qt::Unchecked);
    }

    // Eight slots in their order, no signals.
    const QMetaObject* meta = p.metaObject();
    QStringList methods;
    // Starting at methodOffset() leaves out what is inherited from QWidget, so a new signal or
    // slot of the page itself changes the list.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        EXPECT_EQ(meta->method(i).methodType(), QMetaMethod::Slot);
        methods << QString::fromLatin1(meta->method(i).methodSignature());
    }
    EXPECT_EQ(methods, QStringList({"slotApplyMailSetting()", "slotLoadProfile()", "slotSaveProfile()",
                                  "slotSendMailTest()", "slotCancelMailSetting()", "slotSelectAll()",
                                  "slotClearAll()", "slotSetPopLineEdit(int)"}));
}

// The three buttons share one check that runs before anything else happens. A refused click shows
// one warning and leaves the API, the folder, the mail list and the file dialog alone.
TEST_F(EmailPageTest, TheFirstEmptyInputStopsApplySaveAndTestMail)
{
    open();
    struct Case {
        std::function<void(MailPageValues&)> change;
        const char* message;
    };
    // Cases that clear several inputs show the order of the check: with server and sender both
    // empty the server is named, and with sender and recipients both empty the sender is.
    const Case cases[] = {
        {[](MailPageValues& v) { v.server.clear(), v.sender.clear(); },
         "The SMTP server name is empty. Please enter the SMTP server name."},
        {[](MailPageValues& v) { v.port.clear(); },
         "The SMTP server port number is empty. Please enter the SMTP port number."},
        {[](MailPageValues& v) { v.sender.clear(), v.recipients.clear(); },
         "The sender is empty. Please enter the sender."},
        {[](MailPageValues& v) { v.recipients.clear(), v.userName.clear(), v.password.clear(); },
         "The recipient is empty. Please enter the recipient(s)."},
    };
    // Known settings in force, set after the page was built, give the check after the loops
    // something to compare with.
    g_api.SetMailSettings(MailInfoFromValues(Filled()));
    for (const char* button : {"pushButton_Apply", "pushButton_SaveProfile", "pushButton_SendMailTest"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(button) + ": " + c.message);
            MailPageValues v = Filled();
            // Differs from the server in force, so a click that passed the check by mistake and
            // applied the page would be seen in g_api.
            v.server = QStringLiteral("other.example.com");
            c.change(v);
            fill(v);
            click(button);
            expectBox(QMessageBox::Warning, QString::fromLatin1(c.message));
        }
    }
    EXPECT_EQ(g_api.MailSettings().server, QStringLiteral("smtp.example.com"));
    EXPECT_TRUE(mails.isEmpty());
    EXPECT_TRUE(dialogs.isEmpty());
    // Neither a MailInfo.kv nor a profile was written by any of the twelve clicks.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

// Follows one Apply into both targets. The API gets converted values, the file gets the text as
// typed, and the password is stored in protected form.
TEST_F(EmailPageTest, ApplyHandsTheSettingsOverAndStoresThemProtected)
{
    EmailPage& p = open();
    // Blanks count as content; letters in the port give port 0.
    MailPageValues v = Filled();
    // Two blanks are not empty, so they pass the check and are kept untrimmed; the same goes for
    // recipients made of separators alone.
    v.server = QStringLiteral("  ");
    v.port = QStringLiteral("abc");
    v.recipients = QStringLiteral(" ; ;");
    fill(v);
    click("pushButton_Apply");
    expectBox(QMessageBox::Information, kApplied);

    const MAIL_INFO& applied = g_api.MailSettings();
    EXPECT_EQ(applied.server, QStringLiteral("  "));
    // The port shows the difference between the targets: "abc" becomes 0 here, while the file
    // still holds SMTPServerPort=abc.
    EXPECT_EQ(applied.port, 0);
    EXPECT_EQ(applied.recipients, QStringLiteral(" ; ;"));
    EXPECT_EQ(applied.password, v.password);
    for (int i = 0; i < kMailEventCount; ++i)
        EXPECT_EQ(applied.eventChoice[i], i == 7 || i == 9 ? 1 : 0) << i;

    const QByteArray content = Content(mailInfo());
    const QList<QByteArray> lines = content.split('\n');
    // Seven lines, each ended by a line feed, split into eight pieces, the last one empty.
    ASSERT_EQ(lines.size(), 8) << content.toStdString();
    EXPECT_EQ(lines.mid(0, 5), QList<QByteArray>({"SMTPServerName=  ", "SMTPServerPort=abc",
                                                  "MailSender=raid@example.com", "MailRecipients= ; ;",
                                                  "MailUsername=tester"}));
    EXPECT_TRUE(lines[5].startsWith("MailPwd=" + QByteArray(kProtectedPasswordMarker)));
    // "MailPwd=" has 8 characters, so mid(8) leaves the stored value with its marker. Turning it
    // back must give the typed password, umlauts and Chinese characters included.
    EXPECT_EQ(PasswordFromStored(QString::fromLatin1(lines[5].mid(8))), v.password);
    EXPECT_EQ(lines[6], "EventCheckState=0,0,0,0,0,0,0,1,0,1,0,0,0,0");
    // The round trip alone would also pass for a password stored in plain form, so its UTF-8 bytes
    // must not occur anywhere in the file.
    EXPECT_FALSE(content.contains(v.password.toUtf8()));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(mailInfo()).constData(), &st), 0);
    // Read and write for the owner and nothing for group or others; the mask 07777 also takes in
    // the set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(mails.isEmpty());
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(Describe(p.values()), Describe(v));
}

// Apply puts the settings in force even when they cannot be stored, and then shows the write error
// in place of the success box. Each case breaks one thing the write needs.
TEST_F(EmailPageTest, AFailedWriteShowsItsErrorAndNoSuccess)
{
    open();
    fill(Filled());
    // A first Apply that succeeds leaves the key file, which the first case spoils, and the
    // content that must survive the failed writes.
    click("pushButton_Apply");
    expectBox(QMessageBox::Information, kApplied);
    const QByteArray stored = Content(mailInfo());
    const QString keyFile = folder.filePath(QStringLiteral("config/KVRaidMgr/user.key"));

    // spoil breaks one condition just before the click and mend restores it, so the cases do not
    // affect each other.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    const Case cases[] = {
        // A key that another user could read cannot protect the password.
        {"unusable key", [&] { QFile::setPermissions(keyFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther); },
         [&] { QFile::setPermissions(keyFile, QFile::ReadOwner | QFile::WriteOwner); }},
        {"folder gone read-only",
         [&] { QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner); },
         [&] { QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }},
        {"no application folder", [] { g_api.SetAppFolder(QString()); }, [&] { g_api.SetAppFolder(folder.path()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "folder gone read-only" && ::geteuid() == 0)
            continue;  // root writes anyway
        // Values unlike the stored ones, so that a write which went through after all would change
        // the file.
        MailPageValues v = Filled();
        v.server = QStringLiteral("changed.example.com");
        v.password = QStringLiteral("new password");
        fill(v);
        c.spoil();
        click("pushButton_Apply");
        // Mended before the checks, so that a failing check cannot leave the folder or key spoiled
        // for the next case or for the removal of the temporary folder.
        c.mend();
        expectBox(QMessageBox::Warning, kWriteError);
        // The settings are in force for this run; the file is as it was.
        EXPECT_EQ(g_api.MailSettings().server, QStringLiteral("changed.example.com"));
        EXPECT_EQ(Content(mailInfo()), stored);
        // Hidden files are listed too: a half-written or temporary file left beside MailInfo.kv
        // would show up here.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"MailInfo.kv"});
    }

    // MailInfo.kv taken by a folder.
    ASSERT_TRUE(QFile::remove(mailInfo()));
    // A folder now holds the name, so the file cannot be put in its place even though the
    // application folder is writable.
    ASSERT_TRUE(QDir().mkdir(mailInfo()));
    click("pushButton_Apply");
    expectBox(QMessageBox::Warning, kWriteError);
}

// Cancel goes back to the file, not to the settings in force and not to the values at the time the
// page was opened.
TEST_F(EmailPageTest, CancelShowsTheStoredSettingsOrEmptiesThePage)
{
    EmailPage& p = open();
    // Without a stored file the page empties.
    fill(Filled());
    // Checks the events as well, so the comparison with empty values also proves that they are
    // cleared.
    click("button_SelectAll");
    click("pushButton_Cancel");
    EXPECT_EQ(Describe(p.values()), Describe(MailPageValues()));
    EXPECT_EQ(g_api.MailSettings().server, QString());

    // With one, the page shows it again; the API object is not touched.
    fill(Filled());
    click("pushButton_Apply");
    boxes.boxes.clear();
    MAIL_INFO inForce;
    // A server found neither on the page nor in the file. If Cancel handed the reloaded settings
    // to the API, this name would be gone at the check below.
    inForce.server = QStringLiteral("in-force.example.com");
    g_api.SetMailSettings(inForce);
    MailPageValues edited = Filled();
    edited.server = QStringLiteral("edited.example.com");
    // An input the user emptied must come back too, not just those that were changed to another
    // text.
    edited.userName.clear();
    fill(edited);
    click("button_SelectAll");
    for (int i = 0; i < kMailEventCount; ++i)
        EXPECT_EQ(events()->item(i)->checkState(), Qt::Checked);
    click("pushButton_Cancel");
    EXPECT_EQ(Describe(p.values()), Describe(Filled()));
    EXPECT_EQ(g_api.MailSettings().server, QStringLiteral("in-force.example.com"));
    // After Cancel events 7 and 9 are checked again, so this click has something to clear.
    click("button_ClearAll");
    for (int i = 0; i < kMailEventCount; ++i)
        EXPECT_EQ(events()->item(i)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_TRUE(mails.isEmpty());
}

// Building the page is what loads the stored settings, into the page and into the API. The three
// blocks differ in what is found: no file, a file written with the current key, and the same file
// read with another key.
TEST_F(EmailPageTest, TheStoredSettingsReachThePageAndTheApiAtConstruction)
{
    // None stored: an empty page, and the API keeps its initial settings.
    {
        EmailPage& p = open();
        EXPECT_EQ(Describe(p.values()), Describe(MailPageValues()));
        EXPECT_TRUE(g_api.MailSettings().server.isEmpty());
        // Destroyed here so that the next block builds its page after the file has been written.
        page.reset();
    }
    ASSERT_TRUE(WriteMailSettingsFile(mailInfo(), Filled()));
    {
        EmailPage& p = open();
        EXPECT_EQ(Describe(p.values()), Describe(Filled()));
        EXPECT_EQ(g_api.MailSettings().server, QStringLiteral("smtp.example.com"));
        EXPECT_EQ(g_api.MailSettings().port, 25);
        EXPECT_EQ(g_api.MailSettings().password, Filled().password);
        EXPECT_EQ(g_api.MailSettings().eventChoice[7], 1);
        page.reset();
    }
    // Another user's file: everything but the password.
    platform::SetUserKeyPath(folder.filePath(QStringLiteral("other/user.key")));
    {
        // The key path points elsewhere, so the stored password cannot be recovered. It comes back
        // empty on the page and in the API without a message box, and the other values are
        // unaffected.
        EmailPage& p = open();
        MailPageValues want = Filled();
        want.password.clear();
        EXPECT_EQ(Describe(p.values()), Describe(want));
        EXPECT_TRUE(g_api.MailSettings().password.isEmpty());
        EXPECT_EQ(g_api.MailSettings().server, QStringLiteral("smtp.example.com"));
    }
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

// Profiles use the format of MailInfo.kv but stand apart from it: saving and loading leave the
// API's settings alone and create no MailInfo.kv.
TEST_F(EmailPageTest, ProfilesAreSavedAndLoadedThroughTheFileDialog)
{
    EmailPage& p = open();
    fill(Filled());
    struct Case {
        const char* answer;
        const char* written;
    };
    // ".cfg" is added unless the name already ends in exactly that. The comparison minds case, so
    // "caps.CFG" becomes "caps.CFG.cfg" while "ready.cfg" stays.
    const Case cases[] = {{"plain", "plain.cfg"}, {"caps.CFG", "caps.CFG.cfg"}, {"ready.cfg", "ready.cfg"}};
    for (const Case& c : cases) {
        dialogs.clear();
        dialogAnswer = folder.filePath(QString::fromLatin1(c.answer));
        click("pushButton_SaveProfile");
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(dialogs[0].kind, FileDialogKind::Save);
        EXPECT_EQ(dialogs[0].parent, &p);
        EXPECT_EQ(dialogs[0].caption, QStringLiteral("Save the mail settings to the profile"));
        EXPECT_EQ(dialogs[0].folder, folder.path());
        EXPECT_EQ(dialogs[0].filter, QStringLiteral("Profile (*.cfg)"));
        MailPageValues read;
        // Parsed into empty values, so equality means that the profile holds the whole page and
        // not just part of it.
        ParseMailSettings(Content(folder.filePath(QString::fromLatin1(c.written))), read);
        EXPECT_EQ(Describe(read), Describe(Filled())) << c.written;
    }
    EXPECT_TRUE(boxes.boxes.isEmpty());
    // A cancelled dialog writes nothing: the folder still lists just the three profiles from the
    // loop.
    dialogAnswer.clear();
    click("pushButton_SaveProfile");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList({"caps.CFG.cfg", "plain.cfg", "ready.cfg"}));
    EXPECT_TRUE(g_api.MailSettings().server.isEmpty());

    // Loading fills only the page; keys the profile lacks stay as they were.
    const QString partial = folder.filePath(QStringLiteral("partial.cfg"));
    QFile file(partial);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two keys with CR LF line ends and an event list of a single number, to see how a short or
    // partial profile is taken.
    file.write("SMTPServerName=mail.other.test\r\nEventCheckState=1\r\n");
    file.close();
    MailPageValues before = Filled();
    // Unlike Filled(), so a load that put back other values for a missing key would be noticed.
    before.recipients = QStringLiteral("kept@example.com");
    fill(before);
    dialogs.clear();
    dialogAnswer = partial;
    click("pushButton_LoadProfile");
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].kind, FileDialogKind::Open);
    EXPECT_EQ(dialogs[0].caption, QStringLiteral("Load the mail settings from the profile"));
    EXPECT_EQ(dialogs[0].folder, folder.path());
    EXPECT_EQ(dialogs[0].filter, QStringLiteral("Profile (*.cfg)"));
    MailPageValues mixed = before;
    mixed.server = QStringLiteral("mail.other.test");
    // The one number in the profile sets event 0, and the events beyond the end of the list are
    // switched off: 7 and 9, checked before, are cleared. A key that is present replaces the whole
    // choice.
    mixed.events.fill(false);
    mixed.events[0] = true;
    EXPECT_EQ(Describe(p.values()), Describe(mixed));
    EXPECT_TRUE(g_api.MailSettings().server.isEmpty());
    EXPECT_FALSE(QFile::exists(mailInfo()));

    // Cancelled, or a file that cannot be read: nothing changes.
    dialogAnswer.clear();
    click("pushButton_LoadProfile");
    EXPECT_TRUE(boxes.boxes.isEmpty());
    // A missing file and a path that is a folder both fail to open, and both must give the same
    // error with the page left as it was.
    for (const QString& bad : {folder.filePath(QStringLiteral("missing.cfg")), folder.path()}) {
        dialogAnswer = bad;
        click("pushButton_LoadProfile");
        expectBox(QMessageBox::Warning, kReadError);
        EXPECT_EQ(Describe(p.values()), Describe(mixed));
    }
}

// The test mail takes the values typed on the page, so a user can try them before applying. The
// API and the file must keep the earlier ones.
TEST_F(EmailPageTest, ATestMailUsesThePageAndChangesNothing)
{
    EmailPage& p = open();
    fill(Filled());
    click("pushButton_Apply");
    boxes.boxes.clear();
    const QByteArray stored = Content(mailInfo());

    MailPageValues edited = Filled();
    edited.server = QStringLiteral("new.example.com");
    // Blanks around the number are accepted: the mail goes to port 587, and the page still shows
    // the text as typed.
    edited.port = QStringLiteral(" 587 ");
    fill(edited);
    click("pushButton_SendMailTest");
    expectBox(QMessageBox::Information, QStringLiteral("It has sent a test mail to the specified recipient(s) already."));
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].server, QStringLiteral("new.example.com"));
    EXPECT_EQ(mails[0].port, 587);
    EXPECT_EQ(mails[0].from, edited.sender);
    EXPECT_EQ(mails[0].recipients, edited.recipients);
    EXPECT_EQ(mails[0].user, edited.userName);
    EXPECT_EQ(mails[0].password, edited.password);
    EXPECT_EQ(mails[0].subject, QStringLiteral("EMail Notification from Talmor RAID Manager"));
    EXPECT_EQ(mails[0].body, QStringLiteral("Testing:\nSend a mail to test if the specified recipient(s) receive the "
                                            "notification mail properly or not.\n\n"));

    // The stored settings and the ones in force stay.
    EXPECT_EQ(Content(mailInfo()), stored);
    EXPECT_EQ(g_api.MailSettings().server, QStringLiteral("smtp.example.com"));
    // An event mail takes the settings in force. It goes to the applied server, which shows that
    // the test mail has not replaced them.
    g_api.SendMailNotification(QStringLiteral("event"));
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails[1].server, QStringLiteral("smtp.example.com"));
    EXPECT_EQ(Describe(p.values()), Describe(edited));
}

}  // namespace
