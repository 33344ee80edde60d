#pragma once
// A piñata hanging on a string: hits harder than m_requiredImpactForce, at least
// m_minimumTimeBetweenImpacts apart, are counted; the m_requiredImpacts-th bursts it
// into its broken model and throws its rewards out in a ring.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/game_object.h"

namespace engine {
class ConfigurableJoint;
class LineRenderer;
class ParticleSystem;
}  // namespace engine

class Pinata : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<Pinata>& t);

    int impactCount() const { return m_impactCount; }
    bool burst() const { return m_impactCount >= m_requiredImpacts; }
    // Throws the rewards out in a ring around the intact model.
    void SpawnRewardObjects();

    float m_requiredImpactForce = 8.0f;  // relative speed an impact must exceed
    float m_minimumTimeBetweenImpacts = 0.5f;
    int m_requiredImpacts = 5;
    engine::Handle<engine::GameObject> m_intactPinata;
    engine::Handle<engine::GameObject> m_brokenPinata;
    engine::Handle<engine::ParticleSystem> m_hitParticleEffect;
    engine::Handle<engine::GameObject> m_explodeParticleEffect;
    engine::Handle<engine::GameObject> m_colliders;
    std::vector<std::string> m_rewardTemplates;  // template resource paths
    float m_rewardHorizontalSpeed = 5.0f;
    float m_rewardVerticalSpeed = 6.0f;
    engine::Handle<engine::LineRenderer> m_stringLineRenderer;
    engine::Handle<engine::ConfigurableJoint> m_configurableJoint;

    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Start() override;
    void Update() override;

private:
    double m_timeOfLastImpact = -1e9;
    int m_impactCount = 0;
};
