#include "app/setup_ini.h"

#include <QFile>

namespace {

// A device whose reads fail this many times in a row is given up.
constexpr int kMaxFailedReads = 16;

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
    ReadSetupIni(file, identity);
}

void ReadSetupIni(QIODevice& in, ProductIdentity& identity)
{
    // A line longer than the buffer arrives in pieces, each read as a line.
    char buffer[1024];
    int failed = 0;
    while (!in.atEnd()) {
        const qint64 n = in.readLine(buffer, sizeof buffer);
        if (n < 0) {
            if (++failed >= kMaxFailedReads)
                break;
            continue;
        }
        failed = 0;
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
