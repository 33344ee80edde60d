// The leader's floating stick and leash in numbers.
#include "crowd/control/leader_stick.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pins down the three calculations behind steering, with no world or components. Track turns an
// anchor and a finger position into a stick of length 0 to 1 and drags the anchor along when the
// finger goes too far. ToWorld turns that stick by the camera's yaw onto the ground plane. Leash
// adjusts a velocity so that one time step does not end beyond 4 units from a pawn. Each takes all
// it needs as arguments; the anchor is the only state carried between calls, and the caller owns
// it.
constexpr float kHeight = 1101.0f;  // one pixel per 1/1101 of the height

struct ThrottleCase {
    float dragFraction;  // of the screen height, straight up
    float throttle;
};

class StickThrottleTest : public ::testing::TestWithParam<ThrottleCase> {};

TEST_P(StickThrottleTest, ThrottleGrowsFromTheDeadZoneToTheMaximumRadius) {
    engine::Vector3 anchor{200.0f, 300.0f, 0.0f};
    // The anchor is passed by reference, and Track may move it.
    engine::Vector2 stick = leader_stick::Track(anchor, {200.0f, 300.0f + GetParam().dragFraction * kHeight}, kHeight);
    EXPECT_NEAR(stick.magnitude(), GetParam().throttle, 1e-3f);
    EXPECT_NEAR(stick.x, 0.0f, 1e-6f);
    EXPECT_GE(stick.y, 0.0f);
}

// At this height the dead zone ends at 25 pixels and full throttle comes at about 75, with a
// straight line between. A drag of 0.0454 is 50 pixels: (50 - 25) / 50 = 0.5. The edge itself
// still gives 0, so the throttle rises without a jump.
INSTANTIATE_TEST_SUITE_P(Drags, StickThrottleTest,
                         ::testing::Values(ThrottleCase{0.0f, 0.0f}, ThrottleCase{0.02f, 0.0f},
                                           ThrottleCase{25.0f / 1101.0f, 0.0f},  // on the dead zone's edge
                                           ThrottleCase{0.0454f, 0.5f}, ThrottleCase{0.0681f, 1.0f},
                                           ThrottleCase{0.1f, 1.0f}, ThrottleCase{0.2f, 1.0f}));

TEST(LeaderStickTest, DirectionFollowsTheDragAndTheAnchorStaysWithinTheDragRadius) {
    engine::Vector3 anchor{500.0f, 500.0f, 0.0f};
    // 5% of the height is 55 pixels, outside the dead zone but short of the drag radius of about
    // 125, so there is a stick and the anchor stays put.
    engine::Vector2 stick = leader_stick::Track(anchor, {500.0f - 0.05f * kHeight, 500.0f}, kHeight);
    EXPECT_LT(stick.x, 0.0f);
    EXPECT_NEAR(stick.y, 0.0f, 1e-6f);
    EXPECT_EQ(anchor, (engine::Vector3{500.0f, 500.0f, 0.0f}));  // inside the drag radius it stays

    // 20% away (diagonally): the anchor is pulled to trail the finger at 11.35%.
    const float far = 0.2f * kHeight / std::sqrt(2.0f);
    // Each axis gets 0.2 / sqrt(2) of the height, which makes the diagonal distance 0.2.
    engine::Vector2 finger{500.0f + far, 500.0f + far};
    stick = leader_stick::Track(anchor, finger, kHeight);
    EXPECT_NEAR(stick.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(stick.x, stick.y, 1e-5f);
    float trail = std::hypot(finger.x - anchor.x, finger.y - anchor.y) / kHeight;
    EXPECT_NEAR(trail, leader_stick::DRAG_RADIUS, 1e-5f);
    EXPECT_NEAR(anchor.x - 500.0f, anchor.y - 500.0f, 1e-3f);  // pulled along the drag

    // Coming back a little from there already turns the leader round.
    stick = leader_stick::Track(anchor, {anchor.x, anchor.y - 0.05f * kHeight}, kHeight);
    // Without the trailing anchor the finger would still be above the starting point, and the
    // stick would keep pointing up.
    EXPECT_LT(stick.y, 0.0f);
}

TEST(LeaderStickTest, ThrottleUsesTheDistanceBeforeTheAnchorMoves) {
    engine::Vector3 anchor{0.0f, 0.0f, 0.0f};
    engine::Vector2 stick = leader_stick::Track(anchor, {0.0f, 0.3f * kHeight}, kHeight);
    EXPECT_NEAR(stick.y, 1.0f, 1e-6f);
    // The anchor covers only the excess: 0.3 - 0.1135 = 0.1865 of the height, about 205 pixels.
    EXPECT_NEAR(anchor.y, (0.3f - leader_stick::DRAG_RADIUS) * kHeight, 1e-2f);
}

TEST(LeaderStickTest, NoScreenGivesNoStick) {
    engine::Vector3 anchor;
    // Drags are measured as fractions of the height, which a height of 0 cannot give.
    EXPECT_EQ(leader_stick::Track(anchor, {100.0f, 100.0f}, 0.0f), engine::Vector2::zero());
}

// The yaw is in degrees and the stick's y is up on the screen; the result lies in the x-z plane.
struct YawCase {
    float yaw;
    engine::Vector2 stick;
    engine::Vector3 world;
};

class StickYawTest : public ::testing::TestWithParam<YawCase> {};

TEST_P(StickYawTest, UpOnTheScreenIsTheCameraForward) {
    engine::Vector3 w = leader_stick::ToWorld(GetParam().stick, GetParam().yaw);
    EXPECT_NEAR(w.x, GetParam().world.x, 1e-5f);
    EXPECT_EQ(w.y, 0.0f);
    EXPECT_NEAR(w.z, GetParam().world.z, 1e-5f);
}

// At yaw 90 the camera looks along +x and its right is -z, so up becomes +x and right becomes -z.
// The half-length stick at 180 checks that turning keeps the throttle.
INSTANTIATE_TEST_SUITE_P(Headings, StickYawTest,
                         ::testing::Values(YawCase{0.0f, {0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
                                           YawCase{0.0f, {1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
                                           YawCase{90.0f, {0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}},
                                           YawCase{90.0f, {1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
                                           YawCase{180.0f, {0.0f, 0.5f}, {0.0f, 0.0f, -0.5f}},
                                           YawCase{-90.0f, {0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}}));

TEST(LeaderLeashTest, LeaderAboutToPassTheLeashStopsExactlyAtIt) {
    const float dt = 0.1f;
    engine::Vector3 pawn{0.0f, 0.0f, 0.0f};
    engine::Vector3 leader{3.9f, 0.5f, 0.0f};
    engine::Vector3 v{3.0f, 0.0f, 0.0f};  // would end 4.2 away
    // The end point is put on the leash, 4 units from the pawn, and the velocity is solved back
    // from it: (4 - 3.9) / 0.1 = 1 in x and (0 - 0.5) / 0.1 = -5 in y.
    engine::Vector3 leashed = leader_stick::Leash(leader, v, dt, pawn);
    engine::Vector3 end = leader + leashed * dt;
    EXPECT_NEAR(end.x, 4.0f, 1e-4f);
    EXPECT_NEAR(end.z, 0.0f, 1e-5f);
    // The leash pulls in all three axes, onto the pawn's height.
    EXPECT_NEAR(end.y, 0.0f, 1e-5f);
}

TEST(LeaderLeashTest, VelocityWithinTheLeashIsKept) {
    engine::Vector3 v{1.0f, 0.0f, 2.0f};
    // This step ends at (1.1, 0, 1.2), about 1.6 from the pawn, so the velocity must come back
    // exactly as given.
    EXPECT_EQ(leader_stick::Leash({1.0f, 0.0f, 1.0f}, v, 0.1f, engine::Vector3::zero()), v);
    // Height does not count: 3 away horizontally, 10 up.
    EXPECT_EQ(leader_stick::Leash({3.0f, 10.0f, 0.0f}, v, 0.1f, engine::Vector3::zero()), v);
    // No time passing cannot be solved for; the velocity is left alone.
    EXPECT_EQ(leader_stick::Leash({9.0f, 0.0f, 0.0f}, v, 0.0f, engine::Vector3::zero()), v);
}

TEST(LeaderLeashTest, LeaderFarAwayIsBroughtBackToTheLeash) {
    const float dt = 1.0f / 60.0f;
    engine::Vector3 pawn{10.0f, 0.0f, 10.0f};
    engine::Vector3 leader{10.0f, 0.0f, 20.0f};
    // Even a leader standing still gets a velocity when it is beyond the leash. It returns from 10
    // units to 4 in a single step, so the result here is 6 * 60 = 360 units/s, with no cap
    // applied.
    engine::Vector3 end = leader + leader_stick::Leash(leader, engine::Vector3::zero(), dt, pawn) * dt;
    EXPECT_NEAR(end.x, 10.0f, 1e-3f);
    EXPECT_NEAR(end.z, 14.0f, 1e-3f);
}

}  // namespace
