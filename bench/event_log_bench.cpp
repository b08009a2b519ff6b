// The event log viewer over a large log: constructing the page up to its
// first paint, with the memory it adds, and appending 100 queued events to
// a page that already shows many rows. Then the same opening over logs that
// no writer makes: a line of 1 MB, a line of 100 MB, 200 MB of random bytes.
//
// Two logs of 100 000 lines, written by the log writer: one as an enclosure
// writes it over months (the events of a few RAIDs and disks, one second
// apart), and one whose every line names another RAID, so that no two
// events share a text. The first is opened once more with the Japanese
// translation installed, whose texts are drawn from a second font.

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTranslator>

#include "controller/kvraid_api.h"
#include "notification/event_log_model.h"
#include "notification/event_log_page.h"
#include "notification/event_log_table.h"
#include "shell/process_objects.h"

namespace {

const int kCodes[] = {9, 8, 11, 4, 3, 6, 12, 18, 19, 20, 22, 23, 24, 25, 28, 29, 30, 10};

EVENT_LOG_INFO MakeEvent(int i, bool distinct)
{
    EVENT_LOG_INFO e;
    e.dateTime = QDateTime(QDate(2010, 3, 7), QTime(0, 0)).addSecs(i);
    e.nCode = kCodes[i % int(std::size(kCodes))];
    e.nClass = uint8_t(e.nCode == 20 || e.nCode == 6 ? 2 : (i % 3 == 0 ? 1 : 0));
    e.nPort = uint8_t(i % 5);
    e.nController = uint8_t((i / 5) % 2);
    e.controllerText = e.nController == 0 ? QStringLiteral("1234567") : QStringLiteral("7654321");
    const QString raid = distinct ? QStringLiteral("Volume %1 (R%2)").arg(i).arg(i % 97)
                                  : (i % 2 ? QStringLiteral("Data (R01)") : QStringLiteral("Backup (R02)"));
    const QString disk = QStringLiteral("ST2000DM001 (Z1E%1)").arg(100 + e.nPort);
    e.raidText = raid;
    e.diskText = disk;
    e.issuedModule = raid;
    if (e.nCode == 18 || e.nCode == 19 || e.nCode == 20 || e.nCode == 25) {
        e.raidText = e.nCode == 20 ? QStringLiteral("129") : QStringLiteral("NULL");
        e.issuedModule = QStringLiteral("DISK (ST2000DM001, Z1E%1)").arg(100 + e.nPort);
    } else if (e.nCode >= 28) {
        e.raidText = QStringLiteral("%1 V").arg(11.2 + 0.01 * (i % 50), 0, 'f', 2);
        e.diskText = QStringLiteral("NULL");
        e.issuedModule = QString::number(e.nController + 1);
    } else if (e.nCode == 4 || e.nCode == 22 || e.nCode == 23) {
        e.diskText = QStringLiteral("NULL");
    }
    return e;
}

// A folder holding a log of the given lines, written once per run.
const QTemporaryDir& LogFolder(int lines, bool distinct)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<QTemporaryDir>> folders;
    auto& folder = folders[{lines, distinct}];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        g_api.SetAppFolder(folder->path());
        for (int i = 0; i < lines; ++i)
            g_api.AppendEventLog(MakeEvent(i, distinct));
        g_api.TakeEventQueue();
    }
    return *folder;
}

long Field(const char* file, const char* name)
{
    FILE* f = std::fopen(file, "r");
    if (!f)
        return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, name, std::strlen(name)) == 0)
            kb = std::atol(line + std::strlen(name));
    }
    std::fclose(f);
    return kb * 1024;
}

long ResidentBytes()
{
    return Field("/proc/self/status", "VmRSS:");
}

long PeakBytes()
{
    return Field("/proc/self/status", "VmHWM:");
}

void ResetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

constexpr double kMb = 1024.0 * 1024.0;

// Opens the page over the log of the current application folder once per
// iteration, up to its first paint, and reports its rows and the memory it
// added.
void MeasureOpening(benchmark::State& state)
{
    QPixmap background(609, 391);
    background.fill(Qt::white);
    double added = 0;
    double peak = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        // Freed memory goes back to the system, so that the growth counts
        // what this page holds, not what an earlier one left for reuse.
        malloc_trim(0);
        ResetPeak();
        const long before = ResidentBytes();
        state.ResumeTiming();

        auto page = std::make_unique<EventLogPage>(&background);
        page->show();
        QCoreApplication::processEvents();
        page->repaint();

        state.PauseTiming();
        added = std::max(added, double(ResidentBytes() - before) / kMb);
        peak = std::max(peak, double(PeakBytes() - before) / kMb);
        rows = page->table()->rows()->rowCount();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["added_MB"] = added;
    state.counters["peak_added_MB"] = peak;
}

void BM_OpenLog(benchmark::State& state)
{
    const int lines = int(state.range(0));
    g_api.SetAppFolder(LogFolder(lines, state.range(1) != 0).path());
    QTranslator japanese;
    if (state.range(2) != 0) {
        if (!japanese.load(QStringLiteral(":/translations/KVRaidMgr_ja.qm"))) {
            state.SkipWithError("no Japanese translation");
            return;
        }
        QCoreApplication::installTranslator(&japanese);
    }
    MeasureOpening(state);
    QCoreApplication::removeTranslator(&japanese);
    g_api.SetAppFolder(QString());
}
// Lines, every text distinct, Japanese.
BENCHMARK(BM_OpenLog)
    ->Args({100000, 0, 0})
    ->Args({100000, 1, 0})
    ->Args({100000, 0, 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Logs no writer makes: a damaged file, or another file in its place.
enum OddLog { kMegabyteLine, kHundredMegabyteLine, kRandomBytes };

// Writes the odd log into a fresh folder; the folder, or null when it could
// not be written.
std::unique_ptr<QTemporaryDir> OddLogFolder(OddLog kind)
{
    auto folder = std::make_unique<QTemporaryDir>();
    QFile log(folder->filePath(QStringLiteral("KVRaidEvent.log")));
    if (!log.open(QIODevice::WriteOnly))
        return nullptr;
    const QByteArray event = "Data (R01);2010/03/07 14:05:09;1;9;Data (R01);ST2000DM001 (Z1E101);2;1234567;0\r\n";
    auto write = [&log](const QByteArray& bytes) { return log.write(bytes) == bytes.size(); };
    bool ok = true;
    if (kind == kRandomBytes) {
        // A fixed sequence, so that every run reads the same bytes.
        QByteArray piece(1 << 20, Qt::Uninitialized);
        uint64_t x = 88172645463325252ull;
        for (int megabyte = 0; ok && megabyte < 200; ++megabyte) {
            for (char& c : piece) {
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                c = char(x >> 56);
            }
            ok = write(piece);
        }
    } else {
        // One huge issued module among a thousand events.
        const qint64 length = kind == kMegabyteLine ? (1 << 20) : 100 << 20;
        for (int i = 0; ok && i < 500; ++i)
            ok = write(event);
        const QByteArray piece(1 << 20, 'x');
        for (qint64 done = 0; ok && done < length; done += piece.size())
            ok = write(piece);
        ok = ok && write(";2010/03/07 14:05:09;1;9;Data (R01);;0;1234567;0\r\n");
        for (int i = 0; ok && i < 500; ++i)
            ok = write(event);
    }
    return ok ? std::move(folder) : nullptr;
}

void BM_OpenOddLog(benchmark::State& state)
{
    const std::unique_ptr<QTemporaryDir> folder = OddLogFolder(OddLog(state.range(0)));
    if (!folder) {
        state.SkipWithError("the log could not be written");
        return;
    }
    g_api.SetAppFolder(folder->path());
    MeasureOpening(state);
    g_api.SetAppFolder(QString());
}
// A 1 MB line, a 100 MB line, 200 MB of random bytes.
BENCHMARK(BM_OpenOddLog)
    ->Arg(kMegabyteLine)
    ->Arg(kHundredMegabyteLine)
    ->Arg(kRandomBytes)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_AppendHundredEvents(benchmark::State& state)
{
    const int lines = int(state.range(0));
    g_api.SetAppFolder(LogFolder(lines, false).path());
    QPixmap background(609, 391);
    background.fill(Qt::white);
    EventLogPage page(&background);
    page.show();
    QCoreApplication::processEvents();
    // Queued only: the log file is the writer's cost, not the page's.
    g_api.SetAppFolder(QString());
    int next = lines;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 100; ++i)
            g_api.AppendEventLog(MakeEvent(next++, false));
        state.ResumeTiming();

        page.slotRefreshGUIData();
        QCoreApplication::processEvents();
    }
    state.counters["rows_after"] = page.table()->rows()->rowCount();
}
BENCHMARK(BM_AppendHundredEvents)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    RegisterShellResources();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
