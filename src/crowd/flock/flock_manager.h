#pragma once
// The crowd's registry: every pawn (the leader included) in registration order, the
// flocking weights and ranges, the crowd's top speed, the neighbour queries and the
// crowd's mesh detail level.
//
// Queries read the pawns' positions from a snapshot taken at the first query of each
// frame (and of each physics step, since bodies move between steps), laid out in a
// grid, so each question looks at the pawns near the asker instead of the whole crowd.
// The answers are those of a walk over the list: the same neighbours, the same
// closest pawn, ties to the earlier-registered pawn. Code that teleports pawns during
// a frame and asks again at once calls RefreshSpatialIndex.
//
// Instance is the most recently constructed manager of the current world.
#include <cstdint>
#include <vector>

#include "crowd/flock/flock_spatial_grid.h"
#include "crowd/flock/flock_steering.h"
#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

class FlockAgentPawn;

class FlockManager : public engine::Component {
public:
    FlockManager();
    ~FlockManager() override;

    // The latest flock manager of the current world, or null; Require() asserts one exists.
    // (Instance() is the older name of Find(): it never creates one.)
    static FlockManager* Find();
    static FlockManager& Require();
    static FlockManager* Instance() { return Find(); }

    // --- the crowd ---
    void AddFlockAgentPawn(FlockAgentPawn* pawn);
    void RemoveFlockAgentPawn(FlockAgentPawn* pawn);
    void ClearAgentList();
    int SizeOfFlock() const { return static_cast<int>(m_flockAgentPawns.size()); }
    const std::vector<engine::Handle<FlockAgentPawn>>& pawns() const { return m_flockAgentPawns; }
    void SetPlayerFlockAgentPawn(FlockAgentPawn* pawn);
    FlockAgentPawn* GetPlayerPawn() const;

    // --- speed ---
    float MaxVelocity() const { return m_maxVelocity; }
    void UpdateSpeed(float speed) { m_maxVelocity = speed; }

    // --- neighbour queries (horizontal distances) ---
    float RepulsiveForce(float distance) const { return m_repulsiveRange / distance; }
    engine::Vector3 CumulativeRepulsiveForce(const FlockAgentPawn* fromPawn);
    FlockAgentPawn* GetClosestPawn(const FlockAgentPawn* fromPawn);
    // radius is compared with the squared distance.
    FlockAgentPawn* GetClosestPawnThatCanCarrySomething(const FlockAgentPawn* fromPawn, float radius);
    int NumberOfOccupiedHands() const;
    // Falls and jumps the crowd's pawns have started (for the run report).
    void NoteFall() { ++m_fallsTotal; }
    int fallsTotal() const { return m_fallsTotal; }
    // Takes a new snapshot of the positions now.
    void RefreshSpatialIndex();

    // --- detail level ---
    void AdjustCrowdLOD();
    void SetCrowdLOD(int lod);
    static int CrowdLODForSize(int size);

    // --- weights ---
    flock::SteeringWeights Weights() const;
    float repulsiveRange() const { return m_repulsiveRange; }
    float forceMultiplier() const { return m_forceMultiplier; }
    float forceThreshold() const { return m_forceThreshold; }

    static void DescribeFields(engine::FieldTable<FlockManager>& t);

    float m_repulsiveRange = 1.0f;
    float m_minAttractionRange = 3.0f;
    float m_maxAttractionRange = 10.0f;
    float m_repulsionWeighting = 5.0f;
    float m_velocityMatchWeighting = 0.5f;
    float m_attractionWeighting = 1.0f;
    float m_forceMultiplier = 1.0f;
    float m_forceThreshold = 0.1f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnAutoBankComplete();
    // Drops pawns that were destroyed without leaving the list.
    void ForgetDestroyedPawns();
    void EnsureIndex();
    // The snapshot slot of a listed pawn, or -1.
    int SlotOf(const FlockAgentPawn* pawn) const;
    flock::QueryPoint QueryFor(const FlockAgentPawn* pawn) const;

    float m_maxVelocity = 0.0f;
    engine::Handle<FlockAgentPawn> m_playerPawn;
    std::vector<engine::Handle<FlockAgentPawn>> m_flockAgentPawns;
    SubscriptionSet m_events;
    int m_fallsTotal = 0;

    // Snapshot of the list for the queries, by slot.
    std::vector<FlockAgentPawn*> m_slotPawns;
    std::vector<float> m_slotX, m_slotZ;
    std::vector<uint32_t> m_slotKeys;
    flock::SpatialGrid m_grid;
    std::vector<float> m_pushX, m_pushZ;  // every slot's repulsion sum, once asked for
    bool m_pushesValid = false;
    float m_pushesRange = 0.0f;
    bool m_indexValid = false;
    int64_t m_indexFrame = -1;
    double m_indexFixedTime = -1.0;
};
