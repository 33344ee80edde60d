#pragma once
// Additive scene loading by name from the build list. Loads asked for during a
// frame complete at its end (before the next frame starts); unloads complete on a
// later frame, and nobody has to wait for them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace engine {

class GameObject;
class Scene;
class World;

enum class LoadSceneMode { Single, Additive };

struct AsyncOperation {
    bool isDone = false;
    bool succeeded = false;
    std::string error;
    std::vector<std::function<void(AsyncOperation&)>> completed;
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    // The names the build list knows: the file names of its resource paths.
    std::vector<std::string> BuildSceneNames() const;
    int BuildIndexOf(std::string_view name) const;  // -1 when not in the build list
    bool CanLoad(std::string_view name) const { return BuildIndexOf(name) >= 0; }

    // Queued; null (with the error logged) when the name is not in the build list.
    std::shared_ptr<AsyncOperation> LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Additive);
    // Loads at once, for start-up and tools. Returns the scene, or null with error set.
    Scene* LoadSceneNow(std::string_view name, LoadSceneMode mode, std::string& error);
    // An empty scene that is not in the build list (the world starts with one).
    Scene* CreateScene(std::string name);
    // The scene of objects kept across single-mode loads, made on first use.
    static constexpr const char* PERSISTENT_SCENE_NAME = "DontDestroyOnLoad";
    Scene& PersistentScene();
    // Moves a root object, with its children, into the persistent scene. A child
    // moves its root: a part of a hierarchy cannot outlive the rest.
    void DontDestroyOnLoad(GameObject& object);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    Scene* GetActiveScene() const { return m_active; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;
    int sceneCount() const { return static_cast<int>(m_scenes.size()); }
    Scene* GetSceneAt(int index) const { return m_scenes[static_cast<size_t>(index)].get(); }

    // Told after a scene's objects are awake and enabled.
    using LoadedListener = std::function<void(Scene&, LoadSceneMode)>;
    int AddSceneLoaded(LoadedListener listener);
    void RemoveSceneLoaded(int id);

    // Step 7 of the frame.
    void ProcessPending();

private:
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
    };
    struct PendingUnload {
        Handle<Scene> scene;
        int64_t requestFrame;
        std::shared_ptr<AsyncOperation> op;
    };

    Scene* DoLoad(const std::string& name, LoadSceneMode mode, std::string& error);
    // Destroys the scene's objects at once and forgets it.
    void RemoveScene(Scene& scene);
    // The first loaded scene becomes active, or a new empty one when there is none.
    void PickActiveScene();
    static void Complete(AsyncOperation& op, bool ok, std::string error);

    World& m_world;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_active = nullptr;
    std::vector<PendingLoad> m_loads;
    std::vector<PendingUnload> m_unloads;
    std::vector<std::pair<int, LoadedListener>> m_loadedListeners;
    int m_nextListenerId = 1;
};

}  // namespace engine
