/*
 * Checks the float, angle and vector smoothers by running them frame by frame beside a second
 * implementation, either the spring written out below or the engine's own SmoothDamp functions. A
 * smoother keeps its value and speed between calls, so the comparisons are made inside the loops
 * and a mismatch stops the test at the frame where it first appears. Other tests cover passing the
 * target, tiny smooth times, angles that cross a full turn, and the overload that takes its time
 * step from the world.
 */
#include "util/math/smooth_damp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/mathf.h"
#include "support/world_fixture.h"

namespace {

using engine::Vector3;
using ZBGameplay::SmoothDampAngle;
using ZBGameplay::SmoothDampFloat;
using ZBGameplay::SmoothDampVector3;
// The engine functions take a maximum speed. An infinite one never limits the motion, which leaves
// the plain spring to compare with.
constexpr float kNoCap = std::numeric_limits<float>::infinity();

// One step of the published critically damped spring, written out from its formula.
struct ReferenceSpring {
    float value, speed = 0.0f;
    float Step(float target, float smoothTime, float dt) {
        // The floor keeps omega finite: a smooth time of 0 gives 2 / 0.0001 = 20000 instead of a
        // division by zero.
        float t = std::fmax(0.0001f, smoothTime);
        float omega = 2.0f / t;
        float x = omega * dt;
        // Approximates exp(-x) without calling exp. At x = 0.1 it gives about 0.9049, against a
        // true 0.9048.
        float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float c = value - target;
        float k = (speed + omega * c) * dt;
        speed = (speed - omega * k) * e;
        float result = target + (c + k) * e;
        // Needs the value from before the step to know which side the motion came from, so value
        // is overwritten only afterwards. Rising, an exact landing does not count as passing.
        // Falling, or already on the target, it does, and the speed is cleared.
        bool passed = target > value ? result > target : result <= target;
        if (passed) {
            result = target;
            speed = 0.0f;
        }
        value = result;
        return result;
    }
};

TEST(SmoothDampFloat, FollowsTheSpringFrameByFrame) {
    struct Case {
        float start, target, smoothTime, dt;
    };
    // The third case takes steps twice as long as its smooth time: omega is 2 / 0.05 = 40 and x is
    // 4, so coarse steps are compared too.
    const Case cases[] = {
        {0, 10, 0.3f, 1 / 60.0f}, {5, -3, 1.0f, 0.02f}, {-2, 2, 0.05f, 0.1f}, {1, 1.5f, 2.0f, 1 / 30.0f}};
    for (const Case& c : cases) {
        SmoothDampFloat smoother(c.start, c.smoothTime);
        ReferenceSpring reference{c.start};
        for (int frame = 0; frame < 200; ++frame) {
            ASSERT_FLOAT_EQ(reference.Step(c.target, c.smoothTime, c.dt), smoother.SmoothDamp(c.target, c.dt)) << frame;
            ASSERT_FLOAT_EQ(reference.value, smoother.CurrentValue());
            ASSERT_FLOAT_EQ(reference.speed, smoother.Speed());
        }
    }
}

TEST(SmoothDampFloat, MatchesTheEngineSpringWithoutASpeedCap) {
    SmoothDampFloat smoother(3.0f, 0.4f);
    float value = 3.0f, velocity = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        // The target jumps at frame 60 while the spring is still moving towards 50, so the values
        // go on matching only if the speed is carried over correctly.
        float target = frame < 60 ? 50.0f : -20.0f;
        value = engine::Mathf::SmoothDamp(value, target, velocity, 0.4f, kNoCap, 1 / 60.0f);
        ASSERT_FLOAT_EQ(value, smoother.SmoothDamp(target, 1 / 60.0f)) << frame;
    }
}

TEST(SmoothDampFloat, ApproachesWithoutOvershootAndSettles) {
    // Both directions are run because the test for passing the target depends on the side the
    // value comes from.
    for (float target : {10.0f, -10.0f}) {
        SmoothDampFloat smoother(0.0f, 0.2f);
        float previous = 0.0f;
        for (int frame = 0; frame < 600; ++frame) {
            float v = smoother.SmoothDamp(target, 1 / 60.0f);
            if (target > 0) {
                ASSERT_GE(v, previous);
                ASSERT_LE(v, target);
            } else {
                ASSERT_LE(v, previous);
                ASSERT_GE(v, target);
            }
            previous = v;
        }
        EXPECT_NEAR(target, smoother.CurrentValue(), 1e-3f);
    }
}

TEST(SmoothDampFloat, PassingTheTargetLandsOnItAndStopsTheSpring) {
    for (float direction : {1.0f, -1.0f}) {
        SmoothDampFloat smoother(0.0f, 0.5f);
        // Half a second of pulling towards 100 builds a speed of roughly 100 units a second. One
        // frame then covers more than a unit, far beyond the 0.01 left to the target set below.
        for (int i = 0; i < 30; ++i) smoother.SmoothDamp(100.0f * direction, 1 / 60.0f);
        ASSERT_GT(smoother.Speed() * direction, 10.0f);
        // A target just ahead of a fast value: the step would carry it past.
        const float target = smoother.CurrentValue() + 0.01f * direction;
        EXPECT_EQ(target, smoother.SmoothDamp(target, 1 / 60.0f));
        EXPECT_EQ(0.0f, smoother.Speed());
        EXPECT_EQ(target, smoother.SmoothDamp(target, 1 / 60.0f));  // and stays there
    }
}

TEST(SmoothDampFloat, ATinySmoothTimeIsFlooredNotDividedByZero) {
    // With the reference's floor of 0.0001, omega * dt is 20000 * 0.1 = 2000. The decay factor is
    // then so small that one step covers practically all of the distance.
    SmoothDampFloat smoother(0.0f, 0.0f);
    EXPECT_NEAR(7.0f, smoother.SmoothDamp(7.0f, 0.1f), 1e-4f);
    SmoothDampFloat negative(0.0f, -1.0f);
    EXPECT_NEAR(7.0f, negative.SmoothDamp(7.0f, 0.1f), 1e-4f);
}

TEST(SmoothDampFloat, SetSmoothTimeChangesTheResponse) {
    SmoothDampFloat slow(0.0f, 1.0f), fast(0.0f, 1.0f);
    fast.SetSmoothTime(0.1f);
    EXPECT_FLOAT_EQ(0.1f, fast.SmoothTime());
    EXPECT_GT(fast.SmoothDamp(10.0f, 0.05f), slow.SmoothDamp(10.0f, 0.05f));
}

TEST(SmoothDampAngle, TakesTheShortWayRound) {
    // The end column is the unwrapped angle. From 350 to 10 the plain difference is -340, taken as
    // +20, so the value ends at 370. From -170 to 170 it is 340, taken as -20, which ends at -190.
    struct Case {
        float start, target, end;
    };
    // The value keeps running past 360 or below 0 rather than wrapping; an exact half
    // turn goes up.
    const Case cases[] = {{350, 10, 370}, {10, 350, -10}, {0, 90, 90}, {90, -90, 270}, {-170, 170, -190}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target);
        SmoothDampAngle smoother(c.start, 0.1f);
        // The path has to stay between start and end on every frame, so going the long way round
        // fails at once even if it would finish at an equivalent angle.
        const float lo = std::fmin(c.start, c.end), hi = std::fmax(c.start, c.end);
        for (int frame = 0; frame < 300; ++frame) {
            float v = smoother.SmoothDamp(c.target, 1 / 60.0f);
            ASSERT_GE(v, lo - 1e-4f) << frame;
            ASSERT_LE(v, hi + 1e-4f) << frame;
        }
        EXPECT_NEAR(c.end, smoother.CurrentValue(), 1e-3f);
    }
}

TEST(SmoothDampAngle, MatchesTheEngineAngleSpring) {
    // From 20 to 300 the short way is down by 80, so both springs head for -60.
    SmoothDampAngle smoother(20.0f, 0.3f);
    float value = 20.0f, velocity = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        value = engine::Mathf::SmoothDampAngle(value, 300.0f, velocity, 0.3f, kNoCap, 1 / 60.0f);
        ASSERT_FLOAT_EQ(value, smoother.SmoothDamp(300.0f, 1 / 60.0f)) << frame;
    }
}

TEST(SmoothDampAngle, StaysAnAngleSmootherThroughTheBase) {
    SmoothDampAngle angle(350.0f, 0.1f);
    // The call has to reach the angle version through a base reference. Plain float smoothing
    // would settle at 10 instead of 370.
    SmoothDampFloat& base = angle;
    for (int i = 0; i < 200; ++i) base.SmoothDamp(10.0f, 1 / 60.0f);
    EXPECT_NEAR(370.0f, angle.CurrentValue(), 1e-3f);
}

TEST(SmoothDampVector3, MatchesTheEngineVectorSpring) {
    SmoothDampVector3 smoother({1, 2, 3}, 0.25f);
    Vector3 value{1, 2, 3}, velocity;
    for (int frame = 0; frame < 150; ++frame) {
        Vector3 target = frame < 70 ? Vector3{10, -4, 0} : Vector3{-3, 8, 2};
        value = Vector3::SmoothDamp(value, target, velocity, 0.25f, kNoCap, 1 / 60.0f);
        Vector3 v = smoother.SmoothDamp(target, 1 / 60.0f);
        ASSERT_FLOAT_EQ(value.x, v.x) << frame;
        ASSERT_FLOAT_EQ(value.y, v.y) << frame;
        ASSERT_FLOAT_EQ(value.z, v.z) << frame;
    }
}

TEST(SmoothDampVector3, OvershootIsJudgedOnTheWholeVector) {
    SmoothDampVector3 smoother({0, 0, 0}, 0.5f);
    for (int i = 0; i < 30; ++i) smoother.SmoothDamp({100, 0, 0}, 1 / 60.0f);
    const Vector3 here = smoother.CurrentValue();
    // Just ahead along the motion and a hair to the side: the whole step passes it.
    const Vector3 ahead = here + Vector3{0.01f, 0, 0.001f};
    // On z alone the value has not yet reached 0.001, but it snaps there together with x.
    EXPECT_EQ(ahead, smoother.SmoothDamp(ahead, 1 / 60.0f));
    EXPECT_EQ(Vector3::zero(), smoother.Speed());
    // Passed on one axis but far off on another: no snap, the spring carries on.
    SmoothDampVector3 other({0, 0, 0}, 0.5f);
    for (int i = 0; i < 30; ++i) other.SmoothDamp({100, 0, 0}, 1 / 60.0f);
    const Vector3 sideways = other.CurrentValue() + Vector3{0.01f, 50, 0};
    EXPECT_NE(sideways, other.SmoothDamp(sideways, 1 / 60.0f));
    EXPECT_NE(Vector3::zero(), other.Speed());
}

// GoogleTest wants one fixture class for all tests of a suite, so the test that needs a world has
// a suite of its own.
class SmoothDampWorld : public testing_support::WorldFixture {};

TEST_F(SmoothDampWorld, WithoutADeltaTimeTheFrameTimeIsUsed) {
    // Sets the frame time that the calls without a delta read, so it has to come before them. Each
    // pair starts out equal, and one of the two gets the same 0.04 explicitly.
    Step(1, 0.04f);
    SmoothDampFloat a(0.0f, 0.5f), b(0.0f, 0.5f);
    EXPECT_FLOAT_EQ(b.SmoothDamp(1.0f, 0.04f), a.SmoothDamp(1.0f));
    SmoothDampAngle c(0.0f, 0.5f), d(0.0f, 0.5f);
    EXPECT_FLOAT_EQ(d.SmoothDamp(270.0f, 0.04f), c.SmoothDamp(270.0f));
    SmoothDampVector3 e({0, 0, 0}, 0.5f), f({0, 0, 0}, 0.5f);
    EXPECT_EQ(f.SmoothDamp({1, 2, 3}, 0.04f), e.SmoothDamp({1, 2, 3}));
}

}  // namespace
