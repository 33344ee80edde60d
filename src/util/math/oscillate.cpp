#include "util/math/oscillate.h"

#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace ZBGameplay {

namespace {
constexpr float kTwoPi = 2.0f * engine::Mathf::PI;
}

void Oscillate::DescribeFields(engine::FieldTable<Oscillate>& t) {
    t.Field("m_oscillationAxis", &Oscillate::m_oscillationAxis)
        .Field("m_magnitude", &Oscillate::m_magnitude)
        .Field("m_frequency", &Oscillate::m_frequency)
        .Field("m_phase", &Oscillate::m_phase);
}

void Oscillate::Start() {
    m_startPosition = transform().position();
    m_angle = m_phase * 0.017453292f;
}

void Oscillate::Update() {
    m_angle += m_frequency * kTwoPi * world().time().deltaTime;
    // Whole cycles are dropped so the angle stays small and sin keeps its precision
    // however long the prop has been swinging.
    if (std::fabs(m_angle) >= kTwoPi) m_angle = std::fmod(m_angle, kTwoPi);
    engine::Vector3 p = m_startPosition;
    p[static_cast<int>(m_oscillationAxis)] += std::sin(m_angle) * m_magnitude;
    transform().SetPosition(p);
}

}  // namespace ZBGameplay
