/*
 * Keeps one list of handles to the ragdoll's bodies and applies wind or a layer to those that
 * still resolve. Both operations go through rigidBodies(), so they work even before Start.
 */
#include "crowd/pawn/rag_doll.h"

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"

void RagDoll::Start() { Gather(); }

void RagDoll::Gather() {
    std::vector<engine::Rigidbody*> bodies;
    gameObject().GetComponentsInChildren<engine::Rigidbody>(bodies, true);
    m_rigidBodies.assign(bodies.begin(), bodies.end());
    m_gathered = true;
}

const std::vector<engine::Handle<engine::Rigidbody>>& RagDoll::rigidBodies() {
    // Tests the flag, not the list, so a ragdoll without bodies is not searched again on every
    // call.
    if (!m_gathered) Gather();
    return m_rigidBodies;
}

void RagDoll::ApplyWindForce(engine::Vector3 wind) {
    if (wind == engine::Vector3::zero()) return;
    for (const auto& h : rigidBodies()) {
        if (engine::Rigidbody* rb = h.get()) rb->AddForce(wind * WIND_FORCE_SCALE, engine::ForceMode::Force);
    }
}

void RagDoll::SetLayer(int layer) {
    for (const auto& h : rigidBodies()) {
        if (engine::Rigidbody* rb = h.get()) rb->gameObject().SetLayer(layer);
    }
}
