#pragma once
// "setup.ini" as both programs read it. The installer writes it as UTF-8; a
// byte that belongs to no UTF-8 character is read as Latin-1, as files
// written by hand once were. A byte order mark at the start of the file is
// dropped; one inside a value is a character of that value. Which line gives
// a key is each program's own rule: the manager takes AppName, CompanyName
// and Version from any line (below), the installer reads a profile file
// (setup/setup_info.h) from the same lines.

#include <functional>

#include <QByteArrayView>
#include <QString>

class QIODevice;

// The text of the bytes of a line or a value, decoded as a whole: UTF-8,
// and each byte that is no part of a well-formed UTF-8 character as Latin-1.
QString DecodeSetupIniText(QByteArrayView bytes);

// Hands each line of the file to line, in order, its end included. Lines
// are read as through a buffer of 1024 bytes: a line longer than 1023 bytes
// arrives in pieces, each handed on as a line of its own and none ending
// inside a character. The file's byte order mark is dropped. A read that
// fails is skipped and the lines after it still count; a device that keeps
// failing ends the reading.
void ReadSetupIniLines(QIODevice& in, const std::function<void(const QString&)>& line);

// The one rule for control characters in the names setup.ini gives: C0 and
// C1 controls, DEL, and U+FEFF, which shows nothing yet makes two names that
// look alike differ. The installer refuses a name holding one, the manager
// leaves them out of its mail subject.
bool IsNameControl(QChar c);

struct ProductIdentity {
    QString appName;
    QString companyName;
    QString version;
};

// The manager's reading: each line simplified (white space trimmed, inner
// runs one blank); a line that starts with "AppName=", "CompanyName=" or
// "Version=" (in any case) sets that text to the rest, trimmed, in any
// section, a later line replacing an earlier one. A file that cannot be
// opened or is no regular file leaves the texts as they are.
void ReadSetupIni(const QString& path, ProductIdentity& identity);
// The same from a device open for reading.
void ReadSetupIni(QIODevice& in, ProductIdentity& identity);
