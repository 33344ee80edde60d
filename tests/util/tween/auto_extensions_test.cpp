// The auto tweens start at once on the shared runner and hand back its handle.
#include "util/tween/auto_extensions.h"

#include <gtest/gtest.h>

#include "platform/tasks/timed_task_runner.h"
#include "platform/ui/canvas_group.h"
#include "support/world_fixture.h"

using engine::Vector3;
using ZBGameplay::AutoExtensions;
using ZBGameplay::ZBEase;

namespace {

// Steps one 0.25 s frame before each test, because a tween started between frames takes its first
// step with the last frame's delta. A 0.5 s tween is therefore already half done when the call
// returns.
class AutoExtensionsTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Step(1, 0.25f);
    }
    engine::TimedTaskRunner* runner() { return engine::TimedTaskRunner::Instance(); }
};

TEST_F(AutoExtensionsTest, AutoMoveToRunsOnTheSharedRunner) {
    engine::GameObject* go = Make();
    bool finished = false;
    // The empty braces leave out the per-step callback, so the position itself is checked.
    engine::TaskHandle h = AutoExtensions::AutoMoveTo(&go->transform(), Vector3(0, 0, 0), Vector3(4, 0, 0), 0.5f,
                                                      ZBEase::LINEAR, {}, [&] { finished = true; });
    ASSERT_TRUE(h.valid());
    EXPECT_TRUE(runner()->IsRunning(h));
    EXPECT_EQ(go->transform().position(), Vector3(2, 0, 0));  // the first step ran at once
    Step(2, 0.25f);
    EXPECT_FALSE(finished);  // 0.75 s have passed; the step that passes 0.5 s is the last to write
    Step(1, 0.25f);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(runner()->IsRunning(h));
}

TEST_F(AutoExtensionsTest, StoppingThroughTheRunnerCutsTheTweenShort) {
    float last = -1.0f;
    bool finished = false;
    engine::TaskHandle h = AutoExtensions::AutoLerpTo(
        0.0f, 1.0f, 1.0f, [&](float v) { last = v; }, [&] { finished = true; }, ZBEase::IN_QUAD);
    // The first step ran inside the call with progress 0.25, before there was a handle to stop.
    EXPECT_FLOAT_EQ(last, ZBEase::EaseInQuad(0.25f));
    runner()->Stop(h);
    // Eight frames make 2 s, twice the duration, so a tween that was still running would have
    // finished by now.
    Step(8, 0.25f);
    EXPECT_FLOAT_EQ(last, ZBEase::EaseInQuad(0.25f));
    EXPECT_FALSE(finished);
}

TEST_F(AutoExtensionsTest, AutoLerpToRunsInGameTime) {
    world->time().timeScale = 0.0f;
    // The paused frame brings the last delta down to 0; without it the first step would still use
    // the 0.25 s from SetUp.
    Step(1, 0.25f);
    float last = -1.0f;
    AutoExtensions::AutoLerpTo(0.0f, 1.0f, 1.0f, [&](float v) { last = v; }, {});
    Step(4, 0.25f);
    // Moving from -1 to 0 shows that the callback did run, with no progress.
    EXPECT_EQ(last, 0.0f);
}

TEST_F(AutoExtensionsTest, AutoLerpAlphaToFadesACanvasGroupAlongACurve) {
    auto* group = Make()->AddComponent<engine::CanvasGroup>();
    const engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    AutoExtensions::AutoLerpAlphaTo(group, 0.0f, 1.0f, 1.0f, &curve);
    // The curve falls from 1 to 0, so progress 0.25 maps to 0.75.
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);  // the curve runs backwards
}

}  // namespace
