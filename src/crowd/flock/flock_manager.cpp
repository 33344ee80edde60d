/*
 * Owns the crowd's pawn list, its shared flocking settings and the neighbour queries. Queries work
 * on a snapshot: EnsureIndex copies the positions into slot arrays and builds a grid, which is
 * reused until the frame, the fixed time or the list changes. Repulsion for the listed pawns is
 * computed in one batch on first demand and then read per slot. Code that changes the list must
 * clear m_indexValid, or later queries in the same frame see the old crowd.
 */
#include "crowd/flock/flock_manager.h"

#include <algorithm>

#include "crowd/pawn/flock_agent_pawn.h"
#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "platform/core/singleton_component.h"
#include "platform/core/world.h"

namespace {
// Cells a little over a quarter of the repulsion reach wide: two neighbours are then
// at most four cells apart, and a neighbourhood is nine contiguous runs of cells
// covering little more than the reach's disc.
constexpr float kCellsPerRepulsionReach = 4.0f;
// Margin for rounding: with a range of 1.5 the reach is 15 and a cell 3.75375, so four cells span
// 15.015 and a pair right at the reach stays within them.
constexpr float kCellSlack = 1.001f;
}  // namespace

// The most recently constructed manager is the one Find returns.
FlockManager::FlockManager() { engine::LatestInstance<FlockManager>::Set(this); }

FlockManager::~FlockManager() {
    // An older manager destroyed after a newer one was created must not unregister the newer one.
    if (engine::LatestInstance<FlockManager>::Get() == this) engine::LatestInstance<FlockManager>::Set(nullptr);
}

FlockManager* FlockManager::Find() { return engine::LatestInstance<FlockManager>::Get(); }
FlockManager& FlockManager::Require() { return engine::LatestInstance<FlockManager>::Require(); }

void FlockManager::DescribeFields(engine::FieldTable<FlockManager>& t) {
    t.Field("m_repulsiveRange", &FlockManager::m_repulsiveRange)
        .Field("m_minAttractionRange", &FlockManager::m_minAttractionRange)
        .Field("m_maxAttractionRange", &FlockManager::m_maxAttractionRange)
        .Field("m_repulsionWeighting", &FlockManager::m_repulsionWeighting)
        .Field("m_velocityMatchWeighting", &FlockManager::m_velocityMatchWeighting)
        .Field("m_attractionWeighting", &FlockManager::m_attractionWeighting)
        .Field("m_forceMultiplier", &FlockManager::m_forceMultiplier)
        .Field("m_forceThreshold", &FlockManager::m_forceThreshold);
}

void FlockManager::Awake() {
    if (!m_events.empty()) return;
    m_events += GameplayEvents::AutoBankComplete.Connect(BasicDelegate::Bind<&FlockManager::OnAutoBankComplete>(this));
    m_events += GameplayEvents::Speed.Connect(FloatDelegate::Bind<&FlockManager::UpdateSpeed>(this));
}

void FlockManager::Start() {
    // The configured speed replaces the current cap; without a config, m_maxVelocity keeps the
    // value it had.
    if (const ConfigParams* config = ConfigParams::Instance()) m_maxVelocity = config->charactersMovementSpeed;
}

void FlockManager::OnDestroy() { m_events.reset(); }

// Only the list is emptied; the player pawn's handle stays set, so GetPlayerPawn still answers
// afterwards.
void FlockManager::OnAutoBankComplete() { ClearAgentList(); }

flock::SteeringWeights FlockManager::Weights() const {
    flock::SteeringWeights w;
    w.repulsionWeighting = m_repulsionWeighting;
    w.velocityMatchWeighting = m_velocityMatchWeighting;
    w.attractionWeighting = m_attractionWeighting;
    w.minAttractionRange = m_minAttractionRange;
    w.maxAttractionRange = m_maxAttractionRange;
    return w;
}

// --- the crowd ---

void FlockManager::AddFlockAgentPawn(FlockAgentPawn* pawn) {
    if (!pawn) return;
    // Taken before the append, so the first pawn gets 0 and one joining a crowd of four gets 4.
    pawn->m_idNumber = SizeOfFlock();
    m_flockAgentPawns.emplace_back(pawn);
    m_indexValid = false;
    AdjustCrowdLOD();
}

void FlockManager::SetPlayerFlockAgentPawn(FlockAgentPawn* pawn) { m_playerPawn = pawn; }

FlockAgentPawn* FlockManager::GetPlayerPawn() const { return m_playerPawn.get(); }

void FlockManager::RemoveFlockAgentPawn(FlockAgentPawn* pawn) {
    auto it = std::find_if(m_flockAgentPawns.begin(), m_flockAgentPawns.end(),
                           [pawn](const engine::Handle<FlockAgentPawn>& h) { return h.get() == pawn; });
    if (it == m_flockAgentPawns.end()) return;
    m_flockAgentPawns.erase(it);
    // The removed pawn keeps its old m_flockSlot; SlotOf detects this by comparing pointers.
    m_indexValid = false;
    AdjustCrowdLOD();
}

void FlockManager::ClearAgentList() {
    m_flockAgentPawns.clear();
    m_indexValid = false;
}

void FlockManager::ForgetDestroyedPawns() {
    auto dead = [](const engine::Handle<FlockAgentPawn>& h) { return !h; };
    // Leaves early when nobody has died, so the detail level is not pushed to the whole crowd on
    // each rebuild. The index flag needs no change, as RefreshSpatialIndex rebuilds right after
    // this call.
    if (std::none_of(m_flockAgentPawns.begin(), m_flockAgentPawns.end(), dead)) return;
    std::erase_if(m_flockAgentPawns, dead);
    AdjustCrowdLOD();
}

// --- detail level ---

int FlockManager::CrowdLODForSize(int size) {
    // Sizes 0 to 2 give level 0, 3 to 12 level 1, and 13 upwards level 2.
    if (size < 3) return 0;
    if (size < 13) return 1;
    return 2;
}

void FlockManager::AdjustCrowdLOD() { SetCrowdLOD(CrowdLODForSize(SizeOfFlock())); }

void FlockManager::SetCrowdLOD(int lod) {
    for (const auto& h : m_flockAgentPawns) {
        if (FlockAgentPawn* p = h.get()) p->SetLOD(lod);
    }
}

// --- the snapshot ---

void FlockManager::RefreshSpatialIndex() {
    // Must come first: the loop below dereferences each handle without a null check, and the slots
    // have to match the list's positions.
    ForgetDestroyedPawns();
    const size_t n = m_flockAgentPawns.size();
    m_slotPawns.resize(n);
    m_slotX.resize(n);
    m_slotZ.resize(n);
    m_slotKeys.resize(n);
    for (size_t i = 0; i < n; ++i) {
        FlockAgentPawn* p = m_flockAgentPawns[i].get();
        engine::Vector3 pos = p->GetPosition();
        m_slotPawns[i] = p;
        m_slotX[i] = pos.x;
        m_slotZ[i] = pos.z;
        m_slotKeys[i] = p->id().index;
        // Lets SlotOf find a pawn's entry directly instead of searching the arrays.
        p->m_flockSlot = static_cast<int>(i);
    }
    // The absolute value keeps the cell width positive for a negative range, and a range of zero
    // falls back to cells of width 1.
    float reach = 10.0f * std::fabs(m_repulsiveRange);
    float cell = reach > 0.0f ? reach / kCellsPerRepulsionReach * kCellSlack : 1.0f;
    m_grid.Build(m_slotX, m_slotZ, m_slotKeys, cell);
    const engine::Time& t = world().time();
    m_indexFrame = t.frameCount;
    m_indexFixedTime = t.fixedTime;
    m_indexValid = true;
    // The pushes belong to the previous positions; they are recomputed only when a listed pawn
    // next asks for one.
    m_pushesValid = false;
}

void FlockManager::EnsureIndex() {
    const engine::Time& t = world().time();
    // The frame count alone is not enough: two fixed steps within one frame share it but differ in
    // fixedTime, and pawns may have moved between them.
    if (m_indexValid && m_indexFrame == t.frameCount && m_indexFixedTime == t.fixedTime) return;
    RefreshSpatialIndex();
}

int FlockManager::SlotOf(const FlockAgentPawn* pawn) const {
    if (!pawn) return -1;
    int slot = pawn->m_flockSlot;
    // The stored slot may be stale after a removal or a shorter rebuild, so it counts only if it
    // is in range and still holds this very pawn.
    if (slot < 0 || static_cast<size_t>(slot) >= m_slotPawns.size() || m_slotPawns[static_cast<size_t>(slot)] != pawn) {
        return -1;
    }
    return slot;
}

flock::QueryPoint FlockManager::QueryFor(const FlockAgentPawn* pawn) const {
    int slot = SlotOf(pawn);
    // Listed pawns ask from their snapshot position, not the live one, so that they agree with the
    // neighbours stored in the grid. The pawn must not be null here; the public queries check that
    // first.
    if (slot >= 0) {
        auto s = static_cast<size_t>(slot);
        return {m_slotX[s], m_slotZ[s], m_slotKeys[s]};
    }
    // A pawn outside the list asks from where it stands.
    engine::Vector3 pos = pawn->GetPosition();
    return {pos.x, pos.z, pawn->id().index};
}

// --- queries ---

engine::Vector3 FlockManager::CumulativeRepulsiveForce(const FlockAgentPawn* fromPawn) {
    if (!fromPawn) return engine::Vector3::zero();
    EnsureIndex();
    const int slot = SlotOf(fromPawn);
    // A pawn outside the list has no entry in the batch arrays, so its sum is worked out singly on
    // each call.
    if (slot < 0) return m_grid.RepulsionSum(QueryFor(fromPawn), m_repulsiveRange);
    // Every listed pawn asks once a frame, so the whole crowd's sums are worked out
    // together, each pair of neighbours once.
    if (!m_pushesValid || m_pushesRange != m_repulsiveRange) {
        m_grid.ComputeAllRepulsion(m_repulsiveRange, m_pushX, m_pushZ);
        m_pushesValid = true;
        m_pushesRange = m_repulsiveRange;
    }
    const auto s = static_cast<size_t>(slot);
    return {m_pushX[s], 0.0f, m_pushZ[s]};
}

FlockAgentPawn* FlockManager::GetClosestPawn(const FlockAgentPawn* fromPawn) {
    if (!fromPawn) return nullptr;
    EnsureIndex();
    // The grid answers with a slot number, negative when it finds nobody; that maps back to a pawn
    // through m_slotPawns.
    int slot = m_grid.Closest(QueryFor(fromPawn));
    return slot >= 0 ? m_slotPawns[static_cast<size_t>(slot)] : nullptr;
}

FlockAgentPawn* FlockManager::GetClosestPawnThatCanCarrySomething(const FlockAgentPawn* fromPawn, float radius) {
    if (!fromPawn) return nullptr;
    EnsureIndex();
    int slot = m_grid.ClosestAccepted(QueryFor(fromPawn), radius, [this](int s) {
        // Asked live: a pawn may have taken an item earlier in this frame.
        return m_slotPawns[static_cast<size_t>(s)]->CanCarrySomething(nullptr);
    });
    return slot >= 0 ? m_slotPawns[static_cast<size_t>(slot)] : nullptr;
}

int FlockManager::NumberOfOccupiedHands() const {
    int total = 0;
    const FlockAgentPawn* leader = m_playerPawn.get();
    for (const auto& h : m_flockAgentPawns) {
        const FlockAgentPawn* p = h.get();
        // The leader's hands are left out; without a leader, every living pawn in the list counts.
        // This walks the handles directly, so it needs no snapshot.
        if (p && p != leader) total += p->NumOccupiedHands();
    }
    return total;
}
