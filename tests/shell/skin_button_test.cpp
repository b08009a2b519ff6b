// The image buttons: which image shows after each pointer and press event,
// and which signals fire.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QEnterEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "shell/skin_button.h"
#include "tests/support/gui_environment.h"

namespace {

// The default size equals the size the tests give their buttons.
QPixmap Solid(const QColor& colour, QSize size = QSize(40, 20))
{
    QPixmap p(size);
    p.fill(colour);
    return p;
}

// sendEvent delivers at once and needs no real pointer, so the button has reacted by the time this
// returns. The point (2, 2) lies just inside the widget.
void Enter(QWidget* w)
{
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &e);
}

void Leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// The buttons take the addresses of these pixmaps and currentPixmap() hands one of them back, so
// the tests compare pointers, not colours. The pixmaps must outlive the buttons, which here are
// locals of each test.
class SkinButtonTest : public ::testing::Test {
protected:
    QPixmap normal = Solid(Qt::red);
    QPixmap click = Solid(Qt::green);
    QPixmap rollover = Solid(Qt::blue);
};

}  // namespace

TEST_F(SkinButtonTest, PlainButtonFollowsThePointerAndNeverSendsItsOwnSignal)
{
    SkinButton b(&normal, &click, &rollover, QStringLiteral("OK"), 7, false);
    b.resize(40, 20);
    QSignalSpy own(&b, &SkinButton::buttonPressed);
    QSignalSpy clicked(&b, &QAbstractButton::clicked);
    EXPECT_EQ(b.currentPixmap(), &normal);

    Enter(&b);
    EXPECT_EQ(b.currentPixmap(), &rollover);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(b.currentPixmap(), &click);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
    // After the release the normal image shows, not the rollover one, although the pointer has not
    // left. Another enter event is needed for that.
    EXPECT_EQ(b.currentPixmap(), &normal);
    Leave(&b);
    EXPECT_EQ(b.currentPixmap(), &normal);

    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
    // One click comes from the separate press and release above, the other from mouseClick.
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(own.count(), 0);
    // setPressed means nothing to a plain button.
    b.setPressed(true);
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(b.currentPixmap(), &normal);
}

TEST_F(SkinButtonTest, ToggleButtonSignalsEveryPressAndStaysPressed)
{
    SkinButton b(&normal, &click, &rollover, QString(), 100, true);
    b.resize(40, 20);
    QSignalSpy own(&b, &SkinButton::buttonPressed);

    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(own.count(), 1);
    // The signal carries the id given to the constructor, so a receiver can tell which button was
    // pressed.
    EXPECT_EQ(own.at(0).at(0).toInt(), 100);
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(b.currentPixmap(), &click);

    // Pointer movements leave a pressed button alone.
    Enter(&b);
    Leave(&b);
    EXPECT_EQ(b.currentPixmap(), &click);

    // Pressing it again signals again and keeps it pressed.
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(own.count(), 2);
    EXPECT_TRUE(b.isPressed());

    b.setPressed(false);
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(b.currentPixmap(), &normal);
    Enter(&b);
    EXPECT_EQ(b.currentPixmap(), &rollover);
    b.setPressed(true);
    EXPECT_EQ(b.currentPixmap(), &click);
    EXPECT_EQ(own.count(), 2);  // only a real press signals
}

TEST_F(SkinButtonTest, PaintsItsImageAndCentredCaptionOrNothing)
{
    QPixmap white = Solid(Qt::white, QSize(60, 30));
    // All three images are the same white pixmap, so the button's state cannot affect the result,
    // and any dark pixel must belong to the caption.
    SkinButton b(&white, &white, &white, QStringLiteral("OK"), -1, false);
    b.resize(60, 30);
    const QImage img = b.grab().toImage();
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 255, 255));
    // The caption's ink lies around the middle, in both halves.
    int left = 0, right = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (qGray(img.pixel(x, y)) < 128)
                (x < 30 ? left : right)++;
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);

    // Without any image nothing is painted, not even the caption.
    QWidget holder;
    // The holder is grabbed instead of the button, so that the picture shows what lies behind a
    // button that paints nothing. It is declared first and therefore destroyed last, as a parent
    // of a local widget must be.
    holder.resize(60, 30);
    SkinButton bare(&holder);
    bare.setText(QStringLiteral("OK"));
    bare.resize(60, 30);
    const QImage empty = holder.grab().toImage();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(empty.pixel(x, y), empty.pixel(0, 0));
}

TEST_F(SkinButtonTest, CaptionMnemonicIsAKeyNeverALiteralAmpersand)
{
    QPixmap white = Solid(Qt::white, QSize(90, 30));
    auto grab = [&white](const QString& caption) {
        SkinButton b(&white, &white, &white, caption, -1, false);
        b.resize(90, 30);
        return b.grab().toImage();
    };
    // With the "&" left out of the drawing, "&Apply" and "Apply" differ at
    // most by the underline below one letter; a drawn "&" would shift the
    // whole word.
    const QImage marked = grab(QStringLiteral("&Apply"));
    const QImage plain = grab(QStringLiteral("Apply"));
    int rowsThatDiffer = 0;
    for (int y = 0; y < 30; ++y) {
        bool differs = false;
        for (int x = 0; x < 90; ++x)
            differs = differs || marked.pixel(x, y) != plain.pixel(x, y);
        rowsThatDiffer += differs ? 1 : 0;
    }
    // The underline may take up to two pixel rows. No difference at all passes as well, since some
    // styles hide the underline until Alt is pressed.
    EXPECT_LE(rowsThatDiffer, 2);

    SkinButton b(&white, &white, &white, QStringLiteral("&Apply"), -1, false);
    EXPECT_EQ(b.shortcut(), QKeySequence(Qt::ALT | Qt::Key_A));
    b.setText(QStringLiteral("OK"));
    // The shortcut follows the caption: a new text without a marked letter removes the old key.
    EXPECT_TRUE(b.shortcut().isEmpty());
}

TEST_F(SkinButtonTest, ShapedButtonKeepsItsClickImageAndItsSize)
{
    QPixmap mask(40, 20);
    mask.fill(Qt::white);
    {
        QPainter p(&mask);
        // Black marks the part that is kept. It covers x from 10 to 39, so the ten leftmost
        // columns of the button are cut off. The painter's block ends before the mask is read.
        p.fillRect(QRect(10, 0, 30, 20), Qt::black);
    }
    QWidget window;
    window.resize(100, 60);
    ShapedButton b(&normal, &click, &rollover, &mask, 51, &window);
    b.move(20, 20);
    window.show();
    QSignalSpy own(&b, &ShapedButton::buttonPressed);
    QSignalSpy clicked(&b, &QAbstractButton::clicked);

    EXPECT_EQ(b.size(), normal.size());
    b.resize(80, 50);
    // The button stays at its image's size and ignores the resize, which keeps image and mask in
    // line.
    EXPECT_EQ(b.size(), normal.size());
    EXPECT_EQ(b.iconSize(), normal.size());
    EXPECT_EQ(b.mask(), QRegion(QBitmap::fromPixmap(mask)));

    Enter(&b);
    EXPECT_EQ(b.currentPixmap(), &rollover);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(25, 10));
    // The signal is sent on the press, before any release has happened.
    ASSERT_EQ(own.count(), 1);
    EXPECT_EQ(own.at(0).at(0).toInt(), 51);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(25, 10));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(b.currentPixmap(), &click);
    Leave(&b);
    Enter(&b);
    EXPECT_EQ(b.currentPixmap(), &click);
    EXPECT_TRUE(b.isPressed());

    b.setPressed(false);
    EXPECT_EQ(b.currentPixmap(), &normal);
    EXPECT_FALSE(b.isPressed());

    // A press on a pixel the mask cuts away does not reach the button.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20 + 3, 20 + 10));
    EXPECT_EQ(own.count(), 1);
    // These clicks go to the native window, so Qt itself picks the widget under the point and
    // respects the mask. With the button at x = 20, the first click falls on its column 3, which
    // is cut away, and this one on column 30, which is kept.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20 + 30, 20 + 10));
    EXPECT_EQ(own.count(), 2);
}
