/*
 * Searches the level order for the scene named by debugScene and makes its level and stage the
 * current progress. Awake subscribes to scene loads, OnSceneLoaded acts on the first load at which
 * a LevelOrderManager exists and then destroys the object, and OnDestroy drops a subscription that
 * is still open.
 */
#include "levels/order/level_stage_overrider.h"

#include <algorithm>

#include "levels/order/level_order_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/publisher/orvane.h"

namespace ZBGameplay {

// Lower levels, then lower stages, win: a scene listed at (0, 1) and (2, 0) gives level 0, stage
// 1. On false both outputs keep their values.
bool LevelStageOverrider::FindSceneLevelStage(const std::string& scene, int& level, int& stage) {
    LevelOrderManager* order = LevelOrderManager::Instance();
    for (int l = 0; l < order->GetlevelCount(); ++l) {
        for (int s = 0; s < order->GetStageCount(l); ++s) {
            std::vector<std::string> scenes = order->GetScenes(l, s);
            if (std::find(scenes.begin(), scenes.end(), scene) != scenes.end()) {
                level = l;
                stage = s;
                return true;
            }
        }
    }
    return false;
}

void LevelStageOverrider::Awake() {
    world().scenes().DontDestroyOnLoad(gameObject());
    m_listener = world().scenes().AddSceneLoaded([this](engine::Scene&, engine::LoadSceneMode) { OnSceneLoaded(); });
}

void LevelStageOverrider::OnSceneLoaded() {
    // Without a level order there is nothing to search, so the listener stays for a later load.
    if (!LevelOrderManager::Exist()) return;
    world().scenes().RemoveSceneLoaded(m_listener);
    m_listener = 0;
    int level = 0, stage = 0;
    if (FindSceneLevelStage(debugScene, level, stage)) {
        engine::ProgressManager& progress = engine::Orvane::GameCore().ProgressManager();
        progress.OverrideLevel(level);
        progress.OverrideStage(stage);
    }
    world().Destroy(&gameObject());
}

void LevelStageOverrider::OnDestroy() {
    if (m_listener) world().scenes().RemoveSceneLoaded(m_listener);
    m_listener = 0;
}

}  // namespace ZBGameplay
