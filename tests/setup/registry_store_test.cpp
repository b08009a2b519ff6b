// The settings store: one JSON file per scope standing in for the registry.

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <QDir>
#include <QFile>

#include "setup_fixture.h"

namespace {

using platform::FileRegistryStore;
using platform::RegStatus;
using platform::RegValue;


// Drives the file-backed settings store through its public calls and compares statuses, error
// texts, folder listings, file modes and raw bytes with what is expected. The store is handed a
// path below the test's folder, and several tests go around it: they open a second store on the
// same file, write the file themselves, or change the folders' modes and owner. Ok, NotFound and
// Failed are kept apart throughout, since a missing key is an ordinary answer while a refusal has
// to leave the disk as it was. The last test covers the fake store instead.
class RegistryStoreTest : public SetupTest {
protected:
    QString path() const { return base() + "/store/KVSetup/registry.json"; }
};

TEST_F(RegistryStoreTest, ANewStoreHoldsRunAndUninstallOfBothBases)
{
    FileRegistryStore store(path());
    EXPECT_EQ(store.keys(), QStringList({kBase + "Run", kBase + "Uninstall", kWowBase + "Run", kWowBase + "Uninstall"}));
    EXPECT_EQ(store.openKey(kBase + "Run"), RegStatus::Ok);
    EXPECT_EQ(store.openKey(kBase + "RunOnce"), RegStatus::NotFound);
    EXPECT_EQ(store.openKey("HKEY_LOCAL_MACHINE\\SOFTWARE"), RegStatus::Ok);  // above a key
    EXPECT_FALSE(QFile::exists(path())) << "reading makes no file";
}

TEST_F(RegistryStoreTest, ChangesPersistPrivatelyAndAtomically)
{
    // The first store goes out of scope before the second one opens the same path, so the values
    // compared below must have come through the file.
    const QString key = kBase + "Uninstall\\KVC69X";
    {
        FileRegistryStore store(path());
        ASSERT_EQ(store.createKey(key), RegStatus::Ok);
        ASSERT_EQ(store.setString(key, "DisplayName", "Kavrion"), RegStatus::Ok);
        // 4294967295 is 2^32 - 1, the largest unsigned 32-bit number; a trip through a signed
        // 32-bit integer would bring it back as -1.
        ASSERT_EQ(store.setDword(key, "Count", 4294967295u), RegStatus::Ok);
        ASSERT_EQ(store.setString(key, "", "default value"), RegStatus::Ok);
    }
    EXPECT_EQ(modeOf(path()), 0600);
    EXPECT_EQ(modeOf(QFileInfo(path()).absolutePath()), 0700);
    EXPECT_EQ(listTree(QFileInfo(path()).absolutePath()), QStringList({"registry.json"})) << "no temporary left";

    FileRegistryStore again(path());
    // The list is compared in order: values come back as they were first set, with the empty name
    // kept like any other.
    EXPECT_EQ(again.values(key), QList<RegValue>({RegValue::String("DisplayName", "Kavrion"),
                                                  RegValue::Dword("Count", 4294967295u),
                                                  RegValue::String("", "default value")}));
    // Keys and value names are compared without regard to case; a name keeps
    // its first spelling.
    const QString otherCase = "hkey_local_machine\\software\\MICROSOFT\\windows\\currentversion\\uninstall\\kvc69x";
    EXPECT_EQ(again.value(otherCase, "displayname")->text, "Kavrion");
    ASSERT_EQ(again.setString(otherCase, "DISPLAYNAME", "Renamed"), RegStatus::Ok);
    // Still first and still spelled DisplayName: writing under another case replaces the data in
    // place and adds no second value.
    EXPECT_EQ(again.values(key).first(), RegValue::String("DisplayName", "Renamed"));
    EXPECT_EQ(again.createKey(otherCase + "\\"), RegStatus::Ok);
    // Four keys from the start plus the one created make five; neither the other spelling nor the
    // trailing backslash added a sixth.
    EXPECT_EQ(again.keys().size(), 5);
}

TEST_F(RegistryStoreTest, KeysAndValuesGoOnlyAsAsked)
{
    FileRegistryStore store(path());
    const QString entry = kBase + "Uninstall\\KVC69X";
    const QString deeper = entry + "\\Sub";
    // Only the deepest key is created; the one above it is never asked for by name.
    ASSERT_EQ(store.createKey(deeper), RegStatus::Ok);
    EXPECT_EQ(store.openKey(entry), RegStatus::Ok) << "a key above a created one exists";
    EXPECT_EQ(store.deleteKey(entry), RegStatus::Failed) << "a key with subkeys stays";
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_EQ(store.deleteKey(deeper), RegStatus::Ok);
    EXPECT_EQ(store.deleteKey(deeper), RegStatus::NotFound);
    EXPECT_EQ(store.setString(kBase + "Missing", "x", "y"), RegStatus::NotFound) << "values need an existing key";

    ASSERT_EQ(store.setString(kBase + "Run", "A", "1"), RegStatus::Ok);
    ASSERT_EQ(store.setString(kBase + "Run", "B", "2"), RegStatus::Ok);
    // "a" removes the value set as "A". The second call then finds nothing, and B is untouched.
    EXPECT_EQ(store.deleteValue(kBase + "Run", "a"), RegStatus::Ok);
    EXPECT_EQ(store.deleteValue(kBase + "Run", "a"), RegStatus::NotFound);
    EXPECT_EQ(store.values(kBase + "Run"), QList<RegValue>({RegValue::String("B", "2")}));

    // A root the store does not take, an empty path, and a root with no key below it. All give
    // Failed, not NotFound, even for deletion.
    for (const QString& bad : {QString("HKEY_CLASSES_ROOT\\x"), QString(""), QString("HKEY_LOCAL_MACHINE")}) {
        EXPECT_EQ(store.createKey(bad), RegStatus::Failed) << bad.toStdString();
        EXPECT_EQ(store.deleteKey(bad), RegStatus::Failed) << bad.toStdString();
    }
}

TEST_F(RegistryStoreTest, ADamagedStoreIsRefusedAndKept)
{
    // From outermost to innermost fault: no JSON, an array where an object belongs, an unknown
    // root, an unsupported type, and a number below the DWORD range. Four backslashes here are two
    // in the file, which JSON reads as one.
    const QByteArray damaged[] = {
        "{ not json",
        "[1, 2]",
        "{\"keys\": [{\"key\": \"HKEY_NOWHERE\\\\x\", \"values\": []}]}",
        "{\"keys\": [{\"key\": \"HKEY_CURRENT_USER\\\\x\", \"values\": [{\"name\": \"n\", \"type\": \"REG_BINARY\", "
        "\"data\": \"00\"}]}]}",
        "{\"keys\": [{\"key\": \"HKEY_CURRENT_USER\\\\x\", \"values\": [{\"name\": \"n\", \"type\": \"REG_DWORD\", "
        "\"data\": -1}]}]}",
    };
    for (const QByteArray& bytes : damaged) {
        writeFile(path(), bytes);
        FileRegistryStore store(path());
        // A store without a file answers Ok for this key, so Failed shows that a damaged file is
        // not treated as an absent one.
        EXPECT_EQ(store.openKey(kBase + "Run"), RegStatus::Failed) << bytes.constData();
        EXPECT_EQ(store.createKey(kBase + "Uninstall\\KVC69X"), RegStatus::Failed);
        EXPECT_TRUE(store.lastError().contains(path())) << store.lastError().toStdString();
        // Compared after the attempted createKey, so a store that started afresh and overwrote the
        // file would be caught.
        EXPECT_EQ(readFile(path()), bytes);
    }
}

TEST_F(RegistryStoreTest, AStoreThatCannotBeWrittenSaysWhy)
{
    // A regular file in the folder's place stops the store even for root, whom permission bits
    // would not hold back.
    writeFile(base() + "/blocker", "a file where the store's folder should be");
    FileRegistryStore store(base() + "/blocker/registry.json");
    EXPECT_EQ(store.createKey(kBase + "Uninstall\\KVC69X"), RegStatus::Failed);
    EXPECT_TRUE(store.lastError().contains("cannot be written")) << store.lastError().toStdString();
}

// Someone else who may write the store's folder, or the folder holding it,
// could replace the store: such a store is neither read nor written, and
// what is there stays as it is. For a folder still to be made, the folder
// it would be made in counts.
TEST_F(RegistryStoreTest, AStoreInAFolderOthersMayWriteIsRefused)
{
    const QString config = base() + "/config";
    const QString folder = config + "/KVSetup";
    const struct {
        const char* name;
        // Run later, inside the loop, because the folders it alters are rebuilt for each case.
        std::function<void()> make;
        QString open;  // the folder named
        bool asRoot = false;  // giving a folder away takes root
    } cases[] = {
        {"its folder open to all", [&] { ::chmod(QFile::encodeName(folder).constData(), 0777); }, folder},
        {"its folder open to its group", [&] { ::chmod(QFile::encodeName(folder).constData(), 0770); }, folder},
        {"its folder another user's", [&] { ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0); },
         folder, true},
        {"the folder holding it open to all, sticky", [&] { ::chmod(QFile::encodeName(config).constData(), 01777); },
         config},
        {"no folder yet, in a folder open to all",
         [&] {
             // With the store's folder gone, config is the nearest folder that exists, so it is
             // the one to be reported.
             QDir(folder).removeRecursively();
             ::chmod(QFile::encodeName(config).constData(), 01777);
         },
         config},
        {"no folders yet, below a folder open to all",
         [&] {
             QDir(config).removeRecursively();
             QDir().mkpath(base());
             ::chmod(QFile::encodeName(base()).constData(), 01777);
         },
         base()},
    };
    // A well-formed store without keys, so a refusal can come from the folders alone and not from
    // the content.
    const QByteArray bytes = "{\"keys\": []}";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asRoot && ::geteuid() != 0)
            continue;
        // Undoes the previous case's modes, owner and removals, so that each case differs from a
        // private tree by its own change only.
        QDir(config).removeRecursively();
        ::chmod(QFile::encodeName(base()).constData(), 0700);
        writeFile(folder + "/registry.json", bytes);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        // Made while the folders are still private, and reused after they change: the answer must
        // follow the folders' present state, not the one found at construction.
        FileRegistryStore store(folder + "/registry.json");
        EXPECT_EQ(store.folderOpenToOthers(), QString());
        c.make();
        // Taken after the case's own change, so any difference at the end is the store's doing,
        // such as a folder made by the refused createKey.
        const QStringList before = listTree(base());

        EXPECT_EQ(store.folderOpenToOthers(), c.open);
        EXPECT_EQ(store.openKey(kBase + "Run"), RegStatus::Failed);
        EXPECT_TRUE(store.lastError().contains(c.open)) << store.lastError().toStdString();
        EXPECT_EQ(store.createKey(kBase + "Uninstall\\KVC69X"), RegStatus::Failed);
        EXPECT_EQ(listTree(base()), before);
    }
    ::chmod(QFile::encodeName(base()).constData(), 0700);
}

TEST_F(RegistryStoreTest, TheFakeFailsChosenWrites)
{
    platform::FakeRegistryStore store;
    // This failure goes by value name: DisplayName fails below while Publisher, in the same key,
    // is written.
    store.failValueWrites("DisplayName");
    store.failKeyCreation(kBase + "Uninstall\\Bad");
    ASSERT_EQ(store.createKey(kBase + "Uninstall\\Good"), RegStatus::Ok);
    EXPECT_EQ(store.setString(kBase + "Uninstall\\Good", "DisplayName", "x"), RegStatus::Failed);
    EXPECT_EQ(store.setString(kBase + "Uninstall\\Good", "Publisher", "x"), RegStatus::Ok);
    // Chosen as "Uninstall\\Bad" and asked for as "UNINSTALL\\bad": the fake matches keys without
    // regard to case too.
    EXPECT_EQ(store.createKey(kBase + "UNINSTALL\\bad"), RegStatus::Failed);
}

}  // namespace
