// Frame-level timing of the waits and tweens: which value each step writes, the
// step that calls back, what is read at the call and what at the first step, and
// what stopping leaves behind.
#include "util/tween/timed_task_utils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tasks/task_scheduler.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "support/invariants.h"
#include "support/world_fixture.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::TaskHandle;
using engine::TimedTask;
using engine::Vector3;
using ZBGameplay::TimedTaskUtils;
using ZBGameplay::ZBEase;

namespace {

// A quarter second is exact in binary, so four frames add up to exactly 1.0. Several tests depend
// on elapsed time being equal to the duration, where a rounding error would add or drop a step.
constexpr float kFrame = 0.25f;

// Compares each axis separately, so a failure shows which one is off; the label tells apart calls
// made in a loop.
void ExpectVectorNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

float AngleBetween(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }

// Tasks started between frames take their first step at once with the last
// frame's delta time, so one frame is stepped first to make that delta kFrame.
class TweenTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Step(1, kFrame);
    }
    // The first step has already run when this returns, so tests can check its result straight
    // away. They count it as step 1, and the first frame stepped afterwards as step 2.
    TaskHandle Run(TimedTask task) { return world->tasks().Start(std::move(task)); }
    bool Running(TaskHandle h) const { return world->tasks().IsRunning(h); }
    // Steps frames until the flag is set; returns how many were needed, -1 if never.
    int FramesUntil(const bool& flag, int limit = 100) {
        // The flag is tested before each frame, so one that was set during Run gives 0. The check
        // after the loop covers a flag set by the very last frame.
        for (int i = 0; i < limit; ++i) {
            if (flag) return i;
            Step(1, kFrame);
        }
        return flag ? limit : -1;
    }
    testing_support::Recorder rec;
};

TEST_F(TweenTest, MoveToWritesEachStepAndFinishesOnTheSixth) {
    GameObject* go = Make("Mover");
    const Vector3 origin(1, 0, 0), target(5, 2, -4);
    std::vector<Vector3> reported;
    // The loop below reuses this counter and the callback captures it by reference, so the
    // callback records the step it is called in.
    int finishedAtStep = 0, step = 1;
    std::vector<Vector3> positions;
    TaskHandle h = Run(TimedTaskUtils::MoveTo(
        &go->transform(), origin, target, 1.0f, ZBEase::IN_QUAD, [&](Vector3 p) { reported.push_back(p); },
        [&] { finishedAtStep = step; }));
    // Step 1 has run inside Run, so its position is saved before the loop begins at step 2.
    positions.push_back(go->transform().position());
    // Goes one step past the expected finish, so a late write or a late callback would show up.
    for (step = 2; step <= 7; ++step) {
        Step(1, kFrame);
        positions.push_back(go->transform().position());
    }
    // Elapsed time is 0.25, 0.5, 0.75, 1.0 and 1.25. At exactly 1.0 the tween is not over yet: it
    // writes once more, clamped, and calls back in step 6. The first eased value is 0.0625, which
    // puts x at 1 + 4 * 0.0625 = 1.25.
    const float eased[] = {ZBEase::EaseInQuad(0.25f), ZBEase::EaseInQuad(0.5f), ZBEase::EaseInQuad(0.75f), 1.0f, 1.0f};
    ASSERT_EQ(reported.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        ExpectVectorNear(reported[i], origin + (target - origin) * eased[i], "step " + std::to_string(i + 1));
        ExpectVectorNear(positions[i], reported[i], "position at step " + std::to_string(i + 1));
    }
    EXPECT_EQ(reported[4], target);  // the clamped e(1.25) is the target itself
    EXPECT_EQ(finishedAtStep, 6);
    // Index 5 is step 6, the one that calls back; it leaves the position on the target.
    EXPECT_EQ(positions[5], target);
    EXPECT_FALSE(Running(h));
}

TEST_F(TweenTest, MoveToLocalAndScaleToWriteLocalChannels) {
    GameObject* parent = Make("Parent");
    // The parent's offset keeps local and world values apart: a tween that wrote world positions
    // would leave the child's local x at -10.
    parent->transform().SetPosition(Vector3(10, 0, 0));
    GameObject* child = Make("Child");
    child->transform().SetParent(&parent->transform(), false);
    bool moved = false, scaled = false;
    Run(TimedTaskUtils::MoveToLocal(&child->transform(), Vector3(0, 0, 0), Vector3(0, 4, 0), 0.5f, ZBEase::LINEAR, {},
                                    [&] { moved = true; }));
    Run(TimedTaskUtils::ScaleTo(&child->transform(), Vector3::one(), Vector3(3, 3, 3), 0.5f, ZBEase::LINEAR, {},
                                [&] { scaled = true; }));
    // One step is 0.25 of 0.5 s, so both tweens are half way: y is 2, and the scale is 1 + 2 * 0.5
    // = 2.
    ExpectVectorNear(child->transform().localPosition(), Vector3(0, 2, 0), "local position after one step");
    ExpectVectorNear(child->transform().localScale(), Vector3(2, 2, 2), "local scale after one step");
    // Step 1 ran at the start, steps 2 and 3 write the end value, and step 4 calls back, three
    // frames after the start. Both tweens have the same length, so the scale has finished in that
    // frame too.
    EXPECT_EQ(FramesUntil(moved), 3);
    EXPECT_TRUE(scaled);
    EXPECT_EQ(child->transform().localPosition(), Vector3(0, 4, 0));
    ExpectVectorNear(child->transform().position(), Vector3(10, 4, 0), "world position");
    EXPECT_EQ(child->transform().localScale(), Vector3(3, 3, 3));
}

TEST_F(TweenTest, WaitFramesCallsBackAfterThatManySteps) {
    struct Case {
        int frames;
        int expectedStep;
    };
    // Zero and negative counts call back within Run itself, which is step 1. A count of 2 calls
    // back in step 3, two frames later.
    for (Case c : {Case{0, 1}, Case{-3, 1}, Case{1, 2}, Case{2, 3}}) {
        // The step must be 1 before Run, because the callback may come during it. A calledAt that
        // stays 0 means it was never called.
        int calledAt = 0, step = 1;
        Run(TimedTaskUtils::WaitFrames(c.frames, [&] { calledAt = step; }));
        for (step = 2; step <= 5; ++step) Step(1, kFrame);
        EXPECT_EQ(calledAt, c.expectedStep) << "frames " << c.frames;
    }
}

TEST_F(TweenTest, DelayStopsCountingUnderTimeScaleZeroDelayRealtimeDoesNot) {
    bool scaled = false, real = false;
    world->time().timeScale = 0.0f;
    Run(TimedTaskUtils::Delay(0.5f, [&] { scaled = true; }));
    Run(TimedTaskUtils::DelayRealtime(0.5f, [&] { real = true; }));
    // Two frames of 0.25 s cover the 0.5 s of real time, although no game time passes.
    Step(2, kFrame);
    EXPECT_TRUE(real);
    // Five more seconds of paused frames must not bring the scaled delay any closer to its end.
    Step(20, kFrame);
    EXPECT_FALSE(scaled);
    world->time().timeScale = 1.0f;
    // Once the game runs again one frame is not enough; the second one completes the delay.
    Step(1, kFrame);
    EXPECT_FALSE(scaled);
    Step(1, kFrame);
    EXPECT_TRUE(scaled);
}

TEST_F(TweenTest, WaitForEndOfFrameCallsBackAfterTheFrameDraws) {
    bool called = false;
    Run(TimedTaskUtils::WaitForEndOfFrame([&] { called = true; }));
    // Starting the task must not call back at once, unlike WaitFrames with a count of 0.
    EXPECT_FALSE(called);
    Step(1, kFrame);
    EXPECT_TRUE(called);
}

TEST_F(TweenTest, ClampedLerpFloatEndsOnTheEndValueOneFrameLater) {
    std::vector<float> values;
    bool finished = false;
    Run(TimedTaskUtils::LerpFloat(
        2.0f, 10.0f, 1.0f, [&](float v) { values.push_back(v); }, [&] { finished = true; }, ZBEase::OUT_BACK));
    // Step 1 ran at the start; four more frames write values and the fifth calls back without
    // reporting another.
    EXPECT_EQ(FramesUntil(finished), 5);
    ASSERT_EQ(values.size(), 5u);
    for (float v : values) EXPECT_LE(v, 10.0f);  // the overshoot is clamped away
    EXPECT_EQ(values.back(), 10.0f);
}

TEST_F(TweenTest, UnclampedOutBackOvershootsAndNeverReportsTheEndByItself) {
    std::vector<float> values;
    bool finished = false;
    // 0.9 s at 0.25 s frames: progress 0.28, 0.56, 0.83, then 1.11 in the last step.
    Run(TimedTaskUtils::LerpFloat(
        0.0f, 1.0f, 0.9f, [&](float v) { values.push_back(v); }, [&] { finished = true; }, ZBEase::OUT_BACK, false));
    // One frame fewer than for a 1 s tween: elapsed time goes from 0.75 to 1.0 and so passes 0.9
    // without ever being equal to it, which leaves out the extra write at the end.
    EXPECT_EQ(FramesUntil(finished), 4);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_GT(values[2], 1.0f);  // e(0.83) is past the end
    // Without the clamp the easing is given the progress beyond 1 as it is, here 1.0 / 0.9 = 1.11.
    EXPECT_FLOAT_EQ(values.back(), ZBEase::EaseOutBack(1.0f / 0.9f));
    EXPECT_GT(values.back(), 1.0f);
    // No step lands on the end value, so a caller that turns off the clamp and needs to stop
    // exactly there has to set it in the finished callback.
    for (float v : values) EXPECT_NE(v, 1.0f);
}

TEST_F(TweenTest, ZeroDurationReportsTheEndThenFinishesNextStep) {
    std::vector<Vector3> values;
    bool finished = false;
    Run(TimedTaskUtils::LerpVector(
        Vector3(1, 1, 1), Vector3(2, 3, 4), 0.0f, [&](Vector3 v) { values.push_back(v); }, ZBEase::LINEAR,
        [&] { finished = true; }));
    // The first step's 0.25 s is already past a duration of 0, so there is a single report, and it
    // is the end value. The callback still waits for the next step.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], Vector3(2, 3, 4));
    EXPECT_FALSE(finished);
    Step(1, kFrame);
    EXPECT_TRUE(finished);
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(TweenTest, ZeroDurationWithNoTimePassingStillReportsTheEnd) {
    // Under a paused game a zero-length tween has no progress to divide by.
    world->time().timeScale = 0.0f;
    // SetUp left a delta of 0.25; this paused frame makes it 0, so that elapsed time and duration
    // are both 0 in the first step.
    Step(1, kFrame);
    GameObject* go = Make();
    std::vector<Vector3> values;
    Run(TimedTaskUtils::MoveTo(&go->transform(), Vector3(0, 0, 0), Vector3(1, 2, 3), 0.0f, ZBEase::LINEAR,
                               [&](Vector3 v) { values.push_back(v); }));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], Vector3(1, 2, 3));
    EXPECT_EQ(go->transform().position(), Vector3(1, 2, 3));
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    world->time().timeScale = 0.0f;
    // Without this frame the scaled tween would take its first step with the 0.25 s delta left by
    // SetUp and would not stay at 0.
    Step(1, kFrame);
    // Starting at -1 tells a tween that reported 0 from one that never reported.
    float scaled = -1.0f, real = -1.0f;
    Run(TimedTaskUtils::LerpFloat(
        0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }, {}, ZBEase::LINEAR, true, false));
    Run(TimedTaskUtils::LerpFloat(
        0.0f, 1.0f, 1.0f, [&](float v) { real = v; }, {}, ZBEase::LINEAR, true, true));
    Step(1, kFrame);
    // The two tweens differ in their last argument alone. The scaled one stays at 0, while the
    // unscaled one has taken two steps of 0.25.
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
}

TEST_F(TweenTest, LerpColourAndColourAlphaInterpolateChannels) {
    Color colour, alpha;
    Run(TimedTaskUtils::LerpColour(Color(0, 0, 0, 0), Color(1, 0.5f, 0.25f, 1), 1.0f, [&](Color c) { colour = c; }));
    // The colour gives only its r, g and b. Its own alpha of 0.9 is not used: alpha runs from 1 to
    // 0 and is 0.5 after two steps.
    Run(TimedTaskUtils::LerpAlpha(Color(0.2f, 0.4f, 0.6f, 0.9f), 1.0f, 0.0f, 1.0f, [&](Color c) { alpha = c; }));
    Step(1, kFrame);
    EXPECT_FLOAT_EQ(colour.r, 0.5f);
    EXPECT_FLOAT_EQ(colour.g, 0.25f);
    EXPECT_FLOAT_EQ(colour.b, 0.125f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    EXPECT_EQ(alpha, Color(0.2f, 0.4f, 0.6f, 0.5f));
}

TEST_F(TweenTest, CurveOverloadsEaseAlongACopyOfTheCurve) {
    std::vector<float> values;
    // Declared outside the block so that the task outlives the curve. A task that kept just the
    // pointer would read a dead object when it runs.
    TimedTask task;
    {
        // Rises to 2 at the middle and back to 0: the curve goes out of scope before the task starts.
        engine::AnimationCurve curve{{0.0f, 0.0f, 4.0f, 4.0f}, {0.5f, 2.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, -4.0f}};
        task = TimedTaskUtils::LerpFloat(
            0.0f, 10.0f, 1.0f, [&](float v) { values.push_back(v); }, {}, &curve, false);
    }
    Run(std::move(task));
    Step(4, kFrame);
    ASSERT_EQ(values.size(), 5u);
    // Index 1 is progress 0.5, the curve's peak. With the clamp on, this would have been cut to
    // 10.
    EXPECT_FLOAT_EQ(values[1], 20.0f);  // unclamped: 10 * curve(0.5) = 20
    EXPECT_FLOAT_EQ(values[3], 0.0f);

    values.clear();
    // The cast picks the curve overload while passing no curve. Progress 0.25 of the way to 8 then
    // gives 2.
    Run(TimedTaskUtils::LerpFloat(
        0.0f, 8.0f, 1.0f, [&](float v) { values.push_back(v); }, {},
        static_cast<const engine::AnimationCurve*>(nullptr)));
    EXPECT_FLOAT_EQ(values[0], 2.0f);  // a missing curve is linear
}

TEST_F(TweenTest, RotateToReadsItsStartAtTheFirstStepAndFinishesWhenTimeIsUp) {
    GameObject* go = Make();
    go->transform().SetEulerAngles(Vector3(0, 10, 0));
    std::vector<Vector3> reported;
    int finishedAtStep = 0, step = 1;
    TimedTask task = TimedTaskUtils::RotateTo(
        &go->transform(), Vector3(0, 90, 0), 1.0f, ZBEase::LINEAR, [&](Vector3 e) { reported.push_back(e); },
        [&] { finishedAtStep = step; });
    // The turn must start from 50, not 10: the first step gives 50 + 40 * 0.25 = 60. A start read
    // at the call would give 10 + 80 * 0.25 = 30.
    go->transform().SetEulerAngles(Vector3(0, 50, 0));  // after the call, before the first step
    Run(std::move(task));
    for (step = 2; step <= 6; ++step) Step(1, kFrame);
    // The reports come at elapsed 0.25, 0.5, 0.75 and 1.0. The repeated end value that MoveTo
    // writes at 1.25 does not occur here.
    ASSERT_EQ(reported.size(), 4u);
    const float expectedYaw[] = {60.0f, 70.0f, 80.0f, 90.0f};
    // A normalised linear blend runs slightly off an even angle across a 40 degree turn.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(reported[i].y, expectedYaw[i], 0.2f) << "step " << i + 1;
    // The loop runs while elapsed < duration: one step sooner than MoveTo.
    EXPECT_EQ(finishedAtStep, 5);
    EXPECT_LT(AngleBetween(go->transform().rotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
}

TEST_F(TweenTest, RotateToWithZeroDurationFinishesInItsFirstStep) {
    GameObject* go = Make();
    bool finished = false;
    int reports = 0;
    Run(TimedTaskUtils::RotateTo(
        &go->transform(), Vector3(0, 0, 45), 0.0f, ZBEase::LINEAR, [&](Vector3) { ++reports; },
        [&] { finished = true; }));
    EXPECT_TRUE(finished);
    // With no time to fill, the step callback is skipped, but the target rotation is still
    // written. MoveTo with a zero duration does report once and finishes a step later.
    EXPECT_EQ(reports, 0);
    EXPECT_LT(AngleBetween(go->transform().rotation(), Quaternion::Euler(0, 0, 45)), 1e-3f);
}

TEST_F(TweenTest, RotateToLocalTurnsTheLocalRotation) {
    GameObject* parent = Make("Parent");
    // The parent's turn separates the two spaces: a tween that wrote the world rotation would
    // leave the child at a local yaw of -60, not 30.
    parent->transform().SetEulerAngles(Vector3(0, 90, 0));
    GameObject* child = Make("Child");
    child->transform().SetParent(&parent->transform(), false);
    bool finished = false;
    Run(TimedTaskUtils::RotateToLocal(&child->transform(), Vector3(0, 30, 0), 0.5f, ZBEase::LINEAR, {},
                                      [&] { finished = true; }));
    FramesUntil(finished);
    EXPECT_LT(AngleBetween(child->transform().localRotation(), Quaternion::Euler(0, 30, 0)), 1e-3f);
    // The parent's 90 degrees and the child's 30 about the same axis add up to 120.
    EXPECT_LT(AngleBetween(child->transform().rotation(), Quaternion::Euler(0, 120, 0)), 1e-3f);
}

TEST_F(TweenTest, RotateAtSpeedTwoTakesHalfASecondWhateverTheAngle) {
    // Makes the last delta 0.125 s, so that at speed 2 each frame adds 0.25 to the progress.
    Step(1, 0.125f);
    // A small and a large turn must take equally long: the speed is turns completed per second,
    // not degrees per second, so 2 means 1 / 2 = 0.5 s.
    for (float yaw : {20.0f, 170.0f}) {
        GameObject* go = Make();
        std::vector<Vector3> reported;
        bool finished = false;
        Run(TimedTaskUtils::Rotate(
            &go->transform(), Vector3(0, yaw, 0), 2.0f, ZBEase::LINEAR, [&](Vector3 e) { reported.push_back(e); },
            [&] { finished = true; }));
        // Unlike the tweens with a duration, the first step reports progress 0 and leaves the
        // rotation as it was.
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_LT(AngleBetween(go->transform().rotation(), Quaternion::identity()), 1e-3f) << "starts where it was";
        const double started = world->time().time;
        for (int frame = 0; frame < 20 && !finished; ++frame) Step(1, 0.125f);
        ASSERT_TRUE(finished);
        EXPECT_NEAR(world->time().time - started, 0.5, 1e-6) << yaw;
        // The end is written to the transform but not reported, so a caller that follows the step
        // callback needs the finished callback for the last position.
        EXPECT_EQ(reported.size(), 4u) << "start, 0.25, 0.5, 0.75";
        // Index 2 is progress 0.5. Half way, a normalised linear blend matches the even angle, so
        // a tight tolerance holds even for 170 degrees.
        EXPECT_NEAR(reported[2].y, yaw * 0.5f, 0.05f);
        EXPECT_LT(AngleBetween(go->transform().rotation(), Quaternion::Euler(0, yaw, 0)), 1e-3f);
    }
}

TEST_F(TweenTest, StoppingMoveToHalfWayLeavesItThereAndNeverCallsBack) {
    GameObject* go = Make();
    bool finished = false;
    TaskHandle h = Run(TimedTaskUtils::MoveTo(&go->transform(), Vector3(0, 0, 0), Vector3(8, 0, 0), 1.0f,
                                              ZBEase::LINEAR, {}, [&] { finished = true; }));
    // The start took x to 2 and this frame takes it to 4, half of the 1 s duration.
    Step(1, kFrame);
    ExpectVectorNear(go->transform().position(), Vector3(4, 0, 0), "half way");
    world->tasks().Stop(h);
    // Ten frames are 2.5 s, well beyond the duration, so a tween that had only been paused would
    // have moved or called back.
    Step(10, kFrame);
    ExpectVectorNear(go->transform().position(), Vector3(4, 0, 0), "still half way");
    EXPECT_FALSE(finished);
    EXPECT_FALSE(Running(h));
}

// Starts a task through the component and not through the scheduler directly, which ties the
// task's life to that of the object.
class TweenOwner : public engine::Component {
public:
    TaskHandle Begin(TimedTask task) { return StartTask(std::move(task)); }
};

TEST_F(TweenTest, ComponentOwnedTaskStopsWhenItsObjectIsDeactivated) {
    GameObject* go = Make();
    auto* owner = go->AddComponent<TweenOwner>();
    bool finished = false;
    TaskHandle h = owner->Begin(TimedTaskUtils::MoveTo(&go->transform(), Vector3(0, 0, 0), Vector3(0, 0, 8), 1.0f,
                                                       ZBEase::LINEAR, {}, [&] { finished = true; }));
    ExpectVectorNear(go->transform().position(), Vector3(0, 0, 2), "first step");
    go->SetActive(false);
    // Checked before any frame is stepped: deactivating stops the task at once, not at its next
    // step.
    EXPECT_FALSE(Running(h));
    Step(10, kFrame);
    ExpectVectorNear(go->transform().position(), Vector3(0, 0, 2), "untouched after deactivation");
    EXPECT_FALSE(finished);
}

TEST_F(TweenTest, DestroyedTransformEndsItsTweenWithoutCallingBack) {
    // The tween's end is logged as an error when its transform has gone, and this test requires
    // that error below.
    testing_support::ExpectLoggedErrors();
    GameObject* go = Make();
    bool finished = false;
    int reports = 0;
    TaskHandle h = Run(TimedTaskUtils::MoveTo(
        &go->transform(), Vector3(0, 0, 0), Vector3(1, 0, 0), 1.0f, ZBEase::LINEAR, [&](Vector3) { ++reports; },
        [&] { finished = true; }));
    world->Destroy(go);
    Step(1, kFrame);  // the object goes at the end of this frame; its tween still wrote in it
    // This is the first step that finds the transform gone; it ends the task without reporting or
    // calling back.
    Step(1, kFrame);
    EXPECT_FALSE(Running(h));
    EXPECT_FALSE(finished);
    // One report from the start and one from the frame in which the object was destroyed.
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(engine::Log::Errors().empty());
}

TEST_F(TweenTest, GraphicAndSpriteColourAreWrittenBeforeTheCallback) {
    GameObject* go = Make();
    auto* graphic = go->AddComponent<engine::Graphic>();
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    std::vector<std::string> order;
    Run(TimedTaskUtils::LerpGraphicColour(graphic, Color::black(), Color::white(), 1.0f, ZBEase::LINEAR, [&](Color c) {
        // The component already holds the new colour when the callback runs, so callers may read
        // it from either place.
        EXPECT_EQ(graphic->color(), c);
        order.push_back("graphic");
    }));
    Run(TimedTaskUtils::LerpSpriteColour(sprite, Color(1, 0, 0, 1), Color(0, 0, 1, 1), 0.5f));
    // Shows that the callback ran; otherwise the check inside it would have passed without being
    // made.
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(graphic->color(), Color(0.25f, 0.25f, 0.25f, 1.0f));
    // The sprite's tween is half as long, so the same step takes it to 0.5 while the graphic is at
    // 0.25.
    EXPECT_EQ(sprite->color(), Color(0.5f, 0.0f, 0.5f, 1.0f));
    Step(2, kFrame);
    EXPECT_EQ(sprite->color(), Color(0, 0, 1, 1));
}

TEST_F(TweenTest, RendererColourTintsOnlyThatRenderersOwnMaterial) {
    auto shared = std::make_shared<engine::Material>("Crate", Color::white());
    auto* a = Make("A")->AddComponent<engine::Renderer>();
    auto* b = Make("B")->AddComponent<engine::Renderer>();
    // Both renderers begin with the same material object, so writing to it directly would tint B
    // as well.
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    bool finished = false;
    Run(TimedTaskUtils::LerpRendererColour(a, Color::white(), Color::red(), 0.5f, ZBEase::LINEAR, {},
                                           [&] { finished = true; }));
    FramesUntil(finished);
    EXPECT_EQ(a->material()->color(), Color::red());
    // The shared material stays white, for B and for anyone else who holds it; only the copy owned
    // by A turns red.
    EXPECT_EQ(b->sharedMaterial()->color(), Color::white());
    EXPECT_EQ(shared->color(), Color::white());
}

TEST_F(TweenTest, RendererColourKeepsTheMaterialTakenAtTheCall) {
    auto* renderer = Make()->AddComponent<engine::Renderer>();
    renderer->SetSharedMaterial(std::make_shared<engine::Material>("Paint", Color::white()));
    TimedTask task = TimedTaskUtils::LerpRendererColour(renderer, Color::black(), Color::white(), 1.0f);
    ASSERT_TRUE(renderer->hasOwnMaterial()) << "the own copy is made by the call";
    // Holding the pointer keeps this copy alive after the renderer is given another material, so
    // its colour can still be read.
    const std::shared_ptr<engine::Material> taken = renderer->material();
    auto replacement = std::make_shared<engine::Material>("Other", Color::red());
    renderer->SetMaterial(replacement);  // after the call, before the first step
    Run(std::move(task));
    // The tween goes on writing to the copy it took, even though the renderer no longer shows it.
    // Swapping the material in the middle of a tween therefore hides the effect.
    EXPECT_EQ(taken->color(), Color(0.25f, 0.25f, 0.25f, 1.0f));
    EXPECT_EQ(replacement->color(), Color::red());
}

TEST_F(TweenTest, TargetAlphaKeepsTheColourReadAtTheCall) {
    GameObject* go = Make();
    auto* graphic = go->AddComponent<engine::Graphic>();
    graphic->SetColor(Color(0.1f, 0.2f, 0.3f, 1.0f));
    std::vector<float> alphas;
    TimedTask task =
        TimedTaskUtils::LerpAlpha(graphic, 1.0f, 0.0f, 1.0f, ZBEase::LINEAR, [&](float a) { alphas.push_back(a); });
    graphic->SetColor(Color(0.9f, 0.9f, 0.9f, 1.0f));  // after the call: not picked up
    Run(std::move(task));
    // Each step writes the whole colour with the r, g and b remembered from the call, so a colour
    // set in the meantime is overwritten and not just faded.
    EXPECT_EQ(graphic->color(), Color(0.1f, 0.2f, 0.3f, 0.75f));
    ASSERT_EQ(alphas.size(), 1u);
    EXPECT_FLOAT_EQ(alphas[0], 0.75f);

    auto material = std::make_shared<engine::Material>("Glass", Color(0.5f, 0.5f, 1.0f, 1.0f));
    // A material can be faded without a renderer; one step of a 0.5 s fade takes the alpha to 0.5.
    Run(TimedTaskUtils::LerpAlpha(material, 0.0f, 1.0f, 0.5f));
    EXPECT_EQ(material->color(), Color(0.5f, 0.5f, 1.0f, 0.5f));
}

TEST_F(TweenTest, RendererAlphaWritesTheMaterialTheRendererHasEachStep) {
    auto* renderer = Make()->AddComponent<engine::Renderer>();
    renderer->SetSharedMaterial(std::make_shared<engine::Material>("Paint", Color(1, 0, 0, 1)));
    Run(TimedTaskUtils::LerpAlpha(renderer, 1.0f, 0.0f, 1.0f));
    // The own copy is made here too, so the fade does not reach others that use the shared
    // material.
    EXPECT_TRUE(renderer->hasOwnMaterial());
    EXPECT_EQ(renderer->material()->color(), Color(1, 0, 0, 0.75f));
    auto replacement = std::make_shared<engine::Material>("Other", Color(0, 1, 0, 1));
    // The colour tween would keep writing to the old material, whereas this one asks the renderer
    // for its material at each step.
    renderer->SetMaterial(replacement);
    Step(1, kFrame);
    // r, g, b stay those read at the call; the alpha goes to the new material.
    EXPECT_EQ(replacement->color(), Color(1, 0, 0, 0.5f));
}

TEST_F(TweenTest, CanvasGroupAlphaSetsTheGroupThenReports) {
    auto* group = Make()->AddComponent<engine::CanvasGroup>();
    std::vector<float> reported;
    bool finished = false;
    Run(TimedTaskUtils::LerpAlpha(
        group, 0.0f, 1.0f, 0.5f, ZBEase::LINEAR,
        [&](float a) {
            // The group is set before the callback, so both must hold the very same value.
            EXPECT_EQ(group->alpha(), a);
            reported.push_back(a);
        },
        [&] { finished = true; }));
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    FramesUntil(finished);
    EXPECT_EQ(group->alpha(), 1.0f);
    // Elapsed time is 0.25, 0.5 and 0.75, giving alphas of 0.5, 1 and a clamped 1 again.
    EXPECT_EQ(reported.size(), 3u);
}

TEST_F(TweenTest, DestroyedColourTargetsAreNoLongerWritten) {
    GameObject* go = Make();
    auto* graphic = go->AddComponent<engine::Graphic>();
    bool finished = false;
    int reports = 0;
    Run(TimedTaskUtils::LerpGraphicColour(
        graphic, Color::black(), Color::white(), 0.75f, ZBEase::LINEAR, [&](Color) { ++reports; },
        [&] { finished = true; }));
    // Destroys the object at once, between two steps, so the next step already finds the graphic
    // gone.
    world->DestroyImmediate(go);
    // Unlike a tween on a destroyed transform, this one runs its full length and calls back. The
    // writes at 0.25, 0.5, 0.75 and 1.0 are followed by the callback, four frames after the start.
    EXPECT_EQ(FramesUntil(finished), 4);
    // The step callback keeps coming after the target has gone, so a callback must not assume that
    // the graphic still exists.
    EXPECT_EQ(reports, 4);
}

TEST_F(TweenTest, FactoriesDoNothingUntilStarted) {
    GameObject* go = Make();
    bool called = false;
    {
        // The origin differs from where the object stands, so even writing the start value too
        // early would be noticed.
        TimedTask a = TimedTaskUtils::MoveTo(&go->transform(), Vector3(1, 1, 1), Vector3(2, 2, 2), 1.0f);
        // A count of 0 calls back in the first step, so the flag would be set if the task ever
        // took one.
        TimedTask b = TimedTaskUtils::WaitFrames(0, [&] { called = true; });
        EXPECT_TRUE(a.valid());
        EXPECT_FALSE(a.done());
        // Frames alone do not run these tasks; they have to be handed to a scheduler. Both are
        // dropped unstarted at the end of the block, which must not call back either.
        Step(3, kFrame);
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(go->transform().position(), Vector3(0, 0, 0));
}

}  // namespace
