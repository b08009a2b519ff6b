#include "platform/atomic_file.h"

#include <QSaveFile>

namespace platform {

bool WriteFileAtomically(const QString& path, const QByteArray& content, QString* reason,
                         std::optional<QFileDevice::Permissions> permissions)
{
    // QSaveFile writes a temporary file in the target's folder, flushes it to
    // the disk on commit and only then renames it over the target; a write
    // that is not committed removes the temporary file.
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && (!permissions || file.setPermissions(*permissions)) &&
                         file.write(content) == content.size() && file.commit();
    if (written)
        return true;
    const QString problem = file.errorString();
    file.cancelWriting();
    if (reason)
        *reason = QStringLiteral("cannot write %1: %2").arg(path, problem);
    return false;
}

}  // namespace platform
