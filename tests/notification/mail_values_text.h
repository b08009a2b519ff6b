#pragma once
// The page values of the mail settings in one line, so that a test compares
// them whole and a failure shows every field.

#include <string>

#include <QLatin1Char>
#include <QString>
#include <QStringList>

#include "notification/mail_settings_file.h"

inline std::string Describe(const MailPageValues& v)
{
    QString events;
    for (bool e : v.events)
        events += e ? QLatin1Char('1') : QLatin1Char('0');
    return QStringList({v.server, v.port, v.sender, v.recipients, v.userName, v.password, events})
        .join(QStringLiteral(" | "))
        .toStdString();
}
