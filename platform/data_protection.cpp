/*
 * Seals and opens byte arrays with AES-256-GCM under a random key kept in a file private to the
 * user. Protecting reads the key file, makes it when it is missing, reads it back and then
 * encrypts; unprotecting only reads it, then decrypts and checks the tag. The key is loaded afresh
 * in each call and wiped when the call ends. Failures come back as an empty optional, with a text
 * when the caller passed a place for it. The only state shared between calls in memory is the path
 * override, guarded by its mutex.
 */
#include "platform/data_protection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include <QFileInfo>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/user_paths.h"

namespace platform {

namespace {

// The key size is also the exact length of the key file. A sealed form is nonce, ciphertext and
// tag in that order, so it is 28 bytes longer than its plain data; changing any of these sizes
// makes existing data unreadable.
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// Bound to every protected form, so that it can never be taken for the data
// of another purpose or of a later layout.
constexpr char kContext[] = "KVRaidMgr user data 1";

std::mutex& PathMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString& PathOverride()
{
    static QString path;
    return path;
}

// The key, wiped when it goes.
struct Key {
    unsigned char bytes[kKeySize] = {};
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

void Say(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

// Reads errno when called, so it must come before any other call that could change it.
QString Errno(const std::string& what)
{
    return QString::fromStdString(what + ": " + std::strerror(errno));
}

// The key's folder must be a real folder of this user that nobody else can
// enter, or another user could take the key or slip in a key of their own.
bool CheckFolder(const std::string& folder, QString* reason)
{
    // lstat does not follow a link in the last component, so a link to a folder fails the folder
    // test below.
    struct stat st{};
    if (::lstat(folder.c_str(), &st) != 0) {
        Say(reason, Errno("cannot examine " + folder));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        Say(reason, QString::fromStdString(folder + " is not a folder"));
        return false;
    }
    if (st.st_uid != ::getuid()) {
        Say(reason, QString::fromStdString(folder + " belongs to another user"));
        return false;
    }
    // Any permission bit for group or others refuses the folder: 0750 & 077 leaves 050, while 0700
    // leaves 0.
    if ((st.st_mode & 077) != 0) {
        Say(reason, QString::fromStdString(folder + " is open to other users (its mode must be 0700)"));
        return false;
    }
    return true;
}

// Missing allows a new key to be made; Refused means that something is there but cannot be used,
// and it must stop the caller rather than lead to a new key. Missing leaves the reason unset, so
// callers supply their own text.
enum class KeyState { Read, Missing, Refused };

KeyState ReadKey(const std::string& path, Key& key, QString* reason)
{
    const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    struct stat folderStat{};
    // A folder that does not exist yet counts as a missing key, since CreateKey makes the folder
    // too.
    if (::lstat(folder.c_str(), &folderStat) != 0 && errno == ENOENT)
        return KeyState::Missing;
    if (!CheckFolder(folder, reason))
        return KeyState::Refused;

    // Never through a link, and never blocking on a pipe put in its place.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return KeyState::Missing;
        Say(reason, errno == ELOOP ? QString::fromStdString(path + " is a link") : Errno("cannot open " + path));
        return KeyState::Refused;
    }
    // The checks use the open descriptor, so they describe the very file that is read even if the
    // path is replaced meanwhile.
    struct stat st{};
    QString problem;
    if (::fstat(fd, &st) != 0)
        problem = Errno("cannot examine " + path);
    else if (!S_ISREG(st.st_mode))
        problem = QString::fromStdString(path + " is not a regular file");
    else if (st.st_uid != ::getuid())
        problem = QString::fromStdString(path + " belongs to another user");
    else if ((st.st_mode & 07777) != 0600)
        problem = QString::fromStdString(path + " must have mode 0600");
    else if (st.st_size != kKeySize)
        problem = QString::fromStdString(path + " is damaged (it must hold 32 bytes)");
    int got = 0;
    // Skipped when a check above failed. Short reads are gathered until 32 bytes are in, and an
    // end of file before that means the file shrank after fstat. After a failure the key may be
    // partly filled, so it is usable only when the result is Read.
    while (problem.isEmpty() && got < kKeySize) {
        const ssize_t n = ::read(fd, key.bytes + got, size_t(kKeySize - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            problem = n < 0 ? Errno("cannot read " + path) : QString::fromStdString(path + " is damaged");
        else
            got += int(n);
    }
    ::close(fd);
    if (!problem.isEmpty()) {
        Say(reason, problem);
        return KeyState::Refused;
    }
    return KeyState::Read;
}

// Continues after partial writes: if 20 of 32 bytes are taken, the next write starts at byte 20
// with 12 left. A write of zero bytes counts as a failure, which keeps the loop from spinning.
bool WriteAll(int fd, const unsigned char* data, int size)
{
    int done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += int(n);
    }
    return true;
}

// A new random key, written whole into a temporary file and then given the
// key file's name by link(), which fails when that name exists: the key file
// appears complete or not at all, and an existing key is never replaced.
bool CreateKey(const std::string& path, QString* reason)
{
    const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    std::string why;
    if (!MakePrivateFolders(folder, why)) {
        Say(reason, QString::fromStdString(why));
        return false;
    }
    // Applies the same test that ReadKey will make, so no key is written into a folder it would
    // then refuse.
    if (!CheckFolder(folder, reason))
        return false;

    Key key;
    if (RAND_bytes(key.bytes, kKeySize) != 1) {
        Say(reason, QStringLiteral("no random bytes for a new key"));
        return false;
    }
    // mkostemp replaces the X's in place, so this string afterwards holds the real name that link
    // and unlink need. The file sits in the key's own folder because a hard link cannot cross file
    // systems.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        Say(reason, Errno("cannot make a key file in " + folder));
        return false;
    }
    // The mode is set explicitly because ReadKey accepts exactly 0600. The sync comes before
    // link() so that the final name does not appear before the bytes are on disk.
    const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, key.bytes, kKeySize) && ::fsync(fd) == 0;
    QString problem = written ? QString() : Errno("cannot write " + temporary);
    ::close(fd);
    // EEXIST is no error: another process made a key first, that key stands, and the one generated
    // here is dropped.
    if (written && ::link(temporary.c_str(), path.c_str()) != 0 && errno != EEXIST)
        problem = Errno("cannot make " + path);
    ::unlink(temporary.c_str());
    if (!problem.isEmpty()) {
        Say(reason, problem);
        return false;
    }
    // Syncing the folder makes the new name itself survive a crash. The key file is already in
    // place, so this step does not decide the result.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* Bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// The non-const data() detaches a shared array first, so writing through this pointer leaves other
// copies unchanged.
unsigned char* Bytes(QByteArray& data)
{
    return reinterpret_cast<unsigned char*>(data.data());
}

// A GCM context under key and nonce, for sealing or opening, with kContext
// bound in as associated data; null when a step fails.
CipherContext StartGcm(const Key& key, const unsigned char* nonce, bool seal)
{
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const int direction = seal ? 1 : 0;
    int n = 0;
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce loaded. The update with a null output feeds associated data, without the string's
    // terminating zero; sealing and opening must feed the same bytes or the tag will not match.
    const bool ok =
        ctx && EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, direction) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
        EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, key.bytes, nonce, direction) == 1 &&
        EVP_CipherUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(kContext),
                         int(sizeof kContext - 1)) == 1;
    if (!ok)
        ctx.reset();
    return ctx;
}

// Builds the whole form in one buffer: 100 plain bytes give 128, with the nonce at 0, the
// ciphertext at 12 and the tag at 112.
std::optional<QByteArray> Seal(const Key& key, const QByteArray& plain)
{
    QByteArray out(kNonceSize + plain.size() + kTagSize, '\0');
    unsigned char* nonce = Bytes(out);
    unsigned char* cipher = nonce + kNonceSize;
    // Each sealing needs a fresh nonce, since repeating one under the same key breaks GCM. Sealing
    // the same data twice therefore gives different bytes.
    if (RAND_bytes(nonce, kNonceSize) != 1)
        return std::nullopt;
    const CipherContext ctx = StartGcm(key, nonce, true);
    int n = 0;
    int final = 0;
    const bool ok =
        ctx && EVP_EncryptUpdate(ctx.get(), cipher, &n, Bytes(plain), int(plain.size())) == 1 && n == plain.size() &&
        EVP_EncryptFinal_ex(ctx.get(), cipher + n, &final) == 1 && final == 0 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + plain.size()) == 1;
    if (!ok)
        return std::nullopt;
    return out;
}

std::optional<QByteArray> Open(const Key& key, const QByteArray& sealed)
{
    // Anything under 28 bytes cannot hold a nonce and a tag, and would make the size below
    // negative.
    if (sealed.size() < kNonceSize + kTagSize)
        return std::nullopt;
    const int size = int(sealed.size()) - kNonceSize - kTagSize;
    const unsigned char* nonce = Bytes(sealed);
    const unsigned char* cipher = nonce + kNonceSize;
    QByteArray tag = sealed.right(kTagSize);
    QByteArray plain(size, '\0');
    const CipherContext ctx = StartGcm(key, nonce, false);
    int n = 0;
    int final = 0;
    // The tag is checked by the final step: a wrong key or a changed byte
    // anywhere fails there.
    const bool ok =
        ctx && EVP_DecryptUpdate(ctx.get(), Bytes(plain), &n, cipher, size) == 1 && n == size &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, Bytes(tag)) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + n, &final) == 1;
    // Decryption fills the buffer before the tag is checked, so on failure these unverified bytes
    // are wiped and not handed out.
    if (!ok) {
        WipeBytes(plain);
        return std::nullopt;
    }
    return plain;
}

}  // namespace

QString UserKeyPath()
{
    {
        std::lock_guard<std::mutex> lock(PathMutex());
        if (!PathOverride().isEmpty())
            return PathOverride();
    }
    const std::string home = ConfigHome();
    return home.empty() ? QString() : QString::fromStdString(home + "/KVRaidMgr/user.key");
}

// An empty path removes the override, and UserKeyPath goes back to the file under the
// configuration home.
void SetUserKeyPath(const QString& path)
{
    std::lock_guard<std::mutex> lock(PathMutex());
    PathOverride() = path;
}

namespace {

// The key file's absolute path; empty, with the reason, without a home folder.
std::string KeyFile(QString* reason)
{
    const QString keyPath = UserKeyPath();
    if (keyPath.isEmpty()) {
        Say(reason, QStringLiteral("no home folder for the key file"));
        return {};
    }
    return QFileInfo(keyPath).absoluteFilePath().toStdString();
}

}  // namespace

std::optional<QByteArray> ProtectForUser(const QByteArray& plain, QString* reason)
{
    const std::string path = KeyFile(reason);
    if (path.empty())
        return std::nullopt;
    Key key;
    KeyState state = ReadKey(path, key, reason);
    if (state == KeyState::Missing) {
        if (!CreateKey(path, reason))
            return std::nullopt;
        // The key is read back from the file instead of being taken from CreateKey, so when two
        // processes race to make it, both seal under the one that won.
        state = ReadKey(path, key, reason);
    }
    if (state != KeyState::Read) {
        if (state == KeyState::Missing)
            Say(reason, QString::fromStdString(path + " vanished as it was made"));
        return std::nullopt;
    }
    std::optional<QByteArray> sealed = Seal(key, plain);
    if (!sealed)
        Say(reason, QStringLiteral("the encryption failed"));
    return sealed;
}

// Does not create a missing key, because a new one could not open data sealed earlier.
std::optional<QByteArray> UnprotectForUser(const QByteArray& protectedBytes, QString* reason)
{
    const std::string path = KeyFile(reason);
    if (path.empty())
        return std::nullopt;
    Key key;
    const KeyState state = ReadKey(path, key, reason);
    if (state == KeyState::Missing)
        Say(reason, QString::fromStdString("there is no key file " + path));
    if (state != KeyState::Read)
        return std::nullopt;
    // A wrong key, altered bytes and too short an input all end in the same empty result, so the
    // reason names both possible causes.
    std::optional<QByteArray> plain = Open(key, protectedBytes);
    if (!plain)
        Say(reason, QStringLiteral("the data was protected under another key or is damaged"));
    return plain;
}

// OPENSSL_cleanse is used because a plain memset before release may be optimized away. The array
// keeps its length, and other copies of the data need wiping of their own.
void WipeBytes(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
}

}  // namespace platform
