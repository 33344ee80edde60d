/*
 * Owns the scenes and carries out requests to load and unload them. Requests wait in two queues
 * until ProcessPending, which finishes older unloads before it starts loads. Queued and immediate
 * loads share DoLoad, and scenes are taken down through RemoveScene, which can leave no active
 * scene; its callers then have to choose one.
 */
#include "platform/core/scene_manager.h"

#include <algorithm>

#include "platform/core/asset_builder.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace engine {

static std::string FileNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Starting with an empty scene means there is an active one before anything is loaded.
SceneManager::SceneManager(World& world) : m_world(world) { CreateScene("Untitled"); }

// Defined here because the header knows Scene by a forward declaration alone, and destroying the
// list needs the full type.
SceneManager::~SceneManager() = default;

std::vector<std::string> SceneManager::BuildSceneNames() const {
    std::vector<std::string> names;
    for (const std::string& path : ProjectSettings::BuildScenes()) names.push_back(FileNameOf(path));
    return names;
}

// Accepts "Main" as well as "Scenes/Main". If two paths share a file name, the first in build
// order wins.
int SceneManager::BuildIndexOf(std::string_view name) const {
    const auto& scenes = ProjectSettings::BuildScenes();
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (FileNameOf(scenes[i]) == name || scenes[i] == name) return static_cast<int>(i);
    }
    return -1;
}

Scene* SceneManager::CreateScene(std::string name) {
    m_scenes.push_back(std::make_unique<Scene>(std::move(name), std::string(), -1));
    Scene* s = m_scenes.back().get();
    // A new scene takes over only when nothing is active.
    if (!m_active) m_active = s;
    return s;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!CanLoad(name)) {
        Log::Error("scene '" + std::string(name) + "' is not in the build list and cannot be loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // The queue shares ownership of the operation, so the caller may drop its pointer.
    m_loads.push_back({std::string(name), mode, op});
    return op;
}

Scene* SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode, std::string& error) {
    return DoLoad(std::string(name), mode, error);
}

Scene* SceneManager::DoLoad(const std::string& name, LoadSceneMode mode, std::string& error) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        error = "scene '" + name + "' is not in the build list and cannot be loaded";
        return nullptr;
    }
    const std::string& path = ProjectSettings::BuildScenes()[static_cast<size_t>(index)];
    if (mode == LoadSceneMode::Single) {
        // Collected first because RemoveScene erases from m_scenes, which would upset a loop over
        // it.
        std::vector<Scene*> loaded;
        for (auto& s : m_scenes) {
            if (!s->m_persistent) loaded.push_back(s.get());
        }
        for (Scene* s : loaded) RemoveScene(*s);
        // The persistent scene survives the loop and may have been active; clearing this lets the
        // new scene take over.
        m_active = nullptr;
    }
    m_scenes.push_back(std::make_unique<Scene>(FileNameOf(path), path, index));
    Scene* scene = m_scenes.back().get();
    if (!m_active) m_active = scene;
    if (!AssetBuilder::BuildScene(m_world, *scene, path, error)) {
        m_scenes.pop_back();
        // A single-mode load has already removed the old scenes by now, so a failed build may end
        // in a fresh empty scene.
        if (m_active == scene) PickActiveScene();
        return nullptr;
    }
    m_world.time().levelLoadTime = m_world.time().time;
    // Because of the copy, a listener removed during this pass may still be called once, and one
    // added now first hears of the next load.
    auto listeners = m_loadedListeners;  // a listener may unsubscribe itself
    for (auto& [id, fn] : listeners) fn(*scene, mode);
    return scene;
}

void SceneManager::RemoveScene(Scene& scene) {
    scene.m_unloading = true;
    // Iterates over a copy so that changes to the scene's root list during destruction cannot
    // disturb the loop.
    for (GameObject* root : std::vector<GameObject*>(scene.m_roots)) m_world.Destroy(root);
    // The objects have to be gone before the scene that lists them is freed below.
    m_world.FlushDestroyed();
    scene.m_loaded = false;
    Scene* removed = &scene;
    // This frees the scene, so the reference must not be used afterwards; the saved pointer is
    // just compared.
    std::erase_if(m_scenes, [removed](auto& s) { return s.get() == removed; });
    if (m_active == removed) m_active = nullptr;
}

void SceneManager::PickActiveScene() {
    m_active = nullptr;
    for (auto& s : m_scenes) {
        if (s->m_loaded && !s->m_persistent) {
            m_active = s.get();
            return;
        }
    }
    // m_active is null here, so CreateScene makes the new scene active.
    CreateScene("Untitled");
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    // A second request for a scene already unloading gets null, not the first operation.
    if (!scene || !scene->m_loaded || scene->m_unloading) return nullptr;
    scene->m_unloading = true;
    auto op = std::make_shared<AsyncOperation>();
    // A handle rather than a pointer, since the scene may be gone before its turn comes.
    m_unloads.push_back({Handle<Scene>(scene), m_world.time().frameCount, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

Scene& SceneManager::PersistentScene() {
    for (auto& s : m_scenes) {
        if (s->m_persistent && s->m_loaded) return *s;
    }
    Scene* active = m_active;
    Scene* scene = CreateScene(PERSISTENT_SCENE_NAME);
    scene->m_persistent = true;
    // New objects go to the active scene; the persistent one only takes what is moved there.
    if (active) m_active = active;
    return *scene;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (Transform* parent = root->transform().parent()) root = &parent->gameObject();
    root->MoveToScene(PersistentScene());
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->m_loaded) return false;
    m_active = scene;
    return true;
}

// Compares the scene's own name, which for build scenes is the file name, so "Main" matches and
// "Scenes/Main" does not. A scene waiting to unload is still found.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : m_scenes) {
        if (s->m_loaded && s->m_name == name) return s.get();
    }
    return nullptr;
}

int SceneManager::AddSceneLoaded(LoadedListener listener) {
    int id = m_nextListenerId++;
    m_loadedListeners.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
    std::erase_if(m_loadedListeners, [id](auto& p) { return p.first == id; });
}

void SceneManager::Complete(AsyncOperation& op, bool ok, std::string error) {
    op.isDone = true;
    op.succeeded = ok;
    op.error = std::move(error);
    // Results are set before this, so callbacks can read them. Moving the list out means each
    // callback runs once, and adding to op.completed does not disturb the loop.
    auto callbacks = std::move(op.completed);
    for (auto& cb : callbacks) cb(op);
}

void SceneManager::ProcessPending() {
    // Unloads asked for in an earlier frame finish now.
    const int64_t frame = m_world.time().frameCount;
    std::vector<PendingUnload> due;
    std::vector<PendingUnload> later;
    // A request stamped with frame 10 stays queued while the count is 10 and is due at 11.
    for (auto& u : m_unloads) (u.requestFrame < frame ? due : later).push_back(std::move(u));
    m_unloads = std::move(later);
    for (auto& u : due) {
        // A single-mode load may have replaced the scene meanwhile.
        if (Scene* scene = u.scene.get()) RemoveScene(*scene);
        if (!m_active) PickActiveScene();
        // An unload succeeds even when the scene was already gone.
        Complete(*u.op, true, {});
    }
    // Loads requested by callbacks or listeners during this pass land in the emptied queue and
    // wait for the next call.
    auto loads = std::move(m_loads);
    m_loads.clear();
    for (auto& l : loads) {
        std::string error;
        Scene* s = DoLoad(l.name, l.mode, error);
        if (!s) Log::Error(error);
        // A failed load completes too, with succeeded false and the error text, so waiting code is
        // still told.
        Complete(*l.op, s != nullptr, error);
    }
}

}  // namespace engine
