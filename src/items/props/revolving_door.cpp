/*
 * Turns the wings by a speed that depends on whether anyone is in the trigger. The trigger
 * callbacks keep the list of objects in range, and each fixed step reads that list to speed up or
 * slow down, then rotates the body found in Start. Awake must have resolved the layer before a
 * contact can count.
 */
#include "items/props/revolving_door.h"

#include <algorithm>
#include <cmath>

#include "platform/core/project_settings.h"
#include "platform/core/quaternion.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void RevolvingDoor::DescribeFields(engine::FieldTable<RevolvingDoor>& t) {
    t.Field("m_maxRotationSpeed", &RevolvingDoor::m_maxRotationSpeed)
        .Field("m_acceleration", &RevolvingDoor::m_acceleration)
        .Field("m_deceleration", &RevolvingDoor::m_deceleration);
}

// The layer is known before the first tick: contacts can arrive in the fixed steps
// of the frame the door appears in, before its first tick.
void RevolvingDoor::Awake() { m_ragdollLayer = engine::ProjectSettings::NameToLayer(PAWN_LAYER); }

// With no child, or no body on the first one, the handle stays empty: the speed is still computed
// but nothing turns.
void RevolvingDoor::Start() {
    if (transform().childCount() > 0) {
        m_rigidBody = transform().GetChild(0)->gameObject().GetComponent<engine::Rigidbody>();
    }
}

void RevolvingDoor::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* go = &other.gameObject();
    // A negative layer, which is also the initial value, means no object is counted.
    if (m_ragdollLayer < 0 || go->layer() != m_ragdollLayer) return;
    if (std::find(m_objectsInRange.begin(), m_objectsInRange.end(), go) == m_objectsInRange.end()) {
        m_objectsInRange.emplace_back(go);
    }
}

// The layer is not checked here, so an object whose layer changed while it was inside is still
// removed.
void RevolvingDoor::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* go = &other.gameObject();
    auto it = std::find(m_objectsInRange.begin(), m_objectsInRange.end(), go);
    if (it != m_objectsInRange.end()) m_objectsInRange.erase(it);
}

void RevolvingDoor::FixedUpdate() {
    // A character destroyed inside counts as gone.
    std::erase_if(m_objectsInRange, [](const auto& h) { return !h; });
    const float dt = world().time().DeltaTime();
    if (m_objectsInRange.empty()) {
        const float slow = m_deceleration * dt;
        // Within one step of zero the speed snaps to it. Otherwise a speed of 1.5 with a step of 2
        // would go to -0.5 and swing about zero.
        if (std::fabs(m_rotationSpeed) <= slow) {
            m_rotationSpeed = 0.0f;
        } else {
            m_rotationSpeed -= std::copysign(slow, m_rotationSpeed);
        }
    } else if (m_maxRotationSpeed > 0.0f && m_rotationSpeed < m_maxRotationSpeed) {
        // At the default 100 degrees per second² and a 0.02 s step this adds 2, so full speed
        // takes about 50 steps.
        m_rotationSpeed += m_acceleration * dt;
    } else if (m_maxRotationSpeed < 0.0f && m_rotationSpeed > m_maxRotationSpeed) {
        m_rotationSpeed -= m_acceleration * dt;
    }
    m_eulerAngleVelocity = {0.0f, m_rotationSpeed, 0.0f};
    engine::Rigidbody* wings = m_rigidBody.get();
    if (!wings || m_rotationSpeed == 0.0f) return;
    // The speed is per second, so it is scaled by the step: 100 at 0.02 s is a turn of 2 degrees
    // about y.
    wings->MoveRotation(wings->rotation() * engine::Quaternion::Euler(m_eulerAngleVelocity * dt));
}
