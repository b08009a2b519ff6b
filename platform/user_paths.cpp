/*
 * Finds, makes and checks the folders a program uses on behalf of one user. Candidates are tried
 * in order of preference, and an empty string tells the caller that none will do. Two strengths of
 * check run through the code: a private folder gives group and others no permission at all and may
 * not be a link, while an own folder merely denies them writing and may be reached through a link.
 * The functions share no state; they read the environment, the password database and the file
 * system afresh on each call.
 */
#include "platform/user_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QDir>
#include <QFile>

namespace platform {

namespace {

// The toolkit's fallback, made and checked as the toolkit does (a wrong
// mode of a folder of ours is put right), but without its warning on every
// start without XDG_RUNTIME_DIR, which is every start under sudo.
std::string PrepareFallbackRuntimeFolder()
{
    // The result of mkdir is ignored on purpose: the folder may exist already, and the lstat that
    // follows decides in either case.
    const std::string folder = FallbackRuntimeFolder(UserName());
    ::mkdir(folder.c_str(), 0700);
    struct stat st{};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return std::string();
    // The mask 07777 takes in the sticky, setuid and setgid bits, so a folder of mode 1700 is put
    // right as well as one of 0755.
    if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        return std::string();
    return folder;
}

}  // namespace

std::string RuntimeFolder()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg) {
        struct stat st{};
        // Here stat follows links, so the variable may name a link to a fitting folder; the
        // candidates tried after it are examined with lstat, which does not.
        if (::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0)
            return xdg;
    }
    std::string folder = LoginRuntimeFolder(::getuid());
    if (folder.empty())
        folder = PrepareFallbackRuntimeFolder();
    return folder.empty() ? QDir::homePath().toStdString() : folder;
}

bool IsPrivateFolderOf(const std::string& path, uid_t uid)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 077) == 0;
}

std::string LoginRuntimeFolder(uid_t uid)
{
    const std::string folder = "/run/user/" + std::to_string(uid);
    return IsPrivateFolderOf(folder, uid) ? folder : std::string();
}

std::string FallbackRuntimeFolder(const std::string& user)
{
    return QFile::encodeName(QDir::tempPath()).toStdString() + "/runtime-" + user;
}

std::string UserSessionsFolder(std::string* reason)
{
    // A TMPDIR that leads nowhere gives the toolkit no folder at all.
    std::string temporary = QFile::encodeName(QDir::tempPath()).toStdString();
    if (temporary.empty() || temporary[0] != '/')
        temporary = "/tmp";
    const std::string folder = temporary + "/KVRaidMgr-" + std::to_string(::getuid());
    std::string why;
    const bool ok = PreparePrivateFolder(folder, why);
    if (reason)
        *reason = why;
    return ok ? folder : std::string();
}

bool PreparePrivateFolder(const std::string& folder, std::string& reason)
{
    reason.clear();
    // EEXIST is no failure yet, because something already standing there may still pass the checks
    // below. The message is built at once, before another call can change errno.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = "cannot make " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        reason = "cannot examine " + folder + ": " + std::strerror(errno);
    else if (S_ISLNK(st.st_mode))
        reason = folder + " is a link";
    else if (!S_ISDIR(st.st_mode))
        reason = folder + " is not a folder";
    else if (st.st_uid != ::getuid())
        reason = folder + " belongs to another user";
    else if ((st.st_mode & 077) != 0)
        reason = folder + " may be entered by other users";
    // The reason doubles as the verdict: it was cleared at the start, and each failed check fills
    // it.
    return reason.empty();
}

std::string UserName()
{
    if (const passwd* pw = ::getpwuid(::getuid()))
        return pw->pw_name;
    return std::to_string(::getuid());
}

bool IsWritableFolder(const std::string& path)
{
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)
           && ::access(path.c_str(), W_OK | X_OK) == 0;
}

namespace {

// An XDG base folder: the variable when it holds an absolute path (a relative
// one is invalid and ignored), else the fallback below the home folder.
std::string XdgFolder(const char* variable, const char* belowHome)
{
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/')
        return xdg;
    // HOME goes before the password database, so a caller can redirect the folder; the database
    // serves when HOME is unset or empty.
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
    // Each prefix that ends at a slash or at the end of the path is made in turn: "/a/b" gives
    // "/a" at 2 and "/a/b" at 4. Starting at 1 skips the root. A doubled or trailing slash merely
    // meets EEXIST again. EEXIST also covers a plain file, which PrepareOwnFolder catches
    // afterwards through IsOwnFolder.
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

bool IsOwnFolder(const std::string& path, std::string* reason)
{
    struct stat st{};
    std::string why;
    if (::stat(path.c_str(), &st) != 0)
        why = "cannot examine " + path + ": " + std::strerror(errno);
    else if (!S_ISDIR(st.st_mode))
        why = path + " is not a folder";
    else if (st.st_uid != ::getuid())
        why = path + " belongs to another user";
    else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        // Four octal digits and the terminator need five characters, since the mask limits the
        // value to 07777.
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        why = path + " may be written by other users (mode " + mode + ")";
    }
    if (reason)
        *reason = why;
    return why.empty();
}

bool PrepareOwnFolder(const std::string& path, std::string& reason)
{
    return MakePrivateFolders(path, reason) && IsOwnFolder(path, &reason);
}

std::string ApplicationFolder(const std::string& programFolder, const std::string& appName, std::string* reason)
{
    std::string why;
    // A program folder this user cannot write is no choice (a system-wide
    // installation), so it is passed over without a word.
    if (IsWritableFolder(programFolder) && IsOwnFolder(programFolder, &why))
        return programFolder;
    const std::string home = DataHome();
    std::string folder = home.empty() ? std::string() : home + "/" + SafeFileName(appName);
    std::string problem;
    // PrepareOwnFolder leaves problem empty on success and filled on failure, so the writability
    // test runs just for a folder that passed, and a non-empty problem below means no folder.
    if (folder.empty())
        problem = "no home folder for the data of " + appName;
    else if (PrepareOwnFolder(folder, problem) && !IsWritableFolder(folder))
        problem = folder + " is not a folder this user can write";
    if (!problem.empty()) {
        // An objection to the program folder may already stand in why; both are then kept, parted
        // by a semicolon. If the second folder works, the first objection is still reported.
        why += (why.empty() ? "" : "; ") + problem;
        folder.clear();
    }
    if (reason)
        *reason = why;
    return folder;
}

std::string SafeFileName(const std::string& name)
{
    std::string out;
    for (char c : name) {
        // The ranges are spelled out so that the locale has no say. Each byte is judged alone, so
        // a two-byte UTF-8 letter becomes two underscores.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                        || c == '-' || c == '_' || c == '.';
        out += ok ? c : '_';
    }
    // The leading underscore rules out an empty name, a hidden one and the special names: ""
    // becomes "_" and ".." becomes "_..".
    if (out.empty() || out[0] == '.')
        out.insert(out.begin(), '_');
    return out;
}

}  // namespace platform
