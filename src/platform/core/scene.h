#pragma once
// A loaded scene: a name, its build-list path and its root objects in order.
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace engine {

class GameObject;

class Scene final : public Object {
public:
    Scene(std::string name, std::string path, int buildIndex)
        : m_name(std::move(name)), m_path(std::move(path)), m_buildIndex(buildIndex) {}

    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }
    int buildIndex() const { return m_buildIndex; }
    bool isLoaded() const { return m_loaded; }
    bool unloading() const { return m_unloading; }
    // The scene of objects kept across single-mode loads; no load replaces it.
    bool persistent() const { return m_persistent; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return m_roots; }
    int rootCount() const { return static_cast<int>(m_roots.size()); }

private:
    friend class World;
    friend class GameObject;
    friend class SceneManager;

    std::string m_name;
    std::string m_path;
    int m_buildIndex;
    bool m_loaded = true;
    bool m_unloading = false;
    bool m_persistent = false;
    std::vector<GameObject*> m_roots;
};

}  // namespace engine
