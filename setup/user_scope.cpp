#include "setup/user_scope.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QString>

#include "platform/process_start.h"
#include "setup/setup_message.h"

namespace {

// Far beyond a few messages and a short reply.
constexpr qint64 kMaxReplyBytes = 1 << 20;

std::optional<platform::InvokingUser> g_owner;

void SetVariable(const char* name, const QString& value)
{
    ::setenv(name, QFile::encodeName(value).constData(), 1);
}

// The environment the user's own programs would see; the scope's folders
// follow from it (platform/setup_query.h).
void EnterScopeOf(const platform::InvokingUser& user)
{
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR", "XDG_RUNTIME_DIR", "SUDO_USER",
                             "SUDO_UID", "SUDO_GID", "SUDO_COMMAND", "MAIL"})
        ::unsetenv(name);
    SetVariable("HOME", user.home);
    SetVariable("USER", user.name);
    SetVariable("LOGNAME", user.name);
    SetVariable("KVSETUP_SCOPE", QStringLiteral("user"));
    // A runtime folder not yet theirs is left to the toolkit, which makes
    // the same one when the variable is unset.
    if (platform::IsPrivateFolderOf(user.runtimeFolder, user.uid))
        SetVariable("XDG_RUNTIME_DIR", user.runtimeFolder);
    platform::setupQuery().pinScope(platform::InstallScope::User);
}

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

QByteArray ReadBack(int fd)
{
    QByteArray bytes;
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return bytes;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || bytes.size() + n > kMaxReplyBytes)
            break;
        bytes.append(buffer, n);
    }
    return bytes;
}

}  // namespace

int RunInUserScope(const platform::InvokingUser& user, const std::function<int(QByteArray& reply)>& work,
                   QByteArray* reply)
{
    if (::geteuid() != 0)
        return -1;
    // The child's messages and reply come back through an anonymous file: a
    // pipe would fill while this process only waits for the child to end.
    const int fd = ::memfd_create("kvsetup-reply", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    const int result = platform::RunAsUser(user, [&]() -> int {
        EnterScopeOf(user);
        // The GUI thread that shows message boxes lives on only in the parent.
        std::vector<std::pair<QString, QString>> messages;
        SetSetupMessageSink([&messages](const QString& caption, const QString& text) {
            messages.emplace_back(caption, text);
        });
        QByteArray out;
        const int status = work(out);
        QByteArray packet;
        QDataStream stream(&packet, QIODevice::WriteOnly);
        stream << quint32(messages.size());
        for (const auto& [caption, text] : messages)
            stream << caption << text;
        stream << out;
        return WriteAll(fd, packet) ? status : 125;
    });

    QDataStream stream(ReadBack(fd));
    ::close(fd);
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString caption;
        QString text;
        stream >> caption >> text;
        if (stream.status() == QDataStream::Ok)
            ShowSetupMessage(caption, text);
    }
    QByteArray out;
    stream >> out;
    if (reply)
        *reply = stream.status() == QDataStream::Ok ? out : QByteArray();
    return result;
}

void SetInstallationOwner(std::optional<platform::InvokingUser> owner)
{
    g_owner = std::move(owner);
}

std::optional<platform::InvokingUser> InstallationOwner()
{
    return g_owner;
}
