/*
 * Keeps the floor as two row-major arrays, blocked flags and extra costs, and searches them with
 * A*. World positions become cells on the way in and cell centres on the way out. Reset sizes both
 * arrays and wipes earlier marks, so it has to come before any marking; until then the grid is
 * empty and no path is found.
 */
#include "autopilot/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <queue>

void NavGrid::Reset(float minX, float minZ, float maxX, float maxZ, float cellSize) {
    m_cellSize = cellSize > 0.0f ? cellSize : 1.0f;
    m_minX = minX;
    m_minZ = minZ;
    // Rounding up covers a partial last cell: 10.2 units at 0.5 make 21 cells, reaching slightly
    // past the maximum. A reversed range clamps to 0 and leaves the grid empty.
    m_width = std::max(0, static_cast<int>(std::ceil((maxX - minX) / m_cellSize)));
    m_depth = std::max(0, static_cast<int>(std::ceil((maxZ - minZ) / m_cellSize)));
    const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_depth);
    m_blocked.assign(count, 0);
    m_cost.assign(count, 0.0f);
}

// Floor, not truncation, keeps a position just below the minimum out of the grid: -0.2 cells
// becomes -1, where a plain cast would give 0. The result may lie outside, so callers check it.
NavGrid::CellIndex NavGrid::CellAt(engine::Vector3 position) const {
    return {static_cast<int>(std::floor((position.x - m_minX) / m_cellSize)),
            static_cast<int>(std::floor((position.z - m_minZ) / m_cellSize))};
}

engine::Vector3 NavGrid::CellCentre(CellIndex c, float y) const {
    return {m_minX + (static_cast<float>(c.x) + 0.5f) * m_cellSize, y,
            m_minZ + (static_cast<float>(c.z) + 0.5f) * m_cellSize};
}

void NavGrid::SetBlocked(CellIndex c, bool blocked) {
    if (Contains(c)) m_blocked[Index(c)] = blocked ? 1 : 0;
}

void NavGrid::SetExtraCost(CellIndex c, float cost) {
    if (Contains(c)) m_cost[Index(c)] = cost;
}

// Costs pile up where circles overlap or a call is repeated, unlike SetExtraCost, which replaces
// the value. A radius much smaller than a cell may reach no centre and change nothing.
void NavGrid::AddCostAround(engine::Vector3 position, float radius, float cost) {
    const CellIndex lo = CellAt({position.x - radius, 0.0f, position.z - radius});
    const CellIndex hi = CellAt({position.x + radius, 0.0f, position.z + radius});
    for (int z = lo.z; z <= hi.z; ++z) {
        for (int x = lo.x; x <= hi.x; ++x) {
            const CellIndex c{x, z};
            if (!Contains(c)) continue;
            engine::Vector3 d = CellCentre(c) - position;
            d.y = 0.0f;
            if (d.sqrMagnitude() <= radius * radius) m_cost[Index(c)] += cost;
        }
    }
}

// When this returns false, found is left as the caller passed it.
bool NavGrid::NearestFree(CellIndex c, int maxRing, CellIndex& found) const {
    if (Contains(c) && !Blocked(c)) {
        found = c;
        return true;
    }
    // Ring by ring, and within a ring the nearest by distance, ties in scan order, so
    // the answer never depends on anything but the grid.
    for (int ring = 1; ring <= maxRing; ++ring) {
        bool any = false;
        int bestDistance = std::numeric_limits<int>::max();
        for (int dz = -ring; dz <= ring; ++dz) {
            for (int dx = -ring; dx <= ring; ++dx) {
                // Visits only the outline of the square, since the inner cells were already
                // rejected by smaller rings.
                if (std::max(std::abs(dx), std::abs(dz)) != ring) continue;
                const CellIndex n{c.x + dx, c.z + dz};
                if (!Contains(n) || Blocked(n)) continue;
                const int d = dx * dx + dz * dz;
                if (d < bestDistance) {
                    bestDistance = d;
                    found = n;
                    any = true;
                }
            }
        }
        if (any) return true;
    }
    return false;
}

std::vector<engine::Vector3> NavGrid::FindPath(engine::Vector3 start, engine::Vector3 goal, float y) const {
    std::vector<engine::Vector3> path;
    if (empty()) return path;
    constexpr int kSearchRings = 8;
    CellIndex from, to;
    if (!NearestFree(CellAt(start), kSearchRings, from) || !NearestFree(CellAt(goal), kSearchRings, to)) return path;

    const size_t count = m_blocked.size();
    std::vector<float> best(count, std::numeric_limits<float>::infinity());
    std::vector<int32_t> cameFrom(count, -1);
    std::vector<uint8_t> closed(count, 0);
    struct Open {
        float estimate;
        uint32_t order;  // insertion order breaks ties, so the search is reproducible
        int32_t cell;
        bool operator>(const Open& o) const { return estimate != o.estimate ? estimate > o.estimate : order > o.order; }
    };
    std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
    uint32_t order = 0;
    // The length of the shortest eight-way walk on an open floor: 3 cells by 1 at size 0.5 is (3 +
    // 0.414) * 0.5, about 1.71. It never overestimates while extra costs are not negative, which
    // the search relies on to close each cell for good.
    auto heuristic = [&](CellIndex c) {
        const float dx = static_cast<float>(std::abs(c.x - to.x));
        const float dz = static_cast<float>(std::abs(c.z - to.z));
        return (std::max(dx, dz) + (std::sqrt(2.0f) - 1.0f) * std::min(dx, dz)) * m_cellSize;
    };
    const int32_t fromIndex = static_cast<int32_t>(Index(from));
    const int32_t toIndex = static_cast<int32_t>(Index(to));
    best[static_cast<size_t>(fromIndex)] = 0.0f;
    open.push({heuristic(from), order++, fromIndex});
    bool reached = false;
    while (!open.empty()) {
        const Open top = open.top();
        open.pop();
        const size_t current = static_cast<size_t>(top.cell);
        // A cell that gets cheaper is pushed again instead of being updated in the queue, so its
        // older entries surface later and are dropped here.
        if (closed[current]) continue;
        closed[current] = 1;
        // Stopping when the goal is taken off the queue, not when it is first reached, leaves room
        // for a cheaper route to replace the first one.
        if (top.cell == toIndex) {
            reached = true;
            break;
        }
        const CellIndex c{static_cast<int>(current % static_cast<size_t>(m_width)),
                          static_cast<int>(current / static_cast<size_t>(m_width))};
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dz == 0) continue;
                const CellIndex n{c.x + dx, c.z + dz};
                // Cells outside the grid count as blocked, so this also keeps the index below in
                // range.
                if (Blocked(n)) continue;
                // No squeezing diagonally between two blocked cells or round a corner.
                if (dx != 0 && dz != 0 && (Blocked({c.x + dx, c.z}) || Blocked({c.x, c.z + dz}))) continue;
                const size_t ni = Index(n);
                if (closed[ni]) continue;
                const float step = (dx != 0 && dz != 0 ? std::sqrt(2.0f) : 1.0f) * m_cellSize;
                // The extra cost of the cell being entered scales the step: a straight 0.5 step
                // into a cell of cost 2 counts as 0.5 * 3 = 1.5.
                const float g = best[current] + step * (1.0f + m_cost[ni]);
                if (g < best[ni]) {
                    best[ni] = g;
                    cameFrom[ni] = top.cell;
                    open.push({g + heuristic(n), order++, static_cast<int32_t>(ni)});
                }
            }
        }
    }
    if (!reached) return path;
    // Follows the links from goal back to start, hence the reversal afterwards. When both ends
    // share a cell the path is that single centre.
    for (int32_t cell = toIndex; cell >= 0; cell = cameFrom[static_cast<size_t>(cell)]) {
        const size_t i = static_cast<size_t>(cell);
        path.push_back(CellCentre(
            {static_cast<int>(i % static_cast<size_t>(m_width)), static_cast<int>(i / static_cast<size_t>(m_width))},
            y));
        if (cell == fromIndex) break;
    }
    std::reverse(path.begin(), path.end());
    return path;
}
