#pragma once
// The product identity in "setup.ini": the keys AppName, CompanyName and
// Version, wherever they stand in the file.

#include <QString>

struct ProductIdentity {
    QString appName;
    QString companyName;
    QString version;
};

// Reads the file; a file that cannot be opened leaves the texts as they are.
void ReadSetupIni(const QString& path, ProductIdentity& identity);
