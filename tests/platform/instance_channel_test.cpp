// The close channel's socket name: readable where it fits, a digest of fixed
// length where a long title would pass the limit of a socket's address, and
// a short folder of the user's own where the runtime folder itself is too
// long. A link at the name is never followed.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/instance_channel.h"
#include "platform/user_paths.h"

namespace {

// The longest path a local socket takes.
constexpr size_t kMaxSocketPath = 107;

TEST(InstanceChannel, EveryNameFitsASocketAddress)
{
    const std::string runtime = "/run/user/1000";
    const std::string longTitle(247, 'n');
    const struct {
        std::string user;
        std::string title;
        std::string name;  // empty: a digest
    } cases[] = {
        {"alice", "Kavrion HW RAID Manager", runtime + "/KVRaidMgr-alice-Kavrion_HW_RAID_Manager.sock"},
        {"alice", std::string(71, 't'), runtime + "/KVRaidMgr-alice-" + std::string(71, 't') + ".sock"},
        {"alice", std::string(72, 't'), ""},
        {"alice", longTitle, ""},
        {std::string(64, 'u'), "Kavrion HW RAID Manager", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user + " / " + c.title);
        const std::string name = platform::InstanceChannelNameFor(c.user, runtime, c.title);
        EXPECT_LE(name.size(), kMaxSocketPath);
        EXPECT_EQ(name.rfind(runtime + "/KVRaidMgr-", 0), 0u);
        if (!c.name.empty())
            EXPECT_EQ(name, c.name);
        else
            EXPECT_EQ(name.size(), runtime.size() + 48) << name;
    }
    // Titles and users that differ beyond the bound keep names of their own.
    const auto name = [&](const std::string& user, const std::string& title) {
        return platform::InstanceChannelNameFor(user, runtime, title);
    };
    EXPECT_EQ(name("alice", longTitle), name("alice", longTitle));
    EXPECT_NE(name("alice", longTitle), name("alice", longTitle + "2"));
    EXPECT_NE(name("alice", longTitle), name("bob", longTitle));
}

// A runtime folder too long for any name in it (85 characters and more):
// the name lies in the user's own short folder, one for each runtime
// folder, user and title.
TEST(InstanceChannel, ALongRuntimeFolderNamesASocketInAShortFolderOfTheUsers)
{
    const std::string folder = "/tmp/KVRaidMgr-" + std::to_string(::getuid());
    const std::string runtime85 = "/run/user/1000/" + std::string(70, 'r');
    ASSERT_EQ(runtime85.size(), 85u);
    const std::string runtime200 = "/" + std::string(199, 'r');
    std::string reason = "stale";
    const std::string name = platform::InstanceChannelNameFor("alice", runtime85, "Kavrion HW RAID Manager", &reason);
    EXPECT_TRUE(reason.empty()) << reason;
    EXPECT_EQ(name.rfind(folder + "/", 0), 0u) << name;
    EXPECT_EQ(name.size(), folder.size() + 38) << name;
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 077, 0u);
    for (const auto& other : {platform::InstanceChannelNameFor("alice", runtime200, "Kavrion HW RAID Manager"),
                              platform::InstanceChannelNameFor("bob", runtime85, "Kavrion HW RAID Manager"),
                              platform::InstanceChannelNameFor("alice", runtime85, "Another Manager")}) {
        EXPECT_NE(other, name);
        EXPECT_EQ(other.rfind(folder + "/", 0), 0u) << other;
    }
}

// The short folder is made private, and taken only as the runtime folder is:
// a folder of this user's that no one else may enter, never a link.
TEST(InstanceChannel, TheShortFolderIsTheUsersOwnOrRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string base = QFile::encodeName(dir.path()).toStdString();
    std::string reason;
    const std::string made = base + "/made";
    EXPECT_TRUE(platform::PreparePrivateFolder(made, reason)) << reason;
    struct stat st {};
    ASSERT_EQ(::lstat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(platform::PreparePrivateFolder(made, reason)) << "taken again: " << reason;

    const std::string open = base + "/open";
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    const std::string link = base + "/link";
    ASSERT_EQ(::symlink(made.c_str(), link.c_str()), 0);
    const std::string file = base + "/file";
    QFile(QString::fromStdString(file)).open(QIODevice::WriteOnly);
    const struct {
        std::string folder;
        const char* said;
    } refused[] = {
        {open, "may be entered by other users"},
        {link, "is a link"},
        {file, "is not a folder"},
        {base + "/missing/below", "cannot make"},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(platform::PreparePrivateFolder(r.folder, reason)) << r.folder;
        EXPECT_NE(reason.find(r.said), std::string::npos) << reason;
        EXPECT_NE(reason.find(r.folder), std::string::npos) << reason;
    }
    if (::geteuid() == 0) {
        const std::string others = base + "/others";
        ASSERT_EQ(::mkdir(others.c_str(), 0700), 0);
        ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(platform::PreparePrivateFolder(others, reason));
        EXPECT_NE(reason.find("belongs to another user"), std::string::npos) << reason;
    }
}

// A manager with a long title, or in a long runtime folder, can listen, and
// is reached, under its name; a link at a name reaches nothing.
TEST(InstanceChannel, ALongNameIsListenedOnAndReachedAndALinkIsNot)
{
    int argc = 1;
    char program[] = "test_platform";
    char* argv[] = {program, nullptr};
    QCoreApplication app(argc, argv);
    const std::string title(240, 'n');
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(server.listen(QString::fromStdString(platform::InstanceChannelName(title))))
        << server.errorString().toStdString();
    EXPECT_TRUE(platform::InstanceChannelOpen(platform::InstanceChannelName(title)));
    EXPECT_FALSE(platform::InstanceChannelOpen(platform::InstanceChannelName(title + "2")));

    QTemporaryDir dir(QDir::tempPath() + "/kvchannel-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const std::string runtime = QFile::encodeName(dir.path()).toStdString() + "/" + std::string(90, 'r');
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    const std::string far = platform::InstanceChannelNameFor("alice", runtime, "Kavrion HW RAID Manager");
    QLocalServer farServer;
    farServer.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(farServer.listen(QString::fromStdString(far))) << farServer.errorString().toStdString();
    EXPECT_TRUE(platform::SendInstanceMessageTo(far, "close"));
    ASSERT_TRUE(farServer.waitForNewConnection(5000));
    QLocalSocket* accepted = farServer.nextPendingConnection();
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(accepted->waitForReadyRead(5000) || accepted->bytesAvailable() > 0);
    EXPECT_EQ(accepted->readAll(), QByteArray("close\n"));

    const std::string link = QFile::encodeName(dir.path()).toStdString() + "/link.sock";
    ASSERT_EQ(::symlink(far.c_str(), link.c_str()), 0);
    EXPECT_FALSE(platform::SendInstanceMessageTo(link, "close", 100));
    EXPECT_FALSE(platform::InstanceChannelOpen(link));
    EXPECT_FALSE(farServer.waitForNewConnection(0)) << "nothing reached the socket through the link";
    farServer.close();
}

// A local socket listening at path with this backlog, bound by hand (not
// through the toolkit); -1 when it cannot be.
int ListenAt(const std::string& path, int backlog)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0
        && (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A manager that is stopped still holds its socket, but its queue of
// connections fills: from then on every offer is answered Busy at once, the
// channel still counts as open, and a send gives up once its time on the
// clock has passed, never blocking in between.
TEST(InstanceChannel, AListenerThatTakesNoConnectionIsBusyAndNeverWaitedOn)
{
    QTemporaryDir dir(QDir::tempPath() + "/kvchannel-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/stopped.sock";
    const int listener = ListenAt(path, 0);  // never accepted from
    ASSERT_GE(listener, 0);

    platform::FakeClock fake;
    platform::setClock(&fake);
    int taken = 0;
    platform::ChannelAnswer answer = platform::ChannelAnswer::Taken;
    while (answer == platform::ChannelAnswer::Taken && taken < 64) {
        answer = platform::OfferInstanceMessage(path, "close");
        taken += answer == platform::ChannelAnswer::Taken;
    }
    EXPECT_GE(taken, 1) << "the queue takes a connection before it is full";
    EXPECT_EQ(answer, platform::ChannelAnswer::Busy);
    EXPECT_TRUE(platform::InstanceChannelOpen(path));
    EXPECT_FALSE(platform::SendInstanceMessageTo(path, "close", 300));
    EXPECT_EQ(fake.steadyMs(), 300) << "the time to give up is the clock's";
    platform::setClock(nullptr);

    ::close(listener);
    EXPECT_EQ(platform::OfferInstanceMessage(path, "close"), platform::ChannelAnswer::None);
    EXPECT_FALSE(platform::InstanceChannelOpen(path));
}

// An awaited request reaches the manager with its line before the message,
// on a connection held open until it is dropped: while it is, the manager
// sees its sender waiting, and from then on no longer. Asked for a given
// listener, it goes to no other.
TEST(InstanceChannel, AnAwaitedRequestIsHeldOpenUntilDroppedAndGoesToTheListenerNamed)
{
    QTemporaryDir dir(QDir::tempPath() + "/kvchannel-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/manager.sock";
    const int listener = ListenAt(path, 8);
    ASSERT_GE(listener, 0);
    // What the manager reads of one connection once its sender has done.
    const auto served = [listener](bool& waits) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        std::string read;
        char buffer[64];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            read.append(buffer, size_t(n));
        waits = platform::RequesterWaits(fd);
        ::close(fd);
        return read;
    };

    bool waits = false;
    platform::AwaitedRequest request;
    EXPECT_EQ(request.offer(path, "close", 1), platform::ChannelAnswer::None) << "init does not listen there";
    EXPECT_FALSE(request.held());
    EXPECT_EQ(served(waits), "");
    for (const pid_t named : {pid_t(0), ::getpid()}) {
        ASSERT_EQ(request.offer(path, "close", named), platform::ChannelAnswer::Taken);
        EXPECT_TRUE(request.held());
        EXPECT_EQ(served(waits), std::string(platform::kAwaitingLine) + "\nclose\n");
        EXPECT_TRUE(waits) << named;
    }
    request.drop();
    ASSERT_EQ(request.offer(path, "close"), platform::ChannelAnswer::Taken);
    request.drop();
    EXPECT_EQ(served(waits), std::string(platform::kAwaitingLine) + "\nclose\n");
    EXPECT_FALSE(waits) << "dropped before it was read";
    EXPECT_FALSE(platform::RequesterWaits(-1));
    ::close(listener);
}

}  // namespace
