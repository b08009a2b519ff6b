// The event log viewer in the real main window over the demo enclosure: an
// event reported by the monitoring cycle appears in the table, and the next
// window reads it back from the log with the same texts.

#include <QDateTime>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "controller/kvraid_api.h"
#include "notification/event_log_model.h"
#include "notification/event_log_page.h"
#include "notification/event_log_table.h"
#include "simulator/scenario.h"
#include "tests/app/main_window_fixture.h"

namespace {

class EventLogInMainWindow : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        g_api.TakeEventQueue();
        clock.setWallMs(QDateTime(QDate(2010, 3, 7), QTime(14, 5, 9)).toMSecsSinceEpoch());
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        g_api.TakeEventQueue();
        g_api.SetAppFolder(QString());
    }

    static std::vector<QStringList> Shown(EventLogPage* page)
    {
        EventLogModel* rows = page->table()->rows();
        std::vector<QStringList> shown;
        for (int r = 0; r < rows->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < kEventLogColumns; ++c)
                cells << rows->cellText(r, c);
            shown.push_back(cells);
        }
        return shown;
    }
};

TEST_F(EventLogInMainWindow, AnUnpluggedMemberDiskIsShownAndReadBackAtTheNextStart)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& window = open();
    window.setVisible(true);
    window.slotShowEventLogPage();
    EventLogPage* page = window.eventLogPage();
    ASSERT_EQ(page->table()->rows()->rowCount(), 0);
    EXPECT_FALSE(page->clearButton()->isEnabled());

    enclosure.controller(0).unplugDisk(1);
    window.monitorThread().pollOnce();
    const std::vector<QStringList> shown = Shown(page);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0][COL_NUMBER], QStringLiteral("1"));
    // The reporter's time, on the fake clock that the monitoring cycle moved on.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^2010/03/07 14:05:\\d\\d$")).match(shown[0][COL_DATE]).hasMatch())
        << shown[0][COL_DATE].toStdString();
    EXPECT_EQ(shown[0][COL_TYPE], QStringLiteral("Warning"));
    EXPECT_TRUE(shown[0][COL_MESSAGE].contains(QStringLiteral("A member disk is unplugged.")));
    EXPECT_TRUE(page->clearButton()->isEnabled());
    EXPECT_TRUE(page->saveButton()->isEnabled());
    EXPECT_TRUE(g_api.TakeEventQueue().isEmpty());

    close();
    KVRaidMgrDlg& next = open();
    EXPECT_EQ(Shown(next.eventLogPage()), shown);
}

}  // namespace
