/*
 * Checks that engine::Random gives the same sequence for the same seed and that its draws keep to
 * their ranges. The range checks work by sampling, and the fixed seed makes them repeatable.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(RandomTest, SameSeedSameSequenceDifferentSeedDiffers) {
    engine::Random a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint64_t x = a.NextU64();
        EXPECT_EQ(x, b.NextU64());
        differs = differs || x != c.NextU64();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, RangesStayInBoundsAndCoverThem) {
    engine::Random r(5);
    std::set<int> seen;
    // With only five possible integers, -2 to 2, 2000 draws make an unseen value practically
    // impossible.
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = r.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        float u = r.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        ASSERT_LE(r.insideUnitCircle().magnitude(), 1.0f + 1e-6f);
        ASSERT_NEAR(r.onUnitSphere().magnitude(), 1.0f, 1e-5f);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Range(4, 4), 4);  // empty range gives its start
}

}  // namespace
