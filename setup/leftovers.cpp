/*
 * Removes temporary files left beside the files an installation writes.
 * DeleteInstallationLeftovers gathers the written names by folder, and DeleteLeftoverTemporaries
 * then scans each folder once for temporaries of those names.
 */
#include "setup/leftovers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include "platform/atomic_file.h"
#include "platform/setup_query.h"
#include "setup/package_layout.h"

bool DeleteLeftoverTemporaries(const QString& folder, const QStringList& names)
{
    const QSet<QString> targets(names.begin(), names.end());
    bool ok = true;
    // Hidden is needed because the temporary names start with a dot.
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const QString target = platform::TargetOfTemporaryName(entry);
        if (target.isEmpty() || !targets.contains(target))
            continue;
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + entry);
        struct stat st {};
        // lstat does not follow links, so a link with a matching name is seen as a link and stays.
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // A file that has vanished since the listing counts as deleted.
        if (::unlink(path.constData()) != 0 && errno != ENOENT)
            ok = false;
    }
    return ok;
}

bool DeleteInstallationLeftovers(const SETUP_INFO& info)
{
    // Every file an installation writes, by folder; the service installer
    // counts whether or not this road copies it.
    QMap<QString, QStringList> names;
    for (const PackageFile& file : PackageFiles(QString(), info, true)) {
        const QFileInfo target(file.target);
        names[target.path()] << target.fileName();
    }
    names[info.installFolder] << QFileInfo(RemovalScriptPath(info)).fileName();
    const QFileInfo store(platform::setupQuery().storePath());
    names[store.path()] << store.fileName();

    bool ok = true;
    // The call stands before "&& ok" so that a failure in one folder does not keep the remaining
    // ones from being cleaned.
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        ok = DeleteLeftoverTemporaries(it.key(), it.value()) && ok;
    return ok;
}
