// The close channel's socket name: readable where it fits, a digest of fixed
// length where a long title would pass the limit of a socket's address.

#include <QCoreApplication>
#include <QLocalServer>

#include <gtest/gtest.h>

#include "platform/instance_channel.h"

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

// A manager with a long title can listen, and is reached, under its name.
TEST(InstanceChannel, ALongTitleIsListenedOnAndReached)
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
    EXPECT_FALSE(platform::InstanceChannelOpen(platform::InstanceChannelName(title + "2"), 100));
}

}  // namespace
