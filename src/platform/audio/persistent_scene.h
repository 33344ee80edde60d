#pragma once
// Objects that must outlive the scenes of a stage (audio channels, the haptics
// manager) live in the persistent scene, which no stage load or unload removes.
#include <string>

#include "platform/core/scene_manager.h"

namespace engine {

class Scene;
class World;
class GameObject;

inline constexpr const char* PERSISTENT_SCENE_NAME = SceneManager::PERSISTENT_SCENE_NAME;

Scene& PersistentScene(World& world);
GameObject* CreatePersistentObject(World& world, std::string name);

}  // namespace engine
