/*
 * Prepares and cleans up the process-wide state that configuration page tests run on, and turns
 * what a page shows or announces into plain values that a test can compare. The fixture's SetUp
 * sets the resources, the image folder, an empty controller cache and a message box hook; a test
 * then installs its records and builds the page. TearDown takes back the hook and the cache.
 * JobClock holds a job's threads at chosen pauses through atomic flags shared with the test.
 * DescribeCharts walks the disk map and leaves the naming of each fill to ChartFillName.
 */
#include "tests/support/config_page_support.h"

#include <thread>

#include <QBrush>
#include <QGradient>

#include <cstring>

#include "controller/kvraid_api.h"
#include "shell/config_disk_map.h"
#include "shell/disk_chart.h"
#include "shell/process_objects.h"
#include "shell/raid_colours.h"

void ResetControllerCache()
{
    KVC61X_CONTROLLER_INFO zero;
    std::memset(&zero, 0, sizeof zero);
    // Every slot is overwritten, since a test may have filled more of them than the next one does.
    for (int c = 0; c < kMaxControllers; ++c)
        g_api.StoreController(c, zero, 0);
    g_api.SetHasController(false);
    g_api.SetConfiguring(false);
}

void InstallControllers(const std::vector<KVC61X_CONTROLLER_INFO>& controllers)
{
    // The reset comes first: after a test with two records, installing one would otherwise leave
    // the second in its slot. An empty list ends with the has-controller flag false.
    ResetControllerCache();
    const int count = int(controllers.size());
    for (int c = 0; c < count; ++c)
        g_api.StoreController(c, controllers[c], count);
    g_api.SetHasController(count > 0);
}

void ConfigPageTestBase::SetUp()
{
    RegisterShellResources();
    g_imagesDir = QStringLiteral(KV_BUILD_IMAGES_DIR "/");
    ResetControllerCache();
    background.fill(Qt::white);
    // The hook captures the fixture itself, so it has to be removed before the fixture is
    // destroyed; TearDown does that. Each request is stored before answer runs, so answer already
    // finds it as the last of boxes.
    SetMessageBoxAsker([this](const MessageBoxRequest& request) {
        boxes.push_back(request);
        return answer ? answer(request) : QMessageBox::Ok;
    });
}

void ConfigPageTestBase::TearDown()
{
    SetMessageBoxAsker({});
    ResetControllerCache();
}

Announced KeepAnnounced(const RAID_VOLUME* volume, int deleteCount, const RAID_DELETEINFO* deleteInfo,
                        unsigned char type)
{
    // The structures are copied because the pointers need not stay valid after the signal returns.
    // A null pointer leaves its flag false and its structure zeroed.
    Announced a;
    a.hasVolume = volume != nullptr;
    if (volume)
        a.volume = *volume;
    a.deleteCount = deleteCount;
    a.hasDeleteInfo = deleteInfo != nullptr;
    if (deleteInfo)
        a.deleteInfo = *deleteInfo;
    a.type = type;
    return a;
}

bool JobClock::sleepMs(int64_t ms, platform::StopToken* stop)
{
    // The ticker thread leaves this loop only through its stop token, so it must pass one. The
    // fake time does not move here.
    if (ticker && QThread::currentThread() == ticker.load()) {
        while (!(stop && stop->requested()))
            std::this_thread::yield();
        return false;
    }
    // The test waits for inSettle, looks at the state in mid-pause, then sets releaseSettle. No
    // flag is cleared here, so later settle pauses pass straight through until the test resets
    // releaseSettle.
    if (ms == kSettleMs && holdSettle) {
        inSettle = true;
        while (!releaseSettle)
            std::this_thread::yield();
    }
    return FakeClock::sleepMs(ms, stop);
}

QString ChartFillName(const DiskChart& chart)
{
    const QBrush& brush = chart.brush();
    if (brush.style() == Qt::LinearGradientPattern && brush.gradient()) {
        const QGradientStops stops = brush.gradient()->stops();
        if (stops.size() == 4 && stops.first().second == QColor(0x61, 0x61, 0x61))
            return QStringLiteral("disk");
        // The first stop tells the entry: the colour of RaidColour(2) gives "raid2". When two
        // entries share a colour, the lower number is returned.
        if (stops.size() == 2 && stops.last().second == QColor(QStringLiteral("cornsilk"))) {
            for (int i = 0; i < kRaidColourCount; ++i) {
                if (stops.first().second == RaidColour(i))
                    return QStringLiteral("raid%1").arg(i);
            }
        }
        return QStringLiteral("?");
    }
    if (brush.style() == Qt::DiagCrossPattern) {
        for (int i = 0; i < kRaidColourCount; ++i) {
            if (brush.color() == RaidColour(i))
                return QStringLiteral("mark%1").arg(i);
        }
    }
    if (brush.style() == Qt::Dense3Pattern && brush.color() == QColor(160, 160, 160))
        return QStringLiteral("free");
    // Fill and pen are judged apart, so that a chart with the right fill but the wrong pen shows
    // up as its own name. A dark red Dense5 fill with a solid pen of width 2 gives "sel?", not
    // "sel".
    const bool thin = chart.penWidth() == 2 && chart.penStyle() == Qt::SolidLine;
    if (brush.style() == Qt::Dense5Pattern && brush.color() == QColor(Qt::red))
        return thin ? QStringLiteral("new") : QStringLiteral("new?");
    if (brush.style() == Qt::Dense5Pattern && brush.color() == QColor(QStringLiteral("darkred")))
        return !thin && chart.penWidth() == 3 && chart.penStyle() == Qt::DashDotLine ? QStringLiteral("sel")
                                                                                     : QStringLiteral("sel?");
    return QStringLiteral("?");
}

QStringList DescribeCharts(const std::function<const DiskChart*(int, int)>& chart, bool ids, bool tips)
{
    QStringList lines;
    for (int port = 0; port < kPortCount; ++port) {
        for (int column = 0; column < kDiskMapColumns; ++column) {
            // The callback has to return a chart for every port and column, as the pointer is used
            // unchecked.
            const DiskChart* c = chart(port, column);
            if (c->isHidden())
                continue;
            const QRect g = c->geometry();
            // All eight values go into one arg call, which replaces in a single pass, so a "%1"
            // within a chart's text stays as it is. A line may read: 0.1 10,20 30x40 disk 'A/B'.
            QString line = QStringLiteral("%1.%2 %3,%4 %5x%6 %7 '%8'")
                               .arg(QString::number(port), QString::number(column), QString::number(g.x()),
                                    QString::number(g.y()), QString::number(g.width()), QString::number(g.height()),
                                    ChartFillName(*c), c->text().replace(QLatin1Char('\n'), QLatin1Char('/')));
            if (ids && c->isClickable())
                line += QStringLiteral(" #%1").arg(c->id());
            if (tips)
                line += QStringLiteral(" | ") + c->chartToolTip().replace(QLatin1Char('\n'), QLatin1Char('/'));
            lines << line;
        }
    }
    return lines;
}
