/*
 * Start places the leader, passes it to the flock manager and camera if they exist, then fills
 * ring places up to the wanted crowd size. Later pawns come through the CrowdUpgraded event, which
 * Awake subscribes to and OnDestroy releases. Both routes use SpawnNext, which shares m_origin and
 * the running m_placed index, so each pawn takes the place after the previous one.
 */
#include "crowd/playground/crowd_spawner.h"

#include <algorithm>
#include <cmath>

#include "crowd/camera/camera_controller.h"
#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "platform/core/asset_builder.h"
#include "platform/core/log.h"
#include "platform/core/mathf.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"

void CrowdSpawner::DescribeFields(engine::FieldTable<CrowdSpawner>& t) {
    t.Field("m_leaderTemplate", &CrowdSpawner::m_leaderTemplate)
        .Field("m_pawnTemplate", &CrowdSpawner::m_pawnTemplate)
        .Field("m_ringSpacing", &CrowdSpawner::m_ringSpacing)
        .Field("m_crowdSizeOverride", &CrowdSpawner::m_crowdSizeOverride);
}

CrowdSpawner::CrowdSpawner() = default;
CrowdSpawner::~CrowdSpawner() = default;

FlockAgentPawn* CrowdSpawner::leader() const { return dynamic_cast<FlockAgentPawn*>(m_leader.get()); }

void CrowdSpawner::Awake() {
    // A second Awake must not subscribe again, or one upgrade would add two pawns.
    if (!m_events.empty()) return;
    m_events += GameplayEvents::CrowdUpgraded.Connect(BasicDelegate::Bind<&CrowdSpawner::OnCrowdUpgraded>(this));
}

void CrowdSpawner::OnDestroy() { m_events.reset(); }

engine::Vector3 CrowdSpawner::PlaceOffset(int i) const {
    const engine::Quaternion facing = transform().rotation();
    const engine::Vector3 back = facing * engine::Vector3::back();
    const engine::Vector3 right = facing * engine::Vector3::right();
    for (int ring = 1;; ++ring) {
        const float radius = m_ringSpacing * static_cast<float>(ring);
        // Half the circumference divided by the spacing, rounded down: rings 1, 2 and 3 hold 3, 6
        // and 9 pawns.
        const int onRing = std::max(1, static_cast<int>(engine::Mathf::PI * radius / m_ringSpacing));
        if (i < onRing) {
            // The half step centres the pawns on the arc: three on a ring stand at 30, 90 and 150
            // degrees, with 90 straight behind. Index 3 moves on to ring 2 as its place 0, at 15
            // degrees.
            const float angle = engine::Mathf::PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(onRing);
            return right * (std::cos(angle) * radius) + back * (std::sin(angle) * radius);
        }
        i -= onRing;
    }
}

void CrowdSpawner::SpawnNext() {
    engine::Instantiate(m_pawnTemplate, m_origin + PlaceOffset(m_placed), transform().rotation());
    // Counts the place whatever Instantiate returned, so the loop in Start always reaches its end.
    ++m_placed;
}

void CrowdSpawner::Start() {
    m_origin = transform().position();
    engine::GameObject* leaderObject = engine::Instantiate(m_leaderTemplate, m_origin, transform().rotation());
    FlockAgentPawn* leaderPawn = leaderObject ? leaderObject->GetComponent<FlockAgentPawn>() : nullptr;
    if (!leaderPawn) {
        engine::Log::Error("CrowdSpawner: leader template '" + m_leaderTemplate + "' has no FlockAgentPawn");
        return;
    }
    m_leader = leaderPawn;
    // Set only once a leader exists; until then, and after a failed start, OnCrowdUpgraded adds
    // nothing.
    m_started = true;
    if (FlockManager* manager = FlockManager::Find()) manager->SetPlayerFlockAgentPawn(leaderPawn);
    if (CameraController* camera = CameraController::Find()) {
        camera->SetTarget(&leaderObject->transform(), CameraController::CameraCode::IN_GAME);
    }

    int count = m_crowdSizeOverride;
    // An override of 0 gives the leader alone, as does a negative one when there is no config.
    if (count < 0) {
        const ConfigParams* config = ConfigParams::Instance();
        count = config ? config->initialCrowdSize : 0;
    }
    while (m_placed < count) SpawnNext();
}

void CrowdSpawner::Update() {
    // Development shortcut, as in the game: A adds a crowd pawn.
    if (engine::InputSystem::Of(world()).GetKeyDown("a")) GameplayEvents::SendCrowdUpgradedEvent();
}

void CrowdSpawner::OnCrowdUpgraded() {
    // A new pawn joins behind where the crowd now is, on the next free ring place.
    if (!m_started) return;
    // Only the centre moves; the ring index carries on and the facing stays this object's. If the
    // leader is gone, the last centre is used.
    if (FlockAgentPawn* lead = leader()) m_origin = lead->GetPosition();
    SpawnNext();
}
