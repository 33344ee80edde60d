// Configurable joints on Bullet's six-axis constraint.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics_detail {
namespace {

// Limits push back hard: a carried item must not sag far from the hand.
constexpr float kStopErp = 0.8f;

// Builds a right-handed frame whose matrix columns are the joint's axes. The main axis wins: z is
// square to both inputs, then y is recomputed, so the secondary axis need not be perpendicular.
// Axis (1,0,0) with secondary (1,1,0) gives z = (0,0,1) and y = (0,1,0).
btMatrix3x3 JointBasis(Vector3 axis, Vector3 secondary) {
    btVector3 x = ToBt(axis);
    // Normalizing a zero axis would divide by zero, so it falls back to the x axis.
    if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 y = ToBt(secondary);
    btVector3 z = x.cross(y);
    if (z.length2() < 1e-12f) {
        // Secondary axis parallel to the main one: pick any perpendicular.
        btVector3 any = std::fabs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
        // A zero secondary axis ends up here too. The helper axis is never close to parallel with
        // x, so this cross product cannot vanish.
        z = x.cross(any);
    }
    z.normalize();
    y = z.cross(x);
    // The constructor takes its values row by row, hence the interleaving that puts x, y and z
    // into columns.
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// Turns one axis's motion into a bound pair for Bullet. The outputs start as "no limit", so a
// value outside the three cases leaves the axis free. Limited bounds must arrive in order, as lo
// above hi would also read as free.
void MotionLimits(ConfigurableJointMotion m, float lo, float hi, float& outLo, float& outHi) {
    outLo = 1.0f;
    outHi = -1.0f;
    switch (m) {
        case ConfigurableJointMotion::Locked: outLo = outHi = 0.0f; break;
        case ConfigurableJointMotion::Limited:
            outLo = lo;
            outHi = hi;
            break;
        case ConfigurableJointMotion::Free:
            // Bullet reads a lower bound above the upper one as no limit.
            outLo = 1.0f;
            outHi = -1.0f;
            break;
    }
}

}  // namespace

// Undoes BuildJoint but keeps the entry itself for a later rebuild. On a joint that was never
// built, or already torn down, it changes nothing.
void Backend::DestroyConstraint(JointEntry& j) {
    if (j.constraint) {
        // The world holds a plain pointer, so the constraint must leave it before being freed.
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    for (BodyEntry* body : {j.a, j.b}) {
        if (body) body->joints.erase(std::remove(body->joints.begin(), body->joints.end(), &j), body->joints.end());
    }
    j.a = j.b = nullptr;
}

// Rebuilds the joint from the component's current settings. The old constraint goes first and the
// dirty flag is already cleared, so an early return below leaves no constraint and no pending
// rebuild.
void Backend::BuildJoint(JointEntry& j) {
    j.dirty = false;
    DestroyConstraint(j);
    ConfigurableJoint& cj = *j.joint;
    Rigidbody* own = cj.GetComponent<Rigidbody>();
    if (!own) {
        if (!j.reportedMissingBody)
            Log::Error(cj.gameObject().Path(), "ConfigurableJoint needs a Rigidbody on its object");
        // Remembered so that repeated rebuilds log the missing body once.
        j.reportedMissingBody = true;
        return;
    }
    if (!own->m_entry || own->m_entry->backend != this) return;  // built once the body is simulated
    // A connected body that was destroyed leaves the joint slack rather than pinning
    // the body to the world where it happens to be.
    if (cj.m_connectedBody.id().valid() && !cj.m_connectedBody.get()) return;
    Rigidbody* other = cj.m_connectedBody.get();
    if (other && (!other->m_entry || other->m_entry->backend != this)) return;
    if (other == own) {
        Log::Error(cj.gameObject().Path(), "ConfigurableJoint is connected to its own body");
        return;
    }
    using M = ConfigurableJointMotion;
    // Linear x, y, z and then angular x, y, z: the same order as Bullet's axis indices 0 to 5.
    const M motions[6] = {cj.m_xMotion,        cj.m_yMotion,        cj.m_zMotion,
                          cj.m_angularXMotion, cj.m_angularYMotion, cj.m_angularZMotion};
    bool anyHeld = false;
    for (M m : motions) anyHeld = anyHeld || m != M::Free;
    if (!anyHeld) return;  // constrains nothing: no solver work

    BodyEntry* a = own->m_entry;
    BodyEntry* b = other ? other->m_entry : nullptr;
    Transform& ta = own->transform();
    btTransform worldA = ToBt(ta.position(), ta.rotation());
    // Bullet bodies carry no scale, so it is baked into the anchor: (0,1,0) on an object scaled by
    // 2 becomes (0,2,0).
    btTransform frameA(JointBasis(cj.m_axis, cj.m_secondaryAxis), ToBt(Vector3::Scale(cj.m_anchor, ta.lossyScale())));
    btTransform anchorWorld = worldA * frameA;
    btTransform frameB;
    if (b) {
        Transform& tb = other->transform();
        btTransform worldB = ToBt(tb.position(), tb.rotation());
        Vector3 scaleB = tb.lossyScale();
        frameB.setOrigin(ToBt(Vector3::Scale(cj.m_connectedAnchor, scaleB)));
        // Expresses A's joint axes in B's space; the transpose is the inverse of a pure rotation.
        // Both frames therefore coincide in rotation now, making the pose at build time the zero
        // of the angular limits.
        frameB.setBasis(worldB.getBasis().transpose() * anchorWorld.getBasis());
    } else {
        // With no connected body the other side is Bullet's fixed body, so the connected anchor is
        // a world position.
        frameB.setOrigin(ToBt(cj.m_connectedAnchor));
        frameB.setBasis(anchorWorld.getBasis());
    }
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    bool ballJoint = motions[0] == M::Locked && motions[1] == M::Locked && motions[2] == M::Locked &&
                     motions[3] == M::Free && motions[4] == M::Free && motions[5] == M::Free;
    if (ballJoint) {
        // Only the anchors held together: a ball joint, a third of the solver work.
        j.constraint =
            std::make_unique<btPoint2PointConstraint>(*a->body, bodyB, frameA.getOrigin(), frameB.getOrigin());
    } else {
        auto six = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, bodyB, frameA, frameB);
        btGeneric6DofSpring2Constraint& c = *six;
        float limit = std::fabs(cj.m_linearLimit.limit);
        btVector3 lo, hi;
        for (int i = 0; i < 3; ++i) {
            float l = 0.0f, h = 0.0f;
            MotionLimits(motions[i], -limit, limit, l, h);
            lo[i] = l;
            hi[i] = h;
        }
        c.setLinearLowerLimit(lo);
        c.setLinearUpperLimit(hi);
        const float d2r = Mathf::Deg2Rad;
        float aLo[3] = {0, 0, 0}, aHi[3] = {0, 0, 0};
        MotionLimits(motions[3], cj.m_lowAngularXLimit * d2r, cj.m_highAngularXLimit * d2r, aLo[0], aHi[0]);
        // The middle axis of the rotation order cannot reach a quarter turn.
        float yl = std::fmin(std::fabs(cj.m_angularYLimit), 89.0f) * d2r;
        // A Y limit of 120 degrees is cut to 89, giving about -1.553 to 1.553 radians.
        MotionLimits(motions[4], -yl, yl, aLo[1], aHi[1]);
        float zl = std::fabs(cj.m_angularZLimit) * d2r;
        MotionLimits(motions[5], -zl, zl, aLo[2], aHi[2]);
        c.setAngularLowerLimit(btVector3(aLo[0], aLo[1], aLo[2]));
        c.setAngularUpperLimit(btVector3(aHi[0], aHi[1], aHi[2]));
        for (int i = 0; i < 3; ++i) c.setBounce(i, Mathf::Clamp01(cj.m_linearLimit.bounciness));
        for (int i = 0; i < 6; ++i) c.setParam(BT_CONSTRAINT_STOP_ERP, kStopErp, i);
        j.constraint = std::move(six);
    }
    btTypedConstraint& c = *j.constraint;
    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    world.addConstraint(&c, !cj.m_enableCollision);
    // A sleeping body would not react to its new constraint until something else woke it.
    a->body->activate(true);
    if (b) b->body->activate(true);
    j.a = a;
    j.b = b;
    // Both bodies now point at this entry, so it must keep its address until DestroyConstraint
    // unlinks it.
    a->joints.push_back(&j);
    if (b) b->joints.push_back(&j);
}

}  // namespace engine::physics_detail
