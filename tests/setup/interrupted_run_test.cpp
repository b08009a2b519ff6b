// Installations and removals ended at each moment they change something
// (kill_at.cpp ends them with SIGKILL just before that change): what is
// left never points at a file that is gone nor starts a manager that cannot
// be removed, and the next run leaves a whole installation, or none, without
// a temporary file of the installer's.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/registry_store.h"
#include "setup/package_layout.h"
#include "setup_app_fixture.h"

namespace {

class InterruptedRunTest : public SetupAppTest {
protected:
    void SetUp() override
    {
        SetupAppTest::SetUp();
        writeBuiltPackage(kIni);
    }

    // A home of its own for each run: a removal script still at work keeps
    // to its own.
    static QString D(const QString& home) { return home + "/.local/share/KVC69X"; }

    // "setup s" or the removal wizard gone through, killed at the given
    // moment (0: never).
    int run(const QString& home, int killAt, const QString& program, const QStringList& arguments,
            QByteArray* errors = nullptr) const
    {
        QProcessEnvironment env = homeEnvironment(home);
        if (killAt > 0) {
            env.insert("LD_PRELOAD", QStringLiteral(KV_KILL_AT_LIBRARY));
            env.insert("KV_KILL_BELOW", home + "/");
            env.insert("KV_KILL_AT", QString::number(killAt));
            // The sanitizers' runtime need not come first here.
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        }
        return RunToEnd(program, arguments, env, errors);
    }
    int install(const QString& home, int killAt = 0) const { return run(home, killAt, package() + "setup", {"s"}); }
    int remove(const QString& home, int killAt = 0, QByteArray* errors = nullptr) const
    {
        return run(home, killAt, QStringLiteral(KV_WIZARD_RUNNER), {D(home) + "/Uninstall/setup", "delpkg"}, errors);
    }

    // What is wrong with what a run left below home: a file an entry or the
    // store names that is not there (the programs and icons of the desktop
    // entries, the Run value's program, the removal entry's program and
    // icon), and anything that starts a manager the store does not register
    // for removal.
    static QStringList Broken(const QString& home)
    {
        platform::FileRegistryStore store(home + "/.config/KVSetup/registry.json");
        const QString key = kBase + "Uninstall\\KVC69X";
        const bool registered = store.value(key, "UninstallString").has_value();
        QStringList named;
        QStringList starters;
        QDirIterator it(home, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            for (const QString& line : QString::fromUtf8(readFile(path)).split('\n')) {
                if (line.startsWith("Exec=\"")) {
                    named << line.section('"', 1, 1);
                    if (named.last().endsWith("/KVRaidMgr"))
                        starters << path;
                } else if (line.startsWith("Icon=")) {
                    named << line.mid(5);
                }
            }
        }
        if (const auto v = store.value(kBase + "Run", kApp)) {
            named << v->text.section('"', 1, 1);
            starters << "the Run value";
        }
        if (const auto v = store.value(key, "UninstallString"))
            named << v->text.section('"', 1, 1);
        if (const auto v = store.value(key, "DisplayIcon"))
            named << v->text;
        QStringList broken;
        for (const QString& path : named)
            if (!QFileInfo(path).isFile())
                broken << "missing " + path;
        if (!registered)
            for (const QString& starter : starters)
                broken << starter + " starts an installation that is not registered";
        return broken;
    }

    // The installer's temporary files below home: ".<name>.XXXXXX".
    static QStringList Temporaries(const QString& home)
    {
        static const QRegularExpression pattern("^\\..+\\.[A-Za-z0-9]{6}$");
        QStringList out;
        for (const QString& path : listTree(home))
            if (!path.endsWith('/') && pattern.match(QFileInfo(path).fileName()).hasMatch())
                out << path;
        return out;
    }
};

TEST_F(InterruptedRunTest, AKilledInstallationIsMadeWholeByTheNext)
{
    const QString whole = base() + "/whole";
    QDir().mkpath(whole + "/Desktop");
    ASSERT_EQ(install(whole), kSetupDone);
    const QStringList expected = TreeWithModes(whole);

    for (int moment = 1;; ++moment) {
        SCOPED_TRACE(moment);
        ASSERT_LT(moment, 100) << "an installation changes far fewer things";
        const QString home = base() + QStringLiteral("/install-%1").arg(moment);
        QDir().mkpath(home + "/Desktop");
        const int status = install(home, moment);
        if (status != SetupAppTest::kKilled) {
            EXPECT_EQ(status, kSetupDone);
            EXPECT_GT(moment, 20);
            break;
        }
        EXPECT_EQ(Broken(home), QStringList());
        ASSERT_EQ(install(home), kSetupDone);
        EXPECT_EQ(TreeWithModes(home), expected);
        EXPECT_EQ(Temporaries(home), QStringList());
    }
}

TEST_F(InterruptedRunTest, AKilledRemovalLeavesWhatRemovesItAgain)
{
    // What an earlier killed run left: the installer's temporaries, beside
    // names of the same look that are not its own.
    const auto leaveLeftovers = [](const QString& home) {
        writeFile(D(home) + "/.KVRaidMgr.a1B2c3", "a copy cut short");
        writeFile(D(home) + "/Images/.Info.png.Zz9Yy8", "an image cut short");
        writeFile(home + "/Desktop/." + kApp + ".desktop.Qq1Ww2", "an entry cut short");
        writeFile(home + "/Desktop/.notes.txt.a1B2c3", "the user's own");
        ASSERT_TRUE(QFile::link(home + "/Desktop/.notes.txt.a1B2c3", home + "/Desktop/." + kApp + ".desktop.L1nk00"));
    };
    const QStringList kept = {"Desktop/", "Desktop/." + kApp + ".desktop.L1nk00", "Desktop/.notes.txt.a1B2c3"};

    for (int moment = 1;; ++moment) {
        SCOPED_TRACE(moment);
        ASSERT_LT(moment, 100) << "a removal changes far fewer things";
        const QString home = base() + QStringLiteral("/remove-%1").arg(moment);
        QDir().mkpath(home + "/Desktop");
        ASSERT_EQ(install(home), kSetupDone);
        leaveLeftovers(home);
        QByteArray errors;
        const int status = remove(home, moment, &errors);
        if (status != SetupAppTest::kKilled) {
            EXPECT_EQ(status, kSetupDone);
            EXPECT_TRUE(errors.contains("wizard: The wizard has completed the removal successfully."))
                << errors.toStdString();
            EXPECT_GT(moment, 10);
            EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(D(home)); }));
            EXPECT_EQ(listTree(home).filter(QRegularExpression("^(Desktop/|\\.local/share/KVC69X)")), kept);
            break;
        }
        EXPECT_EQ(Broken(home), QStringList());

        // Run again: the removal goes on from where it was ended, unless it
        // had already let go of the registration; either way nothing of the
        // installer's is left but its Uninstall folder, the script that
        // deletes it (or what was to become the script) and an empty Images.
        const int again = remove(home, 0, &errors);
        if (again == kSetupDone) {
            EXPECT_TRUE(errors.contains("wizard: The wizard has completed the removal successfully."))
                << errors.toStdString();
        } else {
            EXPECT_EQ(again, kSetupFailed);
            EXPECT_TRUE(errors.contains("box: Nothing was removed")) << errors.toStdString();
        }
        EXPECT_EQ(
            listTree(D(home)).filter(QRegularExpression("^(?!Uninstall/|Images/$|KvUninst\\.sh$|\\.KvUninst\\.sh\\.)")),
            QStringList());
        EXPECT_EQ(Broken(home), QStringList());
        EXPECT_EQ(Temporaries(home).filter(QRegularExpression("^(?!Desktop/|\\.local/share/KVC69X/\\.KvUninst)")),
                  QStringList());
        EXPECT_EQ(listTree(home + "/Desktop"), kept.mid(1).replaceInStrings("Desktop/", ""));
    }
}

}  // namespace
