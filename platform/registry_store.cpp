/*
 * Keeps a tree of keys and values that behaves like a registry and carries it to and from a JSON
 * file or a member in memory. An operation of the base class brings the key to one spelling, has
 * loadTree fill a local copy of the whole tree, searches or changes that copy and, after a change,
 * hands it whole to saveTree. No tree is cached between calls in the file store, so a change that
 * fails before the save leaves nothing behind. The two subclasses supply only loading, saving and
 * a few refusals. The reason for a failure travels through setError, which success does not clear,
 * so lastError means something only right after a failure.
 */
#include "platform/registry_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "platform/setup_query.h"

namespace platform {

RegValue RegValue::String(const QString& name, const QString& text)
{
    RegValue v;
    v.name = name;
    v.type = RegType::String;
    v.text = text;
    return v;
}

RegValue RegValue::Dword(const QString& name, quint32 value)
{
    RegValue v;
    v.name = name;
    v.type = RegType::Dword;
    v.dword = value;
    return v;
}

// The name is compared with regard to case here, unlike in FindValue. Both payload fields can be
// compared whatever the type, because String and Dword leave the unused one at its default.
bool RegValue::operator==(const RegValue& o) const
{
    return name == o.name && type == o.type && text == o.text && dword == o.dword;
}

// Both results end in a backslash, so a caller appends the leaf name directly.
QString CurrentVersionKey(bool wow64)
{
    return wow64 ? QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\")
                 : QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\");
}

RegTree NewRegistryTree()
{
    RegTree tree;
    // Gives four empty keys: Run and Uninstall below the plain path, then the same two below
    // Wow6432Node.
    for (bool wow64 : {false, true})
        for (const char* leaf : {"Run", "Uninstall"})
            tree.append(RegKey{CurrentVersionKey(wow64) + QLatin1String(leaf), {}});
    return tree;
}

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("RegistryStore", text);
}

// The path's components joined by single backslashes; empty when it does
// not start with a hive this store keeps.
QString NormalKey(const QString& key)
{
    // Empty parts are dropped, so doubled, leading and trailing backslashes do not matter:
    // "HKEY_CURRENT_USER\Software\\App\" becomes "HKEY_CURRENT_USER\Software\App". The spelling's
    // case is kept, which is why comparisons elsewhere ignore it.
    QStringList parts;
    for (const QString& p : key.split(QLatin1Char('\\')))
        if (!p.isEmpty())
            parts << p;
    if (parts.isEmpty())
        return QString();
    // Only the full hive names pass; a short form such as HKCU gives the empty result.
    if (parts[0].compare(QLatin1String("HKEY_LOCAL_MACHINE"), Qt::CaseInsensitive) != 0
        && parts[0].compare(QLatin1String("HKEY_CURRENT_USER"), Qt::CaseInsensitive) != 0)
        return QString();
    return parts.join(QLatin1Char('\\'));
}

// Works only on a normal form, where no backslash means a single component. An empty string would
// pass as well, so loadFor tests for that first.
bool IsHive(const QString& normal)
{
    return !normal.contains(QLatin1Char('\\'));
}

// Expects a normal form and returns the index of the first match, or -1.
int FindKey(const RegTree& tree, const QString& normal)
{
    for (int i = 0; i < tree.size(); ++i)
        if (NormalKey(tree[i].path).compare(normal, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool HasSubkeys(const RegTree& tree, const QString& normal)
{
    // The closing backslash keeps a sibling from counting as a subkey: without it "...\RunOnce"
    // would match the prefix "...\Run".
    const QString prefix = normal + QLatin1Char('\\');
    for (const RegKey& k : tree)
        if (NormalKey(k.path).startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

// A key exists when written itself, when a key below it was, or as a hive.
bool KeyExists(const RegTree& tree, const QString& normal)
{
    return IsHive(normal) || FindKey(tree, normal) >= 0 || HasSubkeys(tree, normal);
}

int FindValue(const RegKey& key, const QString& name)
{
    for (int i = 0; i < key.values.size(); ++i)
        if (key.values[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

// Every operation starts here: the key's normal form and the current tree.
// A hive itself can be opened but not created, written or deleted.
bool RegistryStore::loadFor(const QString& key, bool belowHive, QString& normal, RegTree& tree)
{
    normal = NormalKey(key);
    // The name is judged before the tree is loaded, so a bad key fails without touching the store.
    if (normal.isEmpty() || (belowHive && IsHive(normal))) {
        setError(Tr("%1 is not a key of the settings store.").arg(key));
        return false;
    }
    return loadTree(tree);
}

RegStatus RegistryStore::save(const RegTree& tree)
{
    return saveTree(tree) ? RegStatus::Ok : RegStatus::Failed;
}

RegStatus RegistryStore::openKey(const QString& key)
{
    QString normal;
    RegTree tree;
    if (!loadFor(key, false, normal, tree))
        return RegStatus::Failed;
    return KeyExists(tree, normal) ? RegStatus::Ok : RegStatus::NotFound;
}

RegStatus RegistryStore::createKey(const QString& key)
{
    QString normal;
    RegTree tree;
    if (!loadFor(key, true, normal, tree))
        return RegStatus::Failed;
    // Finds only keys with an entry of their own. One that exists merely because a key below it
    // was written goes on to get its entry.
    if (FindKey(tree, normal) >= 0)
        return RegStatus::Ok;
    // The keys above get no entries; KeyExists infers them from this path.
    tree.append(RegKey{normal, {}});
    return save(tree);
}

RegStatus RegistryStore::setValue(const QString& key, const RegValue& value)
{
    QString normal;
    RegTree tree;
    if (!loadFor(key, true, normal, tree))
        return RegStatus::Failed;
    int k = FindKey(tree, normal);
    if (k < 0) {
        // A key that exists only through its subkeys gets its entry with its first value. If just
        // "HKEY_CURRENT_USER\Software\App" was written, a value set on
        // "HKEY_CURRENT_USER\Software" adds that key, while one set on "HKEY_CURRENT_USER\Other"
        // returns NotFound.
        if (!HasSubkeys(tree, normal))
            return RegStatus::NotFound;
        tree.append(RegKey{normal, {}});
        k = tree.size() - 1;
    }
    // Taken only after the append above, which may move the list's elements and would leave an
    // earlier reference dangling.
    RegKey& target = tree[k];
    const int v = FindValue(target, value.name);
    if (v >= 0) {
        // Type and data both come from the new value, so a text can replace a number.
        RegValue replaced = value;
        replaced.name = target.values[v].name;  // the name keeps its first spelling
        target.values[v] = replaced;
    } else {
        target.values.append(value);
    }
    return save(tree);
}

RegStatus RegistryStore::deleteValue(const QString& key, const QString& name)
{
    QString normal;
    RegTree tree;
    if (!loadFor(key, true, normal, tree))
        return RegStatus::Failed;
    const int k = FindKey(tree, normal);
    // A missing key and a missing value both end as NotFound, and nothing is saved.
    const int v = k >= 0 ? FindValue(tree[k], name) : -1;
    if (v < 0)
        return RegStatus::NotFound;
    tree[k].values.removeAt(v);
    return save(tree);
}

RegStatus RegistryStore::deleteKey(const QString& key)
{
    QString normal;
    RegTree tree;
    if (!loadFor(key, true, normal, tree))
        return RegStatus::Failed;
    // Tested before the key's own entry is looked up, so a key that exists only through its
    // subkeys is reported as Failed, not as NotFound.
    if (HasSubkeys(tree, normal)) {
        setError(Tr("The key %1 holds other keys and stays.").arg(key));
        return RegStatus::Failed;
    }
    const int k = FindKey(tree, normal);
    if (k < 0)
        return RegStatus::NotFound;
    // Keys above that were only inferred from this one vanish with it: after the only key below
    // "HKEY_CURRENT_USER\Software" is deleted, openKey finds no Software unless it was written
    // itself.
    tree.removeAt(k);
    return save(tree);
}

RegStatus RegistryStore::setString(const QString& key, const QString& name, const QString& text)
{
    // Goes through the virtual setValue, so a subclass that refuses writes there refuses these
    // too.
    return setValue(key, RegValue::String(name, text));
}

RegStatus RegistryStore::setDword(const QString& key, const QString& name, quint32 value)
{
    return setValue(key, RegValue::Dword(name, value));
}

// An empty result covers a store that cannot be loaded as well as a missing key or value; only the
// first sets lastError.
std::optional<RegValue> RegistryStore::value(const QString& key, const QString& name)
{
    QString normal;
    RegTree tree;
    if (!loadFor(key, false, normal, tree))
        return std::nullopt;
    const int k = FindKey(tree, normal);
    const int v = k >= 0 ? FindValue(tree[k], name) : -1;
    if (v < 0)
        return std::nullopt;
    return tree[k].values[v];
}

bool RegistryStore::check()
{
    RegTree tree;
    // Loading comes first, so damage is reported ahead of missing write permission. Nothing is
    // written.
    return loadTree(tree) && writable();
}

// The list is also empty when the store cannot be loaded.
QStringList RegistryStore::keys()
{
    RegTree tree;
    QStringList out;
    if (loadTree(tree))
        for (const RegKey& k : tree)
            out << k.path;
    return out;
}

QList<RegValue> RegistryStore::values(const QString& key)
{
    QString normal;
    RegTree tree;
    if (!loadFor(key, false, normal, tree))
        return {};
    const int k = FindKey(tree, normal);
    return k >= 0 ? tree[k].values : QList<RegValue>();
}

// --- the JSON file

namespace {

QString Damaged(const QString& path, const QString& why)
{
    return Tr("The settings store %1 is damaged (%2); it was left as it is.").arg(path, why);
}

// On failure the tree may already hold the keys parsed so far, so a caller must discard it when
// this returns false.
bool ParseTree(const QByteArray& bytes, RegTree& tree, QString& why)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError) {
        why = err.errorString();
        return false;
    }
    if (!doc.isObject() || !doc.object().value(QLatin1String("keys")).isArray()) {
        why = QStringLiteral("no list of keys");
        return false;
    }
    tree.clear();
    for (const QJsonValue& kv : doc.object().value(QLatin1String("keys")).toArray()) {
        const QJsonObject ko = kv.toObject();
        const QString path = ko.value(QLatin1String("key")).toString();
        // One bad entry rejects the whole file. Skipping it would lose it for good, since the next
        // save writes back only what was parsed.
        if (NormalKey(path).isEmpty() || !ko.value(QLatin1String("values")).isArray()) {
            why = QStringLiteral("a key without a path or values");
            return false;
        }
        RegKey key{NormalKey(path), {}};
        for (const QJsonValue& vv : ko.value(QLatin1String("values")).toArray()) {
            const QJsonObject vo = vv.toObject();
            const QJsonValue name = vo.value(QLatin1String("name"));
            const QString type = vo.value(QLatin1String("type")).toString();
            const QJsonValue data = vo.value(QLatin1String("data"));
            // An empty name is accepted; a missing one is not.
            if (!name.isString()) {
                why = QStringLiteral("a value without a name");
                return false;
            }
            if (type == QLatin1String("REG_SZ") && data.isString()) {
                key.values.append(RegValue::String(name.toString(), data.toString()));
            } else if (type == QLatin1String("REG_DWORD") && data.isDouble() && data.toDouble() >= 0
                       && data.toDouble() <= 4294967295.0 && data.toDouble() == qint64(data.toDouble())) {
                // JSON numbers arrive as doubles, which hold each 32-bit integer exactly. The
                // range is tested before the conversion to qint64, so that conversion cannot
                // overflow: 4294967295 passes, while -1, 1.5 and 4294967296 are refused.
                key.values.append(RegValue::Dword(name.toString(), quint32(qint64(data.toDouble()))));
            } else {
                why = QStringLiteral("value %1 of an unknown type").arg(name.toString());
                return false;
            }
        }
        tree.append(key);
    }
    return true;
}

// Writes the form ParseTree reads, so a change to the member names or type names must be made in
// both. Arrays keep the order of keys and values.
QByteArray SerialiseTree(const RegTree& tree)
{
    QJsonArray keys;
    for (const RegKey& k : tree) {
        QJsonArray values;
        for (const RegValue& v : k.values) {
            QJsonObject vo;
            vo.insert(QLatin1String("name"), v.name);
            if (v.type == RegType::String) {
                vo.insert(QLatin1String("type"), QLatin1String("REG_SZ"));
                vo.insert(QLatin1String("data"), v.text);
            } else {
                vo.insert(QLatin1String("type"), QLatin1String("REG_DWORD"));
                // A double holds the full quint32 range; a conversion to int would turn 4294967295
                // into -1.
                vo.insert(QLatin1String("data"), double(v.dword));
            }
            values.append(vo);
        }
        QJsonObject ko;
        ko.insert(QLatin1String("key"), k.path);
        ko.insert(QLatin1String("values"), values);
        keys.append(ko);
    }
    QJsonObject root;
    root.insert(QLatin1String("keys"), keys);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace

namespace {

// Far above what the installer ever writes; a larger file is not a store.
constexpr qint64 kMaxStoreSize = 16 * 1024 * 1024;

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether someone other than this user and root may write the folder: it
// belongs to another user, or its group or others may write it. One that
// cannot be looked at is left to the reads and writes to report.
bool OpenToOthers(const QString& folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    // Root's or this user's folder with mode 0755 passes; mode 0775 does not, whoever owns it. The
    // sticky bit makes no difference, so a folder with mode 1777 is refused too.
    return (st.st_uid != ::geteuid() && st.st_uid != 0) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool Missing(const QString& path)
{
    struct stat st {};
    // Only ENOENT counts as missing. A path that fails for another reason, such as a denied
    // search, is treated as present and ends the climb in folderOpenToOthers.
    return ::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
}

// Another user could have put the store there, or could replace it.
bool RefuseOpenFolder(const FileRegistryStore& store, QString& error)
{
    const QString folder = store.folderOpenToOthers();
    if (folder.isEmpty())
        return false;
    error = Tr("The settings store %1 is refused: other users may write the folder %2.").arg(store.path(), folder);
    return true;
}

}  // namespace

QString FileRegistryStore::folderOpenToOthers() const
{
    if (m_path.isEmpty())
        return QString();
    QString folder = QFileInfo(m_path).absolutePath();
    // The folder above matters too: whoever may write it could rename the store's folder and put
    // another in its place.
    QStringList looked = {folder, QFileInfo(folder).absolutePath()};
    if (Missing(folder)) {
        // For "/home/u/a/b/store.json" with "a" missing, the climb goes from b to a to "/home/u",
        // and only that last folder is looked at. The size test ends the loop at "/".
        while (folder.size() > 1 && Missing(folder))
            folder = QFileInfo(folder).absolutePath();
        looked = {folder};
    }
    for (const QString& f : looked)
        if (OpenToOthers(f))
            return f;
    return QString();
}

// Read without following a link and without blocking: a pipe or a device at
// the store's name is refused at once, never waited on.
bool FileRegistryStore::loadTree(RegTree& tree)
{
    if (m_path.isEmpty()) {
        setError(Tr("No settings store is set."));
        return false;
    }
    // Refused before the read, so content another user may have placed there is never parsed.
    if (QString error; RefuseOpenFolder(*this, error)) {
        setError(error);
        return false;
    }
    int error = 0;
    const std::optional<QByteArray> bytes = ReadRegularFile(m_path, kMaxStoreSize, nullptr, &error);
    // ENOTDIR means that something above the store is not a folder, so there is no store either.
    // The new tree exists only in memory until the first save.
    if (!bytes && (error == ENOENT || error == ENOTDIR)) {
        tree = NewRegistryTree();
        return true;
    }
    if (!bytes) {
        setError(error != 0
                     ? Tr("The settings store %1 cannot be read: %2").arg(m_path, SystemError(error))
                     : Tr("The settings store %1 cannot be read: it is not a regular file of at most 16 MiB.")
                           .arg(m_path));
        return false;
    }
    QString why;
    if (!ParseTree(*bytes, tree, why)) {
        setError(Damaged(m_path, why));
        return false;
    }
    return true;
}

// The file, or the first folder above it that exists, must let this user
// write: the store is replaced by a rename in its folder.
bool FileRegistryStore::writable()
{
    QString path = m_path;
    const QByteArray file = QFile::encodeName(m_path);
    // A rename would not need write permission on the old file, but a store marked read-only still
    // counts as not writable. The second call leaves the errno that the message uses.
    if (::access(file.constData(), F_OK) == 0 && ::access(file.constData(), W_OK) != 0) {
        setError(Tr("The settings store %1 cannot be written: %2").arg(m_path, SystemError(errno)));
        return false;
    }
    // Runs at least once, to step from the file to its folder, then climbs past folders that do
    // not exist yet.
    do {
        path = QFileInfo(path).absolutePath();
    } while (path.size() > 1 && ::access(QFile::encodeName(path).constData(), F_OK) != 0);
    // Creating or renaming an entry in a folder needs both write and search permission on it.
    if (::access(QFile::encodeName(path).constData(), W_OK | X_OK) != 0) {
        setError(Tr("The settings store %1 cannot be written: %2").arg(m_path, SystemError(errno)));
        return false;
    }
    return true;
}

QString FileRegistryStore::lockPath() const
{
    // Only names the lock. Load, change and save are separate steps, so processes sharing the
    // store must hold it around the whole operation or one could overwrite the other's change.
    return m_path.isEmpty() ? QString() : m_path + QStringLiteral(".lock");
}

bool FileRegistryStore::saveTree(const RegTree& tree)
{
    // Checked again although the load did so, since the folder may have changed in between.
    if (QString error; RefuseOpenFolder(*this, error)) {
        setError(error);
        return false;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        // mkdir makes a single level, so the folders above come first, with default permissions;
        // only the store's own folder gets mode 0700. Neither result is looked at: a folder that
        // could not be made shows up as a failure of the write below.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    }
    QString why;
    // A reader sees the old store or the new one, never half; only its user
    // may read it.
    if (!WriteFileAtomically(m_path, SerialiseTree(tree), &why, kOwnerOnly)) {
        setError(Tr("The settings store %1 cannot be written: %2").arg(m_path, why));
        return false;
    }
    return true;
}

// --- the fake

RegStatus FakeRegistryStore::createKey(const QString& key)
{
    // Both sides are normalised, so the refusal holds for any spelling of the key. It comes before
    // the base call and leaves the tree untouched.
    for (const QString& failing : m_failingKeys)
        if (NormalKey(failing).compare(NormalKey(key), Qt::CaseInsensitive) == 0) {
            setError(QStringLiteral("creating %1 fails").arg(key));
            return RegStatus::Failed;
        }
    return RegistryStore::createKey(key);
}

RegStatus FakeRegistryStore::setValue(const QString& key, const RegValue& value)
{
    // Matches the value's name under whatever key it is written.
    if (m_failingValues.contains(value.name, Qt::CaseInsensitive)) {
        setError(QStringLiteral("writing %1 fails").arg(value.name));
        return RegStatus::Failed;
    }
    return RegistryStore::setValue(key, value);
}

bool FakeRegistryStore::loadTree(RegTree& tree)
{
    // An empty reason means no damage. saveTree need not test this, because the base class loads
    // before it saves and stops there.
    if (!m_damage.isEmpty()) {
        setError(m_damage);
        return false;
    }
    // Hands out a copy, so the stored tree changes only through saveTree.
    tree = m_tree;
    return true;
}

bool FakeRegistryStore::saveTree(const RegTree& tree)
{
    m_tree = tree;
    return true;
}

namespace {
// Not owned; null selects the file store.
RegistryStore* g_store = nullptr;
}

RegistryStore& registryStore()
{
    if (g_store)
        return *g_store;
    static FileRegistryStore file;
    // Set at each call, so the store follows a change of the setup query. It is one object
    // throughout, so references handed out earlier move to the new path as well.
    file.setPath(setupQuery().storePath());
    return file;
}

void setRegistryStore(RegistryStore* store)
{
    // Null goes back to the file store. An installed store must outlive its use here, so it has to
    // be taken out before it is destroyed.
    g_store = store;
}

}  // namespace platform
