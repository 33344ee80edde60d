/*
 * Moves an object through a test world and checks the average speed that MovementRecorder works
 * out from its positions. The Move helper shifts the item before each frame, so every step holds
 * one known displacement. Tests switch the recorder off and on to clear its history.
 */
#include "util/recorders/movement_recorder.h"

#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace {

using engine::Vector3;
using ZBGameplay::MovementRecorder;
// A power of two, so it is exact in binary: 16 frames make precisely a quarter of a second, with
// no drift in the sums.
constexpr float kDt = 1.0f / 64.0f;

class MovementRecorderTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        item = Make("Item");
        item->transform().SetPosition({0, 20, 0});
        recorder = item->AddComponent<MovementRecorder>();
    }
    // Moves the item by `step` before each of `frames` frames.
    void Move(int frames, Vector3 step) {
        for (int i = 0; i < frames; ++i) {
            item->transform().Translate(step);
            Step(1, kDt);
        }
    }

    engine::GameObject* item = nullptr;
    MovementRecorder* recorder = nullptr;
};

TEST_F(MovementRecorderTest, MeasuresDistanceOnAllThreeAxes) {
    struct Case {
        Vector3 velocity;
        float speed;
    };
    const Case cases[] = {
        {{0, -8, 0}, 8},  // falling straight down counts
        {{3, 0, 4}, 5},   // along the ground
        {{2, 3, 6}, 7},
        {{0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.velocity.x << ", " << c.velocity.y << ", " << c.velocity.z);
        // Clears the previous case's movement, which would otherwise count towards this average.
        recorder->SetEnabled(false);
        recorder->SetEnabled(true);
        Move(64 * 2, c.velocity * kDt);
        EXPECT_NEAR(c.speed, recorder->AverageSpeedOverTime(1.0f), 1e-3f);
    }
}

TEST_F(MovementRecorderTest, NothingCountsBeforeTheFirstQuarterSecond) {
    // 15 frames fall one short of the quarter second. The 16th completes it, and 1 unit per 1/64 s
    // is a speed of 64.
    Move(15, {0, -1, 0});
    EXPECT_EQ(0.0f, recorder->AverageSpeedOverTime(1.0f));
    Move(1, {0, -1, 0});
    EXPECT_FLOAT_EQ(64.0f, recorder->AverageSpeedOverTime(1.0f));
}

TEST_F(MovementRecorderTest, StandingStillAfterMovingFadesOut) {
    Move(64, {0.1f, 0, 0});
    EXPECT_NEAR(6.4f, recorder->AverageSpeedOverTime(0.5f), 1e-3f);
    Move(64, {0, 0, 0});
    EXPECT_EQ(0.0f, recorder->AverageSpeedOverTime(0.5f));
    // The window takes in eight quarter seconds, four at 6.4 and four at 0, which averages 3.2.
    EXPECT_NEAR(3.2f, recorder->AverageSpeedOverTime(1.75f), 1e-3f);  // half of the last two seconds
}

TEST_F(MovementRecorderTest, MovesWhileDisabledAreNotMovement) {
    Move(64, {0, 0, 0});
    recorder->SetEnabled(false);
    Move(10, {0, 0, 0});
    item->transform().SetPosition({500, 0, 0});  // teleported while switched off
    recorder->SetEnabled(true);
    // Enabling takes the current position as the new start. Measured from the old one, the jump of
    // about 500 units would count as speed.
    EXPECT_EQ((Vector3{500, 0, 0}), recorder->LastPosition());
    Move(64, {0, 0, 0});
    EXPECT_EQ(0.0f, recorder->AverageSpeedOverTime(0.75f));
}

TEST_F(MovementRecorderTest, ReEnablingForgetsTheHistory) {
    Move(64 * 3, {0, 0, 0.05f});
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    EXPECT_EQ(0.0f, recorder->AverageSpeedOverTime(1.0f));
    // The clock survives although the history does not: 192 frames / 64 = 3 seconds.
    EXPECT_NEAR(3.0f, recorder->TimeRecorded(), 1e-5f);
    Move(64 * 2, {0, 0.1f, 0});
    EXPECT_NEAR(6.4f, recorder->AverageSpeedOverTime(1.0f), 1e-3f);
}

TEST_F(MovementRecorderTest, AMovingParentMovesTheRecorderToo) {
    auto* carrier = Make("Carrier");
    item->transform().SetParent(&carrier->transform(), true);
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    for (int i = 0; i < 64; ++i) {
        // The item's local position never changes here, so the speed of 0.25 * 64 = 16 can come
        // only from its world position.
        carrier->transform().Translate({0, 0, 0.25f});
        Step(1, kDt);
    }
    EXPECT_NEAR(16.0f, recorder->AverageSpeedOverTime(0.5f), 1e-3f);
}

}  // namespace
