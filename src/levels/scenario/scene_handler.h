#pragma once
// Loads the scenes of a scenario under a key next to the main scene, lays them out
// end to end (each root's start on the previous root's end), remembers which
// scenes and roots belong to which key, and unloads one scenario or all of them.
// Only one scenario should be loading at a time: roots register under the latest key.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "levels/scenario/scene_root.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/singleton_component.h"
#include "platform/tasks/timed_task.h"

namespace ZBGameplay {

class SceneHandler : public engine::SingletonComponent<SceneHandler> {
public:
    using Callback = std::function<void()>;
    using FailedCallback = std::function<void(const std::string& error)>;

    // Called, before a scenario's loaded callback, when one of its scenes could not be
    // loaded; the callback still runs for the scenes that did.
    void SetLoadFailedHandler(FailedCallback handler) { m_loadFailed = std::move(handler); }

    void LoadScenario(const std::string& key, const std::string& scene, Callback sceneLoaded = {},
                      bool resetPosition = false, bool keepSamePos = false);
    void LoadScenario(const std::string& key, const std::vector<std::string>& scenes, Callback scenarioLoaded = {},
                      bool resetPosition = false, bool keepSamePos = false);
    void UnloadScenario(const std::string& key, Callback callback = {});
    void UnloadAll(Callback callback = {});

    // Empty for a key that is not loaded.
    std::vector<SceneRoot*> GetAllRootsForScenario(const std::string& scenarioId) const;
    void RegisterRoot(SceneRoot* newSceneRoot);

    engine::Vector3 OrientationForNextRoot() const { return m_nextRootForward; }
    engine::Vector3 PositionForNextRoot() const { return m_nextRootPosition; }
    engine::Vector3 LastScenarioStartlPosition() const { return m_lastScenarioStartPosition; }
    bool IsUsingOrientation() const { return m_useOrientation; }

    bool IsLoaded(const std::string& key) const { return m_loadedSceneNames.count(key) > 0; }
    const std::map<std::string, std::vector<std::string>>& LoadedSceneNames() const { return m_loadedSceneNames; }
    const std::string& CurrentLoadingStage() const { return m_currentLoadingStage; }

    static void DescribeFields(engine::FieldTable<SceneHandler>& t) {
        t.Field("m_sceneStartOffset", &SceneHandler::m_sceneStartOffset)
            .Field("m_useOrientation", &SceneHandler::m_useOrientation);
    }

    engine::Vector3 m_sceneStartOffset{};
    bool m_useOrientation = false;

private:
    void GenerateScenarioInternal(const std::string& scenarioId, const std::vector<std::string>& scenes,
                                  Callback scenarioLoaded, bool resetPosition, bool keepSamePosition);
    void UnloadStage(const std::string& scenarioId);
    // A one-frame wait, then the callback; an empty key unloads everything.
    engine::TimedTask UnloadRoutine(std::string key, bool all, Callback callback);
    engine::TimedTask LoadedRoutine(std::vector<std::shared_ptr<engine::AsyncOperation>> loads, Callback callback,
                                    std::string refused);
    FailedCallback m_loadFailed;

    engine::Vector3 m_nextRootForward{0, 0, 1};
    engine::Vector3 m_nextRootPosition{};
    engine::Vector3 m_lastScenarioStartPosition{};
    std::map<std::string, std::vector<std::string>> m_loadedSceneNames;
    std::map<std::string, std::vector<engine::Handle<SceneRoot>>> m_loadedSceneRoots;
    std::string m_currentLoadingStage;
};

}  // namespace ZBGameplay
