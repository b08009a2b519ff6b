// CPU cost of one idle monitoring cycle over the demo enclosure: drive-change
// detection and one poll of its controller, with pauses on the fake clock.
// The sector reads and writes of a cycle are reported as counters.

#include <benchmark/benchmark.h>

#include "app/state_monitor_thread.h"
#include "controller/kvraid_api.h"
#include "controller/module_state.h"
#include "platform/clock.h"
#include "platform/drive_layer.h"
#include "simulator/scenario.h"
#include "simulator/sim_enclosure.h"

static void BM_IdleMonitoringCycle(benchmark::State& state)
{
    platform::FakeClock clock;
    platform::setClock(&clock);
    kvc::ResetDeviceLayer();
    sim::SimEnclosure enclosure;
    sim::LoadScenarioJson(sim::DemoScenarioJson(), enclosure, nullptr);
    platform::setDriveLayer(&enclosure);
    CKVRaidAPI api;
    api.SetStartVisible(true);
    api.ScanControllers();
    api.ReadHwMonitor(api.ControllerCount());
    StateMonitorThread monitor(nullptr, &api);
    monitor.pollOnce();

    enclosure.resetCounters();
    int64_t cycles = 0;
    for (auto _ : state) {
        monitor.pollOnce();
        ++cycles;
    }
    state.counters["sector_reads"] = benchmark::Counter(double(enclosure.totalReads()) / double(cycles));
    state.counters["sector_writes"] = benchmark::Counter(double(enclosure.totalWrites()) / double(cycles));
    platform::setDriveLayer(nullptr);
    platform::setClock(nullptr);
}
BENCHMARK(BM_IdleMonitoringCycle);

BENCHMARK_MAIN();
