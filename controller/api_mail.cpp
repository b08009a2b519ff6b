// Notification mails: the settings in force and one mail client per mail.
// The client itself comes from the factory that the program installs; the
// password only ever travels to it, never into a log.

#include <mutex>

#include "controller/kvraid_api.h"
#include "texts/setup_ini.h"

namespace {

std::mutex& MailMutex()
{
    static std::mutex mutex;
    return mutex;
}

MailClientFactory& Factory()
{
    static MailClientFactory factory;
    return factory;
}

QString& ProductName()
{
    static QString name;
    return name;
}

// The product name as a subject takes it: a control character (an escape in
// a hand-edited "setup.ini") would make every mail fail, so it is dropped,
// by the rule the installer refuses such a name by.
QString SubjectName(QString name)
{
    name.removeIf(IsNameControl);
    return name;
}

// A port outside the 16-bit range cannot be dialled; 0 lets the client fail.
quint16 PortNumber(int32_t port)
{
    return port >= 0 && port <= 0xFFFF ? quint16(port) : 0;
}

}  // namespace

void CKVRaidAPI::SetMailClientFactory(MailClientFactory factory)
{
    std::lock_guard<std::mutex> lock(MailMutex());
    Factory() = std::move(factory);
}

void CKVRaidAPI::SetMailProductName(const QString& name)
{
    std::lock_guard<std::mutex> lock(MailMutex());
    ProductName() = name;
}

QString CKVRaidAPI::MailProductName()
{
    std::lock_guard<std::mutex> lock(MailMutex());
    return ProductName();
}

void CKVRaidAPI::SetMailSettings(const MAIL_INFO& settings)
{
    m_mail.server = settings.server;
    m_mail.port = settings.port;
    m_mail.sender = settings.sender;
    m_mail.recipients = settings.recipients;
    for (int i = 0; i < 14; ++i)
        m_mail.eventChoice[i] = settings.eventChoice[i];
    m_mail.userName = settings.userName.isEmpty() ? QString(QLatin1String("")) : settings.userName;
    m_mail.password = settings.password.isEmpty() ? QString(QLatin1String("")) : settings.password;
    m_mail.popBeforeSmtp = settings.popBeforeSmtp == 1 ? 1 : 0;
    m_mail.popServer = settings.popServer;
    m_mail.popPort = settings.popPort;
}

void CKVRaidAPI::SendMailNotification(const QString& body, const MAIL_INFO* settings)
{
    const MAIL_INFO s = settings ? *settings : m_mail;
    const QString subject = QStringLiteral("EMail Notification from ") + SubjectName(MailProductName());
    MailClientFactory factory;
    {
        std::lock_guard<std::mutex> lock(MailMutex());
        factory = Factory();
    }
    if (!factory)
        return;
    factory(s.server, PortNumber(s.port), s.sender, s.recipients, s.userName, s.password, subject, body,
            s.popBeforeSmtp == 1, s.popServer, PortNumber(s.popPort));
}
