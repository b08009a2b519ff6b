#pragma once
// Starting the programs of an installation: the manager and the service
// installer. Nothing started is ever waited for.

#include <sys/types.h>

#include <QString>
#include <QStringList>

#include "platform/process_start.h"
#include "setup/setup_info.h"

// Starts a program (platform/process_start.h): its process id, or 0 when it
// could not be started.
pid_t RunProgram(const platform::StartRequest& request);

// Starts the manager D/<APPFileName> without arguments (its window shown),
// in a session of its own with its standard input, output and error on
// /dev/null. A null record is read from the source folder's setup.ini
// first. Under sudo the manager runs as the invoking user, never as root. 0
// for an invalid record.
pid_t LaunchManager(const QString& sourceFolder, const SETUP_INFO* info);

// Runs D/Ulvasetup with one argument ("-i", "-k" or "-u"), as this process's
// user.
pid_t RunServiceInstaller(const SETUP_INFO& info, const QString& argument);
