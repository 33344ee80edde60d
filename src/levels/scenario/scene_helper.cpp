/*
 * Forwards scene requests to the scene manager of the current world, which is looked up anew on
 * every call. Without a current world the functions do nothing and return false or an empty list.
 */
#include "levels/scenario/scene_helper.h"

#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace ZBGameplay::SceneHelper {

namespace {
engine::SceneManager* Scenes() {
    engine::World* world = engine::World::Current();
    return world ? &world->scenes() : nullptr;
}
}  // namespace

void ReloadScene() {
    engine::SceneManager* scenes = Scenes();
    if (!scenes || !scenes->GetActiveScene()) return;
    // Single mode replaces the loaded scenes, so additively loaded ones go too.
    scenes->LoadScene(scenes->GetActiveScene()->name(), engine::LoadSceneMode::Single);
}

bool LoadSceneByName(const std::string& m_name, engine::LoadSceneMode mode) {
    engine::SceneManager* scenes = Scenes();
    if (!scenes || !scenes->CanLoad(m_name)) return false;
    // True means the load was accepted, not that it has finished.
    return scenes->LoadScene(m_name, mode) != nullptr;
}

bool IsSceneValid(const std::string& m_name) {
    engine::SceneManager* scenes = Scenes();
    return scenes && scenes->CanLoad(m_name);
}

bool UnloadScene(const std::string& m_name) {
    engine::SceneManager* scenes = Scenes();
    engine::Scene* scene = scenes ? scenes->GetSceneByName(m_name) : nullptr;
    // A scene already on its way out counts as not loaded, so a repeated call does not unload it
    // twice.
    if (!scene || scene->unloading()) return false;
    scenes->UnloadSceneAsync(scene);
    return true;
}

std::vector<std::string> GetAllSceneNamesInBuildIndex() {
    engine::SceneManager* scenes = Scenes();
    return scenes ? scenes->BuildSceneNames() : std::vector<std::string>{};
}

}  // namespace ZBGameplay::SceneHelper
