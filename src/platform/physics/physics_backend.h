#pragma once
// Platform-internal: the Bullet world behind a PhysicsSystem and the record kept for
// every registered body, collider and joint. Entries live exactly as long as their
// component is registered (enabled in an active object), so raw pointers between
// entries and components never outlive either side.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/quaternion.h"
#include "platform/core/vector.h"
#include "platform/physics/collision.h"

namespace engine {
class GameObject;
class World;
class Rigidbody;
class Collider;
class ConfigurableJoint;
class PhysicsSystem;
}  // namespace engine

namespace engine::LayerCollisionMatrix {
// Changes whenever the matrix does, so worlds can re-sort their pairs.
uint32_t Version();
}  // namespace engine::LayerCollisionMatrix

namespace engine::physics_detail {

struct BodyEntry;
struct ColliderEntry;
struct JointEntry;

enum class Mobility : uint8_t { Static, Kinematic, Dynamic };

// What a Bullet collision object stands for; its user pointer points here.
struct ObjectTag {
    BodyEntry* body = nullptr;          // set for a body's own object, and for triggers on a body
    ColliderEntry* collider = nullptr;  // set for a static collider or a trigger
    int layer = 0;
    int group = 0;
    Mobility mobility = Mobility::Static;
    bool trigger = false;
};

struct Backend;

struct ColliderEntry {
    Backend* backend = nullptr;
    size_t index = 0;  // position in the backend's list
    Collider* collider = nullptr;
    uint32_t serial = 0;
    BodyEntry* body = nullptr;  // attached body, resolved in Sync
    int childIndex = -1;        // index in the body's shape list when not a trigger
    std::unique_ptr<btCollisionShape> shape;
    // Static scenery and triggers have their own object; body colliders do not.
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    bool inWorld = false;
    bool shapeDirty = true;
    bool queued = false;  // waiting to find its body
    Vector3 builtScale;
    Vector3 lastPosition;
    Quaternion lastRotation;
    // Pose relative to the body's object, for colliders on child objects of a body.
    Vector3 localPosition;
    Quaternion localRotation;
};

struct BodyEntry {
    Backend* backend = nullptr;
    size_t index = 0;  // position in the backend's list
    Rigidbody* rigidbody = nullptr;
    uint32_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;  // for a body without colliders
    std::vector<ColliderEntry*> colliders;    // non-trigger colliders; index = child index
    std::vector<ColliderEntry*> triggers;     // triggers riding on this body
    std::vector<JointEntry*> joints;          // joints acting on this body
    ObjectTag tag;
    bool inWorld = false;
    bool rebuild = true;  // shape, mass or mode changed
    Vector3 builtScale;
    // Pose physics last wrote (or took), to tell code moves from its own.
    Vector3 writtenPosition;
    Quaternion writtenRotation;
    Vector3 writtenLocalPosition;
    Quaternion writtenLocalRotation;
    bool hasMoveTarget = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    bool hasMoveRotation = false;
    Vector3 preStepVelocity;
    // A kinematic body moves during the step, from where it was to here.
    btTransform kinematicTarget;
};

struct JointEntry {
    Backend* backend = nullptr;
    size_t index = 0;  // position in the backend's list
    ConfigurableJoint* joint = nullptr;
    uint32_t serial = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;
    bool dirty = true;
    bool reportedMissingBody = false;
};

// A touching pair of colliders, keyed by their serials (lower first).
struct ContactPair {
    uint64_t key = 0;
    ColliderEntry* a = nullptr;
    ColliderEntry* b = nullptr;
    bool trigger = false;
    bool enterDelivered = false;
    // First contact, for the enter callback.
    Vector3 point;
    Vector3 normalOnB;  // from b towards a
    float separation = 0.0f;
    int pointCount = 0;
};

// A callback waiting to be sent after a step.
struct PendingEvent {
    bool enter = false;
    bool done = false;
    ContactPair pair;
};

// The solver, given only the contacts that push back and have an awake side. With
// per-island solving off, Bullet hands the solver every manifold: a trigger's would
// stop bodies like a wall, and sleeping bodies' resting contacts would cost every step.
class ResponseSolver : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                        btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                        btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;

private:
    btAlignedObjectArray<btPersistentManifold*> m_responding;
    btAlignedObjectArray<btCollisionObject*> m_moving;
};

// Bullet's world, except that the motion of sleeping bodies is not predicted each step:
// Bullet does it for every body, and a sleeping one keeps its pose and zero velocity.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

class OverlapFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Whether two tagged objects may interact at all (layers, groups, mobility).
bool TagsInteract(const ObjectTag& a, const ObjectTag& b);

struct Backend {
    explicit Backend(PhysicsSystem& owner);
    ~Backend();

    PhysicsSystem& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    ResponseSolver solver;
    DynamicsWorld world;
    OverlapFilter filter;

    // Registration order, until removals swap the last entry into the gap.
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<JointEntry>> joints;
    std::vector<ContactPair> contacts;       // sorted by key
    std::vector<ContactPair> spareContacts;  // the last step's list, reused for the next
    std::vector<PendingEvent> pending;       // this step's callbacks, while they are sent
    uint32_t nextSerial = 1;
    std::vector<ColliderEntry*> pendingResolve;
    std::vector<BodyEntry*> kinematicMoves;                   // this step's moving kinematic bodies
    std::array<std::vector<BodyEntry*>, 8> writeBackByDepth;  // WriteBack's order, by depth in the hierarchy
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    bool jointsDirty = false;
    bool structureDirty = false;  // a shape, body or joint waits to be rebuilt
    bool inDispatch = false;
    uint32_t matrixVersion = 0;

    BodyEntry* AddBody(Rigidbody& rb);
    void RemoveBody(BodyEntry* entry);
    ColliderEntry* AddCollider(Collider& c);
    void RemoveCollider(ColliderEntry* entry);
    JointEntry* AddJoint(ConfigurableJoint& j);
    void RemoveJoint(JointEntry* entry);

    // Rebuilds what components marked as changed (cheap when nothing did); queries run it.
    void SyncStructure();
    // Before a step: also notices scale and layer changes and takes code moves.
    void Sync(float dt);
    void Step(float dt);
    void BeforeSolve(float dt);
    void WriteBack();
    // Compares this step's touching pairs with the last one's and sends the callbacks.
    void DispatchContacts();
    // Asserts the bookkeeping after a step: contacts sorted by key and unique, every
    // entry's index and back-links right, no kinematic move left over.
    void Validate() const;

    // Removing a touching collider tells its partners at once.
    void SendExitsFor(ColliderEntry* entry);
    void DropJointsOf(BodyEntry* body);
    static uint32_t SerialOf(const Collider& c);
    void RebuildBody(BodyEntry& b);
    // The collider may now belong to another body (or none).
    void QueueResolve(ColliderEntry& c);

private:
    void ResolveAttachments();
    void Detach(ColliderEntry& c);
    void ConfigureColliderObject(ColliderEntry& c);
    void RebuildColliderShape(ColliderEntry& c);
    void PlaceColliderObject(ColliderEntry& c, bool force);
    void AddColliderObject(ColliderEntry& c);
    void RemoveColliderObject(ColliderEntry& c);
    void AddBodyObject(BodyEntry& b);
    void RemoveBodyObject(BodyEntry& b);
    void SyncBodyPose(BodyEntry& b, float dt);
    void BuildJoint(JointEntry& j);
    void DestroyConstraint(JointEntry& j);
    void GatherContacts(std::vector<ContactPair>& out);
    void Deliver(PendingEvent& e);
};

// The object's layer, or 0 for a number outside the 32 layers.
int LayerOf(const GameObject& go);
// Builds a collision shape for the collider at the given world scale.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Vector3 scale);
// The collider's shape offset from its object (centre times scale), in the object's frame.
Vector3 ScaledCenter(const Collider& c, Vector3 scale);
// The tag of a Bullet object, or null.
inline const ObjectTag* TagOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}
// The collider a hit on object o (with compound child index) stands for.
Collider* ColliderOf(const btCollisionObject* o, int childIndex);

}  // namespace engine::physics_detail
