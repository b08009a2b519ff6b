#pragma once
// The product identity in "setup.ini": the keys AppName, CompanyName and
// Version, wherever they stand in the file. The file is UTF-8, as the
// installer reads it; a byte that belongs to no UTF-8 character is read as
// Latin-1.

#include <QString>

class QIODevice;

struct ProductIdentity {
    QString appName;
    QString companyName;
    QString version;
};

// Reads the file; a file that cannot be opened or is no regular file leaves
// the texts as they are.
void ReadSetupIni(const QString& path, ProductIdentity& identity);
// The same from a device open for reading. A read that fails is skipped and
// the lines after it still count; a device that keeps failing ends the
// reading.
void ReadSetupIni(QIODevice& in, ProductIdentity& identity);
