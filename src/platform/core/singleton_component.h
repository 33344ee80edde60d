#pragma once
// One instance per type and world. Three ways to reach it:
//   Instance()  the registered one; failing that one found among the loaded objects;
//               failing that a new object named after the type. Null only without a world.
//   Find()      the registered or a loaded one, never creating; may return null.
//   Require()   like Find() for callers that cannot go on without it: asserts.
// An instance that wakes while another is registered destroys itself at once.
// Init() runs once when an instance is established.
#include <typeindex>

#include "platform/core/assert.h"
#include "platform/core/type_name.h"
#include "platform/core/world.h"

namespace engine {

template <class T>
class SingletonComponent : public Component {
public:
    static T* Instance() {
        World* world = World::Current();
        if (!world) return nullptr;
        if (T* existing = Find()) return existing;
        GameObject* go = world->CreateGameObject(ShortTypeName(typeid(T)));
        T* created = go->AddComponent<T>();
        // Awake registers it unless awakening is suspended or the object is inactive.
        if (!world->GetRegistered(typeid(T))) Establish(*world, *created);
        return created;
    }
    static T* Find() {
        World* world = World::Current();
        if (!world) return nullptr;
        if (auto* registered = static_cast<T*>(world->GetRegistered(typeid(T)))) return registered;
        if (T* found = world->FindObjectOfType<T>(true)) {
            Establish(*world, *found);
            return found;
        }
        return nullptr;
    }
    static T& Require() {
        T* found = Find();
        ENGINE_ASSERT_MSG(found != nullptr, "a required singleton is missing from the current world");
        return *found;
    }
    static bool Exist() {
        World* world = World::Current();
        return world && world->GetRegistered(typeid(T)) != nullptr;
    }

protected:
    // Derived types that override Awake call this first and return when it says false.
    bool RegisterSingleton() {
        World& w = world();
        Component* registered = w.GetRegistered(typeid(T));
        if (registered && registered != this) {
            SetEnabled(false);
            w.Destroy(this);
            return false;
        }
        if (!registered) Establish(w, static_cast<T&>(*this));
        return true;
    }
    void Awake() override { RegisterSingleton(); }
    virtual void Init() {}

private:
    static void Establish(World& w, T& instance) {
        w.SetRegistered(typeid(T), &instance);
        static_cast<SingletonComponent<T>&>(instance).Init();
    }
};

// The latest-constructed instance of a type in the current world.
template <class T>
struct LatestInstance {
    static T* Get() {
        World* world = World::Current();
        return world ? static_cast<T*>(world->GetRegistered(typeid(LatestInstance<T>))) : nullptr;
    }
    static T& Require() {
        T* latest = Get();
        ENGINE_ASSERT_MSG(latest != nullptr, "a required instance is missing from the current world");
        return *latest;
    }
    static void Set(T* instance) {
        if (World* world = World::Current()) world->SetRegistered(typeid(LatestInstance<T>), instance);
    }
};

}  // namespace engine
