#include "setup/setup_info.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "platform/setup_query.h"
#include "setup/setup_message.h"
#include "texts/setup_ini.h"

namespace {

const char kCustomized[] = "Customized_Setting";
const char kStartup[] = "Startup";
// Far beyond any real setup.ini.
constexpr qint64 kMaxProfileBytes = 1 << 20;

// The lines of a profile file, read the way the profile functions of the
// original platform read them.
class ProfileFile {
public:
    explicit ProfileFile(const QString& path)
    {
        // A pipe or a device in the package is not waited on; it reads as a
        // missing file, whose copy then fails.
        std::optional<QByteArray> bytes = platform::ReadRegularFile(path, kMaxProfileBytes);
        if (!bytes)
            return;
        // The manager reads its copy through the same lines.
        QBuffer in(&*bytes);
        if (in.open(QIODevice::ReadOnly))
            ReadSetupIniLines(in, [this](const QString& line) { m_lines << line; });
    }

    // The value, or nothing when the section or the key is missing. Only the
    // first section of the name is looked at.
    std::optional<QString> text(const QString& section, const QString& key) const
    {
        bool inFirst = false;
        bool seen = false;
        for (const QString& raw : m_lines) {
            const QString line = raw.trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                if (inFirst)
                    return std::nullopt;
                int end = line.indexOf(QLatin1Char(']'));
                if (end < 0)
                    end = line.size();
                const QString name = line.mid(1, end - 1).trimmed();
                inFirst = !seen && name.compare(section, Qt::CaseInsensitive) == 0;
                seen = seen || inFirst;
                continue;
            }
            if (!inFirst || line.startsWith(QLatin1Char(';')))
                continue;
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
                continue;
            return Unquoted(line.mid(eq + 1).trimmed());
        }
        return std::nullopt;
    }

private:
    static QString Unquoted(QString v)
    {
        if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
            && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        if (v.size() > kSetupTextMax) {
            int cut = kSetupTextMax;
            if (v.at(cut - 1).isHighSurrogate())
                --cut;  // never half a character
            v.truncate(cut);
        }
        return v;
    }

    QStringList m_lines;
};

// A text field takes the value only when it holds at least one character.
void ReadText(const ProfileFile& ini, const char* section, const char* key, const char* fallback, QString& field)
{
    const std::optional<QString> v = ini.text(QLatin1String(section), QLatin1String(key));
    if (!v)
        field = QString::fromUtf8(fallback);
    else if (!v->isEmpty())
        field = *v;
}

// As the profile functions read a number: blanks, a sign, then digits up to
// the first other character; nothing readable is 0, a missing key the
// default. Only whether it is 0 matters here.
bool NonZeroInteger(const ProfileFile& ini, const char* section, const char* key)
{
    const std::optional<QString> v = ini.text(QLatin1String(section), QLatin1String(key));
    if (!v)
        return false;  // the default, 0
    int i = 0;
    while (i < v->size() && v->at(i).isSpace())
        ++i;
    if (i < v->size() && (v->at(i) == QLatin1Char('-') || v->at(i) == QLatin1Char('+')))
        ++i;
    for (; i < v->size() && v->at(i) >= QLatin1Char('0') && v->at(i) <= QLatin1Char('9'); ++i)
        if (v->at(i) != QLatin1Char('0'))
            return true;
    return false;
}

// A value as it can be shown: control characters become '?'.
QString Shown(QString value)
{
    for (QChar& c : value)
        if (IsNameControl(c))
            c = QLatin1Char('?');
    return value;
}

bool Refused(const QString& value, bool fileName)
{
    if (value.isEmpty() || value == QLatin1String(".") || value.contains(QLatin1Char('/'))
        || value.contains(QLatin1String("..")) || value.contains(QLatin1Char('"')) || value.contains(QLatin1Char('\''))
        || value.contains(QLatin1Char('`')))
        return true;
    // A '%' in a path that stands in an Exec line is not expanded back by
    // every desktop: the menu entry would start nothing.
    if (fileName && (value.contains(QLatin1Char('\\')) || value.contains(QLatin1Char('%'))))
        return true;
    return std::any_of(value.begin(), value.end(), IsNameControl);
}

// The longest entry name a file system takes.
constexpr int kMaxFileNameBytes = 255;

}  // namespace

void ReadSetupIni(const QString& sourceFolder, SETUP_INFO& info)
{
    info = SETUP_INFO();
    QString path = sourceFolder;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    const ProfileFile ini(path + QStringLiteral("setup.ini"));

    ReadText(ini, kCustomized, "APPFolderName", "KVC69X", info.appFolderName);
    ReadText(ini, kCustomized, "APPFileName", "KVRaidMgr", info.appFileName);
    info.launchInSilentMode = NonZeroInteger(ini, kCustomized, "LaunchAPInSilentMode") ? 1 : 0;
    ReadText(ini, kStartup, "AppName", "Kavrion HW RAID Manager", info.appName);
    ReadText(ini, kStartup, "CompanyName", "Kavrion Technology Corp.", info.companyName);
    ReadText(ini, kStartup, "Version", "1.00.00", info.version);

    // No "Program Files" level: the scope's root holds the folder itself.
    if (!info.appFolderName.isEmpty())
        info.installFolder = platform::setupQuery().installRoot() + QLatin1Char('/') + info.appFolderName;
}

std::optional<QString> InstallationOfUninstallFolder(const QString& sourceFolder)
{
    QString folder = sourceFolder;
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString uninstall = QStringLiteral("/Uninstall");
    if (!folder.startsWith(QLatin1Char('/')) || !folder.endsWith(uninstall))
        return std::nullopt;
    return folder.left(folder.size() - uninstall.size());
}

void ReadRemovalSetupIni(const QString& sourceFolder, SETUP_INFO& info)
{
    ReadSetupIni(sourceFolder, info);
    if (const std::optional<QString> d = InstallationOfUninstallFolder(sourceFolder))
        info.installFolder = *d;
}

void ReadSetupIniFor(int removal, const QString& sourceFolder, SETUP_INFO& info)
{
    if (removal)
        ReadRemovalSetupIni(sourceFolder, info);
    else
        ReadSetupIni(sourceFolder, info);
}

QString GetFolderOfPath(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

bool SameFolder(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && S_ISDIR(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The names become paths, registry keys and desktop entries: one that is
// empty, climbs out of D, names D itself or breaks the quoting of the
// registry's command lines would make an installation or removal reach
// files that are not its own, so such a record is refused as a whole.
bool ValidateSetupInfo(const SETUP_INFO& info, QString* message)
{
    const char* fileText = QT_TRANSLATE_NOOP(
        "SetupEngine",
        "The value \"%2\" of %1 in setup.ini cannot be used: it must not be empty or \".\", or hold \"/\", "
        "\"\\\", \"..\", \"%\", a quote, a backquote or a control character.");
    const char* nameText = QT_TRANSLATE_NOOP(
        "SetupEngine",
        "The value \"%2\" of %1 in setup.ini cannot be used: it must not be empty or \".\", or hold \"/\", "
        "\"..\", a quote, a backquote or a control character.");
    // Each name bound counts the longest file name made from it: the
    // manager's file and the entries "<AppName>.desktop" are written through
    // temporary files whose names are longer still.
    constexpr int kWrittenFileMax = kMaxFileNameBytes - platform::kTemporaryNameExtraBytes;
    const struct {
        const char* key;
        const QString& value;
        bool fileName;
        int maxBytes;
    } checks[] = {
        {"APPFolderName", info.appFolderName, true, kMaxFileNameBytes},
        {"APPFileName", info.appFileName, true, kWrittenFileMax},
        {"AppName", info.appName, false, kWrittenFileMax - int(sizeof ".desktop" - 1)},
    };
    auto refuse = [message](const QString& text) {
        if (message)
            *message = text;
        return false;
    };
    for (const auto& c : checks) {
        if (Refused(c.value, c.fileName))
            return refuse(QCoreApplication::translate("SetupEngine", c.fileName ? fileText : nameText)
                              .arg(QLatin1String(c.key), Shown(c.value)));
        const qsizetype bytes = QFile::encodeName(c.value).size();
        if (bytes > c.maxBytes)
            return refuse(
                SetupEngine::tr("The value of %1 in setup.ini is too long for a file name: %2 bytes, at most %3.")
                    .arg(QLatin1String(c.key))
                    .arg(bytes)
                    .arg(c.maxBytes));
    }
    if (!info.installFolder.startsWith(QLatin1Char('/')))
        return refuse(
            SetupEngine::tr("The installation folder \"%1\" is not a full path.").arg(Shown(info.installFolder)));
    if (info.installFolder.contains(QLatin1Char('%')))
        return refuse(SetupEngine::tr("The installation folder \"%1\" cannot be used: menus and autostart cannot "
                                      "start a program from a folder whose path holds \"%\".")
                          .arg(Shown(info.installFolder)));
    return true;
}
