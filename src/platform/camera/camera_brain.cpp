/*
 * Each frame picks one virtual camera, advances its pose and copies that pose to this object's
 * transform, mixed with a stored starting pose while a blend runs. LateUpdate only supplies the
 * scaled frame time; ManualUpdate does the work.
 */
#include "platform/camera/camera_brain.h"

#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

VirtualCamera* CameraBrain::PickLive(World& world) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : VirtualCamera::Enabled()) {
        if (&v->world() != &world || !v->isActiveAndEnabled()) continue;
        if (!best || v->priority() > best->priority() ||
            (v->priority() == best->priority() && v->activationStamp() > best->activationStamp())) {
            best = v;
        }
    }
    return best;
}

void CameraBrain::LateUpdate() { ManualUpdate(world().time().deltaTime); }

void CameraBrain::ManualUpdate(float dt) {
    Transform& own = transform();
    VirtualCamera* live = PickLive(world());
    // m_live is a handle, so a destroyed camera should also show up here as a change.
    if (live != m_live.get()) {
        // Blend from wherever the real camera is now, so a switch during a blend stays smooth.
        const bool hadLive = m_live.get() != nullptr;
        m_live = live;
        if (live) live->Snap();
        m_blendFromPosition = own.position();
        m_blendFromRotation = own.rotation();
        m_blendTime = 0.0f;
        // The first live camera cuts in at once, as there is no earlier view to blend from.
        m_blendDuration = hadLive && live ? m_defaultBlend : 0.0f;
    }
    if (!live) return;
    live->UpdatePose(dt);
    Vector3 position = live->position();
    Quaternion rotation = live->rotation();
    // With the default 0.5 seconds, 0.25 seconds in gives t = 0.5. The target pose is read anew
    // each frame, so the blend follows a moving camera.
    if (m_blendDuration > 0.0f && m_blendTime < m_blendDuration) {
        m_blendTime += dt;
        const float t = Mathf::SmoothStep(0.0f, 1.0f, m_blendTime / m_blendDuration);
        position = Vector3::LerpUnclamped(m_blendFromPosition, position, t);
        rotation = Quaternion::Slerp(m_blendFromRotation, rotation, t);
    }
    own.SetPositionAndRotation(position, rotation);
}

}  // namespace engine
