/*
 * Loads a scenario's scenes additively and keeps their names and roots under its key. A load
 * request fixes the start position and the current key, then starts every scene; as roots come up,
 * RegisterRoot files them under that key and moves the next position to their end. LoadedRoutine
 * waits for the loads before it runs the callback. Unloading uses the stored roots to find the
 * scenario's own scenes, and drops the records afterwards.
 */
#include "levels/scenario/scene_handler.h"

#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"

namespace ZBGameplay {

void SceneHandler::LoadScenario(const std::string& key, const std::string& scene, Callback sceneLoaded,
                                bool resetPosition, bool keepSamePos) {
    GenerateScenarioInternal(key, {scene}, std::move(sceneLoaded), resetPosition, keepSamePos);
}

void SceneHandler::LoadScenario(const std::string& key, const std::vector<std::string>& scenes, Callback scenarioLoaded,
                                bool resetPosition, bool keepSamePos) {
    GenerateScenarioInternal(key, scenes, std::move(scenarioLoaded), resetPosition, keepSamePos);
}

void SceneHandler::GenerateScenarioInternal(const std::string& scenarioId, const std::vector<std::string>& scenes,
                                            Callback scenarioLoaded, bool resetPosition, bool keepSamePosition) {
    // Set before any load starts, because RegisterRoot files new roots under this key.
    m_currentLoadingStage = scenarioId;
    engine::Vector3 base;
    // Keeping the position wins over resetting it. The default case carries on from where the last
    // registered root ended.
    if (keepSamePosition) {
        base = m_lastScenarioStartPosition;
    } else if (resetPosition) {
        base = engine::Vector3{};
        m_lastScenarioStartPosition = base;
    } else {
        base = m_nextRootPosition;
        m_lastScenarioStartPosition = base;
    }
    // The remembered start excludes the offset, so a repeat with keepSamePosition adds it just
    // once: start z 50 and offset 5 give 55 both times.
    m_nextRootPosition = base + m_sceneStartOffset;
    // The key counts as loaded from here on, before its scenes have finished. Loading the same key
    // again appends to its names.
    auto& names = m_loadedSceneNames[scenarioId];
    std::vector<std::shared_ptr<engine::AsyncOperation>> loads;
    std::string refused;  // scenes the scene manager would not even start
    for (const std::string& name : scenes) {
        names.push_back(name);
        if (auto op = world().scenes().LoadScene(name, engine::LoadSceneMode::Additive)) {
            loads.push_back(std::move(op));
        } else if (refused.empty()) {
            refused = "scene '" + name + "' is not in the build list";
        }
    }
    // The routine takes its arguments by value since it runs on after this call has returned.
    StartTask(LoadedRoutine(std::move(loads), std::move(scenarioLoaded), std::move(refused)));
}

engine::TimedTask SceneHandler::LoadedRoutine(std::vector<std::shared_ptr<engine::AsyncOperation>> loads,
                                              Callback callback, std::string refused) {
    // Loads requested during a frame complete at its end, so one frame later every root
    // has placed and registered itself. Asked between frames (start-up, tools), the
    // loads finish at the end of the coming frame: wait for them too.
    co_await engine::NextFrame{};
    std::string failure = std::move(refused);
    // Waiting on the operations in turn takes as long as the slowest one. The first failure is the
    // one reported, and a refused scene comes before any load error.
    for (const auto& op : loads) {
        while (!op->isDone) co_await engine::NextFrame{};
        if (!op->succeeded && failure.empty()) failure = op->error;
    }
    // The pieces that did load still carry the crowd; the handler tells the player.
    if (!failure.empty() && m_loadFailed) m_loadFailed(failure);
    // Runs before the direction is cleared, so the callback can still read the last root's forward
    // through OrientationForNextRoot.
    if (callback) callback();
    m_nextRootForward = engine::Vector3{};
}

void SceneHandler::RegisterRoot(SceneRoot* newSceneRoot) {
    if (!newSceneRoot) return;
    m_nextRootForward = newSceneRoot->EndPointForward().normalized();
    // A root at z 10 whose end point is at z 40 puts the next root at z 50.
    m_nextRootPosition = newSceneRoot->transform().position() + newSceneRoot->EndPoint();
    m_loadedSceneRoots[m_currentLoadingStage].emplace_back(newSceneRoot);
}

std::vector<SceneRoot*> SceneHandler::GetAllRootsForScenario(const std::string& scenarioId) const {
    std::vector<SceneRoot*> roots;
    auto it = m_loadedSceneRoots.find(scenarioId);
    if (it == m_loadedSceneRoots.end()) return roots;
    for (const auto& handle : it->second) {
        // Roots destroyed in the meantime leave empty handles, which are skipped.
        if (SceneRoot* root = handle.get()) roots.push_back(root);
    }
    return roots;
}

void SceneHandler::UnloadScenario(const std::string& key, Callback callback) {
    StartTask(UnloadRoutine(key, false, std::move(callback)));
}

void SceneHandler::UnloadAll(Callback callback) { StartTask(UnloadRoutine({}, true, std::move(callback))); }

engine::TimedTask SceneHandler::UnloadRoutine(std::string key, bool all, Callback callback) {
    if (all) {
        // UnloadStage reads both maps, so they are cleared after the loop.
        for (const auto& [id, names] : m_loadedSceneNames) UnloadStage(id);
        m_loadedSceneNames.clear();
        m_loadedSceneRoots.clear();
    } else {
        UnloadStage(key);
        m_loadedSceneNames.erase(key);
        m_loadedSceneRoots.erase(key);
    }
    // Waits a single frame, not for the unload operations themselves.
    co_await engine::NextFrame{};
    if (callback) callback();
}

void SceneHandler::UnloadStage(const std::string& scenarioId) {
    auto roots = m_loadedSceneRoots.find(scenarioId);
    if (roots == m_loadedSceneRoots.end()) return;
    // The scenes this scenario's roots came up in: a scene name shared with another
    // loaded scenario (a common start piece) must unload this scenario's copy.
    std::vector<engine::Scene*> own;
    for (const auto& handle : roots->second) {
        if (SceneRoot* root = handle.get()) {
            // The scene is noted before its root is destroyed, as it is needed below to match
            // names.
            if (engine::Scene* scene = root->gameObject().scene()) own.push_back(scene);
            world().Destroy(&root->gameObject());
        }
    }
    auto names = m_loadedSceneNames.find(scenarioId);
    if (names == m_loadedSceneNames.end()) return;
    engine::SceneManager& scenes = world().scenes();
    for (const std::string& name : names->second) {
        engine::Scene* target = nullptr;
        // A matched scene is taken out of the pool, so an in-between scene listed twice unloads
        // two separate copies instead of the same one twice.
        for (engine::Scene*& scene : own) {
            if (scene && scene->name() == name && !scene->unloading()) {
                target = scene;
                scene = nullptr;
                break;
            }
        }
        // Reached when no root's scene matches the name; takes the first loaded scene of that name
        // not already unloading.
        for (int i = 0; !target && i < scenes.sceneCount(); ++i) {
            engine::Scene* scene = scenes.GetSceneAt(i);
            if (scene->name() == name && !scene->unloading()) target = scene;
        }
        if (target) scenes.UnloadSceneAsync(target);
    }
}

}  // namespace ZBGameplay
