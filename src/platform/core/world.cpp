/*
 * Owns the objects of one world and drives their components through awake, enable, start, the
 * frame hooks, disable and destroy. Objects sit in m_objects; their components are also listed in
 * m_behaviours, beside a parallel array of tick bits that says which hooks to run. Destroy merely
 * queues: Step flushes the queues after the frame's hooks and then closes the gaps in
 * m_behaviours. Until then a removed component's slot holds null, which keeps indices steady
 * during a walk. Lifecycle flags are set before the matching hook runs, so a hook that re-enters
 * the world does not trigger itself again.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/slot_table.h"
#include "platform/tasks/task_scheduler.h"

namespace engine {
namespace {

// Worlds live on the main thread only, so the registry needs no lock.
struct WorldRegistry {
    SlotTable<World, WorldId> ids;
    std::vector<World*> live;  // creation order: the back is the current world
};
// Built on the first call, so the table exists before a world enters it, whatever the order of
// static initialisation.
WorldRegistry& Registry() {
    static WorldRegistry registry;
    return registry;
}

}  // namespace

// Registration comes first, so Current() and the id already lead to this world while the scheduler
// and the scene manager are constructed.
World::World(uint64_t seed) : m_random(seed) {
    m_id = Registry().ids.Add(this);
    Registry().live.push_back(this);
    m_tasks = std::make_unique<TaskScheduler>(*this);
    m_scenes = std::make_unique<SceneManager>(*this);
}

World::~World() {
    // Every component gets its OnDisable and OnDestroy, so listeners of static
    // events unsubscribe before their memory goes. Teardown callbacks may create
    // objects; those go the same way.
    constexpr int kTeardownPasses = 16;
    for (int pass = 0; pass < kTeardownPasses && !m_objects.empty(); ++pass) {
        // Destroy just queues, so m_objects does not change under this loop. Roots are enough, as
        // DestroyNow takes the whole subtree.
        for (const auto& o : m_objects) {
            if (!o->m_transform.parent()) Destroy(o.get());
        }
        FlushDestroyed();
    }
    if (!m_objects.empty()) {
        // Teardown hooks keep making objects: they would leak listeners past the world.
        Log::Error("World teardown: objects still being created after " + std::to_string(kTeardownPasses) +
                   " passes, first '" + m_objects.front()->Path() + "'");
        ENGINE_ASSERT_MSG(m_objects.empty(), "world teardown exceeded its pass cap");
    }
    // Tasks stop while the systems and scenes still exist. The registry entry goes last, so the
    // world's id resolves throughout the teardown.
    m_tasks->StopAll();
    m_systems.clear();
    m_scenes.reset();
    m_tasks.reset();
    std::erase(Registry().live, this);
    Registry().ids.Remove(m_id);
}

// The newest living world hides older ones; when it is destroyed, the one created before it
// becomes current again.
World* World::Current() {
    const WorldRegistry& r = Registry();
    return r.live.empty() ? nullptr : r.live.back();
}

World* World::Resolve(WorldId id) { return Registry().ids.Resolve(id); }

WorldId World::CurrentId() {
    World* world = Current();
    return world ? world->id() : WorldId{};
}

// An exception ends at the hook that threw it, so the walk goes on to the next component. Flags
// set by the caller stay set: a Start that throws is not run again. The handlers read c after the
// hook, so c must outlive its own hook.
template <class Fn>
void World::Invoke(Component& c, const char* hook, Fn&& fn) {
#if ENGINE_ASSERTS_ON
    // Records whose hooks are running, nested ones included, for the check in DestroyImmediate.
    struct HookScope {
        std::vector<const GameObject*>& stack;
        HookScope(std::vector<const GameObject*>& s, const GameObject* o) : stack(s) { stack.push_back(o); }
        ~HookScope() { stack.pop_back(); }
    } scope(m_inHook, &c.gameObject());
#endif
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(c.gameObject().Path(), c.TypeName() + "." + hook + " failed: " + e.what());
    } catch (...) {
        Log::Error(c.gameObject().Path(), c.TypeName() + "." + hook + " failed with an unknown error");
    }
}

// Tests the bit array before touching a component, so those without the hook cost one byte read.
// Indices hold for the whole walk because removal nulls a slot and compaction waits for the end of
// Step.
void World::Tick(uint8_t tickBit, const char* hook, void (Component::*method)()) {
    // Components added during the walk wait for the next frame: they have not started.
    const size_t n = m_behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        if (!(m_behaviourTicks[i] & tickBit)) continue;
        Component* c = m_behaviours[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        // The hook may remove its own component, so the slot is compared with c again before c's
        // bits are read.
        Invoke(*c, hook, [&] { (c->*method)(); });
        // A component that does not override the hook has cleared its bit: never again.
        if (m_behaviours[i] == c && !(c->m_ticks & tickBit)) m_behaviourTicks[i] &= static_cast<uint8_t>(~tickBit);
    }
}

// Unlike Tick, this also reaches disabled components, as long as they have awoken, and those added
// during the walk, because the size is read anew on each turn.
template <class Fn>
void World::Broadcast(const char* hook, Fn&& fn) {
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        if (Component* c = m_behaviours[i]; c && c->m_awoken) Invoke(*c, hook, [&] { fn(*c); });
    }
}

// The world keeps ownership and the caller gets a plain pointer. m_worldIndex must match the
// object's place in m_objects, since RemoveObjectStorage finds it by that index.
GameObject* World::CreateGameObject(std::string name, Scene* scene) {
    if (!scene) scene = m_scenes->GetActiveScene();
    auto owned = std::make_unique<GameObject>(*this, std::move(name), scene);
    GameObject* raw = owned.get();
    raw->m_worldIndex = static_cast<uint32_t>(m_objects.size());
    m_objects.push_back(std::move(owned));
    return raw;
}

void World::RegisterComponent(Component& c) {
    c.m_behaviourIndex = static_cast<uint32_t>(m_behaviours.size());
    m_behaviours.push_back(&c);
    // Zero bits keep the component out of the frame walks until it has started and is enabled.
    m_behaviourTicks.push_back(0);
    // A component left asleep here, or below because its object is inactive, is woken by a later
    // OnHierarchyActivated.
    if (m_awakeSuspended > 0) return;
    if (c.gameObject().activeInHierarchy()) WakeComponent(c);
}

void World::WakeComponent(Component& c) {
    if (c.m_awoken) return;
    c.m_awoken = true;
    Invoke(c, "Awake", [&] { c.Awake(); });
    if (!c.m_startQueued && !c.m_started) {
        c.m_startQueued = true;
        m_pendingStart.emplace_back(&c);
    }
    // Checked after Awake because Awake may have changed the answer: a duplicate
    // SingletonComponent disables itself and queues its own destruction there, and so gets no
    // OnEnable.
    if (c.m_enabled && c.gameObject().activeInHierarchy() && !c.m_destroyPending) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    if (c.m_enabledCalled) return;
    c.m_enabledCalled = true;
    SyncTickBits(c);
    Invoke(c, "OnEnable", [&] { c.OnEnable(); });
}

// m_enabledCalled pairs the hooks: a component that got no OnEnable gets no OnDisable, and
// repeated calls do nothing.
void World::DisableComponent(Component& c) {
    if (!c.m_enabledCalled) return;
    c.m_enabledCalled = false;
    SyncTickBits(c);
    Invoke(c, "OnDisable", [&] { c.OnDisable(); });
}

// A disabled component (or one in an inactive object) leaves the walks until enabled.
void World::SyncTickBits(Component& c) {
    // The stored index counts only while the slot still points back at this component; otherwise
    // the write could hit another component's bits.
    if (c.m_behaviourIndex >= m_behaviours.size() || m_behaviours[c.m_behaviourIndex] != &c) return;
    m_behaviourTicks[c.m_behaviourIndex] = (c.m_started && c.m_enabledCalled) ? c.m_ticks : uint8_t{0};
}

// Expects m_activeInHierarchy to be up to date throughout the subtree; a child that is inactive
// itself returns at the first line. Components not yet awoken get Awake first, the others go
// straight to OnEnable.
void World::OnHierarchyActivated(GameObject& root) {
    if (!root.m_activeInHierarchy) return;
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < root.m_components.size(); ++i) {
        Component& c = *root.m_components[i];
        if (!c.m_awoken) {
            if (m_awakeSuspended == 0) WakeComponent(c);
        } else if (c.m_enabled && !c.m_destroyPending) {
            EnableComponent(c);
        }
        // A callback may have deactivated this object; the remaining components and the children
        // must then stay off.
        if (!root.m_activeInHierarchy) return;
    }
    auto& children = root.m_transform.m_children;
    for (size_t i = 0; i < children.size(); ++i) OnHierarchyActivated(children[i]->gameObject());
}

void World::OnHierarchyDeactivated(GameObject& root) {
    for (size_t i = 0; i < root.m_components.size(); ++i) {
        Component& c = *root.m_components[i];
        DisableComponent(c);
        // Tasks end with the deactivation even if their component was already disabled.
        m_tasks->StopOwnedBy(c.id());
    }
    auto& children = root.m_transform.m_children;
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->gameObject();
        // A child switched off by itself was inactive already, so its subtree has nothing to
        // disable.
        if (child.m_activeSelf) OnHierarchyDeactivated(child);
    }
}

void World::Activate(GameObject& root) { OnHierarchyActivated(root); }

// Takes effect at the next FlushDestroyed. Null and repeated calls are ignored, and Find and
// FindWithTag skip the object from now on.
void World::Destroy(GameObject* object) {
    if (!object || object->m_destroyPending) return;
    object->m_destroyPending = true;
    m_destroyObjects.emplace_back(object);
}

// The pending flag also keeps the component from being enabled or started before the flush removes
// it.
void World::Destroy(Component* component) {
    if (!component || component->m_destroyPending) return;
    component->m_destroyPending = true;
    m_destroyComponents.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
#if ENGINE_ASSERTS_ON
    // Ancestors are checked too, because destroying one would free the object whose hook is still
    // on the stack.
    for (const GameObject* running : m_inHook) {
        for (const Transform* t = &running->transform(); t; t = t->parent()) {
            ENGINE_ASSERT_MSG(&t->gameObject() != object,
                              "DestroyImmediate on an object whose own hook is running: use Destroy");
        }
    }
#endif
    object->m_destroyPending = true;
    DestroyNow(*object);
}

// Lists parents before their children; DestroyNow frees in reverse and depends on this order.
static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

void World::DestroyNow(GameObject& object) {
    if (object.m_destroying) return;  // already on its way out further up the stack
    // Callbacks may add children to the dying subtree; collect again until nothing new
    // appears so no child outlives its parent.
    std::vector<GameObject*> subtree;
    size_t processed = 0;
    for (int pass = 0; pass < 64; ++pass) {
        subtree.clear();
        CollectSubtree(object, subtree);
        // An unchanged count ends the search. Three objects give 3 on pass 0; if an OnDestroy adds
        // a child, pass 1 finds 4 and runs callbacks for the new one, and pass 2 finds 4 again and
        // stops.
        if (subtree.size() == processed && pass > 0) break;
        for (GameObject* o : subtree) {
            o->m_destroyPending = true;
            o->m_destroying = true;
        }
        // The whole subtree is disabled before the first OnDestroy, so no object in it is still
        // enabled while another is torn down.
        for (GameObject* o : subtree) {
            if (o->m_destroyCallbacksDone) continue;
            for (size_t i = 0; i < o->m_components.size(); ++i) {
                Component& c = *o->m_components[i];
                c.m_destroyPending = true;
                DisableComponent(c);
                m_tasks->StopOwnedBy(c.id());
            }
        }
        for (GameObject* o : subtree) {
            if (o->m_destroyCallbacksDone) continue;
            o->m_destroyCallbacksDone = true;
            for (size_t i = 0; i < o->m_components.size(); ++i) {
                Component& c = *o->m_components[i];
                if (c.m_awoken) Invoke(c, "OnDestroy", [&] { c.OnDestroy(); });
                // Stopped a second time because OnDestroy may have started new tasks.
                m_tasks->StopOwnedBy(c.id());
            }
        }
        processed = subtree.size();
    }
    // Unlink the subtree root, then free children before parents.
    if (object.m_transform.parent()) {
        object.m_transform.DetachFromParent();
    } else if (object.m_scene) {
        auto& roots = object.m_scene->m_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) RemoveObjectStorage(**it);
}

void World::RemoveObjectStorage(GameObject& object) {
    for (auto& c : object.m_components) {
        if (c->m_behaviourIndex < m_behaviours.size() && m_behaviours[c->m_behaviourIndex] == c.get()) {
            m_behaviours[c->m_behaviourIndex] = nullptr;
            m_behaviourTicks[c->m_behaviourIndex] = 0;
            m_behavioursDirty = true;
        }
    }
    // The children were freed before this object, so these pointers must not be followed again.
    object.m_transform.m_children.clear();
    uint32_t index = object.m_worldIndex;
    // Holding the object in a local delays its destructor until m_objects is consistent again. The
    // last object fills the gap: removing index 1 of 4 moves object 3 to index 1, so m_objects
    // does not keep creation order.
    std::unique_ptr<GameObject> doomed = std::move(m_objects[index]);
    if (index + 1 != m_objects.size()) {
        m_objects[index] = std::move(m_objects.back());
        m_objects[index]->m_worldIndex = index;
    }
    m_objects.pop_back();
}

void World::DestroyComponentNow(Component& c) {
    DisableComponent(c);
    m_tasks->StopOwnedBy(c.id());
    if (c.m_awoken) Invoke(c, "OnDestroy", [&] { c.OnDestroy(); });
    m_tasks->StopOwnedBy(c.id());
    if (c.m_behaviourIndex < m_behaviours.size() && m_behaviours[c.m_behaviourIndex] == &c) {
        m_behaviours[c.m_behaviourIndex] = nullptr;
        m_behaviourTicks[c.m_behaviourIndex] = 0;
        m_behavioursDirty = true;
    }
    auto& list = c.gameObject().m_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            // Releases the list's hold on c, so c must not be used after this line.
            list.erase(it);
            break;
        }
    }
}

// Callbacks may queue more, so each round takes the queues out first and the loop runs until both
// stay empty. A handle yields null if its target has already gone, as when a parent and its child
// were both queued.
void World::FlushDestroyed() {
    while (!m_destroyComponents.empty() || !m_destroyObjects.empty()) {
        auto components = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (auto& h : components) {
            if (Component* c = h.get()) DestroyComponentNow(*c);
        }
        auto objects = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (auto& h : objects) {
            if (GameObject* o = h.get()) DestroyNow(*o);
        }
    }
}

// Starts queued while this runs wait for the next frame. Inactive or disabled components stay
// queued; destroyed ones are dropped.
void World::RunStarts() {
    auto pending = std::move(m_pendingStart);
    m_pendingStart.clear();
    std::vector<Handle<Component>> keep;
    for (auto& h : pending) {
        Component* c = h.get();
        if (!c || c->m_started || c->m_destroyPending) continue;
        if (c->m_awoken && c->isActiveAndEnabled()) {
            c->m_started = true;
            c->m_startQueued = false;
            // Turns the tick bits on before Start, so the component gets its first Update in this
            // same frame.
            SyncTickBits(*c);
            Invoke(*c, "Start", [&] { c->Start(); });
        } else {
            keep.push_back(h);
        }
    }
    // Components that were waiting stay ahead of those queued during these Starts.
    keep.insert(keep.end(), m_pendingStart.begin(), m_pendingStart.end());
    m_pendingStart = std::move(keep);
}

// Closes the gaps without changing the order: [A, null, B] becomes [A, B] and B's index goes from
// 2 to 1. Must not run during a Tick, which relies on fixed indices.
void World::CompactBehaviours() {
    if (!m_behavioursDirty) return;
    // Destroyed components leave the start queue with their slots, so the queue holds
    // only live entries between frames.
    std::erase_if(m_pendingStart, [](const Handle<Component>& h) { return h.get() == nullptr; });
    size_t keep = 0;
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        Component* c = m_behaviours[i];
        if (!c) continue;
        m_behaviourTicks[keep] = m_behaviourTicks[i];
        c->m_behaviourIndex = static_cast<uint32_t>(keep);
        m_behaviours[keep++] = c;
    }
    m_behaviours.resize(keep);
    m_behaviourTicks.resize(keep);
    m_behavioursDirty = false;
}

void World::Step(float realDeltaSeconds) {
    Time& t = m_time;
    // A clock that steps backwards must not run time backwards.
    if (!(realDeltaSeconds > 0.0f)) realDeltaSeconds = 0.0f;
    ++t.frameCount;
    t.unscaledDeltaTime = realDeltaSeconds;
    // A stall of 0.5 s counts as 1/3 s at scale 1, which is 16 fixed steps of 0.02 s from an empty
    // accumulator. unscaledDeltaTime keeps the full 0.5. A scale of 0 stops fixed steps, but
    // Update still runs.
    t.deltaTime = std::fmin(realDeltaSeconds, Time::kMaximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += realDeltaSeconds;

    for (auto& s : m_systems) s->BeginFrame(*this);

    m_fixedAccumulator += t.deltaTime;
    const float frameDelta = t.deltaTime;
    // The small tolerance lets a sum that rounding left just short of a step still count. What
    // remains carries over: 0.03 s gives one step and leaves 0.01. fixedDeltaTime must be
    // positive, or the loop would not end.
    while (m_fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
        m_fixedAccumulator -= t.fixedDeltaTime;
        t.inFixedStep = true;
        // Code run from a fixed step reads the step as its frame time.
        t.deltaTime = t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        Tick(Component::kTickFixedUpdate, "FixedUpdate", &Component::FixedUpdate);
        for (auto& s : m_systems) s->FixedStep(*this, t.fixedDeltaTime);
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }

    // Runs after the fixed steps, so a new component gets Start and Update in this frame and its
    // first FixedUpdate in a later one.
    RunStarts();
    Tick(Component::kTickUpdate, "Update", &Component::Update);

    m_tasks->ResumeFrameWaits();

    Tick(Component::kTickLateUpdate, "LateUpdate", &Component::LateUpdate);

    for (auto& s : m_systems) s->Draw(*this);
    m_tasks->ResumeEndOfFrameWaits();

    FlushDestroyed();
    m_scenes->ProcessPending();
    // A second flush, so objects queued during the scene work also go before the frame ends.
    FlushDestroyed();
    for (auto& s : m_systems) s->EndFrame(*this);
    CompactBehaviours();
    ENGINE_VALIDATE(Validate());
}

// States what must hold between frames. It expects CompactBehaviours to have run, since that is
// what clears destroyed components from the start queue.
void World::Validate() const {
    for (size_t i = 0; i < m_objects.size(); ++i) {
        ENGINE_ASSERT(m_objects[i] != nullptr);
        ENGINE_ASSERT(m_objects[i]->m_worldIndex == i);
        ENGINE_ASSERT(m_objects[i]->m_world == this);
    }
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        if (const Component* c = m_behaviours[i]) {
            ENGINE_ASSERT(c->m_behaviourIndex == i);
            ENGINE_ASSERT(Object::Resolve(c->id()) == c);
        } else {
            ENGINE_ASSERT_MSG(m_behavioursDirty, "a destroyed behaviour's slot is left without compaction pending");
        }
    }
    for (const Handle<Component>& h : m_pendingStart) {
        const Component* c = h.get();
        ENGINE_ASSERT_MSG(c != nullptr, "the start queue holds a destroyed component");
        if (c) ENGINE_ASSERT(!c->m_started);
    }
    for (const Handle<GameObject>& h : m_destroyObjects) ENGINE_ASSERT(h.get() != nullptr);
    for (const Handle<Component>& h : m_destroyComponents) ENGINE_ASSERT(h.get() != nullptr);
}

// Returns the first match in storage order, which removals reshuffle, so with duplicate names the
// result can change.
GameObject* World::Find(std::string_view name) const {
    for (const auto& o : m_objects) {
        if (!o->m_destroyPending && o->m_activeInHierarchy && o->m_name == name) return o.get();
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : m_objects) {
        if (!o->m_destroyPending && o->m_activeInHierarchy && o->m_tag == tag) return o.get();
    }
    return nullptr;
}

// The map holds handles, so a destroyed component reads as null and SingletonComponent::Find then
// searches for another.
Component* World::GetRegistered(std::type_index type) const {
    auto it = m_registered.find(type);
    return it == m_registered.end() ? nullptr : it->second.get();
}

// Replaces an earlier entry without touching its component. LatestInstance uses its own type as
// the key, so it does not collide with a singleton of the same T.
void World::SetRegistered(std::type_index type, Component* component) {
    m_registered[type] = Handle<Component>(component);
}

void World::SendApplicationPause(bool paused) {
    Broadcast("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused) {
    Broadcast("OnApplicationFocus", [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void World::SendApplicationQuit() {
    Broadcast("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
