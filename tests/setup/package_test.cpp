// The built package, end to end: what it holds, "setup s" run from it into a
// private home without a display, a second copy that ends at once, and the
// removal wizard run in process from the installation's Uninstall folder,
// whose script finishes once the stand-in for the program has ended.

#include <sys/stat.h>

#include <functional>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "platform/instance_lock.h"
#include "platform/registry_store.h"
#include "setup/package_layout.h"
#include "setup_app_fixture.h"

namespace {

const QString kPackage = QStringLiteral(KV_PACKAGE_DIR);

class PackageTest : public SetupAppTest {
protected:
    // Runs the package's setup in the private home; its exit status, or -1
    // when it did not end within a minute.
    int runBuilt(const QStringList& params, bool withDisplay, const QString& program = kPackage + "/setup")
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        if (withDisplay)
            env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess setup;
        setup.setProcessEnvironment(env);
        setup.start(program, params);
        if (!setup.waitForFinished(60000)) {
            setup.kill();
            setup.waitForFinished();
            return -1;
        }
        m_stderr = setup.readAllStandardError();
        return setup.exitStatus() == QProcess::NormalExit ? setup.exitCode() : -1;
    }

    QByteArray m_stderr;
};

TEST_F(PackageTest, HoldsTheInstallerTheManagerAndEveryImage)
{
    QStringList images;
    for (const char* image : kImageList)
        images << image;
    images.sort();
    QStringList present = QDir(kPackage + "/Application/Images").entryList(QDir::Files);
    present.sort();
    EXPECT_EQ(present, images);
    // The list names every picture the manager loads, beyond the 104 of the
    // original list: an installed manager must not lack any.
    EXPECT_EQ(present.size(), 109);
    QStringList drawn = QDir(QStringLiteral(KV_SOURCE_IMAGES_DIR)).entryList(QDir::Files);
    drawn.sort();
    EXPECT_EQ(present, drawn);
    EXPECT_EQ(QDir(kPackage).entryList(QDir::Files, QDir::Name),
              QStringList({"setup", "setup.ini", "setupCHS.dll", "setupCHT.dll", "setupDEU.dll", "setupENU.dll",
                           "setupJPN.dll"}));
    EXPECT_TRUE(QFileInfo(kPackage + "/setup").isExecutable());
    EXPECT_TRUE(QFileInfo(kPackage + "/Application/KVRaidMgr").isExecutable());
    EXPECT_TRUE(readFile(kPackage + "/setup.ini").contains("\nAPPFileName=KVRaidMgr\n"));
}

TEST_F(PackageTest, InstalledSilentlyAndRemovedByTheWizard)
{
    // A second copy ends at once and does nothing.
    {
        platform::InstanceLock first;
        ASSERT_TRUE(first.acquire(CSetupApp::kMutexName));
        EXPECT_EQ(runBuilt({"s"}, false), kSetupAnotherCopy);
        EXPECT_EQ(runBuilt({}, true), kSetupAnotherCopy);
        EXPECT_FALSE(QFileInfo::exists(installFolder()));
    }

    // Without a display only the silent installation can run.
    EXPECT_EQ(runBuilt({}, false), kSetupFailed);
    EXPECT_TRUE(m_stderr.contains("needs a display")) << m_stderr.toStdString();
    EXPECT_FALSE(QFileInfo::exists(installFolder()));

    ASSERT_EQ(runBuilt({"s"}, false), kSetupDone) << m_stderr.toStdString();
    EXPECT_TRUE(m_stderr.isEmpty()) << m_stderr.toStdString();
    const QString d = installFolder();
    QStringList expected = {"Images/", "KVRaidMgr 755", "Uninstall/", "Uninstall/setup 755",
                            "Uninstall/setup.ini 644", "setup.ini 644"};
    for (const char* lang : {"CHS", "CHT", "DEU", "ENU", "JPN"})
        expected << QStringLiteral("Uninstall/setup%1.dll 644").arg(lang);
    for (const char* image : kImageList)
        expected << QStringLiteral("Images/%1 644").arg(image);
    expected.sort();
    EXPECT_EQ(TreeWithModes(d), expected);
    platform::FileRegistryStore store(home() + "/.config/KVSetup/registry.json");
    EXPECT_TRUE(dump(store).contains(kBase + "Uninstall\\KVC69X | UninstallString | REG_SZ | \"" + d
                                     + "/Uninstall/setup\" delpkg"));

    // The removal wizard, as the removal entry starts it.
    QProcess standIn;
    standIn.start("/bin/sleep", {"60"});
    ASSERT_TRUE(standIn.waitForStarted());
    QString message;
    const int status = runRemovalWizard(d + "/Uninstall/setup", pid_t(standIn.processId()), message);
    EXPECT_EQ(status, kSetupDone);
    EXPECT_EQ(m_road, SetupRoad::RemoveWizard);
    EXPECT_EQ(message, "The wizard has completed the removal successfully.");
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_FALSE(dump(store).join('\n').contains("KVC69X"));
    // Until the program has ended, its folder stays.
    EXPECT_TRUE(QFileInfo::exists(d + "/Uninstall/setup"));
    EXPECT_TRUE(QFileInfo::exists(d + "/KvUninst.sh"));
    standIn.kill();
    ASSERT_TRUE(standIn.waitForFinished());
    EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(d); }));
}

// "setup s" over a store that cannot be read ends at once with the store's
// path: no folder, no entry, no wait on a pipe.
TEST_F(PackageTest, AStoreThatCannotBeReadEndsTheSilentInstallationBeforeAnyChange)
{
    const QString store = home() + "/.config/KVSetup/registry.json";
    QDir().mkpath(home() + "/.config/KVSetup");
    const struct {
        const char* name;
        std::function<void()> put;
    } kinds[] = {
        {"not JSON", [&] { writeFile(store, "not a store"); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(store).constData(), 0600), 0); }},
        {"a folder", [&] { QDir().mkpath(store); }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        k.put();
        const QStringList before = listTree(home());
        EXPECT_EQ(runBuilt({"s"}, false), kSetupFailed);
        EXPECT_TRUE(m_stderr.contains(store.toUtf8())) << m_stderr.toStdString();
        EXPECT_EQ(listTree(home()), before);
        QDir(store).removeRecursively();
        QFile::remove(store);
    }
}

// The package is looked at before the first change: without setup.ini, with
// a pipe there, or without a file to copy, "setup s" of a new version is
// refused naming the path, and the installation already there stays as it
// was, file by file. Keys missing inside setup.ini keep their built-in
// values.
TEST_F(PackageTest, AnIncompletePackageIsRefusedBeforeAnyChange)
{
    const struct {
        const char* name;
        QString missing;  // the package file made missing, or a pipe
        bool pipe;
    } cases[] = {
        {"no setup.ini", "setup.ini", false},
        {"a pipe for setup.ini", "setup.ini", true},
        {"no manager", "Application/KVRaidMgr", false},
        {"no language file", "setupJPN.dll", false},
    };
    // Every file below the home with its mode and content.
    const auto snapshot = [this] {
        QStringList out;
        for (const QString& entry : TreeWithModes(home()))
            out << entry + " " + QCryptographicHash::hash(readFile(home() + "/" + entry.section(' ', 0, 0)),
                                                          QCryptographicHash::Sha256)
                                     .toHex();
        return out;
    };
    const QString ini = "[Customized_Setting]\nAPPFolderName=KVC70X\n[Startup]\nVersion=";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home()).removeRecursively();
        QDir().mkpath(home() + "/Desktop");
        QDir(package()).removeRecursively();
        writeBuiltPackage(ini + "1.00.00\n");
        ASSERT_EQ(runBuilt({"s"}, false, package() + "setup"), kSetupDone) << m_stderr.toStdString();
        const QStringList installed = snapshot();

        writeBuiltPackage(ini + "2.00.00\n");
        writeFile(package() + "Application/KVRaidMgr", "manager 2\n");
        const QString path = package() + c.missing;
        QFile::remove(path);
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        EXPECT_EQ(runBuilt({"s"}, false, package() + "setup"), kSetupFailed);
        EXPECT_TRUE(m_stderr.contains("The package is incomplete: " + path.toUtf8() + " is missing"))
            << m_stderr.toStdString();
        EXPECT_EQ(snapshot(), installed);
    }

    QDir(home()).removeRecursively();
    QDir(package()).removeRecursively();
    writeBuiltPackage("[Startup]\nVersion=2.00.00\n");
    ASSERT_EQ(runBuilt({"s"}, false, package() + "setup"), kSetupDone) << m_stderr.toStdString();
    EXPECT_TRUE(QFileInfo::exists(installFolder() + "/KVRaidMgr"));
    EXPECT_TRUE(QFileInfo::exists(home() + "/.config/autostart/" + kApp + ".desktop"));
}

// Each name's bound counts the longest file name made from it, temporaries
// included: at the bound "setup s" installs whole (the manager, the store's
// entries, the desktop, menu and autostart entries); one byte past it, it
// is refused before any change.
TEST_F(PackageTest, NamesAtTheirBoundsInstallWholeAndOneBytePastAreRefused)
{
    const struct {
        const char* key;
        int bytes;
        int status;
    } cases[] = {
        {"AppName", 239, kSetupDone},
        {"AppName", 240, kSetupRefused},
        {"APPFileName", 247, kSetupDone},
        {"APPFileName", 248, kSetupRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 of %2 bytes").arg(c.key).arg(c.bytes).toStdString());
        const bool app = QLatin1String(c.key) == QLatin1String("AppName");
        const QString name = QString(c.bytes, app ? 'n' : 'm');
        const QString appName = app ? name : kApp;
        const QString manager = app ? QStringLiteral("KVRaidMgr") : name;
        QDir(home()).removeRecursively();
        QDir().mkpath(home() + "/Desktop");
        QDir(package()).removeRecursively();
        writeBuiltPackage("[Customized_Setting]\nAPPFolderName=KVC69X\nAPPFileName=" + manager + "\n[Startup]\nAppName="
                              + appName + "\n",
                          manager);
        const QStringList before = listTree(home());

        ASSERT_EQ(runBuilt({"s"}, false, package() + "setup"), c.status) << m_stderr.toStdString();
        if (c.status == kSetupRefused) {
            EXPECT_TRUE(m_stderr.contains(c.key) && m_stderr.contains("too long")) << m_stderr.toStdString();
            EXPECT_EQ(listTree(home()), before);
            continue;
        }
        EXPECT_TRUE(m_stderr.isEmpty()) << m_stderr.toStdString();
        const QString entry = appName + ".desktop";
        const QString menu = home() + "/.local/share/applications/" + appName + "/";
        for (const QString& made : {installFolder() + "/" + manager, home() + "/Desktop/" + entry, menu + entry,
                                    menu + "Uninstall.desktop", home() + "/.config/autostart/" + entry})
            EXPECT_TRUE(QFileInfo(made).isFile()) << made.toStdString();
        platform::FileRegistryStore store(home() + "/.config/KVSetup/registry.json");
        EXPECT_TRUE(store.value(kBase + "Uninstall\\KVC69X", "UninstallString").has_value());
        EXPECT_EQ(store.value(kBase + "Run", appName)->text, "\"" + installFolder() + "/" + manager + "\" min");
    }
}

// Names that cannot be installed safely are refused before anything is
// written, with exit status 2 and a message naming what is wrong.
TEST_F(PackageTest, NamesThatCannotBeInstalledEndBeforeAnyChange)
{
    QDir().mkpath(package());
    ASSERT_TRUE(QFile::copy(kPackage + "/setup", package() + "setup"));
    const QString percentHome = home() + "/100%";
    const struct {
        const char* name;
        QString ini;
        QString dataHome;
        const char* named;
    } cases[] = {
        {"a backquote in the folder name", "[Customized_Setting]\nAPPFolderName=KV`id`\n", "", "APPFolderName"},
        {"a backquote in the file name", "[Customized_Setting]\nAPPFileName=`id`\n", "", "APPFileName"},
        {"a product name too long for an entry", "[Startup]\nAppName=" + QString(248, 'n') + "\n", "", "AppName"},
        {"a product name of one dot", "[Startup]\nAppName=.\n", "", "AppName"},
        {"a percent sign in the installation folder", kIni, percentHome, "\"%\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(package() + "setup.ini", c.ini.toUtf8());
        ::setenv("XDG_DATA_HOME", QFile::encodeName(c.dataHome.isEmpty() ? home() + "/.local/share" : c.dataHome), 1);
        const QStringList before = listTree(home());
        EXPECT_EQ(runBuilt({"s"}, false, package() + "setup"), kSetupRefused);
        EXPECT_TRUE(m_stderr.contains(c.named)) << m_stderr.toStdString();
        EXPECT_EQ(listTree(home()), before);
    }
}

}  // namespace
