#pragma once
// The world owns scenes, objects, time, the random source, the task scheduler,
// engine systems and the per-world singletons, and runs the frame:
//  1 input, 2 fixed steps (FixedUpdate, physics, contact events), 3 Start then Update,
//  4 timed tasks, 5 LateUpdate, 6 draw and end-of-frame waits,
//  7 deferred destruction, finished scene loads and unloads.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/world_id.h"
#include "platform/core/world_system.h"

namespace engine {

class TaskScheduler;
class SceneManager;

class World {
public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The most recently created world that still exists; null when none does.
    // Worlds may die in any order: destroying one hands "current" to the newest
    // survivor, never to a freed world.
    static World* Current();
    // The live world with this id; null once it has been destroyed.
    static World* Resolve(WorldId id);
    // The id of the current world; an invalid id when there is none.
    static WorldId CurrentId();
    WorldId id() const { return m_id; }

    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Random& random() { return m_random; }
    TaskScheduler& tasks() { return *m_tasks; }
    SceneManager& scenes() { return *m_scenes; }

    // Runs one frame of realDeltaSeconds of real time (scaled by the time scale).
    void Step(float realDeltaSeconds);
    int64_t frameCount() const { return m_time.frameCount; }

    // New objects go into the given scene, else the active one.
    GameObject* CreateGameObject(std::string name = "GameObject", Scene* scene = nullptr);
    // Deferred to the end of the frame; the object keeps working until then.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys at once; not for objects whose callbacks are running.
    void DestroyImmediate(GameObject* object);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : m_objects) {
            if (o->m_destroyPending || (!includeInactive && !o->m_activeInHierarchy)) continue;
            if (T* t = o->GetComponent<T>()) {
                if (includeInactive || t->enabled()) return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : m_objects) {
            if (o->m_destroyPending || (!includeInactive && !o->m_activeInHierarchy)) continue;
            size_t before = out.size();
            o->GetComponents<T>(out);
            if (!includeInactive) {
                size_t keep = before;
                for (size_t i = before; i < out.size(); ++i) {
                    if (out[i]->enabled()) out[keep++] = out[i];
                }
                out.resize(keep);
            }
        }
        return out;
    }
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    size_t objectCount() const { return m_objects.size(); }

    // Engine systems, stepped in the order they were added.
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        m_systems.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : m_systems) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    // Per-world registry behind singletons and latest-instance statics.
    Component* GetRegistered(std::type_index type) const;
    void SetRegistered(std::type_index type, Component* component);

    // Application-wide notifications.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // Components added while suspended wait for Activate; used to build scenes
    // and templates whole before any of their code runs.
    void SuspendAwake() { ++m_awakeSuspended; }
    void ResumeAwake() { --m_awakeSuspended; }
    bool awakeSuspended() const { return m_awakeSuspended > 0; }
    // Wakes every not-yet-awoken component under root (pre-order).
    void Activate(GameObject& root);

    // Runs the deferred destruction now (step 7 does this every frame).
    void FlushDestroyed();

    // Asserts the bookkeeping is consistent: object and behaviour indices match their
    // slots, and the start and destruction queues hold only live handles. Run at the
    // end of every step when contract checks are on.
    void Validate() const;

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    void RegisterComponent(Component& c);
    void WakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void OnHierarchyActivated(GameObject& root);
    void OnHierarchyDeactivated(GameObject& root);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void RemoveObjectStorage(GameObject& object);
    void RunStarts();
    void CompactBehaviours();
    template <class Fn>
    void Invoke(Component& c, const char* hook, Fn&& fn);
    // One of the per-frame hooks on every started, active and enabled component.
    void Tick(uint8_t tickBit, const char* hook, void (Component::*method)());
    void SyncTickBits(Component& c);
    // An application notification to every awake component.
    template <class Fn>
    void Broadcast(const char* hook, Fn&& fn);

    Time m_time;
    Random m_random;
    std::unique_ptr<TaskScheduler> m_tasks;
    std::unique_ptr<SceneManager> m_scenes;
    std::vector<std::unique_ptr<WorldSystem>> m_systems;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_behaviours;  // creation order; null where destroyed
    // Beside each behaviour, the ticks it still takes while started and enabled (0
    // before its Start, while disabled or inactive, once destroyed): a walk reads these
    // bytes and touches only the components that take the hook it runs.
    std::vector<uint8_t> m_behaviourTicks;
    std::vector<Handle<Component>> m_pendingStart;
    std::vector<Handle<GameObject>> m_destroyObjects;
    std::vector<Handle<Component>> m_destroyComponents;
    std::unordered_map<std::type_index, Handle<Component>> m_registered;
    double m_fixedAccumulator = 0.0;
    int m_awakeSuspended = 0;
    bool m_behavioursDirty = false;
    WorldId m_id;
    // Objects whose hooks are running now (innermost last); kept only with checks on,
    // so DestroyImmediate can refuse to free an object under its own running code.
    std::vector<const GameObject*> m_inHook;
};

}  // namespace engine
