// A whole headless round of the first stage, as `aislemob --headless --seconds 60
// --input forward_drag.json --crowd N` plays it: the shipped crowd (N = 0), 121 and
// 1,000 pawns. The counter is game seconds per second of wall time (the "× real time"
// of a headless run).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "command_line.h"
#include "game_runner.h"
#include "platform/core/log.h"

namespace {

constexpr double kRoundSeconds = 60.0;

void BM_HeadlessRound(benchmark::State& state) {
    engine::Log::SetInfoEcho(false);
    const std::string dataDir = "/tmp/aislemob-bench-round-" + std::to_string(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::system(("rm -rf " + dataDir).c_str());
        CommandLine options;
        options.headless = true;
        options.seconds = kRoundSeconds;
        options.dataDir = dataDir;
        options.inputPath = std::string(AISLEMOB_SOURCE_DIR) + "/tests/data/round_run/forward_drag.json";
        if (state.range(0) > 0) options.crowd = static_cast<int>(state.range(0));
        state.ResumeTiming();
        GameRunner runner(options);
        benchmark::DoNotOptimize(runner.Run());
    }
    state.counters["x_real_time"] =
        benchmark::Counter(kRoundSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessRound)->Arg(0)->Arg(121)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
