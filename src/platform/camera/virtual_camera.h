#pragma once
// A virtual camera: where the real camera should be and where it should look. It
// follows a target from a follow offset with damping per axis and looks at a look-at
// target; the CameraBrain on the real camera picks the live virtual camera (the
// enabled one with the highest priority; among equals the one enabled last) and
// copies its pose onto the real camera every LateUpdate.
//
// Follow. The wanted position is the follow target's position plus the offset, the
// offset in world axes (WorldSpace) or turned with the target's yaw
// (LockToTargetWithWorldUp). Each frame the camera closes the gap to the wanted
// position on each axis of that frame; damping d (seconds) leaves 1 % of a gap after
// d seconds of scaled time, 0 keeps no gap at all. A camera that becomes live, or
// whose target changes, starts at the wanted position.
//
// Aim. With a look-at target the camera turns to face it (world up); without one it
// keeps its own transform's rotation. Without a follow target it stays where its own
// transform is. The pose is written to the virtual camera's own transform too.
//
// Virtual cameras carry no lens: the real camera's field of view is its own, so code
// that widens the view writes the Camera directly.
//
// Editor fields: "m_priority" (int), "m_follow", "m_lookAt" (object references),
// "m_followOffset" ([x, y, z]), "m_damping" ([x, y, z] seconds), "m_bindingMode"
// ("WorldSpace" | "LockToTargetWithWorldUp").
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/quaternion.h"

namespace engine {

enum class FollowBindingMode { WorldSpace, LockToTargetWithWorldUp };

template <>
struct EnumNames<FollowBindingMode> {
    static constexpr bool defined = true;
    static constexpr std::pair<FollowBindingMode, const char*> values[] = {
        {FollowBindingMode::WorldSpace, "WorldSpace"},
        {FollowBindingMode::LockToTargetWithWorldUp, "LockToTargetWithWorldUp"},
    };
};

// The share of a gap that damping d (seconds) closes in dt seconds.
float FollowDampingFactor(float damping, float dt);

class VirtualCamera : public Component {
public:
    static void DescribeFields(FieldTable<VirtualCamera>& t) {
        t.Field("m_priority", &VirtualCamera::m_priority)
            .Field("m_follow", &VirtualCamera::m_follow)
            .Field("m_lookAt", &VirtualCamera::m_lookAt)
            .Field("m_followOffset", &VirtualCamera::m_followOffset)
            .Field("m_damping", &VirtualCamera::m_damping)
            .Field("m_bindingMode", &VirtualCamera::m_bindingMode);
    }

    int priority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }

    Transform* follow() const;
    Transform* lookAt() const;
    void SetFollow(Transform* target);
    void SetLookAt(Transform* target);

    Vector3 followOffset() const { return m_followOffset; }
    void SetFollowOffset(Vector3 offset) { m_followOffset = offset; }
    Vector3 damping() const { return m_damping; }
    void SetDamping(Vector3 damping) { m_damping = damping; }
    FollowBindingMode bindingMode() const { return m_bindingMode; }
    void SetBindingMode(FollowBindingMode mode) { m_bindingMode = mode; }

    // Where the follow target wants the camera now.
    Vector3 DesiredPosition() const;
    // Moves the pose on by dt seconds of damping and writes it to this object's transform.
    void UpdatePose(float dt);
    // The next update starts at the wanted position (no damping across a cut).
    void Snap() { m_hasPose = false; }
    Vector3 position() const;
    Quaternion rotation() const;

    // Increases each time a virtual camera is enabled: breaks priority ties.
    uint64_t activationStamp() const { return m_activationStamp; }

    // The enabled virtual cameras of every world, kept as they are enabled and disabled,
    // so the brain picks the live one without scanning the world's objects each frame.
    static const std::vector<VirtualCamera*>& Enabled();

    VirtualCamera() = default;
    ~VirtualCamera() override;
    VirtualCamera(const VirtualCamera&) = delete;
    VirtualCamera& operator=(const VirtualCamera&) = delete;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    int m_priority = 10;
    Handle<GameObject> m_follow;
    Handle<GameObject> m_lookAt;
    Vector3 m_followOffset{0.0f, 3.0f, -10.0f};
    Vector3 m_damping{1.0f, 1.0f, 1.0f};
    FollowBindingMode m_bindingMode = FollowBindingMode::WorldSpace;

    bool m_hasPose = false;
    Handle<GameObject> m_poseTarget;  // the follow target the pose was damped towards
    uint64_t m_activationStamp = 0;
    bool m_listed = false;
    void Unlist();
};

}  // namespace engine
