// Wall time of the balance simulator's rounds: one seed from a fresh save, the
// autopilot playing and workers-first buying, as `aislemob-balance` plays them. The
// goal is 100 rounds in under a minute on one core (taskset -c N): 0.6 s a round.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "balance/balance_session.h"
#include "platform/core/log.h"

namespace {

void BM_BalanceRounds(benchmark::State& state) {
    engine::Log::SetInfoEcho(false);
    const int rounds = static_cast<int>(state.range(0));
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path save =
            std::filesystem::temp_directory_path() /
            ("aislemob-bench-balance-" + std::to_string(::getpid()) + "-" + std::to_string(run++));
        std::filesystem::remove_all(save);
        BalanceSessionOptions options;
        options.seed = 1;
        options.rounds = rounds;
        options.dataDir = save.string();
        options.policy = UpgradePolicy::Make(UpgradePolicy::Kind::WorkersFirst);
        state.ResumeTiming();
        const BalanceSessionResult result = PlayBalanceSession(options);
        state.PauseTiming();
        std::filesystem::remove_all(save);
        if (!result.ok()) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["seconds_per_round"] = benchmark::Counter(static_cast<double>(rounds * state.iterations()),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BalanceRounds)->Arg(5)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
