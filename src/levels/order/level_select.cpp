#include "levels/order/level_select.h"

#include "levels/scenario/scene_helper.h"
#include "platform/core/log.h"

namespace ZBGameplay {

void LevelSelect::SelectedLevel() {
    if (m_selectedIndex < 0 || m_selectedIndex >= static_cast<int>(m_levelNames.size())) {
        engine::Log::Error("LevelSelect: entry " + std::to_string(m_selectedIndex) + " is not in the list of " +
                           std::to_string(m_levelNames.size()) + " levels");
        return;
    }
    const std::string& scene = m_levelNames[static_cast<size_t>(m_selectedIndex)];
    if (!SceneHelper::LoadSceneByName(scene, engine::LoadSceneMode::Single)) {
        engine::Log::Error("LevelSelect: scene '" + scene + "' is not in the build list");
    }
}

}  // namespace ZBGameplay
