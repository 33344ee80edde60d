#pragma once
// A simulated body. Colliders on the same object and on children without a body of
// their own give it its shape; without any collider it is a point mass.
//
// Modes: dynamic (moved by forces, contacts and gravity; physics writes its transform
// after every step), kinematic (moved only by its transform or MovePosition/MoveRotation,
// pushes dynamic bodies, is not pushed). Colliders with no body are static scenery.
//
// Transform sync: before each step a kinematic body takes its transform's world pose;
// a dynamic body whose transform was moved by code since the last step is teleported
// there (keeping its velocity). Set keepPoseWhenParentMoves for parts that should lag
// behind a moving parent (ragdoll limbs): only a change of their own local pose then
// teleports them.
//
// Velocity, AddForce and the other setters take effect at once; forces are applied
// over the next step. Angular velocity is in radians per second, like the solver's.
//
// Editor fields: "m_mass", "m_drag", "m_angularDrag", "m_useGravity", "m_isKinematic",
// "m_constraints" (RigidbodyConstraints as a number or a name such as "FreezeRotation"),
// "m_maxAngularVelocity", "m_keepPoseWhenParentMoves", "m_collisionGroup".
#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/quaternion.h"
#include "platform/core/vector.h"

namespace engine {

enum class ForceMode {
    Force = 0,           // mass * distance / time^2, over the step
    Impulse = 1,         // mass * distance / time, at once
    VelocityChange = 2,  // distance / time, at once, whatever the mass
    Acceleration = 5,    // distance / time^2, over the step, whatever the mass
};

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

template <>
struct EnumNames<RigidbodyConstraints> {
    static constexpr bool defined = true;
    static constexpr std::pair<RigidbodyConstraints, const char*> values[] = {
        {RigidbodyConstraints::None, "None"},
        {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
        {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
        {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
        {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
        {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
        {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
        {RigidbodyConstraints::FreezePosition, "FreezePosition"},
        {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
        {RigidbodyConstraints::FreezeAll, "FreezeAll"},
    };
};

namespace physics_detail {
struct Backend;
struct BodyEntry;
}  // namespace physics_detail

class Rigidbody : public Component {
public:
    static void DescribeFields(FieldTable<Rigidbody>& t);

    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    void SetMass(float mass);
    // Linear drag per second: each step the velocity is divided by (1 + drag * dt).
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float angularDrag);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);
    bool isKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool isKinematic);
    RigidbodyConstraints constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    float maxAngularVelocity() const { return m_maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    bool keepPoseWhenParentMoves() const { return m_keepPoseWhenParentMoves; }
    void SetKeepPoseWhenParentMoves(bool keep) { m_keepPoseWhenParentMoves = keep; }
    // Bodies (and their colliders and triggers) sharing a non-zero group never touch
    // each other: the parts of one ragdoll and the body they follow.
    int collisionGroup() const { return m_collisionGroup; }
    void SetCollisionGroup(int group);

    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // The body's pose in the simulation (equal to the transform right after a step).
    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic: the pose to reach in the next step (pushing what is in the way).
    // Dynamic: teleports at once, keeping the velocity.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // True while the body takes part in the simulation (enabled in an active object
    // of a world with physics).
    bool simulated() const { return m_entry != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class ConfigurableJoint;
    friend struct physics_detail::BodyEntry;
    friend struct physics_detail::Backend;

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    bool m_keepPoseWhenParentMoves = false;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    float m_maxAngularVelocity = 7.0f;
    int m_collisionGroup = 0;
    // Values set while not simulated, handed to the body when it registers.
    Vector3 m_pendingVelocity;
    Vector3 m_pendingAngularVelocity;
    physics_detail::BodyEntry* m_entry = nullptr;
};

}  // namespace engine
