// The autopilot's finger drives the leader's stick the way a player's drag does.
#include "autopilot/autopilot_finger.h"

#include <gtest/gtest.h>

#include <cmath>

#include "crowd/control/leader_stick.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "support/world_fixture.h"

namespace {

TEST(AutopilotFingerTest, TheStickForAGroundDirectionIsWhatTheLeadersControlTurnsBackIntoIt) {
    // The negative yaw and the half turn catch a swapped sign or axis that yaw 0 would hide.
    for (float yaw : {0.0f, 30.0f, 90.0f, 180.0f, -135.0f}) {
        // All three directions have length 1 (0.36 + 0.64 = 1 for the last), so each one asks for
        // full throttle.
        for (engine::Vector3 d :
             {engine::Vector3{0, 0, 1}, engine::Vector3{1, 0, 0}, engine::Vector3{-0.6f, 0, 0.8f}}) {
            const engine::Vector3 back = leader_stick::ToWorld(AutopilotFinger::StickForGround(d, yaw), yaw);
            EXPECT_NEAR(back.x, d.x, 1e-5f) << yaw;
            EXPECT_NEAR(back.z, d.z, 1e-5f) << yaw;
        }
    }
}

class AutopilotFingerWorldTest : public testing_support::WorldFixture {};

TEST_F(AutopilotFingerWorldTest, SteeringPressesAtTheAnchorThenHoldsTheDragThatGivesTheDirectionAtFullThrottle) {
    engine::InputSystem& input = engine::InputSystem::Of(*world);
    AutopilotFinger finger;
    const engine::Vector2 anchor{270.0f, 430.0f};
    const engine::Vector3 direction = engine::Vector3{1.0f, 0.0f, 1.0f}.normalized();
    const float yaw = 30.0f;

    // The first call only puts the finger down at the anchor, whatever the direction. The input
    // system shows the change after BeginFrame, so every Steer is followed by one.
    finger.Steer(input, anchor, direction, yaw);
    input.BeginFrame(*world);
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_EQ(input.PointerPosition(), anchor);

    // With the finger already down, the same call now drags it away from the anchor.
    finger.Steer(input, anchor, direction, yaw);
    input.BeginFrame(*world);
    EXPECT_TRUE(input.PointerHeld());
    // A copy that Track is free to move, which lets the last check see whether it did.
    engine::Vector3 stickAnchor{anchor.x, anchor.y, 0.0f};
    const engine::Vector2 stick =
        leader_stick::Track(stickAnchor, input.PointerPosition(), static_cast<float>(input.ScreenHeight()));
    const engine::Vector3 steered = leader_stick::ToWorld(stick, yaw);
    // Looser than the 1e-5 of the pure round trip above, because this one passes through a pointer
    // position on the screen.
    EXPECT_NEAR(steered.x, direction.x, 2e-3f);
    EXPECT_NEAR(steered.z, direction.z, 2e-3f);
    EXPECT_EQ(stickAnchor, (engine::Vector3{anchor.x, anchor.y, 0.0f})) << "the anchor never trails the finger";
}

TEST_F(AutopilotFingerWorldTest, HalfThrottleHoldsTheFingerHalfWayThroughTheStick) {
    engine::InputSystem& input = engine::InputSystem::Of(*world);
    AutopilotFinger finger;
    const engine::Vector2 anchor{100.0f, 100.0f};
    // The length of the direction is the throttle, here 0.5. At yaw 0 the world's z lies along the
    // stick's y, so the stick should read (0, 0.5).
    finger.Steer(input, anchor, {0.0f, 0.0f, 0.5f}, 0.0f);
    input.BeginFrame(*world);
    finger.Steer(input, anchor, {0.0f, 0.0f, 0.5f}, 0.0f);
    input.BeginFrame(*world);
    engine::Vector3 stickAnchor{anchor.x, anchor.y, 0.0f};
    const engine::Vector2 stick =
        leader_stick::Track(stickAnchor, input.PointerPosition(), static_cast<float>(input.ScreenHeight()));
    EXPECT_NEAR(stick.x, 0.0f, 1e-5f);
    EXPECT_NEAR(stick.y, 0.5f, 2e-3f);
}

TEST_F(AutopilotFingerWorldTest, ATapLiftsTheSteeringFingerFirstAndReleasesOnTheNextFrame) {
    engine::InputSystem& input = engine::InputSystem::Of(*world);
    AutopilotFinger finger;
    finger.Steer(input, {50.0f, 50.0f}, {0.0f, 0.0f, 1.0f}, 0.0f);
    input.BeginFrame(*world);
    ASSERT_TRUE(finger.steering());

    // False means the tap has not happened yet, and the caller has to ask again on a later frame.
    EXPECT_FALSE(finger.Tap(input, {300.0f, 600.0f}));  // lifts first
    input.BeginFrame(*world);
    EXPECT_TRUE(input.PointerReleased());

    EXPECT_TRUE(finger.Tap(input, {300.0f, 600.0f}));
    input.BeginFrame(*world);
    EXPECT_TRUE(input.PointerPressed());
    EXPECT_EQ(input.PointerPosition(), (engine::Vector2{300.0f, 600.0f}));
    // The pointer is down, but a tap's press does not count as steering.
    EXPECT_FALSE(finger.steering());

    // Lift also ends the press of a tap. The count is 1 after two Tap calls because the one that
    // only lifted the steering finger is not counted.
    finger.Lift(input);
    input.BeginFrame(*world);
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_EQ(finger.taps(), 1);
}

}  // namespace
