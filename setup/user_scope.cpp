/*
 * Hands work from a root process to a child running as another user, and brings the outcome back.
 * The parent packs the request into an anonymous memory file, starts this same program with that
 * file on descriptor 3 and an empty one on descriptor 4, then shows the messages and takes the
 * reply found in the second. The child uses the matching pair of functions to read 3 and write 4.
 * Both sides are kept together because the streams carry no field names: the order of writing must
 * equal the order of reading.
 */
#include "setup/user_scope.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QString>

#include "platform/process_start.h"
#include "platform/user_paths.h"
#include "setup/engine_flags.h"
#include "setup/setup_message.h"

extern char** environ;

namespace {

// Far beyond a record, a few messages and a short reply.
constexpr qint64 kMaxExchangeBytes = 1 << 20;
// Fixed numbers that both processes rely on, the first two after standard input, output and error.
// RunInUserScope places the files there, and the child finds them by number alone.
constexpr int kRequestFd = 3;
constexpr int kAnswerFd = 4;

std::optional<platform::InvokingUser> g_owner;

// write may take fewer bytes than offered, so the loop moves on by what was taken. An interrupted
// call is repeated; a result of 0 counts as failure, or the loop could spin without progress.
// Empty content succeeds without a call.
bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

// The offset is shared with whoever wrote the file and stands at its end after writing, hence the
// seek. Errors are not reported: the caller gets the bytes read so far and notices a shortage
// through its stream's status.
QByteArray ReadFromStart(int fd)
{
    QByteArray bytes;
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return bytes;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // A chunk that would pass the limit is dropped whole, so the result never exceeds 1048576
        // bytes.
        if (n <= 0 || bytes.size() + n > kMaxExchangeBytes)
            break;
        bytes.append(buffer, n);
    }
    return bytes;
}

// A field added here must be added at the same place in the reading operator. No version mark is
// needed, since both ends run the same executable.
QDataStream& operator<<(QDataStream& s, const SETUP_INFO& i)
{
    return s << i.installFolder << i.appFileName << i.appName << i.companyName << i.appFolderName << i.version
             << qint32(i.launchInSilentMode);
}

QDataStream& operator>>(QDataStream& s, SETUP_INFO& i)
{
    qint32 launch = 0;
    s >> i.installFolder >> i.appFileName >> i.appName >> i.companyName >> i.appFolderName >> i.version >> launch;
    i.launchInSilentMode = launch;
    return s;
}

// The environment the user's own programs would see; the scope's folders
// follow from it (platform/setup_query.h).
std::vector<QByteArray> ScopeEnvironment(const platform::InvokingUser& user)
{
    // Inherited entries under these names are dropped before the new ones are added, because a
    // name present twice would leave it to the reader which one counts. The XDG data, config and
    // desktop entries are not put back, so the defaults below HOME apply.
    std::vector<QByteArray> env;
    for (char** e = environ; e && *e; ++e) {
        if (!platform::EnvironmentEntryNamed(*e, {"HOME", "USER", "LOGNAME", "KVSETUP_SCOPE", "XDG_DATA_HOME",
                                                  "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR", "XDG_RUNTIME_DIR", "SUDO_USER",
                                                  "SUDO_UID", "SUDO_GID", "SUDO_COMMAND", "DOAS_USER", "MAIL"}))
            env.emplace_back(*e);
    }
    env.push_back("HOME=" + QFile::encodeName(user.home));
    env.push_back("USER=" + QFile::encodeName(user.name));
    env.push_back("LOGNAME=" + QFile::encodeName(user.name));
    env.push_back("KVSETUP_SCOPE=user");
    // A runtime folder not yet theirs is left to the child, which finds
    // the same one when the variable is unset (RuntimeFolder).
    if (platform::IsPrivateFolderOf(QFile::encodeName(user.runtimeFolder).toStdString(), user.uid))
        env.push_back("XDG_RUNTIME_DIR=" + QFile::encodeName(user.runtimeFolder));
    return env;
}

// An anonymous file that holds the work for the child, or its answer.
int ExchangeFile(const QByteArray& content)
{
    // A memory file takes the whole request before any reader exists, where a pipe could fill up
    // and block. Close-on-exec keeps it out of other programs this process starts.
    const int fd = ::memfd_create("kvsetup-user-scope", MFD_CLOEXEC);
    if (fd >= 0 && !WriteAll(fd, content)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// The status is RunAsUser's result alone; the answer file does not influence it. reply is emptied
// on entry and filled only when the complete answer could be parsed, so a child that ends without
// answering leaves it empty.
int RunInUserScope(const platform::InvokingUser& user, UserScopeWork work, const SETUP_INFO& info, pid_t pid,
                   QByteArray* reply)
{
    if (reply)
        reply->clear();
    if (::geteuid() != 0)
        return -1;
    QByteArray request;
    {
        QDataStream stream(&request, QIODevice::WriteOnly);
        // Types and order are those ReadUserScopeRequest extracts. The integers get fixed widths,
        // so neither side depends on the size of pid_t or int.
        stream << quint8(work) << info << qint64(pid) << qint32(Wow64Flag()) << qint32(NT6Flag());
    }
    const int requestFd = ExchangeFile(request);
    const int answerFd = ExchangeFile(QByteArray());
    if (requestFd < 0 || answerFd < 0) {
        // One of the two may have been made before the other failed.
        for (const int fd : {requestFd, answerFd})
            if (fd >= 0)
                ::close(fd);
        return -1;
    }

    // Everything the child needs is made before the fork: after it the
    // child only moves descriptors and starts the program.
    std::vector<QByteArray> envStore = ScopeEnvironment(user);
    // These pointers refer to the buffers of envStore, which must stay unchanged until RunAsUser
    // returns.
    std::vector<char*> envp;
    for (QByteArray& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    QByteArray name = QByteArrayLiteral("setup");
    QByteArray parameter = QByteArray(kUserScopeParameter);
    char* argv[] = {name.data(), parameter.data(), nullptr};
    const int result = platform::RunAsUser(user, [&]() -> int {
        // Above the two of the exchange first, so that placing one never
        // closes the other; the placed copies stay open across exec.
        const int request = ::fcntl(requestFd, F_DUPFD, kAnswerFd + 1);
        const int answer = ::fcntl(answerFd, F_DUPFD, kAnswerFd + 1);
        // Suppose requestFd is 4 and answerFd is 3: placing the request straight on 3 would close
        // the answer file. The copies are 5 or higher, so both survive.
        if (request < 0 || answer < 0 || ::dup2(request, kRequestFd) < 0 || ::dup2(answer, kAnswerFd) < 0)
            return 127;
        ::close_range(kAnswerFd + 1, ~0U, CLOSE_RANGE_CLOEXEC);
        ::execve("/proc/self/exe", argv, envp.data());
        // Reached only when execve fails, as a successful one does not return.
        return 127;
    });
    ::close(requestFd);

    // The child's descriptor 4 is a duplicate of answerFd, so what it wrote can be read here.
    QDataStream stream(ReadFromStart(answerFd));
    ::close(answerFd);
    quint32 count = 0;
    stream >> count;
    // The status ends the loop when the data runs out before the count does: a count of 1000 with
    // two messages present shows two.
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString caption;
        QString text;
        stream >> caption >> text;
        if (stream.status() == QDataStream::Ok)
            ShowSetupMessage(caption, text);
    }
    // A stream keeps its first error, so a failure among the messages also keeps reply empty.
    QByteArray out;
    stream >> out;
    if (reply && stream.status() == QDataStream::Ok)
        *reply = out;
    return result;
}

// A closed, empty or too short descriptor 3 ends in a failed stream and so in nullopt. The work
// number is not checked here; ServeUserScopeWork rejects an unknown one by its switch.
std::optional<UserScopeRequest> ReadUserScopeRequest()
{
    QDataStream stream(ReadFromStart(kRequestFd));
    UserScopeRequest request;
    qint64 pid = 0;
    qint32 wow64 = 0;
    qint32 nt6 = 0;
    stream >> request.work >> request.info >> pid >> wow64 >> nt6;
    if (stream.status() != QDataStream::Ok)
        return std::nullopt;
    request.pid = pid_t(pid);
    request.wow64 = wow64;
    request.nt6 = nt6;
    return request;
}

// Writes the message count, the pairs and then the reply, the order in which RunInUserScope takes
// them apart.
bool AnswerUserScopeRequest(const ShownMessages& messages, const QByteArray& reply)
{
    QByteArray answer;
    QDataStream stream(&answer, QIODevice::WriteOnly);
    stream << quint32(messages.size());
    for (const auto& [caption, text] : messages)
        stream << caption << text;
    stream << reply;
    return ::lseek(kAnswerFd, 0, SEEK_SET) == 0 && WriteAll(kAnswerFd, answer);
}

void SetInstallationOwner(std::optional<platform::InvokingUser> owner)
{
    g_owner = std::move(owner);
}

// Returns a copy, so a later SetInstallationOwner does not change what a caller already holds.
std::optional<platform::InvokingUser> InstallationOwner()
{
    return g_owner;
}
