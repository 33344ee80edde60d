/*
 * Moves a physics body from joystick input and exposes its velocity and transform to a flock lead.
 * Start registers this object with both components found in Awake. The joystick's calls then only
 * store a direction, open or close m_canMove and switch animations, while FixedUpdate does the
 * actual moving and turning.
 */
#include "crowd/control/player_controller.h"

#include "crowd/control/virtual_joystick.h"
#include "crowd/flock/flock_lead.h"
#include "crowd/pawn/character_animator_controller.h"
#include "flow/config/config_params.h"
#include "platform/core/game_object.h"
#include "platform/core/quaternion.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"

void PlayerController::DescribeFields(engine::FieldTable<PlayerController>& t) {
    t.Field("m_characterAnimatorController", &PlayerController::m_characterAnimatorController);
}

void PlayerController::Awake() {
    m_virtualJoystick = gameObject().GetComponent<ZBGameplay::VirtualJoystick>();
    m_flockLead = gameObject().GetComponent<ZBGameplay::FlockLead>();
    m_rigidbody = gameObject().GetComponent<engine::Rigidbody>();
}

void PlayerController::Start() {
    // Passing false makes the joystick report once per frame; FixedUpdate uses whichever direction
    // was stored last.
    if (auto* joystick = m_virtualJoystick.get()) joystick->RegisterControllable(this, false);
    if (auto* lead = m_flockLead.get()) lead->RegisterFlockable(this);
    // Without a config both speeds stay 0, and FixedUpdate then neither accelerates nor turns the
    // body.
    if (const ConfigParams* config = ConfigParams::Instance()) {
        m_movementSpeed = config->m_movementSpeed;
        m_rotationSpeed = config->m_rotationSpeed;
    }
}

void PlayerController::ControlStart() { m_canMove = true; }

void PlayerController::ControlChanged(engine::Vector2 offset) {
    // Screen y becomes world z. The length is kept, so a longer offset accelerates the body
    // harder.
    m_moveDirection = {offset.x, 0.0f, offset.y};
    if (auto* animation = m_characterAnimatorController.get()) animation->PlayRunningAnim();
}

void PlayerController::ControlStop() {
    // This ends acceleration and turning but leaves the body's current velocity to the physics.
    m_canMove = false;
    if (auto* animation = m_characterAnimatorController.get()) animation->PlayIdleAnim();
}

engine::Vector3 PlayerController::GetVelocity() {
    engine::Rigidbody* body = m_rigidbody.get();
    return body ? body->velocity() : engine::Vector3::zero();
}

engine::Transform& PlayerController::GetTransform() { return transform(); }

void PlayerController::FixedUpdate() {
    engine::Rigidbody* body = m_rigidbody.get();
    if (!m_canMove || !body) return;
    const float dt = world().time().DeltaTime();
    body->SetVelocity(body->velocity() + m_moveDirection * (m_movementSpeed * dt));
    // A zero direction has no heading to look along, so the current rotation is kept. The joystick
    // sends one when its stick is reset.
    if (m_moveDirection == engine::Vector3::zero()) return;
    engine::Transform& t = transform();
    // Turns a fraction of the remaining angle per step: a speed of 10 with a 0.02 second step
    // covers 0.2 of it, so the turn eases out.
    t.SetRotation(engine::Quaternion::Slerp(t.rotation(), engine::Quaternion::LookRotation(m_moveDirection),
                                            m_rotationSpeed * dt));
}
