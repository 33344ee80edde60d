#pragma once
// A shop-window mannequin that stands still until a ragdoll body touches its trigger,
// then collapses once under physics.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class Mannequin : public engine::Component {
public:
    static constexpr const char* RAGDOLL_LAYER = "Ragdoll";
    static void DescribeFields(engine::FieldTable<Mannequin>&) {}

    bool collapsed() const { return m_collapsed; }
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Awake() override;

private:
    engine::Handle<engine::Collider> m_triggerCollider;
    int m_pawnLayerMask = -1;  // the ragdoll layer's number
    bool m_collapsed = false;
    std::vector<engine::Handle<engine::Rigidbody>> m_ragdollBodies;
};
