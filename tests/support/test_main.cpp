// Common entry point: a private runtime folder (mode 0700) and a private
// temporary folder for every test program, so locks and sockets never meet
// another user's or another run's: a manager's lock of every session of its
// user lies in the temporary folder. The temporary folder is open to every
// user, as /tmp is, for the tests that run programs as other users.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    char dir[] = "/tmp/kvtest-XXXXXX";
    if (mkdtemp(dir)) {
        chmod(dir, 0700);
        setenv("XDG_RUNTIME_DIR", dir, 1);
    }
    char tmp[] = "/tmp/kvtmp-XXXXXX";
    if (mkdtemp(tmp)) {
        chmod(tmp, 01777);
        setenv("TMPDIR", tmp, 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::string cleanup = std::string("rm -rf ") + dir + " " + tmp;
    if (std::system(cleanup.c_str()) != 0)
        return rc ? rc : 1;
    return rc;
}
