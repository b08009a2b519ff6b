// Monitoring cycles of the manager over real block devices, with pauses on
// the fake clock; needs root and loop support, skipped otherwise:
// - idle cycles with an answering controller: the demo enclosure's drives as
//   loop devices over sparse files, the block-device layer under the real
//   controller code and monitoring cycle, and the simulated chip answering
//   through the loop devices' backing files (through a shared mapping, so
//   that it makes no system call of its own);
// - cycles over a disk without a controller, an ordinary MBR disk as a loop
//   device: each cycle probes it, both passes of the wake-up sequence.
//
// The cycles per run are fixed (KV_BENCH_CYCLES, 1000), so that the layer's
// system calls per cycle can be counted with strace -c -f over two runs of
// different lengths (--benchmark_filter picks one of the two).

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "app/state_monitor_thread.h"
#include "controller/kvraid_api.h"
#include "controller/module_state.h"
#include "platform/block_drives.h"
#include "platform/clock.h"
#include "simulator/scenario.h"
#include "simulator/sim_enclosure.h"
#include "tests/support/file_drives.h"
#include "tests/support/loop_device.h"

namespace {

int Cycles()
{
    const char* s = std::getenv("KV_BENCH_CYCLES");
    const int n = s ? std::atoi(s) : 0;
    return n > 0 ? n : 1000;
}

void BM_IdleCycleOnLoopDevices(benchmark::State& state)
{
    platform::FakeClock clock;
    platform::setClock(&clock);
    kvc::ResetDeviceLayer();
    sim::SimEnclosure enclosure;
    sim::LoadScenarioJson(sim::DemoScenarioJson(), enclosure, nullptr);

    QTemporaryDir folder;
    std::vector<std::string> files, devices;
    std::vector<std::unique_ptr<LoopDevice>> loops;
    std::string why;
    for (int n = 0; n < enclosure.driveCount() && why.empty(); ++n) {
        files.push_back(folder.filePath(QStringLiteral("disk%1").arg(n)).toStdString());
        loops.push_back(std::make_unique<LoopDevice>());
        if (!MakeSparseFile(files.back(), enclosure.drive(n).sectorCount * 512))
            why = "cannot make " + files.back();
        else if (loops.back()->attach(files.back(), why))
            devices.push_back(loops.back()->path());
    }
    if (!why.empty()) {
        state.SkipWithError(("no loop devices: " + why).c_str());
        platform::setClock(nullptr);
        return;
    }
    platform::BlockDriveLayer layer(devices);
    const auto problems = layer.checkAccess();
    ChipOnMedia chip(layer, enclosure, files);
    platform::setDriveLayer(&chip);
    CKVRaidAPI api;
    api.SetStartVisible(true);
    const bool found = problems.empty() && chip.ready() && api.ScanControllers() == 1;
    if (!found) {
        state.SkipWithError("the simulated chip did not answer through the loop devices");
    } else {
        api.ReadHwMonitor(api.ControllerCount());
        StateMonitorThread monitor(nullptr, &api);
        monitor.pollOnce();
        for (auto _ : state)
            monitor.pollOnce();
    }
    platform::setDriveLayer(nullptr);
    platform::setClock(nullptr);
}
BENCHMARK(BM_IdleCycleOnLoopDevices)->Iterations(Cycles())->Unit(benchmark::kMicrosecond);

void BM_ProbeCycleOnADiskWithoutAController(benchmark::State& state)
{
    platform::FakeClock clock;
    platform::setClock(&clock);
    kvc::ResetDeviceLayer();
    QTemporaryDir folder;
    const std::string file = folder.filePath(QStringLiteral("disk")).toStdString();
    LoopDevice loop;
    std::string why;
    if (!MakeSparseFile(file, 64 << 20) || !WriteMbr(file, {{2048, 8192}}))
        why = "cannot make " + file;
    else
        loop.attach(file, why);
    platform::BlockDriveLayer layer({loop.path()});
    if (!why.empty() || !layer.checkAccess().empty()) {
        state.SkipWithError(("no loop device: " + why).c_str());
        platform::setClock(nullptr);
        return;
    }
    platform::setDriveLayer(&layer);
    CKVRaidAPI api;
    api.SetStartVisible(true);
    api.ScanControllers();
    StateMonitorThread monitor(nullptr, &api);
    monitor.pollOnce();
    for (auto _ : state)
        monitor.pollOnce();
    platform::setDriveLayer(nullptr);
    platform::setClock(nullptr);
}
BENCHMARK(BM_ProbeCycleOnADiskWithoutAController)->Iterations(Cycles())->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
