#pragma once
// What the tests of the two configuration pages share: the page fixture; the
// job a page announces, kept as the main window receives it; a clock under
// which only a job's outcome moves the progress window; and readable
// descriptions of a disk map.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QThread>

#include "controller/records.h"
#include "platform/clock.h"
#include "shell/message_box.h"

class DiskChart;

// Empties the API's controller cache: no controller, not configuring.
void ResetControllerCache();
// Puts the records into the API's cache (count = their number) in place of
// all it held; the configuring flag is cleared.
void InstallControllers(const std::vector<KVC61X_CONTROLLER_INFO>& controllers);

// A configuration page over controller records the test writes into the
// API's cache, with the skin of the build; message boxes are kept and
// answered by answer (Ok when unset).
class ConfigPageTestBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the records into the API's cache (count = their number), in place
    // of all it held; the configuring flag is cleared.
    void install(const std::vector<KVC61X_CONTROLLER_INFO>& controllers) { InstallControllers(controllers); }

    QPixmap background{609, 391};
    std::vector<MessageBoxRequest> boxes;
    std::function<QMessageBox::StandardButton(const MessageBoxRequest&)> answer;
};

template <class Page>
class ConfigPageTestOf : public ConfigPageTestBase {
protected:
    void TearDown() override
    {
        page.reset();
        ConfigPageTestBase::TearDown();
    }
    Page& build(uint8_t controller = 0)
    {
        page = std::make_unique<Page>(&background, controller);
        return *page;
    }

    std::unique_ptr<Page> page;
};

// What the main window would receive from a page's showProgressMessage.
struct Announced {
    bool hasVolume = false;
    bool hasDeleteInfo = false;
    RAID_VOLUME volume{};
    int deleteCount = 0;
    RAID_DELETEINFO deleteInfo{};
    int type = 0;
};

Announced KeepAnnounced(const RAID_VOLUME* volume, int deleteCount, const RAID_DELETEINFO* deleteInfo,
                        unsigned char type);

// Appends every job the page announces to out, which outlives the page.
template <class Page>
void KeepAnnouncements(Page* page, std::vector<Announced>& out)
{
    QObject::connect(page, &Page::showProgressMessage,
                     [&out](RAID_VOLUME* v, int n, RAID_DELETEINFO* d, unsigned char type) {
                         out.push_back(KeepAnnounced(v, n, d, type));
                     });
}

// The progress window's ticks wait until the window stops them, so a job's
// outcome is all that moves it; the settle pause after a configuration write
// can be held for the test. Every other pause passes at once.
class JobClock : public platform::FakeClock {
public:
    bool sleepMs(int64_t ms, platform::StopToken* stop) override;

    static constexpr int64_t kSettleMs = 2000;
    std::atomic<QThread*> ticker{nullptr};
    std::atomic<bool> holdSettle{false};
    std::atomic<bool> inSettle{false};
    std::atomic<bool> releaseSettle{false};
};

// "disk", "raid<n>", "mark<n>" (cross-hatched entry n), "free", "new" (the
// new volume), "sel" (the selected new volume, with its wide dash-dot pen),
// "new?"/"sel?" (the fill with the other pen), or "?".
QString ChartFillName(const DiskChart& chart);

// One line per shown chart of a map, chart(port, column), in port and column
// order: "port.column x,y wxh fill 'text'" with the text's line break as
// "/"; with ids a clickable chart adds "#id"; with tips the tooltip follows
// after " | ".
QStringList DescribeCharts(const std::function<const DiskChart*(int, int)>& chart, bool ids, bool tips);
