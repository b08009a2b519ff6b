// The basic configuration page in the real main window on the demo
// enclosure: what the user sees, DELETE ALL RAID, and how the page follows
// the monitoring thread.

#include <mutex>

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>

#include "app/main_window.h"
#include "controller/kvraid_api.h"
#include "shell/skin_button.h"
#include "simulator/scenario.h"
#include "tests/app/main_window_fixture.h"
#include "tests/config_basic/config_page_fixture.h"

namespace {

using BasicPageInMainWindow = MainWindowTest;

const QStringList kDemoMap = {
    "0.0 180,130 100x40 disk 'Disk1/1862.97 GB'",  "0.1 285,130 294x40 raid0 'M0(P0)/1862.97 GB'",
    "1.0 180,175 100x40 disk 'Disk2/1862.97 GB'",  "1.1 285,175 294x40 raid0 'M1(P0)/1862.97 GB'",
    "2.0 180,220 100x40 disk 'Disk3/1862.97 GB'",  "2.1 285,220 294x40 raid0 'M2(P0)/1862.97 GB'",
    "3.0 180,265 100x40 disk 'Disk4/1862.97 GB'",  "3.1 285,265 294x40 raid0 'Spare(P0)/1862.97 GB'",
    "4.0 180,310 100x40 disk 'Disk5/931.50 GB'",   "4.1 285,310 294x40 free 'Unreleased/931.50 GB'"};

QStringList Marked(QStringList map)
{
    return map.replaceInStrings(QStringLiteral(" raid0 "), QStringLiteral(" mark0 "));
}

TEST_F(BasicPageInMainWindow, TheDemoEnclosureIdleAndWithDeleteAllRaid)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    ConfigurationPage* page = w.configurationPage();
    ASSERT_NE(page, nullptr);
    w.tabButton(KVRaidMgrDlg::ID_CONFIG_RAID_TAB)->click();
    EXPECT_EQ(w.basicStack()->currentWidget(), page);
    EXPECT_EQ(page->geometry(), QRect(0, 0, 609, 391));

    ConfigurationPageProbe p(*page);
    EXPECT_EQ(p.controllerLabel()->text(), QStringLiteral("Controller 1"));
    // One free disk: only LARGE is offered, and it cannot be chosen; the
    // RAID can be deleted.
    for (int code = 0; code < ConfigurationPage::kRaidTypeCount; ++code) {
        const bool shown = code == LEVEL_LARGE || code == ConfigurationPage::kDeleteAll;
        EXPECT_EQ(!p.radio(code)->isHidden(), shown) << code;
        EXPECT_EQ(p.radio(code)->isEnabled(), code == ConfigurationPage::kDeleteAll) << code;
    }
    EXPECT_FALSE(p.apply()->isEnabled());
    EXPECT_EQ(DescribeTable(p.table()), QStringList({"1. | Data | RAID 5 | 3725.94 GB | D1, D2, D3"}));
    EXPECT_EQ(DescribeMap(*page), kDemoMap);

    p.radio(ConfigurationPage::kDeleteAll)->click();
    EXPECT_EQ(p.currentRaidType(), ConfigurationPage::kDeleteAll);
    EXPECT_EQ(DescribeTable(p.table()),
              QStringList({"1.#red | Data#red | RAID 5#red | 3725.94 GB#red | D1, D2, D3#red"}));
    EXPECT_FALSE(p.table()->item(0, 0)->icon().isNull());
    EXPECT_EQ(DescribeMap(*page), Marked(kDemoMap));
    EXPECT_FALSE(p.passwordGroup()->isEnabled());
    EXPECT_TRUE(p.apply()->isEnabled());
    EXPECT_TRUE(p.cancel()->isEnabled());

    p.cancel()->click();
    EXPECT_EQ(p.currentRaidType(), -1);
    EXPECT_FALSE(p.apply()->isEnabled());
    EXPECT_EQ(DescribeMap(*page), kDemoMap);
}

TEST_F(BasicPageInMainWindow, ThePageFollowsTheMonitoringThread)
{
    load(sim::DemoScenarioJson());
    KVRaidMgrDlg& w = open();
    ConfigurationPage* page = w.configurationPage();
    ConfigurationPageProbe p(*page);
    p.radio(ConfigurationPage::kDeleteAll)->click();

    // The free disk leaves: the choice stays, its line goes.
    {
        std::lock_guard<std::recursive_mutex> lock(enclosure.mutex());
        enclosure.controller(0).unplugDisk(4);
    }
    w.monitorThread().pollOnce();
    EXPECT_EQ(p.currentRaidType(), ConfigurationPage::kDeleteAll);
    EXPECT_EQ(DescribeMap(*page), Marked(kDemoMap.mid(0, 8)));

    // The first refresh after a job ends the configuring state.
    g_api.SetConfiguring(true);
    emit w.InfoChanged();
    EXPECT_FALSE(g_api.IsConfiguring());
}

}  // namespace
