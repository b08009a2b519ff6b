#pragma once
// What the tests of the two configuration pages share: the job a page
// announces, kept as the main window receives it; a clock under which only a
// job's outcome moves the progress window; and the name of a disk chart's
// fill.

#include <atomic>
#include <cstdint>
#include <vector>

#include <QObject>
#include <QString>
#include <QThread>

#include "controller/records.h"
#include "platform/clock.h"

class DiskChart;

// Empties the API's controller cache: no controller, not configuring.
void ResetControllerCache();
// Puts the records into the API's cache (count = their number) in place of
// all it held; the configuring flag is cleared.
void InstallControllers(const std::vector<KVC61X_CONTROLLER_INFO>& controllers);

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
