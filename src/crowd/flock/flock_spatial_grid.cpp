#include "crowd/flock/flock_spatial_grid.h"

#include <algorithm>
#include <cstring>

namespace flock {

namespace {

// A grid never holds more cells than this many per point (plus a floor), so a few
// pawns flung far away cannot make it huge: the cells grow instead.
constexpr double kMaxCellsPerPoint = 4.0;
constexpr double kMinCellBudget = 1024.0;
// Spare entries after the sorted positions, for the four-wide repulsion loop.
constexpr size_t kPad = 4;

bool Finite(float x, float z) { return std::isfinite(x) && std::isfinite(z); }

// floor(v) clamped to [lo, hi], without ever converting an out-of-range float.
int ClampedFloor(double v, int lo, int hi) {
    if (!(v >= lo)) return lo;
    if (v >= hi) return hi;
    return static_cast<int>(std::floor(v));
}

}  // namespace

void SpatialGrid::Clear() {
    m_x.clear();
    m_z.clear();
    m_keys.clear();
    m_cellStart.assign(1, 0);
    m_sorted.clear();
    m_sortedX.clear();
    m_sortedZ.clear();
    m_sortedKeys.clear();
    m_cellOf.clear();
    m_dimX = m_dimZ = 0;
}

void SpatialGrid::Build(std::span<const float> x, std::span<const float> z, std::span<const uint32_t> keys,
                        float cellSize) {
    const size_t n = std::min({x.size(), z.size(), keys.size()});
    m_x.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
    m_z.assign(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(n));
    m_keys.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n));

    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        if (!Finite(m_x[i], m_z[i])) continue;
        if (!any) {
            minX = maxX = m_x[i];
            minZ = maxZ = m_z[i];
            any = true;
        } else {
            minX = std::min(minX, m_x[i]);
            maxX = std::max(maxX, m_x[i]);
            minZ = std::min(minZ, m_z[i]);
            maxZ = std::max(maxZ, m_z[i]);
        }
    }

    double cell = (cellSize > 0.0f && std::isfinite(cellSize)) ? cellSize : 1.0;
    const double extentX = static_cast<double>(maxX) - minX;
    const double extentZ = static_cast<double>(maxZ) - minZ;
    const double budget = std::max(kMinCellBudget, kMaxCellsPerPoint * static_cast<double>(n));
    while ((std::floor(extentX / cell) + 1.0) * (std::floor(extentZ / cell) + 1.0) > budget) cell *= 2.0;

    m_minX = minX;
    m_minZ = minZ;
    m_cell = static_cast<float>(cell);
    m_invCell = static_cast<float>(1.0 / cell);
    m_dimX = any ? static_cast<int>(std::floor(extentX / cell)) + 1 : 0;
    m_dimZ = any ? static_cast<int>(std::floor(extentZ / cell)) + 1 : 0;

    const size_t cells = static_cast<size_t>(m_dimX) * static_cast<size_t>(m_dimZ);
    m_cellOf.assign(n, -1);
    m_cellStart.assign(cells + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        if (!Finite(m_x[i], m_z[i])) continue;
        int cx = ClampedFloor((static_cast<double>(m_x[i]) - m_minX) * m_invCell, 0, m_dimX - 1);
        int cz = ClampedFloor((static_cast<double>(m_z[i]) - m_minZ) * m_invCell, 0, m_dimZ - 1);
        int c = cz * m_dimX + cx;
        m_cellOf[i] = c;
        ++m_cellStart[static_cast<size_t>(c) + 1];
    }
    for (size_t c = 0; c < cells; ++c) m_cellStart[c + 1] += m_cellStart[c];

    const size_t placed = cells ? m_cellStart[cells] : 0;
    m_sorted.resize(placed);
    m_sortedX.assign(placed + kPad, 0.0f);
    m_sortedZ.assign(placed + kPad, 0.0f);
    m_sortedKeys.assign(placed + kPad, kNoKey);
    std::vector<uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    // Slot order within each cell falls out of filling in slot order.
    for (size_t i = 0; i < n; ++i) {
        if (m_cellOf[i] < 0) continue;
        uint32_t k = fill[static_cast<size_t>(m_cellOf[i])]++;
        m_sorted[k] = static_cast<int32_t>(i);
        m_sortedX[k] = m_x[i];
        m_sortedZ[k] = m_z[i];
        m_sortedKeys[k] = m_keys[i];
    }
}

bool SpatialGrid::Inside(QueryPoint p) const {
    if (m_dimX == 0 || !Finite(p.x, p.z)) return false;
    double fx = (static_cast<double>(p.x) - m_minX) * m_invCell;
    double fz = (static_cast<double>(p.z) - m_minZ) * m_invCell;
    return fx >= 0.0 && fz >= 0.0 && fx < m_dimX && fz < m_dimZ;
}

SpatialGrid::CellRange SpatialGrid::CellsWithin(QueryPoint p, float radius) const {
    CellRange r{0, -1, 0, -1};
    if (m_dimX == 0 || !Finite(p.x, p.z) || !(radius >= 0.0f)) return r;
    // A little slack so rounding in the cell index can never leave out a neighbour
    // that the exact distance test would admit.
    const double pad = static_cast<double>(radius) * (1.0 + 1e-4) + 1e-4;
    const double loX = (static_cast<double>(p.x) - pad - m_minX) * m_invCell;
    const double hiX = (static_cast<double>(p.x) + pad - m_minX) * m_invCell;
    const double loZ = (static_cast<double>(p.z) - pad - m_minZ) * m_invCell;
    const double hiZ = (static_cast<double>(p.z) + pad - m_minZ) * m_invCell;
    if (hiX < 0.0 || hiZ < 0.0 || loX >= m_dimX || loZ >= m_dimZ) return r;
    r.x0 = ClampedFloor(loX, 0, m_dimX - 1);
    r.x1 = ClampedFloor(hiX, 0, m_dimX - 1);
    r.z0 = ClampedFloor(loZ, 0, m_dimZ - 1);
    r.z1 = ClampedFloor(hiZ, 0, m_dimZ - 1);
    return r;
}

// The repulsion kernels are built twice on x86-64: for x86-64-v3 (AVX2 and FMA) and
// for the baseline; the loader picks the one the processor runs, so the binary stays
// portable. Both compute the same bits: the build forbids fusing multiplies and adds
// (-ffp-contract=off), which the v3 clone would otherwise do in optimised builds only.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__gnu_linux__)
#define FLOCK_KERNEL __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define FLOCK_KERNEL
#endif
// The kernels' inner loops are lambdas: forced inline, they are built with each clone.
#if defined(__GNUC__)
#define FLOCK_INLINE __attribute__((always_inline))
#else
#define FLOCK_INLINE
#endif

namespace {
// Four pawns at a time in the repulsion loop (GCC/Clang vector extensions: plain
// SSE2 on x86-64, NEON on ARM).
typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));

inline Float4 Load4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline Int4 Load4(const uint32_t* p) {
    Int4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
}  // namespace

FLOCK_KERNEL engine::Vector3 SpatialGrid::RepulsionSum(QueryPoint p, float range) const {
    const float range2 = 100.0f * range * range;
    m_lastCandidates = 0;
    if (!(range2 > 0.0f)) return engine::Vector3::zero();
    const CellRange r = CellsWithin(p, 10.0f * std::fabs(range));
    const float* xs = m_sortedX.data();
    const float* zs = m_sortedZ.data();
    const uint32_t* keys = m_sortedKeys.data();
    const Float4 px = {p.x, p.x, p.x, p.x};
    const Float4 pz = {p.z, p.z, p.z, p.z};
    const Float4 reach2 = {range2, range2, range2, range2};
    const Float4 tiny = {1e-10f, 1e-10f, 1e-10f, 1e-10f};
    const Float4 one = {1.0f, 1.0f, 1.0f, 1.0f};
    const Float4 rangeV = {range, range, range, range};
    const int32_t selfKey = static_cast<int32_t>(p.self);
    const Int4 self = {selfKey, selfKey, selfKey, selfKey};
    const Int4 lane = {0, 1, 2, 3};
    Float4 sumX = {}, sumZ = {};
    for (int cz = r.z0; cz <= r.z1; ++cz) {
        const size_t row = static_cast<size_t>(cz) * static_cast<size_t>(m_dimX);
        const uint32_t begin = m_cellStart[row + static_cast<size_t>(r.x0)];
        const uint32_t end = m_cellStart[row + static_cast<size_t>(r.x1) + 1];
        m_lastCandidates += end - begin;
        // The arrays carry four spare entries at the end, so the last group of a run
        // may read past it; those lanes are masked out.
        for (uint32_t k = begin; k < end; k += 4) {
            const int32_t left = static_cast<int32_t>(end - k);
            const Float4 dx = Load4(xs + k) - px;
            const Float4 dz = Load4(zs + k) - pz;
            const Float4 d2 = dx * dx + dz * dz;
            const Int4 inRun = lane < Int4{left, left, left, left};
            const Int4 counts = (d2 < reach2) & (d2 > tiny) & (Load4(keys + k) != self) & inRun;
            // A neighbour at r pushes with range / |d| along -d / |d|: -d * range / d².
            const Float4 w = rangeV / (counts ? d2 : one);
            const Float4 weight = counts ? w : Float4{};
            sumX -= dx * weight;
            sumZ -= dz * weight;
        }
    }
    return {(sumX[0] + sumX[1]) + (sumX[2] + sumX[3]), 0.0f, (sumZ[0] + sumZ[1]) + (sumZ[2] + sumZ[3])};
}

FLOCK_KERNEL void SpatialGrid::ComputeAllRepulsion(float range, std::vector<float>& outX,
                                                   std::vector<float>& outZ) const {
    const size_t n = m_x.size();
    outX.assign(n, 0.0f);
    outZ.assign(n, 0.0f);
    const float range2 = 100.0f * range * range;
    const size_t placed = m_sorted.size();
    if (!(range2 > 0.0f) || placed == 0) return;
    // How many cells apart two pawns inside the reach can be; the grid's cells are a
    // little wider than a whole fraction of the reach, so this never needs slack.
    const float reach = 10.0f * std::fabs(range);
    const int span = static_cast<int>(std::min<double>(std::floor(reach / m_cell) + 1.0, m_dimX + m_dimZ));

    // Pushes received from earlier pawns (written four at a time) and pushes summed by
    // each pawn over its own runs (written one at a time) are kept apart: a narrow
    // store under a wide load of the same bytes would stall the loop.
    // Rows further up need fewer cells either side: cells r rows and d columns apart
    // are at least (r - 1) and (d - 1) cells apart along each axis.
    std::vector<int> rowSpan(static_cast<size_t>(span) + 1, span);
    for (int r = 1; r <= span; ++r) {
        const double gapZ = (r - 1) * static_cast<double>(m_cell);
        const double reachLeft = static_cast<double>(reach) * (1.0 + 1e-4) + 1e-4;
        const double across = reachLeft * reachLeft - gapZ * gapZ;
        rowSpan[static_cast<size_t>(r)] =
            across > 0.0 ? std::min(span, static_cast<int>(std::floor(std::sqrt(across) / m_cell)) + 1) : 0;
    }

    std::vector<float>& accX = m_accX;
    std::vector<float>& accZ = m_accZ;
    std::vector<float>& ownX = m_ownX;
    std::vector<float>& ownZ = m_ownZ;
    accX.assign(placed + kPad, 0.0f);
    accZ.assign(placed + kPad, 0.0f);
    ownX.assign(placed, 0.0f);
    ownZ.assign(placed, 0.0f);
    const float* xs = m_sortedX.data();
    const float* zs = m_sortedZ.data();
    const uint32_t* keys = m_sortedKeys.data();
    float* ax = accX.data();
    float* az = accZ.data();
    const Float4 reach2 = {range2, range2, range2, range2};
    const Float4 tiny = {1e-10f, 1e-10f, 1e-10f, 1e-10f};
    const Float4 one = {1.0f, 1.0f, 1.0f, 1.0f};
    const Float4 rangeV = {range, range, range, range};
    const Int4 lane = {0, 1, 2, 3};

    // Every pair once: pawn i against a run of later pawns; i gets the push away from
    // each, each gets the opposite push. Groups of four start on multiples of four so
    // that the same bytes are always loaded and stored with the same width.
    auto pairWithRun = [&](uint32_t i, uint32_t begin, uint32_t end) FLOCK_INLINE {
        const Float4 px = {xs[i], xs[i], xs[i], xs[i]};
        const Float4 pz = {zs[i], zs[i], zs[i], zs[i]};
        const int32_t key = static_cast<int32_t>(keys[i]);
        const Int4 self = {key, key, key, key};
        Float4 sumX = {}, sumZ = {};
        for (uint32_t k = begin & ~3u; k < end; k += 4) {
            const int32_t from = static_cast<int32_t>(begin) - static_cast<int32_t>(k);
            const int32_t left = static_cast<int32_t>(end - k);
            const Float4 dx = Load4(xs + k) - px;
            const Float4 dz = Load4(zs + k) - pz;
            const Float4 d2 = dx * dx + dz * dz;
            const Int4 counts = (d2 < reach2) & (d2 > tiny) & (Load4(keys + k) != self) &
                                (lane < Int4{left, left, left, left}) & (lane >= Int4{from, from, from, from});
            const Float4 w = rangeV / (counts ? d2 : one);
            const Float4 weight = counts ? w : Float4{};
            const Float4 pushX = dx * weight, pushZ = dz * weight;
            sumX -= pushX;
            sumZ -= pushZ;
            // Lanes outside the run add exactly zero to their pawns' sums.
            Float4 nx = Load4(ax + k) + pushX, nz = Load4(az + k) + pushZ;
            std::memcpy(ax + k, &nx, sizeof nx);
            std::memcpy(az + k, &nz, sizeof nz);
        }
        ownX[i] += (sumX[0] + sumX[1]) + (sumX[2] + sumX[3]);
        ownZ[i] += (sumZ[0] + sumZ[1]) + (sumZ[2] + sumZ[3]);
    };

    // Two pawns of one cell against one run (j's part of it may start later): the run
    // is loaded and its sums written once for both.
    auto pairTwoWithRun = [&](uint32_t i, uint32_t j, uint32_t begin, uint32_t beginJ, uint32_t end) FLOCK_INLINE {
        const Float4 pxi = {xs[i], xs[i], xs[i], xs[i]}, pzi = {zs[i], zs[i], zs[i], zs[i]};
        const Float4 pxj = {xs[j], xs[j], xs[j], xs[j]}, pzj = {zs[j], zs[j], zs[j], zs[j]};
        const int32_t ki = static_cast<int32_t>(keys[i]), kj = static_cast<int32_t>(keys[j]);
        const Int4 selfI = {ki, ki, ki, ki}, selfJ = {kj, kj, kj, kj};
        Float4 sumXi = {}, sumZi = {}, sumXj = {}, sumZj = {};
        for (uint32_t k = begin & ~3u; k < end; k += 4) {
            const int32_t from = static_cast<int32_t>(begin) - static_cast<int32_t>(k);
            const int32_t fromJ = static_cast<int32_t>(beginJ) - static_cast<int32_t>(k);
            const int32_t left = static_cast<int32_t>(end - k);
            const Int4 inRun = lane < Int4{left, left, left, left};
            const Float4 qx = Load4(xs + k), qz = Load4(zs + k);
            const Int4 qk = Load4(keys + k);
            const Float4 dxi = qx - pxi, dzi = qz - pzi, dxj = qx - pxj, dzj = qz - pzj;
            const Float4 d2i = dxi * dxi + dzi * dzi, d2j = dxj * dxj + dzj * dzj;
            const Int4 ci =
                (d2i < reach2) & (d2i > tiny) & (qk != selfI) & inRun & (lane >= Int4{from, from, from, from});
            const Int4 cj =
                (d2j < reach2) & (d2j > tiny) & (qk != selfJ) & inRun & (lane >= Int4{fromJ, fromJ, fromJ, fromJ});
            const Float4 wi0 = rangeV / (ci ? d2i : one), wj0 = rangeV / (cj ? d2j : one);
            const Float4 wi = ci ? wi0 : Float4{}, wj = cj ? wj0 : Float4{};
            const Float4 pushXi = dxi * wi, pushZi = dzi * wi, pushXj = dxj * wj, pushZj = dzj * wj;
            sumXi -= pushXi;
            sumZi -= pushZi;
            sumXj -= pushXj;
            sumZj -= pushZj;
            Float4 nx = Load4(ax + k) + (pushXi + pushXj), nz = Load4(az + k) + (pushZi + pushZj);
            std::memcpy(ax + k, &nx, sizeof nx);
            std::memcpy(az + k, &nz, sizeof nz);
        }
        ownX[i] += (sumXi[0] + sumXi[1]) + (sumXi[2] + sumXi[3]);
        ownZ[i] += (sumZi[0] + sumZi[1]) + (sumZi[2] + sumZi[3]);
        ownX[j] += (sumXj[0] + sumXj[1]) + (sumXj[2] + sumXj[3]);
        ownZ[j] += (sumZj[0] + sumZj[1]) + (sumZj[2] + sumZj[3]);
    };

    for (int cz = 0; cz < m_dimZ; ++cz) {
        for (int cx = 0; cx < m_dimX; ++cx) {
            const size_t c = static_cast<size_t>(cz) * static_cast<size_t>(m_dimX) + static_cast<size_t>(cx);
            const uint32_t cb = m_cellStart[c], ce = m_cellStart[c + 1];
            if (cb == ce) continue;
            // The rest of this row within the span, then whole stretches of the rows above.
            const int rowEndX = std::min(m_dimX - 1, cx + span);
            const uint32_t sameRowEnd =
                m_cellStart[static_cast<size_t>(cz) * static_cast<size_t>(m_dimX) + static_cast<size_t>(rowEndX) + 1];
            uint32_t i = cb;
            for (; i + 1 < ce; i += 2) pairTwoWithRun(i, i + 1, i + 1, i + 2, sameRowEnd);
            if (i < ce) pairWithRun(i, i + 1, sameRowEnd);
            for (int rz = cz + 1; rz <= std::min(m_dimZ - 1, cz + span); ++rz) {
                const int reachX = rowSpan[static_cast<size_t>(rz - cz)];
                const int x0 = std::max(0, cx - reachX), x1 = std::min(m_dimX - 1, cx + reachX);
                const size_t row = static_cast<size_t>(rz) * static_cast<size_t>(m_dimX);
                const uint32_t rb = m_cellStart[row + static_cast<size_t>(x0)];
                const uint32_t re = m_cellStart[row + static_cast<size_t>(x1) + 1];
                if (rb == re) continue;
                i = cb;
                for (; i + 1 < ce; i += 2) pairTwoWithRun(i, i + 1, rb, rb, re);
                if (i < ce) pairWithRun(i, rb, re);
            }
        }
    }
    for (size_t k = 0; k < placed; ++k) {
        const auto slot = static_cast<size_t>(m_sorted[k]);
        outX[slot] = accX[k] + ownX[k];
        outZ[slot] = accZ[k] + ownZ[k];
    }
}

int SpatialGrid::Closest(QueryPoint p) const {
    int best = -1;
    float bestD2 = std::numeric_limits<float>::infinity();
    auto consider = [&](int slot, float d2) {
        if (d2 < bestD2 || (d2 == bestD2 && best >= 0 && slot < best)) {
            best = slot;
            bestD2 = d2;
        }
    };
    if (!Finite(p.x, p.z)) return -1;
    if (!Inside(p)) {
        for (size_t i = 0; i < m_x.size(); ++i) {
            if (m_keys[i] == p.self) continue;
            float dx = m_x[i] - p.x, dz = m_z[i] - p.z;
            consider(static_cast<int>(i), dx * dx + dz * dz);
        }
        return best;
    }
    const int hx = ClampedFloor((static_cast<double>(p.x) - m_minX) * m_invCell, 0, m_dimX - 1);
    const int hz = ClampedFloor((static_cast<double>(p.z) - m_minZ) * m_invCell, 0, m_dimZ - 1);
    const int maxRing = std::max({hx, m_dimX - 1 - hx, hz, m_dimZ - 1 - hz});
    auto visitCell = [&](int cx, int cz) {
        if (cx < 0 || cz < 0 || cx >= m_dimX || cz >= m_dimZ) return;
        const size_t c = static_cast<size_t>(cz) * static_cast<size_t>(m_dimX) + static_cast<size_t>(cx);
        for (uint32_t k = m_cellStart[c]; k < m_cellStart[c + 1]; ++k) {
            if (m_sortedKeys[k] == p.self) continue;
            float dx = m_sortedX[k] - p.x, dz = m_sortedZ[k] - p.z;
            consider(m_sorted[k], dx * dx + dz * dz);
        }
    };
    for (int k = 0; k <= maxRing; ++k) {
        if (k == 0) {
            visitCell(hx, hz);
        } else {
            for (int cx = hx - k; cx <= hx + k; ++cx) {
                visitCell(cx, hz - k);
                visitCell(cx, hz + k);
            }
            for (int cz = hz - k + 1; cz <= hz + k - 1; ++cz) {
                visitCell(hx - k, cz);
                visitCell(hx + k, cz);
            }
        }
        // Every cell of a later ring lies at least k cells away; a strictly nearer
        // best cannot be beaten or tied from there. The slack covers index rounding.
        const float reach = static_cast<float>(k) * m_cell * (1.0f - 1e-4f);
        if (best >= 0 && bestD2 < reach * reach) break;
    }
    // Slots at a non-finite position are in no cell, and the walk never picks them
    // either (their distance is never below another).
    return best;
}

}  // namespace flock
