#pragma once
// The floor as the autopilot plans on it: square cells over the ground plane (x, z),
// each free or blocked, with an extra cost where walking is unwise (near props that
// knock shoppers over, spots where the leader got stuck). Paths are A* over the eight
// neighbours; a diagonal step may not cut the corner of a blocked cell. What fills the
// cells (physics queries) is the scanner's business, so the search can be tested on a
// hand-made grid.
#include <cstdint>
#include <vector>

#include "platform/core/vector.h"

class NavGrid {
public:
    struct CellIndex {
        int x = 0, z = 0;
        bool operator==(const CellIndex&) const = default;
    };

    // Cells of cellSize covering [minX, maxX] x [minZ, maxZ], all free at cost 0.
    void Reset(float minX, float minZ, float maxX, float maxZ, float cellSize);

    int width() const { return m_width; }
    int depth() const { return m_depth; }
    float cellSize() const { return m_cellSize; }
    bool empty() const { return m_width == 0 || m_depth == 0; }

    bool Contains(CellIndex c) const { return c.x >= 0 && c.z >= 0 && c.x < m_width && c.z < m_depth; }
    CellIndex CellAt(engine::Vector3 position) const;
    // The middle of a cell, at height y.
    engine::Vector3 CellCentre(CellIndex c, float y = 0.0f) const;

    bool Blocked(CellIndex c) const { return !Contains(c) || m_blocked[Index(c)] != 0; }
    void SetBlocked(CellIndex c, bool blocked);
    float ExtraCost(CellIndex c) const { return Contains(c) ? m_cost[Index(c)] : 0.0f; }
    void SetExtraCost(CellIndex c, float cost);
    // Adds cost to every cell whose centre lies within radius of position.
    void AddCostAround(engine::Vector3 position, float radius, float cost);

    // The free cell nearest to c (c itself when free), searching out to maxRing rings;
    // false when there is none.
    bool NearestFree(CellIndex c, int maxRing, CellIndex& found) const;

    // Cell centres from start to goal (both moved to their nearest free cells first),
    // at height y; empty when the goal cannot be reached.
    std::vector<engine::Vector3> FindPath(engine::Vector3 start, engine::Vector3 goal, float y = 0.0f) const;

private:
    size_t Index(CellIndex c) const {
        return static_cast<size_t>(c.z) * static_cast<size_t>(m_width) + static_cast<size_t>(c.x);
    }

    float m_minX = 0.0f, m_minZ = 0.0f, m_cellSize = 1.0f;
    int m_width = 0, m_depth = 0;
    std::vector<uint8_t> m_blocked;
    std::vector<float> m_cost;
};
