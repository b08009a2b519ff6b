// The label: defaults, alignment, blinking, the gradient background, fonts,
// rotated and transparent painting, and the links.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimerEvent>
#include <QUrl>
#include <QWidget>

#include "setup/label_ctrl.h"
#include "setup/link_open.h"
#include "tests/setup/setup_ui_env.h"

namespace {

// QImage::pixel returns the alpha in the top byte, so the constants spell out FF there; without it
// they would match no opaque pixel.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;

// Moves a blinking label on by one phase without waiting for its timer. sendEvent delivers before
// it returns, so the next Grab already paints the new phase.
void Tick(CLabelCtrl& label)
{
    QTimerEvent tick(1);
    QApplication::sendEvent(&label, &tick);
}

// A label with big, solid glyphs, whose pixels can be told apart.
void BigText(CLabelCtrl& label, const QString& text)
{
    // Strokes must be thick enough to hold pixels in the pure text colour: thin ones could be all
    // blended edge, and a search for exactly kRed or kBlack would find nothing.
    label.SetCaption(text).SetFace(QStringLiteral("DejaVu Sans")).SetPointSize(18).SetBold(true);
}

}  // namespace

TEST(LabelCtrlTest, DefaultsPaintWindowTextOnButtonFaceInTheWidgetsFont)
{
    QWidget parent;
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels does not depend on the screen's resolution, so the same 17 can be expected
    // below in lfHeight and in PaintFont.
    font.setPixelSize(17);
    parent.setFont(font);
    CLabelCtrl label(&parent);
    label.resize(200, 40);
    const QPalette palette = label.palette();

    EXPECT_EQ(label.GetForeColor(), RefFromColor(palette.color(QPalette::WindowText)));
    EXPECT_EQ(label.PaintFont(), font);
    EXPECT_EQ(label.TextFormat(QStringLiteral("a")), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic);
    // A label that is no link lets clicks through to whatever lies under it; the link test below
    // expects the opposite once a link is set.
    EXPECT_TRUE(label.testAttribute(Qt::WA_TransparentForMouseEvents));

    label.SetCaption(QStringLiteral("MMMM"));
    const QImage shot = Grab(&label);
    // The bottom right corner of the 200 by 40 label, well clear of the text at the top left, so
    // it shows the bare background.
    EXPECT_EQ(shot.pixel(199, 39), palette.color(QPalette::Button).rgb());
    const QRect ink = InkBox(shot, palette.color(QPalette::Button).rgb());
    // The glyphs do not touch the edge exactly: the limits leave room for the space a font keeps
    // to the left of an M and above its capitals.
    EXPECT_LE(ink.left(), 3);
    EXPECT_LE(ink.top(), 6);

    // The first font setter takes the description from the widget's font.
    label.SetBold(true);
    const LabelLogFont lf = label.GetLogFont();
    // A negative lfHeight gives the height of the characters in pixels, so 17 pixels become -17
    // and PaintFont turns it back into 17.
    EXPECT_EQ(lf.lfHeight, -17);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfFaceName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(label.PaintFont().pixelSize(), 17);
    EXPECT_TRUE(label.PaintFont().bold());
}

TEST(LabelCtrlTest, SettersChainAndEditTheFontDescription)
{
    CLabelCtrl label;
    CLabelCtrl& chained = label.SetForeColor(RGB(85, 0, 0))
                              .SetFace(QString(40, QLatin1Char('F')), 136)
                              .SetPointSize(12)
                              .SetItalic(true)
                              .SetUnderline(true)
                              .SetRotation(90, false);
    EXPECT_EQ(&chained, &label);
    const LabelLogFont lf = label.GetLogFont();
    // The face name of 40 letters is cut to 31, the room that a 32-character LOGFONT name leaves
    // beside its terminator.
    EXPECT_EQ(lf.lfFaceName, QString(31, QLatin1Char('F')));
    EXPECT_EQ(lf.lfCharSet, 136);
    // Points become pixels through the label's own resolution: at 96 dots per inch, 12 * 96 / 72 =
    // 16, stored as -16.
    EXPECT_EQ(lf.lfHeight, -qRound(12 * label.logicalDpiY() / 72.0));
    EXPECT_TRUE(lf.lfItalic && lf.lfUnderline);
    // Angles are stored in tenths of a degree, so 90 becomes 900, and both fields must carry the
    // same angle.
    EXPECT_EQ(lf.lfEscapement, 900);
    EXPECT_EQ(lf.lfOrientation, 900);
    EXPECT_TRUE(label.PaintFont().italic());

    LabelLogFont replaced;
    replaced.lfHeight = -30;
    replaced.lfFaceName = QString(35, QLatin1Char('G'));
    // SetLogFont replaces the whole description instead of merging it: the italic set above is
    // gone afterwards. The face name gets the same cut, from 35 letters to 31.
    label.SetLogFont(replaced);
    EXPECT_EQ(label.GetLogFont().lfFaceName.size(), 31);
    EXPECT_EQ(label.PaintFont().pixelSize(), 30);
    EXPECT_FALSE(label.PaintFont().italic());

    // A size no screen could show is held to a sane one.
    label.SetPointSize(2000000000);
    // At 96 dots per inch the height would be about 2.67 billion pixels, more than a 32-bit int
    // holds, so the limit has to apply before the value is narrowed.
    EXPECT_LE(label.PaintFont().pixelSize(), 4096);
}

TEST(LabelCtrlTest, TextFormatFollowsTheStyleBits)
{
    struct Case {
        quint32 style;
        const char* text;
        int format;
    };
    // The flags shared by the cases that may run over several lines; the single-line case spells
    // out its own because it is centred vertically.
    const int top = Qt::AlignTop | Qt::TextShowMnemonic;
    // SS_CENTERIMAGE overrides the horizontal alignment: together with SS_RIGHT it still gives
    // AlignHCenter, on a single line and with the tab left as it is. A tab adds TextExpandTabs
    // only in the plain styles, and 0x0B ends up with the same format as SS_LEFT.
    const Case cases[] = {
        {CLabelCtrl::SS_LEFT, "a", Qt::AlignLeft | Qt::TextWordWrap | top},
        {CLabelCtrl::SS_CENTER, "a", Qt::AlignHCenter | Qt::TextWordWrap | top},
        {CLabelCtrl::SS_RIGHT, "a", Qt::AlignRight | Qt::TextWordWrap | top},
        {CLabelCtrl::SS_LEFTNOWORDWRAP, "a", Qt::AlignLeft | top},
        {CLabelCtrl::SS_LEFT, "a\tb", Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs | top},
        {0x0B, "a", Qt::AlignLeft | Qt::TextWordWrap | top},
        {CLabelCtrl::SS_RIGHT | CLabelCtrl::SS_CENTERIMAGE, "a\tb",
         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic},
        // A CR LF pair keeps the lines: centred across only, tabs not expanded.
        {CLabelCtrl::SS_CENTERIMAGE, "a\tb\r\nc", Qt::AlignHCenter | top},
    };
    for (const Case& c : cases) {
        // The text goes straight to TextFormat, so no caption is needed and the result depends on
        // the style and that text alone.
        CLabelCtrl label(nullptr, c.style);
        EXPECT_EQ(label.TextFormat(QString::fromLatin1(c.text)), c.format) << std::hex << c.style << " " << c.text;
    }
}

TEST(LabelCtrlTest, TextStandsWhereTheStyleAligns)
{
    // The two bounds hold for a different point in each style: the left edge of the ink for
    // SS_LEFT, its centre for SS_CENTER and its right edge for SS_RIGHT. In a label 300 wide the
    // centre may thus lie 30 to either side of 150.
    const struct {
        quint32 style;
        int fromLeft;
        int toLeft;
    } cases[] = {
        {CLabelCtrl::SS_LEFT, 0, 40},
        {CLabelCtrl::SS_CENTER, 120, 180},
        {CLabelCtrl::SS_RIGHT, 260, 300},
    };
    for (const auto& c : cases) {
        CLabelCtrl label(nullptr, c.style);
        label.resize(300, 60);
        BigText(label, QStringLiteral("Wide"));
        label.SetBackground(RGB(255, 255, 255));
        const QRect ink = InkBox(Grab(&label), kWhite);
        // The edges of an empty box mean nothing, so the test stops here if no text was painted.
        ASSERT_FALSE(ink.isEmpty());
        const int middle = c.style == CLabelCtrl::SS_CENTER ? ink.center().x()
                           : c.style == CLabelCtrl::SS_RIGHT ? ink.right()
                                                              : ink.left();
        EXPECT_GE(middle, c.fromLeft) << c.style;
        EXPECT_LE(middle, c.toLeft) << c.style;
    }
}

TEST(LabelCtrlTest, BlinkingTextWithoutBackgroundAlternatesWithBlack)
{
    CLabelCtrl label;
    label.resize(200, 50);
    BigText(label, QStringLiteral("MMM"));
    label.SetForeColor(RGB(255, 0, 0));
    // Red must be visible before the blinking starts; otherwise its absence in the loop would
    // prove nothing.
    ASSERT_FALSE(ColourBox(Grab(&label), kRed).isEmpty());

    label.BlinkText(true);
    EXPECT_TRUE(label.IsBlinkTimerActive());
    // The first painting after BlinkText is already the hidden phase: phases 0 and 2 show black
    // text, 1 and 3 red. The tick comes after the checks, so each phase is painted once before the
    // label moves on.
    for (int phase = 0; phase < 4; ++phase) {
        const QImage shot = Grab(&label);
        const bool shown = phase % 2 == 1;
        EXPECT_EQ(ColourBox(shot, kRed).isEmpty(), !shown) << phase;
        EXPECT_EQ(ColourBox(shot, kBlack).isEmpty(), shown) << phase;
        Tick(label);
    }

    // With a background brush the text hides in the background's colour.
    label.SetBackground(RGB(0, 0, 255));
    // Four ticks have brought the label back to a hidden phase, as in phase 0, but with a brush
    // set the text is now blue on blue instead of black.
    const QImage hidden = Grab(&label);
    EXPECT_EQ(ColourBox(hidden, 0xFF0000FF), QRect(0, 0, 200, 50));

    // Stopping either kind of blink shows the text again at the next painting.
    label.BlinkBackground(false);
    EXPECT_FALSE(label.IsBlinkTimerActive());
    EXPECT_EQ(label.GetBlinkKind(), CLabelCtrl::kNoBlink);
    EXPECT_FALSE(ColourBox(Grab(&label), kRed).isEmpty());
}

TEST(LabelCtrlTest, GradientRunsInBandsOfWholeSteps)
{
    CLabelCtrl thin;
    thin.resize(1, 10);
    thin.SetBackground(RGB(10, 20, 30), RGB(250, 240, 230), true);
    // A single column leaves room for one band, which takes the start colour; the end colour does
    // not appear at all.
    EXPECT_EQ(ColourBox(Grab(&thin), qRgb(10, 20, 30)), QRect(0, 0, 1, 10));

    // 50 columns, one band each; the step is truncated, so the last band
    // falls short of the end colour.
    CLabelCtrl wide;
    wide.resize(50, 4);
    wide.SetBackground(RGB(0, 200, 100), RGB(255, 1, 100), true);
    const QImage shot = Grab(&wide);
    // Red steps by 255 * 256 / 50 = 1305 (not 1306), green by -199 * 256 / 50
    // = -1018 (not -1019): both cut toward zero.
    const struct {
        int column;
        int red;
        int green;
    } expected[] = {{0, 0, 200}, {1, 5, 196}, {2, 10, 192}, {40, 203, 40}, {49, 249, 5}};
    // Colours are kept in 256ths and cut when painted. Red in column 40 is 40 * 1305 / 256 =
    // 203.9, so 203, where a step of 1306 would give 204. Green in column 49 is (200 * 256 - 49 *
    // 1018) / 256 = 5.1, so 5, where -1019 would give 4. These two columns therefore catch a wrong
    // rounding of the step.
    for (const auto& e : expected) {
        EXPECT_EQ(qRed(shot.pixel(e.column, 0)), e.red) << e.column;
        EXPECT_EQ(qGreen(shot.pixel(e.column, 0)), e.green) << e.column;
        EXPECT_EQ(qBlue(shot.pixel(e.column, 0)), 100) << e.column;
    }
    // Red gains about 5 per column, so a strict rise shows that no two columns share a band; equal
    // top and bottom rows show that the colour changes across only.
    for (int x = 1; x < 50; ++x) {
        EXPECT_GT(qRed(shot.pixel(x, 0)), qRed(shot.pixel(x - 1, 0))) << x;
        EXPECT_EQ(shot.pixel(x, 0), shot.pixel(x, 3)) << x;
    }

    // Wider than 100 columns: 100 bands, the last one taking the rest.
    CLabelCtrl broad;
    // 250 / 100 gives bands 2 pixels wide. The first 99 cover columns 0 to 197, so the last starts
    // at 198 and is 52 wide: its own 2 and the 50 left over. Red rises by 2 per band, enough to
    // tell neighbours apart.
    broad.resize(250, 2);
    broad.SetBackground(RGB(0, 0, 0), RGB(200, 0, 0), true);
    const QImage bands = Grab(&broad);
    EXPECT_EQ(bands.pixel(0, 0), bands.pixel(1, 0));
    EXPECT_NE(bands.pixel(1, 0), bands.pixel(2, 0));
    EXPECT_EQ(ColourBox(bands, bands.pixel(249, 0)), QRect(198, 0, 52, 2));
}

TEST(LabelCtrlTest, ThreeDTextDrawsASecondPassOffsetByTheDirection)
{
    CLabelCtrl label;
    label.resize(200, 50);
    BigText(label, QStringLiteral("I"));
    label.SetBackground(RGB(0, 0, 0)).SetForeColor(RGB(255, 0, 0));
    // The place of the text without the effect, measured first as the reference for both
    // directions.
    const QRect plain = ColourBox(Grab(&label), kRed);
    ASSERT_FALSE(plain.isEmpty());

    label.SetText3DColor(RGB(0, 255, 0)).SetText3D(true, 1);
    // Direction 1 moves the second pass one pixel right and down, 0 one pixel left and up. The
    // corner on the side of the move is compared, because there the green reaches past the red and
    // cannot be covered by it.
    EXPECT_EQ(ColourBox(Grab(&label), 0xFF00FF00).bottomRight(), plain.bottomRight() + QPoint(1, 1));
    label.SetText3D(true, 0);
    EXPECT_EQ(ColourBox(Grab(&label), 0xFF00FF00).topLeft(), plain.topLeft() - QPoint(1, 1));
}

TEST(LabelCtrlTest, RotatedTextStartsAtTheCentreOnItsBaseline)
{
    // Both alignments must give the same place: rotated text starts at the centre of the label
    // whatever the style says.
    for (quint32 style : {CLabelCtrl::SS_LEFT, CLabelCtrl::SS_RIGHT}) {
        CLabelCtrl label(nullptr, style);
        label.resize(200, 200);
        BigText(label, QStringLiteral("MMM"));
        label.SetBackground(RGB(255, 255, 255));

        // With true as the second argument even an angle of 0 starts at the centre, (100, 100)
        // here, instead of at the aligned edge.
        label.SetRotation(0, true);
        QRect ink = InkBox(Grab(&label), kWhite);
        // M has no descender, so the bottom of the ink is the baseline and needs just 1 pixel of
        // tolerance; the left edge gets 3 for the space before the first glyph.
        EXPECT_NEAR(ink.left(), 100, 3);
        EXPECT_NEAR(ink.bottom(), 100, 1);

        // Turned a quarter counter-clockwise, it runs upwards from the centre.
        label.SetRotation(90, true);
        // After the quarter turn the edges change roles: the text starts at the bottom, with the
        // wider tolerance, and its baseline is the right edge.
        ink = InkBox(Grab(&label), kWhite);
        EXPECT_NEAR(ink.bottom(), 100, 3);
        EXPECT_NEAR(ink.right(), 100, 1);
    }
}

TEST(LabelCtrlTest, TransparentBackLetsTheParentShowAndKeepsTheStyleMark)
{
    QWidget parent;
    parent.resize(100, 60);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(kRed));
    parent.setPalette(palette);
    // Without this the parent would not fill itself from the palette, and there would be no red to
    // see through the label.
    parent.setAutoFillBackground(true);
    // The parent owns the label and deletes it when it leaves the scope.
    auto* label = new CLabelCtrl(&parent);
    label->setGeometry(10, 10, 80, 40);

    label->SetTransparentBack(true);
    // The point is in the parent's coordinates and is the centre of the label, which has no
    // caption that could cover it.
    EXPECT_EQ(Grab(&parent).pixel(50, 30), kRed);
    EXPECT_TRUE(label->GetExStyle() & CLabelCtrl::WS_EX_TRANSPARENT);

    label->SetTransparentBack(false);
    EXPECT_EQ(Grab(&parent).pixel(50, 30), label->palette().color(QPalette::Button).rgb());
    // Turning transparency off brings back the painted background but leaves the extended style
    // bit set, so the bit does not tell whether the label is transparent now.
    EXPECT_TRUE(label->GetExStyle() & CLabelCtrl::WS_EX_TRANSPARENT);
}

TEST(LabelCtrlTest, BordersTakeTheirRoomFromTheClientArea)
{
    CLabelCtrl label;
    label.resize(50, 20);
    label.SetThinBorder(true);
    EXPECT_TRUE(label.GetStyle() & CLabelCtrl::WS_BORDER);
    // Each border takes one pixel from every side, and the two add up: 50 by 20 shrinks to 48 by
    // 18 with one and to 46 by 16 with both.
    EXPECT_EQ(label.contentsRect(), QRect(1, 1, 48, 18));
    label.SetStaticEdge(true);
    EXPECT_EQ(label.contentsRect(), QRect(2, 2, 46, 16));
    label.SetThinBorder(false).SetStaticEdge(false);
    EXPECT_EQ(label.contentsRect(), QRect(0, 0, 50, 20));
}

TEST(LabelCtrlTest, LinksOpenOnlyWebPagesAndMailAddresses)
{
    struct Case {
        const char* name;
        int kind;
        bool notify;
        const char* target;
        const char* text;
        const char* opened;  // nullptr: nothing opens
    };
    // A URL link uses its target and falls back to the text when the target is empty; a mail link
    // ignores the target and puts mailto: before its text. With notify set the address is not
    // opened, whatever it is.
    const Case cases[] = {
        {"web target", CLabelCtrl::kUrlLink, false, "https://example.com/a", "Home", "https://example.com/a"},
        {"empty target opens the text", CLabelCtrl::kUrlLink, false, "", "http://example.com", "http://example.com"},
        {"scheme in capitals", CLabelCtrl::kUrlLink, false, "HTTPS://EXAMPLE.COM", "x", "https://example.com"},
        {"mail address as target", CLabelCtrl::kUrlLink, false, "mailto:help@example.com", "x",
         "mailto:help@example.com"},
        {"local file", CLabelCtrl::kUrlLink, false, "file:///etc/passwd", "x", nullptr},
        {"bare path", CLabelCtrl::kUrlLink, false, "/usr/bin/xterm", "x", nullptr},
        {"bare path in the text", CLabelCtrl::kUrlLink, false, "", "setup.sh", nullptr},
        {"script", CLabelCtrl::kUrlLink, false, "javascript:alert(1)", "x", nullptr},
        {"other scheme", CLabelCtrl::kUrlLink, false, "ftp://example.com/", "x", nullptr},
        {"web without host", CLabelCtrl::kUrlLink, false, "http://", "x", nullptr},
        {"empty target and text", CLabelCtrl::kUrlLink, false, "", "", nullptr},
        {"mail link uses the text", CLabelCtrl::kMailLink, false, "https://example.com", "sales@example.com",
         "mailto:sales@example.com"},
        {"mail link without text", CLabelCtrl::kMailLink, false, "https://example.com", "", nullptr},
        {"notify instead of opening", CLabelCtrl::kUrlLink, true, "https://example.com", "x", nullptr},
        {"mail notify", CLabelCtrl::kMailLink, true, "", "a@example.com", nullptr},
        {"not a link", CLabelCtrl::kNoLink, false, "https://example.com", "x", nullptr},
    };
    std::vector<QUrl> opened;
    // The hook stands in for the desktop: it records the URL and reports success, so no browser or
    // mail program starts. The hook that was set before is kept and put back after the loop.
    const LinkOpenHook previous = SetLinkOpenHook([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    for (const Case& c : cases) {
        opened.clear();
        QWidget parent;
        // The control id 1007 comes back as the first argument of LinkNotify.
        CLabelCtrl label(&parent, CLabelCtrl::SS_LEFT, 1007);
        label.resize(100, 20);
        label.SetCaption(QString::fromLatin1(c.text)).SetLinkTarget(QString::fromLatin1(c.target));
        if (c.kind == CLabelCtrl::kUrlLink)
            label.SetUrlLink(true, c.notify);
        else if (c.kind == CLabelCtrl::kMailLink)
            label.SetMailToLink(true, c.notify);
        EXPECT_EQ(bool(label.GetStyle() & CLabelCtrl::SS_NOTIFY), c.kind != CLabelCtrl::kNoLink) << c.name;
        // Both must change together: a widget that is transparent for the mouse would not receive
        // the click, however its style is set.
        EXPECT_EQ(label.testAttribute(Qt::WA_TransparentForMouseEvents), c.kind == CLabelCtrl::kNoLink) << c.name;
        QSignalSpy notified(&label, &CLabelCtrl::LinkNotify);

        QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));

        if (c.opened) {
            ASSERT_EQ(opened.size(), 1u) << c.name;
            EXPECT_EQ(opened[0], QUrl(QString::fromLatin1(c.opened))) << c.name;
        } else {
            EXPECT_TRUE(opened.empty()) << c.name;
        }
        // A notifying link emits exactly once per click, and an ordinary one not at all. The count
        // must hold before the arguments are read from the first entry.
        ASSERT_EQ(notified.count(), c.notify ? 1 : 0) << c.name;
        if (c.notify) {
            EXPECT_EQ(notified[0][0].toInt(), 1007);
            EXPECT_EQ(notified[0][1].toInt(), CLabelCtrl::kLinkNotifyCode);
        }
    }
    SetLinkOpenHook(previous);

    // Turning the link off ends the clicks.
    CLabelCtrl label;
    label.SetUrlLink(true).SetUrlLink(false);
    EXPECT_EQ(label.GetLinkKind(), CLabelCtrl::kNoLink);
    EXPECT_FALSE(label.GetStyle() & CLabelCtrl::SS_NOTIFY);
}
