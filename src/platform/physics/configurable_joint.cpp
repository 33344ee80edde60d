/*
 * Stores a joint's settings and tells the physics backend when they have changed. Enabling first
 * settles the connected anchor and then registers the joint; from then on m_entry links the two
 * sides, and setters store a value and flag that entry. Setters that influence where the anchors
 * meet recompute the connected anchor before flagging. The world anchor queries prefer the
 * simulated poses of the bodies and fall back to transforms.
 */
#include "platform/physics/configurable_joint.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {
using namespace physics_detail;

// The keys are the editor field names. Entries refer to members directly, so recomputing the
// connected anchor is left to OnEnable and the setters.
void ConfigurableJoint::DescribeFields(FieldTable<ConfigurableJoint>& t) {
    t.Field("m_connectedBody", &ConfigurableJoint::m_connectedBody);
    t.Field("m_anchor", &ConfigurableJoint::m_anchor);
    t.Field("m_connectedAnchor", &ConfigurableJoint::m_connectedAnchor);
    t.Field("m_autoConfigureConnectedAnchor", &ConfigurableJoint::m_autoConfigureConnectedAnchor);
    t.Field("m_axis", &ConfigurableJoint::m_axis);
    t.Field("m_secondaryAxis", &ConfigurableJoint::m_secondaryAxis);
    t.Field("m_xMotion", &ConfigurableJoint::m_xMotion);
    t.Field("m_yMotion", &ConfigurableJoint::m_yMotion);
    t.Field("m_zMotion", &ConfigurableJoint::m_zMotion);
    t.Field("m_angularXMotion", &ConfigurableJoint::m_angularXMotion);
    t.Field("m_angularYMotion", &ConfigurableJoint::m_angularYMotion);
    t.Field("m_angularZMotion", &ConfigurableJoint::m_angularZMotion);
    t.Field("m_linearLimit", &ConfigurableJoint::m_linearLimit);
    t.Field("m_lowAngularXLimit", &ConfigurableJoint::m_lowAngularXLimit);
    t.Field("m_highAngularXLimit", &ConfigurableJoint::m_highAngularXLimit);
    t.Field("m_angularYLimit", &ConfigurableJoint::m_angularYLimit);
    t.Field("m_angularZLimit", &ConfigurableJoint::m_angularZLimit);
    t.Field("m_enableCollision", &ConfigurableJoint::m_enableCollision);
}

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() {
    // Covers a joint destroyed while still registered; the entry itself knows its backend, so no
    // world lookup is needed.
    if (m_entry) m_entry->backend->RemoveJoint(m_entry);
}

namespace {
// An axis with almost no scale is left undivided instead of producing infinity: (2, 3, 4) by (2,
// 0, 1) gives (1, 3, 4).
Vector3 SafeDivide(Vector3 v, Vector3 s) {
    auto d = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

// The connected anchor is taken where the anchor is at the moment the joint is set up
// (enabled, given a body or an anchor), as the designer placed the two bodies.
void ConfigurableJoint::AutoConfigure() {
    if (!m_autoConfigureConnectedAnchor) return;
    Vector3 anchorWorld = transform().TransformPoint(m_anchor);
    Rigidbody* other = m_connectedBody.get();
    if (!other) {
        // Without a body the anchor stays in world space, which is how worldConnectedAnchor reads
        // it back.
        m_connectedAnchor = anchorWorld;
        return;
    }
    Transform& t = other->transform();
    // Undoes position, then rotation, then scale, the reverse of worldConnectedAnchor. For a body
    // at (1, 0, 0), unrotated with scale 2, a world anchor at (3, 0, 0) becomes (1, 0, 0), and 1 +
    // 1 * 2 leads back to 3.
    Vector3 local = Quaternion::Inverse(t.rotation()) * (anchorWorld - t.position());
    m_connectedAnchor = SafeDivide(local, t.lossyScale());
}

void ConfigurableJoint::OnEnable() {
    // Runs before the early returns, so the connected anchor is taken anew on every enable, even
    // in a world without physics.
    AutoConfigure();
    if (m_entry) return;
    PhysicsSystem* system = world().GetSystem<PhysicsSystem>();
    if (!system) return;
    system->backend().AddJoint(*this);
    // Has to follow AddJoint, since marking does nothing while there is no entry.
    MarkDirty();
}

void ConfigurableJoint::OnDisable() {
    if (m_entry) m_entry->backend->RemoveJoint(m_entry);
}

void ConfigurableJoint::OnDestroy() {
    if (m_entry) m_entry->backend->RemoveJoint(m_entry);
}

// The entry's flag picks out this joint and the backend's announces pending work. Both are plain
// flags, so many changes before a step count as one.
void ConfigurableJoint::MarkDirty() {
    if (!m_entry) return;
    m_entry->dirty = true;
    m_entry->backend->structureDirty = true;
}

Rigidbody* ConfigurableJoint::connectedBody() const { return m_connectedBody.get(); }

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    // The new body must be stored before AutoConfigure, which expresses the anchor in that body's
    // space. Null ties the joint to a fixed world point.
    m_connectedBody = Handle<Rigidbody>(body);
    AutoConfigure();
    MarkDirty();
}

void ConfigurableJoint::SetAnchor(Vector3 anchor) {
    m_anchor = anchor;
    // Moving the own anchor moves the meeting point, so the other side has to follow while
    // automatic mode is on.
    AutoConfigure();
    MarkDirty();
}

// In automatic mode this value lasts only until the next enable or the next setter that calls
// AutoConfigure.
void ConfigurableJoint::SetConnectedAnchor(Vector3 connectedAnchor) {
    m_connectedAnchor = connectedAnchor;
    MarkDirty();
}

void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool autoConfigure) {
    m_autoConfigureConnectedAnchor = autoConfigure;
    // Switching on recomputes at once from the current poses; switching off keeps the last
    // connected anchor.
    AutoConfigure();
    MarkDirty();
}

// Stored without normalising. The axes turn the joint frame but do not move its origin, so the
// connected anchor needs no update.
void ConfigurableJoint::SetAxis(Vector3 axis) {
    m_axis = axis;
    MarkDirty();
}

void ConfigurableJoint::SetSecondaryAxis(Vector3 axis) {
    m_secondaryAxis = axis;
    MarkDirty();
}

// None of the motion setters compares with the old value, so setting the same motion again still
// flags the joint.
void ConfigurableJoint::SetXMotion(ConfigurableJointMotion m) {
    m_xMotion = m;
    MarkDirty();
}
void ConfigurableJoint::SetYMotion(ConfigurableJointMotion m) {
    m_yMotion = m;
    MarkDirty();
}
void ConfigurableJoint::SetZMotion(ConfigurableJointMotion m) {
    m_zMotion = m;
    MarkDirty();
}
void ConfigurableJoint::SetAngularXMotion(ConfigurableJointMotion m) {
    m_angularXMotion = m;
    MarkDirty();
}
void ConfigurableJoint::SetAngularYMotion(ConfigurableJointMotion m) {
    m_angularYMotion = m;
    MarkDirty();
}
void ConfigurableJoint::SetAngularZMotion(ConfigurableJointMotion m) {
    m_angularZMotion = m;
    MarkDirty();
}

void ConfigurableJoint::SetLinearLimit(SoftJointLimit limit) {
    m_linearLimit = limit;
    MarkDirty();
}

// Both ends are set in one call, for example -30 and 45, and are neither sorted nor clamped.
void ConfigurableJoint::SetAngularXLimits(float lowDegrees, float highDegrees) {
    m_lowAngularXLimit = lowDegrees;
    m_highAngularXLimit = highDegrees;
    MarkDirty();
}

void ConfigurableJoint::SetAngularYLimit(float degrees) {
    m_angularYLimit = degrees;
    MarkDirty();
}

void ConfigurableJoint::SetAngularZLimit(float degrees) {
    m_angularZLimit = degrees;
    MarkDirty();
}

void ConfigurableJoint::SetEnableCollision(bool enable) {
    m_enableCollision = enable;
    MarkDirty();
}

// While the body is simulated its own pose is used instead of the transform's. That pose carries
// no scale, so the anchor is scaled by hand first.
Vector3 ConfigurableJoint::worldAnchor() const {
    Rigidbody* own = GetComponent<Rigidbody>();
    if (own && own->simulated()) {
        return own->position() + own->rotation() * Vector3::Scale(m_anchor, transform().lossyScale());
    }
    return transform().TransformPoint(m_anchor);
}

// Three cases: a world point as stored, a simulated body's pose, or the transform of a body that
// is not simulated. Comparing the result with worldAnchor shows how far the joint has been pulled
// apart.
Vector3 ConfigurableJoint::worldConnectedAnchor() const {
    Rigidbody* other = m_connectedBody.get();
    if (!other) return m_connectedAnchor;
    if (other->simulated()) {
        return other->position() +
               other->rotation() * Vector3::Scale(m_connectedAnchor, other->transform().lossyScale());
    }
    return other->transform().TransformPoint(m_connectedAnchor);
}

}  // namespace engine
