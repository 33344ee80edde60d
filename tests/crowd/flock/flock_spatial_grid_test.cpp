// The crowd's grid must give the walk's answers: same neighbours, same closest pawn,
// ties to the earlier slot, sums equal to float rounding.
#include "crowd/flock/flock_spatial_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "flock_walk.h"
#include "platform/core/random.h"

namespace {

// Compares the spatial grid with plain walks over the same crowd. A crowd is filled slot by slot,
// the grid is built from its arrays, and both are then asked the same questions with the same
// query point. The seeded sweep varies layout, range and cell size, while the small tests after it
// fix single rules with hand-computed numbers. Slots are indices into the arrays and are what
// closest queries return; keys only tell an asker which entries are itself. A grid has to be built
// again after its crowd changes.
struct Crowd {
    std::vector<float> x, z;
    std::vector<uint32_t> keys;
    void Add(float px, float pz) {
        x.push_back(px);
        z.push_back(pz);
        // The size is read before the push, so slot 0 gets key 100 and slot 1 gets 101. Keeping
        // keys apart from slots makes a mix-up of the two show up as a wrong answer.
        keys.push_back(static_cast<uint32_t>(keys.size()) + 100);
    }
    // The spans look into this crowd's vectors, so use them before the next Add, which may
    // reallocate the storage.
    flock_walk::Points points() const { return {x, z, keys}; }
    flock::QueryPoint At(size_t i) const { return {x[i], z[i], keys[i]}; }
};

flock::SpatialGrid Build(const Crowd& c, float range, float cellsPerReach = 4.0f / 1.001f) {
    flock::SpatialGrid g;
    // The reach of a push is 10 * range. With range 1 and the default 4 / 1.001 the cell side is
    // 2.5025, so four cells span 10.01, just over the reach.
    g.Build(c.x, c.z, c.keys, 10.0f * range / cellsPerReach);
    return g;
}

enum class Layout { Uniform, Clustered, Lattice, Coincident, Outliers };

Crowd MakeCrowd(engine::Random& rng, Layout layout, int n) {
    Crowd c;
    const float spread = rng.Range(2.0f, 60.0f);
    for (int i = 0; i < n; ++i) {
        switch (layout) {
            case Layout::Uniform: c.Add(rng.Range(-spread, spread), rng.Range(-spread, spread)); break;
            case Layout::Clustered: {
                // The two remainders give six cluster centres. Slot 4 goes to (spread, 0) and slot
                // 5 to (2 * spread, spread), so consecutive slots land in different clusters and
                // slot order differs from the order in space.
                float cx = static_cast<float>(i % 3) * spread, cz = static_cast<float>(i % 2) * spread;
                engine::Vector2 o = rng.insideUnitCircle() * 3.0f;
                c.Add(cx + o.x, cz + o.y);
                break;
            }
            case Layout::Lattice:
                // Whole and half units: many exactly equal distances.
                c.Add(static_cast<float>(rng.Range(-8, 9)) * 0.5f, static_cast<float>(rng.Range(-8, 9)) * 0.5f);
                break;
            case Layout::Coincident:
                // Few whole-number spots for many pawns, so many share one exactly. Such pairs are
                // at distance 0: they give no push, yet they are the closest, and only the slot
                // order decides between them.
                c.Add(static_cast<float>(rng.Range(0, 3)), static_cast<float>(rng.Range(0, 3)));
                break;
            case Layout::Outliers:
                // Slots 3, 20, 37 and so on may land up to 1e5 away, which stretches the crowd's
                // box far beyond its dense part.
                if (i % 17 == 3) {
                    c.Add(rng.Range(-1e5f, 1e5f), rng.Range(-1e5f, 1e5f));
                } else if (i % 29 == 5) {
                    // Comparisons with NaN are false, so in the walk such a pawn neither pushes
                    // nor becomes the closest, and as an asker it finds nobody. The grid has to
                    // give the same from whatever cell it files the pawn under.
                    c.Add(std::numeric_limits<float>::quiet_NaN(), 0.0f);
                } else {
                    c.Add(rng.Range(-spread, spread), rng.Range(-spread, spread));
                }
                break;
        }
    }
    return c;
}

// Opposite pushes can cancel to almost nothing while their rounding errors remain, so the
// tolerance follows the summed lengths of the pushes and not the result. Two opposite pushes of 2
// give a scale of 4 and a tolerance of 0.000401. The constant part covers askers without
// neighbours, whose scale is 0.
void ExpectSameRepulsion(const flock::SpatialGrid& g, const Crowd& c, flock::QueryPoint q, float range,
                         const std::string& what) {
    engine::Vector3 walk = flock_walk::RepulsionSum(c.points(), q, range);
    engine::Vector3 grid = g.RepulsionSum(q, range);
    double scale = flock_walk::RepulsionScale(c.points(), q, range);
    double tolerance = 1e-4 * scale + 1e-6;
    ASSERT_NEAR(grid.x, walk.x, tolerance) << what;
    ASSERT_NEAR(grid.z, walk.z, tolerance) << what;
    ASSERT_EQ(grid.y, 0.0f) << what;
}

TEST(FlockSpatialGrid, AgreesWithTheWalkOverManySeeds) {
    const Layout layouts[] = {Layout::Uniform, Layout::Clustered, Layout::Lattice, Layout::Coincident,
                              Layout::Outliers};
    const float ranges[] = {0.3f, 1.0f, 2.5f};
    const float bounds[] = {3.0f, 0.5f, 60.0f};
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        engine::Random rng(seed);
        const Layout layout = layouts[seed % 5];
        const int n = rng.Range(0, 300);
        const float range = ranges[seed % 3];
        const Crowd c = MakeCrowd(rng, layout, n);
        // The manager's cells, and others: exact fractions of the reach, whole reaches, odd sizes.
        const float cellsPerReach[] = {4.0f / 1.001f, 4.0f, 1.0f, 3.7f, 27.0f};
        // Seeds divisible by 5, which are the uniform layouts, use 27 cells per reach. The others
        // step through the list every five seeds: seed 7 takes index 1, which is 4.0, and seed 21
        // takes index 4.
        const flock::SpatialGrid g = Build(c, range, cellsPerReach[seed % 5 == 0 ? 4 : (seed / 5) % 5]);
        std::vector<float> allX, allZ;
        g.ComputeAllRepulsion(range, allX, allZ);
        ASSERT_EQ(allX.size(), c.x.size());
        // Refuses keys divisible by 3, since 7 has no factor in common with 3: slot 2 has key 102,
        // and 714 leaves no remainder. About a third of the pawns are turned down, so the nearest
        // one is often not the answer.
        auto canCarry = [&](int slot) { return (c.keys[static_cast<size_t>(slot)] * 7u) % 3u != 0u; };
        for (size_t i = 0; i < c.x.size(); ++i) {
            const std::string what = "seed " + std::to_string(seed) + " slot " + std::to_string(i);
            const flock::QueryPoint q = c.At(i);
            ExpectSameRepulsion(g, c, q, range, what);
            {
                const engine::Vector3 walk = flock_walk::RepulsionSum(c.points(), q, range);
                const double tolerance = 1e-4 * flock_walk::RepulsionScale(c.points(), q, range) + 1e-6;
                ASSERT_NEAR(allX[i], walk.x, tolerance) << what << " (all at once)";
                ASSERT_NEAR(allZ[i], walk.z, tolerance) << what << " (all at once)";
            }
            ASSERT_EQ(g.Closest(q), flock_walk::Closest(c.points(), q)) << what;
            // These are squared distances, so the three bounds stand for radii of about 1.73, 0.71
            // and 7.75. Adding the slot to the seed gives neighbouring askers different bounds.
            const float bound = bounds[(seed + i) % 3];
            ASSERT_EQ(g.ClosestAccepted(q, bound, canCarry), flock_walk::Closest(c.points(), q, bound, canCarry))
                << what;
        }
        // Askers that are not in the list, inside and outside the crowd's box.
        for (int k = 0; k < 10; ++k) {
            // With kNoKey no listed pawn is taken for the asker itself, so every slot is a
            // candidate.
            const flock::QueryPoint q{rng.Range(-100.0f, 100.0f), rng.Range(-100.0f, 100.0f), flock::kNoKey};
            const std::string what = "seed " + std::to_string(seed) + " outsider " + std::to_string(k);
            ExpectSameRepulsion(g, c, q, range, what);
            ASSERT_EQ(g.Closest(q), flock_walk::Closest(c.points(), q)) << what;
            ASSERT_EQ(g.ClosestAccepted(q, 3.0f, canCarry), flock_walk::Closest(c.points(), q, 3.0f, canCarry)) << what;
        }
    }
}

// A push has length range / distance, here 1 / 0.5 = 2, and points away from the neighbour. The
// pair therefore gets opposite signs, from single queries and from the pass over all pawns alike.
TEST(FlockSpatialGrid, TwoPawnsHalfAUnitApartPushEachOtherWithStrengthTwo) {
    Crowd c;
    c.Add(0.0f, 0.0f);
    c.Add(0.5f, 0.0f);
    flock::SpatialGrid g = Build(c, 1.0f);
    engine::Vector3 first = g.RepulsionSum(c.At(0), 1.0f);
    engine::Vector3 second = g.RepulsionSum(c.At(1), 1.0f);
    EXPECT_NEAR(first.x, -2.0f, 1e-5f);
    EXPECT_NEAR(first.z, 0.0f, 1e-6f);
    EXPECT_NEAR(second.x, 2.0f, 1e-5f);
    std::vector<float> allX, allZ;
    g.ComputeAllRepulsion(1.0f, allX, allZ);
    EXPECT_NEAR(allX[0], -2.0f, 1e-5f);
    EXPECT_NEAR(allX[1], 2.0f, 1e-5f);
}

TEST(FlockSpatialGrid, NeighboursTenRangesAwayOrMoreAreIgnored) {
    struct Case {
        float distance;
        float range;
        bool counts;
    };
    // The limit of 10 * range is exclusive: with range 0.5 a pawn at 4.99 counts and one at 5.0
    // does not. Distance 0 is left out for another reason, as it gives no direction to push in.
    const Case cases[] = {{10.0f, 1.0f, false}, {12.0f, 1.0f, false}, {9.99f, 1.0f, true},
                          {4.99f, 0.5f, true},  {5.0f, 0.5f, false},  {0.0f, 1.0f, false}};
    for (const Case& k : cases) {
        Crowd c;
        c.Add(0.0f, 0.0f);
        c.Add(0.0f, k.distance);
        flock::SpatialGrid g = Build(c, k.range);
        engine::Vector3 push = g.RepulsionSum(c.At(0), k.range);
        if (k.counts) {
            EXPECT_NEAR(push.z, -k.range / k.distance, 1e-5f) << k.distance;
        } else {
            EXPECT_EQ(push.z, 0.0f) << k.distance;
        }
    }
}

TEST(FlockSpatialGrid, OnATieTheEarlierSlotWinsWhereverItsCellIs) {
    Crowd c;
    c.Add(0.0f, 0.0f);   // the asker
    c.Add(2.0f, 0.0f);   // slot 1, in a later cell than slot 2
    c.Add(-2.0f, 0.0f);  // slot 2, same distance
    // Range 0.1 makes cells of about 0.25, which puts the two candidates some sixteen cells apart.
    // A search that keeps the first of equals in cell order would answer 2, so ties have to be
    // settled by slot.
    flock::SpatialGrid g = Build(c, 0.1f);
    EXPECT_EQ(g.Closest(c.At(0)), 1);
    EXPECT_EQ(g.ClosestAccepted(c.At(0), 5.0f, [](int) { return true; }), 1);
    EXPECT_EQ(g.ClosestAccepted(c.At(0), 5.0f, [](int s) { return s != 1; }), 2);
}

TEST(FlockSpatialGrid, TheCarryBoundIsSquaredSoOnlyPawnsNearerThanRootThreeCount) {
    struct Case {
        float distance;
        int expected;
    };
    // The bound of 3.0 is compared with the squared distance: 1.74 gives 3.0276 and is refused,
    // while 1.73 gives 2.9929 and is accepted.
    const Case cases[] = {{1.8f, -1}, {1.74f, -1}, {1.73f, 1}, {0.5f, 1}};
    for (const Case& k : cases) {
        Crowd c;
        c.Add(0.0f, 0.0f);
        c.Add(k.distance, 0.0f);
        flock::SpatialGrid g = Build(c, 1.0f);
        EXPECT_EQ(g.ClosestAccepted(c.At(0), 3.0f, [](int) { return true; }), k.expected) << k.distance;
    }
}

TEST(FlockSpatialGrid, AnAskerNeverCountsItselfEvenWhenListedTwice) {
    Crowd c;
    c.Add(0.0f, 0.0f);
    c.Add(3.0f, 0.0f);
    // Pushed by hand because Add would hand out a fresh key. The copy lies at distance 0 and would
    // win if the asker were recognised by slot and not by key.
    c.x.push_back(0.0f);  // the asker again, under the same key
    c.z.push_back(0.0f);
    c.keys.push_back(c.keys[0]);
    flock::SpatialGrid g = Build(c, 1.0f);
    EXPECT_EQ(g.Closest(c.At(0)), 1);
    EXPECT_EQ(g.Closest(c.At(2)), 1);
}

TEST(FlockSpatialGrid, EmptyAndLonelyCrowdsHaveNoNeighbours) {
    Crowd c;
    flock::SpatialGrid g = Build(c, 1.0f);
    EXPECT_EQ(g.Closest({0, 0, flock::kNoKey}), -1);
    EXPECT_EQ(g.RepulsionSum({0, 0, flock::kNoKey}, 1.0f), engine::Vector3::zero());
    c.Add(1.0f, 1.0f);
    g = Build(c, 1.0f);
    // The only pawn in the list is the asker, so the answer is -1. The outsider on the next line
    // does find it, in slot 0.
    EXPECT_EQ(g.Closest(c.At(0)), -1);
    EXPECT_EQ(g.Closest({0, 0, flock::kNoKey}), 0);
}

TEST(FlockSpatialGrid, APawnFlungFarAwayKeepsTheGridSmallAndTheAnswersRight) {
    Crowd c;
    for (int i = 0; i < 50; ++i) c.Add(static_cast<float>(i % 7), static_cast<float>(i / 7));
    c.Add(3.0e7f, -3.0e7f);
    flock::SpatialGrid g = Build(c, 1.0f);
    // Cells of the requested 2.5025 would need about twelve million per side to span this box, so
    // Build has to enlarge them. The fifty near pawns then share very few cells, and the closest
    // one must still be right.
    EXPECT_GT(g.cellSize(), 1000.0f);
    for (size_t i = 0; i < c.x.size(); ++i) {
        EXPECT_EQ(g.Closest(c.At(i)), flock_walk::Closest(c.points(), c.At(i)));
    }
}

}  // namespace
