/*
 * Counts ragdoll hits against a prop's health and swaps its models when the health runs out.
 * OnCollisionEnter filters contacts by layer and speed before charging damage, then BreakObject
 * sets m_broken, which makes later collisions return at once. Nothing here clears that flag.
 */
#include "items/props/breakable_object.h"

#include "items/props/ragdoll_bodies.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

void BreakableObject::DescribeFields(engine::FieldTable<BreakableObject>& t) {
    t.RequiredField("m_intactObject", &BreakableObject::m_intactObject)
        .RequiredField("m_brokenObject", &BreakableObject::m_brokenObject)
        .Field("m_minHitForce", &BreakableObject::m_minHitForce)
        .Field("m_totalHealth", &BreakableObject::m_totalHealth)
        .Field("m_damagePerHit", &BreakableObject::m_damagePerHit);
}

void BreakableObject::Awake() {
    m_ragdollLayer = props::RagdollBodyLayers();
    m_collider = GetComponent<engine::Collider>();
    m_health = m_totalHealth;
}

void BreakableObject::Start() { m_health = m_totalHealth; }

void BreakableObject::OnCollisionEnter(const engine::Collision& collision) {
    if (m_broken || !collision.gameObject) return;
    if (!props::OnLayers(m_ragdollLayer, collision.gameObject->layer())) return;
    if (collision.relativeVelocity.magnitude() <= m_minHitForce) return;
    // At the defaults, 10 health and 4 per hit, health runs 6, 2, -2, so the third hit breaks the
    // prop.
    m_health -= m_damagePerHit;
    if (m_health <= 0.0f) BreakObject();
}

void BreakableObject::BreakObject() {
    m_broken = true;
    if (engine::Collider* c = m_collider.get()) c->SetEnabled(false);
    if (engine::GameObject* intact = m_intactObject.get()) intact->SetActive(false);
    if (engine::GameObject* pieces = m_brokenObject.get()) pieces->SetActive(true);
}
