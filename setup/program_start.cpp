#include "setup/program_start.h"

#include "platform/setup_query.h"
#include "setup/accepted_record.h"
#include "setup/package_layout.h"

pid_t RunProgram(const platform::StartRequest& request)
{
    return platform::processStarter().start(request);
}

pid_t LaunchManager(const QString& sourceFolder, const SETUP_INFO* info)
{
    SETUP_INFO read;
    if (!info) {
        ReadSetupIni(sourceFolder, read);
        info = &read;
    }
    if (!AcceptSetupInfo(*info))
        return 0;
    platform::StartRequest request;
    request.program = ManagerPath(*info);
    // The manager is the user's program: started by root through sudo it
    // would write root's files into the user's session.
    request.user = platform::setupQuery().sudoUser();
    // Nothing of the installer's is held on to: a pipe the installer writes
    // into ("setup s | cat") ends when the installer does.
    request.quietStreams = true;
    return RunProgram(request);
}

pid_t RunServiceInstaller(const SETUP_INFO& info, const QString& argument)
{
    platform::StartRequest request;
    request.program = ServiceInstallerPath(info);
    request.arguments = QStringList{argument};
    return RunProgram(request);
}
