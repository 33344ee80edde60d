// Ray casts, sweeps, overlap and penetration tests against the world's colliders.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {
using namespace physics_detail;

namespace {

// Rays longer than this are cut (an infinite ray has no end point to aim at).
constexpr float kMaxRayLength = 1.0e5f;

// The filter shared by the three scene collectors, applied before an object's shape is tested.
// Objects without a tag are never hit. The mask has one bit per layer: layer 3 passes when bit
// value 8 is set.
bool Accepts(const btCollisionObject* o, int layerMask, bool hitTriggers) {
    const ObjectTag* tag = TagOf(o);
    if (!tag) return false;
    if (tag->trigger && !hitTriggers) return false;
    return (layerMask & (1 << tag->layer)) != 0;
}

// A hit as Bullet reports it, before a collider is looked up. The fraction runs from 0 at the
// start of the cast to 1 at its end, the normal is in world space, and child is -1 when Bullet
// gave no shape info.
struct RawHit {
    const btCollisionObject* object;
    int child;
    float fraction;
    btVector3 normal;
};

// Collects ray hits in one of two modes: every hit along the ray, or a shrinking search in which
// each accepted hit shortens the ray for the objects still to come.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(int mask, bool triggers, bool all) : layerMask(mask), hitTriggers(triggers), collectAll(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // For a compound shape Bullet passes the child's index in this field, which ColliderOf
        // later uses to find the collider.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back({r.m_collisionObject, child, r.m_hitFraction, n});
        m_collisionObject = r.m_collisionObject;
        // Returning the unchanged fraction keeps the ray at full length, so objects behind this
        // one are still reported. In the other mode a hit at 0.6 makes Bullet skip whatever lies
        // beyond 0.6.
        if (collectAll) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
    int layerMask;
    bool hitTriggers;
    bool collectAll;
    std::vector<RawHit> hits;
};

// Keeps just the nearest hit of a moving shape, overwriting it whenever a closer or equally close
// one arrives.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(int mask, bool triggers) : layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        best = {r.m_hitCollisionObject, child, r.m_hitFraction, n};
        // Despite the field's name, the point is used as a world position: SphereCast copies it
        // out without a transform.
        point = r.m_hitPointLocal;
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
    int layerMask;
    bool hitTriggers;
    bool found = false;
    RawHit best{};
    btVector3 point;
};

// Gathers the collider behind each contact with the query object. A collider touching at several
// points is added several times, so Overlap removes the duplicates afterwards.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject* query, int mask, bool triggers, bool stopAtFirst)
        : self(query), layerMask(mask), hitTriggers(triggers), firstOnly(stopAtFirst) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // For yes-or-no checks, one find is enough: refusing all later candidates spares their
        // shape tests.
        if (firstOnly && !found.empty()) return false;
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may put the query object on either side of the pair, so the other object and its
        // child index are picked by comparing pointers.
        bool firstIsQuery = w0->getCollisionObject() == self;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        int child = firstIsQuery ? index1 : index0;
        if (Collider* c = ColliderOf(other, child)) found.push_back(c);
        return 0;
    }
    const btCollisionObject* self;
    int layerMask;
    bool hitTriggers;
    bool firstOnly;
    std::vector<Collider*> found;
};

// Converts a raw ray hit to the public form. The fraction gives both point and distance: 0.25 on a
// ray of length 40 is 10 units from the start. The collider can come back null, which callers must
// check before using the result.
RaycastHit ToHit(const RawHit& raw, btVector3 from, btVector3 to, float length) {
    RaycastHit h;
    h.collider = ColliderOf(raw.object, raw.child);
    h.rigidbody = h.collider ? h.collider->attachedRigidbody() : nullptr;
    h.point = FromBt(from.lerp(to, raw.fraction));
    h.normal = FromBt(raw.normal.normalized());
    h.distance = raw.fraction * length;
    return h;
}

}  // namespace

// An explicit Ignore or Collide overrides the system-wide setting; other values defer to it.
static bool HitTriggers(const PhysicsSystem& p, QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::Ignore) return false;
    if (q == QueryTriggerInteraction::Collide) return true;
    return p.queriesHitTriggers;
}

// Finds the nearest hit. The direction may have any length, and hit may be null when just the yes
// or no matters; it is written on success alone, so a miss leaves the caller's value as it was.
bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                            QueryTriggerInteraction q) {
    Vector3 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is rejected along with zero and
    // negative ones.
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return false;
    // Must precede the ray test, as in the other scene queries here, so that the test sees the
    // synced world.
    m_backend->SyncStructure();
    // An infinite maxDistance becomes kMaxRayLength, which keeps the end point finite.
    float length = std::fmin(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCollector cb(layerMask, HitTriggers(*this, q), false);
    m_backend->world.rayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    // Reported nearest-so-far: the last entry is the closest.
    const RawHit* best = &cb.hits.back();
    // The scan makes the result independent of the reporting order; on equal fractions the later
    // report wins.
    for (const RawHit& h : cb.hits) {
        if (h.fraction < best->fraction) best = &h;
    }
    RaycastHit result = ToHit(*best, from, to, length);
    if (!result.collider) return false;
    if (hit) *hit = result;
    return true;
}

// Like Raycast, but in collect-all mode: returns each hit that resolves to a collider, nearest
// first. A zero direction or a non-positive distance gives an empty list.
std::vector<RaycastHit> PhysicsSystem::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                  QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0.0f)) return out;
    m_backend->SyncStructure();
    float length = std::fmin(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCollector cb(layerMask, HitTriggers(*this, q), true);
    m_backend->world.rayTest(from, to, cb);
    for (const RawHit& h : cb.hits) {
        RaycastHit r = ToHit(h, from, to, length);
        if (r.collider) out.push_back(r);
    }
    // Bullet reports hits in traversal order, not by distance. The stable sort keeps that order
    // among equal distances.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

// Raycast normalizes the difference vector itself, so the segment's length is passed only as the
// maximum distance. Coinciding end points count as a miss, and kMaxRayLength still applies.
bool PhysicsSystem::Linecast(Vector3 start, Vector3 end, RaycastHit* hit, int layerMask, QueryTriggerInteraction q) {
    Vector3 d = end - start;
    float length = d.magnitude();
    if (length <= 0.0f) return false;
    return Raycast(start, d, hit, length, layerMask, q);
}

// Sweeps a sphere without rotating it and reports the first thing it meets. A radius of zero,
// below zero or NaN is a miss, and hit is written only on success.
bool PhysicsSystem::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                               int layerMask, QueryTriggerInteraction q) {
    Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    m_backend->SyncStructure();
    float length = std::fmin(maxDistance, kMaxRayLength);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    SweepCollector cb(layerMask, HitTriggers(*this, q));
    m_backend->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.found) return false;
    RaycastHit r;
    r.collider = ColliderOf(cb.best.object, cb.best.child);
    if (!r.collider) return false;
    r.rigidbody = r.collider->attachedRigidbody();
    r.point = FromBt(cb.point);
    r.normal = FromBt(cb.best.normal.normalized());
    // This is how far the centre travels, not the distance to the contact point. A sphere of
    // radius 0.5 sent 20 units at a wall 10 away stops at fraction 0.475, so the distance is about
    // 9.5.
    r.distance = cb.best.fraction * length;
    if (hit) *hit = r;
    return true;
}

namespace {

// Common path of the overlap and check queries. The query object lives on the stack, is never
// added to the world and only borrows the caller's shape. With firstOnly set, the list tells
// whether something was found, not everything that overlaps.
std::vector<Collider*> Overlap(Backend& backend, btCollisionShape& shape, const btTransform& pose, int layerMask,
                               bool hitTriggers, bool firstOnly) {
    backend.SyncStructure();
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCollector cb(&query, layerMask, hitTriggers, firstOnly);
    backend.world.contactTest(&query, cb);
    std::vector<Collider*>& found = cb.found;
    // Registration order, once each, so the answer does not depend on the broadphase.
    std::sort(found.begin(), found.end(),
              [](Collider* a, Collider* b) { return Backend::SerialOf(*a) < Backend::SerialOf(*b); });
    // Only neighbouring duplicates are removed here, so the sort has to come first.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace

// A zero radius is allowed and raised to a tiny sphere, so it acts as a point test. Negative and
// NaN radii return an empty list.
std::vector<Collider*> PhysicsSystem::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                    QueryTriggerInteraction q) {
    if (!(radius >= 0.0f)) return {};
    btSphereShape sphere(std::fmax(radius, 1e-4f));
    return Overlap(*m_backend, sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask,
                   HitTriggers(*this, q), false);
}

// Signs of the half extents are dropped, and each is raised to at least 1e-4 so that a flat box
// still has volume to test.
std::vector<Collider*> PhysicsSystem::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                 int layerMask, QueryTriggerInteraction q) {
    Vector3 h = Vector3::Max({std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)},
                             {1e-4f, 1e-4f, 1e-4f});
    btBoxShape box(ToBt(h));
    // The collision margin must fit inside the thinnest side: half extents (1, 0.1, 1) give 0.025
    // instead of 0.04.
    box.setMargin(std::fmin(0.04f, std::fmin(h.x, std::fmin(h.y, h.z)) * 0.25f));
    return Overlap(*m_backend, box, ToBt(center, orientation.normalized()), layerMask, HitTriggers(*this, q), false);
}

std::vector<Collider*> PhysicsSystem::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask,
                                                     QueryTriggerInteraction q) {
    if (!(radius >= 0.0f)) return {};
    Vector3 axis = point1 - point0;
    float length = axis.magnitude();
    btCapsuleShape capsule(std::fmax(radius, 1e-4f), length);
    // Bullet's capsule stands along Y, so it is turned from up to the segment's direction. Nearly
    // coinciding points have no usable direction; the shape is then practically a sphere and needs
    // no rotation.
    Quaternion rot = length > 1e-6f ? Quaternion::FromToRotation(Vector3::up(), axis / length) : Quaternion::identity();
    return Overlap(*m_backend, capsule, ToBt((point0 + point1) * 0.5f, rot), layerMask, HitTriggers(*this, q), false);
}

// Follows the rules of OverlapSphere for the radius, but stops looking after the first collider
// found.
bool PhysicsSystem::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
    if (!(radius >= 0.0f)) return false;
    btSphereShape sphere(std::fmax(radius, 1e-4f));
    return !Overlap(*m_backend, sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask,
                    HitTriggers(*this, q), true)
                .empty();
}

// The yes-or-no form of OverlapBox. Size and margin are computed in the same way in both, and must
// stay alike for the two to agree on what overlaps.
bool PhysicsSystem::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                             QueryTriggerInteraction q) {
    Vector3 h = Vector3::Max({std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)},
                             {1e-4f, 1e-4f, 1e-4f});
    btBoxShape box(ToBt(h));
    box.setMargin(std::fmin(0.04f, std::fmin(h.x, std::fmin(h.y, h.z)) * 0.25f));
    return !Overlap(*m_backend, box, ToBt(center, orientation.normalized()), layerMask, HitTriggers(*this, q), true)
                .empty();
}

namespace {

// Keeps the contact with the smallest signed distance, where negative means overlapping. It
// applies no layer or trigger filter, since the caller names both colliders.
struct DeepestPoint : btCollisionWorld::ContactResultCallback {
    explicit DeepestPoint(const btCollisionObject* a) : first(a) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        // The found flag lets the first point in whatever its sign; comparing with the initial
        // depth of 0 alone would drop separated points.
        if (!found || d < depth) {
            depth = d;
            // m_normalWorldOnB points from the second object towards the first.
            normalTowardsA = w0->getCollisionObject() == first ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            found = true;
        }
        return 0;
    }
    const btCollisionObject* first;
    bool found = false;
    float depth = 0.0f;
    btVector3 normalTowardsA;
};

// A private collision world for pair tests that need no scene.
btCollisionWorld& PairTestWorld() {
    // Built on first use and kept for later calls. The order matters: each object takes pointers
    // to those above it, and statics are destroyed in reverse.
    static btDefaultCollisionConfiguration config;
    static btCollisionDispatcher dispatcher(&config);
    static btDbvtBroadphase broadphase;
    static btCollisionWorld world(&dispatcher, &broadphase, &config);
    return world;
}

}  // namespace

// Tests two colliders at the given poses instead of their current ones; only their scale comes
// from their transforms. On success, moving a by direction times distance separates the pair at
// the deepest point. Otherwise both outputs are zero.
bool PhysicsSystem::ComputePenetration(const Collider& a, Vector3 positionA, Quaternion rotationA, const Collider& b,
                                       Vector3 positionB, Quaternion rotationB, Vector3& direction, float& distance) {
    direction = Vector3::zero();
    distance = 0.0f;
    Vector3 scaleA = a.transform().lossyScale(), scaleB = b.transform().lossyScale();
    // The collision objects below keep plain pointers to these shapes, so both must live until the
    // test is done.
    auto shapeA = MakeShape(a, scaleA);
    auto shapeB = MakeShape(b, scaleB);
    btCollisionObject objA, objB;
    objA.setCollisionShape(shapeA.get());
    objB.setCollisionShape(shapeB.get());
    rotationA = rotationA.normalized();
    rotationB = rotationB.normalized();
    // The collider's centre offset is scaled and turned into world space here, using the rotation
    // normalized just above.
    objA.setWorldTransform(ToBt(positionA + rotationA * ScaledCenter(a, scaleA), rotationA));
    objB.setWorldTransform(ToBt(positionB + rotationB * ScaledCenter(b, scaleB), rotationB));
    DeepestPoint cb(&objA);
    PairTestWorld().contactPairTest(&objA, &objB, cb);
    // Surfaces that merely touch, at distance 0, do not count as penetrating.
    if (!cb.found || cb.depth >= 0.0f) return false;
    direction = FromBt(cb.normalTowardsA.normalized());
    // A signed distance of -0.2 is returned as a positive push of 0.2.
    distance = -cb.depth;
    return true;
}

}  // namespace engine
