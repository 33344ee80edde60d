#pragma once
// Spins its object about one of its Euler axes at a steady m_speed degrees per second.
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"
#include "util/math/axis.h"

namespace ZBGameplay {

class Rotate : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<Rotate>& t);

    Axis m_rotationAxis = Axis::X;
    float m_speed = 90.0f;  // degrees per second

    engine::Vector3 EulerAngles() const { return m_eulerAngles; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector3 m_eulerAngles;
};

}  // namespace ZBGameplay
