/*
 * Gives Bullet one directly computed contact for each capsule-box pair it processes. Registration
 * hands the dispatcher two creators, one per shape order, and each builds a pair object that keeps
 * a manifold until it is destroyed. A processing pass drops distant pairs early, then derives a
 * normal, a surface point and a depth in box space and turns them back to world space. The
 * manifold is made capsule first whatever order the bodies arrive in, so the swapped flag has to
 * match the order the creator was registered for.
 */
#include "platform/physics/capsule_box_collision.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <new>

namespace engine::physics_detail {
namespace {

// A point inside the box comes back unchanged, so a zero difference from the input is how callers
// recognise the inside case.
btVector3 ClampToBox(const btVector3& p, const btVector3& half) {
    return {btClamped(p.x(), -half.x(), half.x()), btClamped(p.y(), -half.y(), half.y()),
            btClamped(p.z(), -half.z(), half.z())};
}

// The parameter in [0, 1] of the point of segment a-b nearest the box.
btScalar NearestOnSegment(const btVector3& a, const btVector3& b, const btVector3& half) {
    // Squared length ranks distances the same way and saves a square root per sample.
    auto distance2 = [&](btScalar t) {
        const btVector3 p = a + (b - a) * t;
        return (p - ClampToBox(p, half)).length2();
    };
    btScalar lo = 0, hi = 1;
    // Each pass keeps two thirds of the interval, so 20 passes leave about 0.0003 of the segment's
    // length.
    for (int i = 0; i < 20; ++i) {
        const btScalar m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        // With a convex distance, a tie means a minimum lies at or below m2, so dropping the top
        // third loses nothing. A core parallel to a face can tie on every pass and then settles
        // towards end a.
        if (distance2(m1) <= distance2(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return (lo + hi) / 2;
}

class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped)
        : btActivatingCollisionAlgorithm(ci, body0, body1), m_swapped(swapped) {
        const btCollisionObject* capsule = (swapped ? body1 : body0)->getCollisionObject();
        const btCollisionObject* box = (swapped ? body0 : body1)->getCollisionObject();
        // Filtered pairs get no manifold, and every later method checks for that. Capsule goes
        // first here even when the bodies are swapped.
        if (m_dispatcher->needsCollision(capsule, box)) m_manifold = m_dispatcher->getNewManifold(capsule, box);
    }
    ~CapsuleBoxAlgorithm() override {
        if (m_manifold) m_dispatcher->releaseManifold(m_manifold);
    }
    CapsuleBoxAlgorithm(const CapsuleBoxAlgorithm&) = delete;
    CapsuleBoxAlgorithm& operator=(const CapsuleBoxAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        if (!m_manifold) return;
        const btCollisionObjectWrapper* capsuleWrap = m_swapped ? body1 : body0;
        const btCollisionObjectWrapper* boxWrap = m_swapped ? body0 : body1;
        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        // Must come before any contact is added or refreshed: the result works on this manifold
        // and compares its first body with its own to detect a swapped pair.
        result->setPersistentManifold(m_manifold);

        btVector3 core(0, 0, 0);
        // Bullet's half height leaves out the caps: radius 0.5 with a cylinder of 1 gives core
        // ends at +0.5 and -0.5.
        core[capsule->getUpAxis()] = capsule->getHalfHeight();
        const btTransform& capsulePose = capsuleWrap->getWorldTransform();
        const btTransform& boxPose = boxWrap->getWorldTransform();
        const btTransform toBox = boxPose.inverse() * capsulePose;
        const btVector3 a = toBox * core, b = toBox * -core;
        // The margin is included, so this is the box's full outer size.
        const btVector3 half = box->getHalfExtentsWithMargin();
        const btScalar radius = capsule->getRadius();
        // Contacts are kept slightly before touching, up to the distance at which the manifold
        // would drop them.
        const btScalar reach = radius + m_manifold->getContactBreakingThreshold();
        // Most pairs the broadphase hands over do not touch: the gap between the box and
        // the segment's bounding box rules them out before any search.
        btScalar gap2 = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar lo = std::fmin(a[i], b[i]), hi = std::fmax(a[i], b[i]);
            // At most one of the two differences is positive. With half 1 and a segment spanning
            // 1.5 to 2 they are 0.5 and -3, so the gap is 0.5; overlapping spans give a negative
            // value and add nothing.
            const btScalar gap = std::fmax(lo - half[i], -half[i] - hi);
            if (gap > 0) gap2 += gap * gap;
        }
        if (gap2 > reach * reach) {
            // Points left from earlier passes still need refreshing, or a pair that moved apart
            // would keep stale contacts.
            result->refreshContactPoints();
            return;
        }

        const btVector3 p = a + (b - a) * NearestOnSegment(a, b, half);
        btVector3 onBox = ClampToBox(p, half);
        btVector3 normal = p - onBox;
        btScalar depth;
        const btScalar distance2 = normal.length2();
        // At zero distance there is no direction to normalise, so the normal has to come from a
        // face instead.
        if (distance2 > SIMD_EPSILON * SIMD_EPSILON) {
            const btScalar distance = std::sqrt(distance2);
            depth = distance - radius;
            normal /= distance;
        } else {
            // The core is inside the box: out through the nearest face.
            int axis = 0;
            // With half (1, 1, 1) and p (0.2, -0.9, 0) the gaps are 0.8, 0.1 and 1: y wins, the
            // normal is -y, the surface point has y = -1 and the depth is -0.1 minus the radius.
            btScalar least = half[0] - std::fabs(p[0]);
            for (int i = 1; i < 3; ++i) {
                const btScalar gap = half[i] - std::fabs(p[i]);
                if (gap < least) {
                    least = gap;
                    axis = i;
                }
            }
            normal.setValue(0, 0, 0);
            normal[axis] = p[axis] < 0 ? btScalar(-1) : btScalar(1);
            onBox = p;
            onBox[axis] = normal[axis] * half[axis];
            depth = -least - radius;
        }
        if (depth < m_manifold->getContactBreakingThreshold()) {
            // The manifold's order is capsule then box: the normal and point are the box's.
            result->addContactPoint(boxPose.getBasis() * normal, boxPose * onBox, depth);
        }
        // Recomputes the stored points from the current poses and drops those that have separated
        // or slid too far.
        result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // A fraction of 1 leaves the whole step available: this algorithm never shortens motion.
        return btScalar(1);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (m_manifold) manifolds.push_back(m_manifold);
    }

private:
    btPersistentManifold* m_manifold = nullptr;
    bool m_swapped;
};

struct CapsuleBoxCreateFunc : public btCollisionAlgorithmCreateFunc {
    explicit CapsuleBoxCreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        // The storage belongs to the dispatcher, hence placement new rather than an ordinary
        // allocation.
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
        return new (memory) CapsuleBoxAlgorithm(ci, body0, body1, m_swapped);
    }
};

}  // namespace

// Call this before the dispatcher meets its first capsule-box pair, because an existing pair keeps
// the algorithm it was created with. The creators hold nothing but their order flag, so several
// dispatchers can share them.
void RegisterCapsuleBoxCollision(btCollisionDispatcher& dispatcher) {
    // Dispatchers keep the functions by pointer for their whole life.
    static CapsuleBoxCreateFunc capsuleFirst(false), boxFirst(true);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleFirst);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxFirst);
}

}  // namespace engine::physics_detail
