// A kill at a chosen moment, for the tests of interrupted installations and
// removals. Loaded into a program with LD_PRELOAD, it counts the calls that
// would change a folder below KV_KILL_BELOW (making an entry that is not
// there, renaming or deleting one that is) and ends the process with SIGKILL
// just before the KV_KILL_AT-th of them. The programs the process starts
// run without it.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// Plain data: set before any constructor of this library's could run.
const char* g_below = nullptr;
size_t g_belowSize = 0;
long g_killAt = 0;
long g_count = 0;

__attribute__((constructor)) void Arm()
{
    const char* below = std::getenv("KV_KILL_BELOW");
    const char* at = std::getenv("KV_KILL_AT");
    if (below && *below && at) {
        g_below = ::strdup(below);
        g_belowSize = std::strlen(below);
        g_killAt = std::strtol(at, nullptr, 10);
    }
    for (const char* name : {"LD_PRELOAD", "KV_KILL_BELOW", "KV_KILL_AT"})
        ::unsetenv(name);
}

// Only full paths count: the installer names every path in full.
bool Below(const char* path)
{
    return g_below && path && path[0] == '/' && std::strncmp(path, g_below, g_belowSize) == 0;
}

bool Exists(const char* path)
{
    struct stat st {};
    return ::fstatat(AT_FDCWD, path, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Counts a change; the chosen one never happens.
void Change(bool counts)
{
    if (counts && g_killAt > 0 && ++g_count == g_killAt)
        ::raise(SIGKILL);
}

template <typename F>
F Next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to)
{
    Change(Below(from) && Exists(from));
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromfd, const char* from, int tofd, const char* to)
{
    Change(Below(from) && Exists(from));
    return Next<int (*)(int, const char*, int, const char*)>("renameat")(fromfd, from, tofd, to);
}

int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned int flags)
{
    Change(Below(from) && Exists(from));
    return Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(fromfd, from, tofd, to, flags);
}

int unlink(const char* path)
{
    Change(Below(path) && Exists(path));
    return Next<int (*)(const char*)>("unlink")(path);
}

int unlinkat(int dirfd, const char* path, int flags)
{
    Change(Below(path) && Exists(path));
    return Next<int (*)(int, const char*, int)>("unlinkat")(dirfd, path, flags);
}

int rmdir(const char* path)
{
    Change(Below(path) && Exists(path));
    return Next<int (*)(const char*)>("rmdir")(path);
}

int mkdir(const char* path, mode_t mode)
{
    Change(Below(path) && !Exists(path));
    return Next<int (*)(const char*, mode_t)>("mkdir")(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode)
{
    Change(Below(path) && !Exists(path));
    return Next<int (*)(int, const char*, mode_t)>("mkdirat")(dirfd, path, mode);
}

}  // extern "C"
