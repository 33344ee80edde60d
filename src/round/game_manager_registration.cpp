/*
 * Fills the shared component registry with the round's manager and its marker components under
 * string names, and then publishes some of the manager's methods in the same way.
 */
#include "round/game_manager_registration.h"

#include "platform/core/component_registry.h"
#include "round/game_manager.h"
#include "round/game_manager_markers.h"

void RegisterGameManagerComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<GameManager>("GameManager");
    registry.Register<SpawnPoint>("SpawnPoint");
    registry.Register<InvisibleWalls>("InvisibleWalls");
    registry.Register<EndSequenceSpawnPoint>("EndSequenceSpawnPoint");
    registry.Register<Player>("Player");
    // These names are plain strings, so renaming the C++ method leaves the registered name
    // unchanged.
    registry.Method<GameManager>("StartGame", &GameManager::StartGame);
    registry.Method<GameManager>("StageComplete", &GameManager::StageComplete);
    registry.Method<GameManager>("GameOver", &GameManager::GameOver);
    registry.Method<GameManager>("Restart", &GameManager::Restart);
    registry.Method<GameManager>("PauseGame", &GameManager::PauseGame);
    registry.Method<GameManager>("UnpauseGame", &GameManager::UnpauseGame);
}
