#include "items/props/belt_stripes.h"

#include <cmath>

#include "items/props/conveyor_belt.h"
#include "platform/core/game_object.h"

void BeltStripes::Start() { m_belt = GetComponent<ConveyorBelt>(); }

void BeltStripes::LateUpdate() {
    const ConveyorBelt* belt = m_belt.get();
    if (!belt || m_length <= 0.0f || m_spacing <= 0.0f) return;
    // The surface offset falls by half the belt's speed per second; the stripes move
    // at the belt's full speed, the way a body standing on it does.
    const float travelled = -2.0f * belt->textureOffset().y;
    int i = 0;
    for (engine::Transform* stripe : transform().children()) {
        float along = std::fmod(static_cast<float>(i++) * m_spacing + travelled, m_length);
        if (along < 0.0f) along += m_length;
        engine::Vector3 p = stripe->localPosition();
        p.z = along - 0.5f * m_length;
        stripe->SetLocalPosition(p);
    }
}
