#pragma once
// The world's rigid-body simulation (Bullet underneath). Each fixed step of the frame:
//   1. colliders, bodies and joints changed since the last step are rebuilt, kinematic
//      bodies take their transforms' poses, moved dynamic bodies are teleported;
//   2. one simulation step of dt (the fixed step, scaled time);
//   3. dynamic bodies write their poses to their transforms (parents before children);
//   4. trigger and collision exits, then enters, of that step are dispatched, in a
//      fixed order, so the same inputs give the same callbacks.
// No game code runs inside the simulation. A collider that is disabled or destroyed
// while touching others sends them its exit at once, while it is still alive; it never
// appears in a later callback.
//
// Layers: a pair of colliders interacts (contacts, triggers) only when the layer matrix
// allows their two layers; queries take a layer mask and skip triggers unless asked.
// The matrix is process-wide, like the layer names; the "ProjectSettings" asset may
// list pairs that ignore each other under "ignoreLayerCollisions":
// [["Pawn", "Coin"], ...] (read when the first physics system is installed; call
// LayerCollisionMatrix::Reload() after the asset root changes).
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/mathf.h"
#include "platform/core/quaternion.h"
#include "platform/core/vector.h"
#include "platform/core/world_system.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;
class World;
class PhysicsSystem;
PhysicsSystem& InstallPhysics(World& world);

enum class QueryTriggerInteraction {
    UseGlobal = 0,  // the system's queriesHitTriggers setting
    Ignore = 1,
    Collide = 2,
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, null for scenery
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    GameObject* gameObject() const;
    Transform* transform() const;
};

namespace LayerCollisionMatrix {
// Whether colliders on layers a and b interact (symmetric; layers 0..31).
bool GetIgnoreLayerCollision(int a, int b);
void IgnoreLayerCollision(int a, int b, bool ignore = true);
// Bit i set when the layer interacts with layer i.
int GetCollisionMask(int layer);
// Every pair interacts again, then the asset's pairs are read.
void Reload();
}  // namespace LayerCollisionMatrix

namespace physics_detail {
struct Backend;
}

// Every layer except "Ignore Raycast".
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);

class PhysicsSystem : public WorldSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The world's physics system, installed on first use.
    static PhysicsSystem& Of(World& world);

    Vector3 gravity() const { return m_gravity; }
    void SetGravity(Vector3 gravity);
    // Whether queries with QueryTriggerInteraction::UseGlobal see triggers (default true).
    bool queriesHitTriggers = true;

    void FixedStep(World& world, float dt) override;
    // Applies pending collider, body and transform changes now (queries do this themselves).
    void SyncTransforms();
    int64_t stepCount() const { return m_stepCount; }

    // --- queries (directions need not be unit length; a zero direction hits nothing) ---
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit = nullptr, float maxDistance = Mathf::Infinity,
                 int layerMask = kDefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                       int layerMask = kDefaultRaycastLayers,
                                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    bool Linecast(Vector3 start, Vector3 end, RaycastHit* hit = nullptr, int layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit = nullptr,
                    float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                    QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders touching the volume, in a fixed order (registration order).
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = LayerMaskEverything(),
                                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                      Quaternion orientation = Quaternion::identity(),
                                      int layerMask = LayerMaskEverything(),
                                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                          int layerMask = LayerMaskEverything(),
                                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    bool CheckSphere(Vector3 center, float radius, int layerMask = kDefaultRaycastLayers,
                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
                  int layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Whether collider a, placed at (positionA, rotationA), overlaps b placed at
    // (positionB, rotationB); if so, direction and distance give the shortest move of a
    // that separates them. The poses replace the objects' own.
    static bool ComputePenetration(const Collider& a, Vector3 positionA, Quaternion rotationA, const Collider& b,
                                   Vector3 positionB, Quaternion rotationB, Vector3& direction, float& distance);

    static constexpr int LayerMaskEverything() { return ~0; }

private:
    friend class Rigidbody;
    friend class Collider;
    friend class ConfigurableJoint;
    friend PhysicsSystem& InstallPhysics(World& world);
    physics_detail::Backend& backend() { return *m_backend; }

    std::unique_ptr<physics_detail::Backend> m_backend;
    Vector3 m_gravity{0.0f, -9.81f, 0.0f};
    int64_t m_stepCount = 0;
};

// Installs the physics system into a world (once; later calls return the same one).
PhysicsSystem& InstallPhysics(World& world);

// The same queries against the current world's physics.
namespace Physics {
Vector3 gravity();
void SetGravity(Vector3 gravity);
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit = nullptr, float maxDistance = Mathf::Infinity,
             int layerMask = kDefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                   int layerMask = kDefaultRaycastLayers,
                                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Linecast(Vector3 start, Vector3 end, RaycastHit* hit = nullptr, int layerMask = kDefaultRaycastLayers,
              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = ~0,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
                                  int layerMask = ~0, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool CheckSphere(Vector3 center, float radius, int layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool ComputePenetration(const Collider& a, Vector3 positionA, Quaternion rotationA, const Collider& b,
                        Vector3 positionB, Quaternion rotationB, Vector3& direction, float& distance);
}  // namespace Physics

}  // namespace engine
