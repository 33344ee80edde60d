#pragma once
// Places the development scene's crowd: the leader template at this object and
// ConfigParams.initialCrowdSize crowd pawns on rings behind it, then hands the
// leader to the flock manager and to the crowd camera when the scene has one.
// Key A (or any CrowdUpgraded) adds one more pawn on the next free place, as the
// game's "workers" upgrade does.
#include <string>

#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

class FlockAgentPawn;

class CrowdSpawner : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<CrowdSpawner>& t);

    CrowdSpawner();
    ~CrowdSpawner() override;

    std::string m_leaderTemplate = "Prefabs/Crowd/LeaderPawn";
    std::string m_pawnTemplate = "Prefabs/Crowd/CrowdPawn";
    float m_ringSpacing = 1.2f;    // world units between rings and between pawns on a ring
    int m_crowdSizeOverride = -1;  // >= 0 replaces the configured crowd size

    FlockAgentPawn* leader() const;
    int placed() const { return m_placed; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCrowdUpgraded();
    // Place i on the rings behind this object: each ring one spacing further out,
    // filled along its back half-circle.
    engine::Vector3 PlaceOffset(int i) const;
    void SpawnNext();

    engine::Handle<engine::Component> m_leader;
    engine::Vector3 m_origin;
    int m_placed = 0;
    bool m_started = false;
    SubscriptionSet m_events;
};
