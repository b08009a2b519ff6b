// Starting programs for real: detached, without a shell, as another user
// when asked; and the removal script run against a short-lived process.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "platform/file_lock.h"
#include "platform/process_start.h"
#include "setup/package_layout.h"
#include "setup/program_start.h"
#include "setup/removal_script.h"
#include "setup/setup_engine.h"
#include "setup_fixture.h"

namespace {

// Starts real processes and judges them by what they leave behind. The first half runs a probe
// script through RunProgram: the probe writes a report, then stays alive until a go file appears,
// so a test can look at the live process before letting it end. RunAsUser is checked through the
// status its callback returns. The second half installs and uninstalls a product in the private
// home, then lets the removal script run while a sleep process plays the installer it waits for.
// Order matters throughout: what the script must wait for has to exist before WriteRemovalBatch is
// called.
class ProgramStartTest : public SetupTest {
protected:
    // A script that writes what it was given and where it runs into out,
    // and then waits until go exists (at most 10 s).
    QString writeProbe(const QString& folder)
    {
        const QString probe = folder + "/probe";
        // The report is written to out.tmp and renamed, so a reader that sees out sees it whole.
        // Its lines are the argument count, each argument in brackets, the working folder, the
        // targets of streams 0 and 2, the uid, the gid, the groups, and two lines of environment.
        // Tests pick lines by position, so a change of order here must be followed in their
        // indexes.
        writeFile(probe,
                  "#!/bin/sh\n"
                  "out=\"$(dirname \"$0\")/out\"\n"
                  "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done\n"
                  "  pwd; readlink /proc/$$/fd/0; readlink /proc/$$/fd/2\n"
                  "  id -u; id -g; id -G\n"
                  "  echo \"HOME=$HOME USER=$USER LOGNAME=$LOGNAME\"\n"
                  "  echo \"RUNTIME=${XDG_RUNTIME_DIR-unset} SUDO=${SUDO_USER-unset}\"\n"
                  "} > \"$out.tmp\"\n"
                  "mv \"$out.tmp\" \"$out\"\n"
                  "i=0\n"
                  "while [ ! -e \"$(dirname \"$0\")/go\" ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i+1)); done\n");
        ::chmod(QFile::encodeName(probe).constData(), 0755);
        return probe;
    }

    // Empty lines are dropped, which loses nothing of the arguments: an empty one arrives as "[]".
    QStringList waitForOutput(const QString& folder)
    {
        EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(folder + "/out"); }));
        return QString::fromLocal8Bit(readFile(folder + "/out")).split('\n', Qt::SkipEmptyParts);
    }
};

TEST_F(ProgramStartTest, AProgramRunsDetachedWithItsArgumentsAsTheyAre)
{
    const QString folder = base() + "/run";
    QDir().mkpath(folder);
    platform::StartRequest request;
    request.program = writeProbe(folder);
    // One argument looks like an option, one holds shell syntax and one is empty. If a shell took
    // part, the second would create pwned in the working folder, which is "/", hence the check for
    // /pwned below.
    request.arguments = {"-i", "$(touch pwned); a b", ""};
    request.workingFolder = "/";
    request.quietStreams = true;

    const pid_t pid = RunProgram(request);
    ASSERT_GT(pid, 0);
    const QStringList out = waitForOutput(folder);
    // The session can be asked for only while the process lives, so this comes before the go file
    // is written.
    EXPECT_NE(::getsid(pid), ::getsid(0)) << "a session of its own";
    writeFile(folder + "/go", "");
    EXPECT_TRUE(WaitFor([&] { return Ended(pid); }));
    ASSERT_GE(out.size(), 7);
    EXPECT_EQ(out.mid(0, 7), QStringList({"3", "[-i]", "[$(touch pwned); a b]", "[]", "/", "/dev/null", "/dev/null"}));
    EXPECT_FALSE(QFileInfo::exists("/pwned"));
    // No user is given in this request, so the child is expected to see the test's own runtime
    // folder. This needs XDG_RUNTIME_DIR to be set here: the probe would print "unset" for a
    // missing variable, where qEnvironmentVariable gives an empty string.
    EXPECT_TRUE(out.contains(QString("RUNTIME=%1 SUDO=unset").arg(qEnvironmentVariable("XDG_RUNTIME_DIR"))));
}

TEST_F(ProgramStartTest, WhatCannotRunGivesZero)
{
    writeFile(base() + "/plain", "#!/bin/sh\nexit 0\n");  // not executable
    // Besides the missing and the non-executable file, a bare "sh" must fail too, which shows that
    // PATH is not searched; so must an empty name and a folder.
    for (const QString& program : {base() + "/missing", base() + "/plain", QString("sh"), QString(), base()}) {
        SCOPED_TRACE(program.toStdString());
        platform::StartRequest request;
        request.program = program;
        EXPECT_EQ(RunProgram(request), 0);
    }
    // The program can run, so a zero here comes from the working folder alone.
    platform::StartRequest request;
    request.program = "/bin/true";
    request.workingFolder = base() + "/no such folder";
    EXPECT_EQ(RunProgram(request), 0);
}

// As root the invoking user's ids and groups are taken on; any other user
// can only hand on the environment of its own ids.
TEST_F(ProgramStartTest, RunAsTheInvokingUser)
{
    const bool root = ::geteuid() == 0;
    const passwd* pw = root ? ::getpwnam("nobody") : ::getpwuid(::getuid());
    if (!pw)
        GTEST_SKIP() << "no user to run as";
    // The probe writes its report beside itself under the other user's ids, while QTemporaryDir
    // makes a folder for its owner alone; hence the wider mode.
    QTemporaryDir open(QDir::tempPath() + "/kvsetup-open-XXXXXX");
    ASSERT_TRUE(open.isValid());
    ::chmod(QFile::encodeName(open.path()).constData(), 0777);
    const QString runtime = open.path() + "/runtime";
    QDir().mkpath(runtime);
    ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), pw->pw_uid, pw->pw_gid), 0);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);

    // The home is invented, so finding it in the report shows that HOME comes from this structure.
    platform::InvokingUser user{QString::fromLocal8Bit(pw->pw_name), pw->pw_uid, pw->pw_gid, "/home/invoker", runtime};
    ::setenv("SUDO_USER", pw->pw_name, 1);
    platform::StartRequest request;
    request.program = writeProbe(open.path());
    request.user = user;
    // SUDO_USER is in this process's environment during the start, so "SUDO=unset" in the report
    // means it was taken out for the child.
    const pid_t pid = RunProgram(request);
    ::unsetenv("SUDO_USER");
    ASSERT_GT(pid, 0);
    const QStringList out = waitForOutput(open.path());
    writeFile(open.path() + "/go", "");
    EXPECT_TRUE(WaitFor([&] { return Ended(pid); }));
    ASSERT_GE(out.size(), 9);
    EXPECT_EQ(out.mid(4, 5), QStringList({QString::number(pw->pw_uid), QString::number(pw->pw_gid),
                                          root ? QString::number(pw->pw_gid) : out.at(6),
                                          "HOME=/home/invoker USER=" + user.name + " LOGNAME=" + user.name,
                                          "RUNTIME=" + runtime + " SUDO=unset"}));

    // A runtime folder that is not the user's own is not handed on.
    ::chmod(QFile::encodeName(runtime).constData(), 0755);
    // Both files must go before the second start: an old out would be read as the new report, and
    // an old go would let the probe end at once.
    QFile::remove(open.path() + "/out");
    QFile::remove(open.path() + "/go");
    const pid_t again = RunProgram(request);
    ASSERT_GT(again, 0);
    const QStringList out2 = waitForOutput(open.path());
    writeFile(open.path() + "/go", "");
    EXPECT_TRUE(WaitFor([&] { return Ended(again); }));
    EXPECT_TRUE(out2.contains("RUNTIME=unset SUDO=unset"));
}

// Work run as the user has the user's groups alone, none of root's
// supplementary ones. Root has none here, so it is given group 0 for the
// while, which may write a root:root folder of mode 0770.
TEST_F(ProgramStartTest, WorkRunAsTheUserHasTheUsersGroupsAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "taking on another user needs root";
    const platform::InvokingUser user{"scratch", 65534, 65534, base() + "/scratch", base() + "/run"};
    // getgrouplist returns -1 when the groups do not fit, so the assertion also guards the limit
    // of 256. The list is sorted because its order need not match that of getgroups.
    std::vector<gid_t> own(256);
    int count = int(own.size());
    ASSERT_GE(::getgrouplist("scratch", user.gid, own.data(), &count), 0);
    own.resize(size_t(count));
    std::sort(own.begin(), own.end());
    const QString rootOnly = base() + "/root-only";
    QDir().mkpath(rootOnly);
    giveTo(rootOnly, 0, 0);
    ASSERT_EQ(::chmod(QFile::encodeName(rootOnly).constData(), 0770), 0);
    const QByteArray made = QFile::encodeName(rootOnly + "/made");

    // setgroups changes every thread of the process: what was there is put
    // back exactly, whatever the test finds.
    std::vector<gid_t> before(size_t(std::max(0, ::getgroups(0, nullptr))));
    ASSERT_EQ(::getgroups(int(before.size()), before.data()), int(before.size()));
    const gid_t rootGroup = 0;
    ASSERT_EQ(::setgroups(1, &rootGroup), 0);
    // The two findings are separate bits of one status: 1 for wrong groups, 2 for a file created
    // in the root-only folder, 3 for both. The file can be created only through a leftover group
    // 0, since the user does not own the folder and others have no rights there.
    const int result = platform::RunAsUser(user, [&] {
        std::vector<gid_t> groups(size_t(std::max(0, ::getgroups(0, nullptr))));
        groups.resize(size_t(std::max(0, ::getgroups(int(groups.size()), groups.data()))));
        std::sort(groups.begin(), groups.end());
        const int fd = ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
        return (groups == own ? 0 : 1) | (fd >= 0 ? 2 : 0);
    });
    // Restored before anything is asserted about the result, so a failing check cannot leave later
    // tests running with group 0.
    const int restored = ::setgroups(before.size(), before.data());
    ASSERT_EQ(restored, 0);
    EXPECT_EQ(result, 0) << "1: groups other than the user's own, 2: the root-only folder written";
    EXPECT_FALSE(QFileInfo::exists(rootOnly + "/made"));
}

// A user the child cannot become ends in RunAsUser's failure, never in a
// status that reads as the work's result.
TEST_F(ProgramStartTest, AUserThatCannotBeTakenOnIsAFailure)
{
    // For calls such as setresuid and setresgid an id of -1 means "leave unchanged", so a switch
    // could seem to succeed with the old id still in force. The work returns 0, so -1 can come
    // only from RunAsUser itself.
    const platform::InvokingUser users[] = {
        {"scratch", uid_t(-1), 65534, base() + "/scratch", base() + "/run"},
        {"scratch", 65534, gid_t(-1), base() + "/scratch", base() + "/run"},
    };
    for (const platform::InvokingUser& user : users) {
        SCOPED_TRACE(user.uid == uid_t(-1) ? "no user id" : "no group id");
        EXPECT_EQ(platform::RunAsUser(user, [] { return 0; }), -1);
    }
}

class RemovalScriptTest : public SetupTest {
protected:
    // Gives the state the script starts from: the product is uninstalled, but its folder still
    // holds the installed setup. XDG_DATA_HOME has to be set before readInfo, whose result carries
    // the installation folder. beside.txt lies next to that folder and shows whether a deletion
    // reaches too far.
    SETUP_INFO removedInstallation()
    {
        // A blank and a quote in every path.
        ::setenv("XDG_DATA_HOME", QFile::encodeName(home() + "/it's a \"data\" home").constData(), 1);
        writePackage("[Startup]\nAppName=Kavrion HW RAID Manager\n");
        const SETUP_INFO info = readInfo();
        EXPECT_TRUE(InstallProduct(package(), info));
        writeFile(GetFolderOfPath(info.installFolder) + "beside.txt", "not ours");
        EXPECT_TRUE(UninstallProduct(info));
        EXPECT_TRUE(m_messages.empty());
        return info;
    }
};

TEST_F(RemovalScriptTest, TextQuotesEveryPathAndWaitsOnlyForAProcess)
{
    SETUP_INFO info;
    info.installFolder = "/o/it's \"x\"/KVC69X";
    info.appFileName = "KVRaidMgr";
    // Inside single quotes the shell takes everything literally except the single quote, which is
    // written by closing the quotes, adding \' and opening them again: it's becomes 'it'\''s'.
    // Double quotes stay as they are.
    const QByteArray text = RemovalScriptText(info, 4321);
    for (const char* line : {"d='/o/it'\\''s \"x\"/KVC69X'\n",
                             "while kill -0 4321 2>/dev/null || [ -d /proc/4321 ]; do\n",
                             "    rm -rf -- '/o/it'\\''s \"x\"/KVC69X/Uninstall'\n",
                             "    absent '/o/it'\\''s \"x\"/KVC69X/KVRaidMgr' &&\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    // None of these names a single process worth waiting for: kill takes 0 and negative numbers as
    // process groups, and process 1 does not end while the system runs.
    for (const pid_t none : {0, 1, -5})
        EXPECT_FALSE(RemovalScriptText(info, none).contains("kill")) << none;
}

TEST_F(RemovalScriptTest, RemovesTheFolderAfterTheInstallerUnlessTheManagerLeftData)
{
    for (const bool managerData : {false, true}) {
        SCOPED_TRACE(managerData);
        const SETUP_INFO info = removedInstallation();
        const QString d = info.installFolder;
        if (managerData)
            writeFile(d + "/KVRaidEvent.log", "the manager's log");

        QProcess installer;  // stands in for the installer that is ending
        // The process lives 0.3 s and the check comes after 0.1 s, so the script has had time to
        // start but must still be waiting.
        installer.start("/bin/sleep", {"0.3"});
        ASSERT_TRUE(installer.waitForStarted());
        ASSERT_TRUE(WriteRemovalBatch(info, pid_t(installer.processId())));
        EXPECT_EQ(modeOf(RemovalScriptPath(info)), 0700);
        QThread::msleep(100);
        EXPECT_TRUE(QFileInfo::exists(InstalledSetupPath(info))) << "waits while the installer lives";
        ASSERT_TRUE(installer.waitForFinished());

        // A folder can be removed only once it is empty, so the script's own file disappears
        // before the folder does. The final state is therefore waited for separately below.
        ASSERT_TRUE(
            WaitFor([&] { return !QFileInfo::exists(RemovalScriptPath(info)) && !QFileInfo::exists(d + "/Images"); }));
        if (managerData) {
            ASSERT_TRUE(WaitFor([&] { return listTree(d) == QStringList({"KVRaidEvent.log"}); }));
        } else {
            ASSERT_TRUE(WaitFor([&] { return !QFileInfo::exists(d); }));
        }
        EXPECT_EQ(readFile(GetFolderOfPath(d) + "beside.txt"), "not ours");
        EXPECT_TRUE(m_messages.empty());
        QDir(d).removeRecursively();
    }
}

// A process other than this one that holds path open; 0 when none does.
pid_t OpenerOf(const QString& path)
{
    for (const QString& process : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Names in /proc that are not numbers convert to 0 and are skipped. This process is
        // skipped as well, because the test itself holds the lock file open.
        const pid_t pid = process.toInt();
        if (pid <= 0 || pid == ::getpid())
            continue;
        const QString fds = "/proc/" + process + "/fd";
        // QDir::System is needed to list links whose target is no regular file or folder, such as
        // pipes and sockets.
        for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char target[4096];
            // readlink adds no terminating zero, so exactly n bytes are used.
            const ssize_t n = ::readlink(QFile::encodeName(fds + "/" + fd).constData(), target, sizeof target);
            if (n > 0 && QFile::decodeName(QByteArray(target, int(n))) == path)
                return pid;
        }
    }
    return 0;
}

// The script acts only on the folder the removal emptied. What was made in
// it while the script waited for the store's lock (held here as an
// installer holds it) is left whole: the script takes the lock before it
// looks, and then deletes nothing but itself.
TEST_F(RemovalScriptTest, WhatWasMadeInTheFolderMeanwhileIsLeftWhole)
{
    const QString store = home() + "/.config/KVSetup/registry.json";
    const struct {
        const char* name;
        std::function<void(const SETUP_INFO&, const QByteArray& registered)> make;
    } cases[] = {
        {"installed again", [&](const SETUP_INFO& info, const QByteArray&) {
             EXPECT_TRUE(InstallProduct(package(), info));
         }},
        {"a new folder at its name", [&](const SETUP_INFO& info, const QByteArray&) {
             QDir(info.installFolder).removeRecursively();
             writeFile(info.installFolder + "/Uninstall/notes.txt", "mine");
         }},
        {"registered again", [&](const SETUP_INFO&, const QByteArray& registered) { writeFile(store, registered); }},
        {"another setup put in its Uninstall folder", [&](const SETUP_INFO& info, const QByteArray&) {
             // The rename puts a different file at the same path, while the store stays as the
             // removal left it.
             writeFile(InstalledSetupPath(info) + ".new", "a later setup");
             ASSERT_EQ(::rename(QFile::encodeName(InstalledSetupPath(info) + ".new").constData(),
                                QFile::encodeName(InstalledSetupPath(info)).constData()),
                       0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home()).removeRecursively();
        writePackage(kIni);
        ASSERT_TRUE(InstallProduct(package(), readInfo()));
        // Read between installation and removal, so that the "registered again" case can put back
        // the very entries the removal took out.
        const QByteArray registered = readFile(store);
        const SETUP_INFO info = readInfo();
        ASSERT_TRUE(UninstallProduct(info));

        QProcess installer;  // stands in for the installer that is ending
        installer.start("/bin/sleep", {"60"});
        ASSERT_TRUE(installer.waitForStarted());
        platform::FileLock other;
        ASSERT_EQ(other.acquire(store + ".lock", 0), platform::FileLock::Result::Held);
        ASSERT_TRUE(WriteRemovalBatch(info, pid_t(installer.processId())));
        installer.kill();
        ASSERT_TRUE(installer.waitForFinished());
        pid_t script = 0;
        EXPECT_TRUE(WaitFor([&] { return (script = OpenerOf(store + ".lock")) > 0; })) << "waits for the lock";

        c.make(info, registered);
        // Recorded after the change and before the lock is released, which is the last moment the
        // script cannot have touched anything. KvUninst.sh is left out because the script deletes
        // it.
        QStringList made = listTree(info.installFolder);
        made.removeAll("KvUninst.sh");
        const QByteArray storeMade = readFile(store);
        other.release();
        // The comparison means something only after the script has ended; earlier it would pass
        // simply because nothing had happened yet.
        ASSERT_TRUE(script > 0 && WaitFor([&] { return Ended(script); }));
        EXPECT_EQ(listTree(info.installFolder), made);
        EXPECT_EQ(readFile(store), storeMade);
        EXPECT_FALSE(QFileInfo::exists(store + ".lock")) << "the script let the lock go";
        EXPECT_TRUE(m_messages.empty());
    }
}

TEST_F(RemovalScriptTest, WhatCannotBeWrittenIsReported)
{
    // Not even the parent folder exists, so the write must fail with one message and must not
    // create the path.
    SETUP_INFO info;
    info.installFolder = base() + "/gone/KVC69X";
    info.appFileName = "KVRaidMgr";
    info.appName = "Kavrion HW RAID Manager";
    info.appFolderName = "KVC69X";
    EXPECT_FALSE(WriteRemovalBatch(info, 0));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(base() + "/gone"));

    QDir().mkpath(info.installFolder);
    ::chmod(QFile::encodeName(info.installFolder).constData(), 0500);
    m_messages.clear();
    // Root may write despite mode 0500, so the failure can be provoked only when access reports
    // the folder as not writable.
    const bool writable = ::access(QFile::encodeName(info.installFolder).constData(), W_OK) == 0;  // root
    if (!writable) {
        EXPECT_FALSE(WriteRemovalBatch(info, 0));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_TRUE(m_messages[0].second.startsWith("Fail to write " + RemovalScriptPath(info) + "!"));
    }
    ::chmod(QFile::encodeName(info.installFolder).constData(), 0755);
}

}  // namespace
