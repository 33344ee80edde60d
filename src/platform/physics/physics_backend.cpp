/*
 * Mirrors registered bodies, colliders and joints into a Bullet world. Registering a component
 * creates an entry but puts nothing into the world yet: colliders are queued, ResolveAttachments
 * finds the body each belongs to, and RebuildBody then gives the body its shape, mass and flags
 * and adds it. Colliders that form part of a body have no Bullet object of their own, while
 * scenery and triggers do. A rebuild takes the object out of the world, changes it and puts it
 * back, so its pairs are sorted afresh by TagsInteract. Removal first cuts what still points at an
 * entry, then destroys it.
 */
#include "platform/physics/physics_backend.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/assert.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/capsule_box_collision.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics_detail {
namespace {

// Constant-time removal; the order stays the same for the same sequence of calls.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T* entry) {
    // The stored index avoids a search, and the check makes a call for an entry not in this list
    // do nothing. Removing index 1 of 4 moves entry 3 into slot 1 and sets its index to 1. The
    // removed entry is destroyed here, so callers must not touch it afterwards.
    size_t i = entry->index;
    if (i >= list.size() || list[i].get() != entry) return;
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

// Bodies slower than this for a while go to sleep (Bullet's defaults would put a
// slowly walking shopper to sleep).
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

}  // namespace

// The fallback to 0 keeps 1 << layer a valid shift wherever the tag's layer is used as a collision
// group.
int LayerOf(const GameObject& go) { return (go.layer() >= 0 && go.layer() < 32) ? go.layer() : 0; }

// Bullet's tick callback is a plain function, so the backend is fetched from the world user info
// that the constructor set.
static void PreTick(btDynamicsWorld* w, btScalar dt) { static_cast<Backend*>(w->getWorldUserInfo())->BeforeSolve(dt); }

// A body without colliders (its own object tagged, no shape to touch) is a point mass:
// pairing it with anything would only run a narrow phase that can never find a contact.
static bool IsPointMass(const ObjectTag& t) { return !t.collider && t.body && t.body->colliders.empty(); }

bool TagsInteract(const ObjectTag& a, const ObjectTag& b) {
    // Also keeps a body apart from the triggers riding on it, since their tags carry the same
    // body.
    if (a.body && a.body == b.body) return false;
    if (IsPointMass(a) || IsPointMass(b)) return false;
    // Group 0 means no group, so two objects with 0 are not held apart by this.
    if (a.group != 0 && a.group == b.group) return false;
    if (LayerCollisionMatrix::GetIgnoreLayerCollision(a.layer, b.layer)) return false;
    // A trigger needs only one side that can move, while a solid pair needs a dynamic side. A
    // kinematic body therefore pairs with a static trigger but not with a static wall.
    if (a.trigger || b.trigger) return a.mobility != Mobility::Static || b.mobility != Mobility::Static;
    return a.mobility == Mobility::Dynamic || b.mobility == Mobility::Dynamic;
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    // An object without a tag pairs with nothing.
    return a && b && TagsInteract(*a, *b);
}

Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
    const ObjectTag* tag = TagOf(o);
    if (!tag) return nullptr;
    // Checked before the body because a trigger on a body has both set, and the hit is on the
    // trigger itself.
    if (tag->collider) return tag->collider->collider;
    if (!tag->body) return nullptr;
    const auto& list = tag->body->colliders;
    // With one collider the answer is the same whether the body uses its shape directly or a
    // compound of one, so the child index is not needed. With several, an index outside the list
    // gives null.
    if (list.size() == 1) return list[0]->collider;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < list.size())
        return list[static_cast<size_t>(childIndex)]->collider;
    return nullptr;
}

// The world keeps pointers to the dispatcher, broadphase, solver and configuration, so Backend
// must go on declaring them before the world: members are built in that order and destroyed in
// reverse.
Backend::Backend(PhysicsSystem& system)
    : owner(system), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    RegisterCapsuleBoxCollision(dispatcher);
    world.setGravity(ToBt(system.gravity()));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Only moving objects need their boxes refreshed every step; code moves of
    // static scenery refresh theirs when they are noticed.
    world.setForceUpdateAllAabbs(false);
    // The last argument asks for the call before each internal tick instead of after it, and
    // passing this lets PreTick find the backend.
    world.setInternalTickCallback(&PreTick, this, true);
    // Bullet looks up each island's joints by a linear search over all joints, which
    // grows with the square of a jointed crowd; one batch for all islands stays linear.
    world.getSimulationIslandManager()->setSplitIslands(false);
    // As many solver passes as game engines use by default: stiff enough for stacks of
    // goods, cheap enough for a crowd.
    world.getSolverInfo().m_numIterations = 6;
    // Pairs made from now on follow this state of the matrix.
    matrixVersion = LayerCollisionMatrix::Version();
}

Backend::~Backend() {
    // Constraints refer to the rigid bodies, so they go first. The components may outlive the
    // backend, so each one's m_entry is cleared as well.
    for (auto& j : joints) {
        DestroyConstraint(*j);
        j->joint->m_entry = nullptr;
    }
    for (auto& c : colliders) {
        RemoveColliderObject(*c);
        c->collider->m_entry = nullptr;
    }
    for (auto& b : bodies) {
        RemoveBodyObject(*b);
        b->rigidbody->m_entry = nullptr;
    }
}

// --- registration ---------------------------------------------------------

BodyEntry* Backend::AddBody(Rigidbody& rb) {
    auto entry = std::make_unique<BodyEntry>();
    entry->backend = this;
    entry->rigidbody = &rb;
    entry->serial = nextSerial++;
    Transform& t = rb.transform();
    // The mass of 1 and the missing shape are placeholders. RebuildBody sets the real ones before
    // the body enters the world, which it is sure to do because a new entry starts with rebuild
    // set.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr, btVector3(1, 1, 1));
    info.m_startWorldTransform = ToBt(t.position(), t.rotation());
    entry->body = std::make_unique<btRigidBody>(info);
    entry->body->setUserPointer(&entry->tag);
    // Each body's gravity follows its own useGravity, not the world's. Gyroscopic terms
    // matter only for fast-spinning long bodies, which the game has none of, and cost
    // every body every step.
    entry->body->setFlags((entry->body->getFlags() | BT_DISABLE_WORLD_GRAVITY) &
                          ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // Velocities wait in the component while it has no entry. RemoveBody stores them there, so a
    // body that is disabled and enabled again keeps its motion.
    entry->body->setLinearVelocity(ToBt(rb.m_pendingVelocity));
    entry->body->setAngularVelocity(ToBt(rb.m_pendingAngularVelocity));
    entry->tag.body = entry.get();
    // Recording the starting pose as written by physics keeps it from looking like a move made by
    // code.
    entry->writtenPosition = t.position();
    entry->writtenRotation = t.rotation();
    entry->writtenLocalPosition = t.localPosition();
    entry->writtenLocalRotation = t.localRotation();
    BodyEntry* raw = entry.get();
    raw->index = bodies.size();
    bodies.push_back(std::move(entry));
    rb.m_entry = raw;
    structureDirty = true;
    // Colliders below it may belong to it now.
    std::vector<Collider*> below;
    rb.gameObject().GetComponentsInChildren<Collider>(below);
    for (Collider* c : below) {
        // Colliders without an entry are skipped, as AddCollider queues them when they register.
        if (c->m_entry && c->m_entry->backend == this) QueueResolve(*c->m_entry);
    }
    jointsDirty = true;
    return raw;
}

void Backend::RemoveBody(BodyEntry* entry) {
    // Comes first because the constraints point at the Bullet body that is destroyed with the
    // entry at the end.
    DropJointsOf(entry);
    RemoveBodyObject(*entry);
    for (auto* list : {&entry->colliders, &entry->triggers}) {
        for (ColliderEntry* c : *list) {
            // With the body and child index cleared, the later Detach in ResolveAttachments finds
            // nothing to undo and does not follow a pointer to the destroyed entry.
            c->body = nullptr;
            c->childIndex = -1;
            c->tag.body = nullptr;
            QueueResolve(*c);
        }
        list->clear();
    }
    Rigidbody& rb = *entry->rigidbody;
    rb.m_pendingVelocity = FromBt(entry->body->getLinearVelocity());
    rb.m_pendingAngularVelocity = FromBt(entry->body->getAngularVelocity());
    rb.m_entry = nullptr;
    // The list holds raw pointers, so an entry left in it would dangle.
    kinematicMoves.erase(std::remove(kinematicMoves.begin(), kinematicMoves.end(), entry), kinematicMoves.end());
    SwapRemove(bodies, entry);
}

ColliderEntry* Backend::AddCollider(Collider& c) {
    auto entry = std::make_unique<ColliderEntry>();
    entry->backend = this;
    entry->collider = &c;
    entry->serial = nextSerial++;
    entry->tag.collider = entry.get();
    ColliderEntry* raw = entry.get();
    raw->index = colliders.size();
    colliders.push_back(std::move(entry));
    c.m_entry = raw;
    // The body is not known yet; a collider gets its shape and, if it needs one, its own object
    // when the queue is resolved.
    QueueResolve(*raw);
    return raw;
}

void Backend::RemoveCollider(ColliderEntry* entry) {
    // Must run while the entry is still whole, since its partners are told about this collider.
    SendExitsFor(entry);
    if (entry->queued) {
        pendingResolve.erase(std::remove(pendingResolve.begin(), pendingResolve.end(), entry), pendingResolve.end());
        entry->queued = false;
    }
    // Kept for the rebuild below, which has to follow Detach so that the collider is already off
    // the body's lists.
    BodyEntry* body = entry->body;
    Detach(*entry);
    // The body must not keep a shape that is about to go.
    if (body) RebuildBody(*body);
    RemoveColliderObject(*entry);
    entry->collider->m_entry = nullptr;
    SwapRemove(colliders, entry);
}

// Only records the joint. The entry starts dirty and without a constraint or bodies, so it does
// not act on anything yet.
JointEntry* Backend::AddJoint(ConfigurableJoint& j) {
    auto entry = std::make_unique<JointEntry>();
    entry->backend = this;
    entry->joint = &j;
    entry->serial = nextSerial++;
    JointEntry* raw = entry.get();
    raw->index = joints.size();
    joints.push_back(std::move(entry));
    j.m_entry = raw;
    return raw;
}

void Backend::RemoveJoint(JointEntry* entry) {
    DestroyConstraint(*entry);
    entry->joint->m_entry = nullptr;
    SwapRemove(joints, entry);
}

void Backend::DropJointsOf(BodyEntry* body) {
    // DestroyConstraint edits the list; work on a copy.
    std::vector<JointEntry*> list = body->joints;
    for (JointEntry* j : list) {
        DestroyConstraint(*j);
        // The joint stays registered and is only marked for building again; its component may
        // outlive this body.
        j->dirty = true;
    }
    body->joints.clear();
}

// --- Bullet objects ---------------------------------------------------------

void Backend::AddBodyObject(BodyEntry& b) {
    if (b.inWorld) return;
    // Bullet takes the group bit when the object is added, so a layer change needs a removal and a
    // new add. The mask of -1 accepts all groups and leaves the choice of pairs to the overlap
    // filter.
    world.addRigidBody(b.body.get(), 1 << b.tag.layer, -1);
    b.inWorld = true;
}

void Backend::RemoveBodyObject(BodyEntry& b) {
    if (!b.inWorld) return;
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

void Backend::AddColliderObject(ColliderEntry& c) {
    if (c.inWorld || !c.object) return;
    world.addCollisionObject(c.object.get(), 1 << c.tag.layer, -1);
    c.inWorld = true;
}

void Backend::RemoveColliderObject(ColliderEntry& c) {
    if (!c.inWorld) return;
    world.removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void Backend::RebuildColliderShape(ColliderEntry& c) {
    Vector3 scale = c.collider->transform().lossyScale();
    // Bullet objects may still point at the old shape until they are rebuilt.
    if (c.shape) retiredShapes.push_back(std::move(c.shape));
    c.shape = MakeShape(*c.collider, scale);
    c.builtScale = scale;
    c.shapeDirty = false;
}

void Backend::QueueResolve(ColliderEntry& c) {
    // The flag keeps a collider in the queue at most once, however many changes ask for it before
    // the next resolve.
    if (c.queued) return;
    c.queued = true;
    pendingResolve.push_back(&c);
}

// Takes a collider off its body's lists.
void Backend::Detach(ColliderEntry& c) {
    if (c.body) {
        auto& t = c.body->triggers;
        t.erase(std::remove(t.begin(), t.end(), &c), t.end());
    }
    if (c.body && c.childIndex >= 0) {
        auto& list = c.body->colliders;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        // Child indexes must match positions in the list, because ColliderOf uses them to look up
        // a hit. Taking the first of three turns 1 and 2 into 0 and 1, and the compound must then
        // be rebuilt to agree.
        for (size_t i = 0; i < list.size(); ++i) list[i]->childIndex = static_cast<int>(i);
        c.body->rebuild = true;
        structureDirty = true;
    }
    c.childIndex = -1;
}

// Static scenery and triggers: an object of their own, placed from the transform.
void Backend::ConfigureColliderObject(ColliderEntry& c) {
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(&c.tag);
    }
    // Out of the world before its shape, flags or layer change; the add at the end then sorts its
    // pairs by the new tag.
    RemoveColliderObject(c);
    if (c.shapeDirty || !c.shape) RebuildColliderShape(c);
    c.object->setCollisionShape(c.shape.get());
    BodyEntry* body = c.body;
    // The old mode bits are cleared first, or a trigger that gained or lost a body would be static
    // and kinematic at once.
    int flags =
        c.object->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (c.tag.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // A trigger on a body follows that body, so it must not fall asleep and stop being tested.
        c.object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Scenery never wakes anything by itself; its pairs are computed while the
        // other side is awake.
        c.object->forceActivationState(ISLAND_SLEEPING);
    }
    c.object->setCollisionFlags(flags);
    c.object->setFriction(c.collider->friction());
    c.object->setRestitution(c.collider->bounciness());
    c.tag.layer = LayerOf(c.collider->gameObject());
    c.tag.group = body ? body->rigidbody->collisionGroup() : 0;
    c.tag.mobility =
        !body ? Mobility::Static : (body->rigidbody->isKinematic() ? Mobility::Kinematic : Mobility::Dynamic);
    // Placed before it is added, so the broadphase starts with the right box.
    PlaceColliderObject(c, true);
    AddColliderObject(c);
}

// Which body each queued collider belongs to, and whether it needs an object of its own.
void Backend::ResolveAttachments() {
    // Works on a moved-out queue, so a collider queued during the loop would wait for the next
    // call instead of growing the list being walked.
    auto queue = std::move(pendingResolve);
    pendingResolve.clear();
    for (ColliderEntry* cp : queue) {
        ColliderEntry& c = *cp;
        c.queued = false;
        BodyEntry* body = nullptr;
        std::vector<Rigidbody*> found;
        // The search starts at the collider's own object and climbs, so the nearest registered
        // body wins: a collider under an arm that is under a torso goes to the arm if both have
        // bodies. Rigidbodies without an entry in this backend are passed over.
        for (Transform* t = &c.collider->transform(); t && !body; t = t->parent()) {
            found.clear();
            t->gameObject().GetComponents<Rigidbody>(found);
            for (Rigidbody* rb : found) {
                if (rb->m_entry && rb->m_entry->backend == this) {
                    body = rb->m_entry;
                    break;
                }
            }
        }
        bool trigger = c.collider->isTrigger();
        // Has to run before c.body changes, as it takes the collider off the old body's lists and
        // marks that body for a rebuild.
        Detach(c);
        c.body = body;
        c.tag.body = body;
        c.tag.trigger = trigger;
        if (c.shapeDirty || !c.shape) RebuildColliderShape(c);
        if (body && !trigger) {
            RemoveColliderObject(c);
            c.object.reset();
            // Children in serial order, so the shape does not depend on timing.
            auto& list = body->colliders;
            // Inserts before the first higher serial: 7 put into 4, 9 gives 4, 7, 9, with child
            // indexes 0, 1, 2.
            auto at = std::find_if(list.begin(), list.end(), [&](ColliderEntry* o) { return o->serial > c.serial; });
            list.insert(at, &c);
            for (size_t i = 0; i < list.size(); ++i) list[i]->childIndex = static_cast<int>(i);
            body->rebuild = true;
        } else {
            if (body) body->triggers.push_back(&c);
            ConfigureColliderObject(c);
        }
    }
}

void Backend::RebuildBody(BodyEntry& b) {
    b.rebuild = false;
    RemoveBodyObject(b);
    Rigidbody& rb = *b.rigidbody;
    Transform& bt = rb.transform();
    Vector3 bodyScale = bt.lossyScale();
    b.builtScale = bodyScale;
    btCollisionShape* shape = nullptr;
    b.compound.reset();
    // A single collider on the body's own object, with its centre at zero, needs no offset, so its
    // shape can serve as the body's shape without a compound around it.
    bool direct = b.colliders.size() == 1 && &b.colliders[0]->collider->gameObject() == &rb.gameObject() &&
                  ScaledCenter(*b.colliders[0]->collider, bodyScale) == Vector3::zero();
    if (b.colliders.empty()) {
        // Bullet needs some shape on every body. This one is kept for later rebuilds.
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    } else if (direct) {
        ColliderEntry& c = *b.colliders[0];
        if (c.shapeDirty || !c.shape) RebuildColliderShape(c);
        shape = c.shape.get();
    } else {
        // The first argument turns off the compound's internal box tree, and the second reserves
        // room for the children.
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.colliders.size()));
        Quaternion inv = Quaternion::Inverse(bt.rotation());
        Vector3 origin = bt.position();
        for (ColliderEntry* c : b.colliders) {
            if (c->shapeDirty || !c->shape) RebuildColliderShape(*c);
            Transform& ct = c->collider->transform();
            // Brings the child into the body's frame. With an unrotated body at x = 10 and a child
            // at x = 12, rel is (2, 0, 0); a scaled centre of (0, 1, 0) on an unrotated child then
            // gives the offset (2, 1, 0).
            Vector3 rel = inv * (ct.position() - origin);
            Quaternion relRot = (inv * ct.rotation()).normalized();
            c->localPosition = rel;
            c->localRotation = relRot;
            Vector3 offset = rel + relRot * ScaledCenter(*c->collider, ct.lossyScale());
            b.compound->addChildShape(ToBt(offset, relRot), c->shape.get());
        }
        shape = b.compound.get();
    }
    btRigidBody& body = *b.body;
    body.setCollisionShape(shape);

    bool kinematic = rb.isKinematic();
    // Bullet reads mass 0 as immovable, which suits a kinematic body. The lower limit keeps a
    // dynamic body with zero or negative mass from becoming immovable too.
    float mass = kinematic ? 0.0f : std::fmax(rb.mass(), 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (b.colliders.empty()) {
            // This is 2/5 of mass times radius squared with a radius of 0.5, so a mass of 2 gives
            // 0.2 on each axis.
            float i = 0.4f * mass * 0.25f;  // a point mass turns like a small ball
            inertia = btVector3(i, i, i);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
    }
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    // Read after setMassProps, which marks a body of mass 0 as static; a kinematic body must lose
    // that mark here.
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags);
        // Forced because the ordinary setter does not leave DISABLE_DEACTIVATION, the state a
        // formerly kinematic body is in.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    RigidbodyConstraints k = rb.constraints();
    // A factor of 0 blocks motion along that axis and 1 leaves it free: freezing only Y gives (1,
    // 0, 1).
    body.setLinearFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                   HasFlag(k, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                   HasFlag(k, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                    HasFlag(k, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                    HasFlag(k, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    body.setDamping(0.0f, 0.0f);
    // At rest means the body's surface hardly moves: a small body may turn faster than a
    // big one (a stacked coin rocking at 0.1 rad/s moves its rim by 2 cm/s).
    btVector3 centre;
    btScalar radius = 0.0f;
    shape->getBoundingSphere(centre, radius);
    // The angular limit is the linear one divided by the radius, between 0.05 and 1 rad/s. A
    // radius of 0.5 gives 0.1, a radius of 2 stays at 0.05, and anything under 0.05 counts as 0.05
    // and gives 1.
    body.setSleepingThresholds(kSleepLinear, std::fmax(kSleepAngular, kSleepLinear / std::fmax(radius, 0.05f)));
    body.setGravity(rb.useGravity() && !kinematic ? ToBt(owner.gravity()) : btVector3(0, 0, 0));
    if (!b.colliders.empty()) {
        // A Bullet body has a single friction and bounciness, so the collider with the lowest
        // serial decides for the whole body.
        body.setFriction(b.colliders[0]->collider->friction());
        body.setRestitution(b.colliders[0]->collider->bounciness());
    }
    b.tag.layer = LayerOf(rb.gameObject());
    b.tag.group = rb.collisionGroup();
    b.tag.mobility = kinematic ? Mobility::Kinematic : Mobility::Dynamic;
    // Triggers riding on this body take its mobility and group.
    for (ColliderEntry* c : b.triggers) {
        // Only triggers whose tag differs are configured again, since that takes them out of the
        // world and back in. The call leaves b.triggers unchanged, so the loop stays valid.
        if (c->tag.mobility != b.tag.mobility || c->tag.group != b.tag.group) ConfigureColliderObject(*c);
    }
    // Last, because adding the body uses the layer, group and mobility just stored in its tag.
    AddBodyObject(b);
}

void Backend::Validate() const {
    for (size_t i = 1; i < contacts.size(); ++i) {
        // Strictly less covers both order and repeats: keys 3, 5, 5 fail at the second 5. Lists of
        // none or one pass.
        ENGINE_ASSERT_MSG(contacts[i - 1].key < contacts[i].key, "contacts are not sorted by key, or a pair repeats");
    }
    for (const ContactPair& p : contacts) {
        ENGINE_ASSERT(p.a != nullptr && p.b != nullptr);
        ENGINE_ASSERT(p.a->backend == this && p.b->backend == this);
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        const BodyEntry& b = *bodies[i];
        ENGINE_ASSERT(b.index == i && b.backend == this);
        for (size_t k = 0; k < b.colliders.size(); ++k) {
            ENGINE_ASSERT(b.colliders[k]->body == &b);
            ENGINE_ASSERT(b.colliders[k]->childIndex == static_cast<int>(k));
        }
        for (const ColliderEntry* t : b.triggers) ENGINE_ASSERT(t->body == &b);
        // A joint may list this body on either side, so one match is enough.
        for (const JointEntry* j : b.joints) ENGINE_ASSERT(j->a == &b || j->b == &b);
    }
    for (size_t i = 0; i < colliders.size(); ++i) {
        ENGINE_ASSERT(colliders[i]->index == i && colliders[i]->backend == this);
    }
    for (size_t i = 0; i < joints.size(); ++i) ENGINE_ASSERT(joints[i]->index == i && joints[i]->backend == this);
    ENGINE_ASSERT_MSG(kinematicMoves.empty(), "a kinematic move outlived its step");
}

}  // namespace engine::physics_detail
