// CPU cost of one command exchange against the simulated controller: build,
// CRC, scramble, write, the controller's decode and reply, read, descramble
// and check. Pauses go to the fake clock, so nothing waits.

#include <benchmark/benchmark.h>

#include "controller/transport.h"
#include "platform/clock.h"
#include "platform/drive_layer.h"
#include "simulator/sim_enclosure.h"

// Times whole exchanges on one handle that was opened and woken beforehand, so the loop holds no
// set-up cost.
static void BM_ExchangeControllerInfo(benchmark::State& state)
{
    platform::FakeClock clock;
    platform::setClock(&clock);
    sim::SimEnclosure enclosure;
    sim::SimController c;
    c.number = 10;
    const int ci = enclosure.addController(c);
    sim::SimDrive d;
    d.controller = ci;
    d.setLayout(sim::Layout::Mbr, 2048);
    const int n = enclosure.addDrive(d);
    auto h = enclosure.open(sim::SimEnclosure::pathOf(n));
    int lba = 0;
    {
        // The wake-up object lives only in this block. Its destructor has run before the timed
        // loop, which needs just the sector number.
        kvc::WakeUpSequence wake(h.get());
        lba = wake.lba();
    }
    kvc::SectorBuffer reply;
    const uint8_t req[2] = {1, 1};
    for (auto _ : state) {
        // The sector number is widened before it becomes a byte offset; as a plain int, the
        // product would overflow from sector 4194304 on.
        const bool ok = kvc::ExchangeVendorCommand(h.get(), int64_t(lba) * 512, kvc::CurrentSequence(), req, 2,
                                                   reply, 512);
        benchmark::DoNotOptimize(ok);
        if (!ok)
            state.SkipWithError("exchange failed");
    }
    enclosure.clearCommandLog();
    // The fake clock is a local of this function, so the global pointer to it is withdrawn before
    // it goes out of scope.
    platform::setClock(nullptr);
}
BENCHMARK(BM_ExchangeControllerInfo);

static void BM_ScrambleSector(benchmark::State& state)
{
    kvc::SectorBuffer in{}, out;
    for (auto _ : state) {
        kvc::ScrambleSector(in.data(), out.data(), 512);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ScrambleSector);

static void BM_SectorCrc32(benchmark::State& state)
{
    kvc::SectorBuffer in{};
    // Handing the result to DoNotOptimize keeps the compiler from dropping the call.
    for (auto _ : state)
        benchmark::DoNotOptimize(kvc::SectorCrc32(in.data(), 127));
}
BENCHMARK(BM_SectorCrc32);

BENCHMARK_MAIN();
