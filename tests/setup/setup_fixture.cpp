/*
 * Runs the installer's tests in throw-away folders with its platform services swapped out. A
 * global object moves the home folder away before main, and SetUp then points the environment at
 * the test's own folder and installs a fixture clock and a message sink, which TearDown takes out
 * again. Fakes for the system query, registry and process starter are put in on request. The
 * remaining helpers write a package to install from, then turn folders, modes and registry content
 * into sorted or plain text lists that a test can compare whole.
 */
#include "setup_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "setup/engine_flags.h"
#include "setup/setup_message.h"

namespace {

void SetEnv(const char* name, const QString& value)
{
    ::setenv(name, QFile::encodeName(value).constData(), 1);
}

// Before any test runs, the whole program already lives in a throw-away home,
// so a test that forgets its fixture still cannot reach the real one.
struct PrivateHome {
    // The dir member is initialised before this body runs, although it is declared below it.
    // Traces of sudo or doas are removed so that the results do not depend on how the program was
    // started.
    PrivateHome()
    {
        SetEnv("HOME", dir.path());
        SetEnv("XDG_DATA_HOME", dir.path() + QStringLiteral("/.local/share"));
        SetEnv("XDG_CONFIG_HOME", dir.path() + QStringLiteral("/.config"));
        SetEnv("XDG_CACHE_HOME", dir.path() + QStringLiteral("/.cache"));
        SetEnv("KVSETUP_SCOPE", QStringLiteral("user"));
        ::unsetenv("XDG_DESKTOP_DIR");
        ::unsetenv("SUDO_USER");
        ::unsetenv("SUDO_UID");
        ::unsetenv("SUDO_GID");
        ::unsetenv("DOAS_USER");
    }
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/kvsetup-home-XXXXXX")};
};
PrivateHome g_privateHome;

// The local sockets of the close channel want the event dispatcher of an
// application's thread, as the installer has. Made at the first test, unless
// the program has one already (the GUI tests make theirs before any test).
std::unique_ptr<QCoreApplication> g_application;
// QCoreApplication keeps references to these, so they must live as long as it does and cannot be
// locals of SetUp.
int g_argc = 1;
char g_name[] = "test_setup";
char* g_argv[] = {g_name, nullptr};

class ApplicationEnvironment : public ::testing::Environment {
public:
    // Destroys the application after the last test but before static objects go. If the program
    // made its own, the pointer is empty and this does nothing.
    void TearDown() override { g_application.reset(); }
};
// Registered during static initialisation, before the tests are run. googletest takes ownership,
// so nothing here deletes it.
const auto* const g_applicationEnvironment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

// Puts the process-wide state in a known condition before each test. The clock and the sink refer
// to this fixture object, so TearDown has to detach them.
void SetupTest::SetUp()
{
    if (!QCoreApplication::instance())
        g_application = std::make_unique<QCoreApplication>(g_argc, g_argv);
    ASSERT_TRUE(m_dir.isValid());
    QDir().mkpath(home());
    SetEnv("HOME", home());
    SetEnv("XDG_DATA_HOME", home() + QStringLiteral("/.local/share"));
    SetEnv("XDG_CONFIG_HOME", home() + QStringLiteral("/.config"));
    SetEnv("KVSETUP_SCOPE", QStringLiteral("user"));
    ::unsetenv("XDG_DESKTOP_DIR");
    SetEngineFlags(0, 0);
    platform::setClock(&m_clock);
    SetSetupMessageSink([this](const QString& caption, const QString& text) { m_messages.emplace_back(caption, text); });
}

// Detaches whatever points into the fixture, whether or not the test used the fakes. The members
// are destroyed after this, and a pointer left behind would dangle into the next test.
void SetupTest::TearDown()
{
    SetSetupMessageSink(nullptr);
    SetEngineFlags(0, 0);
    platform::setSetupQuery(nullptr);
    platform::setRegistryStore(nullptr);
    platform::setProcessStarter(nullptr);
    platform::setClock(nullptr);
}

void SetupTest::useFakeStarter()
{
    m_starter = std::make_unique<platform::FakeProcessStarter>();
    platform::setProcessStarter(m_starter.get());
}

// Call it before the code under test asks for the query or the registry. The fixture owns both
// fakes; the platform gets bare pointers.
void SetupTest::useFakes()
{
    m_query = std::make_unique<platform::FakeSetupQuery>(base() + QStringLiteral("/fake"));
    m_store = std::make_unique<platform::FakeRegistryStore>();
    platform::setSetupQuery(m_query.get());
    platform::setRegistryStore(m_store.get());
}

// Writes a small but whole package: the setup program, its ini, five language files, the manager,
// the service installer and the given images. The contents are short texts that differ by file, so
// a test can tell which one was copied.
void SetupTest::writePackage(const QString& ini, const QStringList& images, const QString& manager)
{
    writeFile(package() + "setup", "#!/bin/sh\necho setup\n");
    writeFile(package() + "setup.ini", ini.toUtf8());
    for (const char* lang : {"ENU", "CHT", "CHS", "JPN", "DEU"})
        writeFile(package() + "setup" + lang + ".dll", QByteArray("1=text of ") + lang + "\n");
    writeFile(package() + "Application/" + manager, "manager program\n");
    writeFile(package() + "Application/Ulvasetup", "service installer\n");
    for (const QString& image : images)
        writeFile(package() + "Application/Images/" + image, "image " + image.toUtf8());
}

// Makes the parent folders and replaces an existing file. A failed ASSERT leaves just this
// function, not the calling test.
void SetupTest::writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// Hands the folder to another user, which needs the right to chown. The folders above it, up to
// base(), become 0755 so that this user can walk down to it: for base()/a/b these are base()/a and
// base().
void SetupTest::giveTo(const QString& folder, uid_t uid, gid_t gid) const
{
    QDir().mkpath(folder);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), uid, gid), 0) << folder.toStdString();
    for (QString above = QFileInfo(folder).absolutePath(); above.startsWith(base());
         above = QFileInfo(above).absolutePath())
        ::chmod(QFile::encodeName(above).constData(), 0755);
}

// A missing or unreadable file gives the same empty result as an empty one; check existence apart
// where it matters.
QByteArray SetupTest::readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives the permission bits with set-uid, set-gid and sticky, or -1 if the path is missing. lstat
// does not follow links, so a link reports its own mode.
int SetupTest::modeOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Lists paths relative to the folder, hidden entries included, with a slash after each folder.
// Sorted because the iterator promises no order; a missing folder gives an empty list.
QStringList SetupTest::listTree(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out << QDir(folder).relativeFilePath(path) + (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
    }
    out.sort();
    return out;
}

// Adds the octal mode to files, as in "setup.ini 644"; folders stay bare.
QStringList SetupTest::TreeWithModes(const QString& folder)
{
    QStringList out;
    for (const QString& entry : listTree(folder))
        out << (entry.endsWith('/') ? entry : entry + " " + QString::number(modeOf(folder + "/" + entry), 8));
    return out;
}

// The expected result in the format of TreeWithModes, so the two lists can be compared directly.
QStringList SetupTest::InstalledTree(bool nt6)
{
    QStringList tree = {"Images/",
                        "Images/Info.png 644",
                        "Images/Raidlogo.png 644",
                        "KVRaidMgr 755",
                        "Uninstall/",
                        "Uninstall/setup 755",
                        "Uninstall/setup.ini 644",
                        "Uninstall/setupCHS.dll 644",
                        "Uninstall/setupCHT.dll 644",
                        "Uninstall/setupDEU.dll 644",
                        "Uninstall/setupENU.dll 644",
                        "Uninstall/setupJPN.dll 644",
                        "setup.ini 644"};
    if (nt6)
        tree << "Ulvasetup 755";
    // Needed for the entry appended last: Ulvasetup belongs between KVRaidMgr and Uninstall/.
    tree.sort();
    return tree;
}

// One line per key, followed by its values as "key | name | type | data". Numbers are printed in
// decimal, and a value that is not a string is shown as REG_DWORD.
QStringList SetupTest::dump(platform::RegistryStore& store)
{
    QStringList out;
    for (const QString& key : store.keys()) {
        out << key;
        for (const platform::RegValue& v : store.values(key))
            out << key + " | " + v.name + " | "
                       + (v.type == platform::RegType::String ? QStringLiteral("REG_SZ | ") + v.text
                                                              : QStringLiteral("REG_DWORD | %1").arg(v.dword));
    }
    return out;
}

SETUP_INFO SetupTest::readInfo()
{
    SETUP_INFO info;
    ReadSetupIni(package(), info);
    return info;
}

// Checks the condition before the time, so even a limit of 0 tests it once. It sleeps 20 ms
// between tries without running events, so the condition must not depend on this thread's event
// loop.
bool SetupTest::WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A child that has ended but was not waited for still has its /proc entry, in state Z, and counts
// as ended. So does a missing entry or one too short to hold a state.
bool SetupTest::Ended(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The program name stands in brackets and may itself contain one, so the last bracket counts.
    // In "42 (a) b) Z 1" it is at 8, and the state letter is two further, at 10.
    const int close = text.lastIndexOf(')');
    return close < 0 || close + 2 >= text.size() || text.at(close + 2) == 'Z' || text.at(close + 2) == 'X';
}
