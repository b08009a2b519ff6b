// "setup.ini" as both programs read it: the manager's keys, lines and
// values, UTF-8 with stray bytes as Latin-1, and the one rule for control
// characters in names.

#include <sys/stat.h>

#include <cstring>

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "texts/setup_ini.h"

namespace {

TEST(SetupIni, KeysLinesAndValues)
{
    struct Case {
        const char* name;
        QByteArray content;
        const char* appName;
        const char* company;
        const char* version;
    };
    const Case cases[] = {
        {"plain", "[Startup]\nAppName=Tool\nCompanyName=Maker\nVersion=1.2\n", "Tool", "Maker", "1.2"},
        {"keys in any case", "appname=a\r\nCOMPANYNAME=b\r\nvErSiOn=c\r\n", "a", "b", "c"},
        {"a blank before the equals sign", "AppName =Tool\nVersion\t=1\n", "", "", ""},
        {"blanks simplified", "  AppName=   Big    Raid\t Tool   \n", "Big Raid Tool", "", ""},
        {"the later line wins", "[A]\nVersion=1\n[B]\nVersion=2\nVersion=3\n", "", "", "3"},
        {"an empty value", "AppName=Tool\nAppName=\n", "", "", ""},
        {"other lines ignored", "; AppName=x\nName=y\n\n\n", "", "", ""},
        {"no line end at the end", "Version=9", "", "", "9"},
        // A line longer than the buffer arrives in pieces.
        {"a long line", QByteArray(1023, 'x') + "Version=7\n", "", "", "7"},
        // UTF-8 as the installer writes it; other bytes one character each.
        {"UTF-8", "AppName=RAID\xE7\xAE\xA1\xE7\x90\x86\n", "RAID管理", "", ""},
        {"a byte order mark", "\xEF\xBB\xBF" "AppName=Tool\n", "Tool", "", ""},
        {"bytes that are no UTF-8", "AppName=Caf\xE9 \xFF\n", "Café ÿ", "", ""},
        // The value's bytes are decoded as a whole: a mark inside it stays.
        {"a byte order mark inside a value", "AppName=a\xEF\xBB\xBF" "b\n", "a\uFEFFb", "", ""},
        {"an overlong form and a cut character", "AppName=\xC0\xAF\xE7\xAE\xA1 \xE7\xAE\n", "À¯管 ç®", "", ""},
    };
    const auto read = [](const QByteArray& content) {
        QTemporaryDir dir;
        EXPECT_TRUE(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("setup.ini")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        ProductIdentity id;
        ReadSetupIni(file.fileName(), id);
        return id;
    };
    for (const Case& c : cases) {
        const ProductIdentity id = read(c.content);
        EXPECT_EQ(id.appName, QString::fromUtf8(c.appName)) << c.name;
        EXPECT_EQ(id.companyName, QString::fromUtf8(c.company)) << c.name;
        EXPECT_EQ(id.version, QString::fromUtf8(c.version)) << c.name;
    }

    // A piece of a long line ends before a character it cannot hold whole:
    // the name is the whole characters of the first 1023 bytes.
    const QString kan(1, QChar(0x7BA1));
    const ProductIdentity longName = read("AppName=" + kan.repeated(400).toUtf8() + "\nVersion=1\n");
    EXPECT_EQ(longName.appName, kan.repeated(338));
    EXPECT_EQ(longName.version, QStringLiteral("1"));

    ProductIdentity untouched;
    ReadSetupIni(QStringLiteral("/nonexistent/setup.ini"), untouched);
    EXPECT_TRUE(untouched.appName.isEmpty());
    // A FIFO in its place is not waited on.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("setup.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ReadSetupIni(fifo, untouched);
    EXPECT_TRUE(untouched.appName.isEmpty());
}

// A file whose reads fail the given number of times before they work.
class FailingFile : public QIODevice {
public:
    FailingFile(const QByteArray& content, int failures) : m_content(content), m_failures(failures)
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return m_content.size(); }
    int failuresLeft() const { return m_failures; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_failures > 0) {
            --m_failures;
            return -1;
        }
        const qint64 n = qMin(maxSize, qint64(m_content.size()) - pos());
        std::memcpy(data, m_content.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_content;
    int m_failures;
};

TEST(SetupIni, AReadThatFailsIsSkipped)
{
    FailingFile once("AppName=Tool\nCompanyName=Maker\nVersion=1.2\n", 1);
    ProductIdentity id;
    ReadSetupIni(once, id);
    EXPECT_EQ(once.failuresLeft(), 0);
    EXPECT_EQ(id.appName, QStringLiteral("Tool"));
    EXPECT_EQ(id.companyName, QStringLiteral("Maker"));
    EXPECT_EQ(id.version, QStringLiteral("1.2"));

    // A device that never reads ends the reading instead of the start-up.
    FailingFile never("AppName=Tool\n", 1 << 30);
    ProductIdentity none;
    ReadSetupIni(never, none);
    EXPECT_TRUE(none.appName.isEmpty());
}

// C0 and C1 controls, DEL and U+FEFF, and nothing else.
TEST(SetupIni, NameControlsAreC0C1DelAndTheInvisibleMark)
{
    for (const char16_t c : {0x00, 0x09, 0x1B, 0x1F, 0x7F, 0x80, 0x85, 0x9F, 0xFEFF})
        EXPECT_TRUE(IsNameControl(QChar(c))) << int(c);
    for (const char16_t c : {0x20, 0x41, 0x7E, 0xA0, 0xE9, 0x3000, 0x7BA1, 0xFEFE, 0xFFFD})
        EXPECT_FALSE(IsNameControl(QChar(c))) << int(c);
}

}  // namespace
