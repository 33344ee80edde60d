// Stored values: 10,000 writes followed by one durable Save (one transaction on
// SQLite in WAL mode, synchronous=FULL), and 10,000 reads of cached values.
// The store lives in a fresh temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/publisher/orvane.h"

namespace {

// Shared by both benchmarks: the key count, the loop bounds and the item totals follow from it,
// while the label texts spell the number out.
constexpr int kSlots = 10000;

// Each benchmark constructs this first and fetches the core only afterwards, so the core it works
// on is taken after Open.
struct TempStore {
    std::string dir;
    std::vector<std::string> subKeys;
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "aislemob-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the trailing X characters, so it needs a writable,
        // null-terminated buffer rather than the string itself.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) dir = buf.data();
        engine::Log::SetInfoEcho(false);
        engine::Orvane::Open(dir);
        // The keys are built here so that formatting them stays out of the timed loops.
        subKeys.reserve(kSlots);
        for (int i = 0; i < kSlots; ++i) subKeys.push_back("item_" + std::to_string(i));
    }
    ~TempStore() {
        // The store is moved off the directory before its files are deleted.
        engine::Orvane::OpenInMemory();
        // With an error code, a failed removal is ignored instead of throwing out of a destructor,
        // which would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_TenThousandWritesThenSave(benchmark::State& state) {
    TempStore store;
    engine::OrvaneCore& core = engine::Orvane::Core();
    int round = 0;
    for (auto _ : state) {
        // Shifts every value by one per iteration: slot 5 gets 6, then 7, so no write repeats the
        // value its slot already holds.
        ++round;
        for (int i = 0; i < kSlots; ++i)
            core.SetInt("upgrade_manager_upgrade", round + i, store.subKeys[static_cast<size_t>(i)]);
        core.SaveBucketData();
    }
    state.SetItemsProcessed(state.iterations() * kSlots);
    state.SetLabel("10,000 SetInt + 1 Save per iteration");
}
BENCHMARK(BM_TenThousandWritesThenSave)->Unit(benchmark::kMillisecond);

void BM_TenThousandCachedReads(benchmark::State& state) {
    TempStore store;
    engine::OrvaneCore& core = engine::Orvane::Core();
    for (int i = 0; i < kSlots; ++i) core.SetInt("upgrade_manager_upgrade", i, store.subKeys[static_cast<size_t>(i)]);
    core.SaveBucketData();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < kSlots; ++i)
            sum += core.GetInt("upgrade_manager_upgrade", 0, store.subKeys[static_cast<size_t>(i)]);
        // Keeps the compiler from dropping the reads, whose sum is otherwise unused.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSlots);
    state.SetLabel("10,000 GetInt per iteration");
}
BENCHMARK(BM_TenThousandCachedReads)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
