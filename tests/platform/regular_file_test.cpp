// Reading files that come from outside: only a regular file, within a bound,
// never through a link and never waiting on a FIFO.

#include <sys/stat.h>

#include <optional>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/regular_file.h"

namespace {

TEST(RegularFile, OnlyARegularFileWithinTheBoundIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file object goes out of scope on return, which flushes and closes it, so the full
    // content is on disk before a case reads the path.
    const auto make = [&](const char* name, const QByteArray& content) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };
    // The first text is 16 bytes long, the second 17: with the bound of 16 passed below, the first
    // just fits and the second is one byte over, so the bound itself still counts as allowed.
    const QString fits = make("fits", "0123456789abcdef");
    const QString larger = make("larger", "0123456789abcdefg");
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Nobody ever opens the writing end, so a plain blocking open of this FIFO for reading would
    // hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(fits, link));

    const struct {
        QString path;
        const char* reason;   // nullptr: read
    } cases[] = {
        {fits, nullptr},
        {make("empty", QByteArray()), nullptr},
        {larger, "is larger than 16 bytes"},
        {fifo, "is not a regular file"},
        {QStringLiteral("/dev/zero"), "is not a regular file"},
        {dir.path(), "is a folder"},
        {link, "is a link"},
        {dir.filePath(QStringLiteral("missing")), "No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString reason;
        const std::optional<QByteArray> content = platform::ReadRegularFile(c.path, 16, &reason);
        if (!c.reason) {
            ASSERT_TRUE(content) << reason.toStdString();
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Read again through plain QFile and compared byte for byte; for the empty file this
            // means a present but empty result, not an absent one.
            EXPECT_EQ(*content, file.readAll());
            continue;
        }
        EXPECT_FALSE(content);
        EXPECT_TRUE(reason.contains(c.path)) << reason.toStdString();
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << reason.toStdString();
        // A larger file is still a regular one: opening it is not refused.
        QFile file;
        EXPECT_EQ(platform::OpenRegularFile(file, c.path), c.path == larger);
        EXPECT_EQ(file.isOpen(), c.path == larger);
    }
}

}  // namespace
