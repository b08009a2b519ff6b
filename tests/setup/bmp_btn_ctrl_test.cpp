// The bitmap button: which image each state shows, its own check state,
// sizing to the bitmap, its text and focus rectangle.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include "setup/bmp_btn_ctrl.h"
#include "tests/setup/setup_ui_env.h"

namespace {

// The ids run on from 11 to 16 in the order SetBitmaps takes them; the fixture saves an image for
// each of these six and none for kMissing.
enum Id : unsigned { kNormal = 11, kPressed, kHover, kChecked, kDisabled, kDisabledChecked, kMissing = 99 };

constexpr QRgb kRed = 0xFFC00000;
constexpr QRgb kGreen = 0xFF00A000;
constexpr QRgb kBlue = 0xFF0000C0;
constexpr QRgb kYellow = 0xFFC0C000;
constexpr QRgb kGrey = 0xFF606060;
constexpr QRgb kCyan = 0xFF00C0C0;
constexpr QRgb kBlack = 0xFF000000;
constexpr QSize kImage(20, 12);

// Sends the enter event straight to the widget, so no real pointer is needed; sendEvent returns
// after the widget has handled it, and a shot taken next already shows the hover state.
void Enter(QWidget* w)
{
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &e);
}

class BmpBtnCtrlTest : public ::testing::Test {
protected:
    BmpBtnCtrlTest()
    {
        folder.Save(kNormal, SolidImage(kRed, kImage));
        folder.Save(kPressed, SolidImage(kGreen, kImage));
        folder.Save(kHover, SolidImage(kBlue, kImage));
        folder.Save(kChecked, SolidImage(kYellow, kImage));
        folder.Save(kDisabled, SolidImage(kGrey, kImage));
        folder.Save(kDisabledChecked, SolidImage(kCyan, kImage));
    }

    // A button of `style` in a window of its own, sized to its image.
    CBmpBtnCtrl* Button(quint32 style, bool allImages = true)
    {
        auto* b = new CBmpBtnCtrl(&window, style);
        if (allImages)
            EXPECT_TRUE(b->SetBitmaps(kNormal, kPressed, kHover, kChecked, kDisabled, kDisabledChecked));
        else
            EXPECT_TRUE(b->SetBitmaps(kNormal));
        b->resize(kImage);
        return b;
    }

    SkinImageFolder folder;
    QWidget window;
};

}  // namespace

TEST_F(BmpBtnCtrlTest, EachStateShowsItsImageAndEmptyOnesFallBackToNormal)
{
    struct Case {
        const char* name;
        quint32 style;
        bool allImages;
        bool enabled;
        bool down;
        bool hover;
        int check;
        QRgb shown;
    };
    const quint32 push = CBmpBtnCtrl::BS_PUSHBUTTON;
    const quint32 box = CBmpBtnCtrl::BS_AUTOCHECKBOX;
    // Each row picks one winner. For a push button the order is disabled, pressed, hover, normal,
    // and its check state plays no part. For a check box it is disabled (with an image of its own
    // when checked), checked, hover, pressed, normal, so hover and pressed change places. Only a
    // check state of exactly 1 counts as checked: 5 shows red.
    const Case cases[] = {
        {"push normal", push, true, true, false, false, 0, kRed},
        {"push disabled", push, true, false, false, false, 0, kGrey},
        {"push pressed", push, true, true, true, false, 0, kGreen},
        {"push hover", push, true, true, false, true, 0, kBlue},
        {"push pressed under the mouse", push, true, true, true, true, 0, kGreen},
        {"push disabled under the mouse", push, true, false, false, true, 0, kGrey},
        {"push checked is not a push state", push, true, true, false, false, 1, kRed},
        {"push without hover image", push, false, true, false, true, 0, kRed},
        {"box normal", box, true, true, false, false, 0, kRed},
        {"box checked", box, true, true, false, false, 1, kYellow},
        {"box disabled", box, true, false, false, false, 0, kGrey},
        {"box disabled checked", box, true, false, false, false, 1, kCyan},
        {"box hover", box, true, true, false, true, 0, kBlue},
        {"box hover wins over pressed", box, true, true, true, true, 0, kBlue},
        {"box pressed", box, true, true, true, false, 0, kGreen},
        {"box checked wins over hover", box, true, true, false, true, 1, kYellow},
        {"box check state other than 1", box, true, true, false, false, 5, kRed},
        {"box without checked image", box, false, true, false, false, 1, kRed},
    };
    for (const Case& c : cases) {
        CBmpBtnCtrl* b = Button(c.style, c.allImages);
        // Set before the button is disabled, because SetChecked does nothing on a disabled one;
        // the other way round "box disabled checked" would show grey instead of cyan.
        b->SetChecked(c.check);
        b->setEnabled(c.enabled);
        b->setDown(c.down);
        if (c.hover)
            Enter(b);
        const QImage shot = Grab(b);
        // A check box's image stands at the left, centred in height.
        EXPECT_EQ(shot.pixel(kImage.width() / 2, kImage.height() / 2), c.shown) << c.name;
        delete b;
    }
}

TEST_F(BmpBtnCtrlTest, SetCheckedOnlyWhileEnabled)
{
    CBmpBtnCtrl* b = Button(CBmpBtnCtrl::BS_AUTOCHECKBOX);
    b->setEnabled(false);
    b->SetChecked(1);
    EXPECT_EQ(b->GetChecked(), 0);
    b->setEnabled(true);
    b->SetChecked(1);
    EXPECT_EQ(b->GetChecked(), 1);
}

TEST_F(BmpBtnCtrlTest, ClickFlipsACheckBoxBeforeTheParentHearsOfIt)
{
    CBmpBtnCtrl* b = Button(CBmpBtnCtrl::BS_AUTOCHECKBOX);
    window.show();
    std::vector<int> seen;
    // The slot reads the state while the click is being reported. The first two clicks give 1 and
    // 0, which shows the flip was done before the signal; flipping afterwards would give 0 and 1.
    QObject::connect(b, &QAbstractButton::clicked, [&] { seen.push_back(b->GetChecked()); });

    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, 3));
    // A state of neither 0 nor 1 shows unchecked, and a click clears it.
    b->SetChecked(5);
    EXPECT_EQ(Grab(b).pixel(10, 6), kRed);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 0}));
}

TEST_F(BmpBtnCtrlTest, ClickChecksARadioButtonAndLeavesTheOthers)
{
    CBmpBtnCtrl* first = Button(CBmpBtnCtrl::BS_AUTORADIOBUTTON);
    CBmpBtnCtrl* second = Button(CBmpBtnCtrl::BS_RADIOBUTTON);
    second->move(0, 20);
    second->SetChecked(1);
    window.show();
    // The second click finds the button already checked and must leave it at 1, unlike a check
    // box, which would go back to 0.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(first->GetChecked(), 1);
    EXPECT_EQ(second->GetChecked(), 1);
}

TEST_F(BmpBtnCtrlTest, ButtonTypeIsRecordedOnceAndExtraStyleBitsMatchNoType)
{
    CBmpBtnCtrl* b = Button(CBmpBtnCtrl::BS_AUTOCHECKBOX | CBmpBtnCtrl::WS_TABSTOP);
    EXPECT_EQ(b->GetButtonType(), 3);
    // By now the type bits have been replaced by the owner-draw style while the tab stop bit
    // stays. The type 3 can therefore no longer be read from the style, and the second SetBitmaps
    // below must not record it anew.
    EXPECT_EQ(b->GetStyle(), CBmpBtnCtrl::BS_OWNERDRAW | CBmpBtnCtrl::WS_TABSTOP);
    EXPECT_TRUE(b->SetBitmaps(kNormal));
    EXPECT_EQ(b->GetButtonType(), 3);

    CBmpBtnCtrl fresh;
    EXPECT_EQ(fresh.GetButtonType(), -1);

    // BS_LEFTTEXT with a check box: no painter of its own, the buffer stays
    // as it was made.
    CBmpBtnCtrl* leftText = Button(0x23);
    // 0x23 is 0x20 with the check box type 3; the type is recorded with the extra bit still in it,
    // so it does not equal 3 and no check box is painted.
    EXPECT_EQ(leftText->GetButtonType(), 0x23);
    EXPECT_EQ(ColourBox(Grab(leftText), kBlack), QRect(QPoint(0, 0), kImage));
}

TEST_F(BmpBtnCtrlTest, SetBitmapsReportsMissingImages)
{
    CBmpBtnCtrl b;
    EXPECT_FALSE(b.SetBitmaps(kMissing, kPressed));
    EXPECT_EQ(b.GetBitmapSize(), QSize(0, 0));
    // A damaged file is as good as none.
    folder.SaveBytes(kMissing, QByteArray("BM") + QByteArray(4, '\x10') + QByteArray("garbage"));
    EXPECT_FALSE(b.SetBitmaps(kMissing));
    EXPECT_EQ(b.GetBitmapSize(), QSize(0, 0));

    // A missing state image fails the call but the others still load.
    EXPECT_FALSE(b.SetBitmaps(kNormal, 0, kMissing, 0, kDisabled));
    EXPECT_EQ(b.GetBitmapSize(), kImage);
    b.resize(kImage);
    // Disabled to bring up the image that was asked for after the missing hover one: grey shows
    // that loading did not stop at the failure.
    b.setEnabled(false);
    EXPECT_EQ(Grab(&b).pixel(5, 5), kGrey);
}

TEST_F(BmpBtnCtrlTest, FitToBitmapSizesMovesOrKeepsThePlace)
{
    CBmpBtnCtrl* push = Button(CBmpBtnCtrl::BS_PUSHBUTTON);
    push->setGeometry(30, 40, 70, 70);
    push->FitToBitmap(0, 0);
    EXPECT_EQ(push->geometry(), QRect(QPoint(30, 40), kImage));
    push->FitToBitmap(5, 7);
    EXPECT_EQ(push->geometry(), QRect(QPoint(5, 7), kImage));

    // A check box keeps what its width has beyond the check mark for its
    // text, so every call widens it again.
    CBmpBtnCtrl* box = Button(CBmpBtnCtrl::BS_AUTOCHECKBOX);
    box->resize(100, 30);
    const int mark = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box);
    // The width added by a call is the image width less the style's mark width plus 2. With a mark
    // 13 wide that is 20 - 13 + 2 = 9, so the width goes 100, 109, 118, while the height is set to
    // 12 + 4 = 16.
    const int growth = kImage.width() - mark + 2;
    ASSERT_GT(growth, 0);
    box->FitToBitmap(0, 0);
    EXPECT_EQ(box->size(), QSize(100 + growth, kImage.height() + 4));
    box->FitToBitmap(0, 0);
    EXPECT_EQ(box->width(), 100 + 2 * growth);
}

TEST_F(BmpBtnCtrlTest, PushButtonWithRegionColourIsCutToItsImage)
{
    QImage shaped = SolidImage(kRed, kImage);
    // The first column gets the colour later given as region colour, so the expected mask starts
    // at x = 1 and is 19 wide.
    for (int y = 0; y < kImage.height(); ++y)
        shaped.setPixel(0, y, 0xFFFF00FF);
    folder.Save(kNormal, shaped);
    CBmpBtnCtrl* b = Button(CBmpBtnCtrl::BS_PUSHBUTTON, false);
    b->FitToBitmap(0, 0);
    EXPECT_TRUE(b->mask().isEmpty());
    b->SetRegionColor(RGB(255, 0, 255));
    b->FitToBitmap(0, 0);
    EXPECT_EQ(b->mask(), QRegion(1, 0, kImage.width() - 1, kImage.height()));

    // A new set of images forgets the region colour.
    EXPECT_TRUE(b->SetBitmaps(kNormal));
    // The reloaded image still has its coloured column. With the old mask cleared by hand, a mask
    // after the next FitToBitmap could only come from a region colour that was kept.
    b->clearMask();
    b->FitToBitmap(0, 0);
    EXPECT_TRUE(b->mask().isEmpty());
}

TEST_F(BmpBtnCtrlTest, PushImageIsNineSlicedOrLeftOutWhenTooSmall)
{
    QImage framed = SolidImage(kRed, kImage);
    framed.setPixel(0, 0, kYellow);
    framed.setPixel(kImage.width() - 1, kImage.height() - 1, kCyan);
    folder.Save(kNormal, framed);
    CBmpBtnCtrl* b = Button(CBmpBtnCtrl::BS_PUSHBUTTON, false);
    b->resize(50, 30);
    // The two marked corner pixels must end up in the corners of the 50 by 30 button, while the
    // middle is filled from the plain red part.
    QImage shot = Grab(b);
    EXPECT_EQ(shot.pixel(0, 0), kYellow);
    EXPECT_EQ(shot.pixel(49, 29), kCyan);
    EXPECT_EQ(shot.pixel(25, 15), kRed);

    // A height of 10 is less than the image's 12, so no image is drawn and the whole buffer keeps
    // its black.
    b->resize(50, 10);
    EXPECT_EQ(ColourBox(Grab(b), kBlack), QRect(0, 0, 50, 10));
}

TEST_F(BmpBtnCtrlTest, TextIsWhiteMovesWhilePressedAndGreysWhenDisabled)
{
    // A black image of the button's own size makes every pixel that is not black part of the text.
    folder.Save(kNormal, SolidImage(kBlack, QSize(120, 30)));
    CBmpBtnCtrl* b = Button(CBmpBtnCtrl::BS_PUSHBUTTON, false);
    b->resize(120, 30);
    b->setText(QStringLiteral("Install"));
    const QRect ink = InkBox(Grab(b), kBlack);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_FALSE(ColourBox(Grab(b), 0xFFFFFFFF).isEmpty());
    // Centred both ways.
    EXPECT_NEAR(ink.center().x(), 60, 2);
    EXPECT_NEAR(ink.center().y(), 15, 2);

    // This button has no pressed image, so the same black one stays and the only change is the
    // text moving one pixel right and down.
    b->setDown(true);
    EXPECT_EQ(InkBox(Grab(b), kBlack), ink.translated(1, 1));
    b->setDown(false);

    b->setEnabled(false);
    const QImage disabled = Grab(b);
    EXPECT_TRUE(ColourBox(disabled, 0xFFFFFFFF).isEmpty());
    EXPECT_FALSE(ColourBox(disabled, b->palette().color(QPalette::Disabled, QPalette::ButtonText).rgb()).isEmpty());

    // A text too long for the button ends in an ellipsis inside it.
    b->setEnabled(true);
    b->setText(QString(80, QLatin1Char('W')));
    const QRect cut = InkBox(Grab(b), kBlack);
    EXPECT_GE(cut.left(), 0);
    EXPECT_LE(cut.right(), 119);
}

TEST_F(BmpBtnCtrlTest, FocusRectangleFollowsTabStopFocusAndHoverImage)
{
    struct Case {
        const char* name;
        bool tabStop;
        bool hoverImage;
        bool hover;
        bool drawn;
    };
    const Case cases[] = {
        {"focused tab stop", true, true, false, true},
        {"no tab stop", false, true, false, false},
        {"under the mouse with a hover image", true, true, true, true},
        {"under the mouse without a hover image", true, false, true, false},
    };
    window.show();
    for (const Case& c : cases) {
        const quint32 style = CBmpBtnCtrl::BS_PUSHBUTTON | (c.tabStop ? quint32(CBmpBtnCtrl::WS_TABSTOP) : 0u);
        CBmpBtnCtrl* b = Button(style, c.hoverImage);
        b->show();
        // hasFocus is true only in the active window, so the window is activated before the focus
        // is set; without it the assertion below would stop the test.
        QApplication::setActiveWindow(&window);
        b->setFocus();
        ASSERT_TRUE(b->hasFocus()) << c.name;
        if (c.hover)
            Enter(b);
        const QImage shot = Grab(b);
        // The image expected below the rectangle, whose inversion leaves the alpha alone: red
        // 0xFFC00000 becomes 0xFF3FFFFF, blue 0xFF0000C0 becomes 0xFFFFFF3F.
        const QRgb image = c.hover && c.hoverImage ? kBlue : kRed;
        // The dotted rectangle one pixel inside inverts every other pixel.
        EXPECT_EQ(shot.pixel(1, 1), c.drawn ? (image ^ 0x00FFFFFF) : image) << c.name;
        EXPECT_EQ(shot.pixel(2, 1), image) << c.name;
        EXPECT_EQ(shot.pixel(0, 0), image) << c.name;
        delete b;
    }
}

TEST_F(BmpBtnCtrlTest, CheckBoxTextStandsRightOfTheImageOnTheBlueFill)
{
    CBmpBtnCtrl* b = Button(CBmpBtnCtrl::BS_AUTOCHECKBOX);
    // Twice the image's height, so centring puts the image at y = (24 - 12) / 2 = 6.
    b->resize(150, 24);
    b->setText(QStringLiteral("Launch"));
    const QImage shot = Grab(b);
    const QRgb fill = ColorFromRef(CBmpBtnCtrl::kCheckBackColor).rgb();
    EXPECT_EQ(shot.pixel(149, 0), fill);
    // The image at the left edge, centred in height.
    EXPECT_EQ(ColourBox(shot, kRed), QRect(0, 6, 20, 12));
    const QRect text = ColourBox(shot, 0xFFFFFFFF);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GE(text.left(), 20 + 4);
}
