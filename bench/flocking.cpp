// The flocking step alone, per frame: the crowd's grid rebuilt from the positions,
// then every pawn's repulsion sum and flocking velocity, capped at the top speed.
// Each size is measured on two layouts:
//   Settled - the crowd placed on rings behind the leader, then left to flock for
//             five seconds (the spacing the flock keeps in play);
//   Packed  - the rings as placed, 1.2 apart: far more neighbours per pawn.
// BM_FlockingWalk is the list walk the grid replaces, for comparison.
// Counters: neighbours = pawns inside the repulsion reach, tested = pawns the grid
// looked at, both per pawn.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "crowd/flock/flock_spatial_grid.h"
#include "crowd/flock/flock_steering.h"
#include "platform/core/mathf.h"
#include "util/math/math_helper.h"

namespace {

constexpr float kRange = 1.0f;        // FlockManager's default repulsive range
constexpr float kMaxVelocity = 6.0f;  // the shipped crowd speed
constexpr float kDt = 1.0f / 60.0f;
// The manager's cells: a little over a quarter of the repulsion reach.
constexpr float kCell = 10.0f * kRange / 4.0f * 1.001f;

struct Flock {
    std::vector<float> x, z;
    std::vector<uint32_t> keys;
    std::vector<float> personal;
    std::vector<engine::Vector3> velocity;
    std::vector<float> pushX, pushZ;
    flock::SpatialGrid grid;
    flock::SteeringWeights weights;
    engine::Vector3 leader{0.0f, 0.0f, 0.0f};
    engine::Vector3 leaderVelocity{0.0f, 0.0f, 2.0f};

    explicit Flock(int n) {
        const float spacing = 1.2f;
        for (int ring = 1; static_cast<int>(x.size()) < n; ++ring) {
            const float radius = spacing * static_cast<float>(ring);
            const int onRing = std::max(1, static_cast<int>(2.0f * engine::Mathf::PI * radius / spacing));
            for (int i = 0; i < onRing && static_cast<int>(x.size()) < n; ++i) {
                const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(onRing);
                x.push_back(std::cos(a) * radius);
                z.push_back(std::sin(a) * radius - 2.0f);
                keys.push_back(static_cast<uint32_t>(keys.size()));
                personal.push_back(0.8f + 0.45f * static_cast<float>((keys.size() * 37) % 100) / 100.0f);
            }
        }
        velocity.resize(x.size());
    }

    // One frame of the flocking step.
    void Step() {
        grid.Build(x, z, keys, kCell);
        grid.ComputeAllRepulsion(kRange, pushX, pushZ);
        const size_t n = x.size();
        for (size_t i = 0; i < n; ++i) {
            flock::SteeringInput in;
            in.position = {x[i], 0.0f, z[i]};
            in.leaderPosition = leader;
            in.leaderVelocity = leaderVelocity;
            in.repulsion = {pushX[i], 0.0f, pushZ[i]};
            in.personalSpaceWeighting = personal[i];
            velocity[i] = ZBGameplay::MathHelper::LimitMagnitude(
                flock::SteeringVelocity(weights, in, flock::MatchRule::Crowd), kMaxVelocity);
        }
    }

    // Moves everyone as if their bodies matched the velocities at once.
    void Advance() {
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] += velocity[i].x * kDt;
            z[i] += velocity[i].z * kDt;
        }
        leader += leaderVelocity * kDt;
    }

    void Settle(int frames) {
        for (int f = 0; f < frames; ++f) {
            Step();
            Advance();
        }
    }

    void Count(benchmark::State& state) {
        grid.Build(x, z, keys, kCell);
        double tested = 0.0, neighbours = 0.0;
        for (size_t i = 0; i < x.size(); ++i) {
            grid.RepulsionSum({x[i], z[i], keys[i]}, kRange);
            tested += static_cast<double>(grid.lastCandidates());
            for (size_t j = 0; j < x.size(); ++j) {
                float dx = x[j] - x[i], dz = z[j] - z[i];
                float d2 = dx * dx + dz * dz;
                neighbours += (j != i && d2 < 100.0f * kRange * kRange) ? 1.0 : 0.0;
            }
        }
        state.counters["neighbours"] = neighbours / static_cast<double>(x.size());
        state.counters["tested"] = tested / static_cast<double>(x.size());
    }
};

void BM_FlockingStep_Settled(benchmark::State& state) {
    Flock flock(static_cast<int>(state.range(0)));
    flock.Settle(300);
    for (auto _ : state) {
        flock.Step();
        benchmark::DoNotOptimize(flock.velocity.data());
    }
    flock.Count(state);
}

void BM_FlockingStep_Packed(benchmark::State& state) {
    Flock flock(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        flock.Step();
        benchmark::DoNotOptimize(flock.velocity.data());
    }
    flock.Count(state);
}

// The list walk: every pawn against every other.
void BM_FlockingWalk_Packed(benchmark::State& state) {
    Flock flock(static_cast<int>(state.range(0)));
    const size_t n = flock.x.size();
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i) {
            engine::Vector3 sum;
            for (size_t j = 0; j < n; ++j) {
                if (j == i) continue;
                engine::Vector3 d{flock.x[j] - flock.x[i], 0.0f, flock.z[j] - flock.z[i]};
                if (d.sqrMagnitude() < 100.0f * kRange * kRange) sum -= d.normalized() * (kRange / d.magnitude());
            }
            flock.velocity[i] = sum;
        }
        benchmark::DoNotOptimize(flock.velocity.data());
    }
}

}  // namespace

BENCHMARK(BM_FlockingStep_Settled)->Arg(121)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlockingStep_Packed)->Arg(121)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlockingWalk_Packed)->Arg(121)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
