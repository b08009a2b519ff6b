#include "app/setup_ini.h"

#include <QFile>

namespace {

// The rest of a line after a key, when the line starts with it.
bool TakeValue(const QString& line, const QLatin1String& key, QString& value)
{
    if (!line.startsWith(key, Qt::CaseInsensitive))
        return false;
    value = line.mid(key.size()).trimmed();
    return true;
}

}  // namespace

void ReadSetupIni(const QString& path, ProductIdentity& identity)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A line longer than the buffer arrives in pieces, each read as a line.
    char buffer[1024];
    while (!file.atEnd()) {
        const qint64 n = file.readLine(buffer, sizeof buffer);
        if (n < 0)
            break;
        const QString line = QString::fromLatin1(buffer, static_cast<int>(n)).simplified();
        if (line.isEmpty())
            continue;
        if (TakeValue(line, QLatin1String("AppName="), identity.appName))
            continue;
        if (TakeValue(line, QLatin1String("CompanyName="), identity.companyName))
            continue;
        TakeValue(line, QLatin1String("Version="), identity.version);
    }
}
