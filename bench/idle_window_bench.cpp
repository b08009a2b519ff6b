// CPU time of the event loop over a fixed stretch of wall time, side by side:
// the main window on the demo enclosure shown and idle (its monitoring thread
// running on the real clock), the same window hidden, a bare frameless window
// of the same size showing the same "center.gif" in a plain QLabel (the least
// the animation can cost), and that bare window without the animation. The
// CPU time is the whole process's; core_percent is it over the wall time,
// gui_percent the same for the GUI thread alone (the event loop), other_percent
// for the other threads (the main window's monitoring thread).
//
// Run it under the platform to measure: QT_QPA_PLATFORM=offscreen, or under
// xvfb-run (xcb). KV_BENCH_STRETCH_MS sets the stretch (3000 ms).

#include <time.h>

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMovie>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "app/main_window.h"
#include "controller/kvraid_api.h"
#include "controller/module_state.h"
#include "platform/drive_layer.h"
#include "platform/tray.h"
#include "shell/process_objects.h"
#include "simulator/scenario.h"
#include "simulator/sim_enclosure.h"

namespace {

constexpr QSize kWindowSize(796, 575);
const QRect kCentreAnimation(323, 512, 164, 48);

int StretchMs()
{
    const char* s = std::getenv("KV_BENCH_STRETCH_MS");
    const int ms = s ? std::atoi(s) : 0;
    return ms > 0 ? ms : 3000;
}

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double GuiThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double WallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void RunEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the stretches; the window is set up before and settles for one
// stretch (so that a first pass through the animation is behind it).
void MeasureStretches(benchmark::State& state)
{
    const int ms = StretchMs();
    RunEventLoop(ms);
    double cpu = 0, gui = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = ProcessCpuSeconds(), g0 = GuiThreadCpuSeconds(), w0 = WallSeconds();
        RunEventLoop(ms);
        cpu += ProcessCpuSeconds() - c0;
        gui += GuiThreadCpuSeconds() - g0;
        wall += WallSeconds() - w0;
    }
    auto percent = [wall](double seconds) { return wall > 0 ? 100.0 * seconds / wall : 0.0; };
    state.counters["core_percent"] = percent(cpu);
    state.counters["gui_percent"] = percent(gui);
    state.counters["other_percent"] = percent(cpu - gui);
    state.SetLabel(QGuiApplication::platformName().toStdString());
}

// The demo enclosure under the real drive layer interface, as ./run.sh has it.
class DemoManager {
public:
    DemoManager()
    {
        RegisterShellResources();
        g_imagesDir = QStringLiteral(KV_BUILD_IMAGES_DIR "/");
        g_programDir = QStringLiteral(KV_BUILD_DIR);
        g_api.SetAppFolder(m_folder.path());
        g_api.SetStartVisible(true);
        platform::setTrayQuery([] { return false; });
        kvc::ResetDeviceLayer();
        sim::LoadScenarioJson(sim::DemoScenarioJson(), m_enclosure, nullptr);
        platform::setDriveLayer(&m_enclosure);
        g_api.SetHasController(g_api.ScanControllers() > 0);
        m_window = std::make_unique<KVRaidMgrDlg>(nullptr, true);
    }
    ~DemoManager()
    {
        m_window.reset();
        platform::setDriveLayer(nullptr);
        platform::setTrayQuery({});
    }
    KVRaidMgrDlg& window() { return *m_window; }

private:
    QTemporaryDir m_folder;
    sim::SimEnclosure m_enclosure;
    std::unique_ptr<KVRaidMgrDlg> m_window;
};

void BM_MainWindowShownIdle(benchmark::State& state)
{
    DemoManager manager;
    manager.window().show();
    MeasureStretches(state);
}

void BM_MainWindowHidden(benchmark::State& state)
{
    DemoManager manager;
    manager.window().show();
    RunEventLoop(200);
    manager.window().hide();
    MeasureStretches(state);
}

void BM_BareWindowAnimated(benchmark::State& state)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(kWindowSize);
    QLabel label(&window);
    label.setGeometry(kCentreAnimation);
    QMovie movie(QStringLiteral(KV_BUILD_IMAGES_DIR "/center.gif"));
    label.setMovie(&movie);
    movie.start();
    window.show();
    MeasureStretches(state);
}

void BM_BareWindowStill(benchmark::State& state)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(kWindowSize);
    window.show();
    MeasureStretches(state);
}

void Configure(benchmark::internal::Benchmark* b)
{
    b->Iterations(3)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MainWindowShownIdle)->Apply(Configure);
BENCHMARK(BM_MainWindowHidden)->Apply(Configure);
BENCHMARK(BM_BareWindowAnimated)->Apply(Configure);
BENCHMARK(BM_BareWindowStill)->Apply(Configure);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
