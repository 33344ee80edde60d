/*
 * Turns a held drag into a push on a rigid body, split over two callbacks. Update samples the
 * pointer each frame and leaves a unit direction in m_directionVec, or zero when no drag is
 * tracked. FixedUpdate reads that vector on each physics step, so a zero there means no force and
 * no turning.
 */
#include "crowd/control/infinity_controls.h"

#include "platform/core/game_object.h"
#include "platform/core/quaternion.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace ZBGameplay {

void InfinityControls::Awake() { m_body = gameObject().GetComponent<engine::Rigidbody>(); }

void InfinityControls::Start() { m_camera = engine::Camera::main(); }

engine::Vector3 InfinityControls::PointerViewportPoint() const {
    const engine::InputSystem& input = engine::InputSystem::Of(world());
    engine::Vector2 p = input.PointerPosition();
    engine::ViewportRect r{0.0f, 0.0f, static_cast<float>(input.ScreenWidth()),
                           static_cast<float>(input.ScreenHeight())};
    if (engine::Camera* camera = m_camera.get()) r = camera->pixelRect();
    // Written as negated comparisons so that NaN is rejected along with zero and negative sizes,
    // before the sizes are used as divisors.
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return engine::Vector3::zero();
    return {(p.x - r.x) / r.width, (p.y - r.y) / r.height, 0.0f};
}

void InfinityControls::Update() {
    engine::InputSystem& input = engine::InputSystem::Of(world());
    if (input.PointerPressed() && !input.PointerClaimed()) {
        m_initialMousePress = PointerViewportPoint();
        m_tracking = true;
    }
    if (!input.PointerHeld()) m_tracking = false;
    if (!m_tracking) {
        m_directionVec = engine::Vector3::zero();
        return;
    }
    // Each axis is a fraction of its own side: in a 1000 by 500 rectangle, 100 pixels right and
    // 100 up give (0.1, 0.2), which normalizes to about (0.45, 0.89). Drag length does not affect
    // the push.
    engine::Vector3 d = PointerViewportPoint() - m_initialMousePress;
    m_directionVec = engine::Vector3{d.x, 0.0f, d.y}.normalized();
}

void InfinityControls::FixedUpdate() {
    engine::Rigidbody* body = m_body.get();
    if (!body || m_directionVec == engine::Vector3::zero()) return;
    // The enum's values are 1 and -1, so the cast serves directly as the multiplier for both force
    // and facing.
    const float sign = static_cast<float>(static_cast<int>(m_direction));
    body->AddForce(m_directionVec * (m_speed * sign * world().time().DeltaTime()));
    if (m_setLookAt) {
        engine::Vector3 look = m_directionVec * sign;
        look.y = 0.0f;
        engine::Transform& t = transform();
        t.SetRotation(engine::Quaternion::Slerp(t.rotation(), engine::Quaternion::LookRotation(look), m_rotationLerp));
    }
}

}  // namespace ZBGameplay
