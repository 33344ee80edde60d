#pragma once
// Collision shapes. A collider belongs to the nearest enabled Rigidbody on its object
// or above it; without one it is static scenery. A trigger takes no part in contacts:
// it reports OnTriggerEnter / OnTriggerExit to the components of both objects (and of
// the objects holding their bodies) after the step in which real overlap began or ended.
// Two static colliders never report anything to each other.
//
// Sizes are in the object's local space and follow its scale. Changing a collider
// (size, centre, trigger flag, enabling) takes effect at the next step or query.
//
// Editor fields, every collider: "m_isTrigger", "m_center", "m_friction" (0.6),
// "m_bounciness" (0). BoxCollider: "m_size". SphereCollider: "m_radius".
// CapsuleCollider: "m_radius", "m_height" (end to end), "m_direction" (0 = X, 1 = Y, 2 = Z).
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"
#include "platform/physics/bounds.h"
#include "platform/physics/collision.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
struct Backend;
struct ColliderEntry;
}  // namespace physics_detail

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
public:
    static void DescribeFields(FieldTable<Collider>& t);
    ~Collider() override;

    virtual ColliderShape shape() const = 0;

    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger);
    Vector3 center() const { return m_center; }
    void SetCenter(Vector3 center);
    float friction() const { return m_friction; }
    void SetFriction(float friction);
    float bounciness() const { return m_bounciness; }
    void SetBounciness(float bounciness);

    // The body this collider moves with, or null for static scenery.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider (empty box at the object when not simulated).
    Bounds bounds() const;
    // The world point of the collider nearest to position (position itself when inside).
    Vector3 ClosestPoint(Vector3 position) const;
    bool simulated() const { return m_entry != nullptr; }

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The shape changed: rebuild it before the next step or query.
    void MarkShapeDirty();

private:
    Rigidbody* FindBodyAbove() const;
    friend class PhysicsSystem;
    friend struct physics_detail::ColliderEntry;
    friend struct physics_detail::Backend;

    bool m_isTrigger = false;
    Vector3 m_center;
    float m_friction = 0.6f;
    float m_bounciness = 0.0f;
    physics_detail::ColliderEntry* m_entry = nullptr;
};

class BoxCollider : public Collider {
public:
    static void DescribeFields(FieldTable<BoxCollider>& t);
    ColliderShape shape() const override { return ColliderShape::Box; }
    Vector3 size() const { return m_size; }
    void SetSize(Vector3 size);

private:
    Vector3 m_size = Vector3::one();
};

class SphereCollider : public Collider {
public:
    static void DescribeFields(FieldTable<SphereCollider>& t);
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    float radius() const { return m_radius; }
    void SetRadius(float radius);

private:
    float m_radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    static void DescribeFields(FieldTable<CapsuleCollider>& t);
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    // End to end, caps included; never less than twice the radius in effect.
    float height() const { return m_height; }
    void SetHeight(float height);
    // Axis of the capsule in local space: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return m_direction; }
    void SetDirection(int direction);

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

}  // namespace engine
