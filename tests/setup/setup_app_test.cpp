// The setup program's start-up in process: its roads by command line, one
// copy at a time, refused settings, the manager started after Finish, and
// the removal script after a removal.

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "platform/instance_lock.h"
#include "platform/process_start.h"
#include "platform/registry_store.h"
#include "setup/message_box.h"
#include "setup/package_layout.h"
#include "setup/setup_app.h"
#include "setup/setup_dlg.h"
#include "setup/setup_engine.h"
#include "setup/setup_message.h"
#include "setup_app_fixture.h"

namespace {

struct CommandLineCase {
    const char* name;
    QStringList params;
    SetupRoad road;
};

class CommandLine : public SetupAppTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, ChoosesTheRoad)
{
    const CommandLineCase& c = GetParam();
    writePackage(kIni);
    SetupRoad dialogMode = SetupRoad::None;
    const int status = runSetup(c.params, [&](CSetupDlg& dlg) {
        dialogMode = dlg.Caption().endsWith("Uninstallation Wizard") ? SetupRoad::RemoveWizard : SetupRoad::InstallWizard;
        return int(CSetupDlg::IDCANCEL);
    });
    EXPECT_EQ(status, kSetupDone);
    EXPECT_EQ(m_road, c.road);
    if (c.road == SetupRoad::Silent) {
        EXPECT_EQ(dialogMode, SetupRoad::None);  // no window
        EXPECT_TRUE(QFileInfo::exists(installFolder() + "/KVRaidMgr"));
    } else {
        EXPECT_EQ(dialogMode, c.road);
        EXPECT_FALSE(QFileInfo::exists(installFolder()));
    }
    EXPECT_EQ(IsSilentCommandLine(c.params), c.road == SetupRoad::Silent);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, CommandLine,
    ::testing::Values(CommandLineCase{"None", {}, SetupRoad::InstallWizard},
                      CommandLineCase{"Delpkg", {"delpkg"}, SetupRoad::RemoveWizard},
                      CommandLineCase{"DashMixedCase", {"-DelPkg"}, SetupRoad::RemoveWizard},
                      CommandLineCase{"SlashUpperCase", {"/DELPKG"}, SetupRoad::RemoveWizard},
                      CommandLineCase{"TwoDashesAreNotAFlag", {"--delpkg"}, SetupRoad::InstallWizard},
                      CommandLineCase{"Silent", {"s"}, SetupRoad::Silent},
                      CommandLineCase{"SilentSlashUpperCase", {"/S"}, SetupRoad::Silent},
                      CommandLineCase{"SilentThenDelpkg", {"s", "delpkg"}, SetupRoad::RemoveWizard},
                      CommandLineCase{"DelpkgThenSilent", {"-delpkg", "-s"}, SetupRoad::RemoveWizard},
                      CommandLineCase{"SilentDelDoesNothing", {"SilentDel"}, SetupRoad::InstallWizard},
                      CommandLineCase{"OthersPassedOver", {"x", "/i", "s2", "-"}, SetupRoad::InstallWizard}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

TEST_F(SetupAppTest, TheParserCountsParametersAndKnowsSilentDel)
{
    CSetupCommandLineInfo info;
    ParseCommandLine({"/SILENTDEL", "s", "-DELPKG", "other"}, info);
    EXPECT_EQ(info.m_nParams, 4);
    EXPECT_EQ(info.m_bSilentDel, 1);
    EXPECT_EQ(info.m_bSilent, 1);
    EXPECT_EQ(info.m_bRemove, 1);
}

// A second copy ends at once, whatever its command line: no wizard, nothing
// installed. It says why on standard error, and in a box where the wizard
// would have shown.
TEST_F(SetupAppTest, ASecondCopyEndsAtOnce)
{
    writePackage(kIni);
    platform::InstanceLock first;
    ASSERT_TRUE(first.acquire(CSetupApp::kMutexName));
    const QString said =
        "Another copy of the setup program is already running; this one ends without changing anything.";
    for (const QStringList& params : {QStringList{}, QStringList{"s"}, QStringList{"delpkg"}}) {
        SCOPED_TRACE(params.join(' ').toStdString());
        bool dialog = false;
        m_boxes.clear();
        EXPECT_EQ(runSetup(params, [&](CSetupDlg&) { return dialog = true, int(CSetupDlg::IDCANCEL); }),
                  kSetupAnotherCopy);
        EXPECT_EQ(m_road, SetupRoad::SecondCopy);
        EXPECT_FALSE(dialog);
        if (params == QStringList{"s"}) {
            EXPECT_TRUE(m_boxes.empty());
        } else {
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0].second, said);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(installFolder()));
    EXPECT_TRUE(m_messages.empty());
    // Once the first has gone, the next runs.
    first.release();
    EXPECT_EQ(runSetup({"s"}, {}), kSetupDone);
}

// Settings that would reach beyond the installation are refused on every
// road before anything is done: a box for the wizards, standard error for
// the silent installation.
TEST_F(SetupAppTest, RefusedSettingsEndBeforeAnyRoad)
{
    writePackage("[Customized_Setting]\nAPPFileName=../KVRaidMgr\n");
    for (const QStringList& params : {QStringList{}, QStringList{"delpkg"}}) {
        bool dialog = false;
        EXPECT_EQ(runSetup(params, [&](CSetupDlg&) { return dialog = true, int(CSetupDlg::IDCANCEL); }),
                  kSetupRefused);
        EXPECT_FALSE(dialog);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes.front().first, "Fail");
        EXPECT_TRUE(m_boxes.front().second.contains("APPFileName")) << m_boxes.front().second.toStdString();
        m_boxes.clear();
    }
    EXPECT_EQ(runSetup({"s"}, {}), kSetupRefused);
    EXPECT_TRUE(m_boxes.empty());
    ASSERT_EQ(m_messages.size(), 1u);  // the silent road's messages go to standard error
    EXPECT_TRUE(m_messages.front().second.contains("../KVRaidMgr"));
    EXPECT_FALSE(QFileInfo::exists(installFolder()));
}

TEST_F(SetupAppTest, WithoutALanguageFileTheWizardDoesNotStart)
{
    writePackage(kIni);
    for (const char* lang : {"ENU", "CHT", "CHS", "JPN", "DEU"})
        QFile::remove(package() + "setup" + lang + ".dll");
    bool dialog = false;
    EXPECT_EQ(runSetup({}, [&](CSetupDlg&) { return dialog = true, int(CSetupDlg::IDCANCEL); }), kSetupFailed);
    EXPECT_EQ(m_road, SetupRoad::NoLanguage);
    EXPECT_FALSE(dialog);
    // The silent installation reads none, but an installation copies all
    // five: without them it fails.
    EXPECT_EQ(runSetup({"s"}, {}), kSetupFailed);
    EXPECT_EQ(m_road, SetupRoad::Silent);
    ASSERT_FALSE(m_messages.empty());
    EXPECT_TRUE(m_messages.front().second.contains("setupENU.dll"));
}

struct FinishCase {
    const char* name;
    bool fails;   // the installation fails
    bool untick;  // the user unticks the launch box
    bool cancel;  // the user leaves with Cancel before starting
    int starts;   // how often the manager is started
};

class Finish : public SetupAppTest, public ::testing::WithParamInterface<FinishCase> {};

// Finish with the box ticked starts the manager once; unticked, Cancel or a
// failed installation start nothing.
TEST_P(Finish, StartsTheManagerOnlyWhenAsked)
{
    const FinishCase& c = GetParam();
    writePackage(kIni);
    useFakeStarter();
    SetSetupWork([&c](const QString&, const SETUP_INFO&, int) {
        if (c.fails)
            ShowFailMessage("Fail to copy something!");
        return !c.fails;
    });
    const int status = runSetup({}, [&c](CSetupDlg& dlg) {
        if (c.cancel)
            return clickAndEnd(dlg, CSetupDlg::IDCANCEL);
        RunTheWork(dlg);
        auto* launch = static_cast<CBmpBtnCtrl*>(dlg.GetDlgItem(CSetupDlg::IDC_LAUNCH));
        EXPECT_EQ(launch->isVisibleTo(&dlg), !c.fails);
        if (c.untick)
            launch->click();
        return clickAndEnd(dlg, CSetupDlg::IDOK);
    });
    EXPECT_EQ(status, c.fails ? kSetupFailed : kSetupDone);
    int starts = 0;
    for (const platform::StartRequest& r : m_starter->requests)
        starts += r.program == installFolder() + "/KVRaidMgr";
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(int(m_starter->requests.size()), c.starts);
    EXPECT_EQ(m_boxes.size(), c.fails ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Ends, Finish,
                         ::testing::Values(FinishCase{"Ticked", false, false, false, 1},
                                           FinishCase{"Unticked", false, true, false, 0},
                                           FinishCase{"Cancel", false, false, true, 0},
                                           FinishCase{"Failed", true, false, false, 0}),
                         [](const ::testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

// The engine's messages speak the language of the wizard's texts: Japanese
// with a Japanese file, English when the wizard fell back to the English one.
TEST_F(SetupAppTest, EngineMessagesSpeakTheWizardsLanguage)
{
    writePackage(kIni);
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    SetSetupWork([](const QString&, const SETUP_INFO&, int) {
        ShowFailMessage(SetupEngine::tr("Fail to install the service!"));
        return false;
    });
    const auto run = [this] {
        m_boxes.clear();
        runSetup({}, [](CSetupDlg& dlg) {
            RunTheWork(dlg);
            return clickAndEnd(dlg, CSetupDlg::IDOK);
        });
        return m_boxes.empty() ? QString() : m_boxes.front().second;
    };
    EXPECT_EQ(run(), QString::fromUtf8("サービスをインストールできませんでした。"));
    QFile::remove(package() + "setupJPN.dll");
    EXPECT_EQ(run(), "Fail to install the service!");
}

// The removal script is left only after a removal that ran and succeeded.
TEST_F(SetupAppTest, NoRemovalScriptWithoutASuccessfulRemoval)
{
    writePackage(kIni);
    ASSERT_EQ(runSetup({"s"}, {}), kSetupDone);
    const QString script = installFolder() + "/KvUninst.sh";
    const QString module = installFolder() + "/Uninstall/setup";

    EXPECT_EQ(runSetup({"delpkg"}, [](CSetupDlg& dlg) { return clickAndEnd(dlg, CSetupDlg::IDCANCEL); }, module),
              kSetupDone);
    EXPECT_FALSE(QFileInfo::exists(script));

    SetSetupWork([](const QString&, const SETUP_INFO&, int removal) {
        EXPECT_EQ(removal, 1);
        return false;
    });
    EXPECT_EQ(runSetup({"delpkg"}, [](CSetupDlg& dlg) {
                  RunTheWork(dlg);
                  return clickAndEnd(dlg, CSetupDlg::IDOK);
              }, module),
              kSetupFailed);
    EXPECT_FALSE(QFileInfo::exists(script));
    EXPECT_TRUE(QFileInfo::exists(module));
}

// The menu's Uninstall entry starts "<D>/Uninstall/setup delpkg": that
// installation D goes, wherever it lies, and success is shown only once it
// has gone. Here D lies apart from the folder the scope would choose now,
// as one made while XDG_DATA_HOME named another place.
TEST_F(SetupAppTest, ARemovalStartedFromAnInstallationRemovesThatInstallation)
{
    writePackage(kIni);
    writeLanguage("ENU");
    QDir().mkpath(home() + "/Desktop");
    SETUP_INFO made = readInfo();
    made.installFolder = base() + "/elsewhere/KVC69X";
    ASSERT_TRUE(InstallProduct(package(), made));
    ASSERT_NE(made.installFolder, installFolder());
    const QString menu = home() + "/.local/share/applications/" + kApp;
    ASSERT_TRUE(QFileInfo::exists(menu + "/Uninstall.desktop"));

    QProcess standIn;  // the installer's process, for the removal script to wait for
    standIn.start("/bin/sleep", {"60"});
    ASSERT_TRUE(standIn.waitForStarted());
    QString message;
    const int status = runRemovalWizard(made.installFolder + "/Uninstall/setup", pid_t(standIn.processId()), message);
    EXPECT_EQ(status, kSetupDone);
    EXPECT_EQ(message, "T15") << "the removal's success";
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_FALSE(QFileInfo::exists(made.installFolder + "/KVRaidMgr"));
    EXPECT_FALSE(QFileInfo::exists(menu));
    EXPECT_FALSE(QFileInfo::exists(home() + "/Desktop/" + kApp + ".desktop"));
    platform::FileRegistryStore store(home() + "/.config/KVSetup/registry.json");
    EXPECT_EQ(store.openKey(kBase + "Uninstall\\KVC69X"), platform::RegStatus::NotFound);
    standIn.kill();
    ASSERT_TRUE(standIn.waitForFinished());
    EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(made.installFolder); }));
}

// A settings store whose folder, or the folder holding it, other users may
// write (one of them could replace it) is refused, whether installing or
// removing: said with the folder, nothing changed, not even a lock made.
TEST_F(SetupAppTest, AStoreInAFolderOthersMayWriteIsRefused)
{
    const QString config = home() + "/.config";
    const QString store = config + "/KVSetup/registry.json";
    const struct {
        const char* name;
        QString folder;
        mode_t mode;
    } cases[] = {
        {"its folder open to all", config + "/KVSetup", 0777},
        {"the configuration folder open to all", config, 01777},
    };
    writePackage(kIni);
    writeLanguage("ENU");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home()).removeRecursively();
        ASSERT_EQ(runSetup({"s"}, {}), kSetupDone);
        ASSERT_EQ(::chmod(QFile::encodeName(c.folder).constData(), c.mode), 0);
        const QStringList before = TreeWithModes(home());
        const QByteArray registered = readFile(store);
        const QString refusal = "The settings store " + store + " is not used: other users may write the folder "
                                + c.folder + ". Nothing was changed.";

        m_messages.clear();
        EXPECT_EQ(runSetup({"s"}, {}), kSetupFailed);
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].second, refusal);
        m_boxes.clear();
        bool wizard = false;
        EXPECT_EQ(runSetup({"delpkg"}, [&](CSetupDlg&) { return wizard = true, int(CSetupDlg::IDCANCEL); },
                           installFolder() + "/Uninstall/setup"),
                  kSetupFailed);
        EXPECT_FALSE(wizard);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].second, refusal);
        EXPECT_EQ(TreeWithModes(home()), before);
        EXPECT_EQ(readFile(store), registered);
    }
}

// The wizard of a removal left on its last page while the product is
// installed again, then finished: the new installation stays whole, and no
// removal script is put in its folder.
TEST_F(SetupAppTest, ARemovalFinishedAfterAReinstallLeavesTheNewInstallationWhole)
{
    writePackage(kIni);
    writeLanguage("ENU");
    QDir().mkpath(home() + "/Desktop");
    ASSERT_EQ(runSetup({"s"}, {}), kSetupDone);
    const QString d = installFolder();
    const QString menu = home() + "/.local/share/applications/" + kApp;

    QProcess standIn;  // the installer's process, for a removal script to wait for
    standIn.start("/bin/sleep", {"60"});
    ASSERT_TRUE(standIn.waitForStarted());
    const int status = runSetup(
        {"delpkg"},
        [&](CSetupDlg& dlg) {
            RunTheWork(dlg);
            EXPECT_FALSE(QFileInfo::exists(d + "/KVRaidMgr"));
            EXPECT_TRUE(InstallProduct(package(), readInfo()));
            return clickAndEnd(dlg, CSetupDlg::IDOK);
        },
        d + "/Uninstall/setup", pid_t(standIn.processId()));
    standIn.kill();
    ASSERT_TRUE(standIn.waitForFinished());
    EXPECT_EQ(status, kSetupDone);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(TreeWithModes(d), InstalledTree()) << "no removal script either";
    for (const QString& entry : {home() + "/Desktop/" + kApp + ".desktop", menu + "/" + kApp + ".desktop",
                                 menu + "/Uninstall.desktop", home() + "/.config/autostart/" + kApp + ".desktop"})
        EXPECT_TRUE(QFileInfo::exists(entry)) << entry.toStdString();
    platform::FileRegistryStore store(home() + "/.config/KVSetup/registry.json");
    EXPECT_EQ(store.value(kBase + "Uninstall\\KVC69X", "UninstallString")->text,
              "\"" + d + "/Uninstall/setup\" delpkg");
}

// A user who may not change the installation that their store registers
// (its folder, or the store itself, is not theirs to write) is told so
// before the wizard starts, and nothing is touched. Run as a scratch user,
// which needs root.
TEST_F(SetupAppTest, ARemovalThisUserMayNotMakeIsRefusedBeforeTheWizard)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "taking on another user needs root";
    const uid_t scratch = 65534;
    const platform::InvokingUser user{"scratch", scratch, scratch, base() + "/scratch", base() + "/scratch/run"};
    writePackage(kIni);
    writeLanguage("ENU");
    SETUP_INFO made = readInfo();
    made.installFolder = base() + "/system/KVC69X";
    ASSERT_TRUE(InstallProduct(package(), made));
    const QStringList tree = listTree(made.installFolder);
    const QByteArray registering = readFile(home() + "/.config/KVSetup/registry.json");

    enum Blocked { Folder, Store };
    for (const Blocked blocked : {Folder, Store}) {
        SCOPED_TRACE(blocked == Folder ? "its folder" : "the store");
        QDir(user.home).removeRecursively();
        giveTo(user.home, scratch, scratch);
        giveTo(user.runtimeFolder, scratch, scratch);
        ::chmod(QFile::encodeName(user.runtimeFolder).constData(), 0700);
        giveTo(made.installFolder, blocked == Folder ? 0 : scratch, blocked == Folder ? 0 : scratch);
        // The user's store registers the installation; its folder is the
        // user's, or root's for a store the user may only read.
        const QString storeFolder = user.home + "/.config/KVSetup";
        writeFile(storeFolder + "/registry.json", registering);
        ::chmod(QFile::encodeName(storeFolder + "/registry.json").constData(), 0644);
        const uid_t storeOwner = blocked == Store ? 0 : scratch;
        giveTo(user.home + "/.config", storeOwner, storeOwner);
        giveTo(storeFolder, storeOwner, storeOwner);
        ASSERT_EQ(::chown(QFile::encodeName(storeFolder + "/registry.json").constData(), storeOwner, storeOwner), 0);

        // The child reports its exit status, and whether the wizard showed
        // and the refusal was said, in the bits of its result.
        const int result = platform::RunAsUser(user, [&] {
            for (const auto& [name, value] : {std::pair{"HOME", user.home}, {"XDG_DATA_HOME", user.home + "/data"},
                                              {"XDG_CONFIG_HOME", user.home + "/.config"},
                                              {"XDG_RUNTIME_DIR", user.runtimeFolder}})
                ::setenv(name, QFile::encodeName(value).constData(), 1);
            bool dialog = false;
            const int status = runSetup(
                {"delpkg"}, [&dialog](CSetupDlg&) { return dialog = true, int(CSetupDlg::IDCANCEL); },
                made.installFolder + "/Uninstall/setup");
            const bool said = m_boxes.size() == 1 && m_boxes[0].second.contains("remove it as root");
            return status | (dialog ? 8 : 0) | (said ? 16 : 0);
        });
        EXPECT_EQ(result, kSetupFailed | 16) << "exit 1, no wizard, the refusal said";
        EXPECT_EQ(listTree(made.installFolder), tree);
    }
}

}  // namespace
