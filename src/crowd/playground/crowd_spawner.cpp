#include "crowd/playground/crowd_spawner.h"

#include <algorithm>
#include <cmath>

#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "flow/config/config_params.h"
#include "platform/core/asset_builder.h"
#include "platform/core/log.h"
#include "platform/core/mathf.h"
#include "platform/core/world.h"

void CrowdSpawner::DescribeFields(engine::FieldTable<CrowdSpawner>& t) {
    t.Field("m_leaderTemplate", &CrowdSpawner::m_leaderTemplate)
        .Field("m_pawnTemplate", &CrowdSpawner::m_pawnTemplate)
        .Field("m_ringSpacing", &CrowdSpawner::m_ringSpacing)
        .Field("m_crowdSizeOverride", &CrowdSpawner::m_crowdSizeOverride);
}

FlockAgentPawn* CrowdSpawner::leader() const { return dynamic_cast<FlockAgentPawn*>(m_leader.get()); }

void CrowdSpawner::Start() {
    const engine::Vector3 origin = transform().position();
    const engine::Quaternion facing = transform().rotation();
    engine::GameObject* leaderObject = engine::Instantiate(m_leaderTemplate, origin, facing);
    FlockAgentPawn* leaderPawn = leaderObject ? leaderObject->GetComponent<FlockAgentPawn>() : nullptr;
    if (!leaderPawn) {
        engine::Log::Error("CrowdSpawner: leader template '" + m_leaderTemplate + "' has no FlockAgentPawn");
        return;
    }
    m_leader = leaderPawn;
    if (FlockManager* manager = FlockManager::Find()) manager->SetPlayerFlockAgentPawn(leaderPawn);

    int count = m_crowdSizeOverride;
    if (count < 0) {
        const ConfigParams* config = ConfigParams::Instance();
        count = config ? config->initialCrowdSize : 0;
    }
    // Rings behind the leader, each one spacing further out, filled pawn by pawn
    // along its back half-circle.
    const engine::Vector3 back = facing * engine::Vector3::back();
    const engine::Vector3 right = facing * engine::Vector3::right();
    int placed = 0;
    for (int ring = 1; placed < count; ++ring) {
        const float radius = m_ringSpacing * static_cast<float>(ring);
        const int onRing = std::max(1, static_cast<int>(engine::Mathf::PI * radius / m_ringSpacing));
        for (int i = 0; i < onRing && placed < count; ++i, ++placed) {
            const float angle = engine::Mathf::PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(onRing);
            const engine::Vector3 offset = right * (std::cos(angle) * radius) + back * (std::sin(angle) * radius);
            engine::Instantiate(m_pawnTemplate, origin + offset, facing);
        }
    }
}
