#include "levels/levels_registration.h"

#include "levels/scenario/deprecated.h"
#include "levels/scenario/level_data_local.h"
#include "levels/scenario/scene_handler.h"
#include "levels/scenario/scene_root.h"
#include "platform/core/component_registry.h"

void RegisterLevelsComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<ZBGameplay::SceneHandler>("SceneHandler");
    registry.Register<ZBGameplay::SceneRoot>("SceneRoot");
    registry.Register<ZBGameplay::ProjectSceneRoot>("ProjectSceneRoot");
    registry.Register<ZBGameplay::SceneRootHierarchy>("SceneRootHierarchy");
    registry.Register<ZBGameplay::LevelDataLocal>("LevelDataLocal");
    registry.Register<ZBGameplayDeprecated::Chunk>("Chunk");
    registry.Register<ZBGameplayDeprecated::ScenarioManager>("ScenarioManager");
}
