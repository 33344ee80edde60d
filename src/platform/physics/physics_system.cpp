/*
 * Drives a world's physics through its fixed step and lets game code reach it. A step syncs the
 * objects into the backend, simulates, writes the poses back and only then dispatches contacts, so
 * callbacks see the transforms of the finished step. Installing adopts bodies first, then
 * colliders, then joints. The free functions that need a world look up the current one's system
 * and return a default or empty result when there is none.
 */
#include <cmath>

#include "platform/core/assert.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/debug/debug_stats.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {
using namespace physics_detail;

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

PhysicsSystem::PhysicsSystem() : m_backend(std::make_unique<Backend>(*this)) {
    // For the debug overlay, which sits beside the renderer and cannot ask physics.
    DebugStats::Set("bodies", [backend = m_backend.get()] { return static_cast<double>(backend->bodies.size()); });
}

// The counter's lambda holds a raw pointer to the backend, so it has to go before m_backend is
// destroyed, which happens right after this body.
PhysicsSystem::~PhysicsSystem() { DebugStats::Remove("bodies"); }

PhysicsSystem& PhysicsSystem::Of(World& world) { return InstallPhysics(world); }

void PhysicsSystem::SetGravity(Vector3 gravity) {
    m_gravity = gravity;
    Backend& b = *m_backend;
    b.world.setGravity(ToBt(gravity));
    // Bullet keeps a copy of gravity in each body and passes a new world value only to active
    // ones. So each dynamic body is set here: those without useGravity get zero, and sleepers are
    // woken to feel the change.
    for (auto& body : b.bodies) {
        Rigidbody& rb = *body->rigidbody;
        if (rb.isKinematic()) continue;
        body->body->setGravity(rb.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
        body->body->activate(true);
    }
}

void PhysicsSystem::FixedStep(World& /*world*/, float dt) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(dt > 0.0f)) return;
    Backend& b = *m_backend;
    b.Sync(dt);
    b.Step(dt);
    ++m_stepCount;
    b.WriteBack();
    b.DispatchContacts();
    ENGINE_VALIDATE(b.Validate());
}

// A dt of 0 applies the changes without damping velocities or queuing kinematic moves.
void PhysicsSystem::SyncTransforms() { m_backend->Sync(0.0f); }

PhysicsSystem& InstallPhysics(World& world) {
    if (PhysicsSystem* existing = world.GetSystem<PhysicsSystem>()) return *existing;
    PhysicsSystem* system = world.AddSystem(std::make_unique<PhysicsSystem>());
    // Components enabled before the system existed join now, in creation order.
    for (Rigidbody* rb : world.FindObjectsOfType<Rigidbody>()) {
        // The simulated() test keeps a component that has already joined from being added twice.
        if (rb->isActiveAndEnabled() && !rb->simulated()) system->backend().AddBody(*rb);
    }
    for (Collider* c : world.FindObjectsOfType<Collider>()) {
        if (c->isActiveAndEnabled() && !c->simulated()) system->backend().AddCollider(*c);
    }
    for (ConfigurableJoint* j : world.FindObjectsOfType<ConfigurableJoint>()) {
        if (j->isActiveAndEnabled() && !j->simulated()) system->backend().AddJoint(*j);
    }
    return *system;
}

namespace Physics {
namespace {
PhysicsSystem* Current() {
    World* w = World::Current();
    if (!w) {
        Log::Error("Physics: there is no world");
        return nullptr;
    }
    PhysicsSystem* p = w->GetSystem<PhysicsSystem>();
    if (!p) {
        // Logged once per process, as a query made every frame would otherwise flood the log.
        static bool warned = false;
        if (!warned) Log::Error("Physics: the current world has no physics (engine::InstallPhysics)");
        warned = true;
    }
    return p;
}
}  // namespace

Vector3 gravity() {
    PhysicsSystem* p = Current();
    // The fallback equals the gravity a new PhysicsSystem starts with.
    return p ? p->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}
void SetGravity(Vector3 g) {
    if (PhysicsSystem* p = Current()) p->SetGravity(g);
}
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
             QueryTriggerInteraction q) {
    PhysicsSystem* p = Current();
    // Without a physics system this returns false and leaves hit untouched, so test the result
    // before reading it.
    return p && p->Raycast(origin, direction, hit, maxDistance, layerMask, q);
}
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                   QueryTriggerInteraction q) {
    PhysicsSystem* p = Current();
    return p ? p->RaycastAll(origin, direction, maxDistance, layerMask, q) : std::vector<RaycastHit>{};
}
bool Linecast(Vector3 start, Vector3 end, RaycastHit* hit, int layerMask, QueryTriggerInteraction q) {
    PhysicsSystem* p = Current();
    return p && p->Linecast(start, end, hit, layerMask, q);
}
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    PhysicsSystem* p = Current();
    return p ? p->OverlapSphere(center, radius, layerMask, q) : std::vector<Collider*>{};
}
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                  QueryTriggerInteraction q) {
    PhysicsSystem* p = Current();
    return p ? p->OverlapBox(center, halfExtents, orientation, layerMask, q) : std::vector<Collider*>{};
}
bool CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    PhysicsSystem* p = Current();
    return p && p->CheckSphere(center, radius, layerMask, q);
}
bool ComputePenetration(const Collider& a, Vector3 positionA, Quaternion rotationA, const Collider& b,
                        Vector3 positionB, Quaternion rotationB, Vector3& direction, float& distance) {
    // Needs no world or installed system, since the caller supplies both poses.
    return PhysicsSystem::ComputePenetration(a, positionA, rotationA, b, positionB, rotationB, direction, distance);
}
}  // namespace Physics

}  // namespace engine
