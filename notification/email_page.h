#pragma once
// EmailPage: the page "Email Notification and Event Settings" of the
// advanced stack. The user enters the SMTP settings of the notification
// mails, chooses which of fourteen kinds of events are mailed, sends a test
// mail, saves the settings to a profile or loads one, and applies or cancels
// the changes. Applying hands the settings to the controller API, which
// sends every notification mail, and stores them in "MailInfo.kv" in the
// application folder; the page loads that file when it is built, so saved
// settings are in force from the start. The page talks to nothing but the
// API object and its own files.

#include <QPixmap>
#include <QString>
#include <QWidget>

#include "notification/mail_settings_file.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class SkinButton;

class EmailPage : public QWidget {
    Q_OBJECT

public:
    // pageBackground belongs to the main window and outlives the page.
    explicit EmailPage(const QPixmap* pageBackground, QWidget* parent = nullptr);

    // The settings file operations over the page's values. writeProfile
    // shows the write-error box and returns false when the file could not be
    // written (it is then as it was); readProfile shows the read-error box
    // and changes nothing when the file cannot be read.
    bool writeProfile(const QString& path);
    void readProfile(const QString& path);
    // Loads "MailInfo.kv" into the page, and with apply hands the page's
    // settings to the API object; nothing when the file does not exist.
    void loadMailInfo(bool apply);

    // The six texts and the event choices as the page holds them.
    MailPageValues values() const;

public slots:
    void slotApplyMailSetting();
    void slotLoadProfile();
    void slotSaveProfile();
    void slotSendMailTest();
    void slotCancelMailSetting();
    void slotSelectAll();
    void slotClearAll();
    // Would enable the POP server and port inputs; the page has none.
    void slotSetPopLineEdit(int state);

private:
    void initEventList();
    void setValues(const MailPageValues& values);
    void setAllEvents(bool checked);
    // The first empty required input stops the slot with its message.
    bool validate();
    QString mailInfoPath() const;
    QString profileFilter() const;
    void warn(const QString& text);
    void inform(const QString& text);

    const QPixmap* m_pageBackground;
    QLabel* m_title = nullptr;
    QPixmap m_selectAllImage;
    QPixmap m_clearAllImage;
    QListWidget* m_eventList = nullptr;

    QLabel* m_serverNameLabel = nullptr;
    QLabel* m_portLabel = nullptr;
    QLabel* m_senderLabel = nullptr;
    QLabel* m_userNameLabel = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLabel* m_recipientsLabel = nullptr;
    QLabel* m_eventListLabel = nullptr;

    QLineEdit* m_serverNameEdit = nullptr;
    QLineEdit* m_portEdit = nullptr;
    QLineEdit* m_senderEdit = nullptr;
    QLineEdit* m_userNameEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QLineEdit* m_recipientsEdit = nullptr;

    QPushButton* m_saveProfileButton = nullptr;
    QPushButton* m_loadProfileButton = nullptr;
    QPushButton* m_sendTestButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_cancelButton = nullptr;

    SkinButton* m_selectAllButton = nullptr;
    SkinButton* m_clearAllButton = nullptr;
    QCheckBox* m_popBeforeSmtp = nullptr;
};
