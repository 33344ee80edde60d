/*
 * Owns a transform and a list of components, and offers typed lookup on the object itself, down
 * its children or up its parents. Both AddComponent forms end in Attach, which takes ownership and
 * registers the component with the world, while callers keep plain pointers that do not own.
 * Searches use dynamic_cast and leave out components that IsDying reports. World, Transform and
 * Scene are friends because they share the private hierarchy and destruction state.
 */
#pragma once
// A scene object: name, tag, layer, active flag, transform and its components.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace engine {

class Component;
class Scene;
class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name, Scene* scene);
    ~GameObject() override;

    World& world() const { return *m_world; }
    Scene* scene() const { return m_scene; }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    // "Root/Child/Leaf", for messages.
    std::string Path() const;

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    // Moves this root object and its children to another loaded scene; a child stays put.
    void MoveToScene(Scene& scene);
    bool destroyPending() const { return m_destroyPending; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // The arguments go to T's constructor, which runs before the component has an owner;
        // m_gameObject is set in Attach.
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    // For a component built elsewhere. It must not be null, since Attach dereferences it.
    Component* AddComponent(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // T may be a base class or an interface of the component. With several matches, the one
    // attached first is returned, and nullptr means none.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDying(*c)) return t;
        }
        return nullptr;
    }
    // Appends in attach order and does not clear out, which lets the child search below gather a
    // whole subtree into one vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDying(*c)) out.push_back(t);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        // An inactive object ends the search of its branch, as everything below it is inactive in
        // the hierarchy too.
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        // Depth first: a match deep under the first child comes before one directly on the second
        // child.
        for (Transform* child : m_transform.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !m_activeInHierarchy) return;
        GetComponents<T>(out);
        for (Transform* child : m_transform.children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() {
        // Starts at this object and moves towards the root, so the nearest match wins; active
        // flags are not looked at.
        for (Transform* t = &m_transform; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class World;
    friend class Transform;
    friend class Scene;

    static bool IsDying(const Component& c);
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged(bool wasRoot);
    void AssignSceneToSubtree(Scene* scene);
    void RefreshActiveInHierarchy();
    int RootIndex() const;
    void SetRootIndex(int index);

    World* m_world;
    // May be null, in which case the object is in no root list.
    Scene* m_scene;
    Transform m_transform;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    // The object's own switch, kept even while a parent is inactive.
    bool m_activeSelf = true;
    // Cached result of the own switch and those of all parents; RefreshActiveInHierarchy must run
    // after either changes.
    bool m_activeInHierarchy = true;
    bool m_destroyPending = false;
    bool m_destroying = false;            // inside World::DestroyNow
    bool m_destroyCallbacksDone = false;  // OnDisable and OnDestroy have run
    uint32_t m_worldIndex = 0;
    // Declared last and so destroyed first: components still held here go while the transform and
    // name exist.
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace engine

namespace engine {
// Defined down here because the body needs the complete GameObject class.
template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
}  // namespace engine
