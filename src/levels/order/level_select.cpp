/*
 * Turns the chosen scene name into a level and stage, makes them current in the progress manager
 * and has the level manager swap stages. Each check logs an error and returns before progress is
 * touched, so a failed choice leaves the current stage alone.
 */
#include "levels/order/level_select.h"

#include "flow/gameplay_events.h"
#include "levels/order/level_manager.h"
#include "levels/order/level_order_manager.h"
#include "levels/order/level_stage_overrider.h"
#include "platform/core/log.h"
#include "platform/publisher/orvane.h"

namespace ZBGameplay {

void LevelSelect::SelectedLevel() {
    if (m_selectedIndex < 0 || m_selectedIndex >= static_cast<int>(m_levelNames.size())) {
        engine::Log::Error("LevelSelect: entry " + std::to_string(m_selectedIndex) + " is not in the list of " +
                           std::to_string(m_levelNames.size()) + " levels");
        return;
    }
    const std::string& scene = m_levelNames[static_cast<size_t>(m_selectedIndex)];
    if (!LevelManager::Exist() || !LevelOrderManager::Exist()) {
        engine::Log::Error("LevelSelect: no level manager and level order to load '" + scene + "' through");
        return;
    }
    int level = 0, stage = 0;
    // Fills level and stage from the scene name; they are used only when it succeeds.
    if (!LevelStageOverrider::FindSceneLevelStage(scene, level, stage)) {
        engine::Log::Error("LevelSelect: scene '" + scene + "' is in no level and stage of the level order");
        return;
    }
    // The stage that holds the scene becomes the current one and comes up next to
    // Main as any stage does; the game manager places its crowd on Leveloaded.
    engine::ProgressManager& progress = engine::Orvane::GameCore().ProgressManager();
    // Both overrides must come before the load, which reads the current level and stage from
    // progress.
    progress.OverrideLevel(level);
    progress.OverrideStage(stage);
    // Captures nothing, so it can run after this method has returned.
    auto load = [] { LevelManager::Instance()->LoadCurrentStage([] { GameplayEvents::SendLeveloadedEvent(); }); };
    LevelManager* levels = LevelManager::Instance();
    if (levels->LoadedScenarioKey().empty()) {
        load();
    } else {
        // The load waits for the unload to call back. The unload goes by the stored key, so the
        // new level and stage do not affect which scenario is removed.
        levels->UnloadLastStage(load);
    }
}

}  // namespace ZBGameplay
