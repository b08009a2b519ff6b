#pragma once
// The installer's stand-in for the registry: keys named by their full path
// with the hive ("HKEY_LOCAL_MACHINE\SOFTWARE\..."), compared without regard
// to case, each holding text (REG_SZ) and number (REG_DWORD) values. On this
// system it is one JSON file per installation scope, rewritten atomically at
// each change; tests use the in-memory fake, which can refuse chosen writes.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

enum class RegType { String, Dword };

struct RegValue {
    QString name;
    RegType type = RegType::String;
    QString text;       // REG_SZ
    quint32 dword = 0;  // REG_DWORD

    static RegValue String(const QString& name, const QString& text);
    static RegValue Dword(const QString& name, quint32 value);
    bool operator==(const RegValue& o) const;
};

enum class RegStatus { Ok, NotFound, Failed };

struct RegKey {
    QString path;  // hive and subkeys joined by '\', as first written
    QList<RegValue> values;
};
using RegTree = QList<RegKey>;

// "HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\", with
// "Wow6432Node\" after SOFTWARE for a 32-bit process on 64-bit Windows.
QString CurrentVersionKey(bool wow64);

// A new store holds the Run and Uninstall keys below both base paths, as a
// fresh system does.
RegTree NewRegistryTree();

class RegistryStore {
public:
    virtual ~RegistryStore() = default;

    // Opens an existing key (Ok) or finds none (NotFound).
    virtual RegStatus openKey(const QString& key);
    // Opens the key, creating it and the keys above it when missing.
    virtual RegStatus createKey(const QString& key);
    // Writes a value into an existing key, replacing one of the same name.
    virtual RegStatus setValue(const QString& key, const RegValue& value);
    virtual RegStatus deleteValue(const QString& key, const QString& name);
    // Deletes a key that has no subkeys.
    virtual RegStatus deleteKey(const QString& key);

    RegStatus setString(const QString& key, const QString& name, const QString& text);
    RegStatus setDword(const QString& key, const QString& name, quint32 value);

    std::optional<RegValue> value(const QString& key, const QString& name);
    // Every key written explicitly, in the order of creation.
    QStringList keys();
    QList<RegValue> values(const QString& key);

    // Whether the store can be read, is whole and can be written, so that an
    // operation that will change it may begin; otherwise lastError says why.
    bool check();
    // Whether this user may write the store (it need not exist yet).
    virtual bool writable() { return true; }
    // The store's folder or the one holding it (for a folder still to be
    // made, the first one above that exists) when someone other than this
    // user and root may write it, and so replace the store; empty when no
    // one may, and for a store no other process can reach.
    virtual QString folderOpenToOthers() const { return QString(); }
    // The lock file that serialises changes to the store across processes
    // (platform/file_lock.h), beside the store; empty for a store that no
    // other process can reach.
    virtual QString lockPath() const { return QString(); }

    // Why the last operation failed, for the user.
    QString lastError() const { return m_error; }

protected:
    virtual bool loadTree(RegTree& tree) = 0;
    virtual bool saveTree(const RegTree& tree) = 0;
    void setError(const QString& error) { m_error = error; }

private:
    bool loadFor(const QString& key, bool belowHive, QString& normal, RegTree& tree);
    RegStatus save(const RegTree& tree);
    QString m_error;
};

// The JSON file of one scope: mode 0600 in a folder of mode 0700. A missing
// file is a new store; a damaged one, or anything at its name that is not a
// regular file (a link, a pipe, a folder), is refused and left as it is, as
// is a store in a folder open to others (folderOpenToOthers).
class FileRegistryStore : public RegistryStore {
public:
    explicit FileRegistryStore(const QString& path = QString()) : m_path(path) {}
    void setPath(const QString& path) { m_path = path; }
    QString path() const { return m_path; }
    bool writable() override;
    QString folderOpenToOthers() const override;
    // "<path>.lock".
    QString lockPath() const override;

protected:
    bool loadTree(RegTree& tree) override;
    bool saveTree(const RegTree& tree) override;

private:
    QString m_path;
};

// The store in memory. Chosen operations fail as a full disk or damaged
// store would make them fail.
class FakeRegistryStore : public RegistryStore {
public:
    FakeRegistryStore() : m_tree(NewRegistryTree()) {}
    RegStatus createKey(const QString& key) override;
    RegStatus setValue(const QString& key, const RegValue& value) override;

    RegTree tree() const { return m_tree; }
    // Writes of a value of this name fail.
    void failValueWrites(const QString& name) { m_failingValues << name; }
    // Creating this key fails.
    void failKeyCreation(const QString& key) { m_failingKeys << key; }
    // Every read fails with this reason, as a damaged store's does.
    void damage(const QString& why) { m_damage = why; }

protected:
    bool loadTree(RegTree& tree) override;
    bool saveTree(const RegTree& tree) override;

private:
    RegTree m_tree;
    QStringList m_failingValues;
    QStringList m_failingKeys;
    QString m_damage;
};

// The process-wide store: the file of the current setup query's scope unless
// a test installs another. The caller keeps ownership of what it installs.
RegistryStore& registryStore();
void setRegistryStore(RegistryStore* store);

}  // namespace platform
