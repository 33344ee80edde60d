// The flocking rule's terms against their defining numbers.
#include "crowd/flock/flock_steering.h"

#include <gtest/gtest.h>

namespace {

using ZBGameplay::FollowMode;

// Checks the steering functions as plain calculations, without a world or any components.
// Attraction grows linearly between two ranges, and the velocity adds weighted attraction,
// velocity matching and repulsion. The follow mode and the match rule change which weights apply,
// so the last tests choose inputs whose terms can be told apart in the sum.
TEST(FlockSteering, AttractionStartsAtTheMinimumRangeAndIsFullAtTheMaximum) {
    struct Case {
        float distance;
        float strength;
    };
    const Case cases[] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {3.0f, 0.0f}, {6.5f, 0.5f}, {10.0f, 1.0f}, {12.0f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(flock::AttractionStrength(c.distance, 3.0f, 10.0f), c.strength, 1e-6f) << c.distance;
    }
}

TEST(FlockSteering, EqualRangesMakeAStepWithFullStrengthAtTheRange) {
    // Equal ranges leave a ramp of zero width, where (distance - min) / (max - min) would be 0 / 0
    // at exactly 5. The range itself has to count as full strength.
    EXPECT_EQ(flock::AttractionStrength(4.99f, 5.0f, 5.0f), 0.0f);
    EXPECT_EQ(flock::AttractionStrength(5.0f, 5.0f, 5.0f), 1.0f);
}

TEST(FlockSteering, AttractionIsHorizontalAndPointsAtTheLeader) {
    engine::Vector3 a = flock::Attraction({0.0f, 0.0f, 0.0f}, {0.0f, 40.0f, 6.5f}, 3.0f, 10.0f);
    EXPECT_NEAR(a.x, 0.0f, 1e-6f);
    EXPECT_NEAR(a.y, 0.0f, 1e-6f);
    EXPECT_NEAR(a.z, 0.5f, 1e-6f);
    // The leader is straight overhead, so the horizontal offset is zero and has no direction to
    // normalise. The result must be exactly zero, not NaN.
    EXPECT_EQ(flock::Attraction({1.0f, 0.0f, 1.0f}, {1.0f, 3.0f, 1.0f}, 3.0f, 10.0f), engine::Vector3::zero());
}

TEST(FlockSteering, TheVelocityWeighsTheThreeTerms) {
    flock::SteeringWeights w;  // wr 5, wv 0.5, wa 1, ranges 3..10
    flock::SteeringInput in;
    in.position = {0.0f, 0.0f, 0.0f};
    in.leaderPosition = {12.0f, 0.0f, 0.0f};
    in.leaderVelocity = {0.0f, 1.0f, 2.0f};
    in.repulsion = {0.0f, 0.0f, -0.2f};
    in.personalSpaceWeighting = 1.25f;
    engine::Vector3 v = flock::SteeringVelocity(w, in, flock::MatchRule::Crowd);
    // 1 * (1, 0, 0) + 0.5 * (0, 1, 2) + 5 * 1.25 * (0, 0, -0.2)
    EXPECT_NEAR(v.x, 1.0f, 1e-6f);
    EXPECT_NEAR(v.y, 0.5f, 1e-6f);
    EXPECT_NEAR(v.z, 1.0f - 1.25f, 1e-6f);
}

TEST(FlockSteering, NotMovingTowardsTheLeaderDiffersBetweenCrowdAndToolkit) {
    flock::SteeringWeights w;
    flock::SteeringInput in;
    // At 20 units the pull would be at full strength and add 1 to x. The expected 0.5 is the
    // repulsion alone, 2 * 5 * 0.05.
    in.leaderPosition = {20.0f, 0.0f, 0.0f};
    in.leaderVelocity = {0.0f, 0.0f, 1.0f};
    in.repulsion = {2.0f, 0.0f, 0.0f};
    in.mode = FollowMode::DONT_MOVE_TOWARDS_LEADER;
    engine::Vector3 crowd = flock::SteeringVelocity(w, in, flock::MatchRule::Crowd);
    engine::Vector3 toolkit = flock::SteeringVelocity(w, in, flock::MatchRule::Toolkit);
    // No attraction; repulsion at 5 * 0.05; velocity match 2 for the crowd, 0.5 for the toolkit.
    EXPECT_NEAR(crowd.x, 0.5f, 1e-6f);
    EXPECT_NEAR(crowd.z, 2.0f, 1e-6f);
    EXPECT_NEAR(toolkit.x, 0.5f, 1e-6f);
    EXPECT_NEAR(toolkit.z, 0.5f, 1e-6f);
}

}  // namespace
