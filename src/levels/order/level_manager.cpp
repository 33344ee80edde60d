/*
 * Joins three singletons: progress gives the level and stage numbers, the level order turns them
 * into scenes and a key, and the scene handler does the loading. The key of the last load is kept
 * for the unload.
 */
#include "levels/order/level_manager.h"

#include "levels/order/level_order_manager.h"
#include "levels/scenario/scene_handler.h"
#include "platform/publisher/orvane.h"

namespace ZBGameplay {

namespace {
engine::ProgressManager& Progress() { return engine::Orvane::GameCore().ProgressManager(); }
}  // namespace

int LevelManager::ReturnCurrentlevel() const { return Progress().GetCurrentLevel(); }
int LevelManager::ReturnCurrentStage() const { return Progress().GetCurrentStage(); }

int LevelManager::CurrentLevelSize() const {
    return LevelOrderManager::Instance()->GetStageCount(ReturnCurrentlevel());
}

// Stages count from 0: in a level of three, stage 2 is the last, as 2 + 1 equals the size.
bool LevelManager::IsLastStage() const { return CurrentLevelSize() == ReturnCurrentStage() + 1; }

void LevelManager::LoadCurrentStage(Callback callback) {
    const int level = ReturnCurrentlevel();
    const int stage = ReturnCurrentStage();
    LevelOrderManager* order = LevelOrderManager::Instance();
    // Stored because progress may have moved on by the time of the unload, which must name the
    // stage that was loaded.
    m_loadedScenarioKey = LevelOrderManager::GetSenarioKey(level, stage);
    SceneHandler::Instance()->LoadScenario(m_loadedScenarioKey, order->GetScenes(level, stage), std::move(callback),
                                           false, false);
}

void LevelManager::UnloadLastStage(Callback callback) {
    if (m_loadedScenarioKey.empty()) return;
    SceneHandler::Instance()->UnloadScenario(m_loadedScenarioKey, std::move(callback));
}

}  // namespace ZBGameplay
