// What the goods cost: a frame of a world holding 300 sleeping goods on a floor
// (against the same world without them), the per-frame code of 1,000 coins flying to
// a target, and a whole headless round of the first stage with the shipped crowd,
// played with a forward drag along the middle.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "command_line.h"
#include "game_registration.h"
#include "game_runner.h"
#include "items/coin.h"
#include "platform/core/asset_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_registration.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

void Prepare() {
    engine::Log::SetInfoEcho(false);
    RegisterAllComponents();
    engine::ProjectSettings::Reload();
}

// state.range(0) goods on a 40 x 40 floor, settled and asleep, then one frame per iteration.
void BM_FrameWithSleepingGoods(benchmark::State& state) {
    Prepare();
    engine::World world(1);
    engine::InstallPhysics(world);
    engine::GameObject* floor = world.CreateGameObject("Floor");
    floor->SetLayer(engine::ProjectSettings::NameToLayer("Floor"));
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    const char* kinds[] = {"Prefabs/Items/Can", "Prefabs/Items/Bottle", "Prefabs/Items/Cereal",
                           "Prefabs/Items/Watermelon"};
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const float x = -18.0f + 1.2f * static_cast<float>(i % 30);
        const float z = -18.0f + 1.2f * static_cast<float>(i / 30);
        if (!engine::Instantiate(kinds[i % 4], {x, 0.35f, z}, engine::Quaternion::identity())) {
            state.SkipWithError("a goods template did not load");
            return;
        }
    }
    for (int i = 0; i < 300; ++i) world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["goods"] = count;
}
BENCHMARK(BM_FrameWithSleepingGoods)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

// The same number of plain resting boxes: what any 300 bodies cost the physics, so the
// difference to the goods above is the goods' own share.
void BM_FrameWithRestingBoxes(benchmark::State& state) {
    Prepare();
    engine::World world(1);
    engine::InstallPhysics(world);
    engine::GameObject* floor = world.CreateGameObject("Floor");
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = world.CreateGameObject("Box");
        go->transform().SetPosition(
            {-18.0f + 1.2f * static_cast<float>(i % 30), 0.2f, -18.0f + 1.2f * static_cast<float>(i / 30)});
        go->AddComponent<engine::Rigidbody>()->SetMass(0.12f);
        go->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.4f, 0.3f});
    }
    for (int i = 0; i < 300; ++i) world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithRestingBoxes)->Arg(300)->Unit(benchmark::kMicrosecond);

// 1,000 coins flying to a target in a world without physics: only the coins' own code.
void BM_FlyingCoins(benchmark::State& state) {
    Prepare();
    engine::World world(1);
    engine::GameObject* target = world.CreateGameObject("Leader");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::Instantiate(
            "Prefabs/Items/Coin", {static_cast<float>(i % 40), 2.0f, 30.0f + static_cast<float>(i / 40)},
            engine::Quaternion::identity());
        if (!go) {
            state.SkipWithError("the coin template did not load");
            return;
        }
        Coin* coin = go->GetComponent<Coin>();
        coin->SetFlyTargetTransform(&target->transform());
        coin->EnableFlying();
    }
    world.Step(1.0f / 60.0f);
    float z = 0.0f;
    for (auto _ : state) {
        // A moving target keeps every coin flying.
        z += 0.1f;
        target->transform().SetPosition({0.0f, 0.8f, z});
        world.Step(1.0f / 60.0f);
    }
    state.counters["coins"] = count;
}
BENCHMARK(BM_FlyingCoins)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A whole 60 s round, as `aislemob --headless --seconds 60 --input forward_drag.json` plays it.
void BM_FirstStageRound(benchmark::State& state) {
    const std::string dataDir = "/tmp/aislemob-bench-goods";
    for (auto _ : state) {
        state.PauseTiming();
        std::system(("rm -rf " + dataDir).c_str());
        CommandLine options;
        options.headless = true;
        options.seconds = 60.0;
        options.dataDir = dataDir;
        options.inputPath = std::string(AISLEMOB_SOURCE_DIR) + "/tests/data/round_run/forward_drag.json";
        state.ResumeTiming();
        GameRunner runner(options);
        benchmark::DoNotOptimize(runner.Run());
    }
    state.counters["game_seconds_per_second"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FirstStageRound)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
