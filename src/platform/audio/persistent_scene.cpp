/*
 * Finds the world's persistent scene through its scene manager and creates named objects directly
 * in it.
 */
#include "platform/audio/persistent_scene.h"

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace engine {

Scene& PersistentScene(World& world) { return world.scenes().PersistentScene(); }

GameObject* CreatePersistentObject(World& world, std::string name) {
    return world.CreateGameObject(std::move(name), &PersistentScene(world));
}

}  // namespace engine
