#pragma once
// Behaviour attached to a scene object. The world calls the lifecycle hooks:
// Awake (find own parts), OnEnable (subscribe), Start (find others) before the first
// Update, then Update / LateUpdate / FixedUpdate, OnDisable, and OnDestroy (unsubscribe)
// when the deferred destruction at the end of the frame happens.
#include <cstdint>
#include <string>

#include "platform/core/object.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
class TimedTask;

struct TaskHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    constexpr bool valid() const { return generation != 0; }
    constexpr bool operator==(const TaskHandle&) const = default;
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    // The registered type name, used in messages and by the scene loader.
    virtual std::string TypeName() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return m_started; }

    template <class T>
    T* GetComponent() const;

    // Runs the task's first step at once; the task stops when this object is
    // deactivated or destroyed (disabling the component alone does not stop it).
    TaskHandle StartTask(TimedTask task);
    void StopTask(TaskHandle handle);
    void StopAllTasks();

    // Application notifications, sent to every live component.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Not overriding a tick costs nothing: the base version unsubscribes the component.
    virtual void Update() { m_ticks &= static_cast<uint8_t>(~kTickUpdate); }
    virtual void LateUpdate() { m_ticks &= static_cast<uint8_t>(~kTickLateUpdate); }
    virtual void FixedUpdate() { m_ticks &= static_cast<uint8_t>(~kTickFixedUpdate); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

private:
    friend class World;
    friend class GameObject;
    friend class ComponentEvents;

    static constexpr uint8_t kTickUpdate = 1, kTickLateUpdate = 2, kTickFixedUpdate = 4;

    GameObject* m_gameObject = nullptr;
    uint32_t m_behaviourIndex = 0;
    uint8_t m_ticks = kTickUpdate | kTickLateUpdate | kTickFixedUpdate;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool m_destroyPending = false;
    bool m_startQueued = false;
};

// Physics dispatches trigger and collision callbacks through this door.
class ComponentEvents {
public:
    static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
    static void CollisionEnter(Component& c, const Collision& col) { c.OnCollisionEnter(col); }
    static void CollisionExit(Component& c, const Collision& col) { c.OnCollisionExit(col); }
};

}  // namespace engine
