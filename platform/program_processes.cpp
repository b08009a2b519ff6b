#include "platform/program_processes.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include <QDir>
#include <QFile>

namespace platform {

std::vector<pid_t> ProcessesRunning(const QString& path)
{
    // The kernel names a process's program by its path with the links
    // resolved, and marks one whose file is gone.
    std::string program = QFile::encodeName(QDir::cleanPath(path)).toStdString();
    char resolved[PATH_MAX];
    if (::realpath(program.c_str(), resolved))
        program = resolved;
    const std::string gone = program + " (deleted)";

    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return found;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || st.st_uid != ::getuid())
            continue;
        char target[PATH_MAX + 16];
        const ssize_t n = ::readlink((folder + "/exe").c_str(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        const std::string exe(target, size_t(n));
        if (exe == program || exe == gone)
            found.push_back(pid_t(pid));
    }
    ::closedir(proc);
    return found;
}

}  // namespace platform
