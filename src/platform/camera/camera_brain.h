#pragma once
// Sits on the real camera and drives it from the live virtual camera every
// LateUpdate (after gameplay has moved the targets). A change of live camera blends
// from the real camera's pose to the new camera over defaultBlend seconds (eased in
// and out); 0 cuts at once. The brain never touches the field of view.
//
// A virtual camera that starts in a world with no brain adds one to the main camera.
//
// Editor field: "m_defaultBlend" (seconds, default 0.5).
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/quaternion.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Component {
public:
    static void DescribeFields(FieldTable<CameraBrain>& t) { t.Field("m_defaultBlend", &CameraBrain::m_defaultBlend); }

    float defaultBlend() const { return m_defaultBlend; }
    void SetDefaultBlend(float seconds) { m_defaultBlend = seconds; }

    // The virtual camera that drives the real one now (null when none is enabled).
    VirtualCamera* ActiveVirtualCamera() const { return m_live.get(); }
    bool IsBlending() const { return m_blendDuration > 0.0f && m_blendTime < m_blendDuration; }

    // The highest-priority enabled virtual camera of the world, or null.
    static VirtualCamera* PickLive(World& world);
    // Runs the brain's frame now (LateUpdate does this).
    void ManualUpdate(float dt);

protected:
    void LateUpdate() override;

private:
    float m_defaultBlend = 0.5f;
    Handle<VirtualCamera> m_live;
    Vector3 m_blendFromPosition;
    Quaternion m_blendFromRotation;
    float m_blendTime = 0.0f;
    float m_blendDuration = 0.0f;
};

}  // namespace engine
