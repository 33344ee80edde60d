/*
 * Enters the scene, scenario and level-order components in the shared registry under string names,
 * and gives the level picker three methods that can be called by name.
 */
#include "levels/levels_registration.h"

#include "levels/order/level_manager.h"
#include "levels/order/level_order_manager.h"
#include "levels/order/level_select.h"
#include "levels/order/level_stage_overrider.h"
#include "levels/scenario/deprecated.h"
#include "levels/scenario/level_data_local.h"
#include "levels/scenario/scene_handler.h"
#include "levels/scenario/scene_root.h"
#include "platform/core/component_registry.h"

// Registered names carry no namespace, so they must be unique across both namespaces used here.
void RegisterLevelsComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<ZBGameplay::SceneHandler>("SceneHandler");
    registry.Register<ZBGameplay::SceneRoot>("SceneRoot");
    registry.Register<ZBGameplay::ProjectSceneRoot>("ProjectSceneRoot");
    registry.Register<ZBGameplay::SceneRootHierarchy>("SceneRootHierarchy");
    registry.Register<ZBGameplay::LevelDataLocal>("LevelDataLocal");
    registry.Register<ZBGameplay::LevelOrderManager>("LevelOrderManager");
    registry.Register<ZBGameplay::LevelManager>("LevelManager");
    registry.Register<ZBGameplay::LevelStageOverrider>("LevelStageOverrider");
    registry.Register<ZBGameplay::LevelSelect>("LevelSelect");
    // The picker works in two steps: Select and SelectNext only change the chosen index, and
    // SelectedLevel then loads that entry. Of the three, Select alone takes an argument, the
    // index.
    registry.Method<ZBGameplay::LevelSelect>("SelectedLevel", &ZBGameplay::LevelSelect::SelectedLevel);
    registry.Method<ZBGameplay::LevelSelect>("SelectNext", &ZBGameplay::LevelSelect::SelectNext);
    registry.Method<ZBGameplay::LevelSelect>("Select", &ZBGameplay::LevelSelect::Select);
    // These types live in the deprecated namespace but are registered under plain names like the
    // others.
    registry.Register<ZBGameplayDeprecated::Chunk>("Chunk");
    registry.Register<ZBGameplayDeprecated::ScenarioManager>("ScenarioManager");
}
