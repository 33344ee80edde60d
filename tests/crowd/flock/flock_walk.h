#pragma once
// The plain walks over every pawn in registration order that the crowd's grid must
// agree with: the reference of the grid tests.
#include <cstdint>
#include <functional>
#include <limits>
#include <span>

#include "crowd/flock/flock_spatial_grid.h"
#include "platform/core/vector.h"

namespace flock_walk {

struct Points {
    std::span<const float> x, z;
    std::span<const uint32_t> keys;
};

inline engine::Vector3 Offset(const Points& pts, size_t i, flock::QueryPoint from) {
    return {pts.x[i] - from.x, 0.0f, pts.z[i] - from.z};
}

// Every other pawn nearer than 10 r pushes with r / |d| away from itself; one at the
// same spot has no direction and pushes not at all.
inline engine::Vector3 RepulsionSum(const Points& pts, flock::QueryPoint from, float r) {
    engine::Vector3 sum;
    for (size_t i = 0; i < pts.x.size(); ++i) {
        if (pts.keys[i] == from.self) continue;
        engine::Vector3 d = Offset(pts, i, from);
        if (d.magnitude() <= 1e-5f) continue;
        if (d.sqrMagnitude() < 100.0f * r * r) sum -= d.normalized() * (r / d.magnitude());
    }
    return sum;
}

// The sum of the pushes' lengths: the scale the grid's rounding is measured against.
inline double RepulsionScale(const Points& pts, flock::QueryPoint from, float r) {
    double scale = 0.0;
    for (size_t i = 0; i < pts.x.size(); ++i) {
        if (pts.keys[i] == from.self) continue;
        engine::Vector3 d = Offset(pts, i, from);
        if (d.sqrMagnitude() < 100.0f * r * r && d.magnitude() > 1e-5f) scale += std::fabs(r / d.magnitude());
    }
    return scale;
}

// A later pawn replaces the best only when strictly closer; `accepts` filters.
inline int Closest(const Points& pts, flock::QueryPoint from, float bound2 = std::numeric_limits<float>::infinity(),
                   const std::function<bool(int)>& accepts = nullptr) {
    int best = -1;
    float bestD2 = bound2;
    for (size_t i = 0; i < pts.x.size(); ++i) {
        if (pts.keys[i] == from.self) continue;
        float d2 = Offset(pts, i, from).sqrMagnitude();
        if (d2 < bestD2 && (!accepts || accepts(static_cast<int>(i)))) {
            best = static_cast<int>(i);
            bestD2 = d2;
        }
    }
    return best;
}

}  // namespace flock_walk
