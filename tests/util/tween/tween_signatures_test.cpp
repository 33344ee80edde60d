// The argument lists callers write: which parameters come in which order, which
// may be left out, and what the left-out ones mean. A wrong order or a missing or
// extra default shows up here as a compile error; the defaults' values are run.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/world.h"
#include "platform/tasks/task_scheduler.h"
#include "platform/ui/graphic.h"
#include "support/world_fixture.h"
#include "util/tween/auto_extensions.h"
#include "util/tween/timed_task_utils.h"

using engine::Color;
using engine::Vector3;
using ZBGameplay::AutoExtensions;
using ZBGameplay::TimedTaskUtils;
using ZBGameplay::ZBEase;

namespace {

using Type = ZBEase::Type;
using Curve = const engine::AnimationCurve*;
using Callback = TimedTaskUtils::Callback;
using FloatCb = TimedTaskUtils::FloatCallback;
using VectorCb = TimedTaskUtils::VectorCallback;
using ColourCb = TimedTaskUtils::ColourCallback;
using Transform = engine::Transform*;
using Graphic = engine::Graphic*;

template <class... A>
concept LerpFloatTakes = requires(A... a) {
    TimedTaskUtils::LerpFloat(a...);
};
template <class... A>
concept LerpVectorTakes = requires(A... a) {
    TimedTaskUtils::LerpVector(a...);
};
template <class... A>
concept LerpColourTakes = requires(A... a) {
    TimedTaskUtils::LerpColour(a...);
};
template <class... A>
concept LerpAlphaTakes = requires(A... a) {
    TimedTaskUtils::LerpAlpha(a...);
};
template <class... A>
concept MoveToTakes = requires(A... a) {
    TimedTaskUtils::MoveTo(a...);
};
template <class... A>
concept RotateTakes = requires(A... a) {
    TimedTaskUtils::Rotate(a...);
};
template <class... A>
concept RotateToTakes = requires(A... a) {
    TimedTaskUtils::RotateTo(a...);
};
template <class... A>
concept AutoLerpToTakes = requires(A... a) {
    AutoExtensions::AutoLerpTo(a...);
};

// LerpFloat: the finished callback comes before the easing.
static_assert(LerpFloatTakes<float, float, float, FloatCb>);
static_assert(LerpFloatTakes<float, float, float, FloatCb, Callback, Type, bool, bool>);
static_assert(LerpFloatTakes<float, float, float, FloatCb, Callback, Curve, bool, bool>);
static_assert(!LerpFloatTakes<float, float, float, FloatCb, Type, Callback>);
static_assert(!LerpFloatTakes<float, float, float, FloatCb, Curve, Callback>);
static_assert(!LerpFloatTakes<float, float, float>, "the value callback is never optional");

// LerpVector, LerpColour and the colour LerpAlpha: the easing comes before the finished callback.
static_assert(LerpVectorTakes<Vector3, Vector3, float, VectorCb, Type, Callback, bool, bool>);
static_assert(LerpVectorTakes<Vector3, Vector3, float, VectorCb, Curve, Callback, bool, bool>);
static_assert(!LerpVectorTakes<Vector3, Vector3, float, VectorCb, Callback, Type>);
static_assert(!LerpVectorTakes<Vector3, Vector3, float>);
static_assert(LerpColourTakes<Color, Color, float, ColourCb, Type, Callback, bool, bool>);
static_assert(LerpColourTakes<Color, Color, float, ColourCb, Curve, Callback, bool, bool>);
static_assert(!LerpColourTakes<Color, Color, float, ColourCb, Callback, Type>);
static_assert(LerpAlphaTakes<Color, float, float, float, ColourCb, Type, Callback, bool, bool>);
static_assert(LerpAlphaTakes<Color, float, float, float, ColourCb, Curve, Callback, bool, bool>);
static_assert(!LerpAlphaTakes<Color, float, float, float, ColourCb, Callback, Type>);
static_assert(!LerpAlphaTakes<Color, float, float, float>);

// The graphic LerpAlpha: the easing, then the alpha callback. Leaving out the easing
// must pick the type overload; a defaulted curve would make the call ambiguous.
static_assert(LerpAlphaTakes<Graphic, float, float, float>);
static_assert(LerpAlphaTakes<Graphic, float, float, float, Curve, FloatCb, Callback, bool, bool>);
static_assert(!LerpAlphaTakes<Graphic, float, float, float, FloatCb>);

// Transform tweens; Rotate has no clamp.
static_assert(MoveToTakes<Transform, Vector3, Vector3, float>);
static_assert(MoveToTakes<Transform, Vector3, Vector3, float, Curve, VectorCb, Callback, bool, bool>);
static_assert(RotateTakes<Transform, Vector3, float, Type, VectorCb, Callback, bool>);
static_assert(!RotateTakes<Transform, Vector3, float, Type, VectorCb, Callback, bool, bool>);
static_assert(RotateToTakes<Transform, Vector3, float, Type, VectorCb, Callback, bool, bool>);

// AutoLerpTo: the finished callback must be given; type and clamp may be left out;
// there is no unscaledTime and no curve.
static_assert(!AutoLerpToTakes<float, float, float, FloatCb>);
static_assert(AutoLerpToTakes<float, float, float, FloatCb, Callback>);
static_assert(AutoLerpToTakes<float, float, float, FloatCb, Callback, Type, bool>);
static_assert(!AutoLerpToTakes<float, float, float, FloatCb, Callback, Type, bool, bool>);
static_assert(!AutoLerpToTakes<float, float, float, FloatCb, Callback, Curve>);

class TweenDefaultsTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Step(1, 0.25f);
    }
};

TEST_F(TweenDefaultsTest, LeftOutEasingIsLinearClampedAndInGameTime) {
    engine::GameObject* go = Make();
    std::vector<float> values;
    world->tasks().Start(TimedTaskUtils::MoveTo(&go->transform(), Vector3(0, 0, 0), Vector3(4, 0, 0), 0.75f));
    world->tasks().Start(TimedTaskUtils::LerpFloat(0.0f, 3.0f, 0.75f, [&](float v) { values.push_back(v); }));
    EXPECT_FLOAT_EQ(go->transform().position().x, 4.0f / 3.0f);  // linear
    Step(3, 0.25f);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_FLOAT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[3], 3.0f);  // progress 4/3, clamped
    EXPECT_EQ(go->transform().position(), Vector3(4, 0, 0));

    // Paused: game time stands still for tweens that leave out unscaledTime.
    world->time().timeScale = 0.0f;
    Step(1, 0.25f);
    float paused = -1.0f;
    world->tasks().Start(TimedTaskUtils::LerpFloat(0.0f, 1.0f, 1.0f, [&](float v) { paused = v; }));
    Step(3, 0.25f);
    EXPECT_EQ(paused, 0.0f);
}

}  // namespace
