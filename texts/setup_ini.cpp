#include "texts/setup_ini.h"

#include <cstdint>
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

// The length of the UTF-8 sequence a lead byte announces, 0 for a byte
// that leads none.
int AnnouncedLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
}

// The well-formed UTF-8 character at bytes: its length and code, or length
// 0 when there is none (a stray byte, an overlong form, a surrogate, past
// U+10FFFF).
int Character(const unsigned char* bytes, qsizetype size, char32_t& code)
{
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const int length = AnnouncedLength(bytes[0]);
    if (length == 0 || length > size)
        return 0;
    code = length == 1 ? bytes[0] : bytes[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

// Each character is decoded here rather than by the toolkit's UTF-8
// decoder, which drops a byte order mark at the start of every piece it is
// given.
QString DecodeSetupIniText(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const int length = Character(data + i, bytes.size() - i, code);
        if (length == 0) {
            text += QChar(data[i]);
            ++i;
        } else {
            text += QChar::fromUcs4(code);
            i += length;
        }
    }
    return text;
}

void ReadSetupIniLines(QIODevice& in, const std::function<void(const QString&)>& onLine)
{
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
        QString line = DecodeSetupIniText(QByteArrayView(buffer, size));
        std::memmove(buffer, buffer + size, size_t(carried));
        if (first && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        first = false;
        onLine(line);
    }
}

bool IsNameControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0xFEFF;
}

void ReadSetupIni(const QString& path, ProductIdentity& identity)
{
    QFile file;
    if (!platform::OpenRegularFile(file, path))
        return;
    ReadSetupIni(file, identity);
}

void ReadSetupIni(QIODevice& in, ProductIdentity& identity)
{
    ReadSetupIniLines(in, [&identity](const QString& raw) {
        const QString line = raw.simplified();
        if (line.isEmpty())
            return;
        if (TakeValue(line, QLatin1String("AppName="), identity.appName))
            return;
        if (TakeValue(line, QLatin1String("CompanyName="), identity.companyName))
            return;
        TakeValue(line, QLatin1String("Version="), identity.version);
    });
}
