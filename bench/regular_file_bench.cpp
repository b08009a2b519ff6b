// Reading an outside file whole within a bound, as the settings store
// (bound 16 MiB) and the scenarios are read: a small file, one of 1 MiB,
// and one of 16 MiB, at the store's bound.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "platform/regular_file.h"

namespace {

constexpr qint64 kStoreBound = 16 << 20;

void ReadWithinTheStoresBound(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("registry.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(state.range(0), '{')) != state.range(0)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    file.close();
    for (auto _ : state) {
        const std::optional<QByteArray> content = platform::ReadRegularFile(path, kStoreBound);
        if (!content || content->size() != state.range(0)) {
            state.SkipWithError("the file was not read whole");
            return;
        }
        benchmark::DoNotOptimize(content->constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(ReadWithinTheStoresBound)->Arg(2 << 10)->Arg(1 << 20)->Arg(kStoreBound)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
