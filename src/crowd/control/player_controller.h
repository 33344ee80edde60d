#pragma once
// The simple leader of the follower crowd: a virtual joystick on the same object
// steers it, a physics body moves it, and it is the IFlockLead of the toolkit flock
// lead on the same object, so the followers flock after it. While the stick is held
// each physics step accelerates the body along the stick and turns it towards it.
//
// Editor field: "m_characterAnimatorController" (running and idle animation).
#include "crowd/control/controllables.h"
#include "crowd/flock/flock_interfaces.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"

namespace engine {
class Rigidbody;
}
namespace ZBGameplay {
class FlockLead;
class VirtualJoystick;
}  // namespace ZBGameplay
class CharacterAnimatorController;

class PlayerController : public engine::Component, public ZBGameplay::IJoyControllable, public ZBGameplay::IFlockLead {
public:
    static void DescribeFields(engine::FieldTable<PlayerController>& t);

    // IJoyControllable
    void ControlChanged(engine::Vector2 offset) override;
    void ControlStop() override;
    void ControlStart() override;
    // IFlockLead
    engine::Vector3 GetVelocity() override;
    engine::Transform& GetTransform() override;

    bool canMove() const { return m_canMove; }
    engine::Vector3 moveDirection() const { return m_moveDirection; }
    float movementSpeed() const { return m_movementSpeed; }
    float rotationSpeed() const { return m_rotationSpeed; }

    engine::Handle<CharacterAnimatorController> m_characterAnimatorController;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Handle<engine::Rigidbody> m_rigidbody;
    float m_movementSpeed = 0.0f;
    float m_rotationSpeed = 0.0f;
    engine::Vector3 m_moveDirection;
    bool m_canMove = false;
    engine::Handle<ZBGameplay::VirtualJoystick> m_virtualJoystick;
    engine::Handle<ZBGameplay::FlockLead> m_flockLead;
};
