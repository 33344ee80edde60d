#pragma once
// Spreads wind over the bodies of a ragdoll and moves them between layers.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

namespace engine {
class Rigidbody;
}

class RagDoll : public engine::Component {
public:
    // A fan's wind becomes this much continuous force on each body.
    static constexpr float WIND_FORCE_SCALE = 30.0f;

    static void DescribeFields(engine::FieldTable<RagDoll>&) {}

    // A continuous force of wind * 30 on every body this frame; nothing for no wind.
    void ApplyWindForce(engine::Vector3 wind);
    void SetLayer(int layer);
    // The bodies at and below this object; gathered on the first tick (or now, if asked earlier).
    const std::vector<engine::Handle<engine::Rigidbody>>& rigidBodies();

protected:
    void Start() override;

private:
    void Gather();

    std::vector<engine::Handle<engine::Rigidbody>> m_rigidBodies;
    bool m_gathered = false;
};
