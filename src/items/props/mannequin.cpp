#include "items/props/mannequin.h"

#include "items/props/ragdoll_bodies.h"
#include "platform/core/game_object.h"
#include "platform/core/project_settings.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

void Mannequin::Awake() {
    m_pawnLayerMask = props::RagdollBodyLayers();
    std::vector<engine::Collider*> colliders;
    gameObject().GetComponents(colliders);
    for (engine::Collider* c : colliders) {
        if (c->isTrigger()) {
            m_triggerCollider = c;
            break;
        }
    }
    // Standing still from the moment it exists, not only from its first tick: a body
    // could otherwise sag for the fixed steps of its first frame.
    std::vector<engine::Rigidbody*> bodies;
    for (engine::Transform* child : transform().children()) child->gameObject().GetComponentsInChildren(bodies, true);
    m_ragdollBodies.assign(bodies.begin(), bodies.end());
    for (engine::Rigidbody* body : bodies) body->SetIsKinematic(true);
}

void Mannequin::OnTriggerEnter(engine::Collider& other) {
    if (m_collapsed || !props::OnLayers(m_pawnLayerMask, other.gameObject().layer())) return;
    // Its own limbs touching its trigger do not count.
    if (other.transform().IsChildOf(transform())) return;
    m_collapsed = true;
    for (const auto& handle : m_ragdollBodies) {
        if (engine::Rigidbody* body = handle.get()) body->SetIsKinematic(false);
    }
    if (engine::Collider* trigger = m_triggerCollider.get()) trigger->SetEnabled(false);
}
