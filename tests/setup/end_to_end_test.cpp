// Installing from a package folder and removing again, for real: the
// system's setup query in a private home, the settings store's file, real
// processes started; only the clock is a fake.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "platform/registry_store.h"
#include "setup/engine_flags.h"
#include "setup/package_layout.h"
#include "setup/removal_script.h"
#include "setup/setup_engine.h"
#include "setup_fixture.h"

namespace {

class EndToEndTest : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        // A blank and a quote in every path of the installation.
        m_data = home() + "/it's a \"data\" home";
        ::setenv("XDG_DATA_HOME", QFile::encodeName(m_data).constData(), 1);
        QDir().mkpath(home() + "/Desktop");
    }

    QString d() const { return m_data + "/KVC69X"; }

    QStringList entries() const
    {
        QStringList out;
        for (const QString& e : TreeWithModes(home() + "/Desktop"))
            out << "Desktop/" + e;
        for (const QString& e : TreeWithModes(m_data + "/applications"))
            out << "applications/" + e;
        for (const QString& e : TreeWithModes(home() + "/.config/autostart"))
            out << "autostart/" + e;
        return out;
    }

    QString m_data;
};

TEST_F(EndToEndTest, SilentInstallationAgainAndRemoval)
{
    writePackage(kIni);
    writeFile(m_data + "/beside.txt", "not ours");
    const QStringList tree = InstalledTree();
    const QStringList allEntries = {"Desktop/" + kApp + ".desktop 755", "applications/" + kApp + "/",
                                    "applications/" + kApp + "/" + kApp + ".desktop 644",
                                    "applications/" + kApp + "/Uninstall.desktop 644",
                                    "autostart/" + kApp + ".desktop 644"};
    const QString key = kBase + "Uninstall\\KVC69X";
    const QStringList store = {kBase + "Run",
                               kBase + "Run | " + kApp + " | REG_SZ | \"" + d() + "/KVRaidMgr\" min",
                               kBase + "Uninstall",
                               kWowBase + "Run",
                               kWowBase + "Uninstall",
                               key,
                               key + " | UninstallString | REG_SZ | \"" + d() + "/Uninstall/setup\" delpkg",
                               key + " | DisplayName | REG_SZ | " + kApp,
                               key + " | DisplayIcon | REG_SZ | " + d() + "/Uninstall/setup",
                               key + " | Publisher | REG_SZ | Kavrion Technology Corp.",
                               key + " | DisplayVersion | REG_SZ | 1.00.00",
                               key + " | DesktopFolder | REG_SZ | " + home() + "/Desktop",
                               key + " | MenuFolder | REG_SZ | " + m_data + "/applications",
                               key + " | AutostartFolder | REG_SZ | " + home() + "/.config/autostart"};
    platform::FileRegistryStore file(home() + "/.config/KVSetup/registry.json");

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(SilentInstall(package()));
        EXPECT_TRUE(m_messages.empty());
        EXPECT_EQ(TreeWithModes(d()), tree);
        EXPECT_EQ(entries(), allEntries);
        EXPECT_EQ(dump(file), store);
        EXPECT_EQ(modeOf(home() + "/.config/KVSetup/registry.json"), 0600);
    }
    const QString q = "/it's a \\\\\"data\\\\\" home/KVC69X";  // the data home as quoted in Exec
    EXPECT_EQ(readFile(m_data + "/applications/" + kApp + "/Uninstall.desktop"),
              ("[Desktop Entry]\nType=Application\nName=Uninstall " + kApp + "\nExec=\"" + home() + q
               + "/Uninstall/setup\" delpkg\nIcon=" + d() + "/Images/Raidlogo.png\nTerminal=false\n"
               + "Categories=System;\nX-KVSetup-Installation=" + d() + "\n")
                  .toUtf8());
    EXPECT_TRUE(readFile(home() + "/.config/autostart/" + kApp + ".desktop")
                    .contains(("\nExec=\"" + home() + q + "/KVRaidMgr\" min\n").toUtf8()));

    // The user's own entry of the same name, in place of the installation's.
    QFile::remove(home() + "/Desktop/" + kApp + ".desktop");
    writeFile(home() + "/Desktop/" + kApp + ".desktop", "[Desktop Entry]\nName=my own\n");

    const SETUP_INFO info = readInfo();
    ASSERT_TRUE(UninstallProduct(info));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(listTree(d()), QStringList({"Images/", "Uninstall/", "Uninstall/setup", "Uninstall/setup.ini",
                                          "Uninstall/setupCHS.dll", "Uninstall/setupCHT.dll", "Uninstall/setupDEU.dll",
                                          "Uninstall/setupENU.dll", "Uninstall/setupJPN.dll"}));
    EXPECT_EQ(entries(), QStringList({"Desktop/" + kApp + ".desktop 644"}));
    EXPECT_EQ(readFile(home() + "/Desktop/" + kApp + ".desktop"), "[Desktop Entry]\nName=my own\n");
    EXPECT_EQ(dump(file), store.mid(0, 1) + store.mid(2, 3));

    // The removal script, once the installer has ended, leaves nothing.
    QProcess installer;
    installer.start("/bin/sleep", {"0.2"});
    ASSERT_TRUE(installer.waitForStarted());
    ASSERT_TRUE(WriteRemovalBatch(info, pid_t(installer.processId())));
    ASSERT_TRUE(installer.waitForFinished());
    EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(d()); }));
    EXPECT_EQ(listTree(m_data), QStringList({"applications/", "beside.txt"}));
}

// A script standing in for the service installer logs every run: "-i" on
// the first installation, "-k", "-u" and "-i" on the next, "-k" and "-u" on
// the removal.
TEST_F(EndToEndTest, TheServiceInstallerRunsInItsTurns)
{
    SetEngineFlags(0, 1);
    writePackage(kIni);
    const QString log = base() + "/service.log";
    writeFile(package() + "Application/Ulvasetup", ("#!/bin/sh\necho \"$1\" >> '" + log + "'\n").toUtf8());
    auto lines = [&] { return QString::fromUtf8(readFile(log)).split('\n', Qt::SkipEmptyParts); };

    // The runs are not waited for: before each pause, and at the end, the
    // test waits until every run so far has written its line, so the lines
    // keep their order.
    struct CountingStarter : platform::ProcessStarter {
        pid_t start(const platform::StartRequest& r) override
        {
            ++starts;
            return real.start(r);
        }
        platform::LinuxProcessStarter real;
        int starts = 0;
    } starter;
    platform::setProcessStarter(&starter);
    auto allWritten = [&] { return WaitFor([&] { return lines().size() >= starter.starts; }); };
    m_clock.setOnPause([&](int64_t) { EXPECT_TRUE(allWritten()); });

    ASSERT_TRUE(InstallProduct(package(), readInfo()));
    ASSERT_TRUE(allWritten());
    EXPECT_EQ(lines(), QStringList({"-i"}));
    ASSERT_TRUE(InstallProduct(package(), readInfo()));
    ASSERT_TRUE(allWritten());
    EXPECT_EQ(lines(), QStringList({"-i", "-k", "-u", "-i"}));
    ASSERT_TRUE(UninstallProduct(readInfo()));
    ASSERT_TRUE(allWritten());
    EXPECT_EQ(lines(), QStringList({"-i", "-k", "-u", "-i", "-k", "-u"}));
    m_clock.setOnPause({});
    EXPECT_TRUE(m_messages.empty());
}

// A store that is damaged, or is not a file at all, is found out before the
// first change: neither an installation nor a removal copies, deletes or
// waits on anything, and the message names the store and the reason.
TEST_F(EndToEndTest, AStoreThatCannotBeReadStopsInstallationAndRemovalBeforeAnyChange)
{
    writePackage(kIni);
    ASSERT_TRUE(SilentInstall(package()));
    writeFile(package() + "Application/KVRaidMgr", "manager 2\n");
    const QString store = home() + "/.config/KVSetup/registry.json";
    const QByteArray good = readFile(store);
    const QStringList tree = TreeWithModes(d());
    const QStringList made = entries();
    const struct {
        const char* name;
        std::function<void()> put;
        const char* reason;
    } kinds[] = {
        {"not JSON", [&] { writeFile(store, "{ \"keys\": ["); }, "damaged"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(store).constData(), 0600), 0); }, "not a regular file"},
        {"a folder", [&] { QDir().mkpath(store); }, "not a regular file"},
        {"a link to a whole store",
         [&] {
             writeFile(base() + "/store-copy.json", good);
             ASSERT_TRUE(QFile::link(base() + "/store-copy.json", store));
         },
         "not a regular file"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        QFile::remove(store);
        k.put();
        m_messages.clear();
        const SETUP_INFO info = readInfo();
        EXPECT_FALSE(InstallProduct(package(), info));
        EXPECT_FALSE(UninstallProduct(info));
        ASSERT_EQ(m_messages.size(), 2u);
        for (const auto& m : m_messages)
            EXPECT_TRUE(m.second.contains(store) && m.second.contains(k.reason)) << m.second.toStdString();
        EXPECT_EQ(TreeWithModes(d()), tree);
        EXPECT_EQ(readFile(ManagerPath(info)), "manager program\n") << "the old manager stays";
        EXPECT_EQ(entries(), made);
        QDir(store).removeRecursively();
    }
    QFile::remove(store);
    writeFile(store, good);
    EXPECT_TRUE(UninstallProduct(readInfo()));
}

// Installers of other sessions change the same store. While another process
// holds the store's lock, a change waits on the clock and touches nothing,
// then goes on once the other lets go; held past the bound, the change is
// refused with a message and nothing changes.
TEST_F(EndToEndTest, AChangeWaitsWhileAnotherProcessChangesTheStore)
{
    writePackage(kIni);
    const QString store = home() + "/.config/KVSetup/registry.json";
    QDir().mkpath(home() + "/.config/KVSetup");
    // The other installer's hold: its own open file of the lock.
    const auto holdStore = [&] {
        const int fd = ::open(QFile::encodeName(store + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
        return fd;
    };
    int other = holdStore();
    int pauses = 0;
    m_clock.setOnPause([&](int64_t) {
        EXPECT_FALSE(QFileInfo::exists(d())) << "nothing copied while the other holds the store";
        EXPECT_FALSE(QFileInfo::exists(store));
        if (++pauses == 3)
            ::close(other);
    });
    ASSERT_TRUE(SilentInstall(package()));
    m_clock.setOnPause({});
    EXPECT_EQ(pauses, 3);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(TreeWithModes(d()), InstalledTree());
    EXPECT_FALSE(QFileInfo::exists(store + ".lock")) << "its last holder deletes the lock file";

    other = holdStore();
    const QStringList before = TreeWithModes(home());
    const QByteArray registered = readFile(store);
    const int64_t start = m_clock.steadyMs();
    EXPECT_FALSE(UninstallProduct(readInfo()));
    EXPECT_EQ(m_clock.steadyMs() - start, 30000);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].second, "Another installation or removal is changing the settings store " + store
                                        + "; nothing was changed. Try again once it has ended.");
    EXPECT_EQ(TreeWithModes(home()), before);
    EXPECT_EQ(readFile(store), registered);
    ::close(other);
    m_messages.clear();
    EXPECT_TRUE(UninstallProduct(readInfo()));
    EXPECT_TRUE(m_messages.empty());
}

}  // namespace
