// What the props cost. A whole headless round of the busiest shipped stage (forty
// props, some four hundred goods) played with a forward drag, as a multiple of real
// time; and one frame of that stage's scene on its own, with nobody near its props,
// against the same scene with its props taken out: what untouched props cost a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "command_line.h"
#include "game_registration.h"
#include "game_runner.h"
#include "items/props/breakable_object.h"
#include "items/props/circle_conveyor.h"
#include "items/props/conveyor_belt.h"
#include "items/props/front_doors.h"
#include "items/props/level_zones.h"
#include "items/props/mannequin.h"
#include "items/props/pinata.h"
#include "items/props/revolving_door.h"
#include "items/props/slide.h"
#include "items/props/trigger_forwarders.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/physics/physics_registration.h"
#include "platform/physics/rigidbody.h"
#include "platform/publisher/orvane.h"

namespace {

constexpr int kBusiestLevel = 7;  // "Grand sale", its third stage
constexpr int kBusiestStage = 2;
constexpr const char* kBusiestScene = "Level8Stage3";

void BM_BusiestStageRound(benchmark::State& state) {
    const std::string dataDir = "/tmp/aislemob-bench-props";
    for (auto _ : state) {
        state.PauseTiming();
        std::system(("rm -rf " + dataDir).c_str());
        CommandLine options;
        options.headless = true;
        options.seconds = 60.0;
        options.dataDir = dataDir;
        options.level = kBusiestLevel;
        options.stage = kBusiestStage;
        options.money = 0;
        options.inputPath = std::string(AISLEMOB_SOURCE_DIR) + "/tests/data/round_run/forward_drag.json";
        state.ResumeTiming();
        GameRunner runner(options);
        benchmark::DoNotOptimize(runner.Run());
    }
    // Game seconds per wall second: the round's speed as a multiple of real time.
    state.counters["x_real_time"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BusiestStageRound)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

template <class T>
void Collect(engine::World& world, std::vector<engine::GameObject*>& out) {
    for (T* c : world.FindObjectsOfType<T>()) out.push_back(&c->gameObject());
}

// The stage's scene alone (no crowd), settled; with state.range(0) == 0 every prop's
// object is destroyed first. Then one 1/60 s frame per iteration.
void BM_BusiestStageFrame(benchmark::State& state) {
    engine::Log::SetInfoEcho(false);
    RegisterAllComponents();
    engine::ProjectSettings::Reload();
    engine::Orvane::OpenInMemory();
    {
        engine::World world(1);
        engine::InstallPhysics(world);
        std::string error;
        if (!world.scenes().LoadSceneNow(kBusiestScene, engine::LoadSceneMode::Single, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::vector<engine::GameObject*> props;
        Collect<FrontDoors>(world, props);
        Collect<ZBGameplay::ExecuteOnTrigger>(world, props);
        Collect<RevolvingDoor>(world, props);
        Collect<ConveyorBelt>(world, props);
        Collect<CircleConveyor>(world, props);
        Collect<Slide>(world, props);
        Collect<FanCollider>(world, props);
        Collect<JumpZone>(world, props);
        Collect<Pinata>(world, props);
        Collect<BreakableObject>(world, props);
        Collect<Mannequin>(world, props);
        const size_t propCount = props.size();
        if (state.range(0) == 0) {
            for (engine::GameObject* go : props) world.Destroy(go);
        }
        for (int i = 0; i < 300; ++i) world.Step(1.0f / 60.0f);
        // Bodies still moving after the settling frames: none, on a stage whose goods rest.
        int awake = 0;
        for (engine::Rigidbody* b : world.FindObjectsOfType<engine::Rigidbody>()) {
            if (!b->isKinematic() && !b->IsSleeping()) ++awake;
        }
        state.counters["awake"] = awake;
        for (auto _ : state) world.Step(1.0f / 60.0f);
        state.counters["props"] = static_cast<double>(state.range(0) ? propCount : 0);
        state.counters["objects"] = static_cast<double>(world.objectCount());
    }
    engine::Orvane::Close();
}
BENCHMARK(BM_BusiestStageFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
