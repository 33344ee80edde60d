// Noticing a steered leader that does not get anywhere.
#include "autopilot/stuck_detector.h"

#include <gtest/gtest.h>

namespace {

constexpr double kFrame = 1.0 / 60.0;

class StuckDetectorTest : public ::testing::Test {
protected:
    // Feeds frames of a leader moving at speed along x (steered or not) and counts stucks.
    int Walk(double seconds, float speed, bool steering) {
        int stucks = 0;
        for (double end = t + seconds; t < end - 1e-9; t += kFrame) {
            x += speed * static_cast<float>(kFrame);
            if (d.Observe(t, {x, 0.0f, 0.0f}, steering)) ++stucks;
        }
        return stucks;
    }
    StuckDetector d;
    double t = 0.0;
    float x = 0.0f;
};

TEST_F(StuckDetectorTest, ALeaderThatWalksIsNeverStuck) {
    EXPECT_EQ(Walk(10.0, 4.0f, true), 0);
    EXPECT_EQ(d.stuckCount(), 0);
}

TEST_F(StuckDetectorTest, SteeringAgainstAWallIsAStuckAfterTheWindowAndAgainAfterTheNext) {
    EXPECT_EQ(Walk(StuckDetector::kDefaultWindow - 0.1, 0.0f, true), 0);
    EXPECT_EQ(Walk(0.2, 0.0f, true), 1);
    // Still pressed against it: one more for every further window, not one per frame.
    EXPECT_EQ(Walk(StuckDetector::kDefaultWindow + 0.05, 0.0f, true), 1);
    EXPECT_EQ(d.stuckCount(), 2);
}

TEST_F(StuckDetectorTest, CreepingSlowerThanTheProgressAWindowNeedsIsStuck) {
    // 0.3 units per second: 0.45 in a 1.5 s window, under the 0.6 it takes.
    EXPECT_EQ(Walk(1.6, 0.3f, true), 1);
}

TEST_F(StuckDetectorTest, StandingStillOnPurposeNeverCountsAndSteeringAgainStartsAFreshWatch) {
    EXPECT_EQ(Walk(5.0, 0.0f, false), 0);
    // Steering starts now: the time spent standing is not held against it.
    EXPECT_EQ(Walk(1.0, 0.0f, true), 0);
    EXPECT_EQ(Walk(0.6, 0.0f, true), 1);
}

TEST_F(StuckDetectorTest, ProgressResetsTheWatch) {
    EXPECT_EQ(Walk(1.2, 0.0f, true), 0);
    EXPECT_EQ(Walk(0.5, 3.0f, true), 0);  // broke free
    EXPECT_EQ(Walk(1.2, 0.0f, true), 0);  // held again, but not for a whole window yet
    EXPECT_EQ(d.stuckCount(), 0);
}

}  // namespace
