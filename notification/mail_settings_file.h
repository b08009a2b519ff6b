#pragma once
// The mail settings file ("MailInfo.kv" in the application folder, and the
// profiles the user saves): seven lines of key "=" value, UTF-8, LF line
// ends (CR LF read too), written whole with mode 0600. The password is
// stored protected for this user, never in clear.

#include <array>
#include <optional>

#include <QByteArray>
#include <QString>

#include "controller/records.h"

constexpr int kMailEventCount = 14;

// What the e-mail page holds: the six texts as typed and whether each of the
// fourteen events (in the order of its list) is mailed.
struct MailPageValues {
    QString server;
    QString port;
    QString sender;
    QString recipients;
    QString userName;
    QString password;
    std::array<bool, kMailEventCount> events{};
};

// Begins a protected password value; '{' is outside the Base64 alphabet, so
// no value of the older unprotected form can begin with it.
extern const char kProtectedPasswordMarker[];

// The settings handed to the controller API: the port as a decimal number
// (blanks around it allowed), 0 for any other text; POP before SMTP off.
MAIL_INFO MailInfoFromValues(const MailPageValues& values);

// The stored form of a password: the marker and the Base64 of its UTF-8
// bytes protected for this user. nullopt, with the reason, when it cannot
// be protected.
std::optional<QString> StoredPassword(const QString& password, QString* reason = nullptr);

// The password a stored value holds. A protected value that cannot be opened
// (another user's, damaged) gives an empty password and the reason; any
// other value is the older form, the Base64 of the password's Latin-1 bytes,
// read leniently. Both end at the first zero byte.
QString PasswordFromStored(const QString& value, QString* reason = nullptr);

// The file's seven lines. The password is stored only with a user name.
// nullopt, with the reason, when the password cannot be protected.
std::optional<QByteArray> FormatMailSettings(const MailPageValues& values, QString* reason = nullptr);

// Applies the lines of a settings file to values: keys the file lacks leave
// their fields as they are, a later line of a key wins, lines of no key are
// skipped. A password that cannot be opened gives an empty password and its
// reason in passwordProblem.
void ParseMailSettings(const QByteArray& content, MailPageValues& values, QString* passwordProblem = nullptr);

// The content of a settings file; nullopt when it is missing, not a regular
// file, far larger than any settings file, or unreadable.
std::optional<QByteArray> ReadMailSettingsFile(const QString& path);

// Writes values to path atomically with mode 0600; on failure, false with
// the reason, and the file is as it was.
bool WriteMailSettingsFile(const QString& path, const MailPageValues& values, QString* reason = nullptr);
