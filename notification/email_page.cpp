/*
 * Lets the user edit the mail notification settings: six text inputs and a checkable list of
 * events, placed at fixed pixel positions over the page background. A settings file is parsed into
 * a MailPageValues that setValues() puts on the widgets, and values() collects them again for a
 * file, for a test mail or for the API object. Here the API object receives new settings only from
 * the load at construction and from Apply; loading a profile, testing and cancelling leave it
 * alone. The inputs and the event list must exist before any load, because setValues() writes
 * straight into them.
 */
#include "notification/email_page.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "controller/kvraid_api.h"
#include "shell/file_dialog.h"
#include "shell/message_box.h"
#include "shell/page_background.h"
#include "shell/process_objects.h"
#include "shell/skin_button.h"
#include "texts/shared_texts.h"

namespace {

// One label and input pair. The label and the input share the tool tip, the top edge y and the
// object name's suffix, so "Sender" yields label_Sender and lineEdit_Sender. The texts are only
// marked for translation here; tr() looks them up when the widgets are made.
struct InputRow {
    const char* objectName;
    const char* label;
    const char* toolTip;
    int y;
};

// The six inputs with their labels, in the order of keyboard focus.
const InputRow kInputRows[] = {
    {"ServerName", QT_TRANSLATE_NOOP("EmailPage", "SMTP Server Name:"),
     QT_TRANSLATE_NOOP("EmailPage", "Please enter your mail server name, such as 'smtp.example.com'."), 40},
    {"ServerPort", QT_TRANSLATE_NOOP("EmailPage", "SMTP Server Port:"),
     QT_TRANSLATE_NOOP("EmailPage", "Please enter your mail server port number, normally it is '25'."), 65},
    {"Sender", QT_TRANSLATE_NOOP("EmailPage", "Sender E-mail:"),
     QT_TRANSLATE_NOOP("EmailPage", "Please enter the sender's e-mail address, such as 'someone@example.com'."), 90},
    {"Username", QT_TRANSLATE_NOOP("EmailPage", "Sender Username:"),
     QT_TRANSLATE_NOOP("EmailPage", "Please enter the sender's username, such as 'tester'."), 115},
    {"Password", QT_TRANSLATE_NOOP("EmailPage", "Sender Password:"),
     QT_TRANSLATE_NOOP("EmailPage", "Please enter the sender's password. The password will be authenticated by the "
                                    "specified mail server when sending mail."),
     140},
    {"Recipients", QT_TRANSLATE_NOOP("EmailPage", "Recipient E-mail(s):"),
     QT_TRANSLATE_NOOP("EmailPage", "Please enter the recipients' e-mail addresses. Multiple recipients' e-mail "
                                    "addresses are separated by ';'."),
     165},
};

// One line of the event list; icon is a file name that is appended to g_imagesDir. The position in
// the table is the event's index in the stored choices, so reordering rows would attach saved
// check marks to other events.
struct EventRow {
    const char* text;
    const char* icon;
};

// Row i is event choice i of the mail settings.
const EventRow kEvents[kMailEventCount] = {
    {QT_TRANSLATE_NOOP("EmailPage", "RAID in broken mode"), "Error.png"},
    {QT_TRANSLATE_NOOP("EmailPage", "Rebuilding process fails"), "Error.png"},
    {QT_TRANSLATE_NOOP("EmailPage", "Data Read/write fails"), "Error.png"},
    {QT_TRANSLATE_NOOP("EmailPage", "RAID in degrade mode"), "Warning.png"},
    {QT_TRANSLATE_NOOP("EmailPage", "The temperature is abnormal"), "Warning.png"},
    {QT_TRANSLATE_NOOP("EmailPage", "The voltage is abnormal"), "Warning.png"},
    {QT_TRANSLATE_NOOP("EmailPage", "The fan speed is abnormal"), "Warning.png"},
    {QT_TRANSLATE_NOOP("EmailPage", "Disk unplugged"), "Warning.png"},
    {QT_TRANSLATE_NOOP("EmailPage", "A RAID is deleted"), "Warning.png"},
    {QT_TRANSLATE_NOOP("EmailPage", "Disk Inserted"), "Info.png"},
    {QT_TRANSLATE_NOOP("EmailPage", "Rebuilding process finishes"), "Info.png"},
    {QT_TRANSLATE_NOOP("EmailPage", "A new RAID is created"), "Info.png"},
    {QT_TRANSLATE_NOOP("EmailPage", "A spare disk is added"), "Info.png"},
    {QT_TRANSLATE_NOOP("EmailPage", "A spare disk is deleted"), "Info.png"},
};

// The border stays 2 pixels wide in each state, so an input does not change its inner size when it
// gains focus or is disabled.
const char kInputStyle[] =
    "QLineEdit { border: 2px solid black; border-radius: 2px; }"
    "QLineEdit:focus { border: 2px solid blue; }"
    "QLineEdit:disabled { border: 2px solid gray; background: #CEDEDC; }";

// Hovering swaps the two gradient colours, and the hover rule asks for :enabled so that it does
// not apply to a disabled button.
const char kButtonStyle[] =
    "QPushButton { border: 2px solid black; border-radius: 8px;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f6f7fa, stop:1 #dadbde); }"
    "QPushButton:hover:enabled { border: 2px solid #0000ff; color: #0000ff;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dadbde, stop:1 #f6f7fa); }"
    "QPushButton:disabled { border: 2px solid gray; color: gray;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dadbde, stop:1 #f6f7fa); }";

// Plain ASCII, which lets slotSendMailTest() convert it with fromLatin1() without loss.
const char kTestBody[] = "Testing:\nSend a mail to test if the specified recipient(s) receive the notification mail "
                         "properly or not.\n\n";

// The text is escaped before it goes into the markup, so a '<' or '&' in a translation is shown as
// a character and not read as a tag.
QString LabelText(const QString& text)
{
    return QStringLiteral("<font face=Arial><b>%1</b></font>").arg(text.toHtmlEscaped());
}

}  // namespace

// Builds the page in dependency order: images before the buttons that take their size from them,
// inputs and event list before the stored settings are loaded, action buttons last. Creation order
// also sets the tab order, so moving a block changes keyboard navigation.
EmailPage::EmailPage(const QPixmap* pageBackground, QWidget* parent)
    : QWidget(parent), m_pageBackground(pageBackground)
{
    ApplyPageBackground(this, m_pageBackground);
    // Positions tied to the right and bottom edges come from the background's size, since the
    // widget need not have its final size during construction. Without a background the widget's
    // current size is used.
    const int w = m_pageBackground ? m_pageBackground->width() : width();
    const int h = m_pageBackground ? m_pageBackground->height() : height();

    // Widgets come in the order of keyboard focus; none uses a layout.
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("label_Title"));
    m_title->setText(QStringLiteral("<h3><font face=Verdana color=%1>%2</font></h3>")
                         .arg(QStringLiteral("black"), SharedText(g_szCommonText[TEXT_EMAIL_SETTINGS]).toHtmlEscaped()));
    m_title->setGeometry(35, 8, 310, 24);

    // Both must be loaded before the buttons below are placed: the buttons get the addresses of
    // these members and take their width and height from them.
    m_selectAllImage.load(g_imagesDir + QStringLiteral("selectEvents_normal.png"));
    m_clearAllImage.load(g_imagesDir + QStringLiteral("clearEvents_normal.png"));

    // Both arrays run parallel to kInputRows and hold the addresses of the member pointers that
    // the loop fills. Entry 3 is the user name in all three; a new row needs an entry in each
    // array and a higher loop bound.
    QLabel** labels[] = {&m_serverNameLabel, &m_portLabel,     &m_senderLabel,
                         &m_userNameLabel,   &m_passwordLabel, &m_recipientsLabel};
    QLineEdit** inputs[] = {&m_serverNameEdit, &m_portEdit,     &m_senderEdit,
                            &m_userNameEdit,   &m_passwordEdit, &m_recipientsEdit};
    for (int i = 0; i < 6; ++i) {
        const InputRow& row = kInputRows[i];
        QLabel* label = new QLabel(LabelText(tr(row.label)), this);
        label->setObjectName(QStringLiteral("label_%1").arg(QLatin1String(row.objectName)));
        label->setToolTip(tr(row.toolTip));
        label->setGeometry(25, row.y, 145, 22);
        *labels[i] = label;
        QLineEdit* input = new QLineEdit(this);
        input->setObjectName(QStringLiteral("lineEdit_%1").arg(QLatin1String(row.objectName)));
        input->setToolTip(tr(row.toolTip));
        input->setStyleSheet(QLatin1String(kInputStyle));
        input->setGeometry(175, row.y, 390, 22);
        *inputs[i] = input;
    }
    // Set after the loop, which creates all six inputs alike; it masks the typed characters on
    // screen, while text() still returns the real password.
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    m_popBeforeSmtp = new QCheckBox(QStringLiteral("POP before SMTP"), this);
    m_popBeforeSmtp->setObjectName(QStringLiteral("checkBox_PopBeforeSmtp"));
    m_popBeforeSmtp->setGeometry(175, 190, 390, 22);
    // The box stays hidden, and neither values() nor setValues() touches it, so its state takes no
    // part in the settings.
    m_popBeforeSmtp->hide();

    m_eventListLabel = new QLabel(LabelText(tr("Select event(s) for notification:")), this);
    m_eventListLabel->setObjectName(QStringLiteral("label_Events"));
    m_eventListLabel->setGeometry(25, 197, 250, 22);

    m_selectAllButton = new SkinButton(this);
    m_selectAllButton->setObjectName(QStringLiteral("button_SelectAll"));
    m_selectAllButton->setPixmaps(&m_selectAllImage, &m_selectAllImage, &m_selectAllImage);
    m_selectAllButton->setToolTip(tr("Select all events"));
    // Measured from the right edge: with a page 600 pixels wide this button starts at x = 490 and
    // the clear button at 524.
    m_selectAllButton->setGeometry(w - 110, 192, m_selectAllImage.width(), m_selectAllImage.height());
    connect(m_selectAllButton, &SkinButton::clicked, this, &EmailPage::slotSelectAll);

    m_clearAllButton = new SkinButton(this);
    m_clearAllButton->setObjectName(QStringLiteral("button_ClearAll"));
    m_clearAllButton->setPixmaps(&m_clearAllImage, &m_clearAllImage, &m_clearAllImage);
    m_clearAllButton->setToolTip(tr("Clear all events"));
    m_clearAllButton->setGeometry(w - 76, 192, m_clearAllImage.width(), m_clearAllImage.height());
    connect(m_clearAllButton, &SkinButton::clicked, this, &EmailPage::slotClearAll);

    m_eventList = new QListWidget(this);
    m_eventList->setObjectName(QStringLiteral("listWidget_Events"));
    m_eventList->setGeometry(25, 222, 540, 115);
    // The list must be filled before the load below, because setValues() and values() take item(i)
    // for each event index without checking for null.
    initEventList();

    // The stored settings reach the page and the API object before the
    // buttons exist.
    loadMailInfo(true);

    // Describes one push button: the member that receives it, its texts, its place and the slot
    // its click calls. The texts are QStrings because they are already translated when the table
    // is built.
    struct ButtonRow {
        QPushButton** button;
        const char* objectName;
        QString text;
        QString toolTip;
        QRect place;
        void (EmailPage::*slot)();
    };
    // Apply and Cancel hang on the bottom right corner. On a page 600 by 400 they start at x = 410
    // and 500, both at y = 378, which leaves 10 pixels between them and 20 to the right edge.
    const ButtonRow buttons[] = {
        {&m_sendTestButton, "pushButton_SendMailTest", tr("Send Mail &Test"),
         tr("Send a mail to the specified recipient(s) for testing..."), QRect(51, 341, 145, 20),
         &EmailPage::slotSendMailTest},
        {&m_loadProfileButton, "pushButton_LoadProfile", tr("&Load From Profile"),
         tr("Load the mail settings from a profile..."), QRect(222, 341, 145, 20), &EmailPage::slotLoadProfile},
        {&m_saveProfileButton, "pushButton_SaveProfile", tr("&Save To Profile"),
         tr("Save the mail settings to a profile..."), QRect(393, 341, 145, 20), &EmailPage::slotSaveProfile},
        {&m_applyButton, "pushButton_Apply", SharedText(g_szButtonText[0]),
         tr("Apply the specified e-mail notification settings and event settings..."), QRect(w - 190, h - 22, 80, 22),
         &EmailPage::slotApplyMailSetting},
        {&m_cancelButton, "pushButton_Cancel", SharedText(g_szButtonText[1]),
         tr("Cancel the specified e-mail notification settings and event settings..."),
         QRect(w - 100, h - 22, 80, 22), &EmailPage::slotCancelMailSetting},
    };
    for (const ButtonRow& row : buttons) {
        QPushButton* button = new QPushButton(row.text, this);
        button->setObjectName(QLatin1String(row.objectName));
        button->setToolTip(row.toolTip);
        button->setGeometry(row.place);
        // All five slots have the same signature, so a single connect with the stored member
        // pointer serves every row.
        connect(button, &QPushButton::clicked, this, row.slot);
        *row.button = button;
    }
    for (QPushButton* button : {m_sendTestButton, m_loadProfileButton, m_saveProfileButton}) {
        button->setStyleSheet(QLatin1String(kButtonStyle));
        button->setFont(QFont(QStringLiteral("Verdana"), 8, QFont::Bold));
    }
    for (QPushButton* button : {m_applyButton, m_cancelButton})
        button->setFont(QFont(QStringLiteral("Verdana"), 9, QFont::Bold));
}

// Creates the items with no parent; insertItem() hands each one to the list, which owns it from
// then on. Row i must stay event i, as the check marks are read and written by row.
void EmailPage::initEventList()
{
    for (int i = 0; i < kMailEventCount; ++i) {
        auto* item = new QListWidgetItem(QIcon(g_imagesDir + QLatin1String(kEvents[i].icon)), tr(kEvents[i].text));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An explicit state is needed even for an unchecked item: the flag alone only permits
        // checking, and Qt draws no check box until a state is set.
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, i);
        m_eventList->insertItem(i, item);
    }
}

// Takes a snapshot of the form as typed, without trimming or checking. Events are read by row, so
// a check mark on "Disk Inserted" in row 9 sets events[9].
MailPageValues EmailPage::values() const
{
    MailPageValues v;
    v.server = m_serverNameEdit->text();
    v.port = m_portEdit->text();
    v.sender = m_senderEdit->text();
    v.recipients = m_recipientsEdit->text();
    v.userName = m_userNameEdit->text();
    v.password = m_passwordEdit->text();
    for (int i = 0; i < kMailEventCount; ++i)
        v.events[size_t(i)] = m_eventList->item(i)->checkState() == Qt::Checked;
    return v;
}

// Replaces the whole form, including edits not yet applied. It changes widgets only; the API
// object and the files stay as they are.
void EmailPage::setValues(const MailPageValues& v)
{
    m_serverNameEdit->setText(v.server);
    m_portEdit->setText(v.port);
    m_senderEdit->setText(v.sender);
    m_recipientsEdit->setText(v.recipients);
    m_userNameEdit->setText(v.userName);
    m_passwordEdit->setText(v.password);
    for (int i = 0; i < kMailEventCount; ++i)
        m_eventList->item(i)->setCheckState(v.events[size_t(i)] ? Qt::Checked : Qt::Unchecked);
}

// Changes just the check marks on the page; they take effect with the next Apply.
void EmailPage::setAllEvents(bool checked)
{
    for (int i = 0; i < m_eventList->count(); ++i)
        m_eventList->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Writes the current form to path and returns true only when the file was written. On failure the
// detailed reason goes to the log and the user sees a general warning.
bool EmailPage::writeProfile(const QString& path)
{
    // Preset for an empty path, where the || below skips the write and nothing else would fill in
    // a reason.
    QString reason = QStringLiteral("there is no application folder");
    if (path.isEmpty() || !WriteMailSettingsFile(path, values(), &reason)) {
        qWarning("KVRaidMgr: the mail settings were not written: %s", qUtf8Printable(reason));
        warn(tr("Fail to write the profile!"));
        return false;
    }
    return true;
}

// Puts a settings file on the page. If it cannot be read, the user is warned and the form keeps
// its contents.
void EmailPage::readProfile(const QString& path)
{
    const std::optional<QByteArray> content = ReadMailSettingsFile(path);
    if (!content) {
        warn(tr("Fail to open the profile!"));
        return;
    }
    // Parsing starts from the values on the page, so whatever the parser does not set keeps its
    // present content.
    MailPageValues v = values();
    QString passwordProblem;
    ParseMailSettings(*content, v, &passwordProblem);
    // A password that cannot be used is only logged; the other settings from the file still reach
    // the page.
    if (!passwordProblem.isEmpty())
        qWarning("KVRaidMgr: the stored mail password cannot be used: %s", qUtf8Printable(passwordProblem));
    setValues(v);
}

// Loads the stored settings from MailInfo.kv. A file that does not exist is a normal state and
// gives no warning. With apply set, as at construction, the values are read back from the widgets,
// so the API object gets what the page shows.
void EmailPage::loadMailInfo(bool apply)
{
    const QString path = mailInfoPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    readProfile(path);
    if (apply)
        g_api.SetMailSettings(MailInfoFromValues(values()));
}

// An empty result means there is nowhere to keep the settings; loadMailInfo(), writeProfile() and
// slotCancelMailSetting() each test for it before using the path.
QString EmailPage::mailInfoPath() const
{
    // Without an application folder no settings file is kept.
    const QString folder = g_api.GetAppFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/MailInfo.kv");
}

QString EmailPage::profileFilter() const
{
    return QStringLiteral("%1 (*.cfg)").arg(tr("Profile"));
}

// Stops at the first empty input in the order of the table, so the user sees one message at a
// time. User name and password may stay empty, and the content of the four required inputs is not
// examined further.
bool EmailPage::validate()
{
    const struct {
        QLineEdit* input;
        QString message;
    } required[] = {
        {m_serverNameEdit, tr("The SMTP server name is empty. Please enter the SMTP server name.")},
        {m_portEdit, tr("The SMTP server port number is empty. Please enter the SMTP port number.")},
        {m_senderEdit, tr("The sender is empty. Please enter the sender.")},
        {m_recipientsEdit, tr("The recipient is empty. Please enter the recipient(s).")},
    };
    for (const auto& r : required) {
        if (r.input->text().isEmpty()) {
            warn(r.message);
            return false;
        }
    }
    return true;
}

// The settings take effect in the API object before the file is written. If writing fails they
// stay in force there, the user gets the warning from writeProfile(), and the success message is
// left out.
void EmailPage::slotApplyMailSetting()
{
    if (!validate())
        return;
    g_api.SetMailSettings(MailInfoFromValues(values()));
    if (writeProfile(mailInfoPath()))
        inform(tr("Apply the email notification and event settings successfully."));
}

// Fills the form only; the loaded values take effect once the user presses Apply. An empty path
// from the dialog leaves the page as it is.
void EmailPage::slotLoadProfile()
{
    const QString path = ShowFileDialog(FileDialogKind::Open, this, tr("Load the mail settings from the profile"),
                                        g_api.GetAppFolder(), profileFilter());
    if (path.isEmpty())
        return;
    readProfile(path);
}

// Saves what is on the page, applied or not, after the same checks as Apply. The settings in force
// do not change.
void EmailPage::slotSaveProfile()
{
    if (!validate())
        return;
    QString path = ShowFileDialog(FileDialogKind::Save, this, tr("Save the mail settings to the profile"),
                                  g_api.GetAppFolder(), profileFilter());
    if (path.isEmpty())
        return;
    // The suffix is added only where it is absent: "office" becomes "office.cfg", and "office.cfg"
    // stays.
    if (!path.endsWith(QLatin1String(".cfg")))
        path += QLatin1String(".cfg");
    writeProfile(path);
}

void EmailPage::slotSendMailTest()
{
    if (!validate())
        return;
    // The values on the page, applied or not; the settings in force stay.
    const MAIL_INFO settings = MailInfoFromValues(values());
    g_api.SendMailNotification(QString::fromLatin1(kTestBody), &settings);
    inform(tr("It has sent a test mail to the specified recipient(s) already."));
}

// Discards edits by reading MailInfo.kv again, or resets the form to default values when there is
// no such file. It passes false to loadMailInfo() because undoing edits on the page must not alter
// the settings in force.
void EmailPage::slotCancelMailSetting()
{
    const QString path = mailInfoPath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        setValues(MailPageValues());
        return;
    }
    loadMailInfo(false);
}

void EmailPage::slotSelectAll()
{
    setAllEvents(true);
}

void EmailPage::slotClearAll()
{
    setAllEvents(false);
}

void EmailPage::slotSetPopLineEdit(int state)
{
    // The POP server and port inputs were never made: nothing to enable.
    Q_UNUSED(state);
}

void EmailPage::warn(const QString& text)
{
    ShowMessageBox(QMessageBox::Warning, this, SharedText(g_szCommonText[TEXT_EMAIL_SETTINGS]), text);
}

void EmailPage::inform(const QString& text)
{
    ShowMessageBox(QMessageBox::Information, this, SharedText(g_szCommonText[TEXT_EMAIL_SETTINGS]), text);
}
