// Wall time of bringing a stage up: the level manager loads the scenario (start
// piece, stage, final piece) and the frame that completes the loads, in a world
// with the main scene's managers, as a restart does. The scene files are parsed
// once and cached, as in a running game after its first stage.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game_registration.h"
#include "levels/order/level_manager.h"
#include "levels/scenario/scene_handler.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/physics/physics_registration.h"
#include "platform/publisher/orvane.h"

namespace {

void BM_LoadStage(benchmark::State& state) {
    engine::Log::SetInfoEcho(false);
    RegisterAllComponents();
    engine::ProjectSettings::Reload();
    engine::Orvane::OpenInMemory();
    engine::World world(1);
    engine::InstallPhysics(world);
    std::string error;
    if (!world.scenes().LoadSceneNow("Main", engine::LoadSceneMode::Single, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 5; ++i) world.Step(1.0f / 60.0f);
    auto* levels = ZBGameplay::LevelManager::Instance();
    auto* scenarios = ZBGameplay::SceneHandler::Instance();
    size_t loaded = 0;
    for (auto _ : state) {
        levels->LoadCurrentStage({});
        world.Step(1.0f / 60.0f);  // the loads complete at this frame's end
        state.PauseTiming();
        loaded = world.objectCount();
        scenarios->UnloadAll();
        for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["objects_with_stage"] = static_cast<double>(loaded);
    engine::Orvane::Close();
}
BENCHMARK(BM_LoadStage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
