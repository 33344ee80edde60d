#pragma once
// A prop that ragdolls knock to pieces: each hard enough ragdoll hit takes
// m_damagePerHit off its health, and at 0 it swaps to its broken model for good.
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/game_object.h"

namespace engine {
class Collider;
}

class BreakableObject : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<BreakableObject>& t);

    float health() const { return m_health; }
    bool broken() const { return m_broken; }
    void BreakObject();

    engine::Handle<engine::GameObject> m_intactObject;
    engine::Handle<engine::GameObject> m_brokenObject;
    float m_minHitForce = 2.0f;  // relative speed a hit must exceed
    float m_totalHealth = 10.0f;
    float m_damagePerHit = 4.0f;

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Awake() override;
    void Start() override;

private:
    int m_ragdollLayer = 0;  // bits of the ragdoll bodies' layers (ragdoll_bodies.h)
    float m_health = 0.0f;
    bool m_broken = false;
    engine::Handle<engine::Collider> m_collider;
};
