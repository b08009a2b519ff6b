// The simulated enclosure keeps its configuration across runs in a state file,
// and a state file it cannot use costs nothing.

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "controller/config_write.h"
#include "controller/discovery.h"
#include "controller/module_state.h"
#include "controller/state_reading.h"
#include "platform/clock.h"
#include "simulator/scenario.h"
#include "simulator/sim_enclosure.h"
#include "simulator/sim_state.h"

namespace {

class SimStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(folder.isValid());
        sim::SetStateFolder(folder.path());
        platform::setClock(&clock);
        kvc::ResetDeviceLayer();
    }

    void TearDown() override
    {
        platform::setDriveLayer(nullptr);
        platform::setClock(nullptr);
        sim::SetStateFolder(QString());
    }

    std::unique_ptr<sim::SimEnclosure> start(std::string* notice = nullptr)
    {
        std::string error;
        auto enclosure = sim::OpenDemoEnclosure(error, notice);
        EXPECT_TRUE(enclosure) << error;
        return enclosure;
    }

    // Deletes the demo's RAID through the protocol, as the manager would.
    void deleteTheDemoRaid(sim::SimEnclosure& enclosure)
    {
        platform::setDriveLayer(&enclosure);
        kvc::ResetDeviceLayer();
        CONTROLLER_PORT_INFO out[4];
        ASSERT_EQ(kvc::ScanControllers(out), 1);
        const RAID_PORT r = out[0].raid[0];
        RAID_VOLUME v;
        std::memset(&v, 0, sizeof v);
        v.nLevel = r.nLevel;
        v.nMemberCount = r.nMemberCount;
        for (int m = 0; m < r.nMemberCount; ++m) {
            v.memberPort[m] = r.member[m].nPort;
            v.memberSize[m] = r.member[m].nSize;
        }
        ASSERT_TRUE(kvc::ConfigureRaid(0, 1, &v, 0, nullptr, 2));
        platform::setDriveLayer(nullptr);
    }

    QString statePath() { return sim::StateFilePath(QStringLiteral("demo")); }

    QTemporaryDir folder;
    platform::FakeClock clock;
};

TEST_F(SimStateTest, AConfigurationChangeOutlivesTheRun)
{
    auto first = start();
    EXPECT_FALSE(QFile::exists(statePath()));   // nothing to keep yet
    deleteTheDemoRaid(*first);
    ASSERT_TRUE(QFile::exists(statePath()));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"demo.state.json"});   // no leftovers

    std::string notice;
    auto second = start(&notice);
    EXPECT_TRUE(notice.empty()) << notice;
    EXPECT_EQ(sim::EnclosureStateJson(*second), sim::EnclosureStateJson(*first));
    EXPECT_EQ(second->controller(0).raids[0].presence, 0);
    EXPECT_EQ(second->driveCount(), first->driveCount());

    // The second run reaches the controller through the drives it left behind.
    platform::setDriveLayer(second.get());
    kvc::ResetDeviceLayer();
    CONTROLLER_PORT_INFO out[4];
    ASSERT_EQ(kvc::ScanControllers(out), 1);
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(out[0].disk[p].nState, DISK_SINGLE) << p;
}

TEST_F(SimStateTest, AStateItCannotUseIsSetAsideAndTheScenarioStarts)
{
    // A state saved from another enclosure: the demo with another serial.
    QByteArray other;
    {
        sim::SimEnclosure e;
        ASSERT_TRUE(sim::LoadScenarioJson(sim::DemoScenarioJson(), e, nullptr));
        e.controller(0).serial ^= 1;
        other = sim::EnclosureStateJson(e);
    }
    QByteArray good;
    {
        sim::SimEnclosure e;
        ASSERT_TRUE(sim::LoadScenarioJson(sim::DemoScenarioJson(), e, nullptr));
        good = sim::EnclosureStateJson(e);
    }
    QByteArray badPort = good;
    badPort.replace("\"port\": 2", "\"port\": 9");
    ASSERT_NE(badPort, good);
    // A disk taken out of its port that the scenario never put there, and
    // one that is no disk at all.
    QByteArray otherOut;
    {
        sim::SimEnclosure e;
        ASSERT_TRUE(sim::LoadScenarioJson(sim::DemoScenarioJson(), e, nullptr));
        e.controller(0).unplugDisk(4);
        e.controller(0).unplugged[4]->serial = "ND10K77342";
        otherOut = sim::EnclosureStateJson(e);
    }
    QByteArray noDiskOut = otherOut;
    noDiskOut.replace("\"unplugged\": {", "\"unplugged\": 5, \"x\": {");
    ASSERT_NE(noDiskOut, otherOut);

    const QByteArray bad[] = {"{ not json", good.left(good.size() / 2), other,    badPort, "{\"format\": 7}",
                              otherOut,     noDiskOut};
    int n = 0;
    for (const QByteArray& content : bad) {
        SCOPED_TRACE(n);
        QFile file(statePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        std::string notice;
        auto enclosure = start(&notice);
        ASSERT_TRUE(enclosure);
        EXPECT_NE(notice.find(statePath().toStdString()), std::string::npos) << notice;
        EXPECT_EQ(enclosure->controller(0).raids[0].presence, 1);   // as the scenario describes
        EXPECT_FALSE(QFile::exists(statePath()));
        const QString aside = statePath() + (n == 0 ? QString(".bad") : QStringLiteral(".bad-%1").arg(n + 1));
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << aside.toStdString();
        EXPECT_EQ(kept.readAll(), content);
        ++n;
    }

    // The next change starts a fresh state file; the set-aside ones stay.
    auto enclosure = start();
    deleteTheDemoRaid(*enclosure);
    EXPECT_TRUE(QFile::exists(statePath()));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 8);
}

TEST_F(SimStateTest, ASuspendedRebuildKeepsItsMemberAcrossRuns)
{
    sim::SimEnclosure first;
    ASSERT_TRUE(sim::LoadScenarioJson(sim::DemoScenarioJson(), first, nullptr));
    first.controller(0).startRebuild(0, 1);
    first.controller(0).suspendRebuild(0);
    const QByteArray saved = sim::EnclosureStateJson(first);

    // A file written before rebuilds could be suspended has no mark at all.
    QByteArray older;
    for (const QByteArray& line : saved.split('\n'))
        if (!line.contains("suspendedMark"))
            older += line + '\n';
    ASSERT_NE(older.size(), saved.size());

    const struct {
        const QByteArray* json;
        uint8_t resumedOn;
    } cases[] = {{&saved, 1}, {&older, 0}};
    for (const auto& c : cases) {
        sim::SimEnclosure second;
        ASSERT_TRUE(sim::LoadScenarioJson(sim::DemoScenarioJson(), second, nullptr));
        QString error;
        ASSERT_TRUE(sim::ApplyEnclosureState(*c.json, second, &error)) << error.toStdString();
        sim::SimRaid& r = second.controller(0).raids[0];
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.rebuildState, 0x0F);
        second.controller(0).resumeRebuild(0);
        EXPECT_EQ(r.rebuildState, c.resumedOn);
    }
}

// A disk the timeline took out leaves its port empty, which is no other
// disk: the state saved after it loads back over a fresh start of the
// scenario, the port still empty until the timeline puts the disk in again.
// A state of an older run, which names only the empty port, loads as well.
TEST_F(SimStateTest, AStateSavedAfterAnUnplugLoadsBack)
{
    QJsonObject scenario = QJsonDocument::fromJson(sim::DemoScenarioJson()).object();
    scenario.insert("timeline", QJsonArray{QJsonObject{{"at", 60000}, {"action", "unplug"}, {"port", 4}},
                                           QJsonObject{{"at", 120000}, {"action", "replug"}, {"port", 4}}});
    const QString file = folder.filePath(QStringLiteral("unplug.json"));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };
    write(file, QJsonDocument(scenario).toJson());
    const auto open = [&](std::string* notice) {
        std::string error;
        auto enclosure = sim::OpenScenarioEnclosure(file, error, notice);
        EXPECT_TRUE(enclosure) << error;
        return enclosure;
    };

    auto first = open(nullptr);
    ASSERT_TRUE(first);
    first->tick();
    clock.advance(60000);
    first->tick();
    ASSERT_EQ(first->controller(0).disks[4].state, 0);
    deleteTheDemoRaid(*first);
    ASSERT_EQ(first->controller(0).raids[0].presence, 0);
    const QString path = sim::StateFilePath(QStringLiteral("unplug"));
    QFile savedFile(path);
    ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
    const QByteArray saved = savedFile.readAll();
    ASSERT_EQ(saved, sim::EnclosureStateJson(*first));

    QJsonObject older = QJsonDocument::fromJson(saved).object();
    QJsonArray controllers = older.value("controllers").toArray();
    QJsonObject chip = controllers[0].toObject();
    QJsonArray disks = chip.value("disks").toArray();
    QJsonObject port4 = disks[4].toObject();
    port4.remove("unplugged");
    disks[4] = port4;
    chip.insert("disks", disks);
    controllers[0] = chip;
    older.insert("controllers", controllers);

    for (const QByteArray& state : {saved, QJsonDocument(older).toJson()}) {
        SCOPED_TRACE(state == saved ? "saved now" : "saved by an older run");
        write(path, state);
        std::string notice;
        auto second = open(&notice);
        ASSERT_TRUE(second);
        EXPECT_TRUE(notice.empty()) << notice;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"unplug.json", "unplug.state.json"}));
        const sim::SimController& again = second->controller(0);
        EXPECT_EQ(again.raids[0].presence, 0) << "the RAID configuration kept across runs";
        EXPECT_EQ(again.disks[4].state, 0) << "port 4 unplugged, as saved";
        EXPECT_EQ(sim::EnclosureStateJson(*second), saved);

        second->tick();
        clock.advance(120000);
        second->tick();
        EXPECT_EQ(again.disks[4].serial, "ND10K77341");
        EXPECT_NE(again.disks[4].state, 0);
    }
}

int ModeOf(const QString& path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// It holds the RAID passwords: a file for the owner alone, in folders made
// for the owner alone.
TEST_F(SimStateTest, TheStateIsTheOwnersAlone)
{
    const QString nested = folder.filePath(QStringLiteral("made/simulator"));
    sim::SetStateFolder(nested);
    deleteTheDemoRaid(*start());
    EXPECT_EQ(ModeOf(statePath()), 0600);
    EXPECT_EQ(ModeOf(nested), 0700);
    EXPECT_EQ(ModeOf(folder.filePath(QStringLiteral("made"))), 0700);

    // A state an earlier run left readable by all is the owner's once loaded,
    // and so is the file every later change writes over it.
    ASSERT_EQ(::chmod(QFile::encodeName(statePath()).constData(), 0644), 0);
    std::string notice;
    auto again = start(&notice);
    EXPECT_TRUE(notice.empty()) << notice;
    EXPECT_EQ(again->controller(0).raids[0].presence, 0);
    EXPECT_EQ(ModeOf(statePath()), 0600);
    ASSERT_EQ(::chmod(QFile::encodeName(statePath()).constData(), 0644), 0);
    QString error;
    ASSERT_TRUE(sim::SaveEnclosureState(*again, statePath(), &error)) << error.toStdString();
    EXPECT_EQ(ModeOf(statePath()), 0600);
}

// A save makes the folders it needs for the owner alone, under the usual
// mask of 022: where none of them is there yet, and after the folder went
// while the manager ran.
TEST_F(SimStateTest, ASaveMakesMissingFoldersTheOwnersAlone)
{
    const QString running = folder.filePath(QStringLiteral("running/simulator"));
    sim::SetStateFolder(running);
    auto enclosure = start();
    ASSERT_TRUE(QDir(folder.filePath(QStringLiteral("running"))).removeRecursively());

    const mode_t mask = ::umask(022);
    const QString fresh = folder.filePath(QStringLiteral("fresh/a/b"));
    QString error;
    EXPECT_TRUE(sim::SaveEnclosureState(*enclosure, fresh + "/demo.state.json", &error)) << error.toStdString();
    deleteTheDemoRaid(*enclosure);
    ::umask(mask);

    for (const QString& made : {folder.filePath(QStringLiteral("fresh")), folder.filePath(QStringLiteral("fresh/a")),
                                fresh, folder.filePath(QStringLiteral("running")), running})
        EXPECT_EQ(ModeOf(made), 0700) << made.toStdString();
    EXPECT_EQ(ModeOf(fresh + "/demo.state.json"), 0600);
    EXPECT_EQ(ModeOf(statePath()), 0600);
}

// A folder others may write could hold a state they made: it is neither read
// nor written, and the run says why.
TEST_F(SimStateTest, AStateFolderOthersMayWriteIsNotUsed)
{
    deleteTheDemoRaid(*start());
    const auto inode = [this] {
        struct stat st{};
        return ::lstat(QFile::encodeName(statePath()).constData(), &st) == 0 ? st.st_ino : 0;
    };
    const ino_t saved = inode();
    ASSERT_NE(saved, 0u);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);

    std::string notice;
    auto second = start(&notice);
    EXPECT_NE(notice.find(folder.path().toStdString() + " may be written by other users"), std::string::npos)
        << notice;
    EXPECT_EQ(second->controller(0).raids[0].presence, 1);   // as the scenario describes
    deleteTheDemoRaid(*second);
    EXPECT_EQ(inode(), saved);   // not written over
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"demo.state.json"});
}

// Something other than a regular file at the state's name is set aside
// without being read or waited on.
TEST_F(SimStateTest, AStateThatIsNoRegularFileIsSetAside)
{
    const QByteArray target = QFile::encodeName(folder.filePath(QStringLiteral("elsewhere.json")));
    const std::function<bool()> makers[] = {
        [&] { return ::mkfifo(QFile::encodeName(statePath()).constData(), 0600) == 0; },
        [&] { return ::symlink(target.constData(), QFile::encodeName(statePath()).constData()) == 0; },
    };
    for (const auto& make : makers) {
        QFile::remove(statePath());
        ASSERT_TRUE(make());
        std::string notice;
        auto enclosure = start(&notice);
        EXPECT_NE(notice.find(statePath().toStdString()), std::string::npos) << notice;
        EXPECT_EQ(enclosure->controller(0).raids[0].presence, 1);
        EXPECT_EQ(ModeOf(statePath()), -1);   // moved aside
    }
}

TEST_F(SimStateTest, StateFilesStayInTheirFolder)
{
    EXPECT_EQ(QFileInfo(sim::StateFilePath(QStringLiteral("../../etc/passwd"))).absolutePath(),
              QFileInfo(folder.path()).absoluteFilePath());
    sim::SetStateFolder(QString());
    EXPECT_TRUE(sim::StateFolder().endsWith(QStringLiteral("/simulator")));
}

}  // namespace
