/*
 * Counts hard hits on a hanging prop and bursts it into rewards. Start sets up the intact look and
 * zeroes the count, OnCollisionEnter lets through impacts that are fast enough and far enough
 * apart, and the one that reaches m_requiredImpacts swaps the models and calls SpawnRewardObjects.
 * Separately, Update redraws the string between the joint's two anchors.
 */
#include "items/props/pinata.h"

#include <cmath>
#include <numbers>

#include "platform/core/asset_builder.h"
#include "platform/core/world.h"
#include "platform/physics/collision.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"

namespace {
void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.get()) go->SetActive(active);
}
}  // namespace

void Pinata::DescribeFields(engine::FieldTable<Pinata>& t) {
    t.Field("m_requiredImpactForce", &Pinata::m_requiredImpactForce)
        .Field("m_minimumTimeBetweenImpacts", &Pinata::m_minimumTimeBetweenImpacts)
        .Field("m_requiredImpacts", &Pinata::m_requiredImpacts)
        .RequiredField("m_intactPinata", &Pinata::m_intactPinata)
        .RequiredField("m_brokenPinata", &Pinata::m_brokenPinata)
        .Field("m_hitParticleEffect", &Pinata::m_hitParticleEffect)
        .Field("m_explodeParticleEffect", &Pinata::m_explodeParticleEffect)
        .Field("m_colliders", &Pinata::m_colliders)
        .Field("m_rewardTemplates", &Pinata::m_rewardTemplates)
        .Field("m_rewardHorizontalSpeed", &Pinata::m_rewardHorizontalSpeed)
        .Field("m_rewardVerticalSpeed", &Pinata::m_rewardVerticalSpeed)
        .Field("m_stringLineRenderer", &Pinata::m_stringLineRenderer)
        .Field("m_configurableJoint", &Pinata::m_configurableJoint);
}

void Pinata::Start() {
    SetActive(m_explodeParticleEffect, false);
    if (engine::ParticleSystem* hit = m_hitParticleEffect.get()) hit->gameObject().SetActive(false);
    SetActive(m_intactPinata, true);
    SetActive(m_colliders, true);
    SetActive(m_brokenPinata, false);
    m_impactCount = 0;
}

void Pinata::Update() {
    engine::LineRenderer* line = m_stringLineRenderer.get();
    engine::ConfigurableJoint* joint = m_configurableJoint.get();
    if (!line || !joint) return;
    const engine::Transform& self = joint->transform();
    const engine::Transform* parent = self.parent();
    // The connected anchor is read in the parent's space, or as a world position when there is no
    // parent, while the lower end follows the joint's own object.
    const engine::Vector3 top = parent ? parent->TransformPoint(joint->connectedAnchor()) : joint->connectedAnchor();
    line->SetPositionCount(2);
    line->SetPosition(0, top);
    line->SetPosition(1, self.TransformPoint(joint->anchor()));
}

void Pinata::OnCollisionEnter(const engine::Collision& collision) {
    if (burst()) return;
    if (collision.relativeVelocity.magnitude() <= m_requiredImpactForce) return;
    const double now = world().time().timeSinceLevelLoad();
    // Only counted impacts reach the line that stores the time, so hits ignored for coming too
    // soon do not lengthen the wait.
    if (now - m_timeOfLastImpact <= m_minimumTimeBetweenImpacts) return;
    m_timeOfLastImpact = now;
    ++m_impactCount;
    // With 3 required, hits 1 and 2 play the hit effect and the third bursts the pinata without
    // it. The count is at least 1 here, so m_requiredImpacts has to be 1 or more to match.
    if (m_impactCount == m_requiredImpacts) {
        SetActive(m_intactPinata, false);
        SetActive(m_brokenPinata, true);
        SetActive(m_explodeParticleEffect, true);
        SetActive(m_colliders, false);
        SpawnRewardObjects();
        return;
    }
    if (engine::ParticleSystem* hit = m_hitParticleEffect.get()) {
        // Start switched this object off, so it has to be active before the effect is played.
        hit->gameObject().SetActive(true);
        hit->Play();
    }
}

void Pinata::SpawnRewardObjects() {
    const engine::GameObject* intact = m_intactPinata.get();
    const engine::Transform& origin = intact ? intact->transform() : transform();
    const engine::Vector3 centre = origin.position();
    const engine::Quaternion rotation = origin.rotation();
    const size_t n = m_rewardTemplates.size();
    for (size_t i = 0; i < n; ++i) {
        // Spreads the rewards evenly around a circle: four get 0, 90, 180 and 270 degrees. An
        // empty list skips the loop, so n is never 0 here.
        const float a = 2.0f * std::numbers::pi_v<float> / static_cast<float>(n) * static_cast<float>(i);
        const float s = std::sin(a), c = std::cos(a);
        engine::GameObject* reward =
            engine::Instantiate(m_rewardTemplates[i], centre + engine::Vector3(1.5f * s, 0.3f, 1.5f * c), rotation);
        if (!reward) continue;
        if (auto* body = reward->GetComponent<engine::Rigidbody>()) {
            // Uses the same sine and cosine as the spawn offset, so the horizontal velocity lies
            // along the line from the centre to the reward.
            body->SetVelocity({m_rewardHorizontalSpeed * s, m_rewardVerticalSpeed, m_rewardHorizontalSpeed * c});
            body->SetAngularVelocity({8.0f, 10.0f, 0.0f});
        }
    }
}
