#pragma once
// One instance per type and world. Instance() returns the registered one; failing
// that it adopts one found among the loaded objects, and failing that creates a new
// object named after the type. An instance that wakes while another is registered
// destroys itself at once. Init() runs once when an instance is established.
#include <typeindex>

#include "platform/core/type_name.h"
#include "platform/core/world.h"

namespace engine {

template <class T>
class SingletonComponent : public Component {
public:
    static T* Instance() {
        World* world = World::Current();
        if (!world) return nullptr;
        if (auto* registered = static_cast<T*>(world->GetRegistered(typeid(T)))) return registered;
        if (T* found = world->FindObjectOfType<T>(true)) {
            Establish(*world, *found);
            return found;
        }
        GameObject* go = world->CreateGameObject(ShortTypeName(typeid(T)));
        T* created = go->AddComponent<T>();
        // Awake registers it unless awakening is suspended or the object is inactive.
        if (!world->GetRegistered(typeid(T))) Establish(*world, *created);
        return created;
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
    static void Set(T* instance) {
        if (World* world = World::Current()) world->SetRegistered(typeid(LatestInstance<T>), instance);
    }
};

}  // namespace engine
