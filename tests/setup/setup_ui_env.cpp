/*
 * Gives the tests of the installer's controls a QApplication, skin images of their own and a way
 * to measure what was painted. The application is created before the first test and deleted after
 * the last. A test saves numbered images through SkinImageFolder, which redirects the skin root
 * while it lives, then grabs a widget and asks for the box around its ink or a colour.
 */
#include "tests/setup/setup_ui_env.h"

#include <cstdio>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QWidget>

#include "setup/skin_bmp.h"

namespace {

// The offscreen platform cannot shape windows and says so for every mask;
// the masks themselves are still checked.
QtMessageHandler g_previousHandler = nullptr;

void QuietMaskWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support setting window masks")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

class SetupUiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QApplication keeps referring to argc and argv as long as it lives, so they must outlast
        // this function.
        static int argc = 1;
        static char name[] = "test_setup_ui";
        static char* argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
        g_previousHandler = qInstallMessageHandler(QuietMaskWarnings);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new SetupUiEnvironment);

// Starts from a null rectangle and grows by each matching pixel: matches at (2, 3) and (5, 4) give
// a box of 4 x 2 at (2, 3). No match leaves it null.
QRect BoxOf(const QImage& image, bool (*match)(QRgb, QRgb), QRgb reference)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixel(x, y), reference))
                box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

SkinImageFolder::SkinImageFolder()
{
    m_previousRoot = SetSkinResourceRoot(m_dir.path());
}

SkinImageFolder::~SkinImageFolder()
{
    SetSkinResourceRoot(m_previousRoot);
}

void SkinImageFolder::Save(int id, const QImage& image)
{
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(image.save(m_dir.filePath(QString::number(id) + QStringLiteral(".bmp")), "BMP"));
}

void SkinImageFolder::SaveBytes(int id, const QByteArray& bytes)
{
    QFile file(m_dir.filePath(QString::number(id) + QStringLiteral(".bmp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QImage SolidImage(QRgb colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage Grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect InkBox(const QImage& image, QRgb background)
{
    // Alpha is masked out, so only the visible colour counts.
    return BoxOf(image, [](QRgb p, QRgb b) { return (p & 0xFFFFFF) != (b & 0xFFFFFF); }, background);
}

QRect ColourBox(const QImage& image, QRgb colour)
{
    return BoxOf(image, [](QRgb p, QRgb c) { return (p & 0xFFFFFF) == (c & 0xFFFFFF); }, colour);
}

void PrintTo(const QRegion& region, std::ostream* os)
{
    *os << "{";
    for (const QRect& r : region)
        *os << " (" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
    *os << " }";
}
