#pragma once
// A joint between the body on this object and connectedBody (or a fixed point of the
// world when connectedBody is empty), with each linear and angular axis of the joint
// frame locked, limited or free.
//
// The joint frame: origin at anchor (local to this object), x along axis, y along
// secondaryAxis. connectedAnchor is the matching point in the connected body's local
// space (world space without a connected body); with autoConfigureConnectedAnchor it
// is computed when the joint is enabled or given a new body or anchor, so the two
// points coincide at that moment.
// Linear limits are per axis: a limited axis keeps the anchors within linearLimit.limit
// of each other along it. Angular limits are in degrees.
// Changing the connected body, a motion or a limit rebuilds the joint before the next step.
//
// Editor fields: "m_connectedBody" (object reference), "m_anchor", "m_connectedAnchor",
// "m_autoConfigureConnectedAnchor", "m_axis", "m_secondaryAxis", "m_xMotion",
// "m_yMotion", "m_zMotion", "m_angularXMotion", "m_angularYMotion", "m_angularZMotion"
// ("Locked", "Limited", "Free"), "m_linearLimit" {"limit", "bounciness",
// "contactDistance"}, "m_lowAngularXLimit", "m_highAngularXLimit", "m_angularYLimit",
// "m_angularZLimit" (degrees), "m_enableCollision".
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
struct Backend;
struct JointEntry;
}  // namespace physics_detail

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };

template <>
struct EnumNames<ConfigurableJointMotion> {
    static constexpr bool defined = true;
    static constexpr std::pair<ConfigurableJointMotion, const char*> values[] = {
        {ConfigurableJointMotion::Locked, "Locked"},
        {ConfigurableJointMotion::Limited, "Limited"},
        {ConfigurableJointMotion::Free, "Free"},
    };
};

struct SoftJointLimit {
    float limit = 0.0f;            // distance (linear) or degrees (angular)
    float bounciness = 0.0f;       // 0..1
    float contactDistance = 0.0f;  // slack allowed past the limit before it pushes back
    static void DescribeFields(FieldTable<SoftJointLimit>& t) {
        t.Field("limit", &SoftJointLimit::limit);
        t.Field("bounciness", &SoftJointLimit::bounciness);
        t.Field("contactDistance", &SoftJointLimit::contactDistance);
    }
};

class ConfigurableJoint : public Component {
public:
    static void DescribeFields(FieldTable<ConfigurableJoint>& t);

    ConfigurableJoint();
    ~ConfigurableJoint() override;

    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    Vector3 anchor() const { return m_anchor; }
    void SetAnchor(Vector3 anchor);
    Vector3 connectedAnchor() const { return m_connectedAnchor; }
    void SetConnectedAnchor(Vector3 connectedAnchor);
    bool autoConfigureConnectedAnchor() const { return m_autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    Vector3 axis() const { return m_axis; }
    void SetAxis(Vector3 axis);
    Vector3 secondaryAxis() const { return m_secondaryAxis; }
    void SetSecondaryAxis(Vector3 axis);

    ConfigurableJointMotion xMotion() const { return m_xMotion; }
    ConfigurableJointMotion yMotion() const { return m_yMotion; }
    ConfigurableJointMotion zMotion() const { return m_zMotion; }
    void SetXMotion(ConfigurableJointMotion m);
    void SetYMotion(ConfigurableJointMotion m);
    void SetZMotion(ConfigurableJointMotion m);
    ConfigurableJointMotion angularXMotion() const { return m_angularXMotion; }
    ConfigurableJointMotion angularYMotion() const { return m_angularYMotion; }
    ConfigurableJointMotion angularZMotion() const { return m_angularZMotion; }
    void SetAngularXMotion(ConfigurableJointMotion m);
    void SetAngularYMotion(ConfigurableJointMotion m);
    void SetAngularZMotion(ConfigurableJointMotion m);

    SoftJointLimit linearLimit() const { return m_linearLimit; }
    void SetLinearLimit(SoftJointLimit limit);
    float lowAngularXLimit() const { return m_lowAngularXLimit; }
    float highAngularXLimit() const { return m_highAngularXLimit; }
    float angularYLimit() const { return m_angularYLimit; }
    float angularZLimit() const { return m_angularZLimit; }
    void SetAngularXLimits(float lowDegrees, float highDegrees);
    void SetAngularYLimit(float degrees);
    void SetAngularZLimit(float degrees);
    bool enableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool enable);

    // World positions of the two anchor points (equal while the joint holds exactly).
    Vector3 worldAnchor() const;
    Vector3 worldConnectedAnchor() const;
    // True while the joint acts in the simulation.
    bool simulated() const { return m_entry != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend struct physics_detail::JointEntry;
    friend struct physics_detail::Backend;
    void MarkDirty();
    void AutoConfigure();

    Handle<Rigidbody> m_connectedBody;
    Vector3 m_anchor;
    Vector3 m_connectedAnchor;
    bool m_autoConfigureConnectedAnchor = true;
    Vector3 m_axis = Vector3::right();
    Vector3 m_secondaryAxis = Vector3::up();
    ConfigurableJointMotion m_xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit m_linearLimit;
    float m_lowAngularXLimit = 0.0f;
    float m_highAngularXLimit = 0.0f;
    float m_angularYLimit = 0.0f;
    float m_angularZLimit = 0.0f;
    bool m_enableCollision = false;
    physics_detail::JointEntry* m_entry = nullptr;
};

}  // namespace engine
