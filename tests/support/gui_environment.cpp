/*
 * Creates the single QApplication in a googletest environment, registered during static
 * initialisation and so in place before the first test runs. From SetUp on, Qt messages pass
 * through a filter that drops the window-mask warning and hands the rest to the handler installed
 * before it.
 */
#include "tests/support/gui_environment.h"

#include <cstdio>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>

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

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv, so both must outlive SetUp; static
        // storage gives them that lifetime.
        static int argc = 1;
        static char name[] = "test_shell";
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

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace

QRgb PixelOf(QWidget* widget, QPoint at)
{
    // The point counts in image pixels, which match widget coordinates at a device pixel ratio of
    // 1.
    return widget->grab().toImage().pixel(at);
}
