#pragma once
// Small conveniences around the engine's scene manager, for the current world.
#include <string>
#include <vector>

#include "platform/core/scene_manager.h"

namespace ZBGameplay::SceneHelper {

// Reloads the active scene by name, replacing every loaded scene.
void ReloadScene();
// False, without acting, when the build list has no such scene.
bool LoadSceneByName(const std::string& m_name, engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
bool IsSceneValid(const std::string& m_name);
// Starts an asynchronous unload; false when no scene of that name is loaded.
bool UnloadScene(const std::string& m_name);
// File names without extension of the build list's scenes, in build order.
std::vector<std::string> GetAllSceneNamesInBuildIndex();

}  // namespace ZBGameplay::SceneHelper
