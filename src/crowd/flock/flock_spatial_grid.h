#pragma once
// A uniform grid over the crowd's horizontal positions, rebuilt from scratch each
// time the positions change (once per frame). It answers the flock's neighbour
// questions with exactly the choices of a walk over every pawn in registration
// order: the same neighbours inside the repulsion range, the same closest pawn,
// ties going to the earlier slot. Only the order in which the repulsion terms are
// added differs, so sums agree to float rounding.
//
// Slots are the registration order. Each slot carries a key naming the pawn; a
// query skips every slot with the asking pawn's key, so a pawn never counts itself.
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/core/vector.h"

namespace flock {

inline constexpr uint32_t kNoKey = std::numeric_limits<uint32_t>::max();

// Where a query is asked from, and which pawn is asking.
struct QueryPoint {
    float x = 0.0f;
    float z = 0.0f;
    uint32_t self = kNoKey;
};

// One pawn's push from a neighbour at horizontal offset (dx, dz) = neighbour - self:
// length range / |d| directed away from the neighbour, added into (sumX, sumZ).
// Neighbours closer than the engine's normalisation threshold have no direction.
inline void AddRepulsion(float dx, float dz, float range, float& sumX, float& sumZ) {
    float d2 = dx * dx + dz * dz;
    if (d2 > 1e-10f) {
        float s = range / d2;  // (d / |d|) * (range / |d|)
        sumX -= dx * s;
        sumZ -= dz * s;
    }
}

class SpatialGrid {
public:
    // Positions by slot; keys name the pawn in each slot. cellSize > 0.
    void Build(std::span<const float> x, std::span<const float> z, std::span<const uint32_t> keys, float cellSize);
    void Clear();

    size_t size() const { return m_x.size(); }
    float cellSize() const { return m_cell; }

    // Sum of the pushes of every other slot strictly nearer than 10 * range (squared
    // distance below 100 * range²). (x, 0, z).
    engine::Vector3 RepulsionSum(QueryPoint p, float range) const;

    // RepulsionSum for every slot at once, each pair of neighbours looked at once;
    // slots at a non-finite position get zero.
    void ComputeAllRepulsion(float range, std::vector<float>& outX, std::vector<float>& outZ) const;

    // The other slot with the smallest squared distance; the earlier slot on a tie;
    // -1 when there is none.
    int Closest(QueryPoint p) const;

    // The other slot with a squared distance strictly below bound2 that accepts(slot)
    // approves; the earlier slot on a tie; -1 when none qualifies. accepts is asked
    // only about slots inside the bound, nearest cells first.
    template <class Accept>
    int ClosestAccepted(QueryPoint p, float bound2, Accept&& accepts) const;

    // How many slots the last RepulsionSum tested (for benchmarks' density figures).
    size_t lastCandidates() const { return m_lastCandidates; }

private:
    struct CellRange {
        int x0, x1, z0, z1;  // inclusive; empty when x0 > x1
    };
    bool Inside(QueryPoint p) const;
    CellRange CellsWithin(QueryPoint p, float radius) const;
    template <class Visit>
    void ForSlotsIn(const CellRange& r, Visit&& visit) const;

    // Slot-ordered copies of the input.
    std::vector<float> m_x, m_z;
    std::vector<uint32_t> m_keys;
    // Cell-ordered: the slots of cell c are m_sorted[m_cellStart[c] .. m_cellStart[c + 1]),
    // in rising slot order, with their positions copied beside them for plain loops.
    std::vector<uint32_t> m_cellStart;
    std::vector<int32_t> m_sorted;
    std::vector<float> m_sortedX, m_sortedZ;
    std::vector<uint32_t> m_sortedKeys;
    std::vector<int32_t> m_cellOf;  // per slot, -1 for a non-finite position
    float m_minX = 0.0f, m_minZ = 0.0f;
    float m_cell = 1.0f;
    float m_invCell = 1.0f;
    int m_dimX = 0, m_dimZ = 0;
    mutable size_t m_lastCandidates = 0;
    mutable std::vector<float> m_accX, m_accZ, m_ownX, m_ownZ;  // ComputeAllRepulsion's sums in cell order
};

template <class Visit>
void SpatialGrid::ForSlotsIn(const CellRange& r, Visit&& visit) const {
    for (int cz = r.z0; cz <= r.z1; ++cz) {
        const size_t row = static_cast<size_t>(cz) * static_cast<size_t>(m_dimX);
        const uint32_t begin = m_cellStart[row + static_cast<size_t>(r.x0)];
        const uint32_t end = m_cellStart[row + static_cast<size_t>(r.x1) + 1];
        // Cells of a row are contiguous, so a row of cells is one run.
        for (uint32_t k = begin; k < end; ++k) visit(k);
    }
}

template <class Accept>
int SpatialGrid::ClosestAccepted(QueryPoint p, float bound2, Accept&& accepts) const {
    int best = -1;
    float bestD2 = bound2;
    auto consider = [&](int slot, float d2) {
        if (d2 < bestD2 || (d2 == bestD2 && best >= 0 && slot < best)) {
            if (accepts(slot)) {
                best = slot;
                bestD2 = d2;
            }
        }
    };
    if (!(bound2 > 0.0f)) return -1;
    if (!Inside(p) || !(bound2 < std::numeric_limits<float>::infinity())) {
        for (size_t i = 0; i < m_x.size(); ++i) {
            if (m_keys[i] == p.self) continue;
            float dx = m_x[i] - p.x, dz = m_z[i] - p.z;
            consider(static_cast<int>(i), dx * dx + dz * dz);
        }
        return best;
    }
    CellRange r = CellsWithin(p, std::sqrt(bound2));
    ForSlotsIn(r, [&](uint32_t k) {
        if (m_sortedKeys[k] == p.self) return;
        float dx = m_sortedX[k] - p.x, dz = m_sortedZ[k] - p.z;
        consider(m_sorted[k], dx * dx + dz * dz);
    });
    return best;
}

}  // namespace flock
