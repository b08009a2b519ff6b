// The system information page, placed on the page background: the readings
// of its controller as the API holds them at each rebuild.

#include <memory>

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "controller/kvraid_api.h"
#include "status/sys_info_page.h"
#include "tests/status/info_test_support.h"
#include "tests/status/status_fixture.h"

namespace {

// Adds a system information page to the fixture, held in sys beside the inherited page, which
// these tests leave unbuilt.
class SysInfoPageTest : public StatusPageTest {
protected:
    void TearDown() override
    {
        // The page has to go before the base class clears the cache and shuts the simulator down.
        sys.reset();
        StatusPageTest::TearDown();
    }
    SysInfoPage& buildSys(uint8_t controller)
    {
        sys = std::make_unique<SysInfoPage>(&background, controller);
        return *sys;
    }
    // count controllers, each with the given readings.
    void installReadings(int count, const HW_MONITOR_INFO& hw)
    {
        // install() writes a zeroed monitor record for controller 0, so the readings have to be
        // stored after it.
        install(std::vector<KVC61X_CONTROLLER_INFO>(size_t(count), EmptyController()));
        for (int c = 0; c < count; ++c)
            g_api.StoreHwMonitor(c, hw);
    }
    std::unique_ptr<SysInfoPage> sys;
};

// The heading in this case carries no "Controller N:" prefix.
const QString kNoInformation = QStringLiteral("No System Information");

}  // namespace

TEST_F(SysInfoPageTest, LayoutOnThePageBackground)
{
    installReadings(1, Readings(1, 0, 38, 0x0E, 0, 2000));
    SysInfoPage& p = buildSys(0);
    EXPECT_EQ(p.size(), QSize(609, 391));
    EXPECT_EQ(p.titleLabel()->geometry(), QRect(35, 8, 300, 24));
    EXPECT_EQ(PlainText(p.titleLabel()), QStringLiteral("System Information"));
    EXPECT_EQ(p.headingLabel()->geometry(), QRect(20, 45, 549, 25));
    EXPECT_EQ(p.headingLabel()->alignment(), Qt::AlignCenter);
    EXPECT_EQ(p.readingsTable()->geometry(), QRect(20, 71, 549, 182));
    EXPECT_EQ(ColumnWidths(p.readingsTable()), QList<int>({170, 200}));
    EXPECT_FALSE(p.readingsTable()->showGrid());
    // The page is not shown here, so isVisible() would be false for any child; isVisibleTo() tells
    // whether the header would appear along with the page.
    EXPECT_FALSE(p.readingsTable()->horizontalHeader()->isVisibleTo(&p));
    EXPECT_FALSE(p.readingsTable()->verticalHeader()->isVisibleTo(&p));
    const QFont font = p.headingLabel()->font();
    EXPECT_EQ(font.family(), QStringLiteral("Verdana"));
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(p.readingsTable()->item(0, 0)->font(), font);
}

TEST_F(SysInfoPageTest, ReadingsAndVerdicts)
{
    // The verdicts follow flag bits, not the numbers: 0 RPM is Normal under alarm byte 01h but
    // Abnormal under 06h, and the +3.3V line reading 12.000V stays Normal because its bit is
    // clear. The fourth argument selects the voltage rows (08h gives +12V alone) and the fifth
    // marks them out of range (04h is +5V). In the first case 0Fh marks lines that are not
    // selected, so no row appears.
    const struct {
        const char* name;
        HW_MONITOR_INFO hw;
        QStringList rows;
    } cases[] = {
        {"no voltage lines", Readings(1, 0, 38, 0x00, 0x0F, 2000),
         {"Temperature#none | 38 Celsius  [Normal]#blue", "Fan Speed#none | 2000 RPM  [Normal]#blue"}},
        {"only +5 V out of range; the alarm bit 01h marks nothing", Readings(1, 0x01, 38, 0x0F, 0x04, 0),
         {"Temperature#none | 38 Celsius  [Normal]#blue", "Fan Speed#none | 0 RPM  [Normal]#blue",
          "Voltage (+1.2V)#none | 1.203V  [Normal]#blue", "Voltage (+3.3V)#none | 12.000V  [Normal]#blue",
          "Voltage (+5V)#none | 0.000V  [Abnormal]#red", "Voltage (+12V)#none | 12.034V  [Normal]#blue"}},
        {"hot with the fan stopped", Readings(1, 0x06, 45, 0x08, 0, 0),
         {"Temperature#none | 45 Celsius  [Abnormal]#red", "Fan Speed#none | 0 RPM  [Abnormal]#red",
          "Voltage (+12V)#none | 12.034V  [Normal]#blue"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installReadings(1, c.hw);
        SysInfoPage& p = buildSys(0);
        EXPECT_EQ(p.headingLabel()->text(), QStringLiteral("Controller 1: System Information"));
        EXPECT_EQ(DescribeTable(p.readingsTable()), c.rows);
        // Enabled alone means that a reading can be neither selected nor edited.
        EXPECT_EQ(p.readingsTable()->item(0, 1)->flags(), Qt::ItemIsEnabled);
        sys.reset();
    }
}

TEST_F(SysInfoPageTest, NoReadingsWithoutAControllerOrAPresentRecord)
{
    // Present readings, but no controller.
    installReadings(1, Readings(1, 0, 38, 0x0F, 0, 2000));
    // This has to follow installReadings(), which sets the flag to true for one controller.
    g_api.SetHasController(false);
    EXPECT_EQ(buildSys(0).headingLabel()->text(), kNoInformation);
    EXPECT_EQ(sys->readingsTable()->rowCount(), 0);
    sys.reset();
    // A present byte of 2 is refused just like 0, so a nonzero value is not enough. Each
    // installReadings() call also sets the controller flag again, leaving the present byte as the
    // only reason for the empty table.
    for (uint8_t present : {uint8_t(0), uint8_t(2)}) {
        installReadings(1, Readings(present, 0, 38, 0x0F, 0, 2000));
        EXPECT_EQ(buildSys(0).headingLabel()->text(), kNoInformation);
        EXPECT_EQ(sys->readingsTable()->rowCount(), 0);
        sys.reset();
    }
    // A controller index outside the records.
    installReadings(1, Readings(1, 0, 38, 0x0F, 0, 2000));
    EXPECT_EQ(buildSys(7).headingLabel()->text(), kNoInformation);
    EXPECT_EQ(sys->readingsTable()->rowCount(), 0);
}

TEST_F(SysInfoPageTest, RebuiltOnlyWhenASlotAsks)
{
    installReadings(3, Readings(1, 0, 38, 0, 0, 2000));
    // Different temperatures and fan speeds show which controller a row came from: 38, 41 and 43
    // Celsius for indexes 0, 1 and 2.
    g_api.StoreHwMonitor(1, Readings(1, 0, 41, 0, 0, 1900));
    g_api.StoreHwMonitor(2, Readings(1, 0, 43, 0, 0, 1800));
    SysInfoPage& p = buildSys(2);
    EXPECT_EQ(p.headingLabel()->text(), QStringLiteral("Controller 3: System Information"));
    EXPECT_EQ(DescribeTable(p.readingsTable())[0], QStringLiteral("Temperature#none | 43 Celsius  [Normal]#blue"));

    // The same controller byte changes nothing, even with new readings.
    g_api.StoreHwMonitor(2, Readings(1, 0x04, 60, 0, 0, 1800));
    p.slotUpdateSelectedInfo(SelectionRecord(ITEM_MEMBER_DISK, 2, 0, 0, 0, 0));
    EXPECT_EQ(DescribeTable(p.readingsTable())[0], QStringLiteral("Temperature#none | 43 Celsius  [Normal]#blue"));
    // A refresh reads the cache again even though the controller is the same, so the 60 Celsius
    // stored above appears now, and alarm bit 04h turns its verdict to Abnormal.
    p.slotRefreshGUIData();
    EXPECT_EQ(DescribeTable(p.readingsTable())[0], QStringLiteral("Temperature#none | 60 Celsius  [Abnormal]#red"));

    // Another controller byte switches and rebuilds.
    p.slotUpdateSelectedInfo(SelectionRecord(ITEM_CONTROLLER, 1, kNone, kNone, kNone, kNone));
    EXPECT_EQ(p.controllerIndex(), 1);
    EXPECT_EQ(p.headingLabel()->text(), QStringLiteral("Controller 2: System Information"));
    // Row 1 is the fan; 1900 RPM belongs to index 1, which proves that the rows changed along with
    // the heading.
    EXPECT_EQ(DescribeTable(p.readingsTable())[1], QStringLiteral("Fan Speed#none | 1900 RPM  [Normal]#blue"));
    // A record too short to hold a controller byte is dropped.
    p.slotUpdateSelectedInfo(QByteArray(1, '\x01'));
    EXPECT_EQ(p.controllerIndex(), 1);
}

// Built without a background, the page has no table. Its slots and the table update must cope with
// that, and the selection of controller 1 must leave the index at 0.
TEST_F(SysInfoPageTest, ABarePageDoesNothing)
{
    installReadings(1, Readings(1, 0, 38, 0, 0, 2000));
    SysInfoPage p(nullptr);
    p.slotRefreshGUIData();
    p.slotUpdateSelectedInfo(SelectionRecord(ITEM_CONTROLLER, 1, kNone, kNone, kNone, kNone));
    p.updateSystemInfoTable();
    EXPECT_EQ(p.controllerIndex(), 0);
    EXPECT_EQ(p.readingsTable(), nullptr);
}
