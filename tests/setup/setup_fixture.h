#pragma once
// A private home for every setup test: HOME and the XDG folders point into a
// temporary folder, the scope is the user's, and the engine's messages are
// recorded. Nothing reaches the real home, /opt or /var/lib.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/process_start.h"
#include "platform/registry_store.h"
#include "platform/setup_query.h"
#include "setup/setup_info.h"

// The two registry base paths, as the tests expect them.
inline const QString kBase = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
inline const QString kWowBase = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\";

// The product of the test packages, and the full setup.ini of the default one.
inline const QString kApp = "Kavrion HW RAID Manager";
inline const QString kIni =
    "[Customized_Setting]\nAPPFolderName=KVC69X\nAPPFileName=KVRaidMgr\n"
    "[Startup]\nAppName=Kavrion HW RAID Manager\nCompanyName=Kavrion Technology Corp.\n"
    "Version=1.00.00\n";

// Readable failures: gtest shows a QString as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString base() const { return m_dir.path(); }
    QString home() const { return base() + QStringLiteral("/home"); }
    QString package() const { return base() + QStringLiteral("/pkg/"); }

    // Writes a package: setup, setup.ini (the given text), the five language
    // files, Application/<manager> and the given images.
    void writePackage(const QString& ini = QString(), const QStringList& images = {"Raidlogo.png", "Info.png"},
                      const QString& manager = QStringLiteral("KVRaidMgr"));
    // Answers from a fake query and a fake store below base()/fake.
    void useFakes();

    static void writeFile(const QString& path, const QByteArray& bytes);
    static QByteArray readFile(const QString& path);
    static int modeOf(const QString& path);  // permission bits, -1 when missing
    // Gives a folder below base() to another user (as root), and lets
    // everyone pass through the folders above it.
    void giveTo(const QString& folder, uid_t uid, gid_t gid) const;
    // Every entry below a folder, relative, sorted; folders end in '/'.
    static QStringList listTree(const QString& folder);
    // The same with each file's mode after its name ("setup 755").
    static QStringList TreeWithModes(const QString& folder);
    // What TreeWithModes shows of the default package installed, with the
    // service installer on NT 6.
    static QStringList InstalledTree(bool nt6 = false);
    // The store as lines "key" and "key | name | type | data".
    static QStringList dump(platform::RegistryStore& store);

    SETUP_INFO readInfo();

    // What real processes do is waited for by polling briefly: until done()
    // holds or ms have passed.
    static bool WaitFor(const std::function<bool()>& done, int ms = 10000);
    // Whether the process has ended: gone, or a zombie nobody reaped yet.
    static bool Ended(pid_t pid);

    // Starts nothing: every start is recorded by m_starter.
    void useFakeStarter();

    std::vector<std::pair<QString, QString>> m_messages;  // caption, text
    // Every pause of the engine passes through this clock, instantly.
    platform::FakeClock m_clock;
    std::unique_ptr<platform::FakeProcessStarter> m_starter;
    std::unique_ptr<platform::FakeSetupQuery> m_query;
    std::unique_ptr<platform::FakeRegistryStore> m_store;

private:
    QTemporaryDir m_dir;
};
