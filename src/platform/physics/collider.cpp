/*
 * Turns collider settings into Bullet shapes and keeps the physics backend informed about each
 * collider. Enabling registers the component with its world's backend, and m_entry is the link
 * between the two while it is simulated. Setters store their value first and then flag the entry,
 * which leaves the rebuilding to the backend. Bounds and nearest points are worked out from the
 * transform with the same size helpers the shapes use, so they agree with the simulated shape and
 * need no entry.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {
using namespace physics_detail;

namespace {

// Floor for sizes, so a zero size or zero scale still yields a shape with some thickness.
constexpr float kMinExtent = 1e-4f;

// Mirrored objects have negative scale; sizes need only its magnitude.
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

struct CapsuleDims {
    int axis;
    float radius;
    float height;  // end to end, at least 2 * radius
};

// Expects a scale without negative parts. The radius follows the larger of the two scales across
// the axis, the height follows the one along it. Radius 0.5 and height 2 along Y with scale (2, 1,
// 1) give radius 1 and height 2, which is a plain sphere.
CapsuleDims Capsule(const CapsuleCollider& c, Vector3 s) {
    // DescribeFields exposes m_direction itself, so a value set that way has not passed the range
    // check in SetDirection.
    int axis = std::clamp(c.direction(), 0, 2);
    float r = std::fabs(c.radius());
    float other = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (i != axis) other = std::fmax(other, s[i]);
    }
    r *= other;
    float h = std::fabs(c.height()) * s[axis];
    // The radius is floored before the height is compared with it, so the height covers both caps
    // even at the minimum size.
    r = std::fmax(r, kMinExtent);
    return {axis, r, std::fmax(h, 2.0f * r)};
}

// Half sizes of the shape along its object's local axes (scale applied).
Vector3 LocalHalfExtents(const Collider& c, Vector3 s) {
    switch (c.shape()) {
        case ColliderShape::Box:
            return Vector3::Max(Vector3::Scale(Abs(static_cast<const BoxCollider&>(c).size()), s) * 0.5f,
                                Vector3(kMinExtent, kMinExtent, kMinExtent));
        case ColliderShape::Sphere: {
            // A sphere cannot stretch, so the largest of the three scales sets its radius.
            float r = std::fmax(
                std::fabs(static_cast<const SphereCollider&>(c).radius()) * std::fmax(s.x, std::fmax(s.y, s.z)),
                kMinExtent);
            return {r, r, r};
        }
        case ColliderShape::Capsule: {
            CapsuleDims d = Capsule(static_cast<const CapsuleCollider&>(c), s);
            Vector3 h(d.radius, d.radius, d.radius);
            h[d.axis] = d.height * 0.5f;
            return h;
        }
    }
    return {};
}

}  // namespace

namespace physics_detail {

// Builds the shape around its own origin; the collider's centre offset is not part of it and comes
// from ScaledCenter. The caller owns the result.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Vector3 scale) {
    Vector3 s = Abs(scale);
    switch (c.shape()) {
        case ColliderShape::Box: {
            Vector3 half = LocalHalfExtents(c, s);
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The rounding margin must stay inside thin boxes.
            float smallest = std::fmin(half.x, std::fmin(half.y, half.z));
            // Half sizes from 0.16 up get the full 0.04; a smallest half size of 0.1 gets 0.025.
            // Bullet keeps the outer size when a box's margin changes.
            box->setMargin(std::fmin(0.04f, smallest * 0.25f));
            return box;
        }
        case ColliderShape::Sphere: return std::make_unique<btSphereShape>(LocalHalfExtents(c, s).x);
        case ColliderShape::Capsule: {
            CapsuleDims d = Capsule(static_cast<const CapsuleCollider&>(c), s);
            // Bullet wants the length between the cap centres: height 2 with radius 0.5 gives 1.
            // Capsule() keeps this from going negative.
            float cylinder = d.height - 2.0f * d.radius;
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, cylinder);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, cylinder);
            return std::make_unique<btCapsuleShape>(d.radius, cylinder);
        }
    }
    return std::make_unique<btSphereShape>(kMinExtent);
}

// Uses the signed scale, unlike the sizes, so mirroring an object also mirrors its offset.
Vector3 ScaledCenter(const Collider& c, Vector3 scale) { return Vector3::Scale(c.center(), scale); }

}  // namespace physics_detail

// The strings are the editor field names, and each entry points at the member itself, so the
// clamping and dirty marking in the setters are not part of it.
void Collider::DescribeFields(FieldTable<Collider>& t) {
    t.Field("m_isTrigger", &Collider::m_isTrigger);
    t.Field("m_center", &Collider::m_center);
    t.Field("m_friction", &Collider::m_friction);
    t.Field("m_bounciness", &Collider::m_bounciness);
}

void BoxCollider::DescribeFields(FieldTable<BoxCollider>& t) {
    t.Inherit<Collider>();
    t.Field("m_size", &BoxCollider::m_size);
}

void SphereCollider::DescribeFields(FieldTable<SphereCollider>& t) {
    t.Inherit<Collider>();
    t.Field("m_radius", &SphereCollider::m_radius);
}

void CapsuleCollider::DescribeFields(FieldTable<CapsuleCollider>& t) {
    t.Inherit<Collider>();
    t.Field("m_radius", &CapsuleCollider::m_radius);
    t.Field("m_height", &CapsuleCollider::m_height);
    t.Field("m_direction", &CapsuleCollider::m_direction);
}

// Covers a collider destroyed while still registered, so the backend is not left with an entry for
// a dead component.
Collider::~Collider() {
    if (m_entry) m_entry->backend->RemoveCollider(m_entry);
}

void Collider::OnEnable() {
    if (m_entry) return;
    PhysicsSystem* system = world().GetSystem<PhysicsSystem>();
    if (!system) {
        // One warning for the whole process, not one per collider or world. The collider simply
        // stays unsimulated.
        static bool warned = false;
        if (!warned)
            Log::Warning("Collider on '" + gameObject().Path() +
                         "': this world has no physics (engine::InstallPhysics)");
        warned = true;
        return;
    }
    system->backend().AddCollider(*this);
}

void Collider::OnDisable() {
    if (m_entry) m_entry->backend->RemoveCollider(m_entry);
}

void Collider::OnDestroy() {
    if (m_entry) m_entry->backend->RemoveCollider(m_entry);
}

// Two flags are needed: the entry's says which shape is stale, the backend's says there is work at
// all. Without an entry the stored fields are enough.
void Collider::MarkShapeDirty() {
    if (!m_entry) return;
    m_entry->shapeDirty = true;
    m_entry->backend->structureDirty = true;
}

void Collider::SetIsTrigger(bool isTrigger) {
    // Setting the same value again must not end touches that are still going on.
    if (m_isTrigger == isTrigger) return;
    m_isTrigger = isTrigger;
    if (m_entry) {
        // Touching pairs change meaning (contact or overlap): end them now.
        m_entry->backend->SendExitsFor(m_entry);
        m_entry->backend->QueueResolve(*m_entry);
    }
}

void Collider::SetCenter(Vector3 center) {
    m_center = center;
    MarkShapeDirty();
}

void Collider::SetFriction(float friction) {
    // Negative values become 0, and so does NaN, because fmax returns its other argument.
    m_friction = std::fmax(0.0f, friction);
    MarkShapeDirty();
}

void Collider::SetBounciness(float bounciness) {
    m_bounciness = Mathf::Clamp01(bounciness);
    MarkShapeDirty();
}

// The body recorded in the entry wins. Without an entry, or when the entry has no body, the
// hierarchy decides.
Rigidbody* Collider::attachedRigidbody() const {
    if (m_entry) return m_entry->body ? m_entry->body->rigidbody : FindBodyAbove();
    return FindBodyAbove();
}

// Starts at the collider's own object. A disabled body does not stop the search, which goes on to
// the parents.
Rigidbody* Collider::FindBodyAbove() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    Vector3 s = Abs(t.lossyScale());
    Quaternion q = t.rotation();
    Vector3 half = LocalHalfExtents(*this, s);
    Vector3 ex = q * Vector3(1, 0, 0), ey = q * Vector3(0, 1, 0), ez = q * Vector3(0, 0, 1);
    Bounds b;
    b.center = t.position() + q * ScaledCenter(*this, t.lossyScale());
    // Each world axis sums the reach of the three rotated half sizes. Half sizes (2, 1, 1) turned
    // 90 degrees about Z give (1, 2, 1). Spheres and capsules are treated as their enclosing
    // boxes, so a turned one gets a looser fit.
    b.extents = {std::fabs(ex.x) * half.x + std::fabs(ey.x) * half.y + std::fabs(ez.x) * half.z,
                 std::fabs(ex.y) * half.x + std::fabs(ey.y) * half.y + std::fabs(ez.y) * half.z,
                 std::fabs(ex.z) * half.x + std::fabs(ey.z) * half.y + std::fabs(ez.z) * half.z};
    return b;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    const Transform& t = transform();
    Vector3 s = Abs(t.lossyScale());
    Quaternion q = t.rotation();
    Vector3 center = t.position() + q * ScaledCenter(*this, t.lossyScale());
    // Only position and rotation are undone; the scale is already in the half sizes, so distances
    // stay in world units.
    Vector3 local = Quaternion::Inverse(q) * (position - center);
    Vector3 half = LocalHalfExtents(*this, s);
    Vector3 nearest;
    switch (shape()) {
        case ColliderShape::Box:
            nearest = {Mathf::Clamp(local.x, -half.x, half.x), Mathf::Clamp(local.y, -half.y, half.y),
                       Mathf::Clamp(local.z, -half.z, half.z)};
            break;
        case ColliderShape::Sphere:
            // The inside test also keeps the exact centre, which has no direction, from being
            // normalised.
            nearest = local.sqrMagnitude() <= half.x * half.x ? local : local.normalized() * half.x;
            break;
        case ColliderShape::Capsule: {
            CapsuleDims d = Capsule(static_cast<const CapsuleCollider&>(*this), s);
            // For radius 0.5 and height 2 along Y the reach is 0.5. A local point (2, 0.3, 0) has
            // its core point at (0, 0.3, 0) and its nearest surface point at (0.5, 0.3, 0).
            float reach = d.height * 0.5f - d.radius;
            Vector3 core;
            core[d.axis] = Mathf::Clamp(local[d.axis], -reach, reach);
            Vector3 off = local - core;
            nearest = off.sqrMagnitude() <= d.radius * d.radius ? local : core + off.normalized() * d.radius;
            break;
        }
    }
    return center + q * nearest;
}

// Stored as given; sign and minimum size are dealt with when the half extents are computed, and
// the getter returns the raw value. The radius and height setters below work the same way.
void BoxCollider::SetSize(Vector3 size) {
    m_size = size;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float radius) {
    m_radius = radius;
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = height;
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int direction) {
    // A bad direction is logged and the previous one stays in force, with no rebuild.
    if (direction < 0 || direction > 2) {
        Log::Error(gameObject().Path(), "CapsuleCollider direction must be 0 (X), 1 (Y) or 2 (Z)");
        return;
    }
    m_direction = direction;
    MarkShapeDirty();
}

}  // namespace engine
