#pragma once
// A revolving door whose wings (the body of the first child) spin up while characters
// push through its trigger and slow to a stop once they have all left. The sign of
// m_maxRotationSpeed gives the direction.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/game_object.h"
#include "platform/core/vector.h"

namespace engine {
class Rigidbody;
}

class RevolvingDoor : public engine::Component {
public:
    static constexpr const char* PAWN_LAYER = "CharacterReference";
    static void DescribeFields(engine::FieldTable<RevolvingDoor>& t);

    float rotationSpeed() const { return m_rotationSpeed; }
    size_t objectsInRange() const { return m_objectsInRange.size(); }

    float m_maxRotationSpeed = 100.0f;  // degrees per second
    float m_acceleration = 100.0f;      // degrees per second²
    float m_deceleration = 100.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Handle<engine::Rigidbody> m_rigidBody;
    engine::Vector3 m_eulerAngleVelocity;
    float m_rotationSpeed = 0.0f;
    std::vector<engine::Handle<engine::GameObject>> m_objectsInRange;
    int m_ragdollLayer = -1;
};
