// The SMART and system information windows on their own: layout from the
// skin, the rows they make of a record, closing and dragging.

#include <cstring>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QRegion>
#include <QTableWidget>
#include <QTest>

#include "shell/process_objects.h"
#include "shell/skin_button.h"
#include "status/smart_info_window.h"
#include "status/system_info_window.h"
#include "tests/status/info_test_support.h"
#include "tests/status/status_fixture.h"

namespace {

// Points the global image directory at the built-in resources before a test body creates its
// window, and clears it afterwards so that the setting does not reach other tests.
class InfoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterShellResources();
        g_imagesDir = QStringLiteral(":/Images/");
    }
    void TearDown() override { g_imagesDir.clear(); }
};

// Sends press, move and release straight to the widget, so the result is there on return and the
// real mouse pointer plays no part.
void Drag(QWidget* w, QPoint pressGlobal, QPoint toGlobal)
{
    const QPoint local = pressGlobal - w->pos();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(pressGlobal), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(toGlobal - w->pos()), QPointF(toGlobal), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    // The window has moved by now, so the local position is worked out afresh from pos(), while
    // the global one stays the same.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(toGlobal - w->pos()), QPointF(toGlobal), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Both windows: the skin's size and outline, the OK button, a close that
// only hides, and dragging.
template <typename Window>
void ExpectSkinnedPopup(Window& w)
{
    EXPECT_TRUE(w.isWindow());
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.size(), QSize(541, 392));
    // The size is 541 by 392, so (270, 196) is the centre and (540, 391) the last pixel. The
    // centre must belong to the outline, and the two opposite corners must be cut away.
    EXPECT_TRUE(w.mask().contains(QPoint(270, 196)));
    EXPECT_FALSE(w.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(w.mask().contains(QPoint(540, 391)));
    EXPECT_EQ(w.okButton()->geometry(), QRect(241, 307, 59, 20));
    EXPECT_EQ(w.okButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(w.okButton()->toolTip(), QStringLiteral("OK button"));
    EXPECT_FALSE(w.isVisible());

    // The shown flag is kept apart from Qt's visibility, so both are set here, and a click on OK
    // must clear both.
    w.setShown(true);
    w.show();
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.isShown());
    // The windows in these tests live on the stack, and callers reuse them after closing. Deletion
    // on close would break both.
    EXPECT_FALSE(w.testAttribute(Qt::WA_DeleteOnClose));

    w.move(200, 100);
    // The pointer travels 20 to the right and 10 up, which takes the window from (200, 100) to
    // (220, 90).
    Drag(&w, QPoint(500, 300), QPoint(520, 290));
    EXPECT_EQ(w.pos(), QPoint(220, 90));
    // A move after the release does nothing.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(700, 700), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    EXPECT_EQ(w.pos(), QPoint(220, 90));
}

}  // namespace

TEST_F(InfoWindowTest, SmartWindowLayout)
{
    SmartInfoWindow w;
    // Runs first, while the window has had no update. It leaves the window hidden, so the layout
    // checks below do not depend on it being visible.
    ExpectSkinnedPopup(w);
    EXPECT_EQ(w.titleLabel()->geometry(), QRect(90, 55, 400, 25));
    EXPECT_EQ(w.attributeTable()->geometry(), QRect(54, 77, 432, 223));
    // Before the first update: the plain title and no rows.
    EXPECT_EQ(PlainText(w.titleLabel()), QStringLiteral("SMART Information"));
    EXPECT_EQ(w.attributeTable()->rowCount(), 0);
    EXPECT_EQ(HeaderLabels(w.attributeTable()),
              QStringList({"ID", "Attribute Name", "Value", "Threshold", "Worst"}));
    EXPECT_EQ(ColumnWidths(w.attributeTable()), QList<int>({40, 185, 50, 70, 68}));
    EXPECT_FALSE(w.attributeTable()->verticalHeader()->isVisible());
}

TEST_F(InfoWindowTest, SmartWindowListsKnownAttributesInTheDisksOrder)
{
    KVC61X_CONTROLLER_INFO c = EmptyController();
    // The blanks around the model name must be gone from the title.
    SetDisk(c, 2, "  VEYRA VH2000-7K  ", DISK_RAID_PAGES, 1000);
    // Ids 0 and 250 produce no row, so these five entries give three, in the order of the record
    // and not sorted by id.
    const uint8_t ids[5] = {9, 0, 194, 250, 5};
    // Entry i gets value 100+i, worst 90+i and threshold i. The table puts the threshold before
    // the worst value, so entry 2 reads "102 | 2 | 92".
    for (int i = 0; i < 5; ++i)
        SetSmart(c, 2, i, ids[i], uint8_t(100 + i), uint8_t(90 + i), uint8_t(i));
    // A repeated id is not merged: both entries for 194 keep their own row.
    SetSmart(c, 2, 5, 194, 255, 0, 255);   // reported twice
    SetSmart(c, 1, 0, 1, 50, 50, 50);      // another port

    SmartInfoWindow w;
    w.slotUpdateSmartInfo(&c, 2);
    // The window keeps its own copy.
    std::memset(&c, 0, sizeof c);
    EXPECT_EQ(PlainText(w.titleLabel()), QStringLiteral("SMART Information [VEYRA VH2000-7K]"));
    EXPECT_EQ(DescribeTable(w.attributeTable()),
              QStringList({"9 | Power-On Hours | 100#blue | 0 | 90", "194 | Temperature | 102#blue | 2 | 92",
                           "5 | Reallocated sectors Count | 104#blue | 4 | 94", "194 | Temperature | 255#blue | 255 | 0"}));
    for (int col = 0; col < 5; ++col) {
        const QTableWidgetItem* cell = w.attributeTable()->item(0, col);
        EXPECT_EQ(cell->flags(), Qt::NoItemFlags) << col;
        EXPECT_EQ(cell->font().family(), QStringLiteral("Verdana"));
        EXPECT_EQ(cell->font().pointSize(), 8);
        EXPECT_FALSE(cell->font().bold());
        EXPECT_EQ(cell->textAlignment() == int(Qt::AlignCenter), col != 1) << col;
    }
    EXPECT_FALSE(w.isVisible());

    // A second update leaves only its own rows; the headers stay.
    KVC61X_CONTROLLER_INFO d = EmptyController();
    // The single entry sits at index 29 with nothing set before it, so the scan must pass over
    // unused entries instead of stopping at the first. Port 0 has no model here, which leaves the
    // title's brackets empty.
    SetSmart(d, 0, 29, 12, 7, 7, 7);
    w.slotUpdateSmartInfo(&d, 0);
    EXPECT_EQ(DescribeTable(w.attributeTable()), QStringList({"12 | Device Power Cycle Count | 7#blue | 7 | 7"}));
    EXPECT_EQ(PlainText(w.titleLabel()), QStringLiteral("SMART Information []"));
    EXPECT_EQ(HeaderLabels(w.attributeTable()),
              QStringList({"ID", "Attribute Name", "Value", "Threshold", "Worst"}));
}

TEST_F(InfoWindowTest, SmartWindowShowsTheModelAsTextAndNoPortOutsideTheRecord)
{
    KVC61X_CONTROLLER_INFO c = EmptyController();
    // The title is rich text, so the tags and the ampersand have to be escaped to come out as
    // typed. The "%1" must survive too, and not be taken for a placeholder of QString::arg.
    SetDisk(c, 0, "<b>%1</b> & co", DISK_RAID_PAGES, 1000);
    SetSmart(c, 0, 0, 9, 1, 1, 1);
    SmartInfoWindow w;
    w.slotUpdateSmartInfo(&c, 0);
    EXPECT_EQ(PlainText(w.titleLabel()), QStringLiteral("SMART Information [<b>%1</b> & co]"));
    EXPECT_EQ(w.attributeTable()->rowCount(), 1);

    // Port 5 is one past the last. The row from the previous update must disappear, as it would
    // otherwise be read as belonging to this port.
    w.slotUpdateSmartInfo(&c, 5);
    EXPECT_EQ(w.attributeTable()->rowCount(), 0);
    EXPECT_EQ(PlainText(w.titleLabel()), QStringLiteral("SMART Information []"));
    w.slotUpdateSmartInfo(nullptr, 0);
    EXPECT_EQ(w.attributeTable()->rowCount(), 0);
}

// Data may arrive after the user has closed the window. It must still fill the table, but must not
// bring the window back.
TEST_F(InfoWindowTest, SmartWindowFilledAfterOkStaysHidden)
{
    KVC61X_CONTROLLER_INFO c = EmptyController();
    SetSmart(c, 0, 0, 9, 1, 1, 1);
    SmartInfoWindow w;
    w.setShown(true);
    w.show();
    w.close();
    EXPECT_FALSE(w.isShown());
    w.slotUpdateSmartInfo(&c, 0);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.attributeTable()->rowCount(), 1);
}

TEST_F(InfoWindowTest, SystemWindowLayout)
{
    SystemInfoWindow w;
    ExpectSkinnedPopup(w);
    EXPECT_EQ(w.titleLabel()->geometry(), QRect(90, 55, 200, 25));
    EXPECT_EQ(PlainText(w.titleLabel()), QStringLiteral("System Information"));
    EXPECT_EQ(w.controllerLabel()->geometry(), QRect(70, 90, 400, 25));
    EXPECT_EQ(w.controllerLabel()->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(w.controllerLabel()->text().isEmpty());
    EXPECT_EQ(w.readingsTable()->geometry(), QRect(70, 116, 400, 168));
    EXPECT_EQ(ColumnWidths(w.readingsTable()), QList<int>({170, 225}));
    EXPECT_FALSE(w.readingsTable()->showGrid());
    EXPECT_FALSE(w.readingsTable()->horizontalHeader()->isVisible());
    EXPECT_FALSE(w.readingsTable()->verticalHeader()->isVisible());
}

TEST_F(InfoWindowTest, SystemWindowReadingsAndVerdicts)
{
    SystemInfoWindow w;
    // The slot takes the start of the whole block plus an index, so the array has to hold
    // kMaxControllers records even when one is filled. The label counts from one.
    HW_MONITOR_INFO block[kMaxControllers] = {};
    // Bit 2 of the range bits (04h) belongs to the +5 V line. The verdict comes from the bit, not
    // from the reading: the +3.3 V line shows 12.000V and is still normal.
    block[0] = Readings(1, 0x01, 38, 0x0F, 0x04, 0);
    w.slotUpdateSystemInfo(block, 0);
    EXPECT_EQ(w.controllerLabel()->text(), QStringLiteral("Controller 1"));
    // The alarm bit 01h alone marks nothing; only the +5 V line is out of range.
    EXPECT_EQ(DescribeTable(w.readingsTable()),
              QStringList({"   Temperature:#none | 38 Celsius  [Normal]#blue", "   Fan Speed:#none | 0 RPM  [Normal]#blue",
                           "   Voltage (+1.2V):#none | 1.203V  [Normal]#blue", "   Voltage (+3.3V):#none | 12.000V  [Normal]#blue",
                           "   Voltage (+5V):#none | 0.000V  [Abnormal]#red", "   Voltage (+12V):#none | 12.034V  [Normal]#blue"}));
    const QTableWidgetItem* cell = w.readingsTable()->item(0, 1);
    EXPECT_EQ(cell->flags(), Qt::ItemIsEnabled);
    EXPECT_TRUE(cell->font().bold());
    EXPECT_EQ(cell->font().pointSize(), 8);
    EXPECT_FALSE(w.readingsTable()->item(0, 0)->data(Qt::ForegroundRole).isValid());
    EXPECT_TRUE(w.controllerLabel()->font().bold());

    // The third record of the block, hot with the fan stopped, no voltage lines.
    block[2] = Readings(1, 0x06, 45, 0x00, 0x0F, 0);
    w.slotUpdateSystemInfo(block, 2);
    EXPECT_EQ(w.controllerLabel()->text(), QStringLiteral("Controller 3"));
    EXPECT_EQ(w.controllerIndex(), 2);
    EXPECT_EQ(DescribeTable(w.readingsTable()),
              QStringList({"   Temperature:#none | 45 Celsius  [Abnormal]#red", "   Fan Speed:#none | 0 RPM  [Abnormal]#red"}));

    // A record that is not present empties the table left by the one before.
    for (uint8_t present : {uint8_t(0), uint8_t(2)}) {
        block[1] = Readings(present, 0, 40, 0x0F, 0, 2000);
        w.slotUpdateSystemInfo(block, 1);
        EXPECT_EQ(w.controllerLabel()->text(), QStringLiteral("No System Information"));
        EXPECT_EQ(w.readingsTable()->rowCount(), 0);
    }
    // A controller index outside the block is never used.
    w.slotUpdateSystemInfo(block, 4);
    EXPECT_EQ(w.controllerLabel()->text(), QStringLiteral("No System Information"));
    w.slotUpdateSystemInfo(nullptr, 0);
    EXPECT_EQ(w.readingsTable()->rowCount(), 0);
}
