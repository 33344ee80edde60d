/*
 * Keeps an object's place in its scene and its active state consistent as the hierarchy changes.
 * Objects without a parent are listed in their scene's root list, and a subtree shares its root's
 * scene. A change of parent or active flag first updates the cached state of the whole subtree,
 * and only then tells the world that the hierarchy went active or inactive.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace engine {

// A new object has no parent yet, so it joins the end of the scene's root list when a scene is
// given.
GameObject::GameObject(World& world, std::string name, Scene* scene)
    : m_world(&world), m_scene(scene), m_transform(*this), m_name(std::move(name)) {
    if (m_scene) m_scene->m_roots.push_back(this);
}

GameObject::~GameObject() = default;

// Lookups skip a component that is marked for destruction before it ever awoke; one that has
// awoken is still found while its destruction is pending.
bool GameObject::IsDying(const Component& c) { return c.m_destroyPending && !c.m_awoken; }

std::string GameObject::Path() const {
    std::string path = m_name;
    for (const Transform* t = m_transform.parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_gameObject = this;
    // The reference stays good after the move because only the pointer changes hands. Owner and
    // storage are set before the world hears of the component.
    m_components.push_back(std::move(component));
    m_world->RegisterComponent(c);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    bool wasActive = m_activeInHierarchy;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
    // Compares the effective state, not the own flag: switching on a child under an inactive
    // parent changes m_activeSelf but notifies nobody.
    if (!wasActive && m_activeInHierarchy) m_world->OnHierarchyActivated(*this);
    if (wasActive && !m_activeInHierarchy) m_world->OnHierarchyDeactivated(*this);
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = m_transform.parent();
    // Relies on the parent's cached flag being current, so the walk goes from parent to children.
    m_activeInHierarchy = m_activeSelf && (!parent || parent->gameObject().m_activeInHierarchy);
    for (Transform* child : m_transform.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::AssignSceneToSubtree(Scene* scene) {
    m_scene = scene;
    for (Transform* c : m_transform.children()) c->gameObject().AssignSceneToSubtree(scene);
}

void GameObject::MoveToScene(Scene& scene) {
    // Ignored for a child, for the scene it is already in and for a scene that is not loaded.
    if (m_transform.parent() || m_scene == &scene || !scene.isLoaded()) return;
    if (m_scene) {
        auto& roots = m_scene->m_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    scene.m_roots.push_back(this);
    AssignSceneToSubtree(&scene);
}

// Expects the transform to hold its new parent already; wasRoot tells whether the old place was in
// the root list.
void GameObject::OnParentChanged(bool wasRoot) {
    Transform* parent = m_transform.parent();
    if (wasRoot && m_scene) {
        auto& roots = m_scene->m_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    // An object that loses its parent stays in the scene it was in and is appended to that scene's
    // roots.
    Scene* newScene = parent ? parent->gameObject().m_scene : m_scene;
    if (!parent && newScene) newScene->m_roots.push_back(this);
    // A subtree follows its new root's scene.
    AssignSceneToSubtree(newScene);
    bool wasActive = m_activeInHierarchy;
    RefreshActiveInHierarchy();
    if (!wasActive && m_activeInHierarchy) m_world->OnHierarchyActivated(*this);
    if (wasActive && !m_activeInHierarchy) m_world->OnHierarchyDeactivated(*this);
}

int GameObject::RootIndex() const {
    if (!m_scene) return 0;
    auto& roots = m_scene->m_roots;
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::SetRootIndex(int index) {
    if (!m_scene) return;
    auto& roots = m_scene->m_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    // Clamped after the removal, so the limit counts the other roots: with three roots, index 5
    // becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

}  // namespace engine
