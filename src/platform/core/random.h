#pragma once
// Seeded, platform-independent random source so that a seed reproduces a run.
#include <cstdint>

#include "platform/core/vector.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Uniform in [0, 1).
    float value();
    // Float range is inclusive of both ends like designers expect; int range excludes max.
    float Range(float minInclusive, float maxInclusive);
    int Range(int minInclusive, int maxExclusive);
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();

private:
    uint64_t m_state[4]{};
};

}  // namespace engine
