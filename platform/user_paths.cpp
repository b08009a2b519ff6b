#include "platform/user_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <QDir>
#include <QStandardPaths>

namespace platform {

std::string RuntimeFolder()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg) {
        struct stat st{};
        if (::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
            && (st.st_mode & 077) == 0)
            return xdg;
    }
    // The toolkit makes /tmp/runtime-<user> with mode 0700 and checks its owner.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    QDir().mkpath(dir);
    return dir.toStdString();
}

std::string UserName()
{
    if (const passwd* pw = ::getpwuid(::getuid()))
        return pw->pw_name;
    return std::to_string(::getuid());
}

namespace {

bool IsWritableFolder(const std::string& path)
{
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)
           && ::access(path.c_str(), W_OK | X_OK) == 0;
}

// An XDG base folder: the variable when it holds an absolute path (a relative
// one is invalid and ignored), else the fallback below the home folder.
std::string XdgFolder(const char* variable, const char* belowHome)
{
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    std::string base = home && *home ? home : "";
    if (base.empty())
        if (const passwd* pw = ::getpwuid(::getuid()))
            base = pw->pw_dir;
    return base.empty() ? std::string() : base + "/" + belowHome;
}

std::string DataHome()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

}  // namespace

bool MakePrivateFolders(const std::string& path, std::string& reason)
{
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = "cannot make " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

std::string ConfigHome()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string ApplicationFolder(const std::string& programFolder, const std::string& appName, std::string* reason)
{
    if (IsWritableFolder(programFolder))
        return programFolder;
    std::string why;
    const std::string home = DataHome();
    if (home.empty()) {
        why = "no home folder for the data of " + appName;
    } else {
        const std::string folder = home + "/" + SafeFileName(appName);
        if (MakePrivateFolders(folder, why)) {
            if (IsWritableFolder(folder))
                return folder;
            why = folder + " is not a folder this user can write";
        }
    }
    if (reason)
        *reason = why;
    return std::string();
}

std::string SafeFileName(const std::string& name)
{
    std::string out;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                        || c == '-' || c == '_' || c == '.';
        out += ok ? c : '_';
    }
    if (out.empty() || out[0] == '.')
        out.insert(out.begin(), '_');
    return out;
}

}  // namespace platform
