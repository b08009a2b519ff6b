#include "app/setup_ini.h"

#include <cstring>

#include <QFile>

#include "platform/regular_file.h"
#include "texts/utf8_text.h"

namespace {

// A device whose reads fail this many times in a row is given up.
constexpr int kMaxFailedReads = 16;

// The rest of a line after a key, when the line starts with it.
bool TakeValue(const QString& line, const QLatin1String& key, QString& value)
{
    if (!line.startsWith(key, Qt::CaseInsensitive))
        return false;
    value = line.mid(key.size()).trimmed();
    return true;
}

// The length of the UTF-8 sequence bytes start with: a lead byte alone
// gives the length it announces, 0 for a byte that leads none.
int AnnouncedLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
}

// The length of the well-formed UTF-8 character at bytes, 0 when there is
// none (a stray byte, an overlong form, a surrogate, past U+10FFFF).
int CharacterLength(const unsigned char* bytes, int size)
{
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const int length = AnnouncedLength(bytes[0]);
    if (length == 0 || length > size)
        return 0;
    uint32_t code = length == 1 ? bytes[0] : bytes[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// The installer writes UTF-8; a byte that is not part of a UTF-8 character
// is read as Latin-1, as files written by hand once were.
QString DecodeLine(const char* data, int size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    QString line;
    for (int i = 0; i < size;) {
        const int length = CharacterLength(bytes + i, size - i);
        if (length == 0) {
            line += QChar(bytes[i]);
            ++i;
        } else {
            line += QString::fromUtf8(data + i, length);
            i += length;
        }
    }
    return line;
}

}  // namespace

void ReadSetupIni(const QString& path, ProductIdentity& identity)
{
    QFile file;
    if (!platform::OpenRegularFile(file, path))
        return;
    ReadSetupIni(file, identity);
}

void ReadSetupIni(QIODevice& in, ProductIdentity& identity)
{
    // A line longer than the buffer arrives in pieces, each read as a line;
    // a piece never ends inside a character.
    char buffer[1024];
    int carried = 0;
    int failed = 0;
    bool first = true;
    while (!in.atEnd()) {
        const qint64 n = in.readLine(buffer + carried, qint64(sizeof buffer) - carried);
        if (n < 0) {
            if (++failed >= kMaxFailedReads)
                break;
            continue;
        }
        failed = 0;
        int size = carried + static_cast<int>(n);
        carried = 0;
        if (size > 0 && buffer[size - 1] != '\n' && !in.atEnd()) {
            carried = static_cast<int>(UnfinishedUtf8Tail(QByteArrayView(buffer, size)));
            size -= carried;
        }
        QString line = DecodeLine(buffer, size);
        std::memmove(buffer, buffer + size, size_t(carried));
        if (first && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        first = false;
        line = line.simplified();
        if (line.isEmpty())
            continue;
        if (TakeValue(line, QLatin1String("AppName="), identity.appName))
            continue;
        if (TakeValue(line, QLatin1String("CompanyName="), identity.companyName))
            continue;
        TakeValue(line, QLatin1String("Version="), identity.version);
    }
}
