/*
 * Keeps a list of enabled virtual cameras and moves each one's own transform towards its follow
 * target, then turns it to its look-at target. OnEnable lists a camera and OnDisable or the
 * destructor removes it, so the raw pointers in the list do not outlive their objects. UpdatePose
 * uses m_hasPose and m_poseTarget to choose between jumping to the wanted position and closing the
 * gap gradually.
 */
#include "platform/camera/virtual_camera.h"

#include <cmath>
#include <vector>

#include "platform/camera/camera_brain.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace engine {
namespace {

// ln(0.01): damping d leaves 1 % of a gap after d seconds.
constexpr float kLogResidual = -4.6051702f;

// Stamps start at 1 and are shared by all worlds, so no two enables get the same one.
uint64_t NextActivationStamp() {
    static uint64_t stamp = 0;
    return ++stamp;
}

// The frame the offset and the damping are measured in.
Quaternion BindingFrame(FollowBindingMode mode, const Transform& target) {
    if (mode == FollowBindingMode::LockToTargetWithWorldUp) {
        return Quaternion::Euler(0.0f, target.eulerAngles().y, 0.0f);
    }
    return Quaternion::identity();
}

}  // namespace

float FollowDampingFactor(float damping, float dt) {
    if (damping <= 1e-4f) return 1.0f;
    if (dt <= 0.0f) return 0.0f;
    return 1.0f - std::exp(kLogResidual * dt / damping);
}

Transform* VirtualCamera::follow() const {
    GameObject* go = m_follow.get();
    return go ? &go->transform() : nullptr;
}

Transform* VirtualCamera::lookAt() const {
    GameObject* go = m_lookAt.get();
    return go ? &go->transform() : nullptr;
}

void VirtualCamera::SetFollow(Transform* target) { m_follow = target ? &target->gameObject() : nullptr; }

void VirtualCamera::SetLookAt(Transform* target) { m_lookAt = target ? &target->gameObject() : nullptr; }

namespace {
std::vector<VirtualCamera*>& EnabledCameras() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}
}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::Enabled() { return EnabledCameras(); }

VirtualCamera::~VirtualCamera() { Unlist(); }

// m_listed makes this harmless to repeat, as when the destructor follows OnDisable.
void VirtualCamera::Unlist() {
    if (!m_listed) return;
    std::erase(EnabledCameras(), this);
    m_listed = false;
}

// Clearing m_hasPose makes the next update jump to the target rather than glide from where the
// camera was left.
void VirtualCamera::OnEnable() {
    m_activationStamp = NextActivationStamp();
    m_hasPose = false;
    if (!m_listed) {
        EnabledCameras().push_back(this);
        m_listed = true;
    }
}

void VirtualCamera::OnDisable() { Unlist(); }

void VirtualCamera::Start() {
    if (world().FindObjectOfType<CameraBrain>()) return;
    if (Camera* camera = Camera::main()) camera->gameObject().AddComponent<CameraBrain>();
}

Vector3 VirtualCamera::DesiredPosition() const {
    const Transform* target = follow();
    if (!target) return transform().position();
    return target->position() + BindingFrame(m_bindingMode, *target) * m_followOffset;
}

void VirtualCamera::UpdatePose(float dt) {
    Transform& own = transform();
    const Transform* target = follow();
    if (target) {
        const Vector3 desired = DesiredPosition();
        // The stored target is compared by handle, so changing the follow target causes a jump
        // without SetFollow having to reset anything.
        if (!m_hasPose || m_poseTarget.get() != &target->gameObject()) {
            own.SetPosition(desired);
        } else {
            const Quaternion frame = BindingFrame(m_bindingMode, *target);
            // The gap is turned into the binding frame, damped per axis and turned back. Under yaw
            // lock, m_damping.x therefore acts sideways to the target, not along world x.
            const Vector3 gap = Quaternion::Inverse(frame) * (desired - own.position());
            const Vector3 closed{gap.x * FollowDampingFactor(m_damping.x, dt),
                                 gap.y * FollowDampingFactor(m_damping.y, dt),
                                 gap.z * FollowDampingFactor(m_damping.z, dt)};
            own.SetPosition(own.position() + frame * closed);
        }
        m_poseTarget = &target->gameObject();
        m_hasPose = true;
    }
    if (const Transform* aim = lookAt()) {
        const Vector3 towards = aim->position() - own.position();
        // Closer than 0.0001 units there is no usable direction, so the old rotation stays.
        if (towards.sqrMagnitude() > 1e-8f) own.SetRotation(Quaternion::LookRotation(towards));
    }
}

Vector3 VirtualCamera::position() const { return transform().position(); }
Quaternion VirtualCamera::rotation() const { return transform().rotation(); }

}  // namespace engine
