#pragma once
// Loads and unloads the current stage: the progress manager says which level and
// stage are current, the level order which scenes make them up.
#include <functional>
#include <string>

#include "platform/core/singleton_component.h"

namespace ZBGameplay {

class LevelManager : public engine::SingletonComponent<LevelManager> {
public:
    using Callback = std::function<void()>;

    void LoadCurrentStage(Callback callback);
    // Nothing, and no call back, before the first load.
    void UnloadLastStage(Callback callback);
    int ReturnCurrentlevel() const;
    int ReturnCurrentStage() const;
    bool IsLastStage() const;
    int CurrentLevelSize() const;

    const std::string& LoadedScenarioKey() const { return m_loadedScenarioKey; }

private:
    std::string m_loadedScenarioKey;
};

}  // namespace ZBGameplay
