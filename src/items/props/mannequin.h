#pragma once
// A shop-window mannequin that stands still until a ragdoll body (a mannequin's limb
// or a crowd pawn's body, see ragdoll_bodies.h) touches its trigger, then collapses
// once under physics.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class Mannequin : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<Mannequin>&) {}

    bool collapsed() const { return m_collapsed; }
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Awake() override;

private:
    engine::Handle<engine::Collider> m_triggerCollider;
    int m_pawnLayerMask = 0;  // bits of the ragdoll bodies' layers
    bool m_collapsed = false;
    std::vector<engine::Handle<engine::Rigidbody>> m_ragdollBodies;
};
