/*
 * Exercises a static registry of named number providers and, separately, the smoothed frame time
 * and visibility flag of an overlay. The registry tests register lambdas, then take a snapshot,
 * which calls them and returns name and value pairs. Because the registry is shared by the whole
 * process, the fixture empties it after each test.
 */
#include <gtest/gtest.h>

#include "platform/debug/debug_stats.h"
#include "platform/render/debug_overlay.h"

using engine::DebugStats;

class DebugStatsTest : public ::testing::Test {
protected:
    void TearDown() override { DebugStats::Clear(); }
};

TEST_F(DebugStatsTest, StatsKeepTheirFirstPlaceAndReadTheirProviderEachTime) {
    int crowd = 3;
    DebugStats::Set("crowd size", [&] { return static_cast<double>(crowd); });
    DebugStats::Set("bodies", [] { return 40.0; });
    crowd = 7;
    DebugStats::Set("crowd size", [&] { return static_cast<double>(crowd * 2); });  // replaced, same place
    // The value 14 is 7 * 2 from the second lambda; the first would give 7.
    const auto snapshot = DebugStats::Snapshot();
    ASSERT_EQ(snapshot.size(), 2u);
    EXPECT_EQ(snapshot[0].first, "crowd size");
    EXPECT_EQ(snapshot[0].second, 14.0);
    EXPECT_EQ(snapshot[1].first, "bodies");
}

TEST_F(DebugStatsTest, RemovedStatsAreGoneAndAProviderMayRemoveItself) {
    DebugStats::Set("once", [] {
        DebugStats::Remove("once");
        return 1.0;
    });
    DebugStats::Set("stays", [] { return 2.0; });
    // The provider removes its own entry while the snapshot is calling it, yet its value still
    // counts there: 2 entries now, 1 in the next snapshot.
    EXPECT_EQ(DebugStats::Snapshot().size(), 2u);
    EXPECT_FALSE(DebugStats::Has("once"));
    EXPECT_EQ(DebugStats::Snapshot().size(), 1u);
    DebugStats::Remove("missing");  // harmless
    EXPECT_TRUE(DebugStats::Has("stays"));
}

TEST(DebugOverlay, FrameTimeIsSmoothedAndTheOverlayStartsHidden) {
    engine::DebugOverlay overlay;
    EXPECT_FALSE(overlay.visible());
    overlay.RecordFrameTime(0.010f);
    EXPECT_FLOAT_EQ(overlay.averageFrameMilliseconds(), 10.0f);
    overlay.RecordFrameTime(0.030f);
    EXPECT_GT(overlay.averageFrameMilliseconds(), 10.0f);
    // The first sample is taken whole, so a 30 ms frame must move 10 by less than 2, a weight
    // under 0.1.
    EXPECT_LT(overlay.averageFrameMilliseconds(), 12.0f) << "one slow frame barely moves the shown time";
    overlay.Toggle();
    EXPECT_TRUE(overlay.visible());
}
