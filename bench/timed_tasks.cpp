// Cost of one frame of live timed tasks: 10,000 tweens (or bare waiters) stepped
// by the world, per task step, and proof that a step allocates nothing. This
// program replaces the global operator new to count every allocation.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/world.h"
#include "platform/tasks/task_scheduler.h"
#include "platform/tasks/timed_task.h"
#include "util/tween/timed_task_utils.h"

namespace {
uint64_t g_allocations = 0;
}  // namespace

// The replacements pair malloc with free by design; GCC cannot see that once
// the operators are inlined into their callers here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using ZBGameplay::TimedTaskUtils;
using ZBGameplay::ZBEase;

constexpr int kTasks = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kForever = 1.0e9f;  // tweens that outlast any run

engine::TimedTask WaitEveryFrame() {
    for (;;) co_await engine::NextFrame{};
}

// Runs the frames being measured and reports time and allocations per task step.
template <class Setup>
void MeasureFrames(benchmark::State& state, Setup setup) {
    engine::World world;
    world.Step(kFrame);
    const uint64_t beforeSetup = g_allocations;
    setup(world);
    world.Step(kFrame);  // let every task settle into its per-frame wait
    // Creating and starting a task does allocate (its frames and closures); shown so
    // the zero below is known to come from a working counter.
    state.counters["allocs_per_task_start"] = static_cast<double>(g_allocations - beforeSetup) / kTasks;
    if (world.tasks().runningCount() != static_cast<size_t>(kTasks)) {
        state.SkipWithError("tasks did not start");
        return;
    }
    const uint64_t before = g_allocations;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) world.Step(kFrame);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const uint64_t allocations = g_allocations - before;
    const double steps = static_cast<double>(state.iterations()) * kTasks;
    state.SetItemsProcessed(static_cast<int64_t>(steps));
    state.counters["ns_per_task_step"] =
        static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()) / steps;
    state.counters["allocs_per_task_step"] = static_cast<double>(allocations) / steps;
    if (world.tasks().runningCount() != static_cast<size_t>(kTasks)) state.SkipWithError("tasks ended early");
}

// A frame of an empty world, to tell the scheduler's share from the frame's own.
void BM_EmptyFrame(benchmark::State& state) {
    engine::World world;
    world.Step(kFrame);
    const uint64_t before = g_allocations;
    for (auto _ : state) world.Step(kFrame);
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EmptyFrame);

void BM_NextFrameWaiters(benchmark::State& state) {
    MeasureFrames(state, [](engine::World& world) {
        for (int i = 0; i < kTasks; ++i) world.tasks().Start(WaitEveryFrame());
    });
}
BENCHMARK(BM_NextFrameWaiters)->Unit(benchmark::kMicrosecond);

void BM_LerpFloatTweens(benchmark::State& state) {
    std::vector<float> values(kTasks);
    MeasureFrames(state, [&values](engine::World& world) {
        for (int i = 0; i < kTasks; ++i) {
            float* out = &values[static_cast<size_t>(i)];
            world.tasks().Start(TimedTaskUtils::LerpFloat(
                0.0f, 1.0f, kForever, [out](float v) { *out = v; }, {}, ZBEase::IN_OUT_CUBIC));
        }
    });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_LerpFloatTweens)->Unit(benchmark::kMicrosecond);

void BM_LerpFloatCurveTweens(benchmark::State& state) {
    const engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    std::vector<float> values(kTasks);
    MeasureFrames(state, [&](engine::World& world) {
        for (int i = 0; i < kTasks; ++i) {
            float* out = &values[static_cast<size_t>(i)];
            world.tasks().Start(TimedTaskUtils::LerpFloat(
                0.0f, 1.0f, kForever, [out](float v) { *out = v; }, {}, &curve));
        }
    });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_LerpFloatCurveTweens)->Unit(benchmark::kMicrosecond);

void BM_MoveToTweens(benchmark::State& state) {
    MeasureFrames(state, [](engine::World& world) {
        for (int i = 0; i < kTasks; ++i) {
            engine::GameObject* go = world.CreateGameObject("Mover");
            world.tasks().Start(TimedTaskUtils::MoveTo(&go->transform(), engine::Vector3(0, 0, 0),
                                                       engine::Vector3(10, 0, 0), kForever, ZBEase::OUT_BACK));
        }
    });
}
BENCHMARK(BM_MoveToTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
