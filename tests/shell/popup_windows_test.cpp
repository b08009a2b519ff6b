// The skinned pop-ups (message, About and progress windows): layout from
// their pictures, text shown as written, closing, dragging, and that closing
// one never ends the program.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "shell/about_window.h"
#include "shell/message_window.h"
#include "shell/process_objects.h"
#include "shell/progress_message.h"
#include "shell/skin_button.h"

namespace {

class PopupTest : public ::testing::Test {
protected:
    // The picture folder is a global, so it is set before a test body builds its first window and
    // cleared afterwards to leave nothing behind for other tests.
    void SetUp() override { g_imagesDir = QStringLiteral(":/Images/"); }
    void TearDown() override { g_imagesDir.clear(); }
};

// Delivers the event directly and synchronously, so its effect can be checked on the next line.
// The last argument is the set of buttons held after the event: the button itself for a press,
// none for a release.
void SendMouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses with the button at a point near the edge, drags by (dx, dy) in two
// steps, releases, and moves once more: the window ends up moved by exactly
// the drag.
void ExpectDragMoves(QWidget* w, Qt::MouseButton button)
{
    w->move(100, 120);
    const QPoint start = w->pos();
    // The grip lies 2 pixels from the left and 3 above the height, for example (2, 261) in a
    // window 264 pixels high.
    const QPoint grip(2, w->height() - 3);
    const QPoint pressGlobal = w->mapToGlobal(grip);
    SendMouse(w, QEvent::MouseButtonPress, grip, button, button);
    // The window moves under the pointer, so the local position is worked out anew from the global
    // one for each step. A move event names no button as its cause and only lists the one held.
    auto moveTo = [&](QPoint global) {
        QMouseEvent e(QEvent::MouseMove, QPointF(w->mapFromGlobal(global)), QPointF(global), Qt::NoButton, button,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    moveTo(pressGlobal + QPoint(10, 5));
    EXPECT_EQ(w->pos(), start + QPoint(10, 5));
    // Both steps are measured from the press, so the total is (37, -12). A window that added the
    // steps up would end at (47, -7) instead.
    moveTo(pressGlobal + QPoint(37, -12));
    EXPECT_EQ(w->pos(), start + QPoint(37, -12));
    SendMouse(w, QEvent::MouseButtonRelease, w->mapFromGlobal(pressGlobal + QPoint(37, -12)), button, Qt::NoButton);
    // This move still reports the button as held, so the window stays put only if the release
    // itself ended the drag.
    moveTo(pressGlobal + QPoint(90, 90));
    EXPECT_EQ(w->pos(), start + QPoint(37, -12));
}

// A cursor's charFormat() describes the character before it, so stepping over one character first
// gives the colour of the opening letter. The text must not be empty.
QColor TextColour(QTextEdit* edit)
{
    QTextCursor c(edit->document());
    c.movePosition(QTextCursor::NextCharacter);
    return c.charFormat().foreground().color();
}

}  // namespace

TEST_F(PopupTest, MessageWindowOfEachKind)
{
    // Indexed by the message kind: 0 is blue, 1 orange and 2 red.
    const QColor colours[3] = {QColor(Qt::blue), QColor(255, 127, 0), QColor(Qt::red)};
    QWidget parent;
    for (int kind = 0; kind < 3; ++kind) {
        MessageWindow w(QStringLiteral("Controller 1: Disk 2 unplugged"), kind, &parent, false);
        // The window has a parent and yet must be a top-level window, not a child drawn inside
        // that parent.
        EXPECT_TRUE(w.isWindow());
        EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(w.size(), QSize(335, 264)) << kind;
        // The button is centred across the window: (335 - 59) / 2 = 138.
        EXPECT_EQ(w.okButton()->geometry(), QRect(138, 209, 59, 20));
        EXPECT_EQ(w.okButton()->text(), QStringLiteral("OK"));
        EXPECT_EQ(w.okButton()->toolTip(), QStringLiteral("OK button"));
        EXPECT_EQ(w.textBox()->geometry(), QRect(60, 113, 213, 85));
        EXPECT_EQ(w.titleLabel()->geometry(), QRect(106, 5, 114, 32));
        EXPECT_EQ(w.bannerLabel()->geometry(), QRect(52, 60, 229, 45));
        // The three title pictures follow each other in the enum in the order of the kinds, and so
        // do the banners, so the kind serves as an offset from the first. Reordering either enum
        // group would break this.
        EXPECT_EQ(w.titleLabel()->pixmap().toImage(), w.image(MessageWindow::Image(MessageWindow::TitleInfo + kind)).toImage());
        EXPECT_EQ(w.bannerLabel()->pixmap().toImage(), w.image(MessageWindow::Image(MessageWindow::BannerInfo + kind)).toImage());
        EXPECT_EQ(TextColour(w.textBox()), colours[kind]) << kind;
        EXPECT_TRUE(w.textBox()->isReadOnly());
        // The outline comes from the mask: corners are cut, the middle kept.
        EXPECT_FALSE(w.mask().contains(QPoint(0, 0)));
        EXPECT_TRUE(w.mask().contains(QPoint(167, 130)));
    }
}

TEST_F(PopupTest, MessageTextShowsMarkupLiterally)
{
    // The sample mixes tags, an entity, quotes, a %1 placeholder and a line break, each of which
    // would change if the text were read as markup or run through a formatter.
    const QString text = QStringLiteral("RAID <b>\"Data\"</b> &amp; <font color=green>%1</font>\nline 2");
    MessageWindow w(text, MessageWindow::Warning, nullptr, false);
    EXPECT_EQ(w.textBox()->toPlainText(), text);
    const QString html = w.textBox()->toHtml();
    // toHtml() writes a literal angle bracket as an entity. Had the tag been taken as markup, this
    // escaped form would be missing.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;")));
    // The line break starts a new paragraph, hence two blocks.
    EXPECT_EQ(w.textBox()->document()->blockCount(), 2);
}

TEST_F(PopupTest, AboutWindowLayoutAndRichText)
{
    QWidget parent;
    // Unlike the message window, this one is meant to interpret markup, so its text is passed with
    // tags.
    AboutWindow w(QStringLiteral("<font color=blue>KV RAID<br>Version 1.0</font>"), &parent, true);
    EXPECT_EQ(w.size(), QSize(381, 344));
    EXPECT_EQ(w.okButton()->geometry(), QRect(175, 310, 35, 31));
    EXPECT_EQ(w.okButton()->toolTip(), QStringLiteral("OK button"));
    EXPECT_TRUE(w.okButton()->text().isEmpty());
    EXPECT_EQ(w.titleLabel()->geometry(), QRect(24, 26, 111, 112));
    EXPECT_EQ(w.textLabel()->geometry(), QRect(80, 125, 250, 110));
    EXPECT_EQ(w.textLabel()->textFormat(), Qt::RichText);
    EXPECT_TRUE(w.textLabel()->wordWrap());
    // In a window 381 pixels wide, x = 380 is the last column, so this is the top right corner.
    EXPECT_FALSE(w.mask().contains(QPoint(380, 0)));
}

TEST_F(PopupTest, ClosingHidesOrRefusesAndClearsTheShownFlag)
{
    QWidget parent;
    // The windows in this test live on the stack, so closing must never delete them.
    AboutWindow about(QStringLiteral("About"), &parent, true);
    about.show();
    ASSERT_TRUE(about.isShown());
    QTest::mouseClick(about.okButton(), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.isShown());
    about.show();
    // The flag is raised by hand so that the check below passes only if the close clears it.
    about.setShown(true);
    about.close();
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.isShown());
    EXPECT_FALSE(about.okButton() == nullptr);

    MessageWindow message(QStringLiteral("Event"), MessageWindow::Information, &parent, false);
    message.show();
    // close() returns true when the window accepted the request, so this tells acceptance apart
    // from merely being hidden.
    EXPECT_TRUE(message.close());
    EXPECT_FALSE(message.isVisible());
    EXPECT_FALSE(message.isShown());
    EXPECT_FALSE(message.okButton() == nullptr);  // the window survives its close

    // The progress window is kept for the next job: a close only hides it.
    ProgressMessage progress(QStringLiteral("KV RAID"), &parent);
    progress.show();
    EXPECT_TRUE(progress.close());
    EXPECT_FALSE(progress.isVisible());
    EXPECT_FALSE(progress.isShown());
    EXPECT_TRUE(progress.keepsOnClose());
}

TEST_F(PopupTest, DraggingWithAnyButtonMovesByExactlyTheDrag)
{
    QWidget parent;
    MessageWindow message(QStringLiteral("Event"), MessageWindow::Error, &parent, false);
    AboutWindow about(QStringLiteral("About"), &parent, true);
    ProgressMessage progress(QStringLiteral("KV RAID"), &parent);
    // The list type is spelled out because the three pointers have different classes and need the
    // common QWidget* type.
    for (QWidget* w : std::initializer_list<QWidget*>{&message, &about, &progress}) {
        w->show();
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            // ExpectDragMoves() is shared, so a failure inside it would not say which window it
            // was about; the trace adds the class name.
            SCOPED_TRACE(w->metaObject()->className());
            ExpectDragMoves(w, b);
        }
        w->hide();
    }
}

TEST_F(PopupTest, ClosingAPopUpWhileTheMainWindowIsHiddenNeverQuits)
{
    // Sets up the condition under which a closing window could end the program, so the test does
    // not depend on what was set before.
    QApplication::setQuitOnLastWindowClosed(true);
    QWidget mainWindow;  // hidden, as in the tray
    // Pop-ups of the main window, and ones made without a parent.
    std::vector<QWidget*> popups = {
        new MessageWindow(QStringLiteral("Disk unplugged"), MessageWindow::Warning, &mainWindow, false),
        new AboutWindow(QStringLiteral("About"), &mainWindow, true),
        new ProgressMessage(QStringLiteral("KV RAID"), &mainWindow),
        new MessageWindow(QStringLiteral("Disk plugged in"), MessageWindow::Information, nullptr, false),
        new AboutWindow(QStringLiteral("About"), nullptr, false),
        new ProgressMessage(QStringLiteral("KV RAID"), nullptr),
    };
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);

    // The work is queued to run once exec() has started, because a request to quit only matters
    // inside a running event loop.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : popups) {
            w->show();
            if (qobject_cast<ProgressMessage*>(w))
                w->hide();  // the progress window hides itself
            else
                w->close();
        }
        // Should a close have asked the application to quit, that request
        // is handled before this one.
        QTimer::singleShot(0, [] { QCoreApplication::exit(42); });
    });
    // A quit caused by a closing window would make exec() return 0, so 42 proves that the loop
    // lasted until the timer's own exit.
    EXPECT_EQ(QApplication::exec(), 42);
    EXPECT_EQ(lastClosed.count(), 0);
    // Pop-ups with a parent are deleted by the main window's destructor; only those without one
    // are freed here, which avoids deleting any twice.
    for (QWidget* w : popups)
        if (!w->parent())
            delete w;
}

TEST_F(PopupTest, OpenPopUpsNeverHoldUpTheApplicationsQuit)
{
    QWidget mainWindow;
    mainWindow.show();
    AboutWindow about(QStringLiteral("About"), &mainWindow, true);
    // This one has no parent, so neither hiding nor closing the main window would take it along.
    AboutWindow lonelyAbout(QStringLiteral("About"), nullptr, true);
    MessageWindow message(QStringLiteral("Disk plugged in"), MessageWindow::Information, &mainWindow, false);
    ProgressMessage progress(QStringLiteral("KV RAID"), &mainWindow);
    QTimer::singleShot(0, [&] {
        about.show();
        lonelyAbout.show();
        message.show();
        progress.show();
        QCoreApplication::quit();
        // Reached only when a window refused to close and so cancelled the quit.
        QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
    });
    // quit() ends the loop with 0, while 3 would come from the fallback timer.
    EXPECT_EQ(QApplication::exec(), 0);
    // The quit must also have closed the window without a parent and cleared its flag, as an
    // ordinary close does.
    EXPECT_FALSE(lonelyAbout.isVisible());
    EXPECT_FALSE(lonelyAbout.isShown());
}
