#include "setup/accepted_record.h"

#include <sys/stat.h>

#include <QFile>
#include <QString>

#include "setup/package_layout.h"
#include "setup/setup_message.h"

namespace {

bool IsLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Following a linked folder would copy into, or delete from, a folder that
// is not the installation's own.
bool RefuseLinkedFolders(const SETUP_INFO& info)
{
    for (const QString& folder : {info.installFolder, UninstallFolder(info), ImagesFolder(info)}) {
        if (IsLink(folder)) {
            ShowFailMessage(
                SetupEngine::tr("The folder %1 is a symbolic link; the setup leaves it alone.").arg(folder));
            return true;
        }
    }
    return false;
}

}  // namespace

bool AcceptSetupInfo(const SETUP_INFO& info)
{
    QString message;
    if (!ValidateSetupInfo(info, &message)) {
        ShowFailMessage(message);
        return false;
    }
    return !RefuseLinkedFolders(info);
}
