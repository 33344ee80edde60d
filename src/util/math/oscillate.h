#pragma once
// Swings its object back and forth along one world axis about where it started:
// position = start + sin(angle) * magnitude, the angle advancing at m_frequency cycles
// per second from m_phase degrees.
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"
#include "util/math/axis.h"

namespace ZBGameplay {

class Oscillate : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<Oscillate>& t);

    Axis m_oscillationAxis = Axis::X;
    float m_magnitude = 40.0f;  // world units
    float m_frequency = 0.25f;  // cycles per second
    float m_phase = 0.0f;       // degrees

    engine::Vector3 StartPosition() const { return m_startPosition; }
    float Angle() const { return m_angle; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector3 m_startPosition;
    float m_angle = 0.0f;  // radians
};

}  // namespace ZBGameplay
