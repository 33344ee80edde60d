#include "util/math/rotate.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace ZBGameplay {

void Rotate::DescribeFields(engine::FieldTable<Rotate>& t) {
    t.Field("m_rotationAxis", &Rotate::m_rotationAxis).Field("m_speed", &Rotate::m_speed);
}

void Rotate::Start() { m_eulerAngles = transform().eulerAngles(); }

void Rotate::Update() {
    float& angle = m_eulerAngles[static_cast<int>(m_rotationAxis)];
    angle += m_speed * world().time().deltaTime;
    // Whole turns are dropped so the angle keeps its precision on long runs.
    if (std::fabs(angle) >= 360.0f) angle = std::fmod(angle, 360.0f);
    transform().SetEulerAngles(m_eulerAngles);
}

}  // namespace ZBGameplay
